#include "UI/EventSystem.h"

#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Core/Scene.h"
#include "Input/Input.h"
#include "UI/Canvas.h"
#include "UI/Graphic.h"

namespace Engine {

namespace {
PointerHandler* AsHandler(Component* c) { return dynamic_cast<PointerHandler*>(c); }

Component* HandlerFor(Graphic* hit) {
  if (!hit) return nullptr;
  for (GameObject* go = hit->gameObject(); go; go = go->parent())
    for (const auto& c : go->Components())
      if (AsHandler(c.get()) && c->IsAlive() && c->IsActiveAndEnabled()) return c.get();
  return nullptr;
}
}  // namespace

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) {
  std::vector<Graphic*> hits;
  std::vector<Graphic*> graphics;
  for (Canvas* canvas : Canvas::OverlayCanvases()) {
    canvas->Refresh();
    graphics.clear();
    canvas->CollectGraphics(graphics);
    for (Graphic* g : graphics)
      if (g->raycastTarget && g->Raycast(screenPoint)) hits.push_back(g);
  }
  // Collected bottom first; the caller wants the top first.
  return {hits.rbegin(), hits.rend()};
}

namespace {
// The last hit of RaycastAll's walk below `go` (its graphics, then each
// child's subtree, in order), looked for from the end: the first hit seen
// from the back is the topmost, and nothing before it needs a test.
Graphic* LastRaycastHit(const GameObject* go, Vector2 screenPoint) {
  if (!go->activeInHierarchy()) return nullptr;
  const auto& children = go->Children();
  for (auto child = children.rbegin(); child != children.rend(); ++child)
    if (Graphic* hit = LastRaycastHit(child->get(), screenPoint)) return hit;
  const auto& components = go->Components();
  // Entry 0 is the transform, never a graphic.
  for (size_t i = components.size(); i-- > 1;)
    if (Graphic* g = Graphic::Of(components[i].get());
        g && g->IsAlive() && g->enabled() && g->raycastTarget && g->Raycast(screenPoint))
      return g;
  return nullptr;
}
}  // namespace

Graphic* EventSystem::RaycastTopmost(Vector2 screenPoint) {
  // Every canvas is matched to the screen first, in the order RaycastAll
  // does it; their trees are apart, so what one refresh writes no other
  // canvas's targets read.
  const std::vector<Canvas*> canvases = Canvas::OverlayCanvases();
  for (Canvas* canvas : canvases) canvas->Refresh();
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas)
    if (GameObject* go = (*canvas)->gameObject())
      if (Graphic* hit = LastRaycastHit(go, screenPoint)) return hit;
  return nullptr;
}

Component* EventSystem::HandlerAt(Vector2 screenPoint) { return HandlerFor(RaycastTopmost(screenPoint)); }

namespace {
// The enabled event systems of one run, in the order they were enabled; the
// first is the one that routes the pointer. Kept by the systems themselves,
// so nothing walks the scene to find it.
struct EnabledEventSystems {
  std::vector<Ref<EventSystem>> list;
};

EnabledEventSystems* EnabledSystems() {
  EngineLoop* engine = EngineLoop::Current();
  return engine ? &engine->PerRun<EnabledEventSystems>() : nullptr;
}
}  // namespace

EventSystem* EventSystem::Find() {
  EnabledEventSystems* enabled = EnabledSystems();
  if (!enabled) return nullptr;
  for (const auto& ref : enabled->list)
    if (EventSystem* es = ref.Get(); es && es->IsActiveAndEnabled()) return es;
  return nullptr;
}

void EventSystem::OnEnable() {
  if (EnabledEventSystems* enabled = EnabledSystems()) enabled->list.emplace_back(this);
}

GameObject* EventSystem::currentSelectedGameObject() const {
  Component* c = _selected.Get();
  return c ? c->gameObject() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  Component* handler = nullptr;
  if (go)
    for (const auto& c : go->Components())
      if (auto* h = AsHandler(c.get()); h && h->AcceptsSelection()) {
        handler = c.get();
        break;
      }
  if (handler == _selected.Get()) return;
  // Handlers run game code (onEndEdit) that may destroy either widget.
  Ref<Component> next(handler);
  if (Component* old = _selected.Get()) {
    _selected = nullptr;
    AsHandler(old)->OnDeselect();
  }
  _selected = next;
  if (Component* c = next.Get()) AsHandler(c)->OnSelect();
}

void EventSystem::Update() {
  if (Find() != this) return;
  const Input& in = Input::Current();
  Vector2 p = in.pointerPosition();
  // Only presses and releases need to know what lies under the pointer; it
  // is decided now, before handlers change the UI.
  Ref<Component> under;
  if (in.GetPointerDown() || in.GetPointerUp()) under = HandlerFor(RaycastTopmost(p));

  if (in.GetPointerDown()) {
    Component* handler = under.Get();
    SetSelectedGameObject(handler && AsHandler(handler)->AcceptsSelection() ? handler->gameObject() : nullptr);
    _pressed = under;
    _pressPosition = p;
    _lastPosition = p;
    if (Component* h = under.Get()) AsHandler(h)->OnPointerDown({p, p});
  }
  if (in.GetPointer() && p != _lastPosition) {
    _lastPosition = p;
    if (Component* h = _pressed.Get(); h && h->IsActiveAndEnabled()) AsHandler(h)->OnDrag({p, _pressPosition});
  }
  if (in.GetPointerUp()) {
    Ref<Component> pressed = _pressed;
    _pressed = nullptr;
    if (Component* h = pressed.Get()) AsHandler(h)->OnPointerUp({p, _pressPosition});
    if (Component* h = pressed.Get(); h && h->IsActiveAndEnabled() && under.Get() == h)
      AsHandler(h)->OnPointerClick({p, _pressPosition});
  }
}

bool EventSystem::IsPointerOverUI() const { return RaycastTopmost(Input::Current().pointerPosition()) != nullptr; }

void EventSystem::OnDisable() {
  if (EnabledEventSystems* enabled = EnabledSystems())
    std::erase_if(enabled->list, [this](const Ref<EventSystem>& r) { return r.Get() == this || r.IsEmpty(); });
  if (Component* h = _pressed.Get()) AsHandler(h)->OnPointerUp({_lastPosition, _pressPosition});
  _pressed = nullptr;
}

}  // namespace Engine
