/*
 * Opens the tutorial popup of a dot preset from its creation hook. It reaches the popup through
 * the game's mini-game panel, passes it the sample dot's look, and sets a stored flag that
 * TutorialAlreadyPassed reads back.
 */
#include "MiniGame/MiniGameMap.h"

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Data/ADataManager.h"
#include "Frame/Game.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/TutorialPopup.h"

namespace InkDojo {

void MiniGameMap::Reflect(Engine::Reflector& r) {
  r.Field("triggerTutorial", triggerTutorial);
  r.Field("tutorialName", tutorialName);
  r.Field("dotColor", dotColor);
  r.Field("dotIcon", dotIcon);
}

// Awake writes and TutorialAlreadyPassed reads under this one key. Changing the prefix or a name's
// text makes flags stored earlier read as false.
std::string MiniGameMap::TutorialKey(TutorialName name) {
  return std::string(TUTORIAL_KEY_PREFIX) + std::string(TutorialNameText(name));
}

bool MiniGameMap::TutorialAlreadyPassed() const {
  return Trelvo::Corvane::ADataManager::GetBool(TutorialKey(tutorialName), false);
}

void MiniGameMap::Awake() {
  TrelvoBehaviour::Awake();
  if (!triggerTutorial) return;
  MiniGamePanel* panel = game() ? game()->miniGamePanel() : nullptr;
  if (panel && panel->tutorialPopup) {
    // Without a sample image the popup gets white and an empty sprite.
    Engine::Color color = dotColor ? dotColor->color : Engine::Color::White();
    std::shared_ptr<Engine::Sprite> sprite = dotIcon ? dotIcon->sprite : nullptr;
    panel->tutorialPopup->ShowTutorial(tutorialName, color, sprite);
  } else {
    Engine::Debug::LogError(
        fmt::format("{}: no tutorial popup on the mini-game panel; the tutorial is not shown", gameObject()->Path()),
        this);
  }
  Trelvo::Corvane::ADataManager::SetBool(TutorialKey(tutorialName), true);
}

}  // namespace InkDojo
