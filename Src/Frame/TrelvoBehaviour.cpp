#include "Frame/TrelvoBehaviour.h"

#include <utility>

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Fight/Cam.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/ResourcesManager.h"
#include "MiniGame/Player.h"
#include "Services/Keyboard.h"
#include "TrelvoManager.h"
#include "UI/Button.h"
#include "UI/Screen.h"

namespace InkDojo {

struct TrelvoBehaviour::Slots {
  Engine::Ref<Game> game;
  Engine::Ref<DataManager> dataManager;
  Engine::Ref<ResourcesManager> resourcesManager;
  Engine::Ref<Trelvo::Corvane::TrelvoManager> trelvoManager;
  Engine::Ref<Player> player;
  Engine::Ref<Cam> cam;
};

TrelvoBehaviour::Slots& TrelvoBehaviour::Shared() {
  static Slots slots;
  return slots;
}

namespace {

// Free coroutines with by-value parameters: nothing they use can dangle
// while they wait.
Engine::Routine InvokeCallbackRoutine(float delay, std::function<void()> lambda, bool unscaleTIme) {
  co_await Engine::WaitOn(unscaleTIme ? Engine::TimeKind::Real : Engine::TimeKind::Game, delay);
  if (lambda) lambda();
}

Engine::Routine InvokeCallbackRepeatingRoutine(float delay, float repeatRate, std::function<void()> lambda,
                                               bool unscaleTIme) {
  const Engine::TimeKind kind = unscaleTIme ? Engine::TimeKind::Real : Engine::TimeKind::Game;
  co_await Engine::WaitOn(kind, delay);
  if (!lambda) co_return;
  while (true) {
    lambda();
    co_await Engine::WaitOn(kind, repeatRate);
  }
}

}  // namespace

Game* TrelvoBehaviour::game() const { return Shared().game.Get(); }
DataManager* TrelvoBehaviour::dataManager() const { return Shared().dataManager.Get(); }
ResourcesManager* TrelvoBehaviour::resourcesManager() const { return Shared().resourcesManager.Get(); }
Trelvo::Corvane::TrelvoManager* TrelvoBehaviour::trelvoManager() const { return Shared().trelvoManager.Get(); }
Player* TrelvoBehaviour::player() const { return Shared().player.Get(); }
Cam* TrelvoBehaviour::cam() const { return Shared().cam.Get(); }

void TrelvoBehaviour::SetGame(Game* value) { Shared().game = value; }
void TrelvoBehaviour::SetDataManager(DataManager* value) { Shared().dataManager = value; }
void TrelvoBehaviour::SetResourcesManager(ResourcesManager* value) { Shared().resourcesManager = value; }
void TrelvoBehaviour::SetPlayer(Player* value) { Shared().player = value; }
void TrelvoBehaviour::SetCam(Cam* value) { Shared().cam = value; }

void TrelvoBehaviour::Awake() {
  auto& hub = Shared().trelvoManager;
  if (!hub) hub = Trelvo::Corvane::TrelvoManager::instance();
}

void TrelvoBehaviour::OnApplicationQuit() { isQuitting = true; }

void TrelvoBehaviour::OnDestroy() {
  if (!isQuitting) OnDestroyNotQuitting();
}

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

float TrelvoBehaviour::ScreenScaleW() const { return static_cast<float>(Engine::Screen::width()) / REFERENCE_WIDTH; }
float TrelvoBehaviour::ScreenScaleH() const { return static_cast<float>(Engine::Screen::height()) / REFERENCE_HEIGHT; }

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

void TrelvoBehaviour::DebugLog(std::string_view message, const Engine::Object* context) {
  if (Trelvo::Corvane::TrelvoManager::IsTestBuild()) Engine::Debug::Log(message, context);
}

void TrelvoBehaviour::DebugLogWarning(std::string_view message, const Engine::Object* context) {
  if (Trelvo::Corvane::TrelvoManager::IsTestBuild()) Engine::Debug::LogWarning(message, context);
}

void TrelvoBehaviour::DebugLogError(std::string_view message, const Engine::Object* context) {
  if (Trelvo::Corvane::TrelvoManager::IsTestBuild()) Engine::Debug::LogError(message, context);
}

void TrelvoBehaviour::OpenKeyboard(std::function<void(const std::string&)> action, const std::string& text,
                                   Engine::KeyboardType keyboardType, bool autocorrection, bool multiline, bool secure,
                                   bool alert, const std::string& textPlaceholder, int characterLimit) {
  _keyboardAction = std::move(action);
  Engine::KeyboardRequest request;
  request.text = text;
  request.type = keyboardType;
  request.autocorrection = autocorrection;
  request.multiline = multiline;
  request.secure = secure;
  request.alert = alert;
  request.placeholder = textPlaceholder;
  request.characterLimit = characterLimit;
  _keyboard = Engine::Keyboard::Current().Open(request);
  if (_keyboard) StartRoutine(WaitKeyboardDone(this));
}

Engine::Routine TrelvoBehaviour::WaitKeyboardDone(Engine::Ref<TrelvoBehaviour> self) {
  while (true) {
    co_await Engine::NextFrame();
    // The routine dies with its owner, so `self` is alive whenever it resumes.
    TrelvoBehaviour* owner = self.Get();
    if (!owner || !owner->_keyboard) co_return;
    if (owner->_keyboard->active()) continue;
    if (owner->_keyboard->status() == Engine::OnScreenKeyboard::Status::Done && owner->_keyboardAction)
      owner->_keyboardAction(owner->_keyboard->text());
    co_return;
  }
}

}  // namespace InkDojo
