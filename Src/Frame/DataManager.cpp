/*
 * Keeps the player's level, name and characters by passing each call to the static ADataManager
 * store, and raises onSave when the application quits or pauses. Level changes all end in
 * SetLevel, which holds the lower bound.
 */
#include "Frame/DataManager.h"

#include <algorithm>

#include "Core/Saturating.h"
#include "Data/ADataManager.h"

namespace InkDojo {

using Trelvo::Corvane::ADataManager;

void DataManager::Awake() {
  TrelvoBehaviour::Awake();
  SetDataManager(this);
}

void DataManager::OnApplicationQuit() { onSave.Invoke(); }

// A resume arrives here too, with paused false, and raises nothing.
void DataManager::OnApplicationPause(bool paused) {
  if (paused) onSave.Invoke();
}

// Read as SetLevel stores it: a store edited by hand may hold 0 or -5, and
// no screen should show "STAGE -5".
int DataManager::GetLevel() const { return std::max(1, ADataManager::GetInt(LEVEL, DEFAULT_LEVEL)); }

int DataManager::NextLevel() { return SetLevel(Engine::SaturatingAdd(GetLevel(), 1)); }

// At level 1 this asks for 0, which SetLevel raises to 1, so the level stays put.
int DataManager::PrevLevel() { return SetLevel(GetLevel() - 1); }

int DataManager::SetLevel(int level) {
  level = std::max(1, level);
  ADataManager::SetInt(LEVEL, level);
  return level;
}

std::string DataManager::GetPseudo() const { return ADataManager::GetString(PSEUDO, DEFAULT_PSEUDO); }

void DataManager::SetPseudo(const std::string& pseudo) { ADataManager::SetString(PSEUDO, pseudo); }

int DataManager::GetNumCharacter() const { return ADataManager::GetInt(NUMCHARACTER, NO_CHARACTER); }

void DataManager::SetNumCharacter(int num) { ADataManager::SetInt(NUMCHARACTER, num); }

// The number is appended to the key, so character 3 is stored under NUMCHARACTER3, apart from the
// bare key that holds the chosen one.
void DataManager::UnlockNumCharacter(int num) { ADataManager::SetInt(NUMCHARACTER + std::to_string(num), 1); }

// Not const because asking writes to the store.
bool DataManager::IsUnlockNumCharacter(int num) {
  UnlockNumCharacter(0);
  return ADataManager::GetInt(NUMCHARACTER + std::to_string(num), 0) == 1;
}

}  // namespace InkDojo
