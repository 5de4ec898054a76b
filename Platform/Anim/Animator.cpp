/*
 * Plays one state of a controller at a time and writes the clip's sampled values to transforms,
 * sprites and other bound properties. LateUpdate drives Advance, which moves the state's time,
 * tests transitions and ends in Apply. Public calls go through EnsureReady first, so a swapped
 * controller is taken up by Prepare on the next use. Clips are bound the first time their state is
 * entered, and binding records each property's earlier value so that RestoreDefaults can put it
 * back. Transform and colour writes may be held as a pending pose, which Settle must write before
 * the state, the bindings or the controller change.
 */
#include "Anim/Animator.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Core/Transform.h"

namespace Engine {

using ParameterType = AnimatorController::ParameterType;
using ConditionMode = AnimatorController::ConditionMode;

namespace {
// One second, used as the length where a clip gives none, so exit times and normalised time still
// have something to be measured against.
constexpr int64_t EMPTY_STATE_US = 1000000;

const char* ParameterTypeName(ParameterType t) {
  switch (t) {
    case ParameterType::Float: return "Float";
    case ParameterType::Int: return "Int";
    case ParameterType::Bool: return "Bool";
    case ParameterType::Trigger: return "Trigger";
  }
  return "?";
}
}  // namespace

// Bytes are read as unsigned, so those from 0x80 up are not sign-extended before the xor. The
// product wraps modulo 2^32, and the cast can give a negative int: a negative id is an ordinary
// one.
int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return static_cast<int>(h);
}

void Animator::Reflect(Reflector& r) {
  r.Field("controller", controller);
  r.Field("speed", speed);
  r.Field("unscaledTime", unscaledTime);
  r.Field("keepStateOnDisable", keepStateOnDisable);
}

// The whole text is the key, so the same fault on another parameter or clip still gets its own
// line. Prepare leaves the set alone, so swapping controllers back and forth does not repeat a
// warning.
void Animator::WarnOnce(const std::string& message) {
  if (_warned.insert(message).second) Debug::LogWarning(message, gameObject());
}

Animator::~Animator() {
  // A removed animator leaves its bones as its last frame posed them.
  Settle();
  // The link is shared with the marked targets and may outlive this object, so it must not keep
  // pointing here.
  if (_poseLink) _poseLink->owner = nullptr;
}

// Reached through EnsureReady on first use, after Rebind, or when the controller differs from
// _active. Settling and restoring come first because both work from _bound and _defaults, which
// are cleared below, and the bound tracks point into clips that the old _active keeps alive.
bool Animator::Prepare() {
  Settle();
  _quiet = false;
  if (_ready) RestoreDefaults(nullptr);  // the controller was swapped
  // Set even when the steps below give up: EnsureReady then answers false from a _state of -1
  // instead of preparing again on each call.
  _ready = true;
  _active = controller;
  _bound.clear();
  _defaults.clear();
  _state = -1;
  if (!_active) {
    WarnOnce("Animator has no controller; it animates nothing");
    return false;
  }
  // Parameters are kept even without states: the game still sets them.
  ResetParameters();
  if (_active->states.empty() || _active->defaultState < 0) {
    WarnOnce(fmt::format("Animator controller {} has no states; it animates nothing", _active->name));
    return false;
  }
  // Must be sized before Enter, which binds by clip index. It is not resized again until the next
  // Prepare, so references to bound clips hold while other clips are bound.
  _bound.resize(_active->clips.size());
  Enter(_active->defaultState, 0);
  return true;
}

// Without a controller the list becomes empty. A trigger starts unset whatever its defaultBool
// says, since only the Bool type takes that field.
void Animator::ResetParameters() {
  _quiet = false;
  _values.assign(_active ? _active->parameters.size() : 0, Value{});
  for (size_t i = 0; i < _values.size(); ++i) {
    const auto& p = _active->parameters[i];
    _values[i] = {p.defaultFloat, p.defaultInt, p.type == ParameterType::Bool && p.defaultBool};
  }
}

