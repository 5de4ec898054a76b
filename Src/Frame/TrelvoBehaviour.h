#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Core/Behaviour.h"
#include "Core/Event.h"
#include "Core/Ref.h"
#include "Frame/ScreenScale.h"
#include "Services/KeyboardType.h"
#include "Time/Routine.h"

namespace Engine {
class Button;
}

namespace Trelvo::Corvane {
class TrelvoManager;
}

namespace InkDojo {

class Cam;
class DataManager;
class Game;
class Player;
class ResourcesManager;

// Base of every game component. It gives each component the shared
// references to the game's single instances, the show/hide pair of menus and
// panels, delayed callbacks on the engine's routines, a quit-aware destroy
// notification and logging that is silent outside test builds. The screen
// scale (ScreenScale) and the on-screen keyboard (KeyboardPrompt) live in
// small classes of their own; the base only hands them on.
//
// The shared references are program-wide slots. Each owner stores itself in
// its own creation hook, early by its hook order (DataManager -6, Game -2,
// Cam, Player, ResourcesManager -1), so ordinary components (order 0) may
// read them from their creation hooks on. They are weak: a destroyed owner
// reads as empty until the next one of its kind wakes. The hub is read from
// its own slot, filled before the first scene loads.
class TrelvoBehaviour : public Engine::Behaviour {
 public:
  // Handles, so that this base names its owners without including them
  // (they derive from it); a caller that uses one includes its header.
  const Engine::Ref<Game>& game() const;
  const Engine::Ref<DataManager>& dataManager() const;
  const Engine::Ref<ResourcesManager>& resourcesManager() const;
  Trelvo::Corvane::TrelvoManager* trelvoManager() const;
  const Engine::Ref<Player>& player() const;
  const Engine::Ref<Cam>& cam() const;

  // Menus and panels override these to animate and refresh their texts after
  // the base (de)activation.
  virtual void Display();
  virtual void Hide();

  // Runs `lambda` once after `delay` seconds, on game time or (`unscaleTIme`)
  // real time. Never inside this call, not even for a delay of 0. The
  // routine belongs to this component: deactivating or destroying its object
  // cancels the callback for good.
  Engine::RoutineHandle InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme = false);
  // Runs `lambda` after `delay`, then every `repeatRate` seconds until stopped.
  Engine::RoutineHandle InvokeCallbackRepeating(float delay, float repeatRate, std::function<void()> lambda,
                                                bool unscaleTIme = false);

  // The current screen against the 1248 x 2688 reference.
  float ScreenScaleW() const { return ScreenScale::Width(); }
  float ScreenScaleH() const { return ScreenScale::Height(); }

  // Written to the engine's log unchanged, only in a test build.
  static void DebugLog(std::string_view message, const Engine::Object* context = nullptr);
  static void DebugLogWarning(std::string_view message, const Engine::Object* context = nullptr);
  static void DebugLogError(std::string_view message, const Engine::Object* context = nullptr);
  static bool IsTestBuild();

  // Runs `action` on every click of `button` for as long as the returned
  // connection lives; keep it as a member and the subscription ends with
  // this component. A missing button is a scene error, logged naming this
  // component's type and `field`; the connection is then empty.
  Engine::Connection Bind(const Engine::Ref<Engine::Button>& button, std::string_view field,
                          std::function<void()> action);

  // Opens the on-screen keyboard; once the player confirms, `action` gets the
  // typed text. Cancelling, losing focus or a keyboard that cannot open calls
  // nothing; deactivating or destroying this component stops the wait.
  void OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text,
                    Engine::KeyboardType keyboardType = Engine::KeyboardType::Default, bool autocorrection = true,
                    bool multiline = false, bool secure = false, bool alert = false,
                    const std::string& textPlaceholder = "", int characterLimit = 0);

 protected:
  // Overrides call the base first; it has nothing of its own to do today.
  void Awake() override;
  // Overrides call the base too.
  void OnDestroy() override;
  // Destroyed while the application keeps running. The application's own
  // quitting state decides, so a component on a hidden object, which hears
  // no quit notice, is told apart the same way.
  virtual void OnDestroyNotQuitting() {}

  // Only the owners call these, from their creation hooks.
  static void SetGame(Engine::Ref<Game> value);
  static void SetDataManager(Engine::Ref<DataManager> value);
  static void SetResourcesManager(Engine::Ref<ResourcesManager> value);
  static void SetPlayer(Engine::Ref<Player> value);
  static void SetCam(Engine::Ref<Cam> value);

 private:
  struct Slots;
  static Slots& Shared();
};

}  // namespace InkDojo
