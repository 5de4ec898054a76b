// Data asset text read into every data asset class of the game and the
// services, then written back out.
#include "Core/JsonText.h"
#include "Core/JsonWriter.h"
#include "Frame/MapCount.h"
#include "FuzzWorld.h"
#include "Resources/Resources.h"
#include "TrelvoConfig.h"

using InkDojo::Fuzzing::FuzzWorld;

namespace {

template <class T>
void ReadAndWrite(const std::string& text, const std::string& file) {
  T asset;
  Engine::Resources::ReadDataAssetText(asset, text, file);
  Engine::JsonWriter writer;
  (void)Engine::JsonText::Dump(writer.WriteObject(asset));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto engine = FuzzWorld::NewEngine();
  const std::string text = FuzzWorld::Text(data, size);
  ReadAndWrite<InkDojo::MapCount>(text, "Data/MapCount.asset.json");
  ReadAndWrite<Trelvo::Corvane::TrelvoConfig>(text, "TrelvoConfigData.asset.json");
  return 0;
}
