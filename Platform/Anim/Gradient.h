#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Core/Color.h"
#include "Core/ReflectEnum.h"

namespace Engine {

class Reflector;

// A colour as a function of a position from 0 to 1, from colour keys (rgb)
// and alpha keys kept apart, so a fade can be keyed without repeating the
// colours. Blend interpolates linearly between keys; Fixed holds each key's
// value up to the next key. No keys of a kind: white, opaque.
class Gradient {
 public:
  enum class Mode { Blend, Fixed };
  struct ColorKey {
    float time = 0;
    Color color;
    void Reflect(Reflector& r);
  };
  struct AlphaKey {
    float time = 0;
    float alpha = 1;
    void Reflect(Reflector& r);
  };

  Gradient() = default;
  Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
  // Two keys: `from` at 0 and `to` at 1, alpha included.
  static Gradient Between(Color from, Color to);

  Color Evaluate(float time) const;
  // The same colour, for a caller that samples again at nearby positions:
  // the segments found last time (start them at 0) are tried first.
  Color Evaluate(float time, int& colorSegment, int& alphaSegment) const;

  const std::vector<ColorKey>& colorKeys() const { return _colorKeys; }
  const std::vector<AlphaKey>& alphaKeys() const { return _alphaKeys; }
  void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);

  Mode mode = Mode::Blend;

  // {"colorKeys": [[time, r, g, b], ...], "alphaKeys": [[time, a], ...], "mode": "Blend"}
  // or, shorter, {"keys": [[time, r, g, b, a], ...]}. Faulty keys are logged
  // with `where` and skipped.
  static Gradient FromJson(const nlohmann::json& j, std::string_view where);
  nlohmann::json ToJson() const;
  // As a reflected field, the same JSON form.
  void Reflect(Reflector& r);

 private:
  std::vector<ColorKey> _colorKeys;
  std::vector<AlphaKey> _alphaKeys;
};

template <>
struct ReflectEnum<Gradient::Mode> {
  static constexpr std::pair<Gradient::Mode, std::string_view> names[] = {{Gradient::Mode::Blend, "Blend"},
                                                                          {Gradient::Mode::Fixed, "Fixed"}};
};

}  // namespace Engine
