#include "Core/PendingPose.h"

namespace Engine {

void PoseTarget::MarkPosePending(const std::shared_ptr<PoseLink>& link) {
  if (_pose == link) return;
  SettlePose();
  _pose = link;
  OnPoseMarked();
}

void PoseTarget::SettlePoseNow() const {
  // This mark comes off first; the source takes its others off before it writes.
  const std::shared_ptr<PoseLink> link = std::move(_pose);
  _pose.reset();
  if (link->owner) link->owner->Settle();
}

}  // namespace Engine
