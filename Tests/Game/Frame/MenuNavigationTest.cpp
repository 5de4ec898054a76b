#include "Frame/MenuNavigation.h"

#include <gmock/gmock.h>

#include "Ads/AdsManager.h"
#include "Game/GameTest.h"
#include "Services/DesktopAdMediation.h"

namespace {

using States = InkDojo::GameStateMachine::States;

class MenuNavigationTest : public GameTesting::GameTest {
 protected:
  Engine::DesktopAdMediation* Sdk() const {
    return dynamic_cast<Engine::DesktopAdMediation*>(hub->adsManager()->mediation());
  }
};

TEST_F(MenuNavigationTest, AtLevelThreeTheButtonsWaitForTheInterstitialAndAtOtherLevelsGoOnAtOnce) {
  for (int level : {2, 3, 4}) {
    SCOPED_TRACE(level);
    TearDown();
    SetUp();
    config->InterstitialInterval = 0;
    config->desktopAds.fillRate = 1;
    Trelvo::Corvane::ADataManager::SetInt("LEVEL", level);
    StartGame();
    Sdk()->SetClosesByItself(false);
    Frames(200);  // the SDK is up and its first ads are loaded
    ASSERT_TRUE(Sdk()->IsInterstitialReady(config->AndroidInterstitial));

    // The first request of the run never shows an ad.
    home->bPlay->onClick.Invoke();
    EXPECT_EQ(State(), States::Playing);
    Frames(1);
    menuGame->bBack->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(Sdk()->IsShowing(), level == 3);
    EXPECT_EQ(State(), level == 3 ? States::Playing : States::Home);
    if (level != 3) continue;
    Frames(100);
    EXPECT_EQ(State(), States::Playing);  // the action waits for the ad to close
    Sdk()->Close(true);
    Frames(1);
    EXPECT_EQ(State(), States::Home);
  }
}

}  // namespace
