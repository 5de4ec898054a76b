/*
 * Checks the upgrade button from its price formula up to a click that pays, stores and announces.
 * The formula is tested by plain static calls; the other tests build two real buttons under the
 * home screen's upgrade menu and click them through their onClick event. Gold comes from the
 * wallet, levels and the dojo level from stored values, and the results are read back from the
 * button's own texts, colour and lock. A frame lasts 0.01 s, so frame counts stand for tween
 * times.
 */
#include "Progression/BUpgrade.h"

#include "Core/Instantiator.h"
#include "Game/GameTest.h"
#include "I18n/I18nManager.h"
#include "Progression/DojoManager.h"
#include "Progression/MenuUpgrade.h"

namespace {

using InkDojo::BUpgrade;
using InkDojo::CurrencyType;
using InkDojo::UpgradeType;

TEST(BUpgradePrice, RoundsHalfToEvenAndGrowsWithoutLimit) {
  struct Case {
    int base;
    float factor;
    std::vector<int> prices;
  };
  // The price is base + base * factor * level, with exact halves going to the even neighbour. For
  // base 25 and factor 0.5 a level adds 12.5: level 1 gives 37.5 and reads 38, while level 3 gives
  // 62.5 and reads 62. Rounding halves up would fail at level 3, and again for 150 x 0.35 at level
  // 1, where 202.5 reads 202.
  const Case cases[] = {
      {100, 0.5f, {100, 150, 200, 250}}, {25, 0.5f, {25, 38, 50, 62, 75, 88}}, {150, 0.35f, {150, 202, 255, 308}}};
  for (const Case& c : cases)
    for (size_t level = 0; level < c.prices.size(); ++level)
      EXPECT_EQ(BUpgrade::Price(c.base, c.factor, static_cast<int>(level)), c.prices[level])
          << c.base << " x " << c.factor << " level " << level;
  EXPECT_EQ(BUpgrade::Price(100, 0.5f, 1000), 50100);
  // The exact result would be 100 + 50 * 2000000000 = 100000000100, far above INT_MAX, so the
  // value has to be clamped before it is turned into an int.
  EXPECT_EQ(BUpgrade::Price(100, 0.5f, 2000000000), INT_MAX) << "an absurd level stays at the top, never wraps";
}

class BUpgradeTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartRun();
    BuildScene(10, 3);
    Engine::Lifecycle::CreationScope batch;
    // The menu hangs off the home screen, so BuildScene has to run before this line.
    upgrades = home->menuUpgrade.Get();
    Engine::GameObject* list = upgrades->gameObject();
    // The order of these two calls fixes the indices used below: refs[0] belongs to the health
    // button, open from dojo level 1, and refs[1] to the attack button, locked below dojo level 3.
    health = AddUpgrade(list, UpgradeType::HealthUp, 100, 1);
    attack = AddUpgrade(list, UpgradeType::AttackUp, 100, 3);
    // The menu finds an upgrade's level through this list, and a type with no button in it reads
    // as -1.
    upgrades->bUpgrades = {health, attack};
    upgradeEvents = player->onUpgrade.Connect([this](UpgradeType t) { bought.push_back(t); });
  }

  // One button as the scene writes it, with its private references.
  BUpgrade* AddUpgrade(Engine::GameObject* list, UpgradeType type, int base, int unlock) {
    const std::string name = "b" + std::string(type == UpgradeType::HealthUp ? "HealthUp" : "AttackUp");
    // The references are paths relative to the button's own object: "." is the object itself and
    // "Lock/tLock" a grandchild. They have to match the child names further down in the same JSON.
    // Lock starts inactive, so a lock seen in a test was switched on by the button.
    Engine::Json j = {{"name", name},
                      {"components",
                       {{{"type", "Button"}},
                        {{"type", "BUpgrade"},
                         {"upgradeType", type == UpgradeType::HealthUp ? "HealthUp" : "AttackUp"},
                         {"priceBase", base},
                         {"unlockAtDojoLevel", unlock},
                         {"_button", {{"ref", "."}, {"component", "Button"}}},
                         {"_tPrice", {{"ref", "tPrice"}, {"component", "Text"}}},
                         {"_tLock", {{"ref", "Lock/tLock"}, {"component", "Text"}}},
                         {"_lock", {{"ref", "Lock"}}}}}},
                      {"children",
                       {{{"name", "tPrice"}, {"components", {{{"type", "Text"}}}}},
                        {{"name", "Lock"},
                         {"active", false},
                         {"children", {{{"name", "tLock"}, {"components", {{{"type", "Text"}}}}}}}}}}};
    auto prefab = std::make_shared<Engine::Prefab>(j, name + ".prefab.json");
    Engine::GameObject* go = Engine::Instantiate(prefab, list->transform());
    Engine::Transform* t = go->transform();
    // The lookups are dereferenced at once, so renaming a child in the JSON without changing it
    // here crashes the fixture instead of failing an expectation.
    refs.push_back({go->GetComponent<Engine::Button>(), t->Find("tPrice")->gameObject()->GetComponent<Engine::Text>(),
                    t->Find("Lock")->gameObject(), t->Find("Lock/tLock")->gameObject()->GetComponent<Engine::Text>()});
    return go->GetComponent<BUpgrade>();
  }

  struct Widgets {
    Engine::Button* button;
    Engine::Text* price;
    Engine::GameObject* lock;
    Engine::Text* lockText;
  };
  std::vector<Widgets> refs;
  InkDojo::MenuUpgrade* upgrades = nullptr;
  BUpgrade* health = nullptr;
  BUpgrade* attack = nullptr;
  std::vector<UpgradeType> bought;
  // Declared after bought, so it is destroyed first and the handler that writes into bought is
  // gone before the vector is.
  Engine::Connection upgradeEvents;
};

