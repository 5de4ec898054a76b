/*
 * Gives game tests a complete, wired scene without loading a scene file. A test calls StartGame,
 * which starts the hub and then lets BuildScene create the objects, connect them and store
 * pointers to them in the protected fields. Derived fixtures and the small readers State, MapName
 * and StoredInt work on that scene. The scene pointers are null until StartGame has run, so State
 * and MapName must not be called earlier.
 */
#pragma once

#include <memory>
#include <string>

#include "Anim/Animator.h"
#include "Core/GameObject.h"
#include "Core/Lifecycle.h"
#include "Core/Prefab.h"
#include "Corvane/CorvaneTest.h"
#include "Fight/Cam.h"
#include "Fight/EntityDamageable.h"
#include "Fight/EntityDamager.h"
#include "Fight/GameLoop.h"
#include "Fight/Map.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/GameComponents.h"
#include "Frame/GameStateMachine.h"
#include "Frame/MapCount.h"
#include "Frame/MenuGame.h"
#include "Frame/MenuHome.h"
#include "Frame/MenuLose.h"
#include "Frame/MenuWin.h"
#include "Frame/ResourcesManager.h"
#include "Frame/Shortcut.h"
#include "MiniGame/Player.h"
#include "Progression/BUpgrade.h"
#include "Progression/CurrencyItem.h"
#include "Progression/CurrencyManager.h"
#include "Progression/MenuUpgrade.h"
#include "Render/Camera.h"
#include "Render/Screen.h"
#include "Resources/Resources.h"
#include "UI/Button.h"
#include "UI/Image.h"
#include "UI/Slider.h"
#include "UI/Text.h"

namespace GameTesting {

// One installation per test (a fresh data folder and store, the hub of the
// service layer) and the game scene built in code in one creation batch, so
// the hooks run in hook order as in a scene load. The stage templates are the
// shipped ones.
class GameTest : public CorvaneTesting::CorvaneTest {
 protected:
  void SetUp() override {
    CorvaneTest::SetUp();
    // A fixed screen size makes positions and scales the same in each test. It is set before any
    // scene object exists.
    Engine::Screen::SetResolution(1080, 2340);
    // Makes the game's component types known to the engine before templates that name them are
    // used.
    InkDojo::RegisterGameComponents();
  }
  void TearDown() override {
    CorvaneTest::TearDown();
    // Reset only after the base class has taken its part down, so the size doesn't change under a
    // running scene.
    Engine::Screen::Reset();
  }

  // A run: the hub, then the game scene. Start hooks run in the first frame.
  void StartGame(int numberMaps = 10, int restartIndex = 3) {
    // The hub must exist first, since game components pick it up in their creation hook.
    StartRun();
    BuildScene(numberMaps, restartIndex);
  }

  template <class T>
  static T* Add(Engine::GameObject* go) {
    // The game object owns the new component; the caller gets a plain pointer that is valid only
    // as long as the object lives.
    return go->AddComponent<T>();
  }

  static Engine::Button* AddButton(const std::string& name, Engine::Transform* parent) {
    return Engine::GameObject::Create(name, parent)->AddComponent<Engine::Button>();
  }
  static Engine::Text* AddText(const std::string& name, Engine::Transform* parent) {
    return Engine::GameObject::Create(name, parent)->AddComponent<Engine::Text>();
  }

