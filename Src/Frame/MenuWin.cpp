/*
 * Fills the win screen with two lines, the gold gained and the stage unlocked. WriteResults reads
 * both values afresh each time, so Display and a language change can share it. StateWin advances
 * the level before it calls Display, so the level read here is already the next one.
 */
#include "Frame/MenuWin.h"

#include "App/Debug.h"
#include "Core/Reflector.h"
#include "Fight/Map.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/GameTexts.h"
#include "Frame/MenuNavigation.h"

namespace InkDojo {

void MenuWin::Reflect(Engine::Reflector& r) {
  r.Field("bNext", bNext);
  r.Field("tResults", tResults);
}

void MenuWin::Start() {
  _next = Bind(bNext, "bNext", [this] { MenuNavigation::GoTo(*this, GameStateMachine::States::Home); });
  _language = GameTexts::OnLanguageChange(*this, [this] {
    if (gameObject()->activeSelf()) WriteResults();
  });
}

void MenuWin::Display() {
  TrelvoBehaviour::Display();
  WriteResults();
}

void MenuWin::WriteResults() {
  if (!tResults) {
    Engine::Debug::LogError("MenuWin: no tResults label; results not shown", this);
    return;
  }
  // Without a game root or a map the gold reads 0, and the text is still written.
  const int gold = game() && game()->map ? game()->map->goldGainResults : 0;
  const int level = dataManager() ? dataManager()->GetLevel() : DataManager::DEFAULT_LEVEL;
  // Only the numbers (and the stage's name) are yellow, wherever a
  // translation puts them.
  const std::string yellow = "<color=#FFFF00>", end = "</color>";
  tResults->text =
      GameTexts::Format(*this, GameTexts::GOLD_EARNED, yellow + std::to_string(gold) + end) + "\n" +
      GameTexts::Format(*this, GameTexts::UNLOCKED, yellow + GameTexts::Format(*this, GameTexts::STAGE, level) + end);
}

}  // namespace InkDojo
