/*
 * Gives the game's components their common ground: shared slots, delayed calls, show and hide,
 * button wiring, test-build logging and a keyboard prompt. The slots exist once per run, so what
 * one component sets is what the others read. An owner such as ResourcesManager fills its slot in
 * its own Awake, so readers must expect an empty slot before that. Delayed calls run as routines
 * started on the calling component.
 */
#include "Frame/TrelvoBehaviour.h"

#include <utility>

#include "App/Application.h"
#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Frame/KeyboardPrompt.h"
#include "TrelvoManager.h"
#include "UI/Button.h"

namespace InkDojo {

// These are weak handles: a slot does not keep its object alive and reads as empty once the object
// is destroyed.
struct TrelvoBehaviour::Slots {
  Engine::Ref<Game> game;
  Engine::Ref<DataManager> dataManager;
  Engine::Ref<ResourcesManager> resourcesManager;
  Engine::Ref<Player> player;
  Engine::Ref<Cam> cam;
};

// One set per run: a new EngineLoop starts with every slot empty.
TrelvoBehaviour::Slots& TrelvoBehaviour::Shared() { return Engine::EngineLoop::RunLocal<Slots>(); }

namespace {

// Free coroutines with by-value parameters: nothing they use can dangle
// while they wait.
Engine::Routine InvokeCallbackRoutine(float delay, std::function<void()> lambda, bool unscaleTIme) {
  // The flag picks the clock: a real-time wait keeps its pace when game time is scaled.
  co_await Engine::WaitOn(unscaleTIme ? Engine::TimeKind::Real : Engine::TimeKind::Game, delay);
  if (lambda) lambda();
}

Engine::Routine InvokeCallbackRepeatingRoutine(float delay, float repeatRate, std::function<void()> lambda,
                                               bool unscaleTIme) {
  const Engine::TimeKind kind = unscaleTIme ? Engine::TimeKind::Real : Engine::TimeKind::Game;
  co_await Engine::WaitOn(kind, delay);
  // An empty function ends the routine after the first wait, because calling it in the loop would
  // throw.
  if (!lambda) co_return;
  // The loop has no end of its own. With a delay of 1 and a rate of 0.5 the calls fall at about 1,
  // 1.5 and 2 seconds; each new wait starts only after the call returns.
  while (true) {
    lambda();
    co_await Engine::WaitOn(kind, repeatRate);
  }
}

}  // namespace

const Engine::Ref<Game>& TrelvoBehaviour::game() const { return Shared().game; }
const Engine::Ref<DataManager>& TrelvoBehaviour::dataManager() const { return Shared().dataManager; }
const Engine::Ref<ResourcesManager>& TrelvoBehaviour::resourcesManager() const { return Shared().resourcesManager; }
// The hub's own slot: the one place that holds it.
Trelvo::Corvane::TrelvoManager* TrelvoBehaviour::trelvoManager() const {
  return Trelvo::Corvane::TrelvoManager::instance();
}
const Engine::Ref<Player>& TrelvoBehaviour::player() const { return Shared().player; }
const Engine::Ref<Cam>& TrelvoBehaviour::cam() const { return Shared().cam; }

void TrelvoBehaviour::SetGame(Engine::Ref<Game> value) { Shared().game = std::move(value); }
void TrelvoBehaviour::SetDataManager(Engine::Ref<DataManager> value) { Shared().dataManager = std::move(value); }
void TrelvoBehaviour::SetResourcesManager(Engine::Ref<ResourcesManager> value) {
  Shared().resourcesManager = std::move(value);
}
void TrelvoBehaviour::SetPlayer(Engine::Ref<Player> value) { Shared().player = std::move(value); }
void TrelvoBehaviour::SetCam(Engine::Ref<Cam> value) { Shared().cam = std::move(value); }

// Fills no slot, so an owner has to register itself in its override, as ResourcesManager does.
void TrelvoBehaviour::Awake() {}

// Cleanup in OnDestroyNotQuitting is skipped while the application quits. An override of OnDestroy
// loses that check unless it calls this one.
void TrelvoBehaviour::OnDestroy() {
  if (!Engine::Application::isQuitting()) OnDestroyNotQuitting();
}

// Switches the whole object on, not just this component. MenuHome and MenuWin call this first and
// fill in their texts afterwards.
void TrelvoBehaviour::Display() {
  if (gameObject()) gameObject()->SetActive(true);
}

void TrelvoBehaviour::Hide() {
  if (gameObject()) gameObject()->SetActive(false);
}

Engine::RoutineHandle TrelvoBehaviour::InvokeCallback(float delay, std::function<void()> lambda, bool unscaleTIme) {
  return StartRoutine(InvokeCallbackRoutine(delay, std::move(lambda), unscaleTIme));
}

Engine::RoutineHandle TrelvoBehaviour::InvokeCallbackRepeating(float delay, float repeatRate,
                                                               std::function<void()> lambda, bool unscaleTIme) {
  return StartRoutine(InvokeCallbackRepeatingRoutine(delay, repeatRate, std::move(lambda), unscaleTIme));
}

// Hands the click connection to the caller to keep. An unset button is logged and gives an empty
// connection, so the rest of the caller's Start still runs.
Engine::Connection TrelvoBehaviour::Bind(const Engine::Ref<Engine::Button>& button, std::string_view field,
                                         std::function<void()> action) {
  if (!button) {
    std::string type = TypeName();
    Engine::Debug::LogError(
        fmt::format("{}: {} is not set; the button does nothing", type.empty() ? name : type, field), this);
    return {};
  }
  return button->onClick.Connect(std::move(action));
}

bool TrelvoBehaviour::IsTestBuild() { return Trelvo::Corvane::TrelvoManager::IsTestBuild(); }

// Outside a test build the message is dropped, but the caller has already built it, so costly
// formatting is still paid for.
void TrelvoBehaviour::DebugLog(std::string_view message, const Engine::Object* context) {
  if (Trelvo::Corvane::TrelvoManager::IsTestBuild()) Engine::Debug::Log(message, context);
}

void TrelvoBehaviour::DebugLogWarning(std::string_view message, const Engine::Object* context) {
  if (Trelvo::Corvane::TrelvoManager::IsTestBuild()) Engine::Debug::LogWarning(message, context);
}

// Errors sent here show in test builds only. Those that must show in other builds go to
// Engine::Debug directly, as in Bind.
void TrelvoBehaviour::DebugLogError(std::string_view message, const Engine::Object* context) {
  if (Trelvo::Corvane::TrelvoManager::IsTestBuild()) Engine::Debug::LogError(message, context);
}

// Gathers the options into one request and checks none of them: an empty text or a limit of 0 is
// passed on as given.
void TrelvoBehaviour::OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text,
                                   Engine::KeyboardType keyboardType, bool autocorrection, bool multiline, bool secure,
                                   bool alert, const std::string& textPlaceholder, int characterLimit) {
  Engine::KeyboardRequest request;
  request.text = text;
  request.type = keyboardType;
  request.autocorrection = autocorrection;
  request.multiline = multiline;
  request.secure = secure;
  request.alert = alert;
  request.placeholder = textPlaceholder;
  request.characterLimit = characterLimit;
  KeyboardPrompt::Open(*this, std::move(action), request);
}

}  // namespace InkDojo
