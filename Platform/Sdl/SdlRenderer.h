#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class DrawList;
class Texture2D;
struct ObjectSlot;

// Replays a draw list on an SDL renderer: one SDL_RenderGeometry call per
// batch, each engine texture uploaded once and again only after its Apply.
// Does not own the renderer; owns the SDL textures it made.
class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {}
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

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

  SDL_Renderer* _renderer;
  std::unordered_map<int64_t, Entry> _textures;
  int _geometryCalls = 0;
  int _uploads = 0;
  int _framesSincePrune = 0;
};

}  // namespace Engine
