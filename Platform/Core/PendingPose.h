#pragma once

namespace Engine {

// Values worked out for some transforms and written only when one of those
// transforms is next read or written: an animator's pose in frames nobody
// draws costs nothing until something looks. Settle writes all of them and
// takes the marks off.
class PendingPose {
 public:
  virtual void Settle() = 0;

 protected:
  ~PendingPose() = default;
};

// What a marked transform holds: shared, so a source that is gone leaves an
// empty link rather than a dangling pointer.
struct PoseLink {
  PendingPose* owner = nullptr;
};

}  // namespace Engine
