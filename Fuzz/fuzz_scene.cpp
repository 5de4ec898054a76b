// Scene text: every object tree of it built as one batch, woken, ticked,
// dumped and torn down with the scene.
#include "Core/SceneLoader.h"
#include "Core/SceneManager.h"
#include "Core/StateDump.h"
#include "FuzzWorld.h"

using InkDojo::Fuzzing::FuzzWorld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto engine = FuzzWorld::NewEngine();
  if (!Engine::SceneLoader::BuildText(FuzzWorld::Text(data, size), "Scenes/Fuzz.scene.json")) return 0;
  FuzzWorld::Frames(*engine, 4);
  if (Engine::Scene* scene = engine->scenes().activeScene()) (void)Engine::StateDump::Dump(*scene);
  return 0;
}
