#pragma once

#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "Core/Behaviour.h"
#include "Core/ChangeFlag.h"
#include "Core/Ref.h"
#include "Core/Vector3.h"
#include "UI/Rect.h"
#include "UI/TextAnchor.h"

namespace Engine {

class GameObject;
class LayoutElement;
class Reflector;
class RectTransform;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;

  void Reflect(Reflector& r);
};

// Places the active children of its rectangle in a row or a column, in
// sibling order (first child at the left or the top), after the padding and
// with `spacing` between them.
//
// Along the row, with childControl on, each child gets its preferred size
// (LayoutElement) and the room left over is shared by flexible weight
// (childForceExpand makes every weight at least 1); when there is less room
// than preferred, sizes shrink towards their minimums. With childControl off
// a child keeps its own size, and childForceExpand widens the slot it is
// centred in (per childAlignment) instead. Across the row a controlled child
// fills the room when forced to expand, else takes its preferred size; an
// uncontrolled one keeps its size. The block of children sits where
// childAlignment says when it does not fill the rectangle.
//
// The children's anchors are set to the upper-left corner. Runs on enable
// and in every LateUpdate (after game code has added or removed children)
// in which something it reads has changed since its last pass: its own
// rectangle and settings, the children, their activity, rectangles and
// layout elements. Only the settings and the layout elements are compared
// every frame; the rest is watched (its own transform and those above it,
// which make its rectangle, and the children's) and compared only after
// one of them has changed.
class HorizontalOrVerticalLayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  virtual bool isVertical() const = 0;
  void ApplyLayout();

  void Reflect(Reflector& r) override;

  // After game code's LateUpdate, so the draw pass sees this frame's children.
  int HookOrder() const override { return HookOrder::UI_LAYOUT; }

 protected:
  void OnEnable() override { ApplyLayout(); }
  void LateUpdate() override;

 private:
  // One child as the last pass left it.
  struct Placed {
    Ref<GameObject> child;
    bool active = false;
    size_t components = 0;
    bool isRect = false;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta;
    Vector3 localPosition;
    bool hasElement = false;
    Ref<LayoutElement> element;
    std::tuple<bool, bool, float, float, float, float, float, float> wishes;
  };
  struct Pass {
    Rect rect;
    std::tuple<int, int, int, int, float, TextAnchor, bool, bool, bool, bool> settings;
    std::vector<Placed> children;
  };

  auto Settings() const {
    return std::make_tuple(padding.left, padding.right, padding.top, padding.bottom, spacing, childAlignment,
                           childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight);
  }
  Pass Snapshot() const;
  bool Unchanged() const;
  bool SameSettingsAndWishes() const;
  void WatchInputs();
  void LayoutAxis(const std::vector<RectTransform*>& children, const std::vector<const LayoutElement*>& elements,
                  int axis, bool alongRow);

  std::optional<Pass> _last;
  std::shared_ptr<ChangeFlag> _watch;
};

}  // namespace Engine
