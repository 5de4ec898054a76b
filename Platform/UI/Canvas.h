#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Core/Behaviour.h"
#include "Core/ChangeFlag.h"
#include "Core/Quaternion.h"
#include "Core/Ref.h"
#include "Core/ReflectEnum.h"
#include "Core/Vector2.h"
#include "Core/Vector3.h"

namespace Engine {

class Reflector;

class CanvasScaler;
class GameObject;
class Graphic;
class RectTransform;

// The root of a tree of UI objects. On a screen-overlay canvas (the default)
// the canvas drives its own RectTransform: it covers the screen, its world
// position is the screen's centre and its scale is the scaler's factor, so
// world positions below it are screen pixels (origin lower-left, y up) and
// local sizes are in reference pixels. Overlay canvases draw above the world,
// lower sortingOrder first; equal orders keep scene order. A canvas below
// another canvas is part of that one and draws in hierarchy order.
//
// The draw pass: for each of OverlayCanvases(), call Refresh() and then draw
// CollectGraphics() in order (later entries on top).
class Canvas final : public Behaviour {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;

  RectTransform* rectTransform() const;
  // No enabled Canvas above it.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // From the CanvasScaler on the same object; 1 without one.
  float scaleFactor() const;

  // Matches a root overlay canvas to the current screen size and scaler.
  // Cheap when nothing changed; runs every frame and before raycasts.
  void Refresh();

  // The enabled graphics of this canvas's tree on active objects, in drawing
  // order: a parent before its children, siblings in order.
  void CollectGraphics(std::vector<Graphic*>& out) const;

  // The enabled root overlay canvases of the running engine's scenes (the
  // active scene, then the persistent one), bottom first.
  static std::vector<Canvas*> OverlayCanvases();

  // Before every other component, so layouts are current when game code runs.
  int HookOrder() const override { return HookOrder::UI_CANVAS; }
  std::string TypeName() const override { return "Canvas"; }
  void Reflect(Reflector& r) override;

 protected:
  void Awake() override { Refresh(); }
  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  // A refresh whose inputs are all as the last one left them would write
  // every value back unchanged, so it is skipped. The inputs: the screen
  // size, the scaler found beside the canvas and its settings, this canvas's
  // rectangle as the refresh left it (anchors, pivot, size, scale, rotation,
  // position), and for each ancestor its identity, its set of components
  // (whether any is a canvas, which would make this one no root) and its
  // local placement (the world position goes through them). Values are
  // compared bit for bit, so a sign of zero or a NaN counts as a change; a
  // placement, by its transform's count of writes. The transforms compared
  // are watched: until one of them changes, only the screen and the scaler
  // are compared.
  struct Ancestor {
    Ref<GameObject> object;  // held, so its identity is never another object's
    uint64_t attached = 0;
    size_t components = 0;
    uint64_t writes = 0;
  };
  // The scaler's settings the factor was worked out from: the same ones on
  // the same screen give the same factor, without asking the scaler.
  // Held as bit patterns without padding, so that comparing the records
  // byte for byte compares the values bit for bit, in a few instructions.
  struct ScalerSettings {
    uint32_t enabled = 0, scaleMode = 0, matchMode = 0;
    uint32_t scaleFactor = 0, matchWidthOrHeight = 0, referenceWidth = 0, referenceHeight = 0;
  };
  static ScalerSettings SettingsOf(const CanvasScaler* scaler);
  CanvasScaler* FindScaler() const;
  void RefreshNow();
  bool Unchanged(const RectTransform& rt) const;
  bool SameScreenAndScaler() const;
  void Remember(RectTransform& rt);

  bool _remembered = false;
  int _width = 0, _height = 0;
  Ref<CanvasScaler> _scaler;
  ScalerSettings _scalerSettings;
  uint64_t _ownAttached = 0;
  size_t _ownComponents = 0;
  Vector2 _anchorMin, _anchorMax, _pivot, _sizeDelta;
  uint64_t _ownWrites = 0;
  std::vector<Ancestor> _ancestors;
  std::shared_ptr<ChangeFlag> _watch;
};

}  // namespace Engine

template <>
struct Engine::ReflectEnum<Engine::Canvas::RenderMode> {
  static constexpr std::pair<Engine::Canvas::RenderMode, std::string_view> names[] = {
      {Engine::Canvas::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
      {Engine::Canvas::RenderMode::WorldSpace, "WorldSpace"}};
};