// The lookup goes by id alone; the name only serves the warning, where an id without a name shows
// as "#id". EnsureReady's answer is ignored because parameters exist even when the controller has
// no states.
int Animator::Parameter(int id, std::string_view name, ParameterType type) {
  EnsureReady();
  int p = _active ? _active->FindParameter(id) : -1;
  std::string label = name.empty() ? fmt::format("#{}", id) : std::string(name);
  if (p < 0) {
    if (_active) WarnOnce(fmt::format("Animator: parameter {} does not exist", label));
    return -1;
  }
  if (_active->parameters[p].type != type) {
    WarnOnce(fmt::format("Animator: parameter {} is a {}, not a {}", label,
                         ParameterTypeName(_active->parameters[p].type), ParameterTypeName(type)));
    return -1;
  }
  return p;
}

// The trigger stays set over frames until a transition that tests it fires, ResetTrigger clears
// it, or the parameters are reset.
void Animator::SetTrigger(int id, std::string_view name) {
  if (int p = Parameter(id, name, ParameterType::Trigger); p >= 0) Write(p).b = true;
}
void Animator::ResetTrigger(int id, std::string_view name) {
  if (int p = Parameter(id, name, ParameterType::Trigger); p >= 0) Write(p).b = false;
}
void Animator::SetInteger(int id, int value, std::string_view name) {
  if (int p = Parameter(id, name, ParameterType::Int); p >= 0) Write(p).i = value;
}
// The getters read _values directly instead of through Write, so polling a parameter does not
// cause the transitions to be tested again. A missing parameter or one of another type reads as 0
// or false.
int Animator::GetInteger(int id, std::string_view name) {
  int p = Parameter(id, name, ParameterType::Int);
  return p >= 0 ? _values[p].i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (int p = Parameter(StringToHash(name), name, ParameterType::Float); p >= 0) Write(p).f = value;
}
float Animator::GetFloat(std::string_view name) {
  int p = Parameter(StringToHash(name), name, ParameterType::Float);
  return p >= 0 ? _values[p].f : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int p = Parameter(StringToHash(name), name, ParameterType::Bool); p >= 0) Write(p).b = value;
}
bool Animator::GetBool(std::string_view name) {
  int p = Parameter(StringToHash(name), name, ParameterType::Bool);
  return p >= 0 && _values[p].b;
}

int64_t Animator::LengthUs(int state) const {
  if (!_active || state < 0) return EMPTY_STATE_US;
  int clip = _active->states[state].clip;
  if (clip < 0 || _active->clips[clip].length <= 0) return EMPTY_STATE_US;
  return Clock::ToMicros(_active->clips[clip].length);
}

// The waiting pose belongs to the clip being left, so it is written before anything changes;
// written later, it would land on top of the restored defaults. No transition is tested here and
// no float track of the new clip is sampled: that is left to Apply.
void Animator::Enter(int state, float normalizedTime) {
  Settle();
  _quiet = false;
  bool changed = state != _state;
  _state = state;
  // Half way into a state without a clip is 0.5 × 1000000 = 500000 µs. The fraction is not
  // clamped.
  _stateUs = static_cast<int64_t>(std::llround(static_cast<double>(normalizedTime) * LengthUs(state)));
  int clip = _active->states[state].clip;
  BoundClip* bound = clip >= 0 ? &Bind(clip) : nullptr;
  // Forgetting the last key makes the next sample set the asset again, even when it falls on the
  // same key as before.
  if (bound)
    for (auto& r : bound->references) r.last = -1;
  // Binding came first so that the new clip's keeps are filled in: properties both clips animate
  // are left as they are. Entering the same state again restores nothing, and a state without a
  // clip restores everything.
  if (changed) RestoreDefaults(bound);
}

// An unknown name leaves the current state running.
void Animator::Play(std::string_view stateName, float normalizedTime) {
  if (!EnsureReady()) return;
  int s = _active->FindState(stateName);
  if (s < 0) {
    WarnOnce(fmt::format("Animator.Play: no state named {} in controller {}", stateName, _active->name));
    return;
  }
  Enter(s, normalizedTime);
}

// The values must go back before Prepare, which forgets the defaults and records them afresh from
// what it finds. Clearing _ready sends EnsureReady there although the controller is the same, and
// also keeps Prepare from restoring a second time. Clearing _needsReset saves the next OnEnable
// from restarting the state again.
void Animator::Rebind() {
  RestoreDefaults(nullptr);
  _ready = false;
  _needsReset = false;
  EnsureReady();
}

std::string Animator::GetCurrentStateName() {
  EnsureReady();
  return _active && _state >= 0 ? _active->states[_state].name : std::string();
}

bool Animator::IsInState(std::string_view stateName) {
  EnsureReady();
  return _active && _state >= 0 && _active->states[_state].name == stateName;
}

