/*
 * Gathers quads into shared vertex and index arrays, starting a new batch only where the texture
 * changes.
 */
#include "Render/DrawList.h"

namespace Engine {

void DrawList::Clear() {
  _vertices.clear();
  _indices.clear();
  _batches.clear();
}

void DrawList::AddQuad(Texture2D* texture, const Vector2 corners[4], const Vector2 uvs[4], Color32 color) {
  // Only the last batch can be joined, which keeps the paint order: textures A, B, A give three
  // batches.
  if (_batches.empty() || _batches.back().texture != texture) {
    DrawBatch b;
    b.texture = texture;
    b.firstVertex = static_cast<int>(_vertices.size());
    b.firstIndex = static_cast<int>(_indices.size());
    _batches.push_back(b);
  }
  DrawBatch& batch = _batches.back();
  // Counted within the batch, so its second quad gets indices 4, 5, 6, 4, 6, 7.
  int base = batch.vertexCount;
  for (int i = 0; i < 4; ++i) _vertices.push_back({corners[i], color, uvs[i]});
  for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + i);
  batch.vertexCount += 4;
  batch.indexCount += 6;
}

}  // namespace Engine
