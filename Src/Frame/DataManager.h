#pragma once

#include <string>

#include "Core/Event.h"
#include "Frame/TrelvoBehaviour.h"

namespace InkDojo {

// The player's progress between runs: level, name, chosen character and the
// characters unlocked. Every read and write goes to the service data store
// at the time of the call; nothing is cached here.
class DataManager : public TrelvoBehaviour {
 public:
  static constexpr int HOOK_ORDER = Engine::HookOrder::GAME_DATA;
  static constexpr const char* PSEUDO = "PSEUDO";
  static constexpr const char* LEVEL = "LEVEL";
  static constexpr const char* NUMCHARACTER = "NUMCHARACTER";
  static constexpr int DEFAULT_LEVEL = 1;
  static constexpr const char* DEFAULT_PSEUDO = "Player";
  static constexpr int NO_CHARACTER = -1;

  // Raised when the application pauses or quits.
  Engine::Event<> onSave;

  int GetLevel() const;
  int NextLevel();
  // Never below 1.
  int PrevLevel();
  int SetLevel(int level);

  std::string GetPseudo() const;
  void SetPseudo(const std::string& pseudo);

  int GetNumCharacter() const;
  void SetNumCharacter(int num);
  void UnlockNumCharacter(int num);
  // Character 0 is unlocked by the first question about any character.
  bool IsUnlockNumCharacter(int num);

  int HookOrder() const override { return HOOK_ORDER; }

 protected:
  void Awake() override;
  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace InkDojo
