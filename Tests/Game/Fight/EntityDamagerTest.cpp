/*
 * Lets one fighter attack another and checks when the damage lands, how much it is and what
 * accompanies it. The attack value is first tested as a plain static function. The other tests
 * start a hit, which is only pending at that point, and step 10 ms frames up to and over the
 * moment it lands, looking at the target's hit points, the callback, the camera, the animator and
 * the effects.
 */
#include "Fight/EntityDamager.h"

#include "App/Debug.h"
#include "Game/Fight/FightTest.h"
#include "Tween/Tweens.h"

namespace {

using GameTesting::FightTest;
using InkDojo::EntityDamager;

class EntityDamagerTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    StartRun();
  }
};

TEST(EntityDamagerAttack, IsComputedInFloatsAndRoundedHalfToEven) {
  // Halves go to the even neighbour, so 12.5 gives 12 but 3.5 gives 4. A wave of -1 takes the wave
  // part away: 0.5 x 10 x -1 + 10 = 5. In the last case 4000000000 does not fit an int and is held
  // at the largest one.
  struct Case {
    int totalBase;
    float multiplier, factor;
    int wave, expected;
  } cases[] = {
      {10, 1.0f, 1.0f, 0, 10},   // the defaults: just the base
      {10, 1.0f, 1.1f, 3, 13},   // 0.1 x 10 x 3 + 10
      {10, 1.0f, 1.1f, 0, 10},   // the factor only counts from the second wave
      {10, 1.25f, 1.0f, 0, 12},  // 12.5
      {7, 0.5f, 1.0f, 0, 4},     // 3.5
      {5, 0.5f, 1.0f, 2, 2},     // 2.5
      {-5, 0.5f, 1.0f, 0, -2},   // -2.5
      {10, 1.0f, 1.5f, -1, 5},   // before the first wave
      {2000000000, 2.0f, 1.0f, 0, 2147483647},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EntityDamager::AttackFor(c.totalBase, c.multiplier, c.factor, c.wave), c.expected)
        << c.totalBase << " x " << c.multiplier << " factor " << c.factor << " wave " << c.wave;
}

TEST_F(EntityDamagerTest, AHitLandsAfterATwentiethOfASecondsWithAShakeAndItsAction) {
  Fighter hero = MakeFighter("Hero", 100);
  Fighter foe = MakeFighter("Foe", 30);
  auto* camObject = Engine::GameObject::Create("Main Camera");
  camObject->AddComponent<Engine::Camera>();
  auto* shared = camObject->AddComponent<InkDojo::Cam>();
  Frames(1);
  int actions = 0;
  hero.damager->Attack(foe.damageable, true, true, [&] { ++actions; });
  // The hit is due on the 20th frame, 0.2 s in, so 19 frames must leave both the target and the
  // callback untouched.
  Frames(19);
  EXPECT_EQ(foe.damageable->currentHP(), 30);
  EXPECT_EQ(actions, 0);
  Frames(1);
  EXPECT_EQ(foe.damageable->currentHP(), 20);
  EXPECT_EQ(actions, 1);
  // The shake runs on the camera found in the scene, which was never handed to the attacker; the
  // attacker itself stays in place.
  EXPECT_TRUE(Engine::Tweens::IsTweening(shared->transform()));
  EXPECT_EQ(hero.go->transform()->position(), (Engine::Vector3{0, 0, 0}));
}

TEST_F(EntityDamagerTest, CanKillFalseLeavesOneHitPoint) {
  // With canKill false, 5 - 12 stops at 1 and a target at 1 stays there, but one already at 0 is
  // not lifted back to 1. A hit that would not kill is unchanged: 20 - 12 = 8.
  struct Case {
    int hpBefore, attack;
    bool canKill;
    int hpAfter;
  } cases[] = {{5, 12, false, 1}, {1, 12, false, 1}, {0, 12, false, 0}, {5, 12, true, 0}, {20, 12, false, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hpBefore << " hp, attack " << c.attack << ", canKill " << c.canKill);
    Fighter hero = MakeFighter("Hero", 100, 1, true, c.attack);
    Fighter foe = MakeFighter("Foe", 20);
    foe.damageable->SetCurrentHP(c.hpBefore);
    hero.damager->Attack(foe.damageable, false, c.canKill);
    Frames(20);
    EXPECT_EQ(foe.damageable->currentHP(), c.hpAfter);
  }
}

