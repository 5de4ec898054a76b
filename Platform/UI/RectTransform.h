#pragma once

#include <array>
#include <typeinfo>

#include "Core/Transform.h"
#include "Core/Vector2.h"
#include "UI/Rect.h"

namespace Engine {

class Reflector;

// The transform of every UI object: a rectangle placed relative to its
// parent's rectangle.
//
//   anchorMin, anchorMax   fractions of the parent's rectangle (0,0 lower-left,
//                          1,1 upper-right) where this rectangle's corners are
//                          anchored; equal anchors give a fixed-size rectangle
//   pivot                  fraction of this rectangle that sits at its
//                          position and around which it rotates and scales
//   anchoredPosition       the pivot's offset from the anchor reference point
//                          (the anchors' rectangle interpolated by the pivot)
//   sizeDelta              this rectangle's size minus the anchors' rectangle
//   offsetMin, offsetMax   the lower-left and upper-right corners' offsets
//                          from their anchors (another view of the two above)
//
// localPosition stays the single truth for where the pivot is, so that
// Transform::position() and SetPosition (tweens, shakes) work unchanged: on a
// screen-overlay canvas, position() is in screen pixels. The setters here
// change localPosition to match, and when this rectangle's size or pivot
// changes its children are moved so that their anchored positions hold.
// A new UI object starts with anchored position 0: at its anchors.
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  RectTransform();

  // `t` as a RectTransform, or null: the exact type is told by its identity
  // before any dynamic_cast (widgets ask for theirs every frame).
  static RectTransform* Of(Transform* t) {
    if (t && &typeid(*t) == &typeid(RectTransform)) return static_cast<RectTransform*>(t);
    return dynamic_cast<RectTransform*>(t);
  }

  Vector2 anchorMin() const { return _anchorMin; }
  Vector2 anchorMax() const { return _anchorMax; }
  Vector2 pivot() const { return _pivot; }
  Vector2 sizeDelta() const { return _sizeDelta; }
  Vector2 anchoredPosition() const;
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;

  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  // Keeps the anchored position: the rectangle moves around its new pivot.
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Makes the rectangle `size` wide or high whatever its anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // This rectangle in its own local space (the pivot is the origin).
  Rect rect() const;
  // The parent's rectangle in the parent's local space; an empty rectangle at
  // the origin when the parent is not a RectTransform.
  Rect parentRect() const;
  // Lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  // The axis-aligned bounds of the world corners in x and y.
  Rect worldRect() const;

  std::string TypeName() const override { return "RectTransform"; }
  void Reflect(Reflector& r) override;

 protected:
  void OnTransformParentChanged() override;

 private:
  // Where the anchored position is measured from, in the parent's local space.
  Vector2 AnchorReference() const;
  // Re-reads the anchor reference and moves localPosition by its change.
  void Resync();
  // After this rectangle's size or pivot changed.
  void ResyncChildren();

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _sizeDelta{100, 100};
  Vector2 _reference;       // AnchorReference() when localPosition was last matched to it
  bool _placed = false;     // has had its first parent (at creation)
  Vector2 _serialAnchored;  // anchoredPosition as reflection reads and writes it
};

}  // namespace Engine
