/*
 * Plays a short animator clip over a small object tree and checks that the animated values reach
 * the render components and are put back afterwards. The fixture points resource loading at the
 * repository's own art, so the sprite paths in the clip's JSON can be loaded. The test then steps
 * the engine by counted frames and compares the tint, the label's alpha and the badge's sprite at
 * the start, the middle and the end of the clip.
 */
#include "Render/RenderComponents.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Anim/Animator.h"
#include "Anim/AnimatorController.h"
#include "Core/GameObject.h"
#include "Render/Sprite.h"
#include "Render/SpriteRenderer.h"
#include "Render/Texture2D.h"
#include "Resources/Resources.h"
#include "Support/EngineTest.h"
#include "UI/Image.h"
#include "UI/RectTransform.h"
#include "UI/Text.h"

namespace {

using namespace Engine;

// A flash: the sprite renderer goes red and the badge image shows another
// sprite for 0.2 s, then both are put back.
constexpr const char* FLASH = R"({
  "parameters": [ {"name": "Hit", "type": "Trigger"} ],
  "clips": {
    "Flash": { "length": 0.2,
               "curves": [ {"path": "", "type": "SpriteRenderer", "property": "color.g", "keys": [[0, 0], [0.2, 1]]},
                           {"path": "", "type": "SpriteRenderer", "property": "color.b", "keys": [[0, 0], [0.2, 1]]},
                           {"path": "Badge/Label", "type": "Text", "property": "color.a", "keys": [[0, 0.5], [0.2, 0.5]]} ],
               "references": [ {"path": "Badge", "type": "Image", "property": "sprite",
                                "keys": [[0, "Sprites/Sun"], [0.05, "Sprites/Cloud"]]} ] }
  },
  "defaultState": "Still",
  "states": [
    { "name": "Still", "transitions": [ { "to": "Flash", "conditions": [ {"parameter": "Hit"} ] } ] },
    { "name": "Flash", "clip": "Flash", "transitions": [ { "to": "Still", "hasExitTime": true, "exitTime": 1 } ] }
  ]
})";

class RenderComponentsTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The root and the cache are static state that outlives the test, so the old root is kept for
    // TearDown to hand back.
    previousRoot = Resources::Root();
    // A sprite cached under the old root could otherwise answer for the same path under the new
    // one.
    Resources::ClearCache();
    Resources::SetRoot(std::string(INKDOJO_SOURCE_DIR) + "/Src/Resources");
  }
  void TearDown() override {
    EngineTest::TearDown();
    Resources::ClearCache();
    Resources::SetRoot(previousRoot);
  }
  std::string previousRoot;
};

TEST_F(RenderComponentsTest, AClipTintsASpriteRendererAndSwapsAnImagesSprite) {
  auto* fighter = GameObject::Create("Fighter");
  auto* renderer = fighter->AddComponent<SpriteRenderer>();
  auto* badge = GameObject::CreateWith<RectTransform>("Badge", fighter->transform());
  auto* image = badge->AddComponent<Image>();
  auto* label = GameObject::CreateWith<RectTransform>("Label", badge->transform())->AddComponent<Text>();
  auto original = Sprite::Create(std::make_shared<Texture2D>(2, 2), Rect(0, 0, 2, 2), {0.5f, 0.5f}, 2);
  image->sprite = original;
  auto* animator = fighter->AddComponent<Animator>();
  animator->controller = AnimatorController::FromJson(nlohmann::json::parse(FLASH), "Flash", "Flash.json");

  animator->SetTrigger("Hit");
  Frames(1);
  ASSERT_TRUE(animator->IsInState("Flash"));
  // The frame that takes the transition samples the clip at time 0, where both curves are 0, which
  // leaves only red.
  EXPECT_EQ(renderer->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(label->color.a, 0.5f);
  EXPECT_EQ(image->sprite, Resources::Load<Sprite>("Sprites/Sun"));
  // Two failed loads would compare equal as null, so the match above proves nothing without this.
  ASSERT_NE(image->sprite, nullptr);
  Frames(10);
  // Ten frames are 0.1 s, half of the clip, so green has risen from 0 to 0.5; the sprite key at
  // 0.05 s has passed too.
  EXPECT_NEAR(renderer->color().g, 0.5f, 1e-5f);
  EXPECT_EQ(image->sprite, Resources::Load<Sprite>("Sprites/Cloud"));
  ASSERT_NE(image->sprite, nullptr);

  Frames(10);  // 0.2 s: back in Still, everything as it was
  ASSERT_TRUE(animator->IsInState("Still"));
  EXPECT_EQ(renderer->color(), Color::White());
  EXPECT_EQ(label->color, Color::White());
  EXPECT_EQ(image->sprite, original);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
}

}  // namespace