float Animator::normalizedTime() {
  EnsureReady();
  if (_state < 0) return 0;
  return static_cast<float>(static_cast<double>(_stateUs) / static_cast<double>(LengthUs(_state)));
}

float Animator::stateTime() const { return static_cast<float>(Clock::ToSeconds(_stateUs)); }

// An exitTime of 0.75 in a clip of 2 seconds gives 1500000 µs; without a clip it gives 750000.
int64_t Animator::ExitUs(const AnimatorController::Transition& t) const {
  const int clip = _state >= 0 ? _active->states[_state].clip : -1;
  const float length = clip >= 0 ? _active->clips[clip].length : 0;
  // The cache sits on the transition, so animators sharing the controller share it. An any-state
  // transition is measured against whichever state is current, which is why the clip's length is
  // part of the key.
  auto& c = t.exitCache;
  // Equal bits give the same product and rounding. A length of NaN is
  // reported by every reading, so it is never kept.
  if (c.valid && std::bit_cast<uint32_t>(c.exitTime) == std::bit_cast<uint32_t>(t.exitTime) &&
      std::bit_cast<uint32_t>(c.length) == std::bit_cast<uint32_t>(length))
    return c.us;
  const int64_t us = std::llround(static_cast<double>(t.exitTime) * LengthUs(_state));
  c = {!std::isnan(length), t.exitTime, length, us};
  return us;
}

// Inline: every animator tests its state's transitions every frame.
[[gnu::always_inline]] inline bool Animator::Passes(const AnimatorController::Transition& t, bool fromAnyState) const {
  // Otherwise an any-state transition whose conditions stay true would restart its own target
  // every frame.
  if (fromAnyState && !t.canTransitionToSelf && t.to == _state) return false;
  // The state's time does not wrap when a clip loops, so once the exit time is reached this test
  // stays passed for the rest of the stay in the state.
  if (t.hasExitTime && _stateUs < ExitUs(t)) return false;
  return ConditionsHold(t);
}