  void BuildScene(int numberMaps, int restartIndex) {
    using Engine::GameObject;
    // Holds the creation hooks back until the end of this function. That is why fields can be
    // assigned after AddComponent: a hook that reads home->bPlay or game->menuHome finds it filled
    // in. Without the batch, hooks would run during construction, in the order of the calls below
    // and with fields still null.
    Engine::Lifecycle::CreationScope batch;
    GameObject* root = GameObject::Create("Game");
    machine = Add<InkDojo::GameStateMachine>(root);
    loop = Add<InkDojo::GameLoop>(root);
    game = Add<InkDojo::Game>(root);

    GameObject* store = GameObject::Create("DataManager");
    // The data store and the resources share one object, but their hooks still run by hook order:
    // DataManager at -6, ResourcesManager at -1.
    data = Add<InkDojo::DataManager>(store);
    resources = Add<InkDojo::ResourcesManager>(store);
    resources->mapCount = std::make_shared<InkDojo::MapCount>();
    // Both values come from StartGame, 10 and 3 by default, so a test can choose a short map list
    // or another restart index.
    resources->mapCount->numberMaps = numberMaps;
    resources->ignoreFirstMapRandom = restartIndex;

    GameObject* camObject = GameObject::Create("Main Camera");
    camera = Add<Engine::Camera>(camObject);
    cam = Add<InkDojo::Cam>(camObject);
    // The game's camera component drives the engine camera on the same object.
    cam->trelvoCamera = camera;
    cam->cameraPositionOnDojo = {0, 1, -10};
    cam->cameraPositionOnFight = {0, 3, -10};

    player = Add<InkDojo::Player>(GameObject::Create("Player"));
    // The fighter's health and attack, and the animator both drive.
    Add<InkDojo::EntityDamageable>(player->gameObject())->maxHPBase = 100;
    Add<InkDojo::EntityDamager>(player->gameObject());
    // The animator sits on a child of the player, not on the player itself.
    Add<Engine::Animator>(GameObject::Create("Rig", player->transform()));

    GameObject* walletObject = GameObject::Create("Wallet");
    wallet = Add<InkDojo::CurrencyManager>(walletObject);
    // Gold is the only currency set up here, as an item next to its manager.
    Add<InkDojo::CurrencyItem>(walletObject)->currencyType = InkDojo::CurrencyType::Gold;

    GameObject* canvas = GameObject::Create("Canvas");
    home = Add<InkDojo::MenuHome>(GameObject::Create("MenuHome", canvas->transform()));
    home->bPlay = AddButton("bPlay", home->transform());
    home->bSetting = AddButton("bSetting", home->transform());
    home->tLevel = AddText("tLevel", home->transform());
    upgrades = Add<InkDojo::MenuUpgrade>(GameObject::Create("MenuUpgrade", home->transform()));
    // One button for each listed type. All of them are named \"bUpgrade\", so tests must tell them
    // apart by upgradeType or by their index in bUpgrades, which follows this list.
    for (InkDojo::UpgradeType type : {InkDojo::UpgradeType::LongerTimer, InkDojo::UpgradeType::HealthUp,
                                      InkDojo::UpgradeType::GoldEarningsUp, InkDojo::UpgradeType::AttackUp}) {
      auto* button = Add<InkDojo::BUpgrade>(GameObject::Create("bUpgrade", upgrades->transform()));
      button->upgradeType = type;
      upgrades->bUpgrades.emplace_back(button);
    }
    home->menuUpgrade = upgrades;
    menuGame = Add<InkDojo::MenuGame>(GameObject::Create("MenuGame", canvas->transform()));
    menuGame->bBack = AddButton("bBack", menuGame->transform());
    menuGame->bSetting = AddButton("bSetting", menuGame->transform());
    menuGame->tLevel = AddText("tLevel", menuGame->transform());
    menuGame->iGold = GameObject::Create("iGold", menuGame->transform())->AddComponent<Engine::Image>();
    menuGame->iBoss = GameObject::Create("iBoss", menuGame->transform())->AddComponent<Engine::Image>();
    menuGame->progressionGauge = GameObject::Create("Gauge", menuGame->transform())->AddComponent<Engine::Slider>();
    menuGame->separatorParent = GameObject::Create("Separators", menuGame->transform())->transform();
    // A template made in memory with nothing but a name, enough for counting or finding its
    // clones.
    menuGame->separator =
        std::make_shared<Engine::Prefab>(Engine::Json{{"name", "Separator"}}, "Separator.prefab.json");
    win = Add<InkDojo::MenuWin>(GameObject::Create("MenuWin", canvas->transform()));
    win->bNext = AddButton("bNext", win->transform());
    win->tResults = AddText("tResults", win->transform());
    lose = Add<InkDojo::MenuLose>(GameObject::Create("MenuLose", canvas->transform()));
    lose->bRetry = AddButton("bRetry", lose->transform());
    coins = GameObject::Create("Coins", canvas->transform())->transform();
    shortcut = Add<InkDojo::Shortcut>(GameObject::Create("Shortcut"));

    // The root gets its menus, coin parent and coin template last, when they have all been
    // created, and still inside the batch.
    game->menuHome = home;
    game->menuGame = menuGame;
    game->menuWin = win;
    game->menuLose = lose;
    game->coinParent = coins;
    game->coinPrefab = std::make_shared<Engine::Prefab>(Engine::Json{{"name", "Coin"}}, "Coin.prefab.json");
  }

  InkDojo::GameStateMachine::States State() const { return machine->currentState(); }
  // Gives an empty string when no map is placed, so a test can compare names without a null check
  // first.
  std::string MapName() const { return game->map ? game->map->gameObject()->name : std::string(); }
  // The unusual fallback tells a key that was never stored from one that holds 0.
  static int StoredInt(const std::string& key, int fallback = -999) {
    return Trelvo::Corvane::ADataManager::GetInt(key, fallback);
  }

  // None of these pointers own anything. They are filled by BuildScene and must not be used once
  // the engine has been torn down.
  InkDojo::Game* game = nullptr;
  InkDojo::GameStateMachine* machine = nullptr;
  InkDojo::GameLoop* loop = nullptr;
  InkDojo::DataManager* data = nullptr;
  InkDojo::ResourcesManager* resources = nullptr;
  InkDojo::Cam* cam = nullptr;
  Engine::Camera* camera = nullptr;
  InkDojo::Player* player = nullptr;
  InkDojo::CurrencyManager* wallet = nullptr;
  InkDojo::MenuHome* home = nullptr;
  InkDojo::MenuUpgrade* upgrades = nullptr;
  InkDojo::MenuGame* menuGame = nullptr;
  InkDojo::MenuWin* win = nullptr;
  InkDojo::MenuLose* lose = nullptr;
  Engine::Transform* coins = nullptr;
  InkDojo::Shortcut* shortcut = nullptr;
};

}  // namespace GameTesting
