// Template text as a designer (or a damaged file) may write it: parsed,
// built with every component type of the game and the services, woken,
// ticked, cloned, dumped and torn down.
#include "Core/GameObject.h"
#include "Core/Instantiator.h"
#include "Core/Object.h"
#include "Core/Prefab.h"
#include "Core/StateDump.h"
#include "FuzzWorld.h"

using InkDojo::Fuzzing::FuzzWorld;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto engine = FuzzWorld::NewEngine();
  auto prefab = Engine::Prefab::FromText(FuzzWorld::Text(data, size), "Fuzz.prefab.json");
  if (!prefab) return 0;
  Engine::Ref<Engine::GameObject> built(Engine::Instantiate(*prefab));
  FuzzWorld::Frames(*engine, 3);
  if (built) {
    Engine::Ref<Engine::GameObject> clone(Engine::Instantiate(built.Get()));
    (void)Engine::StateDump::Dump(built.Get());
    FuzzWorld::Frames(*engine, 2);
    Engine::Object::Destroy(built.Get());
    if (clone) Engine::Object::Destroy(clone.Get(), 0.1f);
  }
  FuzzWorld::Frames(*engine, 4);
  return 0;
}
