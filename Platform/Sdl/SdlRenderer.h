#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class Texture2D;
struct ObjectSlot;

// Replays a draw list on an SDL renderer: one SDL_RenderGeometry call per
// batch, each engine texture uploaded once and again only after its Apply.
// Does not own the renderer; owns the SDL textures it made. Geometry that
// reaches far beyond the target is cut to it first: SDL's software renderer
// draws such triangles wrongly or not at all, and crashes on such rectangles.
class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {}
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // The one renderer of a window, for the life of the process: it frees
  // the pixels of textures that are not readable once it has uploaded them.
  // Off-screen renderers (several may draw the same sprites) keep them.
  bool releasesUploadedPixels = false;

  void Draw(const DrawList& list);
  // Frees the SDL textures of engine textures that no longer exist.
  void Prune();

  int geometryCalls() const { return _geometryCalls; }
  int uploads() const { return _uploads; }

 private:
  struct Entry {
    std::shared_ptr<ObjectSlot> slot;  // reads as empty once the texture dies
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
    int filter = -1;
  };
  SDL_Texture* Upload(Texture2D& texture);
  // False when the batch stays near the target and goes to SDL as it is;
  // true after putting what it shows of the target in _clipVertices and
  // _clipIndices.
  bool Clip(const DrawList& list, const DrawBatch& batch, float width, float height);

  SDL_Renderer* _renderer;
  std::unordered_map<int64_t, Entry> _textures;
  int _geometryCalls = 0;
  int _uploads = 0;
  int _framesSincePrune = 0;
  std::vector<DrawVertex> _clipVertices, _polygon, _scratch;
  std::vector<int> _clipIndices;
  std::unordered_set<int64_t> _warned;         // textures (0: none) already named in a warning
  std::unordered_set<int64_t> _missingPixels;  // textures already named as having none to upload
};

}  // namespace Engine
