#pragma once

#include <memory>

namespace Engine {

// Values worked out for some objects and written only when one of them is
// next read or written: an animator's pose in frames nobody draws costs
// nothing until something looks. Settle writes all of them and takes the
// marks off.
class PendingPose {
 public:
  virtual void Settle() = 0;

 protected:
  ~PendingPose() = default;
};

// What a marked object holds: shared, so a source that is gone leaves an
// empty link rather than a dangling pointer.
struct PoseLink {
  PendingPose* owner = nullptr;
};

// An object a pose may wait for (a transform, a sprite's colour). Every read
// or write of a value a pose can animate calls SettlePose first.
class PoseTarget {
 public:
  // A pose `link` will write here; until then it is pending. Marking over
  // another source's pending pose writes that one first, so the last writer
  // still wins.
  void MarkPosePending(const std::shared_ptr<PoseLink>& link);
  // Forgets the mark without writing (the source is writing it itself).
  void ClearPendingPose(const PoseLink* link) {
    if (_pose.get() == link) _pose.reset();
  }

 protected:
  ~PoseTarget() = default;
  // After a pose was marked to be written here.
  virtual void OnPoseMarked() {}
  void SettlePose() const {
    if (_pose) [[unlikely]]
      SettlePoseNow();
  }
  // A value a pose may animate, read once any waiting pose is written.
  template <class T>
  const T& Settled(const T& value) const {
    SettlePose();
    return value;
  }
  // The same for a write: a waiting pose lands first, so this one wins.
  template <class T>
  void SettleAndSet(T& field, const T& value) {
    SettlePose();
    field = value;
  }

 private:
  void SettlePoseNow() const;

  mutable std::shared_ptr<PoseLink> _pose;
};

}  // namespace Engine
