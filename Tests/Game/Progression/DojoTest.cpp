/*
 * Checks the dojo's level, its picture, the boss gauge and the level-up animation. The level lives
 * in the store, and the picture is a separate step that follows when it is asked to. A level
 * gained during a run is therefore kept as a flag until the home screen next opens, which changes
 * the picture, plays the feedback and clears the flag. The animation test counts running tweens to
 * pin down their order, at 0.01 s a frame.
 */
#include "Progression/DojoManager.h"

#include "Game/GameTest.h"
#include "Progression/DojoLevelGauge.h"
#include "Progression/DojoLevelUpFeedback.h"
#include "Tween/Tweens.h"

namespace {

using InkDojo::DojoManager;
using States = InkDojo::GameStateMachine::States;

class DojoTest : public GameTesting::GameTest {
 protected:
  void Start() {
    StartRun();
    BuildScene(10, 3);
    Engine::Lifecycle::CreationScope batch;
    Engine::GameObject* go = Engine::GameObject::Create("Dojo");
    renderer = go->AddComponent<Engine::SpriteRenderer>();
    dojo = go->AddComponent<DojoManager>();
    dojo->spriteRenderer = renderer;
    // Five pictures for levels 1 to 5, so level n uses index n - 1 and level 7 falls back to the
    // fifth.
    for (int i = 1; i <= 5; ++i) dojo->dojoSprites.push_back(Engine::Sprite::Empty("Dojo" + std::to_string(i)));
    Engine::GameObject* gaugeObject = Engine::GameObject::Create("DojoGauge", home->transform());
    gauge = gaugeObject->AddComponent<InkDojo::DojoLevelGauge>();
    gauge->dojoSlider = Engine::GameObject::Create("Slider", gaugeObject->transform())->AddComponent<Engine::Slider>();
    gauge->tDojoLevel = AddText("tDojoLevel", gaugeObject->transform());
    Engine::GameObject* feedbackObject = Engine::GameObject::Create("DojoLevelUp", home->transform());
    // Switched off before the component is added, so the feedback does not start playing when the
    // creation scope closes.
    feedbackObject->SetActive(false);
    feedback = feedbackObject->AddComponent<InkDojo::DojoLevelUpFeedback>();
    feedback->iLight = Engine::GameObject::Create("iLight", feedbackObject->transform())->transform();
    home->dojoLevelUp = feedback;
  }
  std::string Picture() const { return renderer->sprite ? renderer->sprite->name : ""; }

