#pragma once

#include <cstdint>

#include "Render/RenderBackend.h"

namespace Engine {

// Draws nothing, but counts what it was given: tests and benchmarks use it to
// see the engine's side of a frame without any pixels.
class NullRenderBackend final : public RenderBackend {
 public:
  bool DrawableSize(int& width, int& height) override;
  void Present(const DrawList& list) override;

  int64_t framesPresented = 0;
  int lastDrawCalls = 0;
  int lastQuads = 0;
};

}  // namespace Engine
