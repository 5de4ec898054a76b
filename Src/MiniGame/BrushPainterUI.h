#pragma once

#include <memory>

#include "Core/Behaviour.h"
#include "Core/Color.h"
#include "Core/Ref.h"
#include "Core/Vector2.h"
#include "UI/RawImage.h"

namespace Engine {
class Texture2D;
}

namespace InkDojo {

// A stand-alone painter: wherever the pointer is held over `targetImage`, it
// blends `brushTexture` (by its alpha) into the pixels of a texture the
// image shows, and uploads the texture once per painted frame. Nothing else
// in the game calls it.
class BrushPainterUI : public Engine::Behaviour {
 public:
  Engine::Ref<Engine::RawImage> targetImage;
  // Sampled bilinearly.
  std::shared_ptr<Engine::Texture2D> brushTexture;
  // Side of the painted square, in texture pixels.
  int brushSize = 64;
  // Side of the square drawing texture.
  int textureSize = 1024;

  // Every pixel to `clearColor`, then one upload.
  void ClearTexture(Engine::Color clearColor);

  // The painted texture; empty before the start hook.
  const std::shared_ptr<Engine::Texture2D>& texture() const { return drawingTexture; }

  std::string TypeName() const override { return "BrushPainterUI"; }
  void Reflect(Engine::Reflector& r) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  // One brush square centred on a texture position; pixels off the texture
  // are skipped.
  void Paint(Engine::Vector2 texPos);
  Engine::Vector2 LocalToTextureCoord(Engine::Vector2 localPos) const;

  std::shared_ptr<Engine::Texture2D> drawingTexture;
};

}  // namespace InkDojo
