/*
 * Checks the button that grants a currency in return for another currency or for a watched ad. A
 * helper builds a button worth some gold, the tests click it through onClick, and the wallet's
 * balances show what was paid and granted. The ad tests drive the desktop ad mediation by hand,
 * closing the ad before or after its reward is due. The remaining tests cover a button that cannot
 * work, which logs an error and leaves the click without a listener.
 */
#include "Progression/CurrencyButton.h"

#include "Ads/AdsManager.h"
#include "Game/GameTest.h"
#include "Services/DesktopAdMediation.h"

namespace {

using Engine::Debug;
using Engine::LogLevel;
using InkDojo::CurrencyButton;
using InkDojo::CurrencyType;

class CurrencyButtonTest : public GameTesting::GameTest {
 protected:
  // Called by the tests rather than from SetUp, because the ad test has to change the ad
  // configuration before the game starts.
  void Start() {
    StartGame();
    Frames(1);
  }
  CurrencyButton* AddCurrencyButton(CurrencyButton::ObtainableBy by, int value) {
    // The scope stays open while the fields below are filled in. The tests read the labels right
    // after this function returns, with no frame between, so the button must see its finished
    // values when the scope closes.
    Engine::Lifecycle::CreationScope batch;
    Engine::GameObject* go = Engine::GameObject::Create("bGold");
    clicks = go->AddComponent<Engine::Button>();
    auto* b = go->AddComponent<CurrencyButton>();
    b->obtainableBy = by;
    b->value = value;
    b->typeEarned = CurrencyType::Gold;
    b->typeNeeded = CurrencyType::Gem;
    b->priceCurrency = 100;
    b->textValue = AddText("tValue", go->transform());
    b->priceText = AddText("tPrice", go->transform());
    b->rewardedIcon = Engine::GameObject::Create("iAd", go->transform())->AddComponent<Engine::Image>();
    return b;
  }
  Engine::DesktopAdMediation* Sdk() const {
    // Gives null if the game runs another mediation; the callers dereference the result without a
    // check, so they need the desktop one.
    return dynamic_cast<Engine::DesktopAdMediation*>(hub->adsManager()->mediation());
  }
  int Gold() const { return wallet->GetCurrency(CurrencyType::Gold); }
  Engine::Button* clicks = nullptr;
};

TEST_F(CurrencyButtonTest, PaidWithAnotherCurrencyOnlyWhenTheBalanceCoversThePrice) {
  Start();
  CurrencyButton* b = AddCurrencyButton(CurrencyButton::ObtainableBy::Currency, 30);
  EXPECT_EQ(b->textValue->text, "30");
  EXPECT_EQ(b->priceText->text, "100");
  EXPECT_TRUE(b->priceText->gameObject()->activeSelf());
  EXPECT_FALSE(b->rewardedIcon->gameObject()->activeSelf());
  // With 99 gems the price of 100 is not covered and both balances stay as they were; with exactly
  // 100 the gems drop to 0 and 30 gold arrive.
  for (auto [gems, gemsAfter, goldAfter] : {std::tuple{99, 99, 0}, std::tuple{100, 0, 30}}) {
    wallet->SetCurrency(CurrencyType::Gem, gems);
    wallet->SetCurrency(CurrencyType::Gold, 0);
    clicks->onClick.Invoke();
    EXPECT_EQ(wallet->GetCurrency(CurrencyType::Gem), gemsAfter) << gems;
    EXPECT_EQ(Gold(), goldAfter) << gems;
  }
}

TEST_F(CurrencyButtonTest, OneClickGrantsOnceHoweverOftenTheButtonWasEnabled) {
  Start();
  CurrencyButton* b = AddCurrencyButton(CurrencyButton::ObtainableBy::Currency, 5);
  wallet->SetCurrency(CurrencyType::Gem, 1000);
  // A listener added on each enable and not removed on disable would leave four after this loop,
  // and one click would then grant 20 gold for 400 gems.
  for (int i = 0; i < 3; ++i) {
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
  }
  clicks->onClick.Invoke();
  EXPECT_EQ(Gold(), 5);
  EXPECT_EQ(wallet->GetCurrency(CurrencyType::Gem), 900);
}

TEST_F(CurrencyButtonTest, ARewardedAdGrantsOnlyWhenItsRewardWasEarned) {
  config->desktopAds.fillRate = 1;
  Start();
  // Without this the ad could end on its own, and the moment of closing would not be the test's to
  // choose.
  Sdk()->SetClosesByItself(false);
  CurrencyButton* b = AddCurrencyButton(CurrencyButton::ObtainableBy::Rewarded, 50);
  EXPECT_TRUE(b->rewardedIcon->gameObject()->activeSelf());
  EXPECT_FALSE(b->priceText->gameObject()->activeSelf());
  Frames(200);
  ASSERT_TRUE(hub->adsManager()->IsRewardedAdReady());

  clicks->onClick.Invoke();
  Frames(100);  // closed before the reward
  Sdk()->Close(true);
  Frames(1);
  EXPECT_EQ(Gold(), 0);

  // The first ad is used up, so another has to load before the second click. That one stays open
  // for 1100 frames, 11 s, against 1 s for the first, and its reward is earned.
  Frames(200);
  ASSERT_TRUE(hub->adsManager()->IsRewardedAdReady());
  clicks->onClick.Invoke();
  Frames(1100);
  Sdk()->Close(true);
  Frames(1);
  EXPECT_EQ(Gold(), 50);
}

TEST_F(CurrencyButtonTest, AnUnknownWayOfObtainingIsOneErrorAndTheButtonStaysInert) {
  Start();
  CurrencyButton* b = AddCurrencyButton(static_cast<CurrencyButton::ObtainableBy>(2), 5);
  // Enabling the button a second time must not log the error again; the count of one below depends
  // on it.
  b->gameObject()->SetActive(false);
  b->gameObject()->SetActive(true);
  EXPECT_EQ(clicks->onClick.listenerCount(), 0);
  size_t errors = 0;
  for (const Engine::LogEntry& e : Debug::Captured())
    errors += e.level == LogLevel::Error && e.message.find("bGold: obtainableBy 2") != std::string::npos;
  EXPECT_EQ(errors, 1u);
}

TEST_F(CurrencyButtonTest, WithoutAWalletTheButtonSaysSoAndSwitchesItselfOff) {
  Start();
  // Destroyed at once instead of at the end of a frame, because the button is created on the next
  // line and must find no wallet. Gold() cannot be used from here on.
  Engine::Object::DestroyImmediate(wallet->gameObject());
  CurrencyButton* b = AddCurrencyButton(CurrencyButton::ObtainableBy::Inter, 5);
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "There is no Currency manager in this scene"));
  EXPECT_FALSE(b->enabled());
  EXPECT_EQ(clicks->onClick.listenerCount(), 0);
}

}  // namespace
