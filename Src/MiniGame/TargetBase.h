#pragma once

#include "Core/Event.h"
#include "Core/Ref.h"
#include "Frame/TrelvoBehaviour.h"
#include "UI/Image.h"
#include "UI/Text.h"

namespace InkDojo {

class MiniGamePanel;
class MoveObject;

// A dot of a preset that the stroke has to cross. The panel's hit test calls
// OnTouchEffect when the finger comes within targetRadius screen pixels; a
// plain dot only shows the touched look. Attack and obstacle dots derive
// from it.
//
// The touched look animates `visual` (colour, alpha, and the scale of its
// transform). Keep the visual on a child object: the mover animates the
// dot's own transform and stopping it stops every tween of that transform.
class TargetBase : public TrelvoBehaviour {
 public:
  float targetRadius = 1;
  int touchNeeded = 1;
  // Touches still needed; only the player lowers it, and only for attack dots.
  int touchLeft = 0;
  // The hit test skips a dot while this is set.
  bool isTouched = false;
  Engine::Ref<Engine::Image> visual;

  virtual void OnTouchEffect();
  // Starts (true) or ends (false) the touched look and sets isTouched; a
  // complete dot stops moving for good.
  void TouchFeedback(bool enable);

  void Reflect(Engine::Reflector& r) override;

 protected:
  virtual void ActivateTouchFeedback();
  virtual void DeactivateTouchFeedback();

  void Awake() override;
  // Plain and obstacle dots return to the untouched look when the stroke ends.
  void Start() override;
  void OnDestroy() override;

  // The game root's panel, or nullptr (logged, naming this dot) when the
  // scene has none.
  MiniGamePanel* Panel(const char* forWhat) const;
  // Stops the image's own tweens (colour and alpha) where they are.
  void StopImageTweens() const;
  // Scale of the visual to `a`, then `b`, then 1, one after the other.
  void PlayScalePunch(float a, float durationA, float b, float durationB, float durationBack) const;
  void ShowTouchesLeft() const;

  Engine::Ref<Engine::Text> _tCount;
  Engine::Ref<MoveObject> _moveObject;

 private:
  void ForceDisableFeedback();

  Engine::Connection _strokeEnded;
};

}  // namespace InkDojo
