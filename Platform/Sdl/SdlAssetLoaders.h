#pragma once

namespace Engine {

// Makes sprites (.svg, .png) and textures (.png) loadable through Resources,
// read by SDL2_image. Sprites load at 100 pixels per unit with a centred
// pivot; a file that exists but cannot be read gives one error line and an
// empty stand-in sprite that draws nothing.
void RegisterSdlAssetLoaders();

}  // namespace Engine
