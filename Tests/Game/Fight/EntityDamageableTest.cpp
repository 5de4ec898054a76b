/*
 * Strikes, heals, kills and restores fighters and checks their hit points, their remaining life
 * bars and the notifications raised on the way. Listeners count the calls or read the state from
 * inside them, because what a listener sees during a hit can differ from what is left afterwards.
 * The later tests step frames to follow the animator and the delayed removal of a dead fighter.
 */
#include "Fight/EntityDamageable.h"

#include <vector>

#include "App/Debug.h"
#include "Game/Fight/FightTest.h"

namespace {

using GameTesting::FightTest;

class EntityDamageableTest : public FightTest {
 protected:
  void SetUp() override {
    FightTest::SetUp();
    StartRun();
  }
};

struct DamageCase {
  const char* what;
  int maxHP, lives, startHP, damage;
  // seenHP is read inside the damage notification, hpAfter once TakeDamage has returned. They
  // differ when a bar is emptied with others left: 50 - 60 stops at 0, listeners see 0, then the
  // next bar refills to 50.
  int seenHP, hpAfter, livesAfter, loseLifeRaised, dieRaised;
};

TEST_F(EntityDamageableTest, TakeDamageClampsRefillsBarsAndDies) {
  const DamageCase cases[] = {
      {"a bar emptied with bars left refills at once", 50, 3, 50, 60, 0, 50, 2, 1, 0},
      {"more than is left stops at 0 and dies once", 10, 1, 10, 25, 0, 0, 0, 0, 1},
      {"a survivable hit", 50, 1, 50, 20, 30, 30, 1, 0, 0},
      {"negative damage heals up to maxHP", 50, 1, 30, -40, 50, 50, 1, 0, 0},
      {"a fighter at 0 struck again dies again", 10, 1, 0, 5, 0, 0, -1, 0, 1},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fighter f = MakeFighter("Fighter", c.maxHP, c.lives);
    // Uses up the fighter's only bar first, so the blow under test takes the bars from 0 to -1.
    // The listeners connect later and do not count this death.
    if (c.startHP == 0) f.damageable->TakeDamage(c.maxHP);  // dies once here
    f.damageable->SetCurrentHP(c.startHP);
    int seen = -1, loseLife = 0, died = 0;
    Engine::Connection a = f.damageable->onTakeDamage.Connect([&] { seen = f.damageable->currentHP(); });
    Engine::Connection b = f.damageable->onLoseLife.Connect([&] { ++loseLife; });
    Engine::Connection d = f.damageable->onDie.Connect([&] { ++died; });
    f.damageable->TakeDamage(c.damage);
    EXPECT_EQ(seen, c.seenHP);
    EXPECT_EQ(f.damageable->currentHP(), c.hpAfter);
    EXPECT_EQ(f.damageable->currentLifeLeft, c.livesAfter);
    EXPECT_EQ(loseLife, c.loseLifeRaised);
    EXPECT_EQ(died, c.dieRaised);
  }
}

TEST_F(EntityDamageableTest, NotificationsComeInTheirOrderAndClassWideOnesSeeEveryInstance) {
  Fighter a = MakeFighter("A", 10);
  Fighter b = MakeFighter("B", 10);
  std::vector<std::string> order;
  Engine::Connection all = InkDojo::EntityDamageable::OnTakeDamage.Connect(
      [&](InkDojo::EntityDamageable& d) { order.push_back("all damage " + d.gameObject()->name); });
  Engine::Connection allDie = InkDojo::EntityDamageable::OnDie.Connect(
      [&](InkDojo::EntityDamageable& d) { order.push_back("all die " + d.gameObject()->name); });
  Engine::Connection one = a.damageable->onTakeDamage.Connect([&] { order.push_back("A damage"); });
  Engine::Connection oneDie = a.damageable->onDie.Connect([&] { order.push_back("A die"); });
  a.damageable->TakeDamage(10);
  // B is already full, yet healing still raises the damage notification: it reports a change of
  // hit points in either direction.
  b.damageable->Heal(5);
  b.damageable->RestoreDamageable();  // only the instance's own notification
  // For one blow the class-wide listeners run before the instance's own, and both damage
  // notifications come before either death notification.
  EXPECT_EQ(order, (std::vector<std::string>{"all damage A", "A damage", "all die A", "A die", "all damage B"}));
}

TEST_F(EntityDamageableTest, HealInstantKillRestoreAndExtraBars) {
  Fighter f = MakeFighter("Fighter", 40, 2);
  int changes = 0, died = 0;
  Engine::Connection c = f.damageable->onTakeDamage.Connect([&] { ++changes; });
  Engine::Connection d = f.damageable->onDie.Connect([&] { ++died; });

  f.damageable->TakeDamage(15);
  // 40 - 15 = 25, and the heal stops at the maximum of 40.
  f.damageable->Heal(100);
  EXPECT_EQ(f.damageable->currentHP(), 40);
  EXPECT_EQ(changes, 2);

  f.damageable->InstantKill();  // whatever bars are left
  EXPECT_EQ(f.damageable->currentHP(), 0);
  // Unlike a deadly blow, an instant kill leaves the bar count alone, and isDead holds even with 2
  // bars left.
  EXPECT_EQ(f.damageable->currentLifeLeft, 2);
  EXPECT_EQ(died, 1);
  EXPECT_TRUE(f.damageable->isDead());

  f.damageable->UpdateLifeBarCount(3);
  // The third change came from InstantKill.
  EXPECT_EQ(changes, 3);  // raises nothing
  f.damageable->addedMaxHPBonus = 10;
  // Restoring applies the bonus and the new bar count together: 40 + 10 = 50 hit points and 3
  // bars.
  f.damageable->RestoreDamageable();
  EXPECT_EQ(f.damageable->currentHP(), 50);
  EXPECT_EQ(f.damageable->currentLifeLeft, 3);
  EXPECT_EQ(changes, 4);
}

TEST_F(EntityDamageableTest, HurtAndDeathTriggersReachTheAnimatorAndDestroyOnDeathWaitsTwoSeconds) {
  Fighter f = MakeFighter("Fighter", 20);
  f.damageable->destroyOnDeath = true;
  // The reference turns false when the object is destroyed, so it can still be asked afterwards,
  // which a plain pointer could not.
  Engine::Ref<Engine::GameObject> go = f.go;
  Frames(1);
  f.damageable->TakeDamage(5);
  Frames(1);
  EXPECT_EQ(f.animator->GetCurrentStateName(), "Hurt");
  f.damageable->TakeDamage(50);
  Frames(1);
  EXPECT_EQ(f.animator->GetCurrentStateName(), "Death");
  // With the frame before, 199 frames or 1.99 s have passed since the death; the next two cross
  // the two-second mark.
  Frames(198);
  EXPECT_TRUE(go);
  Frames(2);
  EXPECT_FALSE(go);
}

TEST_F(EntityDamageableTest, AFighterWithoutAnAnimatorIsNamedOnceAndStillTakesHits) {
  // Cleared before the fighter is made, so the count below covers its creation as well as both
  // hits.
  Engine::Debug::ClearCaptured();
  Fighter f = MakeFighter("Scarecrow", 20, 1, false);
  f.damageable->TakeDamage(5);
  f.damageable->TakeDamage(50);
  EXPECT_TRUE(f.damageable->isDead());
  EXPECT_TRUE(Engine::Debug::HasLogged(
      Engine::LogLevel::Error,
      "EntityDamageable: 'Scarecrow' has no Animator; its hurt and death animations are skipped"));
  int errors = 0;
  for (const auto& e : Engine::Debug::Captured())
    if (e.level == Engine::LogLevel::Error && e.message.find("EntityDamageable") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1);
}

}  // namespace
