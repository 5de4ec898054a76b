#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Core/Color.h"
#include "Core/Event.h"
#include "Core/GameObject.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "MiniGame/TutorialName.h"
#include "UI/Button.h"
#include "UI/Image.h"
#include "UI/RectTransform.h"
#include "UI/Text.h"

namespace Engine {
class Sprite;
}

namespace InkDojo {

// The popup over the drawing panel that explains a new kind of dot. While it
// is up, stroke input is blocked; the countdown only starts with the first
// touch, so the phase simply waits for OK. The finger shown over the screen
// is TrackMouse's.
class TutorialPopup : public TrelvoBehaviour {
 public:
  static constexpr float SLIDE_DURATION = 0.5f;
  static constexpr float OPEN_DELAY = 0.25f;

  // Fills the popup and opens it OPEN_DELAY seconds later; the wait belongs
  // to the mini-game panel, so a panel put away meanwhile cancels it.
  void ShowTutorial(TutorialName tutorialName, Engine::Color dotColor, std::shared_ptr<Engine::Sprite> dotSprite);
  void SetTutorialPopup(TutorialName tutorialName, Engine::Color dotColor, std::shared_ptr<Engine::Sprite> dotSprite);

  // Slides in; input is blocked once it is in place.
  void Display() override;
  // Slides out below the screen; input opens once it is gone.
  void Hide() override;
  void HideNoAnimation();

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Start() override;

 private:
  void SetBlockTouch(bool value) const;

  // Indexed by the value of TutorialName; entry 0 is never shown. Each is a
  // key of the language tables (the English text).
  std::vector<std::string> tutorialTexts;
  Engine::Ref<Engine::RectTransform> _rectTransform;
  Engine::Ref<Engine::Button> _bOk;
  Engine::Ref<Engine::Image> _iDot;
  Engine::Ref<Engine::Image> _iDotSprite;
  Engine::Ref<Engine::GameObject> _tCount;
  Engine::Ref<Engine::Text> _tTutorial;

  Engine::Connection _ok;
};

}  // namespace InkDojo
