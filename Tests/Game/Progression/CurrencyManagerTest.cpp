/*
 * Checks the wallet that keeps balances in the preferences and announces changes through a static
 * event. The fixture builds its own wallet with a gold and a gem item and records each
 * announcement in a list. Adding and subtracting clamp the result, store it and announce it, while
 * setting a balance stores it silently. The last tests cover the singleton rule and what happens
 * when handlers vanish while the event is being raised.
 */
#include "Progression/CurrencyManager.h"

#include <climits>

#include "Game/GameTest.h"

namespace {

using Engine::Debug;
using Engine::LogLevel;
using InkDojo::CurrencyManager;
using InkDojo::CurrencyType;

class CurrencyManagerTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartRun();
    Engine::Lifecycle::CreationScope batch;
    walletObject = Engine::GameObject::Create("Wallet");
    wallet = walletObject->AddComponent<CurrencyManager>();
    // The order of the two items is the order in which Start announces them, gold before gem.
    walletObject->AddComponent<InkDojo::CurrencyItem>()->currencyType = CurrencyType::Gold;
    walletObject->AddComponent<InkDojo::CurrencyItem>()->currencyType = CurrencyType::Gem;
    // Connected before the first frame, so the announcements made by the wallet's Start are
    // recorded too.
    listener = CurrencyManager::onCurrencyValueChange().Connect([this](CurrencyType t) { changes.push_back(t); });
  }

  Engine::GameObject* walletObject = nullptr;
  // Hides the base fixture's member of the same name, so the tests here talk to the wallet built
  // above.
  CurrencyManager* wallet = nullptr;
  std::vector<CurrencyType> changes;
  Engine::Connection listener;
};

TEST_F(CurrencyManagerTest, StartAnnouncesEveryCurrencyOnceWithItsStoredBalance) {
  // Written after the wallet was created but before its first frame. The key ends in "1", as the
  // stored gold key does below.
  Engine::Prefs::SetInt("CURRENCY_GEM1", 4);
  EXPECT_EQ(CurrencyManager::Instance(), wallet);
  Frames(1);
  EXPECT_EQ(changes, (std::vector<CurrencyType>{CurrencyType::Gold, CurrencyType::Gem}));
  EXPECT_EQ(wallet->GetCurrency(CurrencyType::Gem), 4);
}

TEST_F(CurrencyManagerTest, BalancesStayAtZeroOrAboveAndEveryChangeIsAnnounced) {
  struct Case {
    int balance;
    bool add;
    int value;
    int stored;
  };
  // Results are held between 0 and INT_MAX: 30 - 50 gives 0, and INT_MAX + 10 stays at INT_MAX
  // instead of wrapping to a negative balance. A negative amount may be added, so 30 + -10 gives
  // 20. Two cases, 0 - 1 and INT_MAX + 10, leave the balance as it was and are announced all the
  // same.
  const Case cases[] = {
      {30, false, 50, 0}, {30, true, -10, 20}, {30, true, 5, 35}, {0, false, 1, 0}, {INT_MAX, true, 10, INT_MAX},
  };
  for (const Case& c : cases) {
    wallet->SetCurrency(CurrencyType::Gold, c.balance);
    changes.clear();
    if (c.add)
      wallet->AddCurrency(CurrencyType::Gold, c.value);
    else
      wallet->SubCurrency(CurrencyType::Gold, c.value);
    EXPECT_EQ(Engine::Prefs::GetInt("CURRENCY_GOLD1"), c.stored) << c.balance << (c.add ? " + " : " - ") << c.value;
    EXPECT_EQ(changes, std::vector<CurrencyType>{CurrencyType::Gold});
  }
  changes.clear();
  wallet->SetCurrency(CurrencyType::Gold, 7);
  EXPECT_TRUE(changes.empty()) << "SetCurrency tells nobody";
}