TEST_F(BUpgradeTest, BuyingPaysTheOldPriceStoresTheLevelAndShowsTheNewPrice) {
  wallet->SetCurrency(CurrencyType::Gold, 120);
  Frames(30);
  const Widgets& w = refs[0];
  EXPECT_EQ(w.price->text, "100");
  EXPECT_EQ(w.price->color, Engine::Color::White());
  EXPECT_TRUE(w.button->interactable);

  w.button->onClick.Invoke();
  EXPECT_EQ(wallet->GetCurrency(CurrencyType::Gold), 20);
  EXPECT_EQ(StoredInt("UPG_LEVEL_HealthUp"), 1);
  // Reads the raw preference: the stored key is the upgrade's key with a "1" appended, a form that
  // existing saves depend on.
  EXPECT_EQ(Engine::Prefs::GetInt("UPG_LEVEL_HealthUp1"), 1);
  EXPECT_EQ(w.price->text, "150");
  EXPECT_EQ(bought, std::vector<UpgradeType>{UpgradeType::HealthUp});
  EXPECT_EQ(upgrades->GetUpgradeLevel(UpgradeType::HealthUp), 1);
  EXPECT_EQ(upgrades->GetUpgradeLevel(UpgradeType::GoldEarningsUp), -1) << "no button of that type";

  // The wallet's change event came before the new level: the colour and the
  // clickability compare 20 with the old price until the next refresh.
  Frames(25);
  EXPECT_EQ(w.price->color, Engine::Color::Red());
  EXPECT_FALSE(w.button->interactable);

  // Enough for the old price, not for the new one: the click re-checks.
  wallet->SetCurrency(CurrencyType::Gold, 120);
  // SetCurrency announces nothing, so the button is still greyed out from the balance of 20. It is
  // switched on by hand, and the click has to refuse by itself because 120 does not cover 150.
  w.button->interactable = true;
  w.button->onClick.Invoke();
  EXPECT_EQ(wallet->GetCurrency(CurrencyType::Gold), 120);
  EXPECT_EQ(StoredInt("UPG_LEVEL_HealthUp"), 1);
}

TEST_F(BUpgradeTest, ThePriceColourTurnsOverAQuarterSecond) {
  wallet->SetCurrency(CurrencyType::Gold, 0);
  Frames(30);
  const Widgets& w = refs[0];
  ASSERT_EQ(w.price->color, Engine::Color::Red());
  wallet->AddCurrency(CurrencyType::Gold, 100);
  EXPECT_TRUE(w.button->interactable) << "clickable at once";
  // Twelve of the 25 frames are about half way. Green is the channel to watch, since it runs from
  // 0 in red to 1 in white; the wide bounds leave the easing curve open.
  Frames(12);
  EXPECT_GT(w.price->color.g, 0.1f);
  EXPECT_LT(w.price->color.g, 0.9f);
  Frames(13);
  EXPECT_EQ(w.price->color, Engine::Color::White());
}

TEST_F(BUpgradeTest, BelowItsDojoLevelTheButtonIsLockedWhateverTheBalance) {
  wallet->SetCurrency(CurrencyType::Gold, 100000);
  // The balance covers the price of 100 many times over, so the lock alone decides whether the
  // button can be clicked. The level is written straight to the store, and Display makes the
  // button read it again.
  for (auto [dojo, locked] : {std::pair{1, true}, std::pair{2, true}, std::pair{3, false}}) {
    Trelvo::Corvane::ADataManager::SetInt(InkDojo::DojoManager::DOJO, dojo);
    home->Display();
    const Widgets& w = refs[1];
    EXPECT_EQ(w.lock->activeSelf(), locked) << dojo;
    EXPECT_EQ(w.button->interactable, !locked) << dojo;
    if (locked) {
      EXPECT_EQ(w.lockText->text, "UNLOCKED AT DOJO LEVEL 3");
    }
  }
}

TEST_F(BUpgradeTest, TheLockTextFollowsALanguageChosenWhileItShows) {
  Trelvo::Corvane::ADataManager::SetInt(InkDojo::DojoManager::DOJO, 1);
  home->Display();
  Frames(1);
  ASSERT_EQ(refs[1].lockText->text, "UNLOCKED AT DOJO LEVEL 3");
  // No Display call or frame follows the language change, so the visible lock text has to be
  // rewritten during SetLanguage itself.
  hub->i18nManager()->SetLanguage("DE");
  EXPECT_EQ(refs[1].lockText->text, "AB DOJO-STUFE 3 VERFÜGBAR");
  hub->i18nManager()->SetLanguage("FR");
  EXPECT_EQ(refs[1].lockText->text, "DÉBLOQUÉ AU NIVEAU 3 DU DOJO");
}

}  // namespace
