#pragma once

#include "Core/PlacementStamp.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/Canvas.h"
#include "UI/Image.h"

namespace InkDojo {

// A visible finger over the screen: it follows the pointer exactly, without
// smoothing, shrinks a little while the pointer is pressed and disappears a
// quarter second after the release. It ticks in every game state.
class TrackMouse : public TrelvoBehaviour {
 public:
  static constexpr float PRESSED_SCALE = 1.75f;
  static constexpr float RELEASED_SCALE = 2.0f;
  static constexpr float SCALE_DURATION = 0.25f;

  // Left empty in the scene, it is the canvas beside the in-game menu, found
  // at start; this object then moves under it.
  Engine::Ref<Engine::Canvas> myCanvas;
  // Switched on while the pointer is pressed; it should not be a raycast
  // target, or it would sit under the pointer and take every click.
  Engine::Ref<Engine::Image> iFinger;

  void Reflect(Engine::Reflector& r) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void FollowPointer(Engine::Vector2 screenPoint);

  // The last place followed to, in this object's parent's space, and what
  // it was worked out from: the pointer, the canvas's placement and the
  // parent's. The pointer rests most frames, and then so does the finger.
  struct Followed {
    Engine::Vector2 screenPoint;
    bool found = false;
    Engine::Vector3 local;
    Engine::PlacementStamp canvas;
    bool underCanvas = false;
    Engine::PlacementStamp parent;
  };
  Followed _followed;
};

}  // namespace InkDojo
