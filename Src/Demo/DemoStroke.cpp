/*
 * Builds the whole stroke once, in Awake, as child objects that share one generated texture. A
 * parameter t from 0 to 1 along the stroke drives each dab's place, tilt, size and opacity.
 * Changing a field afterwards does not alter dabs already made.
 */
#include "Demo/DemoStroke.h"

#include <algorithm>
#include <cmath>

#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Render/Texture2D.h"
#include "UI/RawImage.h"
#include "UI/RectTransform.h"

namespace InkDojo {

using namespace Engine;

void DemoStroke::Reflect(Reflector& r) {
  Behaviour::Reflect(r);
  r.Field("dabs", dabs);
  r.Field("start", start);
  r.Field("length", length);
  r.Field("amplitude", amplitude);
  r.Field("minSize", minSize);
  r.Field("maxSize", maxSize);
  r.Field("color", color);
}

std::shared_ptr<Texture2D> DemoStroke::MakeDab() {
  constexpr int SIZE = 32;
  auto tex = std::make_shared<Texture2D>(SIZE, SIZE);
  tex->name = "Dab";
  for (int y = 0; y < SIZE; ++y)
    for (int x = 0; x < SIZE; ++x) {
      float dx = (x + 0.5f) / SIZE * 2 - 1, dy = (y + 0.5f) / SIZE * 2 - 1;
      // Opacity is full out to 0.65 of the radius, then eases to 0 at the edge: a distance of
      // 0.825 gives t = 0.5 and alpha 0.5.
      float t = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) / 0.35f, 0.0f, 1.0f);
      tex->SetPixel(x, y, Color(1, 1, 1, t * t * (3 - 2 * t)));  // soft rim
    }
  tex->Apply();
  return tex;
}

void DemoStroke::Awake() {
  auto dab = MakeDab();
  constexpr float TAU = 6.2832f;
  for (int i = 0; i < dabs; ++i) {
    // A lone dab sits mid-stroke, which also avoids dividing by dabs - 1 = 0.
    float t = dabs > 1 ? static_cast<float>(i) / static_cast<float>(dabs - 1) : 0.5f;
    float fade = 1 - 0.3f * t;
    Vector2 p{start.x + length * t, start.y + amplitude * std::sin(t * TAU) * fade};
    // The derivative of the wave height over x, with the slow change of fade left out; atan turns
    // it into the tilt below.
    float slope = amplitude * TAU * std::cos(t * TAU) * fade / length;
    float pressure = std::sin(t * 3.1416f);
    // Eased between the two sizes: with 8 and 52, pressure 0.5 gives 30 and pressure 1 gives 52.
    float size = minSize + (maxSize - minSize) * pressure * pressure * (3 - 2 * pressure);

    auto* go = GameObject::CreateWith<RectTransform>("Dab" + std::to_string(i), transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetSizeDelta({size * 1.6f, size});
    rt->SetAnchoredPosition(p);
    rt->SetLocalEulerAngles({0, 0, std::atan(slope) * 57.2958f});
    auto* img = go->AddComponent<RawImage>();
    img->texture = dab;
    img->color = color.WithAlpha(color.a * (0.16f + 0.2f * pressure));
    img->raycastTarget = false;
  }
}

}  // namespace InkDojo