[[gnu::always_inline]] inline bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
  // With no conditions the loop is skipped and the answer is true: such a transition depends on
  // its exit time alone, or fires at the first test if it has none.
  for (const auto& c : t.conditions) {
    const Value& v = _values[c.parameter];
    // Most conditions test a trigger, which needs no number.
    if (c.mode == ConditionMode::If) {
      if (!v.b) return false;
      continue;
    }
    // Ints are compared as floats, so beyond 2^24 neighbours can merge: 16777217 equals a
    // threshold of 16777216.
    bool isInt = _active->parameters[c.parameter].type == ParameterType::Int;
    float x = isInt ? static_cast<float>(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v.b; break;
      case ConditionMode::IfNot: ok = !v.b; break;
      case ConditionMode::Equals: ok = x == c.threshold; break;
      case ConditionMode::NotEqual: ok = x != c.threshold; break;
      case ConditionMode::Greater: ok = x > c.threshold; break;
      case ConditionMode::Less: ok = x < c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// Triggers are cleared before Enter, because restoring defaults there can run setters, and a
// trigger set by one of them should survive. Triggers this transition does not test stay set for
// later frames.
void Animator::Fire(const AnimatorController::Transition& t) {
  for (const auto& c : t.conditions)
    if (_active->parameters[c.parameter].type == ParameterType::Trigger) _values[c.parameter].b = false;
  Enter(t.to, 0);
}

void Animator::Advance(int64_t dtUs) {
  if (!EnsureReady()) return;
  // EnsureReady returned true, so _state is a valid index here.
  double rate = static_cast<double>(speed) * _active->states[_state].speed;
  // At the usual rate of 1 the product is dtUs itself (below 2^53 the trip
  // through a double is exact), without the rounding call.
  const bool whole = rate == 1 && dtUs < (int64_t{1} << 53);
  // At a rate of 0.5 a step of 16667 µs is 8333.5, rounded to 8334. A negative rate holds the time
  // still instead of running it backwards; NoteQuiet relies on time that never shrinks within a
  // state.
  _stateUs += std::max<int64_t>(0, whole ? dtUs : std::llround(static_cast<double>(dtUs) * rate));
  // While quiet, the tests are skipped altogether. They resume at the noted time, or sooner when
  // Write or Enter clears the flag.
  if (!_quiet || _stateUs >= _quietUntilUs) {
    const AnimatorController::Transition* fire = nullptr;
    for (const auto& t : _active->anyStateTransitions)
      if (Passes(t, true)) {
        fire = &t;
        break;
      }
    if (!fire)
      for (const auto& t : _active->states[_state].transitions)
        if (Passes(t, false)) {
          fire = &t;
          break;
        }
    if (fire)
      Fire(*fire);
    else
      NoteQuiet();
  }
  // Runs after a transition too, so the new state shows its pose at time 0 in the same frame. Time
  // by which the old state overshot its exit is not carried over.
  Apply();
}

// Nothing fired. A transition whose conditions hold waits for its exit
// time; one whose conditions fail waits for a parameter to be written. The
// state's time only grows, so no transition can pass before the earliest of
// those exit times unless a parameter is written or the state changes,
// which end the quiet.
void Animator::NoteQuiet() {
  // Stays at the maximum when no transition's conditions hold: then only a parameter write or a
  // new state ends the quiet.
  int64_t until = std::numeric_limits<int64_t>::max();
  auto consider = [&](const AnimatorController::Transition& t, bool fromAnyState) {
    // Mirrors the rule in Passes: this one cannot fire before the state changes, and Enter ends
    // the quiet anyway. The two tests must agree, or a transition could be slept through.
    if (fromAnyState && !t.canTransitionToSelf && t.to == _state) return;
    if (!ConditionsHold(t)) return;
    // With the state at 200000 µs and two holding transitions that exit at 750000 and 500000, the
    // tests resume at 500000.
    until = std::min(until, t.hasExitTime ? ExitUs(t) : _stateUs);
  };
  for (const auto& t : _active->anyStateTransitions) consider(t, true);
  for (const auto& t : _active->states[_state].transitions) consider(t, false);
  _quiet = true;
  _quietUntilUs = until;
}

// An empty path means the animator's own object; null means nothing was found at the path.
GameObject* Animator::Target(const std::string& path) const {
  if (path.empty()) return gameObject();
  Transform* t = transform() ? transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

namespace {
// Stricter than ==, which takes 0 and -0 as equal, and also looser, since a NaN matches its own
// bits.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(const Quaternion& a, const Quaternion& b) {
  // Four floats and no padding, so memcmp sees nothing but the components.
  static_assert(sizeof(Quaternion) == 4 * sizeof(float));
  return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
}
}  // namespace

// Per clip, per float track: the registry's entry for its type and property
// and the tail of its defaults' names, "type/property".
struct AnimatorTrackCache {
  struct Track {
    std::string type, property;
    // Holds the registry's generation plus one, so that 0 means the track was never looked up.
    uint64_t generation = 0;
    const AnimationBindings::FloatEntry* entry = nullptr;
    std::string suffix;
  };
  std::vector<std::vector<Track>> clips;
};

namespace {
// The cache hangs on the controller, so animators sharing it look each track up once. An entry is
// refreshed when the registry's generation moves or the track's type or property was edited. A
// null entry is cached as well, so an unknown property is not searched for again until then. The
// reference lasts only until the vectors grow.
const AnimatorTrackCache::Track& CachedTrack(const AnimatorController& c, size_t clip, size_t track) {
  if (!c.trackCache) c.trackCache = std::make_shared<AnimatorTrackCache>();
  auto& clips = c.trackCache->clips;
  if (clips.size() < c.clips.size()) clips.resize(c.clips.size());
  auto& tracks = clips[clip];
  const auto& source = c.clips[clip].curves;
  if (tracks.size() < source.size()) tracks.resize(source.size());
  auto& t = tracks[track];
  const AnimationBindings& registry = AnimationBindings::Instance();
  const auto& s = source[track];
  if (t.generation != registry.generation() + 1 || t.type != s.type || t.property != s.property) {
    t.type = s.type;
    t.property = s.property;
    t.generation = registry.generation() + 1;
    t.entry = registry.FindFloatEntry(s.type, s.property);
    t.suffix = s.type + '/' + s.property;
  }
  return t;
}

}  // namespace

// "object id/" + "type/property", written into a buffer kept between calls:
// most keys name a default already there, and only a new one is kept.
std::string_view Animator::DefaultKey(const GameObject& go, std::string_view suffix) {
  // Room for any 64-bit integer with its sign, 20 characters at most. to_chars adds no terminator,
  // hence the end pointer below. Object 42 gives "42/type/property"; the view returned is good
  // until the next call.
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof(digits), go.GetInstanceID());
  _keyScratch.assign(digits, written.ptr);
  _keyScratch += '/';
  _keyScratch += suffix;
  return _keyScratch;
}

// When `added` comes back true the caller must fill in the value or restorer before the clip
// writes the property, or the original is lost.
Animator::Default& Animator::DefaultFor(std::string_view key, BoundClip& bound, bool& added) {
  // The keys compare as text, so object 10 sorts before object 9. Inserting at the position found
  // keeps the list sorted for the next search.
  auto it = std::lower_bound(_defaults.begin(), _defaults.end(), key,
                             [](const std::unique_ptr<Default>& d, std::string_view k) { return d->key < k; });
  added = it == _defaults.end() || (*it)->key != key;
  if (added) {
    auto d = std::make_unique<Default>();
    d->key = std::string(key);
    d->slot = _defaults.size();  // unique: the list only grows until it is cleared
    ++_defaultsAdded;
    it = _defaults.insert(it, std::move(d));
  }
  Default& d = **it;
  // Grown only as far as needed: slot 5 makes it 6 long. Defaults found later can lie past its
  // end, which RestoreDefaults reads as not overridden.
  if (bound.keeps.size() <= d.slot) bound.keeps.resize(d.slot + 1, 0);
  bound.keeps[d.slot] = 1;
  return d;
}

// Done once per clip until the next Prepare. A track whose object or component is missing now is
// left out and not tried again before then, even if the object appears later.
Animator::BoundClip& Animator::Bind(int clipIndex) {
  auto& slot = _bound[clipIndex];
  if (slot) return *slot;
  slot.emplace();
  const AnimationClip& clip = _active->clips[clipIndex];
  const AnimationBindings& registry = AnimationBindings::Instance();
  // Tracks of one object come together (a colour's channels, a bone's
  // angle and position): its path is looked up once for them.
  const std::string* lastPath = nullptr;
  GameObject* lastTarget = nullptr;
  auto locate = [&](const std::string& path, const std::string& type, const std::string& property,
                    bool known) -> GameObject* {
    // Checked before the path, so an unknown property gives one warning about itself and none
    // about its object.
    if (!known) {
      WarnOnce(fmt::format("Animator: clip {} keys {}.{}, which nothing can animate", clip.name, type, property));
      return nullptr;
    }
    GameObject* go = lastPath && *lastPath == path ? lastTarget : Target(path);
    lastPath = &path;
    lastTarget = go;
    if (!go) WarnOnce(fmt::format("Animator: clip {} animates {}, which is not there", clip.name, path));
    return go;
  };
  auto lacking = [&](const auto& track, const GameObject& go) {
    WarnOnce(fmt::format("Animator: clip {} animates a {} on {}, which has none", clip.name, track.type,
                         track.path.empty() ? go.name : track.path));
  };
  const auto& tracks = clip.curves;
  slot->floats.reserve(tracks.size());
  slot->canWait = true;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const auto& track = tracks[i];
    const AnimatorTrackCache::Track& cached = CachedTrack(*_active, static_cast<size_t>(clipIndex), i);
    const AnimationBindings::FloatEntry* entry = cached.entry;
    GameObject* go = locate(track.path, track.type, track.property, entry != nullptr);
    if (!go) continue;
    if (entry->direct != TransformProperty::None) {
      Transform* tr = go->transform();
      if (!tr) {
        lacking(track, *go);
        continue;
      }
      bool added = false;
      Default& d = DefaultFor(DefaultKey(*go, cached.suffix), *slot, added);
      // A property another clip already animated keeps the value recorded first; by now it may
      // hold that clip's pose.
      if (added) {
        d.value = ReadTransformProperty(*tr, entry->direct);
        d.direct = entry->direct;
        d.target = tr;
      }
      BoundFloat& f = slot->floats.emplace_back();
      f.curve = &track.curve;
      f.direct = entry->direct;
      f.target = tr;
      f.waits = true;
      // A turn about x or y reads the angles it keeps; a z turn from any pose
      // turned about z alone gives the same rotation, if its angle is finite.
      if (f.direct == TransformProperty::EulerX || f.direct == TransformProperty::EulerY ||
          (f.direct == TransformProperty::EulerZ && !track.curve.SamplesAreFinite()))
        slot->canWait = false;
      continue;
    }
    std::optional<FloatBinding> b = entry->binder(*go);
    if (!b) {
      lacking(track, *go);
      continue;
    }
    bool added = false;
    Default& d = DefaultFor(DefaultKey(*go, cached.suffix), *slot, added);
    // The setter is copied here because the binding is moved into the track below.
    if (added) {
      d.setFloat = b->set;
      d.value = b->get();
    }
    BoundFloat& f = slot->floats.emplace_back();
    f.binding = std::move(*b);
    f.curve = &track.curve;
    // A plain track without a pose target does not wait, yet does not stop the others from
    // waiting: Apply writes it every frame.
    f.waits = entry->plain && f.binding.poseTarget;
    if (!entry->plain) slot->canWait = false;
  }
  // Also true with no float tracks at all, as for a clip that only swaps references.
  slot->allWait = std::all_of(slot->floats.begin(), slot->floats.end(), [](const BoundFloat& f) { return f.waits; });
  for (const auto& track : clip.references) {
    const auto* binder = registry.FindReference(track.type, track.property);
    GameObject* go = locate(track.path, track.type, track.property, binder != nullptr);
    if (!go) continue;
    std::optional<ReferenceBinding> b = (*binder)(*go);
    if (!b) {
      lacking(track, *go);
      continue;
    }
    bool added = false;
    Default& d = DefaultFor(DefaultKey(*go, track.type + '/' + track.property), *slot, added);
    if (added) d.restoreReference = b->restore;
    slot->references.push_back({std::move(*b), &track});
  }
  return *slot;
}

