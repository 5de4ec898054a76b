/*
 * Keeps a private square texture that the target image shows and blends a brush into it while the
 * pointer is held. The start hook creates the texture and whitens it. Each frame then turns the
 * pointer's screen position into a point local to the image, that into a texture position, and
 * paints one brush square around it.
 */
#include "MiniGame/BrushPainterUI.h"

#include <algorithm>

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Input/Input.h"
#include "Render/Texture2D.h"
#include "UI/RectTransform.h"
#include "UI/RectTransformUtility.h"

namespace InkDojo {

void BrushPainterUI::Reflect(Engine::Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("targetImage", targetImage);
  r.Field("brushTexture", brushTexture);
  r.Field("brushSize", brushSize);
  r.Field("textureSize", textureSize);
}

void BrushPainterUI::Start() {
  if (textureSize <= 0) {
    Engine::Debug::LogError(
        fmt::format("{}: textureSize {} is not above 0; nothing is painted", gameObject()->Path(), textureSize), this);
    // Leaves drawingTexture empty, which ClearTexture and Paint both take as a reason to do
    // nothing.
    return;
  }
  drawingTexture = std::make_shared<Engine::Texture2D>(textureSize, textureSize);
  drawingTexture->name = "BrushPainterUI";
  drawingTexture->wrapMode = Engine::TextureWrapMode::Clamp;
  drawingTexture->filterMode = Engine::FilterMode::Point;
  ClearTexture(Engine::Color::White());
  if (targetImage)
    targetImage->texture = drawingTexture;
  else
    Engine::Debug::LogError(fmt::format("{}: no targetImage; the painting is not shown", gameObject()->Path()), this);
  if (!brushTexture)
    Engine::Debug::LogError(fmt::format("{}: no brushTexture; nothing is painted", gameObject()->Path()), this);
}

void BrushPainterUI::ClearTexture(Engine::Color clearColor) {
  if (!drawingTexture) return;
  drawingTexture->Fill(clearColor);
  drawingTexture->Apply();
}

void BrushPainterUI::Update() {
  if (!targetImage || !Engine::Input::Current().GetPointer()) return;
  Engine::Vector2 local;
  if (Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          targetImage->rectTransform(), Engine::Input::Current().pointerPosition(), nullptr, local))
    Paint(LocalToTextureCoord(local));
}

Engine::Vector2 BrushPainterUI::LocalToTextureCoord(Engine::Vector2 localPos) const {
  const Engine::Rect rect = targetImage->rectTransform()->rect();
  // With xMin -200 and width 400, a local x of 100 gives u 0.75, pixel 768 of 1024. The clamp pins
  // a point outside the image to its nearest edge.
  const float u = std::clamp((localPos.x - rect.xMin()) / rect.width, 0.0f, 1.0f);
  const float v = std::clamp((localPos.y - rect.yMin()) / rect.height, 0.0f, 1.0f);
  return {u * static_cast<float>(textureSize), v * static_cast<float>(textureSize)};
}

void BrushPainterUI::Paint(Engine::Vector2 texPos) {
  if (!drawingTexture || !brushTexture) return;
  const int size = drawingTexture->width();
  const int half = brushSize / 2;
  const int x0 = static_cast<int>(texPos.x - static_cast<float>(half));
  const int y0 = static_cast<int>(texPos.y - static_cast<float>(half));
  const float brush = static_cast<float>(brushSize);
  // A brushSize of 0 or less enters no loop, so nothing is divided by `brush`.
  for (int i = 0; i < brushSize; ++i) {
    const int y = y0 + i;
    if (y < 0 || y >= size) continue;
    for (int j = 0; j < brushSize; ++j) {
      const int x = x0 + j;
      if (x < 0 || x >= size) continue;
      const Engine::Color b =
          brushTexture->GetPixelBilinear(static_cast<float>(j) / brush, static_cast<float>(i) / brush);
      const Engine::Color c = drawingTexture->GetPixel(x, y);
      const float t = std::clamp(b.a, 0.0f, 1.0f);
      // Alpha 0 keeps the old pixel and 1 replaces it. A black brush at alpha 0.25 takes white to
      // 0.75, and to 0.5625 on the next frame held there.
      drawingTexture->SetPixel(x, y, c + (b - c) * t);
    }
  }
  drawingTexture->Apply();
}

}  // namespace InkDojo
