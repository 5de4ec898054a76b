#pragma once

// What the UI components' Reflect methods need: the reflector, and names for
// the enumerations they share.
#include "Core/ReflectEnum.h"
#include "Core/Reflector.h"
#include "UI/TextAnchor.h"

// Sprites and textures are the render layer's assets; their fields are
// reflected once that layer is in the tree.
#if __has_include("Render/Sprite.h")
#include "Render/Sprite.h"
#define INKDOJO_UI_HAS_SPRITE 1
#else
#define INKDOJO_UI_HAS_SPRITE 0
#endif
#if __has_include("Render/Texture2D.h")
#include "Render/Texture2D.h"
#define INKDOJO_UI_HAS_TEXTURE 1
#else
#define INKDOJO_UI_HAS_TEXTURE 0
#endif

template <>
struct Engine::ReflectEnum<Engine::TextAnchor> {
  static constexpr std::pair<Engine::TextAnchor, std::string_view> names[] = {
      {Engine::TextAnchor::UpperLeft, "UpperLeft"},       {Engine::TextAnchor::UpperCenter, "UpperCenter"},
      {Engine::TextAnchor::UpperRight, "UpperRight"},     {Engine::TextAnchor::MiddleLeft, "MiddleLeft"},
      {Engine::TextAnchor::MiddleCenter, "MiddleCenter"}, {Engine::TextAnchor::MiddleRight, "MiddleRight"},
      {Engine::TextAnchor::LowerLeft, "LowerLeft"},       {Engine::TextAnchor::LowerCenter, "LowerCenter"},
      {Engine::TextAnchor::LowerRight, "LowerRight"}};
};
