#include "UI/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "Core/GameObject.h"
#include "UI/UIReflect.h"

namespace Engine {

RectTransform::RectTransform() = default;

namespace {
// Every rectangle read climbs the parents through this cast; the identity
// check spares it a dynamic_cast for the common exact type.
RectTransform* AsRect(Transform* t) {
  if (t && &typeid(*t) == &typeid(RectTransform)) return static_cast<RectTransform*>(t);
  return dynamic_cast<RectTransform*>(t);
}
}  // namespace

Rect RectTransform::parentRect() const {
  if (auto* p = AsRect(parent())) return p->rect();
  return {};
}

Rect RectTransform::rect() const {
  // Anchored at one point on both axes, a rectangle's size is its own: the
  // parent's share is a zero (a parent of no finite size gives none either),
  // so the climb through every parent is spared; text and images read theirs
  // every frame. Adding that zero would turn a negative zero into a positive
  // one, so negative sizes take the full path.
  const bool pointAnchored = _anchorMin.x == _anchorMax.x && _anchorMin.y == _anchorMax.y;
  Vector2 size = _sizeDelta;
  if (!pointAnchored || std::signbit(size.x) || std::signbit(size.y))
    size = Vector2::Scale(parentRect().size(), _anchorMax - _anchorMin) + _sizeDelta;
  return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  Rect pr = parentRect();
  Vector2 lo = pr.min() + Vector2::Scale(pr.size(), _anchorMin);
  Vector2 hi = pr.min() + Vector2::Scale(pr.size(), _anchorMax);
  return lo + Vector2::Scale(hi - lo, _pivot);
}

Vector2 RectTransform::anchoredPosition() const {
  Vector2 ref = AnchorReference();
  const Vector3 p = localPosition();
  return {p.x - ref.x, p.y - ref.y};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot);
}

void RectTransform::Resync() {
  Vector2 ref = AnchorReference();
  if (ref == _reference) return;
  Vector3 p = localPosition();
  p.x += ref.x - _reference.x;
  p.y += ref.y - _reference.y;
  SetLocalPosition(p);
  _reference = ref;
}

void RectTransform::ResyncChildren() {
  GameObject* go = gameObject();
  if (!go) return;
  for (const auto& child : go->Children()) {
    auto* rt = AsRect(child->transform());
    if (!rt) continue;
    rt->Resync();
    // Only stretched children change size with their parent.
    if (rt->_anchorMin.x != rt->_anchorMax.x || rt->_anchorMin.y != rt->_anchorMax.y) rt->ResyncChildren();
  }
}

void RectTransform::OnTransformParentChanged() {
  _reference = AnchorReference();
  if (!_placed) {
    // A new object starts at its anchors (anchored position 0), wherever
    // its parent's pivot is.
    _placed = true;
    SetLocalPosition({_reference.x, _reference.y, localPosition().z});
    return;
  }
  // Reparented: the placement was just decided by the parenting itself;
  // measure from the new parent from now on without moving.
  ResyncChildren();
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, _anchorMax); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(_anchorMin, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  if (min == _anchorMin && max == _anchorMax) return;
  _anchorMin = min;
  _anchorMax = max;
  Changed(TransformChange::Rect);
  Resync();
  ResyncChildren();
}

void RectTransform::SetPivot(Vector2 v) {
  if (v == _pivot) return;
  _pivot = v;
  Changed(TransformChange::Rect);
  Resync();
  ResyncChildren();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  if (v == _sizeDelta) return;
  _sizeDelta = v;
  Changed(TransformChange::Rect);
  ResyncChildren();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Vector2 ref = AnchorReference();
  _reference = ref;
  SetLocalPosition({ref.x + v.x, ref.y + v.y, localPosition().z});
}

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  Vector2 pos = anchoredPosition() + Vector2::Scale(offset, Vector2::One() - _pivot);
  SetSizeDelta(_sizeDelta - offset);
  SetAnchoredPosition(pos);
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  Vector2 pos = anchoredPosition() + Vector2::Scale(offset, _pivot);
  SetSizeDelta(_sizeDelta + offset);
  SetAnchoredPosition(pos);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vector2 parentSize = parentRect().size();
  Vector2 d = _sizeDelta;
  if (axis == Axis::Horizontal)
    d.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
  else
    d.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
  SetSizeDelta(d);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  for (auto& c : corners) c = TransformPoint(c);
  return corners;
}

Rect RectTransform::worldRect() const {
  auto c = GetWorldCorners();
  Vector2 lo{c[0].x, c[0].y}, hi = lo;
  for (const auto& p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect::MinMax(lo, hi);
}

void RectTransform::Reflect(Reflector& r) {
  Vector2 anchoredBefore = anchoredPosition();
  Vector3 localBefore = localPosition();
  Transform::Reflect(r);
  _serialAnchored = anchoredBefore;
  r.Field("anchorMin", _anchorMin);
  r.Field("anchorMax", _anchorMax);
  r.Field("pivot", _pivot);
  r.Field("sizeDelta", _sizeDelta);
  r.Field("anchoredPosition", _serialAnchored);
  bool reading = r.mode() == Reflector::Mode::Read;
  if (reading || r.mode() == Reflector::Mode::Apply) {
    // A clone keeps its original's anchored position under its new parent;
    // content that names only "position" keeps that position.
    bool positionOnly = reading && _serialAnchored == anchoredBefore && localPosition() != localBefore;
    if (positionOnly)
      _reference = AnchorReference();
    else
      SetAnchoredPosition(_serialAnchored);
    ResyncChildren();
  }
}

}  // namespace Engine
