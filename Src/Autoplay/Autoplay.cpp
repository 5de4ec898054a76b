#include "Autoplay/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "App/EngineLoop.h"
#include "App/Trace.h"
#include "Core/GameObject.h"
#include "Core/ReflectEnum.h"
#include "Fight/EntityDamageable.h"
#include "Fight/GameLoop.h"
#include "Fight/Map.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/MenuHome.h"
#include "Frame/MenuLose.h"
#include "Frame/MenuWin.h"
#include "Input/Input.h"
#include "MiniGame/AttackTarget.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/MoveObject.h"
#include "MiniGame/ObstacleTarget.h"
#include "MiniGame/Player.h"
#include "MiniGame/TargetBase.h"
#include "MiniGame/TutorialPopup.h"
#include "Progression/BUpgrade.h"
#include "Progression/MenuUpgrade.h"
#include "Render/Screen.h"
#include "Services/DesktopAdMediation.h"
#include "Time/Time.h"
#include "UI/Button.h"
#include "UI/RectTransform.h"

namespace InkDojo {

namespace {

using States = GameStateMachine::States;

// A button must stand this many frames at the same place (menus slide in)
// before it is tapped, and taps are this far apart in real time.
constexpr int STEADY_FRAMES = 4;
constexpr int64_t TAP_INTERVAL_US = 400'000;
// Purchases on one visit of the home screen, a bound against a button that
// stays clickable after it was bought.
constexpr int MAX_BUYS_PER_VISIT = 20;
// A stroke that the game did not take (input closed again just then) is
// tried again after this long if the phase is still the drawing one.
constexpr int64_t RETRY_US = 600'000;
// How far inside the panel's edges the finger keeps.
constexpr float EDGE = 30;

float Seconds(int64_t us) { return static_cast<float>(static_cast<double>(us) * 1e-6); }

double Round2(float v) { return std::round(static_cast<double>(v) * 100) / 100; }

Engine::Vector2 ScreenCentre(const Engine::Button& button) {
  auto* rt = dynamic_cast<Engine::RectTransform*>(button.transform());
  if (!rt) {
    const Engine::Vector3 p = button.transform()->position();
    return {p.x, p.y};
  }
  const Engine::Vector2 c = rt->rect().center();
  const Engine::Vector3 w = rt->TransformPoint({c.x, c.y, 0});
  return {w.x, w.y};
}

bool OnScreen(Engine::Vector2 p) {
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Engine::Screen::width()) &&
         p.y <= static_cast<float>(Engine::Screen::height());
}

std::string_view UpgradeName(UpgradeType type) {
  for (const auto& [value, text] : Engine::ReflectEnum<UpgradeType>::names)
    if (value == type) return text;
  return "?";
}

}  // namespace

Autoplay::Autoplay(Options options)
    : _options(options), _skill(AutoplaySkill::For(options.skill)), _random(options.seed ^ 0x5eed'a070'91a7ULL) {}

float Autoplay::Uniform() { return static_cast<float>(static_cast<double>(_random() >> 11) * 0x1.0p-53); }

float Autoplay::Normal() {
  // Box-Muller on our own uniform draws, so the same seed gives the same
  // numbers with any standard library.
  const float u = std::max(Uniform(), 1e-7f), v = Uniform();
  return std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi_v<float> * v);
}

void Autoplay::BeforeInput(Engine::EngineLoop& engine) {
  Game* game = Game::Instance();
  if (!game || !game->StateMachine() || _quitAsked) return;
  Follow(*game, engine);
  if (_quitAsked) return;
  const int64_t realUs = Engine::Time::NowUs(Engine::TimeKind::Real);
  const int64_t gameUs = Engine::Time::NowUs(Engine::TimeKind::Game);
  if (_state == States::Playing)
    DrawingPhase(*game, engine.input(), gameUs);
  else
    Menus(*game, engine.input(), realUs);
}

void Autoplay::Follow(Game& game, Engine::EngineLoop& engine) {
  const States now = game.StateMachine()->currentState();
  if (now == _state) return;
  if (now == States::Win) ++_stagesWon;
  if (now == States::Home) _buysThisVisit = 0;
  if (_state == States::Playing && _down) EndStroke(engine.input());
  _inPhase = false;
  _state = now;
  if (now == States::Win && _options.stages > 0 && _stagesWon >= _options.stages) {
    Engine::Trace::Write("autoplay", {{"event", "done"}, {"stagesWon", _stagesWon}});
    _quitAsked = true;
    engine.Quit();
  }
}

