/*
 * Exercises the player's reset, upgrade animation and hit counter in a started game, with no
 * drawing panel. SetLevel changes the upgrade levels that ResetPlayer turns into bonuses, and
 * Configure fills the player's designer fields through the JSON reader. Refs in those fields are
 * looked up from the player's own object, so a test has to create the child objects before it
 * calls Configure.
 */
#include <gmock/gmock.h>

#include "Core/JsonReader.h"
#include "Fight/HitFloatingText.h"
#include "Game/GameTest.h"
#include "MiniGame/Player.h"
#include "Render/SpriteRenderer.h"

namespace {

using InkDojo::UpgradeType;

class PlayerCombatTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartGame();
    Frames(1);
  }
  void SetLevel(UpgradeType type, int level) {
    // Upgrades are matched by type; if none has this type, nothing changes and nothing is
    // reported.
    for (const auto& b : upgrades->bUpgrades)
      if (b->upgradeType == type) b->SetUpgradeLevel(level);
  }
  // Sets the player's designer fields as a scene would.
  void Configure(const Engine::Json& fields) {
    Engine::JsonReader reader("Player.test", player->gameObject());
    reader.ReadObject(fields, *player, "Player");
  }
};

TEST_F(PlayerCombatTest, ResetAppliesTheUpgradeBonusesAndRestoresFullHealth) {
  struct Case {
    int health, attack;
    int maxHP, addedAttack;
  };
  // Each health level adds 20 to a base of 100 and each attack level adds 2, so levels 3/3 give
  // 160 and 6. The cases share one player: falling from 160 to 120 in the third shows that bonuses
  // are recomputed on reset, not piled up.
  for (const Case& c : {Case{0, 0, 100, 0}, Case{3, 3, 160, 6}, Case{1, 0, 120, 0}, Case{0, 5, 100, 10}}) {
    SCOPED_TRACE(testing::Message() << c.health << "/" << c.attack);
    SetLevel(UpgradeType::HealthUp, c.health);
    SetLevel(UpgradeType::AttackUp, c.attack);
    // Without damage first, health could be full before the reset and the check on currentHP would
    // prove little.
    player->damageable->TakeDamage(70);
    player->ResetPlayer();
    EXPECT_EQ(player->damageable->maxHP(), c.maxHP);
    EXPECT_EQ(player->damageable->currentHP(), c.maxHP);
    EXPECT_EQ(player->damageable->currentLifeLeft, player->damageable->lifeCount);
    EXPECT_EQ(player->damager->addedBaseAttack, c.addedAttack);
  }
}

TEST_F(PlayerCombatTest, TheUpgradeAnimationSquashesAndTintsTheEffect) {
  Engine::GameObject* visual = Engine::GameObject::Create("Visual", player->transform());
  Engine::GameObject* vfx = Engine::GameObject::Create("UpgradeVFX", player->transform());
  // Starts inactive, so that finding it active later shows the animation switched it on.
  vfx->SetActive(false);
  vfx->AddComponent<Engine::Animator>();
  auto* renderer = vfx->AddComponent<Engine::SpriteRenderer>();
  Configure({{"_visual", {{"ref", "Visual"}}},
             {"_upgradeVFX", {{"ref", "UpgradeVFX"}, {"component", "Animator"}}},
             {"_upgradeRenderer", {{"ref", "UpgradeVFX"}, {"component", "SpriteRenderer"}}},
             {"_upgradeColors", {"#FF0000", "#00FF00", "#0000FF", "#FFFF00"}}});
  // Yellow is at index 3 of the colours, so AttackUp has the value 4; LongerTimer, which gives red
  // at index 0 below, has the value 1.
  player->UpgradeAnimation(UpgradeType::AttackUp);
  EXPECT_TRUE(vfx->activeSelf());
  EXPECT_EQ(renderer->color(), Engine::Color(1, 1, 0, 1)) << "entry UpgradeType - 1";
  // Frame counts are per step, so the checks fall 5, 15 and 20 frames after the start. The last
  // one expects the normal scale again.
  const std::pair<int, Engine::Vector3> steps[] = {{5, {1.1f, 0.9f, 1}}, {10, {1.2f, 1.2f, 1.2f}}, {5, {1, 1, 1}}};
  for (const auto& [frames, scale] : steps) {
    Frames(frames);
    EXPECT_NEAR(visual->transform()->localScale().x, scale.x, 1e-4);
    EXPECT_NEAR(visual->transform()->localScale().y, scale.y, 1e-4);
  }

  // A second purchase mid-squash completes the running step first.
  player->UpgradeAnimation(UpgradeType::LongerTimer);
  // Two of the first step's five frames: the scale is still short of 1.1 when the next call comes.
  Frames(2);
  player->UpgradeAnimation(UpgradeType::LongerTimer);
  EXPECT_NEAR(visual->transform()->localScale().x, 1.1f, 1e-4);
  EXPECT_EQ(renderer->color(), Engine::Color(1, 0, 0, 1));
  // More than the 20 frames a whole run takes, so the restarted animation has settled.
  Frames(30);
  EXPECT_NEAR(visual->transform()->localScale().x, 1, 1e-4);
}

TEST_F(PlayerCombatTest, AHitCounterAppearsAboveTheStruckEnemyUnderTheStage) {
  Engine::Transform* stage = game->map->transform();
  // The stage may have children already. A new one is appended, so its index equals this count.
  const int before = stage->childCount();
  player->GenerateHitText(3, {2, 1, 0});
  EXPECT_TRUE(Engine::Debug::HasLogged(Engine::LogLevel::Error, "Player: no _hitTextPrefab; hit counter 3 not shown"));
  EXPECT_EQ(stage->childCount(), before);

  Configure({{"_hitTextPrefab", {{"asset", "Prefabs/Fight/HitText"}}}});
  player->GenerateHitText(3, {2, 1, 0});
  ASSERT_EQ(stage->childCount(), before + 1);
  Engine::Transform* text = stage->GetChild(before);
  auto* hit = text->gameObject()->GetComponent<InkDojo::HitFloatingText>();
  ASSERT_NE(hit, nullptr);
  EXPECT_FLOAT_EQ(text->position().x, 2);
  // The height is the struck position's y of 1 plus the prefab's own offset, so retuning the
  // offset does not break the test.
  EXPECT_FLOAT_EQ(text->position().y, 1 + hit->spawnOffset);
}

}  // namespace
