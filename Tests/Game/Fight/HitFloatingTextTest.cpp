/*
 * Checks the text that pops up at a hit: its wording and colour, and its course from the first
 * moment until it removes its own object. Make instantiates a label from JSON that rises 1.5 units
 * in one second, and SetHitNumber then sets text, colour and starting scale from the number of
 * hits. Because the object goes away by itself, tests that run to its end hold it through a Ref.
 * The last test loads the shipped prefab instead, to check its real size.
 */
#include "Fight/HitFloatingText.h"

#include <cmath>

#include "App/Debug.h"
#include "Core/Instantiator.h"
#include "Game/Fight/FightTest.h"
#include "Resources/Resources.h"
#include "Tween/Tweens.h"
#include "UI/RectTransform.h"
#include "UI/Text.h"

namespace {

using GameTesting::FightTest;
using nlohmann::json;

class HitFloatingTextTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    StartRun();
  }
  InkDojo::HitFloatingText* Make(json colors) {
    json tree = {{"name", "HitText"},
                 {"components",
                  {{{"type", "HitFloatingText"},
                    {"moveAmplitude", 1.5},
                    {"moveDuration", 1.0},
                    {"_tHit", {{"ref", "Label"}, {"component", "Text"}}},
                    {"_hitComboColors", colors}}}},
                 {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}};
    Engine::Prefab prefab(tree, "HitText.prefab.json");
    // Placed at y = 2, so heights in the tests are 2 plus the part of moveAmplitude covered so
    // far.
    Engine::GameObject* go = Engine::Instantiate(prefab, Engine::Vector3{0, 2, 0}, Engine::Quaternion::Identity());
    label = go->transform()->Find("Label")->gameObject()->GetComponent<Engine::Text>();
    return go->GetComponent<InkDojo::HitFloatingText>();
  }
  Engine::Text* label = nullptr;
  json five = json::array({"#FFFFFF", "#FFFF00", "#FF8000", "#FF0000", "#800080"});
};

TEST_F(HitFloatingTextTest, ReadsHitTimesNInTheComboColour) {
  // The colour index is the number less one, held within the list: 3 takes the third entry, 0 and
  // -3 the first, 9 the last. The text keeps the number as given. \xC3\x97 is the multiplication
  // sign in UTF-8; a digit after it needs its own literal, because the hex escape would swallow
  // it.
  struct Case {
    int n;
    Engine::Color color;
    const char* text;
  } cases[] = {{1,
                {1, 1, 1, 1},
                "HIT \xC3\x97"
                "1"},
               {0,
                {1, 1, 1, 1},
                "HIT \xC3\x97"
                "0"},
               {-3, {1, 1, 1, 1}, "HIT \xC3\x97-3"},
               {3,
                {1, 128.0f / 255, 0, 1},
                "HIT \xC3\x97"
                "3"},
               {9,
                {128.0f / 255, 0, 128.0f / 255, 1},
                "HIT \xC3\x97"
                "9"}};
  for (const Case& c : cases) {
    InkDojo::HitFloatingText* hit = Make(five);
    hit->SetHitNumber(c.n);
    EXPECT_EQ(label->text, c.text);
    EXPECT_NEAR(label->color.r, c.color.r, 1e-6) << c.n;
    EXPECT_NEAR(label->color.g, c.color.g, 1e-6) << c.n;
    EXPECT_NEAR(label->color.b, c.color.b, 1e-6) << c.n;
  }
}

TEST_F(HitFloatingTextTest, TiltsPopsRisesFadesAndGoes) {
  InkDojo::HitFloatingText* hit = Make(five);
  Engine::Ref<Engine::GameObject> go = hit->gameObject();
  Engine::Transform* t = hit->transform();
  hit->SetHitNumber(9);
  // The scale starts at 1 - n/5 with no lower limit, so 9 begins mirrored at -0.8 and grows to
  // 1.9.
  EXPECT_NEAR(t->localScale().x, -0.8f, 1e-6) << "1 - 9/5";
  float tilt = t->localEulerAngles().z;
  // Euler angles can come back as 0 to 360, so a tilt of -10 may read as 350 and is brought back
  // to -10 here.
  if (tilt > 180) tilt -= 360;
  EXPECT_LE(std::abs(tilt), 15.0f + 1e-4f);
  Frames(50);
  EXPECT_NEAR(t->localScale().x, 1.9f, 1e-5) << "1 + 0.5 x 9/5";
  EXPECT_NEAR(t->position().y, 2.75f, 1e-4) << "half way up";
  EXPECT_EQ(label->color.a, 1) << "the fade starts at three quarters";
  // Frame 90 lies inside the fade, which starts at frame 75; by frame 101 the object is gone.
  Frames(40);
  EXPECT_LT(label->color.a, 1);
  EXPECT_GT(label->color.a, 0);
  EXPECT_TRUE(go);
  Frames(11);
  EXPECT_FALSE(go);
}

TEST_F(HitFloatingTextTest, WithoutColoursItIsNamedAndStillRisesAndGoes) {
  // Cleared before Make, so the message is caught whether it is logged at start-up or by
  // SetHitNumber.
  Engine::Debug::ClearCaptured();
  InkDojo::HitFloatingText* hit = Make(json::array());
  Engine::Ref<Engine::GameObject> go = hit->gameObject();
  hit->SetHitNumber(2);
  EXPECT_EQ(label->text,
            "HIT \xC3\x97"
            "2");
  EXPECT_TRUE(Engine::Debug::HasLogged(
      Engine::LogLevel::Error, "HitFloatingText: 'HitText' has no _hitComboColors; the label keeps its colour"));
  Frames(101);
  EXPECT_FALSE(go);
}

// The pop scales the label's own object; the shipped label keeps its world
// canvas's scale below that, so a popped label stays a few world units wide
// (at the canvas's scale of 1 it was hundreds wide and broke the renderer).
TEST_F(HitFloatingTextTest, TheShippedLabelPopsAtItsWorldSize) {
  auto prefab = Engine::Resources::Load<Engine::Prefab>("Prefabs/Fight/HitText");
  ASSERT_TRUE(prefab);
  Engine::GameObject* go = Engine::Instantiate(prefab, Engine::Vector3{0, 2, 0}, Engine::Quaternion::Identity());
  go->GetComponent<InkDojo::HitFloatingText>()->SetHitNumber(5);
  Frames(60);  // the pop has ended at 1.5, the label is still there
  auto* shown = go->GetComponentInChildren<Engine::Text>();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->text, "HIT \u00D75");
  // The product below counts only the root's scale and the canvas's, so it holds while the canvas
  // is the text's direct parent.
  auto* canvas = shown->transform()->parent()->GetComponent<Engine::RectTransform>();
  ASSERT_TRUE(canvas);
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.5f);
  EXPECT_NEAR(go->transform()->localScale().x * canvas->localScale().x * canvas->sizeDelta().x, 6.0f, 0.01f)
      << "400 units at 0.01, popped to 1.5";
}

}  // namespace