void Autoplay::Menus(Game& game, Engine::Input& input, int64_t realUs) {
  // A full-screen ad stops the game's time. Headless its card closes by
  // itself; in a window it waits for its close button, which the finger
  // presses once it shows, as a player would.
  if (Engine::Time::timeScale() <= 0) {
    TapWhenSteady(AdCloseButton(), "bCloseAd", input, realUs);
    return;
  }
  switch (_state) {
    case States::Home: BuyOrPlay(game, input, realUs); break;
    case States::Win:
      if (game.menuWin) TapWhenSteady(game.menuWin->bNext.Get(), "bNext", input, realUs);
      break;
    case States::Lose:
      if (game.menuLose) TapWhenSteady(game.menuLose->bRetry.Get(), "bRetry", input, realUs);
      break;
    default: break;
  }
}

void Autoplay::BuyOrPlay(Game& game, Engine::Input& input, int64_t realUs) {
  MenuHome* home = game.menuHome.Get();
  if (!home || !home->gameObject()->activeInHierarchy()) return;
  if (MenuUpgrade* upgrades = game.menuUpgrade(); upgrades && _buysThisVisit < MAX_BUYS_PER_VISIT) {
    BUpgrade* cheapest = nullptr;
    Engine::Button* button = nullptr;
    for (const auto& ref : upgrades->bUpgrades) {
      BUpgrade* upgrade = ref.Get();
      if (!upgrade || !upgrade->gameObject()->activeInHierarchy()) continue;
      auto* b = upgrade->gameObject()->GetComponentInChildren<Engine::Button>();
      // The button is clickable exactly when it is unlocked and affordable.
      if (!b || !b->IsInteractable()) continue;
      if (!cheapest || upgrade->price() < cheapest->price()) cheapest = upgrade, button = b;
    }
    if (cheapest) {
      const int price = cheapest->price();
      const UpgradeType type = cheapest->upgradeType;
      if (TapWhenSteady(button, "bUpgrade", input, realUs)) {
        ++_buysThisVisit;
        Engine::Trace::Write(
            "autoplay",
            {{"event", "buy"}, {"upgrade", UpgradeName(type)}, {"level", cheapest->upgradeLevel()}, {"price", price}});
      }
      return;
    }
  }
  TapWhenSteady(home->bPlay.Get(), "bPlay", input, realUs);
}

Engine::Button* Autoplay::AdCloseButton() {
  Engine::EngineLoop* engine = Engine::EngineLoop::Current();
  const Engine::Scene* kept = engine ? engine->scenes().persistentScene() : nullptr;
  Engine::GameObject* close =
      kept ? kept->Find(std::string(Engine::DesktopAdMediation::SCREEN_NAME) + "/FullScreen/Card/bClose") : nullptr;
  return close && close->activeInHierarchy() ? close->GetComponent<Engine::Button>() : nullptr;
}

bool Autoplay::TapWhenSteady(Engine::Button* button, const char* name, Engine::Input& input, int64_t realUs) {
  if (!button || !button->IsInteractable()) {
    _steadyFrames = 0;
    return false;
  }
  const Engine::Vector2 at = ScreenCentre(*button);
  if (button->GetInstanceID() != _steadyButton || Engine::Vector2::Distance(at, _steadyAt) > 0.5f) {
    _steadyButton = button->GetInstanceID();
    _steadyAt = at;
    _steadyFrames = 0;
    return false;
  }
  if (++_steadyFrames < STEADY_FRAMES || realUs < _tapAllowedAtUs || !OnScreen(at)) return false;
  input.QueueDown(at);
  input.QueueUp(at);
  _tapAllowedAtUs = realUs + TAP_INTERVAL_US;
  _steadyFrames = 0;
  Engine::Trace::Write("autoplay", {{"event", "press"}, {"button", name}});
  return true;
}

