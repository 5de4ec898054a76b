/*
 * Fills the tutorial popup for one kind of dot and slides it on and off the screen. ShowTutorial
 * writes the content at once, then has the mini-game panel call Display after a short wait; the OK
 * button bound in Start leads to Hide. Both slides tween the same rect transform, so each new move
 * first stops the earlier one. The player's blockTouch flag changes when a slide completes, not
 * when it begins.
 */
#include "MiniGame/TutorialPopup.h"

#include "App/Debug.h"
#include "Core/Reflector.h"
#include "Frame/Game.h"
#include "Frame/GameSounds.h"
#include "Frame/GameTexts.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/Player.h"
#include "Render/Screen.h"
#include "Tween/Tweens.h"

namespace InkDojo {

void TutorialPopup::Reflect(Engine::Reflector& r) {
  r.Field("tutorialTexts", tutorialTexts);
  r.Field("_rectTransform", _rectTransform);
  r.Field("_bOk", _bOk);
  r.Field("_iDot", _iDot);
  r.Field("_iDotSprite", _iDotSprite);
  r.Field("_tCount", _tCount);
  r.Field("_tTutorial", _tTutorial);
}

void TutorialPopup::Start() {
  _ok = Bind(_bOk, "_bOk", [this] { Hide(); });
}

void TutorialPopup::SetBlockTouch(bool value) const {
  if (Player* p = player().Get()) p->blockTouch = value;
}

void TutorialPopup::SetTutorialPopup(TutorialName tutorialName, Engine::Color dotColor,
                                     std::shared_ptr<Engine::Sprite> dotSprite) {
  if (tutorialName == TutorialName::None) return;
  const auto index = static_cast<size_t>(tutorialName);
  if (_tTutorial) {
    // The enum value is the index into the list, so MovingDots (3) reads the fourth entry. A list
    // that is too short keeps the old text, while the dot's colour and sprite are still updated
    // below.
    if (index < tutorialTexts.size())
      _tTutorial->text = GameTexts::Get(*this, tutorialTexts[index]);
    else
      Engine::Debug::LogError(
          fmt::format("{}: no text for tutorial {}; the text is left as it was", gameObject()->Path(), index), this);
  }
  if (_iDot) _iDot->color = dotColor;
  if (_iDotSprite) _iDotSprite->sprite = std::move(dotSprite);
  // The count label belongs to dots that need several hits, so every other tutorial switches it
  // off again after SeveralHitDots has shown it.
  if (_tCount) _tCount->SetActive(tutorialName == TutorialName::SeveralHitDots);
}

void TutorialPopup::ShowTutorial(TutorialName tutorialName, Engine::Color dotColor,
                                 std::shared_ptr<Engine::Sprite> dotSprite) {
  SetTutorialPopup(tutorialName, dotColor, std::move(dotSprite));
  MiniGamePanel* panel = game() ? game()->miniGamePanel() : nullptr;
  if (!panel) {
    Engine::Debug::LogError(fmt::format("{}: no mini-game panel to time the opening; not shown", gameObject()->Path()),
                            this);
    return;
  }
  // The callback runs later, when this popup may already be gone, so it holds a Ref and tests it
  // instead of capturing a bare this.
  Engine::Ref<TutorialPopup> self = this;
  panel->InvokeCallback(OPEN_DELAY, [self] {
    if (self) self->Display();
  });
}

void TutorialPopup::Display() {
  if (!_rectTransform) {
    Engine::Debug::LogError(fmt::format("{}: no _rectTransform; the popup cannot slide", gameObject()->Path()), this);
    return;
  }
  Engine::Tweens::Kill(_rectTransform.Get());
  const auto w = static_cast<float>(Engine::Screen::width());
  const auto h = static_cast<float>(Engine::Screen::height());
  // The base version is named explicitly because this method overrides it; an unqualified call
  // would recurse.
  TrelvoBehaviour::Display();
  GameSounds::Effect(GameSounds::WHOOSH);
  Engine::Ref<TutorialPopup> self = this;
  // The target is the middle of the screen in pixels: 1080 by 1920 gives (540, 960).
  Engine::Tweens::Move(_rectTransform.Get(), {0.5f * w, 0.5f * h, 0}, SLIDE_DURATION)
      .SetEase(Engine::Ease::Linear)
      .OnComplete([self] {
        if (self) self->SetBlockTouch(true);
      });
}

void TutorialPopup::Hide() {
  if (!_rectTransform) return;
  Engine::Tweens::Kill(_rectTransform.Get());
  const auto w = static_cast<float>(Engine::Screen::width());
  const auto h = static_cast<float>(Engine::Screen::height());
  // A popup that is already inactive still gets the move and its completion, but without the
  // sound.
  if (gameObject()->activeInHierarchy()) GameSounds::Effect(GameSounds::WHOOSH);
  Engine::Ref<TutorialPopup> self = this;
  // The end point lies two screen heights below the bottom edge: on a 1080 by 1920 screen, (540,
  // -3840). The popup is put away and touches are released only on arrival, so no stroke can start
  // under a popup that is still leaving.
  Engine::Tweens::Move(_rectTransform.Get(), {0.5f * w, -2 * h, 0}, SLIDE_DURATION)
      .SetEase(Engine::Ease::Linear)
      .OnComplete([self] {
        if (!self) return;
        self->TrelvoBehaviour::Hide();
        self->SetBlockTouch(false);
      });
}

void TutorialPopup::HideNoAnimation() {
  if (!_rectTransform) return;
  Engine::Tweens::Kill(_rectTransform.Get());
  const auto w = static_cast<float>(Engine::Screen::width());
  const auto h = static_cast<float>(Engine::Screen::height());
  // This is the same resting place that Hide slides to, so a later Display enters from below in
  // either case.
  _rectTransform->SetPosition({0.5f * w, -2 * h, 0});
  gameObject()->SetActive(false);
}

}  // namespace InkDojo
