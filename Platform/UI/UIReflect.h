#pragma once

// What the UI components' Reflect methods need.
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