// Which of the three ways applies depends on the kind of track that made the default. A transform
// destroyed since then is skipped.
void Animator::PutBack(Default& d) {
  if (d.direct != TransformProperty::None) {
    if (Transform* t = d.target.Get()) WriteTransformProperty(*t, d.direct, d.value);
  }
  if (d.setFloat) d.setFloat(d.value);
  if (d.restoreReference) d.restoreReference();
}

// Walks by index because putting a value back can run code that binds a clip and inserts into the
// list. `d` stays valid through that, as each default has its own allocation.
void Animator::RestoreDefaults(const BoundClip* except) {
  for (size_t i = 0; i < _defaults.size(); ++i) {
    Default& d = *_defaults[i];
    if (except && d.slot < except->keeps.size() && except->keeps[d.slot]) continue;
    const uint64_t added = _defaultsAdded;
    PutBack(d);
    if (_defaultsAdded == added) continue;
    // Its hooks bound another clip: carry on after this default, by name,
    // as the walk of an ordered map would (names added before it are passed).
    size_t at = 0;
    while (at < _defaults.size() && _defaults[at].get() != &d) ++at;
    // No longer listed means the list was cleared meanwhile, as Prepare does, so nothing of this
    // walk remains.
    if (at == _defaults.size()) return;
    // If one default was inserted ahead of index 2, this one now sits at 3 and the walk goes on at
    // 4; without the correction it would be put back twice.
    i = at;
  }
}

