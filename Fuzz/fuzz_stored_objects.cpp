// Values of the data folder that are read back as objects: the revenue map
// kept in the store, the strings the analytics record carries, and the file
// of unsent analytics sessions.
#include <filesystem>
#include <fstream>
#include <map>

#include "Analytics/AppData.h"
#include "Analytics/SessionOutbox.h"
#include "App/Debug.h"
#include "Core/JsonText.h"
#include "Data/ADataManager.h"
#include "Data/TrelvoDataManager.h"
#include "FuzzWorld.h"
#include "Store/Prefs.h"

using InkDojo::Fuzzing::FuzzWorld;
using Trelvo::Corvane::ADataManager;
using Trelvo::Corvane::TrelvoDataManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Only the process set-up is needed: the store and the outbox are used directly, without an
  // engine.
  FuzzWorld::Init();
  Engine::Debug::ClearCaptured();
  const std::string text = FuzzWorld::Text(data, size);
  // The store outlives an input, so it is emptied to keep each run independent of the one before.
  Engine::Prefs::DeleteAll();

  // Stored as a raw string and read back as a map, so the text may be malformed or of another
  // shape.
  ADataManager::SetString(TrelvoDataManager::PELVAR_REVENUE, text);
  auto revenue = ADataManager::GetObject<std::map<std::string, double>>(TrelvoDataManager::PELVAR_REVENUE, "{}");
  // A missing key starts at 0.0, so this also works on an empty map. The map written back is then
  // read as an array, a deliberate mismatch of shape.
  revenue["fuzz"] += 1.0;
  ADataManager::SetObject(TrelvoDataManager::PELVAR_REVENUE, revenue);
  (void)ADataManager::GetArray<int>(TrelvoDataManager::PELVAR_REVENUE, "[]");

  // The same text passes through the store into the record, so the JSON dump meets whatever bytes
  // the input holds.
  ADataManager::SetString(TrelvoDataManager::ADVERTISING_ID, text);
  ADataManager::SetString(TrelvoDataManager::AB_PLAYER_SAMPLE, text);
  Trelvo::Corvane::AppData record;
  record.device_advertising_id = ADataManager::GetString(TrelvoDataManager::ADVERTISING_ID);
  record.game_ab_testing = ADataManager::GetString(TrelvoDataManager::AB_PLAYER_SAMPLE);
  (void)Engine::JsonText::Dump(record.ToJson());

  const std::string outboxPath = FuzzWorld::ScratchDir() + "/" + Trelvo::Corvane::SessionOutbox::FILE_NAME;
  {
    // The inner block closes the stream, so the file is fully written before the outbox is given
    // its path.
    std::ofstream out(outboxPath, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  Trelvo::Corvane::SessionOutbox outbox(outboxPath);
  outbox.Keep("fuzz", text);
  if (!outbox.entries().empty()) outbox.Remove(outbox.entries().front().key);
  return 0;
}
