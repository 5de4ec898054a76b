/*
 * Computes world placement from local values by walking up the parents, and edits the hierarchy
 * itself. Parentage is read from the game objects, whose `_children` lists, or a scene's `_roots`,
 * own the objects; reordering and reparenting therefore move a unique_ptr between or within those
 * lists. The world setters convert into the parent's space and pass the result to the local
 * setters. Watchers learn of changes through flags that are raised here for their owners to read.
 */
#include "Core/Transform.h"

#include <algorithm>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Core/Lifecycle.h"
#include "Core/Reflector.h"
#include "Core/Scene.h"
#include "Core/SceneManager.h"

namespace Engine {

Transform::Transform() = default;

Transform* Transform::parent() const {
  GameObject* go = gameObject();
  return go && go->parent() ? go->parent()->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Up the hierarchy in a loop, each level settled just before it is read,
  // as the recursive form did: the same operations in the same order.
  Vector3 p = local;
  for (const Transform* t = this; t; t = t->parent()) {
    t->SettlePose();
    // Scale, then rotate, then translate. Unrotated, with scale 2 and position (5,0,0), the point
    // (1,0,0) becomes (2,0,0) and then (7,0,0).
    p = t->_localRotation * Vector3::Scale(t->_localScale, p) + t->_localPosition;
  }
  return p;
}

// Undoes one level of TransformPoint, its steps reversed: with scale 2 and position (5,0,0),
// unrotated, (7,0,0) becomes (2,0,0) and then (1,0,0). An axis scaled to 0 cannot be undone and
// yields 0 instead of a division by zero.
Vector3 Transform::FromParentSpace(Vector3 p) const {
  SettlePose();
  p = _localRotation.Inverse() * (p - _localPosition);
  auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {safeDiv(p.x, _localScale.x), safeDiv(p.y, _localScale.y), safeDiv(p.z, _localScale.z)};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  // The root comes first: the chain is gathered on the stack and undone top
  // down, each level settled just before it is read. A hierarchy deeper than
  // the buffer has its upper part undone by the same call, above the buffer.
  constexpr int BUFFERED = 32;
  const Transform* chain[BUFFERED];
  int n = 0;
  const Transform* t = this;
  for (; t && n < BUFFERED; t = t->parent()) chain[n++] = t;
  // `t` is non-null here only if the buffer filled up. In a chain of 40, the lowest 32 are
  // buffered and the call on the 33rd undoes the upper 8 first.
  Vector3 p = t ? t->InverseTransformPoint(world) : world;
  while (n > 0) p = chain[--n]->FromParentSpace(p);
  return p;
}

Vector3 Transform::position() const {
  Transform* par = parent();
  // The local position is already in the parent's space, so the conversion starts at the parent,
  // not at this transform.
  return par ? par->TransformPoint(localPosition()) : localPosition();
}

void Transform::SetPosition(Vector3 world) {
  Transform* par = parent();
  SetLocalPosition(par ? par->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
  Transform* par = parent();
  return par ? par->rotation() * localRotation() : localRotation();
}

void Transform::SetRotation(Quaternion world) {
  Transform* par = parent();
  // Cancels the parent's rotation from the left, the side on which rotation() applies it.
  SetLocalRotation(par ? par->rotation().Inverse() * world : world);
}

// Multiplies the scales axis by axis and ignores rotations in between, so below a rotated,
// unevenly scaled parent the result is an approximation.
Vector3 Transform::lossyScale() const {
  Transform* par = parent();
  return par ? Vector3::Scale(par->lossyScale(), localScale()) : localScale();
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

int Transform::childCount() const { return gameObject() ? static_cast<int>(gameObject()->_children.size()) : 0; }

Transform* Transform::GetChild(int index) const {
  GameObject* go = gameObject();
  if (!go || index < 0 || index >= static_cast<int>(go->_children.size())) {
    Debug::LogError(fmt::format("Transform child index {} out of range ({} children)", index, childCount()), this);
    return nullptr;
  }
  return go->_children[index]->transform();
}

// Descends one name at a time and takes the first child that matches, without trying a later
// sibling of the same name if the rest of the path fails. An empty path returns this transform,
// and a trailing slash is ignored: "A/" finds the same child as "A".
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : t->gameObject()->_children)
      if (child->name == part) {
        next = child->transform();
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

// A transform counts as its own child here, which is how SetParent also refuses to parent an
// object to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

namespace {
// The owning list that holds `go`: its parent's children, or the scene's roots when it has no
// parent.
std::vector<std::unique_ptr<GameObject>>* SiblingList(GameObject* go) {
  if (go->parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&go->parent()->Children());
  if (go->scene()) return const_cast<std::vector<std::unique_ptr<GameObject>>*>(&go->scene()->Roots());
  return nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
  auto* list = SiblingList(gameObject());
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == gameObject()) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto* list = SiblingList(gameObject());
  if (!list) return;
  int from = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == index) return;
  auto owned = std::move((*list)[from]);
  list->erase(list->begin() + from);
  // The index is the final position, counted after removal: moving A to 2 in [A,B,C,D] leaves
  // [B,C,D], then gives [B,C,A,D].
  list->insert(list->begin() + index, std::move(owned));
  if (Transform* p = parent()) p->Changed(TransformChange::Children);
}

void Transform::SetAsLastSibling() {
  auto* list = SiblingList(gameObject());
  if (list) SetSiblingIndex(static_cast<int>(list->size()) - 1);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  if (!go || go->_destroying) return;
  // Reparenting below a descendant would make a cycle, and the loops that climb through parent()
  // would not end.
  if (newParent && (!newParent->IsAlive() || newParent->IsChildOf(this))) {
    Debug::LogError(fmt::format("Cannot parent '{}' under '{}': it would be its own ancestor", go->name,
                                newParent->gameObject()->name),
                    this);
    return;
  }
  Transform* oldParent = parent();
  if (newParent == oldParent) return;
  // World values are taken before the move, since they are computed through the old parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();

  // Must be looked up before `_parent` changes, because SiblingList follows it to find the list
  // that still owns the object.
  auto* from = SiblingList(go);
  std::unique_ptr<GameObject> owned;
  for (auto it = from->begin(); it != from->end(); ++it)
    if (it->get() == go) {
      owned = std::move(*it);
      from->erase(it);
      break;
    }
  if (newParent) {
    GameObject* p = newParent->gameObject();
    go->_parent = p;
    go->SetSceneRecursive(p->_scene);
    p->_children.push_back(std::move(owned));
  } else {
    go->_parent = nullptr;
    Scene* scene = go->_scene;
    if (!scene) scene = EngineLoop::Current()->scenes().activeScene();
    go->SetSceneRecursive(scene);
    scene->_roots.push_back(std::move(owned));
  }

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Transform* par = parent();
    Vector3 ps = par ? par->lossyScale() : Vector3::One();
    auto safeDiv = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
    // Divides out the new parent's scale per axis: a world scale of 6 under a parent scale of 2
    // becomes a local 3. An axis on which the parent's scale is 0 gets 0.
    SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  OnTransformParentChanged();
  Changed(TransformChange::Parent);
  if (oldParent) oldParent->Changed(TransformChange::Children);
  if (newParent) newParent->Changed(TransformChange::Children);

  std::vector<GameObject*> flipped;
  go->RefreshActive(flipped);
  // Nothing is reported to Lifecycle when no active state flipped, or while the object is still in
  // creation.
  if (flipped.empty() || go->_inCreation) return;
  if (go->_activeInHierarchy)
    Lifecycle::OnBecameActive(flipped);
  else
    Lifecycle::OnBecameInactive(flipped);
}

void Transform::Reflect(Reflector& r) {
  SettlePose();
  ++_writes;  // a reflector may write any of them
  Changed(TransformChange::Placement);
  Changed(TransformChange::Rect);
  r.Field("position", _localPosition);
  r.Field("rotation", _localRotation);
  r.Field("scale", _localScale);
}

// `changes` is a bit mask of TransformChange values; ChangedNow raises the flag only for kinds in
// the mask. The list does not keep the flag alive, so an owner stops watching by letting go of it.
void Transform::Watch(const std::shared_ptr<ChangeFlag>& flag, uint8_t changes) {
  // Flags whose owners let them go are dropped here as well as when told, so
  // a transform that is watched anew after every change keeps a short list.
  std::erase_if(_watchers, [](const auto& w) { return w.first.expired(); });
  _watchers.emplace_back(flag, changes);
}

void Transform::ChangedNow(TransformChange change) {
  bool expired = false;
  for (const auto& [weak, changes] : _watchers) {
    if (!(changes & static_cast<uint8_t>(change))) continue;
    if (auto flag = weak.lock())
      flag->raised = true;
    else
      expired = true;
  }
  // Erasing waits until the loop is over, as removing entries inside it would invalidate the
  // iteration.
  if (expired) std::erase_if(_watchers, [](const auto& w) { return w.first.expired(); });
}

// Refuses with an error and leaves the transform in place, since a game object's placement and
// hierarchy calls go through it.
void Transform::DestroyNow() {
  Debug::LogError("A Transform cannot be destroyed on its own; destroy its game object instead", this);
}

}  // namespace Engine