void Animator::Apply() {
  int clipIndex = _active->states[_state].clip;
  if (clipIndex < 0) return;
  const AnimationClip& clip = _active->clips[clipIndex];
  auto& slot = _bound[clipIndex];
  BoundClip& bound = slot ? *slot : Bind(clipIndex);
  float t = clip.LocalTime(stateTime());
  // The targets are already marked, so only the time moves on. Tracks that may not wait and
  // reference tracks are still written each frame.
  if (_pendingClip == clipIndex) {
    // Nothing has read or written its bones since: this pose replaces that one.
    _pendingTime = t;
    if (!bound.allWait) WriteTracks(bound, t, false, true);
    ApplyReferences(bound, t);
    return;
  }
  // A waiting pose of another clip is written first (entering a state
  // already does so; this keeps it so if a state's clip was swapped).
  Settle();
  // canWait was settled by the clip's tracks at binding; CanWait asks about the bones' present
  // rotations, so it is asked afresh whenever a wait would begin.
  if (bound.canWait && CanWait(bound)) {
    if (!_poseLink) {
      _poseLink = std::make_shared<PoseLink>();
      _poseLink->owner = this;
    }
    for (auto& f : bound.floats)
      if (PoseTarget* p = f.waits ? WaitTarget(f) : nullptr) p->MarkPosePending(_poseLink);
    _pendingClip = clipIndex;
    _pendingTime = t;
    if (!bound.allWait) WriteTracks(bound, t, false, true);
  } else {
    WriteTracks(bound, t, true, true);
  }
  ApplyReferences(bound, t);
}

