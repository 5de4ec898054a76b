/*
 * Forwards each call on a handle to the tween manager of the engine that is current at that
 * moment, passing just the stored id. Without a current engine the options and ending calls do
 * nothing and IsActive is false. The option setters return a copy of the handle, so a chain keeps
 * working on the same id even if the tween ended halfway through it.
 */
#include "Tween/TweenHandle.h"

#include "App/EngineLoop.h"
#include "Tween/TweenManager.h"

namespace Engine {

namespace {

// Looked up anew on each call, so a handle holds no pointer that could outlive its engine.
TweenManager* Manager() {
  EngineLoop* engine = EngineLoop::Current();
  return engine ? &engine->tweens() : nullptr;
}

}  // namespace

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (TweenManager* m = Manager()) m->SetEase(_id, ease);
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (TweenManager* m = Manager()) m->SetDelay(_id, seconds);
  return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  if (TweenManager* m = Manager()) m->SetLoops(_id, loops, type);
  return *this;
}

TweenHandle TweenHandle::From() const {
  if (TweenManager* m = Manager()) m->SetFrom(_id, std::nullopt);
  return *this;
}

TweenHandle TweenHandle::From(float value) const {
  // The number fills all four components, so From(2) on a Vector3 tween starts at (2, 2, 2), while
  // a float tween uses just x.
  if (TweenManager* m = Manager()) m->SetFrom(_id, TweenValue{value, value, value, value});
  return *this;
}

TweenHandle TweenHandle::From(Vector3 value) const {
  if (TweenManager* m = Manager()) m->SetFrom(_id, TweenValue::Of(value));
  return *this;
}

TweenHandle TweenHandle::From(Color value) const {
  if (TweenManager* m = Manager()) m->SetFrom(_id, TweenValue::Of(value));
  return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
  if (TweenManager* m = Manager()) m->SetRelative(_id, relative);
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool realTime) const {
  if (TweenManager* m = Manager()) m->SetTimeKind(_id, realTime ? TimeKind::Real : TimeKind::Game);
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> fn) const {
  if (TweenManager* m = Manager()) m->AddOnComplete(_id, std::move(fn));
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  if (TweenManager* m = Manager()) m->Kill(_id, complete);
}

void TweenHandle::Complete() const {
  if (TweenManager* m = Manager()) m->Complete(_id);
}

bool TweenHandle::IsActive() const {
  TweenManager* m = Manager();
  return m && m->IsActive(_id);
}

}  // namespace Engine
