/*
 * Clones a prefab or a live object tree in two stages: the whole copy is built and placed inside a
 * creation scope, then finishing the scope lets its hooks run. A live tree takes three passes:
 * list the sources, create every object and component while recording original and copy in a remap
 * table, then copy the fields through that table. This order lets a reference point at a clone
 * created later in the walk. The results are read back through handles, since a hook may destroy
 * what was just made.
 */
#include "Core/Instantiator.h"

#include <vector>

#include "App/Debug.h"
#include "Core/Behaviour.h"
#include "Core/Cloner.h"
#include "Core/ComponentRegistry.h"
#include "Core/Lifecycle.h"
#include "Core/PrefabBuilder.h"
#include "Core/Reflector.h"
#include "Core/Transform.h"
#include "Resources/Resources.h"

namespace Engine {

namespace {

struct Node {
  const GameObject* src;
  int parent;
  GameObject* dst;
};

// Lists the tree parents first, so a node's parent index is smaller than its own: a root with
// child A and grandchild B gives parents -1, 0, 1. Indices are kept because the vector may move
// its nodes as it grows. Destroyed children are left out with everything below them.
void Collect(const GameObject* go, int parent, std::vector<Node>& out) {
  int self = static_cast<int>(out.size());
  out.push_back({go, parent, nullptr});
  for (const auto& child : go->Children())
    if (child->IsAlive()) Collect(child.get(), self, out);
}

}  // namespace

GameObject* Instantiator::Clone(const Prefab* prefab, Transform* parent, const Vector3* position,
                                const Quaternion* rotation) {
  if (!prefab) {
    Debug::LogError("Instantiate: the prefab is missing");
    return nullptr;
  }
  // What the clone reads (nested templates, sprites, controllers) stays
  // loaded as long as the template does, so the next clone parses nothing.
  Resources::ReadingScope reading(prefab);
  Lifecycle::CreationScope scope;
  PrefabBuilder builder;
  GameObject* go = builder.Build(*prefab, parent);
  builder.ReadFields();
  // Placed after the fields are read, so the caller's placement replaces the prefab's, and before
  // the hooks can look at it.
  if (go && position) go->transform()->SetPosition(*position);
  if (go && rotation) go->transform()->SetRotation(*rotation);
  Ref<GameObject> clone(go);
  scope.Finish();
  return clone.Get();
}

GameObject* Instantiator::Clone(const GameObject* original, Transform* parent, bool keepWorld, const Vector3* position,
                                const Quaternion* rotation, const Component* find, Component** found) {
  // Cleared first, so every early return leaves the caller with null.
  if (found) *found = nullptr;
  if (!original || !original->IsAlive()) {
    Debug::LogError("Instantiate: the original is missing or destroyed");
    return nullptr;
  }
  // The source tree is listed before anything is created: a clone made
  // under its own original must not be cloned again.
  std::vector<Node> nodes;
  Collect(original, -1, nodes);

  RemapTable remap;
  std::vector<std::pair<Component*, Component*>> pairs;
  pairs.reserve(nodes.size() * 3);
  remap.Reserve(nodes.size() * 4);

  Lifecycle::CreationScope scope;
  for (Node& node : nodes) {
    const GameObject* src = node.src;
    // Parents come first in the list, so the parent's copy already exists here.
    Transform* into = node.parent < 0 ? parent : nodes[node.parent].dst->transform();
    std::unique_ptr<Component> t = ComponentRegistry::CreateLike(*src->transform());
    if (!t)
      Debug::LogError(fmt::format("Instantiate: transform {} of '{}' is not a registered type; a Transform is used",
                                  ComponentRegistry::DisplayName(*src->transform()), src->Path()));
    GameObject* go = GameObject::CreateWithTransform(src->name, into,
                                                     std::unique_ptr<Transform>(static_cast<Transform*>(t.release())));
    if (!go) return nullptr;
    node.dst = go;
    remap.Add(src, go);
    remap.Add(src->transform(), go->transform());
    Transform* from = src->transform();
    Transform* to = go->transform();
    // Fields are copied between two objects of exactly one type; a plain Transform used in place
    // of an unregistered type is left out.
    if (typeid(*from) == typeid(*to)) pairs.emplace_back(from, to);
    const auto& comps = src->Components();
    // Slot 0 is the transform, handled above.
    for (size_t i = 1; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (!c->IsAlive()) continue;
      std::unique_ptr<Component> copy = ComponentRegistry::CreateLike(*c);
      if (!copy) {
        Debug::LogError(fmt::format("Instantiate: component {} of '{}' is not a registered type; not cloned",
                                    ComponentRegistry::DisplayName(*c), src->Path()));
        continue;
      }
      Component* added = go->AttachComponent(std::move(copy));
      // Switched off before the scope finishes, so the copy enters its hooks in the same state as
      // its original.
      if (auto* b = dynamic_cast<const Behaviour*>(c); b && !b->enabled())
        static_cast<Behaviour*>(added)->SetEnabled(false);
      remap.Add(c, added);
      pairs.emplace_back(c, added);
    }
    if (!src->activeSelf()) go->SetActive(false);
  }
  remap.Seal();

  Cloner cloner(remap);
  for (auto& [from, to] : pairs) cloner.Copy(*from, *to);

  GameObject* root = nodes[0].dst;
  Transform* rt = root->transform();
  if (position || rotation) {
    if (position) rt->SetPosition(*position);
    if (rotation) rt->SetRotation(*rotation);
  } else if (keepWorld && !parent) {
    // The clone has no parent, so its local scale is its world scale: an unrotated original of
    // scale 2 under a parent of scale 3 gives a clone of scale 6.
    const Transform* ot = original->transform();
    rt->SetPosition(ot->position());
    rt->SetRotation(ot->rotation());
    rt->SetLocalScale(ot->lossyScale());
  }

  Ref<GameObject> clone(root);
  // Null when nothing was asked for or when that component was not cloned.
  Ref<Component> counterpart(find ? dynamic_cast<Component*>(remap.Find(find)) : nullptr);
  scope.Finish();
  if (found) *found = counterpart.Get();
  return clone.Get();
}

}  // namespace Engine
