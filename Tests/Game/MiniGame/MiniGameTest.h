/*
 * Builds a drawing panel and dot presets from JSON, lays them out through the running game and
 * feeds pointer events to them frame by frame. StartMiniGame has to come first, since it creates
 * the panel that the lookups and OpenPanel dereference. OpenPanel then puts a preset into the map
 * and displays it, after which Down, Move and Up act on positions read with At. Dots are addressed
 * by their index in the panel's target list, and panel parts are found by the object names that
 * the panel's JSON gives them.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Instantiator.h"
#include "Fight/GameLoopStates.h"
#include "Game/GameTest.h"
#include "Input/Input.h"
#include "MiniGame/AttackTarget.h"
#include "MiniGame/MiniGameMap.h"
#include "MiniGame/MiniGamePanel.h"
#include "MiniGame/MoveObject.h"
#include "MiniGame/ObstacleTarget.h"
#include "MiniGame/TargetBase.h"
#include "MiniGame/TutorialPopup.h"
#include "MiniGame/UILineRendererPaint.h"
#include "UI/Canvas.h"
#include "UI/RectTransform.h"

namespace GameTesting {

// One dot of a preset built in a test: its kind, its place relative to the
// panel's centre (screen pixels; the test canvas has no scaler), its radius
// and touches, and an optional motion.
struct DotSpec {
  // The defaults make a short brace list such as {"AttackTarget", -300, 0} a complete dot: radius
  // 40, one touch, no motion, active. The type string is written into the JSON as the component's
  // type, so it has to be a component name the prefab loader knows.
  DotSpec(std::string type_, float x_, float y_, float radius_ = 40, int touches_ = 1,
          std::optional<Engine::Vector3> axis_ = std::nullopt, bool active_ = true)
      : type(std::move(type_)), x(x_), y(y_), radius(radius_), touches(touches_), axis(axis_), active(active_) {}
  std::string type;
  float x, y;
  float radius;
  int touches;
  // Left empty, the dot gets no MoveObject component at all; a value becomes that component's
  // axis, with amplitude and cycle duration fixed at 1.
  std::optional<Engine::Vector3> axis;
  bool active;
};

// The game scene of GameTest with a drawing panel built from JSON on a
// canvas of its own (scale 1, so local units are screen pixels), set as the
// game menu's panel. The panel's centre is the screen's centre once it has
// slid in.
class MiniGameTest : public GameTest {
 protected:
  // Where the panel's centre rests on the screen, in pixels. A dot specified at (10, 0) is
  // therefore touched at (550, 1170).
  static constexpr float CX = 540, CY = 1170;

  // With `shipped`, the game's own panel template instead of the one above.
  void StartMiniGame(bool shipped = false) {
    StartRun();
    BuildScene(10, 3);
    // These tests set the fight's phase themselves.
    loop->SetEnabled(false);
    Engine::GameObject* canvas = Engine::GameObject::CreateWith<Engine::RectTransform>("PanelCanvas");
    canvas->AddComponent<Engine::Canvas>();
    Engine::Prefab prefab(PanelJson(), "MiniGamePanel.prefab.json");
    // Both branches parent the panel to the canvas created above, whose scale of 1 is what lets
    // dot offsets double as pointer distances.
    panel = shipped ? Engine::Instantiate<InkDojo::MiniGamePanel>(
                          Engine::Resources::Load<Engine::Prefab>("Prefabs/UI/MiniGamePanel"), canvas->transform())
                    : Engine::Instantiate<InkDojo::MiniGamePanel>(prefab, canvas->transform());
    // The menu gets its panel before the first frame, because the start hooks run in that frame.
    menuGame->miniGamePanel = panel;
    Frames(1);  // start hooks; the game enters Home and places a stage
  }

  // Playing, in the drawing phase, with `preset` laid out; the panel has
  // slid in, so input is open.
  void OpenPanel(const Engine::Json& preset, int wave = 0) {
    // Skipped when the game is already playing, so a test can open the panel several times in a
    // row without entering the state again.
    if (State() != InkDojo::GameStateMachine::States::Playing)
      machine->SetState(InkDojo::GameStateMachine::States::Playing);
    // The preset has to be in the map before Display, which lays out what the current wave's level
    // holds.
    SetPreset(preset, wave);
    loop->SetCurrentState(InkDojo::GameLoopStates::MiniGame);
    panel->Display();
    // At 0.01 s a frame this waits 0.51 s for the slide-in; positions read with At before that
    // would still be moving.
    Frames(51);
  }

  // Every wave up to `wave` lays out `preset`; `wave` is in progress.
  void SetPreset(const Engine::Json& preset, int wave = 0) {
    InkDojo::MapLevel level;
    // One prefab in the list leaves a level only one layout to use. A JSON root without a name
    // falls back to "Preset" for the prefab's name.
    level.targetPresetPrefabs = {
        std::make_shared<Engine::Prefab>(preset, preset.value("name", "Preset") + ".prefab.json")};
    // One level more than `wave`, so that currentWave is a valid index: wave 3 gives four levels,
    // 0 to 3, sharing the same prefab. `wave` must not be negative.
    game->map->mapLevels.assign(static_cast<size_t>(wave) + 1, level);
    game->map->currentWave = wave;
  }

  // The refs are paths from the preset's root, so they start with the dot's own name, as in
  // "Dot0/Visual/Count". They have to match the children built at the end of this method, and
  // `name` must be unique within the preset, or a ref could land on another dot.
  static Engine::Json DotJson(const std::string& name, const DotSpec& d) {
    using Engine::Json;
    Json component = {{"type", d.type},
                      {"targetRadius", d.radius},
                      {"touchNeeded", d.touches},
                      {"visual", {{"ref", name + "/Visual"}, {"component", "Image"}}},
                      {"_tCount", {{"ref", name + "/Visual/Count"}, {"component", "Text"}}}};
    // Json::array is spelled out because a braced list of string-keyed pairs becomes an object in
    // this JSON library, and a one-element list may collapse into its element.
    Json components = Json::array({component});
    if (d.axis)
      components.push_back({{"type", "MoveObject"},
                            {"axis", {d.axis->x, d.axis->y, d.axis->z}},
                            {"moveAmplitude", 1},
                            {"moveCycleDuration", 1}});
    // The rect is 80 by 80 whatever the radius, which fits the default radius of 40. A dot with
    // another radius keeps that size and differs only in targetRadius.
    return {{"name", name},
            {"active", d.active},
            {"rectTransform", {{"anchoredPosition", {d.x, d.y}}, {"sizeDelta", {80, 80}}}},
            {"components", components},
            {"children",
             Json::array({{{"name", "Visual"},
                           {"rectTransform", {{"sizeDelta", {80, 80}}}},
                           {"components", Json::array({{{"type", "Image"}, {"color", {0.2, 0.4, 0.8, 1}}}})},
                           {"children", Json::array({{{"name", "Count"},
                                                      {"rectTransform", Json::object()},
                                                      {"components", Json::array({{{"type", "Text"}}})}}})}}})}};
  }

  // A preset root named `name` with the dots Dot0, Dot1, ... in order.
  static Engine::Json PresetJson(const std::string& name, const std::vector<DotSpec>& dots,
                                 const Engine::Json& mapFields = Engine::Json::object()) {
    Engine::Json children = Engine::Json::array();
    for (size_t i = 0; i < dots.size(); ++i) children.push_back(DotJson("Dot" + std::to_string(i), dots[i]));
    Engine::Json map = {{"type", "MiniGameMap"}};
    // Merged after the type is set, so the caller's fields join the MiniGameMap component, and a
    // key present in both takes the caller's value.
    map.update(mapFields);
    return {{"name", name},
            {"rectTransform", {{"sizeDelta", {0, 0}}}},
            {"components", Engine::Json::array({map})},
            {"children", children}};
  }

  template <class T = InkDojo::TargetBase>
  T* Dot(size_t i) const {
    // Gives null both for an index past the end and for a dot that is not a T, so a test can check
    // a dot's kind with it. At has no such check and needs a valid index.
    return i < panel->targets.size() ? dynamic_cast<T*>(panel->targets[i].Get()) : nullptr;
  }
  // Where dot i is on the screen now.
  Engine::Vector2 At(size_t i) const {
    // Read afresh on each call, because a dot can move and the panel slides. World position equals
    // screen pixels on this canvas, so the result can go straight into Down, Move or Up.
    Engine::Vector3 p = panel->targets[i]->transform()->position();
    return {p.x, p.y};
  }

  void Down(Engine::Vector2 p, int frames = 1) {
    // The event waits in the queue until a frame runs, so `frames` must be at least 1 for the game
    // to see it. Further frames leave the pointer where it is, which is how a test holds a finger
    // still.
    engine->input().QueueDown(p);
    Frames(frames);
  }
  void Move(Engine::Vector2 p, int frames = 1) {
    engine->input().QueueMove(p);
    Frames(frames);
  }
  void Up(Engine::Vector2 p, int frames = 1) {
    engine->input().QueueUp(p);
    Frames(frames);
  }

  Engine::Image* Filter() const {
    // Looked up by child name on each call and dereferenced unchecked, so the panel in use must
    // have a child with this name and component. The lookups below work the same way.
    return panel->transform()->Find("Filter")->gameObject()->GetComponent<Engine::Image>();
  }
  Engine::Text* TimerLabel() const {
    return panel->transform()->Find("tTimer")->gameObject()->GetComponent<Engine::Text>();
  }
  // In the panel built here, `name` is "sTimer" or "sTimerBorder".
  Engine::Slider* Bar(const char* name) const {
    return panel->transform()->Find(name)->gameObject()->GetComponent<Engine::Slider>();
  }
  InkDojo::UILineRendererPaint* Painter() const {
    return panel->transform()->Find("Brush")->gameObject()->GetComponent<InkDojo::UILineRendererPaint>();
  }
  InkDojo::TutorialPopup* Popup() const {
    return panel->transform()->Find("TutorialPopup")->gameObject()->GetComponent<InkDojo::TutorialPopup>();
  }

  // Ref paths start at the panel's root even for fields of nested objects: the popup's button is
  // "TutorialPopup/bOk", and "." is the panel itself. Renaming a child means changing each ref to
  // it and the lookup methods above.
  static Engine::Json PanelJson() {
    using Engine::Json;
    auto text = [](const char* name) {
      return Json{{"name", name}, {"rectTransform", Json::object()}, {"components", Json::array({{{"type", "Text"}}})}};
    };
    auto slider = [](const char* name) {
      return Json{
          {"name", name}, {"rectTransform", Json::object()}, {"components", Json::array({{{"type", "Slider"}}})}};
    };
    Json texts = Json::array({"", "Align", "Obstacle", "Moving", "Several", "Finisher", "Tiny"});
    // A ref with a "component" entry selects that component on the object; one without it serves
    // fields that take the object's transform, as targetsParent does.
    Json popup = {
        {"name", "TutorialPopup"},
        {"rectTransform", {{"sizeDelta", {900, 700}}}},
        {"components", Json::array({{{"type", "TutorialPopup"},
                                     {"tutorialTexts", texts},
                                     {"_rectTransform", {{"ref", "TutorialPopup"}}},
                                     {"_bOk", {{"ref", "TutorialPopup/bOk"}, {"component", "Button"}}},
                                     {"_iDot", {{"ref", "TutorialPopup/iDot"}, {"component", "Image"}}},
                                     {"_iDotSprite", {{"ref", "TutorialPopup/iDot/Icon"}, {"component", "Image"}}},
                                     {"_tCount", {{"ref", "TutorialPopup/iDot/Count"}}},
                                     {"_tTutorial", {{"ref", "TutorialPopup/tTutorial"}, {"component", "Text"}}}}})},
        {"children", Json::array({text("tTutorial"),
                                  {{"name", "bOk"},
                                   {"rectTransform", Json::object()},
                                   {"components", Json::array({{{"type", "Image"}}, {{"type", "Button"}}})}},
                                  {{"name", "iDot"},
                                   {"rectTransform", Json::object()},
                                   {"components", Json::array({{{"type", "Image"}}})},
                                   {"children", Json::array({{{"name", "Icon"},
                                                              {"rectTransform", Json::object()},
                                                              {"components", Json::array({{{"type", "Image"}}})}},
                                                             text("Count")})}}})}};
    // Targets has no size and sits at the panel's centre, so dot offsets count from there. Filter
    // is stretched over the whole panel and starts with alpha 0, so any alpha seen later comes
    // from a flash.
    return {
        {"name", "MiniGamePanel"},
        {"rectTransform", {{"sizeDelta", {1000, 1600}}}},
        {"components", Json::array({{{"type", "MiniGamePanel"},
                                     {"targetsParent", {{"ref", "Targets"}}},
                                     {"_tTimer", {{"ref", "tTimer"}, {"component", "Text"}}},
                                     {"_sTimer", {{"ref", "sTimer"}, {"component", "Slider"}}},
                                     {"_sTimerBorder", {{"ref", "sTimerBorder"}, {"component", "Slider"}}},
                                     {"_rectTransform", {{"ref", "."}}},
                                     {"_uiLineRendererPaint", {{"ref", "Brush"}, {"component", "UILineRendererPaint"}}},
                                     {"_filter", {{"ref", "Filter"}, {"component", "Image"}}},
                                     {"tutorialPopup", {{"ref", "TutorialPopup"}, {"component", "TutorialPopup"}}}}})},
        {"children",
         Json::array({{{"name", "Filter"},
                       {"rectTransform", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
                       {"components", Json::array({{{"type", "Image"}, {"color", {0, 0, 0, 0}}}})}},
                      {{"name", "Targets"}, {"rectTransform", {{"sizeDelta", {0, 0}}}}},
                      {{"name", "Brush"},
                       {"rectTransform", {{"sizeDelta", {0, 0}}}},
                       {"components",
                        Json::array({{{"type", "UILineRendererPaint"}, {"brushContainer", {{"ref", "Brush"}}}}})}},
                      text("tTimer"),
                      slider("sTimer"),
                      slider("sTimerBorder"),
                      popup})}};
  }

  // Null until StartMiniGame has run; the canvas's hierarchy holds the object.
  InkDojo::MiniGamePanel* panel = nullptr;
};

}  // namespace GameTesting
