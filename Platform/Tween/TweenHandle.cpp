#include "Tween/TweenHandle.h"

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Tween/TweenManager.h"

namespace Engine {

TweenManager* TweenHandle::Manager() {
  EngineLoop* engine = EngineLoop::Current();
  return engine ? &engine->tweens() : nullptr;
}

TweenRecord* TweenHandle::Record() const {
  if (_id == 0) return nullptr;
  TweenManager* m = Manager();
  return m ? m->Find(_id) : nullptr;
}

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (TweenRecord* t = Record()) t->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (TweenRecord* t = Record()) Manager()->SetDelay(*t, seconds);
  return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  if (TweenRecord* t = Record()) {
    t->loops = loops < 0 ? -1 : loops == 0 ? 1 : loops;
    t->loopType = type;
  }
  return *this;
}

TweenHandle TweenHandle::From() const {
  if (TweenRecord* t = Record()) Manager()->SetFrom(*t, std::nullopt);
  return *this;
}

TweenHandle TweenHandle::From(float value) const {
  if (TweenRecord* t = Record()) Manager()->SetFrom(*t, TweenValue{value, value, value, value});
  return *this;
}

TweenHandle TweenHandle::From(Vector3 value) const {
  if (TweenRecord* t = Record()) Manager()->SetFrom(*t, TweenValue::Of(value));
  return *this;
}

TweenHandle TweenHandle::From(Color value) const {
  if (TweenRecord* t = Record()) Manager()->SetFrom(*t, TweenValue::Of(value));
  return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
  if (TweenRecord* t = Record()) {
    if (t->started)
      Debug::LogWarning("Tween: SetRelative after the tween started has no effect", t->TargetObject());
    else
      t->relative = relative;
  }
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool realTime) const {
  if (TweenRecord* t = Record()) Manager()->SetTimeKind(*t, realTime ? TimeKind::Real : TimeKind::Game);
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
  if (TweenRecord* t = Record(); t && fn) t->Extra().onComplete.push_back(std::move(fn));
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  if (_id == 0) return;
  if (TweenManager* m = Manager()) m->Kill(_id, complete);
}

void TweenHandle::Complete() const {
  if (_id == 0) return;
  if (TweenManager* m = Manager()) m->Complete(_id);
}

bool TweenHandle::IsActive() const { return Record() != nullptr; }

}  // namespace Engine
