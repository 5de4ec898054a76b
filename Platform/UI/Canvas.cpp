#include "UI/Canvas.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Core/Scene.h"
#include "Render/Screen.h"
#include "UI/CanvasScaler.h"
#include "UI/Graphic.h"
#include "UI/RectTransform.h"
#include "UI/UIReflect.h"

namespace Engine {

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(transform()); }

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

namespace {
// Every canvas asks for its root twice a frame, which walks the components
// of all its ancestors (the service hub's object alone holds sixteen), and
// the draw pass looks for canvases in the whole scene. Canvas is final, so
// its exact type is the whole test: no call and no cast per component,
// where a failed dynamic_cast costs a string comparison per level of the
// class tree.
Canvas* AsCanvas(Component* c) { return &typeid(*c) == &typeid(Canvas) ? static_cast<Canvas*>(c) : nullptr; }
}  // namespace

Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  GameObject* go = gameObject();
  for (GameObject* g = go ? go->parent() : nullptr; g; g = g->parent())
    for (const auto& component : g->Components())
      if (Canvas* c = AsCanvas(component.get()); c && c->IsAlive() && c->enabled()) root = c;
  return const_cast<Canvas*>(root);
}

CanvasScaler* Canvas::FindScaler() const {
  // Read twice a frame per root canvas: the scaler beside it is found by its
  // exact type first, sparing the failed casts of the other components.
  if (GameObject* go = gameObject())
    for (const auto& owned : go->Components())
      if (Component* c = owned.get(); &typeid(*c) == &typeid(CanvasScaler)) return static_cast<CanvasScaler*>(c);
  return GetComponent<CanvasScaler>();
}

