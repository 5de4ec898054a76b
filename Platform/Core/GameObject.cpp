#include "Core/GameObject.h"

#include <cstddef>
#include <iterator>
#include <memory_resource>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/HookGuard.h"
#include "Core/Lifecycle.h"
#include "Core/OwnHook.h"
#include "Core/Scene.h"
#include "Core/SceneManager.h"
#include "Core/Transform.h"

namespace Engine {

GameObject::GameObject(std::string name_, std::unique_ptr<Transform> transform) : Object(std::move(name_)) {
  _transform = transform.get();
  _transform->_gameObject = this;
  // Room for the transform and the few components most objects get (a dab
  // its image, a dot its image and target): the list is made once instead of
  // growing at each of them.
  _components.reserve(4);
  _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
  // Children and components die with their owner; their Refs read empty
  // from here on, before any of them is torn down.
  MarkDead();
}

GameObject* GameObject::Create(std::string name_, Transform* parent) {
  return CreateWithTransform(std::move(name_), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateWithTransform(std::string name_, Transform* parent,
                                            std::unique_ptr<Transform> transform) {
  EngineLoop* engine = EngineLoop::Current();
  if (!engine) {
    Debug::LogError(fmt::format("GameObject '{}' not created: no engine is running", name_));
    return nullptr;
  }
  if (!transform) transform = std::make_unique<Transform>();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name_), std::move(transform)));
  GameObject* go = owned.get();
  if (parent && parent->gameObject() && parent->IsAlive()) {
    GameObject* p = parent->gameObject();
    go->_parent = p;
    go->_scene = p->_scene;
    go->_activeInHierarchy = p->_activeInHierarchy;
    p->_children.push_back(std::move(owned));
  } else {
    Scene* scene = engine->scenes().activeScene();
    go->_scene = scene;
    scene->_roots.push_back(std::move(owned));
  }
  go->_transform->OnTransformParentChanged();
  Lifecycle::OnObjectCreated(go);
  return go;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* raw = component.get();
  raw->_gameObject = this;
  _components.push_back(std::move(component));
  ++_componentsAttached;
  Lifecycle::OnComponentAdded(raw);
  return raw;
}

void GameObject::SetActive(bool value) {
  if (_activeSelf == value || _destroying) return;
  _activeSelf = value;
  std::vector<GameObject*> flipped;
  RefreshActive(flipped);
  if (flipped.empty() || _inCreation) return;
  if (value)
    Lifecycle::OnBecameActive(flipped);
  else
    Lifecycle::OnBecameInactive(flipped);
}

void GameObject::RefreshActive(std::vector<GameObject*>& flipped) {
  bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
  if (now != _activeInHierarchy) {
    _activeInHierarchy = now;
    flipped.push_back(this);
  }
  for (auto& child : _children) child->RefreshActive(flipped);
}

void GameObject::SetSceneRecursive(Scene* scene) {
  _scene = scene;
  for (auto& child : _children) child->SetSceneRecursive(scene);
}

std::string GameObject::Path() const { return _parent ? _parent->Path() + "/" + name : name; }

namespace {
void CollectSubtree(GameObject* go, std::pmr::vector<GameObject*>& out) {
  out.push_back(go);
  for (const auto& child : go->Children()) CollectSubtree(child.get(), out);
}

void CountSubtree(const GameObject* go, size_t& objects, size_t& components) {
  ++objects;
  components += go->Components().size();
  for (const auto& child : go->Children()) CountSubtree(child.get(), objects, components);
}

// The heap for a big tree's lists. The standard heap resource takes the
// aligned path of operator new, which is memalign here: slower, and it makes
// the allocator sweep its fast lists; these lists need no more than the
// alignment plain new gives.
class PlainHeap final : public std::pmr::memory_resource {
  void* do_allocate(size_t bytes, size_t) override { return ::operator new(bytes); }
  void do_deallocate(void* p, size_t, size_t) override { ::operator delete(p); }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
};
}  // namespace

void GameObject::DestroyNow() {
  if (_destroying || !IsAlive()) return;
  _destroying = true;
  // Most destroys take one small object (a brush dab, a hit text, a coin):
  // their lists fit in this buffer; a bigger tree gets lists of its exact
  // size from the heap.
  size_t objectCount = 0, componentCount = 0;
  CountSubtree(this, objectCount, componentCount);
  alignas(std::max_align_t) std::byte buffer[1024];
  PlainHeap heap;
  std::pmr::monotonic_buffer_resource arena(buffer, sizeof buffer, &heap);
  const size_t need = objectCount * sizeof(GameObject*) + componentCount * sizeof(Ref<Component>) + 64;
  std::pmr::memory_resource* lists = &heap;
  if (need <= sizeof buffer) lists = &arena;
  std::pmr::vector<GameObject*> subtree(lists);
  subtree.reserve(objectCount);
  CollectSubtree(this, subtree);
  for (GameObject* g : subtree) g->_destroying = true;

  // Hooks first, while the whole tree is still intact: OnDisable of what is
  // enabled, then OnDestroy of everything that was awake.
  std::pmr::vector<Ref<Component>> comps(lists);
  comps.reserve(componentCount);
  for (GameObject* g : subtree)
    for (auto& c : g->_components) comps.emplace_back(c.get());
  for (auto& ref : comps)
    if (Component* c = ref.Get(); c && c->_enabledState) {
      c->_enabledState = false;
      if (OwnHook::HasOnDisable(c)) HookGuard::Run(c, "OnDisable", [c] { c->OnDisable(); });
    }
  for (auto& ref : comps)
    if (Component* c = ref.Get(); c && !c->_destroyed) {
      c->_destroyed = true;
      if (c->_awoken && OwnHook::HasOnDestroy(c)) HookGuard::Run(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
  for (auto& ref : comps)
    if (Component* c = ref.Get()) Lifecycle::Forget(c);

  // Leave the owner; the unique_ptr takes the subtree with it.
  std::unique_ptr<GameObject> self;
  // From the back: what dies is mostly what was made last.
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->get() == this) {
        self = std::move(*it);
        list.erase(std::next(it).base());
        return;
      }
  };
  if (_parent)
    take(_parent->_children);
  else if (_scene)
    take(_scene->_roots);
  if (!self) MarkDead();  // not owned by anything we know: at least read as empty
}

}  // namespace Engine
