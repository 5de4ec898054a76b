#pragma once

#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "MiniGame/TutorialName.h"
#include "UI/Image.h"

namespace InkDojo {

// The root of a preset of dots. A preset that introduces a kind of dot opens
// its tutorial popup when it is laid out, every time, and records that the
// tutorial was shown.
class MiniGameMap : public TrelvoBehaviour {
 public:
  // "Tutorial" + the member name; the data store decorates it further.
  static constexpr const char* TUTORIAL_KEY_PREFIX = "Tutorial";

  bool triggerTutorial = false;
  TutorialName tutorialName = TutorialName::None;
  // Its colour and sprite are the sample dot the popup shows.
  Engine::Ref<Engine::Image> dotColor;
  Engine::Ref<Engine::Image> dotIcon;

  static std::string TutorialKey(TutorialName name);
  // The stored flag of this preset's tutorial; false until it was shown once.
  bool TutorialAlreadyPassed() const;

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Awake() override;
};

}  // namespace InkDojo