TEST_F(CurrencyManagerTest, CanBuyWhenTheBalanceCoversThePrice) {
  wallet->SetCurrency(CurrencyType::Gold, 30);
  EXPECT_TRUE(wallet->CanBuy(CurrencyType::Gold, 30));
  // One below the price is refused, while a balance equal to the price was enough.
  wallet->SetCurrency(CurrencyType::Gold, 29);
  EXPECT_FALSE(wallet->CanBuy(CurrencyType::Gold, 30));
}

TEST_F(CurrencyManagerTest, ASecondWalletLeavesAndAMissingIconIsLogged) {
  Engine::Ref<Engine::GameObject> secondObject = Engine::GameObject::Create("Second");
  // Held as a Ref because the component destroys itself within the next frame. A Ref then tests
  // false, where a raw pointer would dangle.
  Engine::Ref<CurrencyManager> second = secondObject->AddComponent<CurrencyManager>();
  Frames(1);
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Warning, "A singleton can only be instantiated once!"));
  EXPECT_FALSE(second) << "the second wallet destroyed itself";
  EXPECT_TRUE(secondObject) << "not its object, as every singleton";
  EXPECT_EQ(CurrencyManager::Instance(), wallet);

  EXPECT_EQ(wallet->GetCurrencyIcon(CurrencyType::None), nullptr);
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "There isn't currency item : None on the currency manager component"));

  // Destroy takes effect with the frame, hence the Frames call. Afterwards Instance must give null
  // rather than the address of the destroyed wallet.
  Engine::Object::Destroy(walletObject);
  Frames(1);
  EXPECT_EQ(CurrencyManager::Instance(), nullptr);
}

// A display keeps its subscription as a member and drops it by being
// destroyed; the event outlives every wallet.
class WalletFollower : public InkDojo::TrelvoBehaviour {
 public:
  Engine::Connection subscription;
};

TEST_F(CurrencyManagerTest, AHandlerRemovedOrDestroyedByAnEarlierOneOfTheSameCallIsNotCalled) {
  // Shared and captured by value, so a handler that outlived this test's locals would still write
  // to a live vector.
  auto calls = std::make_shared<std::vector<std::string>>();
  Engine::Ref<WalletFollower> follower = Engine::GameObject::Create("Follower")->AddComponent<WalletFollower>();
  Engine::Ref<InkDojo::TrelvoBehaviour> owner =
      Engine::GameObject::Create("Owner")->AddComponent<InkDojo::TrelvoBehaviour>();
  // Declared ahead of the first handler, which captures it by reference, but connected after it.
  // Handlers run in the order they were connected, so the first one can remove the other three
  // before their turn.
  Engine::Connection removed;
  Engine::Connection first = CurrencyManager::onCurrencyValueChange().Connect([&, calls](CurrencyType) {
    calls->push_back("first");
    removed.Disconnect();
    if (follower) Engine::Object::DestroyImmediate(follower->gameObject());
    if (owner) Engine::Object::DestroyImmediate(owner->gameObject());
  });
  removed = CurrencyManager::onCurrencyValueChange().Connect([calls](CurrencyType) { calls->push_back("removed"); });
  follower->subscription =
      CurrencyManager::onCurrencyValueChange().Connect([calls](CurrencyType) { calls->push_back("destroyed"); });
  // The third way to lose a handler: the event ties it to an owner object, with no Connection to
  // hold. The other two are an explicit Disconnect and a Connection that dies with its component.
  CurrencyManager::onCurrencyValueChange().AddListener(owner.Get(),
                                                       [calls](CurrencyType) { calls->push_back("owner destroyed"); });

  wallet->AddCurrency(CurrencyType::Gold, 1);
  // The second announcement finds the three handlers still gone. The first handler runs again, and
  // its null checks on the two Refs keep it from destroying the same objects twice.
  wallet->SubCurrency(CurrencyType::Gold, 1);
  EXPECT_EQ(*calls, (std::vector<std::string>{"first", "first"}));
  EXPECT_EQ(CurrencyManager::onCurrencyValueChange().listenerCount(), 2) << "the fixture's and the first";
}

}  // namespace
