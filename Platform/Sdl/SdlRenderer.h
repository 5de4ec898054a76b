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
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // The one renderer of a window, for the life of the process: it frees
  // the pixels of textures that are not readable once it has uploaded them.
  // On a GPU it uploads only the part of such a picture that is not clear
  // (see VisiblePart) and draws that part where it was. Off-screen
  // renderers (several may draw the same sprites) keep the pixels and
  // upload every texture whole.
  bool releasesUploadedPixels = false;

  // A rectangle of a picture in pixels, rows counted from the top.
  struct Region {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Region&) const = default;
  };
  // The smallest rectangle holding every pixel that is not fully clear,
  // grown by one pixel on each side where the picture has room; empty
  // (0 x 0) when every pixel is clear. The border keeps the clear pixels,
  // colour and all, that filtering at the part's edge mixes in, so the part
  // drawn in place looks as the whole picture did.
  static Region VisiblePart(const Color32* pixels, int width, int height);

  struct Geometry {
    const DrawVertex* vertices;
    int vertexCount;
    const int* indices;
    int indexCount;
  };
  // Scratch space of the cuts, kept across frames so a steady scene
  // allocates nothing.
  struct CutBuffers {
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
  };
  // Geometry drawing a width x height picture, cut to where it shows
  // `part` (nothing else of it shows: it samples only clear pixels) and
  // with texture coordinates into the part. A side the part reaches is left
  // uncut: the picture's edge pixel is the part's too.
  static Geometry CutToPart(Geometry in, const Region& part, int width, int height, CutBuffers& out);

  void Draw(const DrawList& list);
  // Frees the SDL textures of engine textures that no longer exist.
  void Prune();

  int geometryCalls() const { return _geometryCalls; }
  int uploads() const { return _uploads; }
  // Pixels held by the SDL textures made here.
  int64_t uploadedPixels() const;

 private:
  struct Entry {
    std::shared_ptr<ObjectSlot> slot;  // reads as empty once the texture dies
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
    int filter = -1;
    // The part uploaded, and the picture's size: the part is smaller when
    // the picture was trimmed.
    Region part;
    int pictureWidth = 0, pictureHeight = 0;
    bool trimmed() const { return part.width != pictureWidth || part.height != pictureHeight; }
  };
  // The entry to draw with, or null when there is nothing to draw.
  const Entry* Upload(Texture2D& texture);
  // Makes e's SDL texture hold the texture's pixels (or its visible part).
  void UploadWhole(Texture2D& texture, Entry& e);
  // False when the geometry stays near the target and goes to SDL as it is;
  // true after putting what it shows of the target in _clipVertices and
  // _clipIndices.
  bool Clip(Geometry in, const Texture2D* texture, float width, float height);

  SDL_Renderer* _renderer;
  bool _software = true;
  std::unordered_map<int64_t, Entry> _textures;
  int _geometryCalls = 0;
  int _uploads = 0;
  int _framesSincePrune = 0;
  std::vector<DrawVertex> _clipVertices, _polygon, _scratch;
  std::vector<int> _clipIndices;
  CutBuffers _cut;
  std::unordered_set<int64_t> _warned;         // textures (0: none) already named in a warning
  std::unordered_set<int64_t> _missingPixels;  // textures already named as having none to upload
};

}  // namespace Engine