void Autoplay::DrawingPhase(Game& game, Engine::Input& input, int64_t gameUs) {
  GameLoop* loop = game.gameLoop.Get();
  MiniGamePanel* panel = game.miniGamePanel();
  Player* player = game.player().Get();
  const bool drawing = loop && panel && player && loop->currentState() == GameLoopStates::MiniGame &&
                       panel->gameObject()->activeInHierarchy();
  if (!drawing) {
    if (_down) EndStroke(input);
    _inPhase = false;
    return;
  }
  if (!_inPhase) {
    _inPhase = true;
    _stroked = false;
    _openSinceUs = -1;
    _seen.clear();
    _reaction = std::max(0.05f, _skill.reactionSeconds * (0.7f + 0.6f * Uniform()));
  }
  // Where each dot starts, relative to its preset: movers are read from it.
  for (const auto& ref : panel->targets)
    if (TargetBase* dot = ref.Get(); dot && !_seen.contains(dot->GetInstanceID()))
      _seen[dot->GetInstanceID()] = {dot->transform()->localPosition(), gameUs};

  if (_down) {
    Draw(*player, input, gameUs);
    return;
  }
  if (_stroked) {
    // Taken by the game, the stroke moved the fight on; still drawing means
    // it was not, so it is drawn again.
    if (gameUs - _strokeEndedUs > RETRY_US) _stroked = false, _openSinceUs = -1;
    return;
  }
  Engine::Button* ok = nullptr;
  if (TutorialPopup* popup = panel->tutorialPopup.Get(); popup && popup->gameObject()->activeInHierarchy())
    ok = popup->gameObject()->GetComponentInChildren<Engine::Button>();
  if (ok && ok->IsInteractable()) {
    _openSinceUs = -1;
    TapWhenSteady(ok, "bOk", input, Engine::Time::NowUs(Engine::TimeKind::Real));
    return;
  }
  // Input may open while the panel is still sliding in, the dots with it:
  // the finger waits until they stand where they will be drawn.
  const Engine::Vector3 at = panel->transform()->position();
  _panelSteadyFrames = Engine::Vector3::Distance(at, _panelAt) < 0.01f ? _panelSteadyFrames + 1 : 0;
  _panelAt = at;
  if (player->blockTouch || player->isTouching || _panelSteadyFrames < STEADY_FRAMES) {
    _openSinceUs = -1;
    return;
  }
  if (_openSinceUs < 0) _openSinceUs = gameUs;
  if (Seconds(gameUs - _openSinceUs) < _reaction) return;
  Plan(game, *panel, gameUs);
  _stroked = true;
  _down = true;
  _pointerDown = false;
  _strokeStartUs = gameUs;
  Draw(*player, input, gameUs);
}

void Autoplay::Draw(Player& player, Engine::Input& input, int64_t gameUs) {
  const float t = Seconds(gameUs - _strokeStartUs);
  if (_path.empty()) {
    EndStroke(input);
    return;
  }
  if (t < _path.front().time) return;  // a planned wait before the first touch
  const Engine::Vector2 p = StrokePlanner::PositionAt(_path, t);
  if (!_pointerDown) {
    _finger = p;
    input.QueueDown(p);
    _pointerDown = true;
    return;
  }
  // The game ended the stroke itself (finisher, obstacle, time up), or did
  // not take it.
  if (!player.isTouching || t > _path.back().time) {
    EndStroke(input);
    return;
  }
  _finger = p;
  input.QueueMove(p);
}

void Autoplay::EndStroke(Engine::Input& input) {
  if (_pointerDown) input.QueueUp(_finger);
  _down = false;
  _pointerDown = false;
  _strokeEndedUs = Engine::Time::NowUs(Engine::TimeKind::Game);
}

std::vector<PlannedDot> Autoplay::ReadDots(MiniGamePanel& panel, int64_t gameUs, std::vector<int>& skipped) {
  std::vector<PlannedDot> dots;
  for (const auto& ref : panel.targets) {
    TargetBase* target = ref.Get();
    if (!target || !target->gameObject()->activeInHierarchy()) continue;
    PlannedDot dot;
    if (dynamic_cast<AttackTarget*>(target)) {
      if (target->touchLeft <= 0) continue;
      dot.kind = PlannedDot::Kind::Attack;
      dot.touches = target->touchLeft;
    } else if (dynamic_cast<ObstacleTarget*>(target)) {
      dot.kind = PlannedDot::Kind::Obstacle;
    } else {
      continue;  // a plain dot does nothing to the stroke
    }
    dot.radius = target->targetRadius;
    const Engine::Vector3 now = target->transform()->position();
    dot.rest = {now.x, now.y};
    MoveObject* mover = target->gameObject()->GetComponent<MoveObject>();
    Engine::Transform* parent = target->transform()->parent();
    auto seen = _seen.find(target->GetInstanceID());
    if (mover && mover->enabled() && parent && seen != _seen.end() && mover->moveCycleDuration > 0 &&
        mover->axis * mover->moveAmplitude != Engine::Vector3{}) {
      const Engine::Vector3 origin = parent->TransformPoint({0, 0, 0});
      const Engine::Vector3 far = parent->TransformPoint(mover->axis * mover->moveAmplitude);
      const Engine::Vector3 rest = parent->TransformPoint(seen->second.local);
      dot.rest = {rest.x, rest.y};
      dot.travel = {far.x - origin.x, far.y - origin.y};
      dot.legSeconds = mover->moveCycleDuration;
      // The phase that puts the dot where it is now, nearest to the time
      // since it was first seen (the mover started a frame or so before).
      const float elapsed = Seconds(gameUs - seen->second.timeUs);
      float best = elapsed, bestError = std::numeric_limits<float>::max();
      for (int i = -120; i <= 120; ++i) {
        dot.phaseSeconds = elapsed + static_cast<float>(i) * 0.0005f;
        const float error = Engine::Vector2::Distance(dot.PositionAt(0), {now.x, now.y});
        if (error < bestError - 1e-3f) bestError = error, best = dot.phaseSeconds;
      }
      dot.phaseSeconds = best + _skill.predictionError * Normal();
    }
    if (dot.kind == PlannedDot::Kind::Attack && Uniform() < _skill.missChance) {
      dot.skip = true;
      skipped.push_back(static_cast<int>(dots.size()));
    }
    dots.push_back(dot);
  }
  return dots;
}

