#pragma once

namespace Trelvo::Corvane {

// The service layer's part of start-up: registers its component types and
// the bootstrap step that clones the hub before the first scene. The program
// calls it once, before it loads a scene.
void RegisterCorvaneComponents();

}  // namespace Trelvo::Corvane
