#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/ChangeFlag.h"
#include "Core/Component.h"
#include "Core/PendingPose.h"
#include "Core/Quaternion.h"
#include "Core/Vector3.h"

namespace Engine {

// Position, rotation and scale relative to the parent, and the hierarchy
// seen from the transform side. Children are owned by the game object; a
// transform never outlives it.
class Transform : public Component, public PoseTarget {
 public:
  Transform();

  // Every read or write of a local value first writes a pose that is
  // waiting for this transform (see PendingPose).
  Vector3 localPosition() const { return Settled(_localPosition); }
  void SetLocalPosition(Vector3 v) { Write(_localPosition, v); }
  Quaternion localRotation() const { return Settled(_localRotation); }
  void SetLocalRotation(Quaternion q) { Write(_localRotation, q); }
  Vector3 localScale() const { return Settled(_localScale); }
  void SetLocalScale(Vector3 v) { Write(_localScale, v); }

  // Grows with every write of a local value (the same value written again
  // counts too): a reader that saw the same count has seen the same values.
  uint64_t writeCount() const { return Settled(_writes); }

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 localEulerAngles() const { return localRotation().EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
  // Product of the scales up the hierarchy; exact without rotated non-uniform parents.
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }

  Transform* parent() const;
  // Moves this object under `newParent` (nullptr: a root of its scene), last
  // among its siblings. With `worldPositionStays` the world placement is kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  Transform* root() const;

  int childCount() const;
  Transform* GetChild(int index) const;
  // A child path of names, "Panel/bClose"; nullptr when not found.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Raises `flag` from now on whenever this transform changes in one of the
  // ways in `changes` (TransformChange values or-ed), for as long as the flag
  // lives. Lets a component that derives something from a few transforms
  // re-read them after a change instead of every frame.
  void Watch(const std::shared_ptr<ChangeFlag>& flag, uint8_t changes);
  // Tells the watchers. The transform calls it for its own values; its game
  // object for components, children and their activity.
  void Changed(TransformChange change) {
    if (!_watchers.empty()) [[unlikely]]
      ChangedNow(change);
  }

  // "position", "rotation" (Euler degrees) and "scale", all local.
  void Reflect(Reflector& r) override;

 protected:
  friend class GameObject;
  bool HasLifecycle() const override { return false; }
  void DestroyNow() override;
  // When this object got its parent: at creation, and after SetParent has
  // placed it under another one. Lets a derived transform re-read what it
  // measures from its parent (a RectTransform, its parent's rectangle).
  virtual void OnTransformParentChanged() {}
  // A pose waiting to be written here is a write to come.
  void OnPoseMarked() override { Changed(TransformChange::Placement); }

 private:
  // A point in the parent's space seen from this transform: one level of
  // InverseTransformPoint.
  Vector3 FromParentSpace(Vector3 p) const;

  template <class T>
  void Write(T& field, const T& value) {
    SettleAndSet(field, value);
    ++_writes;
    Changed(TransformChange::Placement);
  }
  void ChangedNow(TransformChange change);

  Vector3 _localPosition;
  Quaternion _localRotation;
  Vector3 _localScale{1, 1, 1};
  uint64_t _writes = 0;
  std::vector<std::pair<std::weak_ptr<ChangeFlag>, uint8_t>> _watchers;
};

}  // namespace Engine
