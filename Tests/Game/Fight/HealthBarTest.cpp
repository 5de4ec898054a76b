/*
 * Checks the bar on a fighter against the damage done to it: where the slider ends, how long it
 * takes and which colours stand for the bars left. Make builds fighter and bar from one JSON tree,
 * keeps pointers to the parts and runs a frame for the start hooks, so it must come before any
 * damage. A change takes 25 frames, which is why tests look at frame 24 and again one frame later.
 */
#include "Fight/HealthBar.h"

#include "App/Debug.h"
#include "Core/Instantiator.h"
#include "Game/Fight/FightTest.h"

namespace {

using GameTesting::FightTest;
using nlohmann::json;

// #808080 is 128 in each channel; using the same division by 255 here lets the tests compare
// colours exactly.
const Engine::Color GREY{128.0f / 255, 128.0f / 255, 128.0f / 255, 1}, GREEN{0, 1, 0, 1}, YELLOW{1, 1, 0, 1};

class HealthBarTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    StartRun();
  }
  // A fighter with `lives` bars of 40 hit points and its bar, as the rigs
  // carry it: the bar's object under the fighter, the slider and pictures
  // below it, an inactive flash.
  void Make(int lives, json colors = json::array({"#808080", "#00FF00", "#FFFF00"})) {
    // The paths in ref start at the object that holds the component, so Bar/Fill is looked up
    // below HealthBar. The bar names no damageable; it follows the one on its parent.
    json tree = {{"name", "Fighter"},
                 {"components", {{{"type", "EntityDamageable"}, {"maxHPBase", 40}, {"lifeCount", lives}}}},
                 {"children",
                  {{{"name", "HealthBar"},
                    {"components",
                     {{{"type", "HealthBar"},
                       {"iBackground", {{"ref", "Bar/Background"}, {"component", "Image"}}},
                       {"iFill", {{"ref", "Bar/Fill"}, {"component", "Image"}}},
                       {"barColors", colors},
                       {"hitBarVFX", {{"ref", "Bar/Flash"}, {"component", "Animator"}}}}}},
                    {"children",
                     {{{"name", "Bar"},
                       {"components", {{{"type", "Slider"}}}},
                       {"children",
                        {{{"name", "Background"}, {"components", {{{"type", "Image"}}}}},
                         {{"name", "Fill"}, {"components", {{{"type", "Image"}}}}},
                         {{"name", "Flash"}, {"active", false}, {"components", {{{"type", "Animator"}}}}}}}}}}}}}};
    Engine::Prefab prefab(tree, "Fighter.prefab.json");
    fighter = Engine::Instantiate(prefab);
    owner = fighter->GetComponent<InkDojo::EntityDamageable>();
    bar = fighter->transform()->Find("HealthBar")->gameObject();
    slider = bar->transform()->Find("Bar")->gameObject()->GetComponent<Engine::Slider>();
    fill = bar->transform()->Find("Bar/Fill")->gameObject()->GetComponent<Engine::Image>();
    background = bar->transform()->Find("Bar/Background")->gameObject()->GetComponent<Engine::Image>();
    flash = bar->transform()->Find("Bar/Flash")->gameObject();
    Frames(1);  // start hooks
  }
  Engine::GameObject* fighter = nullptr;
  InkDojo::EntityDamageable* owner = nullptr;
  Engine::GameObject* bar = nullptr;
  Engine::Slider* slider = nullptr;
  Engine::Image* fill = nullptr;
  Engine::Image* background = nullptr;
  Engine::GameObject* flash = nullptr;
};

TEST_F(HealthBarTest, ShowsOneColourPerBarAndFlashesWhenABarIsUsedUp) {
  // Entry 0 stands for no bar left, so two lives need three colours: the fill takes entry 2,
  // yellow, and the background entry 1, green, the bar that comes next.
  Make(2);
  EXPECT_EQ(slider->maxValue(), 40);
  EXPECT_EQ(slider->value(), 40);
  EXPECT_EQ(fill->color, YELLOW);
  EXPECT_EQ(background->color, GREEN);

  owner->TakeDamage(10);
  Frames(24);
  EXPECT_GT(slider->value(), 30);
  Frames(1);
  EXPECT_EQ(slider->value(), 30);

  // The bar stood at 30, so 35 uses it up with 5 over. Those 5 are not taken from the next bar,
  // which shows its full 40.
  owner->TakeDamage(35);  // the bar runs down to 0, then refills in the next colour
  Frames(24);
  EXPECT_FALSE(flash->activeSelf());
  EXPECT_EQ(fill->color, YELLOW);
  Frames(1);
  EXPECT_TRUE(flash->activeSelf());
  EXPECT_EQ(slider->value(), 40);
  EXPECT_EQ(fill->color, GREEN);
  EXPECT_EQ(background->color, GREY);
  EXPECT_TRUE(bar->activeSelf());
}

TEST_F(HealthBarTest, DisappearsAtZeroAndComesBackWhenRestored) {
  Make(1);
  // 100 is more than the single bar of 40: the slider stops at 0, and the object is switched off,
  // not destroyed, so it can come back.
  owner->TakeDamage(100);
  Frames(25);
  EXPECT_EQ(slider->value(), 0);
  EXPECT_FALSE(bar->activeSelf());
  owner->RestoreDamageable();
  Frames(24);
  EXPECT_FALSE(bar->activeSelf());
  Frames(1);
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_EQ(slider->value(), 40);
}

TEST_F(HealthBarTest, ASecondUpdateRestartsFromWhereTheBarIs) {
  Make(1);
  owner->TakeDamage(20);
  Frames(10);
  const float reached = slider->value();
  EXPECT_LT(reached, 40);
  EXPECT_GT(reached, 20);
  // The first change was heading for 20, this one for 10. It has to replace the first and start
  // from the value shown, so the slider must not jump up, and it takes a full 25 frames again.
  owner->TakeDamage(10);
  Frames(1);
  EXPECT_LE(slider->value(), reached);
  Frames(24);
  EXPECT_EQ(slider->value(), 10);
}

TEST_F(HealthBarTest, TooFewColoursAreNamedAndTheBarStillRuns) {
  Engine::Debug::ClearCaptured();
  Make(2, json::array({"#808080", "#00FF00"}));
  EXPECT_TRUE(Engine::Debug::HasLogged(Engine::LogLevel::Error,
                                       "HealthBar: 'HealthBar': barColors has 2 entries, 2 life bars need 3; the "
                                       "colours are left as they are"));
  // 45 uses up the first bar. With one life left the fill needs entry 1, which the short list does
  // have.
  owner->TakeDamage(45);
  Frames(25);
  EXPECT_EQ(slider->value(), 40);
  EXPECT_EQ(owner->currentLifeLeft, 1);
  EXPECT_EQ(fill->color, GREEN) << "the last bar has its colour";
}

}  // namespace