namespace {
float FactorOf(const CanvasScaler* scaler) {
  if (!scaler || !scaler->enabled()) return 1;
  return scaler->ComputeScaleFactor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

// Bit for bit: -0 differs from 0 and a NaN from itself only if its bits do,
// which is what decides whether writing the value again would change it.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(Vector2 a, Vector2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }
}  // namespace

float Canvas::scaleFactor() const { return FactorOf(FindScaler()); }

Canvas::ScalerSettings Canvas::SettingsOf(const CanvasScaler* scaler) {
  if (!scaler) return {};
  return {scaler->enabled(),
          static_cast<uint32_t>(scaler->uiScaleMode),
          static_cast<uint32_t>(scaler->screenMatchMode),
          std::bit_cast<uint32_t>(scaler->scaleFactor),
          std::bit_cast<uint32_t>(scaler->matchWidthOrHeight),
          std::bit_cast<uint32_t>(scaler->referenceResolution.x),
          std::bit_cast<uint32_t>(scaler->referenceResolution.y)};
}

void Canvas::Refresh() {
  if (renderMode != RenderMode::ScreenSpaceOverlay) return;
  if (_remembered) {
    // Nothing watched has changed: only what no transform is told of.
    if (!_watch->raised && SameScreenAndScaler()) return;
    // Lowered before the full comparison: a pose that comparison makes
    // land raises it again, for the next call to see.
    _watch->raised = false;
    if (RectTransform* rt = rectTransform(); rt && Unchanged(*rt)) return;
  }
  RefreshNow();
}

void Canvas::RefreshNow() {
  _remembered = false;
  if (!isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float w = static_cast<float>(Screen::width());
  float h = static_cast<float>(Screen::height());
  float s = scaleFactor();
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({w / s, h / s});
  rt->SetLocalScale({s, s, 1});
  rt->SetLocalRotation(Quaternion());
  rt->SetPosition({w / 2, h / 2, 0});
  Remember(*rt);
}

void Canvas::Remember(RectTransform& rt) {
  GameObject* go = gameObject();
  if (!go) return;
  _ancestors.clear();
  for (GameObject* g = go->parent(); g; g = g->parent()) {
    // A canvas above, even a disabled one, may make this one part of it
    // later without anything else changing: such a canvas is not skipped.
    for (const auto& c : g->Components())
      if (AsCanvas(c.get())) {
        _ancestors.clear();
        return;
      }
    const Transform* t = g->transform();
    _ancestors.push_back({Ref<GameObject>(g), g->componentsAttached(), g->Components().size(), t->writeCount()});
  }
  _width = Screen::width();
  _height = Screen::height();
  _scaler = FindScaler();
  _scalerSettings = SettingsOf(_scaler.Get());
  _ownAttached = go->componentsAttached();
  _ownComponents = go->Components().size();
  _anchorMin = rt.anchorMin();
  _anchorMax = rt.anchorMax();
  _pivot = rt.pivot();
  _sizeDelta = rt.sizeDelta();
  _ownWrites = rt.writeCount();
  // Watched only now: the reads above may have written waiting poses.
  _watch = std::make_shared<ChangeFlag>();
  _watch->raised = false;
  const uint8_t changes = TransformChange::Placement | TransformChange::Parent | TransformChange::Components;
  rt.Watch(_watch, changes | TransformChange::Rect);
  for (const Ancestor& a : _ancestors)
    if (GameObject* g = a.object.Get()) g->transform()->Watch(_watch, changes);
  _remembered = true;
}

bool Canvas::SameScreenAndScaler() const {
  if (Screen::width() != _width || Screen::height() != _height) return false;
  // The same scaler with the same settings on the same screen: the same
  // factor as last time.
  const ScalerSettings now = SettingsOf(_scaler.Get());
  static_assert(sizeof(ScalerSettings) == 7 * sizeof(uint32_t), "no padding: the bytes are the values");
  return std::memcmp(&now, &_scalerSettings, sizeof now) == 0;
}

bool Canvas::Unchanged(const RectTransform& rt) const {
  if (!SameScreenAndScaler()) return false;
  GameObject* go = gameObject();
  // The same components beside it: the same scaler, if any, is found.
  if (!go || go->componentsAttached() != _ownAttached || go->Components().size() != _ownComponents) return false;
  if (!SameBits(rt.anchorMin(), _anchorMin) || !SameBits(rt.anchorMax(), _anchorMax) || !SameBits(rt.pivot(), _pivot) ||
      !SameBits(rt.sizeDelta(), _sizeDelta) || rt.writeCount() != _ownWrites)
    return false;
  size_t i = 0;
  for (GameObject* g = go->parent(); g; g = g->parent(), ++i) {
    if (i == _ancestors.size()) return false;
    const Ancestor& a = _ancestors[i];
    const Transform* t = g->transform();
    if (a.object.RawSlot() != g->Slot() || a.attached != g->componentsAttached() ||
        a.components != g->Components().size() || a.writes != t->writeCount())
      return false;
  }
  return i == _ancestors.size();
}

namespace {
void CollectFrom(const GameObject* go, std::vector<Graphic*>& out) {
  if (!go->activeInHierarchy()) return;
  const auto& components = go->Components();
  // Entry 0 is the transform, never a graphic.
  for (size_t i = 1; i < components.size(); ++i)
    if (Graphic* g = Graphic::Of(components[i].get()); g && g->IsAlive() && g->enabled()) out.push_back(g);
  for (const auto& child : go->Children()) CollectFrom(child.get(), out);
}

// Stops at the first enabled canvas down each branch: whatever lies below
// it belongs to it.
void CollectCanvases(const GameObject* go, std::vector<Canvas*>& out) {
  if (!go->activeInHierarchy()) return;
  const auto& components = go->Components();
  for (size_t i = 1; i < components.size(); ++i)
    if (auto* c = AsCanvas(components[i].get()); c && c->IsAlive() && c->enabled()) {
      if (c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) out.push_back(c);
      return;
    }
  for (const auto& child : go->Children()) CollectCanvases(child.get(), out);
}

void CollectCanvases(const Scene* scene, std::vector<Canvas*>& out) {
  if (!scene) return;
  for (const auto& root : scene->Roots()) CollectCanvases(root.get(), out);
}
}  // namespace

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
  if (GameObject* go = gameObject()) CollectFrom(go, out);
}

std::vector<Canvas*> Canvas::OverlayCanvases() {
  std::vector<Canvas*> out;
  EngineLoop* engine = EngineLoop::Current();
  if (!engine) return out;
  CollectCanvases(engine->scenes().activeScene(), out);
  CollectCanvases(engine->scenes().persistentScene(), out);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void Canvas::Reflect(Reflector& r) {
  r.Field("renderMode", renderMode);
  r.Field("sortingOrder", sortingOrder);
}

}  // namespace Engine
