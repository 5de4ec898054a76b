/*
 * Turns scene trees into one ordered list of quads. Build resets the frame's state, reads the
 * camera and sends Walk down each tree; Walk stores geometry in _quads and puts a sortable entry
 * pointing to it into the current scope. EmitScope then sorts each scope and emits it, entering
 * groups and world canvases where they fall, and the overlay canvases follow last. Scopes are
 * passed by index because _scopes can grow and move during the walk. Without a main camera only
 * the clear colour and the overlay canvases are drawn.
 */
#include "Render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "Anim/ParticleSystem.h"
#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Core/Scene.h"
#include "Core/Transform.h"
#include "Render/Camera.h"
#include "Render/Screen.h"
#include "Render/SortingGroup.h"
#include "Render/Sprite.h"
#include "Render/SpriteRenderer.h"
#include "UI/Canvas.h"

namespace Engine {

void SceneRenderer::Build(DrawList& out) {
  std::vector<const Scene*> scenes;
  // The active scene is walked first, so at equal layer and order the persistent scene is drawn
  // over it. With no loop there are no scenes to walk.
  if (auto* loop = EngineLoop::Current()) {
    if (auto* s = loop->scenes().activeScene()) scenes.push_back(s);
    if (auto* s = loop->scenes().persistentScene()) scenes.push_back(s);
  }
  Build(out, scenes);
}

void SceneRenderer::Build(DrawList& out, const std::vector<const Scene*>& scenes) {
  out.Clear();
  out.targetWidth = Screen::width();
  out.targetHeight = Screen::height();
  _height = static_cast<float>(Screen::height());
  _halfWidth = Screen::width() * 0.5f;
  _halfHeight = _height * 0.5f;

  _camera = Camera::main();
  out.clearColor = _camera ? _camera->backgroundColor : Color::Black();
  if (_camera) {
    _cameraPosition = _camera->transform()->position();
    _cameraInverse = _camera->transform()->rotation().Inverse();
    _ppu = _camera->pixelsPerUnit();
  }

  _quads.clear();
  _canvasList.clear();
  _worldCanvases.clear();
  // Only the count is reset: old scopes stay in the vector, so NewScope can reuse their entries'
  // memory.
  _scopeCount = 0;
  _seq = 0;
  int root = NewScope();
  for (const Scene* scene : scenes)
    for (const auto& go : scene->Roots()) Walk(*go, root, false, nullptr);
  EmitScope(root, out);
  canvases.Build(out, _canvasList);
}

int SceneRenderer::NewScope() {
  if (_scopeCount == static_cast<int>(_scopes.size())) _scopes.emplace_back();
  _scopes[_scopeCount].entries.clear();
  return _scopeCount++;
}

// An inactive object ends the walk for its whole subtree. scope and underCanvas are passed by
// value, so a group or canvas found here affects this object and its children but not its
// siblings.
void SceneRenderer::Walk(const GameObject& go, int scope, bool underCanvas, const Placement* parent) {
  if (!go.activeInHierarchy()) return;
  const Transform& t = *go.transform();
  Placement at;
  if (parent) {
    at.world = parent->world.Child(t);
    at.rotation = parent->rotation * t.localRotation();
    at.scale = Vector3::Scale(parent->scale, t.localScale());
  } else {
    // A root's world placement is its local one, exactly.
    at.world = Affine{}.Child(t);
    at.world.t = t.localPosition();
    at.rotation = t.localRotation();
    at.scale = t.localScale();
  }
  const auto& components = go.Components();
  // Component 0 is the transform. Exact type checks by type_info address:
  // the engine links statically, so each type has one, and the hot walk
  // cannot afford a dynamic_cast or a name comparison per component.
  for (size_t i = 1; i < components.size(); ++i) {
    const Component* c = components[i].get();
    const std::type_info* type = &typeid(*c);
    if (type == &typeid(SortingGroup)) {
      auto* g = static_cast<const SortingGroup*>(c);
      if (!g->enabled() || !g->IsAlive()) continue;
      // NewScope comes before _scopes[scope] is used, because it may move the vector.
      int inner = NewScope();
      _scopes[scope].entries.push_back({g->sortingLayer, g->sortingOrder, _seq++, inner, Entry::Kind::Group});
      scope = inner;
    } else if (type == &typeid(Canvas)) {
      auto* canvas = const_cast<Canvas*>(static_cast<const Canvas*>(c));
      if (!canvas->enabled() || !canvas->IsAlive()) continue;
      if (!underCanvas && canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
        _canvasList.push_back(canvas);
      } else if (!underCanvas && _camera) {
        _scopes[scope].entries.push_back(
            {0, canvas->sortingOrder, _seq++, static_cast<int>(_worldCanvases.size()), Entry::Kind::Canvas});
        _worldCanvases.push_back(canvas);
      }
      // Canvases further down are then not listed on their own. A disabled canvas never gets here,
      // so one below it can still count as a root.
      underCanvas = true;
    }
  }
  // After the loop above: a group sorts the renderers on its own object too.
  for (size_t i = 1; i < components.size(); ++i)
    if (const Component* c = components[i].get(); &typeid(*c) == &typeid(SpriteRenderer))
      AddSprite(*static_cast<const SpriteRenderer*>(c), scope, at);
    else if (&typeid(*c) == &typeid(ParticleSystem))
      AddParticles(*static_cast<const ParticleSystem*>(c), scope);
  for (const auto& child : go.Children()) Walk(*child, scope, underCanvas, &at);
}

void SceneRenderer::AddSprite(const SpriteRenderer& r, int scope, const Placement& at) {
  if (!_camera || !r.enabled() || !r.IsAlive() || !r.sprite || r.sprite->IsEmpty() || r.color().a <= 0) return;
  Sprite& sprite = *r.sprite;
  const Vector3 pos = at.position();
  const Quaternion& rot = at.rotation;
  const Vector3& scale = at.scale;

  Vector2 size = sprite.worldSize();
  // Asks for a source fit for the size on screen: 2 units at scale 1.5 and 100 pixels per unit ask
  // for 300 pixels. Mirroring by a negative scale must not make that size negative.
  Sprite::Source src = sprite.SourceFor(std::abs(size.x * scale.x) * _ppu, std::abs(size.y * scale.y) * _ppu);
  if (!src.texture) return;

  Vector2 pivot = sprite.pivot();
  // Edges are measured from the pivot: width 4 with pivot 0.25 runs from -1 to 3, and flipX turns
  // that into -3 to 1.
  float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
  float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
  // Flipping mirrors the picture through the pivot: the corners mirror
  // (left stays left) and the texture coordinates swap below.
  if (r.flipX) {
    float left = -x1;
    x1 = -x0;
    x0 = left;
  }
  if (r.flipY) {
    float bottom = -y1;
    y1 = -y0;
    y0 = bottom;
  }
  // Clockwise from the top left; the uvs below must follow the same order.
  const Vector2 local[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};

  Quad q;
  q.texture = src.texture;
  q.color = Color32::From(r.color());
  for (int i = 0; i < 4; ++i) {
    Vector3 world = pos + rot * Vector3(local[i].x * scale.x, local[i].y * scale.y, 0);
    Vector3 view = _cameraInverse * (world - _cameraPosition);
    // View y goes up and pixel y goes down. At 1920 by 1080 and 100 pixels per unit, view (1, 2)
    // becomes (100 + 960, 1080 - 740) = (1060, 340). view.z is unused, so distance changes neither
    // size nor order.
    q.corners[i] = {view.x * _ppu + _halfWidth, _height - (view.y * _ppu + _halfHeight)};
  }
  float u0 = src.uv.xMin(), u1 = src.uv.xMax();
  // The source rectangle measures from the bottom and the quad's v from the top, so yMax gives the
  // top edge.
  float vTop = 1 - src.uv.yMax(), vBottom = 1 - src.uv.yMin();
  if (r.flipX) std::swap(u0, u1);
  if (r.flipY) std::swap(vTop, vBottom);
  q.uvs[0] = {u0, vTop};
  q.uvs[1] = {u1, vTop};
  q.uvs[2] = {u1, vBottom};
  q.uvs[3] = {u0, vBottom};

  _scopes[scope].entries.push_back(
      {r.sortingLayer, r.sortingOrder, _seq++, static_cast<int>(_quads.size()), Entry::Kind::Quad});
  _quads.push_back(q);
}

// All particles of a system share layer 0 and one sorting order, so _seq keeps them in the order
// of particles(). No Placement is passed in: the object's scale does not change the size of the
// squares.
void SceneRenderer::AddParticles(const ParticleSystem& ps, int scope) {
  if (!_camera || !ps.enabled() || !ps.Object::IsAlive()) return;
  const auto& particles = ps.particles();
  if (particles.empty()) return;
  // A particle is drawn square, p.size units a side, turned about the axis
  // out of the screen; without a sprite it is a plain white square tinted.
  Sprite* sprite = ps.sprite && !ps.sprite->IsEmpty() ? ps.sprite.get() : nullptr;
  for (const Particle& p : particles) {
    if (p.color.a <= 0 || p.size <= 0) continue;
    Texture2D* texture = nullptr;
    Rect uv(0, 0, 1, 1);
    if (sprite) {
      float side = p.size * _ppu;
      Sprite::Source src = sprite->SourceFor(side, side);
      if (!src.texture) continue;
      texture = src.texture;
      uv = src.uv;
    }
    Vector3 centre = ps.WorldPosition(p);
    float half = p.size * 0.5f;
    // p.rotation is in degrees and turns counter-clockwise in the world's XY plane: at 90, c is
    // about 0 and s is 1, so the corner (-half, half) moves to (-half, -half).
    float radians = p.rotation * 0.017453292519943295f;
    float c = std::cos(radians), s = std::sin(radians);
    const Vector2 local[4] = {{-half, half}, {half, half}, {half, -half}, {-half, -half}};
    Quad q;
    q.texture = texture;
    q.color = Color32::From(p.color);
    for (int i = 0; i < 4; ++i) {
      Vector3 world = centre + Vector3(local[i].x * c - local[i].y * s, local[i].x * s + local[i].y * c, 0);
      Vector3 view = _cameraInverse * (world - _cameraPosition);
      q.corners[i] = {view.x * _ppu + _halfWidth, _height - (view.y * _ppu + _halfHeight)};
    }
    float u0 = uv.xMin(), u1 = uv.xMax();
    float vTop = 1 - uv.yMax(), vBottom = 1 - uv.yMin();
    q.uvs[0] = {u0, vTop};
    q.uvs[1] = {u1, vTop};
    q.uvs[2] = {u1, vBottom};
    q.uvs[3] = {u0, vBottom};
    _scopes[scope].entries.push_back({0, ps.sortingOrder, _seq++, static_cast<int>(_quads.size()), Entry::Kind::Quad});
    _quads.push_back(q);
  }
}

void SceneRenderer::EmitScope(int scope, DrawList& out) {
  auto& entries = _scopes[scope].entries;
  // _seq gives each entry its own number, so no two tie and std::sort, which is not stable, still
  // keeps hierarchy order. Layer 0 with order 5 comes before layer 1 with order -3.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
  for (const Entry& e : entries) {
    if (e.kind == Entry::Kind::Group) {
      EmitScope(e.index, out);
      continue;
    }
    if (e.kind == Entry::Kind::Canvas) {
      // Walk adds canvas entries only when there is a camera, so _camera is not null here.
      canvases.DrawWorld(*_worldCanvases[e.index], *_camera, out);
      continue;
    }
    const Quad& q = _quads[e.index];
    out.AddQuad(q.texture, q.corners, q.uvs, q.color);
  }
}

}  // namespace Engine