void Animator::ApplyReferences(BoundClip& bound, float t) {
  for (auto& r : bound.references) {
    int k = r.track->KeyAt(t);
    // Setting only on a change of key means an asset the game assigns itself stays until the next
    // key is reached.
    if (k == r.last) continue;
    r.last = k;
    r.binding.set(r.track->keys[k].asset);
  }
}

bool Animator::CanWait(BoundClip& bound) const {
  // WithEulerZ from a rotation about z alone (x and y zero, z and w finite)
  // is a function of the angle only: the poses skipped cannot change the
  // one written.
  for (auto& f : bound.floats) {
    if (f.direct != TransformProperty::EulerZ) continue;
    const Transform* tr = f.target.Get();
    if (!tr) continue;
    const Quaternion q = tr->localRotation();
    // A bone tilted about x or y makes the whole clip write at once this frame. A NaN in x or y
    // also compares unequal to 0 and ends here.
    if (q.x != 0 || q.y != 0 || !std::isfinite(q.z) || !std::isfinite(q.w)) return false;
  }
  return true;
}

void Animator::Settle() {
  if (_pendingClip < 0) return;
  // The index is cleared before any write, so a write that leads back into Settle returns at once
  // instead of recursing.
  BoundClip& bound = *_bound[static_cast<size_t>(std::exchange(_pendingClip, -1))];
  // Every mark is taken off before the first write, so the writes below do not meet targets still
  // marked by this animator. The tracks that do not wait were already written by Apply.
  for (auto& f : bound.floats)
    if (PoseTarget* p = f.waits ? WaitTarget(f) : nullptr) p->ClearPendingPose(_poseLink.get());
  WriteTracks(bound, _pendingTime, true, false);
}

PoseTarget* Animator::WaitTarget(const BoundFloat& f) {
  if (f.direct != TransformProperty::None) return f.target.Get();
  return f.binding.poseTarget();
}

void Animator::WriteTracks(BoundClip& bound, float t, bool waiting, bool others) {
  for (auto& f : bound.floats) {
    // Settle passes true and false, Apply passes false and true beside a waiting pose, and both
    // true when nothing waits.
    if (!(f.waits ? waiting : others)) continue;
    if (f.direct == TransformProperty::None) {
      f.binding.set(f.curve->Evaluate(t, f.segment));
      continue;
    }
    const float v = f.curve->Evaluate(t, f.segment);
    Transform* tr = f.target.Get();
    if (!tr) continue;
    if (f.direct != TransformProperty::EulerZ) {
      WriteTransformProperty(*tr, f.direct, v);
      continue;
    }
    // WithEulerZ is a function of the rotation's and the angle's bits alone.
    const Quaternion q = tr->localRotation();
    // The key is the rotation before the turn, so a held angle is computed once more from the
    // turned rotation. If that gives the same bits back, later frames take the stored result.
    if (f.turned && SameBits(v, f.turnAngle) && SameBits(q, f.turnFrom)) {
      tr->SetLocalRotation(f.turnTo);
      continue;
    }
    f.turnFrom = q;
    f.turnAngle = v;
    f.turnTo = q.WithEulerZ(v);
    f.turned = true;
    tr->SetLocalRotation(f.turnTo);
  }
}

void Animator::OnEnable() {
  // Runs against _active, the controller in use when the animator was disabled; one assigned since
  // is taken up by EnsureReady below. If the default state was already current, it restarts at 0
  // without restoring defaults.
  if (_needsReset && _active && !_active->states.empty()) {
    _needsReset = false;
    ResetParameters();
    Enter(_active->defaultState, 0);
  }
  // Without a controller yet (a loader sets it after adding the component),
  // the missing-controller line waits for the first frame.
  if (controller) EnsureReady();
}

// The reset is only noted here and carried out in OnEnable, so the object keeps its last pose
// while disabled.
void Animator::OnDisable() {
  Settle();
  if (!keepStateOnDisable) _needsReset = true;
}

void Animator::LateUpdate() {
  EngineLoop* e = EngineLoop::Current();
  // Without a running loop there is no clock to advance by, so the animator stands still.
  if (!e) return;
  Advance(unscaledTime ? e->clock.unscaledDeltaUs : e->clock.deltaUs);
}

}  // namespace Engine
