#include "UI/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <typeinfo>

#include "Core/GameObject.h"
#include "UI/LayoutElement.h"
#include "UI/RectTransform.h"
#include "UI/UIReflect.h"

namespace Engine {

namespace {
struct Wish {
  float min = 0, preferred = 0, flexible = 0;
};

// The cast every rectangle walk makes, without a dynamic_cast for the
// common exact type.
RectTransform* ChildRect(Transform* t) {
  if (t && &typeid(*t) == &typeid(RectTransform)) return static_cast<RectTransform*>(t);
  return dynamic_cast<RectTransform*>(t);
}

auto WishesOf(const LayoutElement& e) {
  return std::make_tuple(e.enabled(), e.ignoreLayout, e.minWidth, e.minHeight, e.preferredWidth, e.preferredHeight,
                         e.flexibleWidth, e.flexibleHeight);
}

Wish WishOf(const LayoutElement* e, int axis) {
  Wish w;
  if (!e || !e->enabled()) return w;
  float mn = axis == 0 ? e->minWidth : e->minHeight;
  float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
  float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
  w.min = std::max(mn, 0.0f);
  w.preferred = std::max(pr >= 0 ? pr : 0.0f, w.min);
  w.flexible = std::max(fl, 0.0f);
  return w;
}

float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Places a child whose anchors are the parent's upper-left corner: `pos` is
// its edge's distance from the parent's left (x) or top (y) edge.
void Place(RectTransform* child, int axis, float pos, float size) {
  Vector2 ap = child->anchoredPosition();
  Vector2 sd = child->sizeDelta();
  Vector2 pivot = child->pivot();
  if (axis == 0) {
    sd.x = size;
    ap.x = pos + size * pivot.x;
  } else {
    sd.y = size;
    ap.y = -pos - size * (1 - pivot.y);
  }
  child->SetSizeDelta(sd);
  child->SetAnchoredPosition(ap);
}
}  // namespace

// Most frames change nothing a pass reads; then the pass would write back
// what is there, at the cost of a component lookup per child and a climb
// of the hierarchy per rectangle read.
void HorizontalOrVerticalLayoutGroup::LateUpdate() {
  if (_last && !_watch->raised && SameSettingsAndWishes()) return;
  if (Unchanged())
    WatchInputs();  // the same values, but perhaps from other objects above
  else
    ApplyLayout();
}

bool HorizontalOrVerticalLayoutGroup::SameSettingsAndWishes() const {
  if (Settings() != _last->settings) return false;
  for (const Placed& p : _last->children)
    if (p.hasElement && (!p.element || WishesOf(*p.element) != p.wishes)) return false;
  return true;
}

void HorizontalOrVerticalLayoutGroup::WatchInputs() {
  // A new flag: the transforms that held the last one let it go with it.
  _watch = std::make_shared<ChangeFlag>();
  _watch->raised = false;
  Transform* self = transform();
  self->Watch(_watch, TransformChange::Rect | TransformChange::Parent | TransformChange::Children);
  for (Transform* t = self->parent(); t; t = t->parent())
    t->Watch(_watch, TransformChange::Rect | TransformChange::Parent);
  for (const auto& child : gameObject()->Children())
    child->transform()->Watch(_watch, TransformChange::Placement | TransformChange::Rect | TransformChange::Components);
}

HorizontalOrVerticalLayoutGroup::Pass HorizontalOrVerticalLayoutGroup::Snapshot() const {
  Pass pass;
  const RectTransform* self = ChildRect(transform());
  if (self) pass.rect = self->rect();
  pass.settings = Settings();
  for (const auto& child : gameObject()->Children()) {
    Placed& p = pass.children.emplace_back();
    p.child = child.get();
    p.active = child->activeSelf();
    p.components = child->Components().size();
    const RectTransform* rt = ChildRect(child->transform());
    if (!rt) continue;
    p.isRect = true;
    p.anchorMin = rt->anchorMin();
    p.anchorMax = rt->anchorMax();
    p.pivot = rt->pivot();
    p.sizeDelta = rt->sizeDelta();
    p.localPosition = rt->localPosition();
    // Looked up once here, for the pass and for every check until the next.
    if (LayoutElement* e = rt->GetComponent<LayoutElement>()) {
      p.hasElement = true;
      p.element = e;
      p.wishes = WishesOf(*e);
    }
  }
  return pass;
}

bool HorizontalOrVerticalLayoutGroup::Unchanged() const {
  if (!_last) return false;
  const RectTransform* self = ChildRect(transform());
  if (!self || !(self->rect() == _last->rect) || Settings() != _last->settings) return false;
  const auto& children = gameObject()->Children();
  if (children.size() != _last->children.size()) return false;
  for (size_t i = 0; i < children.size(); ++i) {
    const GameObject* child = children[i].get();
    const Placed& p = _last->children[i];
    // A component added or removed may be a layout element.
    if (p.child.Get() != child || child->activeSelf() != p.active || child->Components().size() != p.components)
      return false;
    if (!p.isRect) continue;
    const RectTransform* rt = ChildRect(child->transform());
    if (!rt || rt->anchorMin() != p.anchorMin || rt->anchorMax() != p.anchorMax || rt->pivot() != p.pivot ||
        rt->sizeDelta() != p.sizeDelta || !(rt->localPosition() == p.localPosition))
      return false;
    if (p.hasElement && (!p.element || WishesOf(*p.element) != p.wishes)) return false;
  }
  return true;
}

void HorizontalOrVerticalLayoutGroup::ApplyLayout() {
  _last.reset();
  GameObject* go = gameObject();
  if (!go || !ChildRect(transform())) return;
  // Each child's layout element is looked up once a pass: a lookup is a
  // dynamic_cast of each of its components, and this runs every frame.
  std::vector<RectTransform*> children;
  std::vector<const LayoutElement*> elements;
  for (const auto& child : go->Children()) {
    if (!child->activeSelf()) continue;
    auto* rt = ChildRect(child->transform());
    if (!rt) continue;
    const LayoutElement* e = rt->GetComponent<LayoutElement>();
    if (e && e->enabled() && e->ignoreLayout) continue;
    // Pinned to the upper-left corner, keeping the size it has now.
    Vector2 size = rt->rect().size();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetSizeDelta(size);
    children.push_back(rt);
    elements.push_back(e);
  }
  int along = isVertical() ? 1 : 0;
  LayoutAxis(children, elements, along, true);
  LayoutAxis(children, elements, 1 - along, false);
  _last = Snapshot();
  WatchInputs();
}

void HorizontalOrVerticalLayoutGroup::LayoutAxis(const std::vector<RectTransform*>& children,
                                                 const std::vector<const LayoutElement*>& elements, int axis,
                                                 bool alongRow) {
  auto* self = static_cast<RectTransform*>(transform());
  Rect r = self->rect();
  float padStart = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float padEnd = static_cast<float>(axis == 0 ? padding.right : padding.bottom);
  float avail = (axis == 0 ? r.width : r.height) - padStart - padEnd;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float align = axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);

