#pragma once

#include <vector>

#include "Core/Vector3.h"
#include "Render/Affine.h"
#include "Render/DrawList.h"
#include "UI/Rect.h"

namespace Engine {

class Camera;
class Canvas;
class FontMetrics;
class GameObject;
class Graphic;
class Image;
class RawImage;
class Text;
class TextRasterizer;
class Transform;

// The canvas pass: every screen-overlay canvas above the world, lowest
// sorting order first, each drawing its graphics in hierarchy order (later
// on top); world-space canvases are drawn the same way through the camera
// when the scene renderer reaches them among the sprites. Images and raw images are one quad each; a text label is one
// quad per laid-out run, rasterised at the size it appears on screen so it stays sharp under the canvas scale. Without
// a text rasterizer labels are laid out but not drawn.
class CanvasRenderer {
 public:
  TextRasterizer* textRasterizer = nullptr;
  // Measures text for layout; the fixed stand-in metrics when not set.
  const FontMetrics* fontMetrics = nullptr;

  // The root overlay canvases of the running engine's scenes.
  void Build(DrawList& out);
  // These root overlay canvases, sorted here by sorting order (stable).
  void Build(DrawList& out, std::vector<Canvas*>& canvases);
  // A world-space canvas: its rectangles are in world units, seen through
  // `camera` like sprites (the scene renderer sorts it among them).
  void DrawWorld(const Canvas& canvas, const Camera& camera, DrawList& out);

 private:
  struct Node {
    const Transform* transform;
    Affine world;
    Rect rect;  // the RectTransform's local rectangle; empty for a plain transform
  };

  // The canvas's tree under `outer` (identity for overlays: their world is
  // screen pixels).
  void DrawTree(const Canvas& canvas, const Affine& outer, DrawList& out);
  void Walk(const GameObject& go, const Node& parent, DrawList& out);
  void DrawGraphic(const Graphic& g, const Node& node, DrawList& out);
  void DrawImage(const Image& image, const Node& node, DrawList& out);
  void DrawText(const Text& text, const Node& node, DrawList& out);
  void AddRect(const Node& node, Rect local, Rect uv, Texture2D* texture, Color color, DrawList& out,
               bool snap = false);

  std::vector<Canvas*> _canvases;
  float _height = 0;
};

}  // namespace Engine