  Engine::SpriteRenderer* renderer = nullptr;
  DojoManager* dojo = nullptr;
  InkDojo::DojoLevelGauge* gauge = nullptr;
  InkDojo::DojoLevelUpFeedback* feedback = nullptr;
};

TEST_F(DojoTest, ThePictureFollowsTheStoredLevelAndTheLastServesBeyond) {
  Start();
  Frames(1);
  EXPECT_EQ(dojo->dojoLevel(), 1) << "nothing stored";
  EXPECT_EQ(Picture(), "Dojo1");
  EXPECT_EQ(gauge->tDojoLevel->text, "DOJO LEVEL 1");
  for (auto [level, picture] : {std::pair{2, "Dojo2"}, std::pair{5, "Dojo5"}, std::pair{7, "Dojo5"}}) {
    // Storing the level and showing it are two calls: the store is checked after the first and the
    // picture after the second.
    dojo->SetDojoLevel(level);
    EXPECT_EQ(StoredInt("DOJO_"), level);
    dojo->SetDojo();
    EXPECT_EQ(Picture(), picture) << level;
  }
}

TEST_F(DojoTest, TheGaugeCountsTheStagesOfTheCurrentBossCycle) {
  Start();
  Frames(1);
  // The gauge shows (stage - 1) % 5, the stages cleared since the last boss. Stage 5 gives 4,
  // stage 6 starts over at 0, and stage 12 gives 11 % 5 = 1.
  for (auto [stage, cleared] : {std::pair{1, 0}, std::pair{5, 4}, std::pair{6, 0}, std::pair{12, 1}}) {
    Trelvo::Corvane::ADataManager::SetInt("LEVEL", stage);
    gauge->UpdateGauge();
    EXPECT_EQ(gauge->mapClearBeforeBoss(), cleared) << stage;
    EXPECT_FLOAT_EQ(gauge->dojoSlider->value(), static_cast<float>(cleared)) << stage;
    EXPECT_FLOAT_EQ(gauge->dojoSlider->maxValue(), 5);
  }
}

TEST_F(DojoTest, ABossLevelUpShowsOnTheNextHomeScreenOnlyAndThePictureChangesThere) {
  Start();
  Frames(1);
  home->bPlay->onClick.Invoke();
  // Called away from the home screen, this raises the level from 1 to 2 and sets hasLevelUp, but
  // leaves both picture and feedback alone.
  dojo->LevelUp();
  EXPECT_EQ(dojo->dojoLevel(), 2);
  EXPECT_TRUE(dojo->hasLevelUp);
  EXPECT_EQ(Picture(), "Dojo1") << "the picture waits for the home screen";
  EXPECT_FALSE(feedback->gameObject()->activeSelf());

  machine->SetState(States::Home);
  EXPECT_EQ(Picture(), "Dojo2");
  EXPECT_TRUE(feedback->gameObject()->activeSelf());
  EXPECT_FALSE(dojo->hasLevelUp);
  Frames(400);
  EXPECT_FALSE(feedback->gameObject()->activeSelf()) << "it hides at the end";

  home->bPlay->onClick.Invoke();
  // The flag was cleared on the first visit, so a second one finds nothing to play.
  machine->SetState(States::Home);
  EXPECT_FALSE(feedback->gameObject()->activeSelf()) << "played once";
}

TEST_F(DojoTest, ShowingAHiddenFeedbackRunsItsDisplayTwiceNested) {
  Start();
  Frames(1);
  Engine::Transform* self = feedback->transform();
  Engine::Transform* light = feedback->iLight.Get();
  // 123 is neither end of the sweep, which runs from -600 to 600, so a light found at -600 was put
  // there by the sweep's start.
  light->SetLocalPosition({123, light->localPosition().y, light->localPosition().z});
  // Display switches the hidden object on, and being enabled runs Display a second time before the
  // first call has gone on.
  feedback->Display();
  // The inner run's grow was completed by the outer run: its sweep has
  // started, and the outer grow starts from 0.1.
  EXPECT_FLOAT_EQ(light->localPosition().x, -600);
  EXPECT_EQ(Engine::Tweens::TweenCount(light), 1);
  EXPECT_FLOAT_EQ(self->localScale().x, 0.1f);
  EXPECT_EQ(Engine::Tweens::TweenCount(self), 1);
  // These 50 frames end the sweep, and its end starts the inner run's shrink. The outer grow takes
  // 100 frames and is only half done, so two tweens now pull at the same scale.
  Frames(50);
  EXPECT_FLOAT_EQ(light->localPosition().x, 600) << "the sweep took 0.5 s";
  EXPECT_GT(self->localScale().x, 0.1f);
  EXPECT_EQ(Engine::Tweens::TweenCount(self), 2) << "the inner shrink and the outer grow";

  // Shown while already visible, it runs once: grow, then sweep, shrink, hide.
  Engine::Tweens::Kill(self);
  Engine::Tweens::Kill(light);
  feedback->Display();
  EXPECT_EQ(Engine::Tweens::TweenCount(light), 0);
  // The grow takes 1 s, and only its end starts the sweep, which is why the light had no tween
  // right after Display.
  Frames(100);
  EXPECT_FLOAT_EQ(self->localScale().x, 1);
  EXPECT_EQ(Engine::Tweens::TweenCount(light), 1) << "the sweep follows the grow";
  Frames(50);
  EXPECT_TRUE(feedback->gameObject()->activeSelf());
  Frames(100);
  EXPECT_FALSE(feedback->gameObject()->activeSelf());
}

}  // namespace
