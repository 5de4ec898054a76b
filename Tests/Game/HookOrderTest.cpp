/*
 * Pins the hook order numbers that decide which component's hooks run first within a batch. A
 * table pairs each class with its expected number, and a loop builds one instance of each and
 * compares. Lower numbers run earlier, so changing one in a class without changing it here fails
 * the test.
 */
#include "Core/HookOrder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ABTesting/ABTestingManager.h"
#include "Ads/AdsManager.h"
#include "Analytics/AnalyticsManager.h"
#include "Connectivity/NoInternetManager.h"
#include "Connectivity/PushNotificationManager.h"
#include "Data/TrelvoDataManager.h"
#include "Fight/Cam.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/ResourcesManager.h"
#include "Gdpr/GdprManager.h"
#include "I18n/I18nManager.h"
#include "I18n/I18nResourcesManager.h"
#include "MiniGame/Player.h"
#include "Mmp/DefaultMmpBackend.h"
#include "Mmp/MmpManager.h"
#include "Progression/CurrencyManager.h"
#include "Requests/RequestManager.h"
#include "Social/SocialManager.h"
#include "Sound/SoundManager.h"
#include "TrelvoManager.h"
#include "UI/Canvas.h"
#include "UI/EventSystem.h"
#include "UI/HorizontalLayoutGroup.h"
#include "UI/VerticalLayoutGroup.h"
#include "Vibration/VibrationManager.h"

namespace {

using namespace Trelvo::Corvane;
using namespace InkDojo;

// Wraps the query in a std::function, so classes without a common type can share one table. The
// instance is built only when the function is called and is destroyed after the number has been
// read; T therefore needs a default constructor.
template <class T>
std::function<int()> OrderOf() {
  return [] { return std::make_unique<T>()->HookOrder(); };
}

// Every class whose place matters, with the number it must have: the hub and
// its services before the game, the game's store, root and single instances
// in that order, the engine's canvases and event system before all of them.
TEST(HookOrderTest, EveryClassWhoseOrderMattersHasItsNumber) {
  struct Case {
    // Used only as the label in a failure message.
    const char* type;
    std::function<int()> order;
    int expected;
  };
  // The numbers step from the hub at -20 through its services to the game's store at -6, its root
  // at -2 and its single instances at -1. A class without a number of its own gets 0, and the
  // layout groups at 10000 run after those. Equal numbers promise no order between their classes.
  const Case cases[] = {
      {"Canvas", OrderOf<Engine::Canvas>(), -10000},
      {"EventSystem", OrderOf<Engine::EventSystem>(), -9000},
      {"HorizontalLayoutGroup", OrderOf<Engine::HorizontalLayoutGroup>(), 10000},
      {"VerticalLayoutGroup", OrderOf<Engine::VerticalLayoutGroup>(), 10000},
      {"TrelvoManager", OrderOf<TrelvoManager>(), -20},
      {"TrelvoDataManager", OrderOf<TrelvoDataManager>(), -15},
      {"AdsManager", OrderOf<AdsManager>(), -15},
      {"I18nResourcesManager", OrderOf<I18nResourcesManager>(), -14},
      {"MmpManager", OrderOf<MmpManager>(), -14},
      {"DefaultMmpBackend", OrderOf<DefaultMmpBackend>(), -14},
      {"AnalyticsManager", OrderOf<AnalyticsManager>(), -10},
      {"ABTestingManager", OrderOf<ABTestingManager>(), -10},
      {"GdprManager", OrderOf<GdprManager>(), -10},
      {"I18nManager", OrderOf<I18nManager>(), -10},
      {"NoInternetManager", OrderOf<NoInternetManager>(), -10},
      {"PushNotificationManager", OrderOf<PushNotificationManager>(), -10},
      {"RequestManager", OrderOf<RequestManager>(), -10},
      {"SocialManager", OrderOf<SocialManager>(), -10},
      {"SoundManager", OrderOf<SoundManager>(), -10},
      {"VibrationManager", OrderOf<VibrationManager>(), -10},
      {"DataManager", OrderOf<DataManager>(), -6},
      {"Game", OrderOf<Game>(), -2},
      {"Cam", OrderOf<Cam>(), -1},
      {"Player", OrderOf<Player>(), -1},
      {"ResourcesManager", OrderOf<ResourcesManager>(), -1},
      {"CurrencyManager", OrderOf<CurrencyManager>(), -1},
      {"any other component", OrderOf<Engine::Behaviour>(), 0},
  };
  // EXPECT lets the loop go on, so one run reports every mismatch.
  for (const Case& c : cases) EXPECT_EQ(c.order(), c.expected) << c.type;
}

}  // namespace