void Autoplay::Plan(Game& game, MiniGamePanel& panel, int64_t gameUs) {
  std::vector<int> skipped;
  const std::vector<PlannedDot> dots = ReadDots(panel, gameUs, skipped);
  StrokePlanner::Settings settings;
  settings.speed = _skill.speed;
  settings.frameSeconds = std::max(Engine::Time::deltaTime(), 1e-3f);
  settings.clearance = _skill.clearance;
  // The finger stays on the panel, away from the screen's buttons around it.
  const float w = static_cast<float>(Engine::Screen::width()), h = static_cast<float>(Engine::Screen::height());
  settings.boundsMin = {EDGE, EDGE};
  settings.boundsMax = {w - EDGE, h - EDGE};
  if (auto* rt = dynamic_cast<Engine::RectTransform*>(panel.transform())) {
    const Engine::Rect r = rt->rect();
    const Engine::Vector3 a = rt->TransformPoint({r.xMin(), r.yMin(), 0}),
                          b = rt->TransformPoint({r.xMax(), r.yMax(), 0});
    settings.boundsMin = {std::max(settings.boundsMin.x, std::min(a.x, b.x) + EDGE),
                          std::max(settings.boundsMin.y, std::min(a.y, b.y) + EDGE)};
    settings.boundsMax = {std::min(settings.boundsMax.x, std::max(a.x, b.x) - EDGE),
                          std::min(settings.boundsMax.y, std::max(a.y, b.y) - EDGE)};
  }
  const StrokePlanner::Plan plan = StrokePlanner::Make(dots, settings);
  _path = plan.points;
  if (_path.empty()) {
    // Nothing aimed at: a short scribble somewhere on the panel.
    const Engine::Vector2 lo = settings.boundsMin, hi = settings.boundsMax;
    const Engine::Vector2 a{lo.x + Uniform() * (hi.x - lo.x), lo.y + Uniform() * (hi.y - lo.y)};
    const Engine::Vector2 b = a + Engine::Vector2{Normal(), Normal()} * 40;
    _path = {{a, 0}, {b, 0.3f}};
  } else if (_skill.jitter > 0) {
    // One error per point the finger aims at; a rest keeps its point's error.
    Engine::Vector2 offset, last{std::numeric_limits<float>::quiet_NaN(), 0};
    for (TimedPoint& p : _path) {
      if (!(p.position == last)) offset = Engine::Vector2{Normal(), Normal()} * _skill.jitter;
      last = p.position;
      p.position += offset;
    }
  }
  const Map* map = game.map.Get();
  const EntityDamageable* fighter = game.player() ? game.player()->damageable.Get() : nullptr;
  int attack = 0, obstacles = 0;
  for (const PlannedDot& d : dots) (d.kind == PlannedDot::Kind::Attack ? attack : obstacles)++;
  Engine::Trace::Write("autoplay", {{"event", "plan"},
                                    {"skill", Round2(_skill.skill)},
                                    {"stage", game.dataManager() ? game.dataManager()->GetLevel() : 0},
                                    {"wave", map ? map->currentWave : -1},
                                    {"attack", attack},
                                    {"obstacles", obstacles},
                                    {"skipped", skipped.size()},
                                    {"unreachable", plan.unreachable},
                                    {"visits", plan.order.size()},
                                    {"points", _path.size()},
                                    {"seconds", Round2(_path.back().time)},
                                    {"timer", Round2(panel.totalTime())},
                                    {"hp", fighter ? fighter->currentHP() : 0},
                                    {"maxHp", fighter ? fighter->maxHP() : 0}});
}

}  // namespace InkDojo
