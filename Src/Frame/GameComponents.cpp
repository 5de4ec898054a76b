/*
 * Ties each of the game's component classes to a string name in the engine's registry, in one flat
 * run of calls. The work is done at start-up: GameLauncher::Start makes this call before DemoScene
 * adds its components and before LoadScene. It does so for the full game and for a scene shown on
 * its own, whereas the service components are registered for the full game alone. A new component
 * needs its header included here as well as an entry in the list, because Register is a template
 * on the class.
 */
#include "Frame/GameComponents.h"

#include "Core/ComponentRegistry.h"
#include "Fight/Cam.h"
#include "Fight/EnemyBehaviour.h"
#include "Fight/EntityDamageable.h"
#include "Fight/EntityDamager.h"
#include "Fight/GameLoop.h"
#include "Fight/HealthBar.h"
#include "Fight/HitFloatingText.h"
#include "Fight/LootBox.h"
#include "Fight/Map.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/GameResults.h"
#include "Frame/GameStateMachine.h"
#include "Frame/MenuGame.h"
#include "Frame/MenuHome.h"
#include "Frame/MenuLose.h"
#include "Frame/MenuWin.h"
#include "Frame/ResourcesManager.h"
#include "Frame/Shortcut.h"
#include "MiniGame/AttackTarget.h"
#include "MiniGame/BrushPainterUI.h"
#include "MiniGame/MiniGameMap.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/MoveObject.h"
#include "MiniGame/ObstacleTarget.h"
#include "MiniGame/Player.h"
#include "MiniGame/TargetBase.h"
#include "MiniGame/TrackMouse.h"
#include "MiniGame/TutorialPopup.h"
#include "MiniGame/UILineRendererPaint.h"
#include "Progression/BUpgrade.h"
#include "Progression/CurrencyButton.h"
#include "Progression/CurrencyDisplay.h"
#include "Progression/CurrencyDisplayAlone.h"
#include "Progression/CurrencyItem.h"
#include "Progression/CurrencyManager.h"
#include "Progression/DojoLevelGauge.h"
#include "Progression/DojoLevelUpFeedback.h"
#include "Progression/DojoManager.h"
#include "Progression/MenuUpgrade.h"
#include "Progression/SkinSetter.h"

namespace InkDojo {

// In each entry the string equals the class name, but the compiler does not check that the two
// agree. Renaming a class therefore leaves its string as it was, and scenes that name the
// component depend on the string. Change a string together with the content that uses it.
void RegisterGameComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<Game>("Game");
  // The machine alone is registered. Its state objects are not components: its constructor builds
  // them, so a new state needs no entry here.
  ComponentRegistry::Register<GameStateMachine>("GameStateMachine");
  ComponentRegistry::Register<DataManager>("DataManager");
  ComponentRegistry::Register<ResourcesManager>("ResourcesManager");
  ComponentRegistry::Register<Cam>("Cam");
  ComponentRegistry::Register<GameLoop>("GameLoop");
  ComponentRegistry::Register<Map>("Map");
  ComponentRegistry::Register<EntityDamageable>("EntityDamageable");
  ComponentRegistry::Register<EntityDamager>("EntityDamager");
  ComponentRegistry::Register<EnemyBehaviour>("EnemyBehaviour");
  ComponentRegistry::Register<LootBox>("LootBox");
  ComponentRegistry::Register<HealthBar>("HealthBar");
  ComponentRegistry::Register<HitFloatingText>("HitFloatingText");
  ComponentRegistry::Register<Player>("Player");
  ComponentRegistry::Register<MiniGamePanel>("MiniGamePanel");
  // The base and the specific targets each have an entry, since a Register call names exactly one
  // class and does not bring in related ones.
  ComponentRegistry::Register<TargetBase>("TargetBase");
  ComponentRegistry::Register<AttackTarget>("AttackTarget");
  ComponentRegistry::Register<ObstacleTarget>("ObstacleTarget");
  ComponentRegistry::Register<MoveObject>("MoveObject");
  ComponentRegistry::Register<MiniGameMap>("MiniGameMap");
  ComponentRegistry::Register<TutorialPopup>("TutorialPopup");
  ComponentRegistry::Register<TrackMouse>("TrackMouse");
  ComponentRegistry::Register<UILineRendererPaint>("UILineRendererPaint");
  ComponentRegistry::Register<BrushPainterUI>("BrushPainterUI");
  ComponentRegistry::Register<CurrencyManager>("CurrencyManager");
  ComponentRegistry::Register<CurrencyItem>("CurrencyItem");
  ComponentRegistry::Register<MenuHome>("MenuHome");
  ComponentRegistry::Register<MenuGame>("MenuGame");
  ComponentRegistry::Register<MenuWin>("MenuWin");
  ComponentRegistry::Register<MenuLose>("MenuLose");
  // Registered although it has no fields or behaviour, so that an object in a scene can carry it
  // as a marker.
  ComponentRegistry::Register<GameResults>("GameResults");
  ComponentRegistry::Register<Shortcut>("Shortcut");
  ComponentRegistry::Register<MenuUpgrade>("MenuUpgrade");
  ComponentRegistry::Register<BUpgrade>("BUpgrade");
  ComponentRegistry::Register<CurrencyDisplay>("CurrencyDisplay");
  ComponentRegistry::Register<CurrencyDisplayAlone>("CurrencyDisplayAlone");
  ComponentRegistry::Register<CurrencyButton>("CurrencyButton");
  ComponentRegistry::Register<DojoManager>("DojoManager");
  ComponentRegistry::Register<DojoLevelGauge>("DojoLevelGauge");
  ComponentRegistry::Register<DojoLevelUpFeedback>("DojoLevelUpFeedback");
  ComponentRegistry::Register<SkinSetter>("SkinSetter");
}

}  // namespace InkDojo
