#pragma once

#include <cstdint>
#include <vector>

#include "Core/Color.h"
#include "Core/Vector2.h"
#include "Render/Texture2D.h"
#include "Render/Viewport.h"

namespace Engine {

// A vertex in picture pixels (origin top-left, y down, as the back ends draw)
// with its tint and texture coordinate (origin top-left). The layout matches
// SDL's geometry vertex, so the SDL back end hands the array over as it is.
struct DrawVertex {
  Vector2 position;
  Color32 color;
  Vector2 uv;
};

// One geometry call: a run of triangles that use the same texture (none for
// plain colour). Vertices [firstVertex, firstVertex + vertexCount); the
// indices count from firstVertex.
struct DrawBatch {
  Texture2D* texture = nullptr;
  int firstVertex = 0;
  int vertexCount = 0;
  int firstIndex = 0;
  int indexCount = 0;
};

// Everything one frame draws, back to front, already batched. Built fresh each
// frame by the scene renderer; the back end only replays it. Its vectors keep
// their capacity across frames so a steady scene allocates nothing.
class DrawList {
 public:
  // Fills the picture; the bars around it (if any) are BAR_COLOR.
  Color clearColor = Color::Black();
  static constexpr Color BAR_COLOR{0, 0, 0, 1};
  // The picture's size (Screen's).
  int targetWidth = 0;
  int targetHeight = 0;
  // Where the picture goes in the back end's target; width 0: the picture is
  // the whole target.
  Viewport viewport;

  void Clear();
  // corners: top-left, top-right, bottom-right, bottom-left as seen on the
  // target; uvs in the same order. Joins the previous batch when it uses the
  // same texture.
  void AddQuad(Texture2D* texture, const Vector2 corners[4], const Vector2 uvs[4], Color32 color);

  const std::vector<DrawVertex>& vertices() const { return _vertices; }
  const std::vector<int>& indices() const { return _indices; }
  const std::vector<DrawBatch>& batches() const { return _batches; }
  int drawCalls() const { return static_cast<int>(_batches.size()); }
  int quadCount() const { return static_cast<int>(_vertices.size() / 4); }

 private:
  std::vector<DrawVertex> _vertices;
  std::vector<int> _indices;
  std::vector<DrawBatch> _batches;
};

}  // namespace Engine