  size_t n = children.size();
  std::vector<Wish> wishes(n);
  std::vector<float> size(n), slot(n);
  for (size_t i = 0; i < n; ++i) {
    wishes[i] = WishOf(elements[i], axis);
    // Its anchors are one corner, so its size is its size delta.
    size[i] = Get(children[i]->sizeDelta(), axis);
  }

  if (!alongRow) {
    for (size_t i = 0; i < n; ++i) {
      float s = size[i];
      if (control) {
        const Wish& w = wishes[i];
        s = std::max(w.min, std::min(avail, expand || w.flexible > 0 ? avail : w.preferred));
      }
      Place(children[i], axis, padStart + (avail - s) * align, s);
    }
    return;
  }

  float spacingTotal = n > 1 ? spacing * static_cast<float>(n - 1) : 0;
  if (control) {
    float totalMin = spacingTotal, totalPref = spacingTotal, totalFlex = 0;
    for (const Wish& w : wishes) {
      totalMin += w.min;
      totalPref += w.preferred;
      totalFlex += expand ? std::max(w.flexible, 1.0f) : w.flexible;
    }
    if (avail < totalPref) {
      float t = totalPref > totalMin ? std::clamp((avail - totalMin) / (totalPref - totalMin), 0.0f, 1.0f) : 0.0f;
      for (size_t i = 0; i < n; ++i) size[i] = wishes[i].min + (wishes[i].preferred - wishes[i].min) * t;
    } else {
      float surplus = avail - totalPref;
      for (size_t i = 0; i < n; ++i) {
        float flex = expand ? std::max(wishes[i].flexible, 1.0f) : wishes[i].flexible;
        size[i] = wishes[i].preferred + (totalFlex > 0 ? surplus * flex / totalFlex : 0);
      }
    }
    slot = size;
  } else {
    float total = spacingTotal;
    for (float s : size) total += s;
    float extra = expand && n > 0 && avail > total ? (avail - total) / static_cast<float>(n) : 0;
    for (size_t i = 0; i < n; ++i) slot[i] = size[i] + extra;
  }

  float used = spacingTotal;
  for (float s : slot) used += s;
  float pos = padStart + (avail - used) * align;
  for (size_t i = 0; i < n; ++i) {
    Place(children[i], axis, pos + (slot[i] - size[i]) * align, size[i]);
    pos += slot[i] + spacing;
  }
}

void RectOffset::Reflect(Reflector& r) {
  r.Field("left", left);
  r.Field("right", right);
  r.Field("top", top);
  r.Field("bottom", bottom);
}

void HorizontalOrVerticalLayoutGroup::Reflect(Reflector& r) {
  r.Field("padding", padding);
  r.Field("spacing", spacing);
  r.Field("childAlignment", childAlignment);
  r.Field("childControlWidth", childControlWidth);
  r.Field("childControlHeight", childControlHeight);
  r.Field("childForceExpandWidth", childForceExpandWidth);
  r.Field("childForceExpandHeight", childForceExpandHeight);
}

}  // namespace Engine
