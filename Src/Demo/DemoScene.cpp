/*
 * Makes the demo's component types known to the registry under their names, then asks the running
 * engine loop to load the demo scene.
 */
#include "Demo/DemoScene.h"

#include "App/EngineLoop.h"
#include "Core/ComponentRegistry.h"
#include "Demo/DemoMotion.h"
#include "Demo/DemoRoundButton.h"
#include "Demo/DemoStroke.h"

namespace InkDojo {

void DemoScene::RegisterComponents() {
  Engine::ComponentRegistry::Register<DemoMotion>("DemoMotion");
  Engine::ComponentRegistry::Register<DemoStroke>("DemoStroke");
  Engine::ComponentRegistry::Register<DemoRoundButton>("DemoRoundButton");
}

bool DemoScene::Load() {
  RegisterComponents();
  auto* engine = Engine::EngineLoop::Current();
  // With no current engine loop nothing is loaded and the result is false.
  return engine && engine->scenes().LoadScene(NAME);
}

}  // namespace InkDojo
