#include "Render/NullRenderBackend.h"

#include "Render/DrawList.h"

namespace Engine {

// Keeps whatever size the caller set on Screen.
bool NullRenderBackend::DrawableSize(int&, int&) { return false; }

void NullRenderBackend::Present(const DrawList& list) {
  ++framesPresented;
  lastDrawCalls = list.drawCalls();
  lastQuads = list.quadCount();
}

}  // namespace Engine
