#pragma once

#include <vector>

#include "Core/Quaternion.h"
#include "Core/Vector3.h"
#include "Render/Affine.h"
#include "Render/CanvasRenderer.h"
#include "Render/DrawList.h"

namespace Engine {

class Camera;
class Canvas;
class GameObject;
class ParticleSystem;
class Scene;
class SpriteRenderer;
class SortingGroup;

// The engine's side of drawing a frame, independent of any back end: walks
// the loaded scenes, places every visible sprite through the main camera,
// sorts (sorting layer, then sorting order, then hierarchy; sorting groups
// as units; particles as quads among the sprites, oldest first), lays the result into a batched draw list, then adds
// the overlay canvases on top. Reuses its buffers, so a steady scene allocates nothing per frame.
class SceneRenderer {
 public:
  // Draws the active scene, then the persistent one, at Screen's size.
  void Build(DrawList& out);
  // The world of the given scenes only (tests, tools); the overlay canvases
  // are those of the running engine.
  void Build(DrawList& out, const std::vector<const Scene*>& scenes);

  // Text rasterizer and font metrics for the labels are set here.
  CanvasRenderer canvases;

 private:
  struct Quad {
    Texture2D* texture;
    Vector2 corners[4];
    Vector2 uvs[4];
    Color32 color;
  };
  // A renderer, a sorting group whose own entries sort inside it, or a
  // world-space canvas drawn as one unit.
  struct Entry {
    enum class Kind { Quad, Group, Canvas };
    int layer;
    int order;
    int seq;
    int index;  // into _quads, _scopes or _worldCanvases
    Kind kind;
  };
  struct Scope {
    std::vector<Entry> entries;
  };
  // An object's world placement, composed down the walk from its parent's:
  // the position through the parents' full placement (as TransformPoint),
  // the rotation and the lossy scale as the products Transform gives.
  struct Placement {
    Affine world;
    Quaternion rotation;
    Vector3 scale{1, 1, 1};
    Vector3 position() const { return world.t; }
  };

  void Walk(const GameObject& go, int scope, bool underCanvas, const Placement* parent);
  void AddSprite(const SpriteRenderer& r, int scope, const Placement& at);
  void AddParticles(const ParticleSystem& ps, int scope);
  int NewScope();
  void EmitScope(int scope, DrawList& out);

  // The frame's camera, resolved once.
  const Camera* _camera = nullptr;
  Vector3 _cameraPosition;
  Quaternion _cameraInverse;
  float _ppu = 1;
  float _halfWidth = 0, _halfHeight = 0, _height = 0;

  std::vector<Quad> _quads;
  std::vector<Canvas*> _canvasList;     // root overlay canvases met on the walk
  std::vector<Canvas*> _worldCanvases;  // root world-space canvases
  std::vector<Scope> _scopes;
  int _scopeCount = 0;
  int _seq = 0;
};

}  // namespace Engine
