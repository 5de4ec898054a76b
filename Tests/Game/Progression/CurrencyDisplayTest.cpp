/*
 * Checks how balances and prices turn into text. A plain label is rewritten at once with digit
 * grouping for the chosen language, while a rich label counts from the number it shows to the new
 * one in 0.15 s, which is 15 frames. Displays follow the wallet's static change event, so a test
 * sets a balance silently and then adds zero to announce it. The standalone price label is driven
 * by direct calls instead.
 */
#include "Progression/CurrencyDisplay.h"

#include "Game/GameTest.h"
#include "I18n/I18nManager.h"
#include "Progression/CurrencyDisplayAlone.h"
#include "Tween/CounterText.h"

namespace {

using InkDojo::CurrencyManager;
using InkDojo::CurrencyType;

class CurrencyDisplayTest : public GameTesting::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    StartGame();
    Frames(1);
  }
  // Either label may be left out, and a display then works with the one it has. richText is the
  // number a rich label already shows when the display wakes up, and so the place its count starts
  // from.
  InkDojo::CurrencyDisplay* AddDisplay(bool plain, bool rich, const std::string& richText = "0") {
    Engine::Lifecycle::CreationScope batch;
    Engine::GameObject* go = Engine::GameObject::Create("Display");
    auto* display = go->AddComponent<InkDojo::CurrencyDisplay>();
    display->currencyType = CurrencyType::Gold;
    if (plain) display->textDisplay = AddText("Plain", go->transform());
    if (rich) {
      display->tmpDisplay = AddText("Rich", go->transform());
      display->tmpDisplay->text = richText;
    }
    return display;
  }
};

TEST_F(CurrencyDisplayTest, PlainLabelsShowTwoDigitsGroupedInThePlayersLanguage) {
  struct Case {
    const char* language;
    int balance;
    const char* shown;
  };
  // Numbers below ten are padded to two digits, so 0 reads 00 and 7 reads 07. French groups with
  // U+202F, a narrow no-break space that looks like an ordinary one but does not compare equal to
  // it.
  const Case cases[] = {{"EN", 0, "00"},           {"EN", 7, "07"},       {"EN", 1234, "1,234"},
                        {"EN", 12345, "12,345"},   {"DE", 1234, "1.234"}, {"ES", 1234567, "1.234.567"},
                        {"FR", 1234, "1\u202F234"}};
  InkDojo::CurrencyDisplay* display = AddDisplay(true, false);
  for (const Case& c : cases) {
    hub->i18nManager()->SetLanguage(c.language);
    wallet->SetCurrency(CurrencyType::Gold, c.balance);
    // Adding zero leaves the balance alone but still raises the change event, and that is what
    // makes the label redraw.
    wallet->AddCurrency(CurrencyType::Gold, 0);
    EXPECT_EQ(display->textDisplay->text, c.shown) << c.language << " " << c.balance;
  }
}

TEST_F(CurrencyDisplayTest, TheRichLabelCountsOnFromTheNumberItShows) {
  InkDojo::CurrencyDisplay* display = AddDisplay(false, true, "1,200");
  Engine::Text* label = display->tmpDisplay.Get();
  wallet->SetCurrency(CurrencyType::Gold, 1300);
  wallet->AddCurrency(CurrencyType::Gold, 0);
  EXPECT_EQ(label->text, "1,200") << "counting starts from the number shown";
  // Seven of the 15 frames leave the count somewhere between the two ends; the exact number
  // depends on the easing, so only the range is checked.
  Frames(7);
  int shown = 0;
  ASSERT_TRUE(Engine::CounterText::TryParseThousands(label->text, shown)) << label->text;
  EXPECT_GT(shown, 1200);
  EXPECT_LT(shown, 1300);

  // A second change stops the first count where it is and counts on from there.
  wallet->AddCurrency(CurrencyType::Gold, 700);
  int restart = 0;
  ASSERT_TRUE(Engine::CounterText::TryParseThousands(label->text, restart));
  EXPECT_EQ(restart, shown);
  // The first count began 21 frames ago by now and would be over. The second is at frame 14 of 15,
  // so a label already reading 2,000 here would mean the clock was not restarted.
  Frames(14);
  EXPECT_NE(label->text, "2,000") << "0.15 s from the second change, not from the first";
  Frames(1);
  EXPECT_EQ(label->text, "2,000");

  // Text that does not parse as a number gives the count no starting point.
  label->text = "GOLD";
  wallet->AddCurrency(CurrencyType::Gold, 0);
  EXPECT_EQ(label->text, "2,000") << "a label showing no number takes the balance at once";
}

TEST_F(CurrencyDisplayTest, EnablingADisplayRefreshesEveryDisplayOfItsCurrencyOnce) {
  InkDojo::CurrencyDisplay* display = AddDisplay(true, false);
  InkDojo::CurrencyDisplay* other = AddDisplay(true, false);
  int notices = 0;
  // Connected after both displays exist, so the notices raised while they were created are not
  // counted.
  Engine::Connection count = CurrencyManager::onCurrencyValueChange().Connect([&](CurrencyType t) {
    if (t == CurrencyType::Gold) ++notices;
  });
  wallet->SetCurrency(CurrencyType::Gold, 42);
  EXPECT_EQ(other->textDisplay->text, "00") << "SetCurrency tells no display";
  display->gameObject()->SetActive(false);
  // Enabling one display raises the shared event for its currency, which is how the other,
  // untouched display gets from 00 to 42. The balance itself must not move.
  display->gameObject()->SetActive(true);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(other->textDisplay->text, "42");
  EXPECT_EQ(wallet->GetCurrency(CurrencyType::Gold), 42);
}

TEST_F(CurrencyDisplayTest, APriceCountsToItsNewValueOrReadsMax) {
  Engine::Lifecycle::CreationScope batch;
  Engine::GameObject* go = Engine::GameObject::Create("Price");
  auto* price = go->AddComponent<InkDojo::CurrencyDisplayAlone>();
  price->currencyType = CurrencyType::Gold;
  price->tmpDisplay = AddText("tPrice", go->transform());
  price->currencyIcon = Engine::GameObject::Create("Icon", go->transform())->AddComponent<Engine::Image>();
  price->tmpDisplay->text = "MAX";
  price->UpdatePriceText(150);
  EXPECT_EQ(price->tmpDisplay->text, "150") << "no number to count from";
  // The label now shows 150, a number, so this change counts up over 15 frames where the one
  // before it jumped.
  price->UpdatePriceText(1500);
  Frames(15);
  EXPECT_EQ(price->tmpDisplay->text, "1,500");
  // Despite its name this is a command: it writes MAX and hides the currency icon. The next
  // UpdatePriceText has to bring the icon back.
  price->IsMax();
  EXPECT_EQ(price->tmpDisplay->text, "MAX");
  EXPECT_FALSE(price->currencyIcon->gameObject()->activeSelf());
  price->UpdatePriceText(10);
  EXPECT_TRUE(price->currencyIcon->gameObject()->activeSelf());
}

}  // namespace
