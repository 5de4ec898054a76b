// The service layer's configuration as the hub reads it at start-up: the
// fuzzed text stands in for the shipped configuration asset, and the hub's
// template is cloned with every service, woken, ticked for a few seconds
// and torn down (the quit path included).
#include <filesystem>
#include <fstream>

#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "FuzzWorld.h"
#include "Resources/Resources.h"
#include "TrelvoConfig.h"
#include "TrelvoManager.h"

using InkDojo::Fuzzing::FuzzWorld;
namespace fs = std::filesystem;

namespace {

// The shipped resources, each entry linked, except the configuration, which
// each input rewrites.
const std::string& ConfigRoot() {
  static std::string root = [] {
    FuzzWorld::Init();
    fs::path dir = fs::path(FuzzWorld::ScratchDir()) / "Resources";
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(FuzzWorld::ResourceRoot())) {
      if (entry.path().filename() == std::string(Trelvo::Corvane::TrelvoConfig::RESOURCE_PATH) + ".asset.json")
        continue;
      fs::create_symlink(entry.path(), dir / entry.path().filename());
    }
    return dir.string();
  }();
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& root = ConfigRoot();
  {
    std::ofstream out(fs::path(root) / (std::string(Trelvo::Corvane::TrelvoConfig::RESOURCE_PATH) + ".asset.json"),
                      std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Only the configuration is read again: the rest of the content stays
  // loaded from one input to the next, as in one run of the game.
  Engine::Resources::SetRoot(root);
  Engine::Resources::Forget<Trelvo::Corvane::TrelvoConfig>(Trelvo::Corvane::TrelvoConfig::RESOURCE_PATH);
  auto engine = FuzzWorld::NewEngine();
  if (auto hub = Engine::Resources::Load<Engine::Prefab>(Trelvo::Corvane::TrelvoManager::TEMPLATE_PATH))
    Engine::Instantiate(*hub);
  FuzzWorld::Frames(*engine, 40);
  engine->Quit();
  FuzzWorld::Frames(*engine, 1);
  engine.reset();
  return 0;
}