TEST_F(EntityDamagerTest, OneShotEmptiesExactlyOneBarInFourTenthsOfASecond) {
  Fighter hero = MakeFighter("Hero", 100);
  Fighter boss = MakeFighter("Boss", 70, 3);
  // bars is what should be left after the shot. The first two shots refill the boss to 70 for the
  // next bar, the third leaves it at 0; each lands on the 40th frame.
  for (int bars = 2; bars >= 0; --bars) {
    hero.damager->AttackOneShot(boss.damageable, true, false);
    Frames(39);
    EXPECT_EQ(boss.damageable->currentLifeLeft, bars + 1);
    Frames(1);
    EXPECT_EQ(boss.damageable->currentLifeLeft, bars);
    EXPECT_EQ(boss.damageable->currentHP(), bars > 0 ? 70 : 0);
  }
  EXPECT_TRUE(boss.damageable->isDead());
}

TEST_F(EntityDamagerTest, ANewHitLandsThePreviousOneAtOnce) {
  Fighter hero = MakeFighter("Hero", 100);
  Fighter a = MakeFighter("A", 30);
  Fighter b = MakeFighter("B", 30);
  int landedA = 0;
  hero.damager->Attack(a.damageable, true, true, [&] { ++landedA; });
  Frames(10);
  // Starting this hit lands the pending one 10 frames early, callback included, so no damage is
  // lost. The new hit still waits its own 20 frames.
  hero.damager->Attack(b.damageable, true, true);
  EXPECT_EQ(a.damageable->currentHP(), 20);
  EXPECT_EQ(landedA, 1);
  EXPECT_EQ(b.damageable->currentHP(), 30);
  Frames(20);
  EXPECT_EQ(b.damageable->currentHP(), 20);
  // The first hit's original landing time has passed by now without its callback running again.
  EXPECT_EQ(landedA, 1);
}

TEST_F(EntityDamagerTest, AnimatedHitsFireTheAttackTriggerWithItsTypeAndTheirEffect) {
  Fighter hero = MakeFighter("Hero", 100);
  Fighter foe = MakeFighter("Foe", 1000);
  Frames(1);
  bool seen[2] = {false, false};
  // The attack type varies from hit to hit, so many hits are made for both to turn up. The foe's
  // 1000 hit points outlast them at 10 each.
  for (int i = 0; i < 20; ++i) {
    hero.damager->Attack(foe.damageable, true, true);
    Frames(1);
    std::string state = hero.animator->GetCurrentStateName();
    ASSERT_TRUE(state == "AttackA" || state == "AttackB") << state;
    int type = hero.animator->GetInteger("AttackType");
    seen[type] = true;
    EXPECT_EQ(state, type == 1 ? "AttackB" : "AttackA");
    EXPECT_TRUE(hero.go->transform()->Find("Fx" + std::to_string(type))->gameObject()->activeSelf());
    // Puts the animator back by hand, so that the next state seen comes from the next hit's
    // trigger.
    hero.animator->Play("Idle");
  }
  EXPECT_TRUE(seen[0] && seen[1]);

  // A one-shot does not vary its animation: it uses type 0.
  hero.damager->AttackOneShot(foe.damageable, true, false);
  Frames(1);
  EXPECT_EQ(hero.animator->GetCurrentStateName(), "AttackA");
  EXPECT_EQ(hero.animator->GetInteger("AttackType"), 0);
}

TEST_F(EntityDamagerTest, MissingAttackEffectsAreNamedAndTheHitStillLands) {
  // The last argument leaves the hero with a single effect, number 0, so hits of type 1 find none.
  Fighter hero = MakeFighter("Hero", 100, 1, true, 10, 1);
  Fighter foe = MakeFighter("Foe", 1000);
  Engine::Debug::ClearCaptured();
  int hits = 0;
  for (int i = 0; i < 12; ++i) {
    hero.damager->Attack(foe.damageable, true, true, [&] { ++hits; });
    // Waits until each hit has landed before the next begins, so the callbacks counted match the
    // hits one to one.
    Frames(20);
  }
  EXPECT_EQ(hits, 12);
  EXPECT_TRUE(Engine::Debug::HasLogged(
      Engine::LogLevel::Error,
      "EntityDamager: 'Hero' has no attack effect 1 in _attackVFXAnimators; the effect is skipped"));
}

}  // namespace
