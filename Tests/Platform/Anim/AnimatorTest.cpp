/*
 * Steps an Animator frame by frame and checks its state machine, what it writes to objects and
 * what it puts back. Controllers are parsed from JSON text, and clip tracks reach the test
 * components through accessors registered in AnimationBindings, so each fixture registers those
 * before it assigns a controller. Parameters are set between frames and act on a following frame,
 * each frame being 0.01 s. The later fixtures log writes to pin the order in which defaults
 * return, and compare, bit for bit, a rig whose pose may wait for a reader with one that writes at
 * once.
 */
#include "Anim/Animator.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Anim/AnimationBindings.h"
#include "Anim/AnimatorController.h"
#include "Core/GameObject.h"
#include "Core/Transform.h"
#include "Support/EngineTest.h"

using Engine::Animator;
using Engine::AnimatorController;
using Engine::GameObject;
using Engine::LogLevel;

namespace {

// Stands in for a renderer: a colour and a sprite path, bound the way the
// render layer binds its own components.
class Tint : public Engine::Behaviour {
 public:
  // These two starting values are what the tests expect back once Strike, which keys both, has
  // been left.
  Engine::Color color = Engine::Color::White();
  std::string sprite = "Sprites/Idle";
};

// Binds Tint under the names the clips use. The colour takes a getter and a setter for the whole
// value, though clips key a single channel such as color.g. The sprite takes a factory that is
// asked for a binding on a given object.
void RegisterTint() {
  auto& reg = Engine::AnimationBindings::Instance();
  reg.RegisterColor<Tint>(
      "Tint", "color", [](Tint& t) { return t.color; }, [](Tint& t, Engine::Color c) { t.color = c; });
  reg.RegisterReference("Tint", "sprite", [](GameObject& go) -> std::optional<Engine::ReferenceBinding> {
    Tint* t = go.GetComponent<Tint>();
    // An object without a Tint yields no binding rather than one that would fail when written.
    if (!t) return std::nullopt;
    Engine::Ref<Tint> ref(t);
    // Copied when the binding is made, before the clip writes anything through it, so the second
    // function below can return the sprite to its state before the animation. Both functions test
    // the reference first and do nothing if the Tint is gone.
    std::string before = t->sprite;
    return Engine::ReferenceBinding{[ref](const std::string& path) {
                                      if (ref) ref->sprite = path;
                                    },
                                    [ref, before] {
                                      if (ref) ref->sprite = before;
                                    }};
  });
}

constexpr const char* FIGHTER = R"({
  "parameters": [ {"name": "Attack", "type": "Trigger"}, {"name": "AttackType", "type": "Int", "default": 0},
                  {"name": "Hurt", "type": "Trigger"} ],
  "clips": {
    "Idle": { "loop": true, "length": 1,
              "curves": [ {"path": "Body", "property": "localPosition.y", "keys": [[0, 0], [0.5, 1], [1, 0]]} ] },
    "Strike": { "length": 0.5,
                "curves": [ {"path": "Body", "property": "localEulerAngles.z", "keys": [[0, 0], [0.25, 30], [0.5, 0]]},
                            {"path": "", "type": "Tint", "property": "color.g", "keys": [[0, 0], [0.5, 0]]} ],
                "references": [ {"path": "", "type": "Tint", "property": "sprite",
                                 "keys": [[0, "Sprites/Windup"], [0.2, "Sprites/Strike"]]} ] },
    "Kick": { "curves": [ {"path": "Body/Leg", "property": "localScale.x", "keys": [[0, 1], [0.3, 2]]},
                          {"path": "Fx", "property": "active", "keys": [[0, 1], [0.3, 1]]} ] }
  },
  "defaultState": "Idle",
  "states": [
    { "name": "Idle", "clip": "Idle", "transitions": [
        { "to": "Strike", "conditions": [ {"parameter": "Attack"}, {"parameter": "AttackType", "mode": "Equals", "threshold": 1} ] },
        { "to": "Kick", "conditions": [ {"parameter": "Attack"}, {"parameter": "AttackType", "mode": "Greater", "threshold": 1} ] } ] },
    { "name": "Strike", "clip": "Strike", "transitions": [ { "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] },
    { "name": "Kick", "clip": "Kick", "transitions": [ { "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] },
    { "name": "Hurt", "transitions": [ { "to": "Idle", "hasExitTime": true, "exitTime": 0.5 } ] }
  ],
  "anyStateTransitions": [ { "to": "Hurt", "canTransitionToSelf": false, "conditions": [ {"parameter": "Hurt"} ] } ]
})";

// Builds the tree that FIGHTER's paths name: Body, Body/Leg and Fx below the object with the
// Animator, and a Tint on that object itself for the tracks with an empty path.
class AnimatorTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTint();
    root = GameObject::Create("Fighter");
    body = GameObject::Create("Body", root->transform());
    leg = GameObject::Create("Leg", body->transform());
    fx = GameObject::Create("Fx", root->transform());
    // Kick keys Fx active, so Fx must start inactive for the tests to see it switched on and then
    // put back.
    fx->SetActive(false);
    tint = root->AddComponent<Tint>();
    animator = root->AddComponent<Animator>();
    animator->controller = AnimatorController::FromJson(nlohmann::json::parse(FIGHTER), "Fighter", "Fighter.json");
  }
  // Gives the z angle in the range above -180 up to 180. A turn of -0.001 degrees may read back as
  // 359.999, which would fail a comparison with 0; here it becomes -0.001 again.
  float BodyAngle() const {
    float z = body->transform()->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
  }

  GameObject *root, *body, *leg, *fx;
  Tint* tint;
  Animator* animator;
};

TEST_F(AnimatorTest, ControllerLoadsCleanly) {
  EXPECT_TRUE(Engine::Debug::Captured().empty());
  EXPECT_EQ(animator->controller->states.size(), 4u);
  // The default state is reported before any frame has run.
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, TriggerReachesItsStateAndReturnsAfterExitTime) {
  Frames(10);
  // Idle bob at 0.1 s: s = 0.2 into the first half, 3s^2 - 2s^3 = 0.104
  EXPECT_NEAR(body->transform()->localPosition().y, 0.104f, 1e-6f);
  // The order of these two calls does not matter, because transitions are tested in the next
  // frame, when both values are set.
  animator->SetTrigger("Attack");
  animator->SetInteger("AttackType", 1);
  Frames(1);
  ASSERT_TRUE(animator->IsInState("Strike"));
  // The frame that enters a state poses it at time 0 and does not advance it. N further frames
  // therefore mean N × 0.01 s in the state, which the frame counts below rely on.
  EXPECT_EQ(animator->normalizedTime(), 0.0f);
  EXPECT_EQ(tint->sprite, "Sprites/Windup");
  EXPECT_EQ(tint->color.g, 0.0f);
  EXPECT_EQ(body->transform()->localPosition().y, 0.0f);  // Idle's property put back on entering Strike

  Frames(25);  // 0.25 s into a 0.5 s clip
  EXPECT_NEAR(BodyAngle(), 30.0f, 1e-3f);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-6f);
  // Sprite keys are not blended: Sprites/Strike holds from its key at 0.2 s on.
  EXPECT_EQ(tint->sprite, "Sprites/Strike");
  // 25 + 24 frames make 0.49 s, one frame short of the exit.
  Frames(24);
  EXPECT_TRUE(animator->IsInState("Strike"));
  Frames(1);  // exactly 0.5 s: exit time 1 reached
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_EQ(tint->color, Engine::Color::White());  // Strike's properties put back
  EXPECT_EQ(tint->sprite, "Sprites/Idle");
  EXPECT_NEAR(BodyAngle(), 0.0f, 1e-4f);
  Frames(60);
  EXPECT_TRUE(animator->IsInState("Idle"));  // the trigger was consumed
}

TEST_F(AnimatorTest, IntegerParameterPicksTheTransitionAndTriggersWaitUntilUsed) {
  animator->SetTrigger("Attack");  // AttackType 0: neither transition holds
  Frames(5);
  EXPECT_TRUE(animator->IsInState("Idle"));
  animator->SetInteger("AttackType", 2);
  EXPECT_EQ(animator->GetInteger("AttackType"), 2);
  Frames(1);  // the pending trigger fires now
  ASSERT_TRUE(animator->IsInState("Kick"));
  EXPECT_TRUE(fx->activeSelf());
  // 0.15 s is half of Kick's 0.3 s, so the scale is midway between 1 and 2.
  Frames(15);
  EXPECT_NEAR(leg->transform()->localScale().x, 1.5f, 1e-5f);
  Frames(15);  // Kick lasts until its last key, 0.3 s
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_FALSE(fx->activeSelf());
  EXPECT_EQ(leg->transform()->localScale().x, 1.0f);

  // AttackType is still 2, so this trigger would lead to Kick if the reset did not clear it.
  animator->SetTrigger("Attack");
  animator->ResetTrigger("Attack");
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionPlayAndRebind) {
  // Parameters can be addressed by the hash of their name as well as by the name; both must reach
  // the same parameter.
  animator->SetInteger(Animator::StringToHash("AttackType"), 1);
  animator->SetTrigger(Animator::StringToHash("Attack"));
  Frames(20);
  // Strike has run for 0.19 s and its own transition waits for 0.5 s, so only the any-state
  // transition can leave it now.
  animator->SetTrigger("Hurt");
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Hurt"));
  animator->SetTrigger("Hurt");  // cannot transition to itself: stays pending, Hurt runs on
  Frames(49);
  EXPECT_TRUE(animator->IsInState("Hurt"));
  Frames(1);  // an empty state lasts 1 s: exit time 0.5 after 0.5 s
  EXPECT_TRUE(animator->IsInState("Idle"));
  Frames(1);  // the pending Hurt fires from Idle
  EXPECT_TRUE(animator->IsInState("Hurt"));
  EXPECT_EQ(animator->normalizedTime(), 0.0f);

  // The second argument is a fraction of the clip: 0.5 of Strike's 0.5 s starts it at 0.25 s, and
  // the next frame brings it to 0.26 s.
  animator->Play("Strike", 0.5f);
  Frames(1);
  EXPECT_NEAR(animator->stateTime(), 0.26f, 1e-6f);
  EXPECT_NE(BodyAngle(), 0.0f);
  // Rebind takes effect within the call. State, parameters and animated values are all back at
  // their defaults with no frame in between.
  animator->Rebind();
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_EQ(animator->GetInteger("AttackType"), 0);
  EXPECT_NEAR(BodyAngle(), 0.0f, 1e-4f);
  EXPECT_EQ(tint->sprite, "Sprites/Idle");
  EXPECT_EQ(tint->color, Engine::Color::White());
}

// Switching the object off and on forgets the running state and the parameters. The reset is
// complete when SetActive returns, so values set after it belong to the new run and are not wiped
// by the first frame.
TEST_F(AnimatorTest, ReenablingResetsToTheDefaultState) {
  animator->SetInteger("AttackType", 1);
  animator->SetTrigger("Attack");
  Frames(3);
  ASSERT_TRUE(animator->IsInState("Strike"));
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_EQ(animator->GetInteger("AttackType"), 0);
  animator->SetTrigger("Attack");
  animator->SetInteger("AttackType", 1);
  Frames(1);
  EXPECT_TRUE(animator->IsInState("Strike"));  // a trigger right after activation is honoured
}

TEST_F(AnimatorTest, FaultsAreLoggedOnceAndNothingIsAnimated) {
  Engine::Debug::ClearCaptured();
  auto* lone = GameObject::Create("Lone")->AddComponent<Animator>();
  Frames(3);
  lone->SetTrigger("Attack");
  // Three frames and a SetTrigger on an animator without a controller add up to one warning.
  EXPECT_EQ(Engine::Debug::Captured().size(), 1u);
  EXPECT_TRUE(Engine::Debug::HasLogged(LogLevel::Warning, "Animator has no controller; it animates nothing"));
  EXPECT_EQ(lone->GetCurrentStateName(), "");

  animator->SetTrigger("Jump");
  animator->SetTrigger("Jump");
  animator->SetInteger("Attack", 3);
  EXPECT_TRUE(Engine::Debug::HasLogged(LogLevel::Warning, "Animator: parameter Jump does not exist"));
  EXPECT_TRUE(Engine::Debug::HasLogged(LogLevel::Warning, "Animator: parameter Attack is a Trigger, not a Int"));
  // The total includes the warning from the lone animator: one for it, one for Jump although it
  // was set twice, and one for the wrong kind of parameter.
  EXPECT_EQ(Engine::Debug::Captured().size(), 3u);

  Engine::Debug::ClearCaptured();
  // Four faults in one controller. Loading reports each with its JSON path and still returns a
  // controller.
  auto bad = AnimatorController::FromJson(nlohmann::json::parse(R"({
      "parameters": [ {"name": "Go", "type": "Trigger"} ],
      "states": [ { "name": "A", "clip": "Missing", "transitions": [ {"to": "B"}, {"to": "A", "conditions": [{"parameter": "Nope"}]} ] } ],
      "defaultState": "Z" })"),
                                          "Bad", "Anims/Bad.json");
  EXPECT_TRUE(Engine::Debug::HasLogged(
      LogLevel::Error, "Anims/Bad.json.states[0].clip: no clip named Missing; the state animates nothing"));
  EXPECT_TRUE(
      Engine::Debug::HasLogged(LogLevel::Error, "Anims/Bad.json.states[0].transitions[0].to: no state named B"));
  EXPECT_TRUE(Engine::Debug::HasLogged(
      LogLevel::Error, "Anims/Bad.json.states[0].transitions[1].conditions[0].parameter: no parameter named Nope"));
  EXPECT_TRUE(Engine::Debug::HasLogged(
      LogLevel::Error, "Anims/Bad.json.defaultState: no state named Z; the first state is the default"));
  // A transition with an unknown target or an unknown parameter is dropped whole. Dropping just
  // the bad condition would leave a transition that nothing holds back.
  EXPECT_TRUE(bad->states[0].transitions.empty());
  EXPECT_EQ(bad->defaultState, 0);

  Engine::Debug::ClearCaptured();
  auto wrongKind = AnimatorController::FromJson(
      nlohmann::json::parse(R"({"states": [{"name": "A", "speed": "fast"}]})"), "W", "W.json");
  // A value of the wrong JSON kind, here text for the speed, is reported once.
  EXPECT_EQ(Engine::Debug::CountLogged(LogLevel::Error), 1u);
  EXPECT_EQ(AnimatorController::LoadFile("/nonexistent/Anim.json"), nullptr);
  EXPECT_TRUE(
      Engine::Debug::HasLogged(LogLevel::Error, "Animator controller /nonexistent/Anim.json could not be read"));
}

// A transition that cannot pass is not tested again until a parameter is
// written or its exit time comes: each kind of write must wake it, on the
// very next frame, and an exit time must still land on its frame.
TEST_F(AnimatorTest, AWaitingTransitionFiresTheFrameAfterAnyParameterWrite) {
  // Wait has one exit for each kind of parameter. The one to Land also needs its exit time, so it
  // can be held back by either the parameter or the clock.
  auto* gate = GameObject::Create("Gate")->AddComponent<Animator>();
  gate->controller = AnimatorController::FromText(R"({
    "parameters": [ {"name": "Speed", "type": "Float"}, {"name": "Grounded", "type": "Bool"},
                    {"name": "Combo", "type": "Int"}, {"name": "Go", "type": "Trigger"} ],
    "defaultState": "Wait",
    "states": [
      { "name": "Wait", "transitions": [
          { "to": "Fast", "conditions": [ {"parameter": "Speed", "mode": "Greater", "threshold": 2} ] },
          { "to": "Land", "hasExitTime": true, "exitTime": 0.25,
            "conditions": [ {"parameter": "Grounded", "mode": "If"} ] },
          { "to": "Combo", "conditions": [ {"parameter": "Combo", "mode": "NotEqual", "threshold": 0} ] },
          { "to": "Go", "conditions": [ {"parameter": "Go", "mode": "If"} ] } ] },
      { "name": "Fast" }, { "name": "Land" }, { "name": "Combo" }, { "name": "Go" } ]
  })",
                                                  "Gate", "Anims/Gate.controller.json");
  // An assertion, because the lambdas and the loop below would otherwise drive an animator with
  // nothing to run.
  ASSERT_TRUE(gate->controller);
  struct Case {
    const char* to;
    int framesBefore;  // frames in Wait before the write
    std::function<void()> write;
    // Counts the firing frame itself: 1 means the first frame after the write.
    int framesAfter;  // until the transition fires
  };
  // In the second Land case the write comes at 0.05 s, and 5 + 20 frames reach the exit time of
  // 0.25 s. The state must hold through frame 24 and change on frame 25.
  const Case cases[] = {
      {"Fast", 40, [&] { gate->SetFloat("Speed", 3); }, 1},
      {"Land", 40, [&] { gate->SetBool("Grounded", true); }, 1},  // its exit time long passed
      {"Land", 5, [&] { gate->SetBool("Grounded", true); }, 20},  // waits for 0.25 s
      {"Combo", 40, [&] { gate->SetInteger("Combo", -1); }, 1},
      {"Go", 40, [&] { gate->SetTrigger("Go"); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.to << " after " << c.framesBefore);
    // Returns to Wait with all parameters at their defaults, so a value written by one case cannot
    // open a transition in the next.
    gate->Rebind();
    // Speed must be greater than 2 to open Fast. This write causes the transitions to be tested,
    // finds none that passes, and the animator must then wait again.
    gate->SetFloat("Speed", 1);  // a write that opens nothing
    Frames(c.framesBefore);
    ASSERT_TRUE(gate->IsInState("Wait"));
    c.write();
    // With framesAfter 1 this runs no frame, and the check after it shows that the write alone
    // does not change the state.
    Frames(c.framesAfter - 1);
    EXPECT_TRUE(gate->IsInState("Wait"));
    Frames(1);
    EXPECT_TRUE(gate->IsInState(c.to));
  }
}

// Parameters without states (a misspelt "states" key): the game still sets
// and reads them, and nothing else happens.
TEST_F(AnimatorTest, AControllerWithParametersButNoStatesKeepsItsParameters) {
  // The key in the text below is " states" with a leading space, so the reader finds no states,
  // yet it must still return a controller that holds both parameters.
  Engine::Debug::ClearCaptured();
  auto* lone = GameObject::Create("Lone")->AddComponent<Animator>();
  lone->controller = AnimatorController::FromText(
      R"({"parameters": [{"name": "Fight", "type": "Trigger"}, {"name": "Kind", "type": "Int"}], " states": []})",
      "Stateless", "Anims/Stateless.controller.json");
  ASSERT_TRUE(lone->controller);
  lone->SetTrigger("Fight");
  lone->SetInteger("Kind", 4);
  Frames(2);
  EXPECT_EQ(lone->GetInteger("Kind"), 4);
  EXPECT_EQ(lone->GetCurrentStateName(), "");
  EXPECT_TRUE(
      Engine::Debug::HasLogged(LogLevel::Warning, "Animator controller Stateless has no states; it animates nothing"));
}

TEST_F(AnimatorTest, MissingChildPathIsLoggedOnceAndSkipped) {
  Engine::Debug::ClearCaptured();
  // Destroyed before the first frame, so Kick finds no Body/Leg when it is bound.
  Engine::Object::DestroyImmediate(leg);
  animator->SetInteger("AttackType", 2);
  animator->SetTrigger("Attack");
  // One frame enters Kick and 30 play its 0.3 s, so the state machine must be back in Idle despite
  // the track it skipped.
  Frames(40);
  EXPECT_TRUE(Engine::Debug::HasLogged(LogLevel::Warning, "Animator: clip Kick animates Body/Leg, which is not there"));
  EXPECT_EQ(Engine::Debug::Captured().size(), 1u);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

}  // namespace

namespace {

// Writes are logged, so a test sees the order values are put back in.
class Probe : public Engine::Behaviour {
 public:
  // Belongs to the test, not to the probe, and may be shared by several probes to give one common
  // order. When null, writes are not logged.
  std::vector<std::string>* log = nullptr;
  // Shared by all the properties registered for a probe, so it holds whatever was written last
  // under any of their names.
  float value = 0;
  // Run once, after the next write of `hookOn`.
  std::string hookOn;
  // Emptied before it runs, so it fires once even when it causes further writes to the same
  // property.
  std::function<void()> hook;
};

// The type is just the name clips use: whatever it is, the binding looks for a Probe on the
// object. This lets one class stand in for a type that is registered late.
void RegisterProbe(const std::string& type, const std::string& property) {
  Engine::AnimationBindings::Instance().RegisterFloat(
      type, property, [property](GameObject& go) -> std::optional<Engine::FloatBinding> {
        Probe* p = go.GetComponent<Probe>();
        if (!p) return std::nullopt;
        Engine::Ref<Probe> ref(p);
        return Engine::FloatBinding{[ref, property](float v) {
                                      if (!ref) return;
                                      ref->value = v;
                                      if (ref->log) ref->log->push_back(ref->gameObject()->name + "." + property);
                                      // The hook runs last, after the value and the log entry are
                                      // in place. It may change the animator's state and so come
                                      // back into this setter; std::exchange has emptied it by
                                      // then, which keeps it from calling itself without end.
                                      if (ref->hook && ref->hookOn == property) std::exchange(ref->hook, nullptr)();
                                    },
                                    [ref] { return ref ? ref->value : 0.0f; }};
      });
}

// Pose lists its tracks in neither object nor property order, so a restore that merely followed
// the clip would not give the sorted order the test expects. Hold keeps one constant angle, so any
// change in the rotation comes from what the turn started from.
constexpr const char* POSES = R"({
  "parameters": [ {"name": "Go", "type": "Trigger"} ],
  "clips": {
    "Pose": { "length": 1, "curves": [
      {"path": "B", "type": "Probe", "property": "b", "keys": [[0, 1]]},
      {"path": "A", "type": "Probe", "property": "c", "keys": [[0, 1]]},
      {"path": "A", "type": "Probe", "property": "a", "keys": [[0, 1]]},
      {"path": "B", "type": "Probe", "property": "a", "keys": [[0, 1]]},
      {"path": "A", "type": "Probe", "property": "b", "keys": [[0, 1]]} ] },
    "Hold": { "loop": true, "length": 1,
              "curves": [ {"path": "A", "property": "localEulerAngles.z", "keys": [[0, 30], [1, 30]]} ] }
  },
  "defaultState": "Pose",
  "states": [ { "name": "Pose", "clip": "Pose", "transitions": [ { "to": "Empty", "conditions": [ {"parameter": "Go"} ] } ] },
              { "name": "Empty" }, { "name": "Hold", "clip": "Hold" } ]
})";

// A small rig with a Probe on each of two children. Both write to the same log, which shows the
// order across objects as well as within one.
class AnimatorDefaultsTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* p : {"a", "b", "c", "d", "e"}) RegisterProbe("Probe", p);
    root = GameObject::Create("Rig");
    a = GameObject::Create("A", root->transform());
    b = GameObject::Create("B", root->transform());
    for (GameObject* go : {a, b}) go->AddComponent<Probe>()->log = &log;
    animator = root->AddComponent<Animator>();
    animator->controller = AnimatorController::FromJson(nlohmann::json::parse(POSES), "Poses", "Poses.json");
  }
  std::vector<std::string> log;
  GameObject *root, *a, *b;
  Animator* animator;
};

TEST_F(AnimatorDefaultsTest, DefaultsArePutBackInTheOrderOfTheirNames) {
  Frames(1);
  // Drops the writes of the pose itself. Empty has no clip, so what is logged from here on are the
  // defaults being put back.
  log.clear();
  animator->SetTrigger("Go");
  Frames(1);
  ASSERT_TRUE(animator->IsInState("Empty"));
  // By "object id/type/property" as text, whatever order the clip keys them in.
  std::vector<std::pair<std::string, std::string>> names;
  // Lists the five properties Pose keys, leaving out c on B, which no track names.
  for (GameObject* go : {a, b})
    for (const char* p : {"a", "b", "c"})
      if (go != b || std::string(p) != "c")
        names.push_back({std::to_string(go->GetInstanceID()) + "/Probe/" + p, go->name + "." + p});
  // Sorted as text, not by number: an object with id 10 comes before one with id 9, since '1' is
  // less than '9'.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected;
  for (const auto& n : names) expected.push_back(n.second);
  EXPECT_EQ(log, expected);
  // A's three properties share one value and c is put back last. It can be 0 only if its default
  // was recorded before the pose wrote 1.
  EXPECT_EQ(a->GetComponent<Probe>()->value, 0.0f);
}

TEST_F(AnimatorDefaultsTest, ARestoreWhoseHookBindsAClipGoesOnAfterTheDefaultItPutBack) {
  GameObject* rig = GameObject::Create("Nested");
  GameObject* part = GameObject::Create("A", rig->transform());
  std::vector<std::string> writes;
  Probe* p = part->AddComponent<Probe>();
  p->log = &writes;
  Animator* nested = rig->AddComponent<Animator>();
  // Outer keys d and a, Inner keys e and b. Sorted by name the four interleave as a, b, d, e, so
  // each of Inner's properties falls on a different side of A.d.
  nested->controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
    "parameters": [ {"name": "Go", "type": "Trigger"} ],
    "clips": {
      "Outer": { "length": 1, "curves": [ {"path": "A", "type": "Probe", "property": "d", "keys": [[0, 1]]},
                                          {"path": "A", "type": "Probe", "property": "a", "keys": [[0, 1]]} ] },
      "Inner": { "length": 1, "curves": [ {"path": "A", "type": "Probe", "property": "e", "keys": [[0, 2]]},
                                          {"path": "A", "type": "Probe", "property": "b", "keys": [[0, 2]]} ] } },
    "defaultState": "Outer",
    "states": [ { "name": "Outer", "clip": "Outer", "transitions": [ { "to": "Empty", "conditions": [ {"parameter": "Go"} ] } ] },
                { "name": "Empty" }, { "name": "Inner", "clip": "Inner" } ] })"),
                                                    "Nested", "Nested.json");
  // Outer is entered and writes its pose here, before the hook is armed, so that first write of d
  // cannot set it off.
  Frames(1);
  writes.clear();
  // Putting A.d back enters Inner, which binds A.b and A.e and puts back all
  // but its own; the first walk then goes on after A.d: A.e, added behind
  // it, is put back too, A.b, added before it, is not.
  p->hookOn = "d";
  // Changes the state in the middle of a restore, while the walk over the defaults is still under
  // way.
  p->hook = [nested] { nested->Play("Inner"); };
  nested->SetTrigger("Go");
  Frames(1);
  EXPECT_TRUE(nested->IsInState("Inner"));
  // The first A.a and A.d are Outer's restore, the second pair is put back on entering Inner from
  // within the hook, and the A.e after them is the first walk going on.
  const std::vector<std::string> expected = {"A.a", "A.d", "A.a", "A.d", "A.e",
                                             // then Inner's pose, in its tracks' order
                                             "A.e", "A.b"};
  EXPECT_EQ(writes, expected);
}

TEST_F(AnimatorDefaultsTest, AHeldTurnStartsFromTheRotationItFinds) {
  animator->Play("Hold");
  Frames(2);
  Engine::Transform* t = a->transform();
  const Engine::Quaternion held = t->localRotation();
  EXPECT_EQ(held, Engine::Quaternion().WithEulerZ(30));
  // Another writer between frames: the same angle is turned from its rotation.
  for (Engine::Quaternion other : {Engine::Quaternion::Euler(10, 0, 0), Engine::Quaternion(-0.0f, 0.0f, 0.0f, -1.0f)}) {
    // The second rotation is the identity with its signs turned round: it turns nothing, but its
    // bits differ from the usual form and must carry through the calculation.
    t->SetLocalRotation(other);
    Frames(1);
    const Engine::Quaternion once = other.WithEulerZ(30);
    Engine::Quaternion now = t->localRotation();
    // Compared as bytes, because == on floats takes -0 and +0 for equal.
    EXPECT_EQ(std::memcmp(&now, &once, sizeof once), 0);
    // With no other writer this time, the turn starts from its own last result. The expected value
    // therefore applies WithEulerZ twice, rounding included.
    Frames(1);
    const Engine::Quaternion twice = once.WithEulerZ(30);
    now = t->localRotation();
    EXPECT_EQ(std::memcmp(&now, &twice, sizeof twice), 0);
  }
}

TEST_F(AnimatorDefaultsTest, APropertyRegisteredAfterAControllerWasBoundIsFoundByTheNextAnimator) {
  auto controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
    "clips": { "Late": { "length": 1, "curves": [ {"path": "A", "type": "LateProbe", "property": "v", "keys": [[0, 5]]} ] } },
    "defaultState": "Late", "states": [ { "name": "Late", "clip": "Late" } ] })"),
                                                 "Late", "Late.json");
  // Binds the controller while LateProbe is still unknown, so the lookup fails and is logged.
  animator->controller = controller;
  Frames(1);
  EXPECT_TRUE(
      Engine::Debug::HasLogged(LogLevel::Warning, "Animator: clip Late keys LateProbe.v, which nothing can animate"));
  RegisterProbe("LateProbe", "v");
  GameObject* other = GameObject::Create("Other");
  GameObject* otherA = GameObject::Create("A", other->transform());
  otherA->AddComponent<Probe>();
  // Shares the controller that has already failed once. The failure must not be remembered with
  // it, or this animator would never find the property registered since.
  other->AddComponent<Animator>()->controller = controller;
  Frames(1);
  EXPECT_EQ(otherA->GetComponent<Probe>()->value, 5.0f);
}

// A colour that can hold a pending pose, as a sprite renderer's does.
class Paint : public Engine::Behaviour, public Engine::PoseTarget {
 public:
  // Reads go through Settled and writes through SettleAndSet, so neither touches the field past a
  // pose that may still be waiting.
  Engine::Color color() const { return Settled(_color); }
  void SetColor(Engine::Color c) { SettleAndSet(_color, c); }

 private:
  Engine::Color _color = Engine::Color::White();
};

// One clip on two rigs: the first can wait for a reader, the second keys a
// probe too (a write with a hook), which makes its animator write at once.
constexpr const char* SWAY = R"({
  "clips": {
    "Sway": { "loop": true, "length": 1, "curves": [ %s
      {"path": "Arm", "property": "localEulerAngles.z", "keys": [[0, -20], [0.5, 20], [1, -20]]},
      {"path": "Arm", "property": "localPosition.x", "keys": [[0, 0], [1, 3]]},
      {"path": "Arm", "property": "localScale.y", "keys": [[0, 1], [0.5, 2], [1, 1]]},
      {"path": "", "type": "Tint", "property": "color.g", "keys": [[0, 1], [1, 0]]},
      {"path": "Arm", "type": "Paint", "property": "color.a", "keys": [[0, 1], [0.5, 0.25], [1, 1]]} ] } },
  "defaultState": "Sway", "states": [ { "name": "Sway", "clip": "Sway" } ] })";

// Runs the same clip on two like rigs, one whose animator may put off its writes and one that
// cannot. The eager rig serves as the reference: whatever is done to both, a reader must not be
// able to tell them apart.
class AnimatorPoseTest : public EngineTesting::EngineTest {
 protected:
  struct Rig {
    GameObject *root, *arm, *hand;
    Animator* animator;
  };
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTint();
    RegisterProbe("Probe", "a");
    // Goes through the accessors, not the field, so the animator's own reads and writes respect a
    // waiting pose too.
    Engine::AnimationBindings::Instance().RegisterColor<Paint>(
        "Paint", "color", [](const Paint& p) { return p.color(); }, [](Paint& p, Engine::Color c) { p.SetColor(c); });
    waits = MakeRig("Waits", "");
    // The extra track ends in a comma because it is inserted in front of the clip's first track.
    eager = MakeRig("Eager", R"({"path": "", "type": "Probe", "property": "a", "keys": [[0, 0], [1, 1]]},)");
  }
  // Both rigs get the same objects and components, the Probe included, so the extra track is the
  // only thing that differs.
  static Rig MakeRig(const char* name, const char* extraTrack) {
    Rig r;
    r.root = GameObject::Create(name);
    r.arm = GameObject::Create("Arm", r.root->transform());
    r.hand = GameObject::Create("Hand", r.arm->transform());
    // Set off from the arm's origin, so the hand's world position changes when the arm turns and
    // not just when it moves.
    r.hand->transform()->SetLocalPosition({1, 0, 0});
    r.root->AddComponent<Tint>();
    r.arm->AddComponent<Paint>();
    r.root->AddComponent<Probe>();
    r.animator = r.root->AddComponent<Animator>();
    std::string json = SWAY;
    // Replaces the two characters of the %s mark. An empty extraTrack simply removes it, which the
    // JSON parser needs.
    json.replace(json.find("%s"), 2, extraTrack);
    r.animator->controller = AnimatorController::FromJson(nlohmann::json::parse(json), name, "Sway.json");
    return r;
  }
  template <class T>
  static bool SameBits(const T& a, const T& b) {
    // Tells -0 from +0, which == would not. It suits types made of plain floats with no padding
    // between them.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
  // Everything a reader of the arm can see, compared bit for bit.
  static void ExpectSamePose(const Rig& a, const Rig& b, const std::string& when) {
    Engine::Transform* x = a.arm->transform();
    Engine::Transform* y = b.arm->transform();
    EXPECT_TRUE(SameBits(x->localRotation(), y->localRotation())) << when;
    EXPECT_TRUE(SameBits(x->localPosition(), y->localPosition())) << when;
    EXPECT_TRUE(SameBits(x->localScale(), y->localScale())) << when;
    // Reads the arm's pose through its child: a world position must take in what is still waiting
    // on the parent.
    EXPECT_TRUE(SameBits(a.hand->transform()->position(), b.hand->transform()->position())) << when;
    // A plain field, so this read cannot prompt a waiting write the way an accessor can.
    EXPECT_TRUE(SameBits(a.root->GetComponent<Tint>()->color, b.root->GetComponent<Tint>()->color)) << when;
    EXPECT_TRUE(SameBits(a.arm->GetComponent<Paint>()->color(), b.arm->GetComponent<Paint>()->color())) << when;
  }
  Rig waits{}, eager{};
};

TEST_F(AnimatorPoseTest, AWaitingPoseReadsAsTheWrittenOneHoweverSeldomItIsRead) {
  // The swing crosses 0 degrees (both signs of zero) a few times a second.
  for (int every : {1, 2, 3, 7, 31}) {
    // 93 frames are three times the longest interval, so even reading every 31st frame gives three
    // comparisons. The rigs are not reset between intervals; the animation simply runs on.
    for (int frame = 1; frame <= 93; ++frame) {
      Frames(1);
      // Holds in every frame, including the one after a read: having been read does not stop the
      // next pose from waiting.
      EXPECT_TRUE(waits.animator->posePending());
      EXPECT_FALSE(eager.animator->posePending());
      if (frame % every == 0)
        ExpectSamePose(waits, eager, "every " + std::to_string(every) + ", frame " + std::to_string(frame));
    }
  }
  EXPECT_TRUE(Engine::Debug::Captured().empty());
}

TEST_F(AnimatorPoseTest, WritersBetweenFramesLandAsOnAWrittenPose) {
  // Leaves an unread pose waiting on the first rig when the first writer arrives.
  Frames(5);
  const std::vector<std::pair<std::string, std::function<void(Engine::Transform&)>>> writers = {
      {"position",
       [](Engine::Transform& t) {
         t.SetLocalPosition({9, 9, 9});
       }},
      {"world position",
       [](Engine::Transform& t) {
         t.SetPosition({-4, 2, 0});
       }},
      {"scale",
       [](Engine::Transform& t) {
         t.SetLocalScale({3, 3, 3});
       }},
      // Turned about x: the animator's z turn now keeps that angle, from
      // whatever it finds, so it writes at once until the turn is undone.
      {"rotation about x", [](Engine::Transform& t) { t.SetLocalRotation(Engine::Quaternion::Euler(10, 0, 0)); }},
      {"rotation about z", [](Engine::Transform& t) { t.SetLocalRotation(Engine::Quaternion::Euler(0, 0, 50)); }},
      {"world rotation", [](Engine::Transform& t) { t.SetRotation(Engine::Quaternion::Euler(0, 0, -30)); }},
      {"colour", [](Engine::Transform& t) { t.GetComponent<Paint>()->SetColor(Engine::Color::Red()); }},
  };
  // The writers run in table order on the same two rigs, so each meets what the one before left.
  // The turn about x, for instance, lasts until the next entry sets a whole new rotation.
  for (const auto& [name, write] : writers) {
    write(*waits.arm->transform());
    write(*eager.arm->transform());
    // Before any frame runs, this shows that the write landed on top of the waiting pose and that
    // the values it did not touch are still the animated ones.
    ExpectSamePose(waits, eager, name + ", before the next frame");
    // Read every third frame: a pose that waited when it should not have
    // shows where the frames between would have moved it.
    for (int i = 1; i <= 6; ++i) {
      Frames(1);
      if (i % 3 == 0) ExpectSamePose(waits, eager, name + ", frame " + std::to_string(i) + " after");
    }
  }
  Frames(3);
  ExpectSamePose(waits, eager, "at the end");
}

TEST_F(AnimatorPoseTest, AHookOfAnEarlierTrackSeesTheBonesAsTheyWere) {
  Frames(10);
  Probe* probe = eager.root->GetComponent<Probe>();
  // The arm's x is keyed between 0 and 3, so -1 cannot be mistaken for a reading if the hook never
  // runs.
  float seen = -1;
  const float before = eager.arm->transform()->localPosition().x;
  probe->hookOn = "a";
  probe->hook = [&] { seen = eager.arm->transform()->localPosition().x; };
  Frames(1);
  // The probe is keyed before the arm: its hook runs before the arm moves.
  EXPECT_EQ(seen, before);
  // By the end of the same frame the arm has moved, so the equal value above was not just a pose
  // standing still.
  EXPECT_NE(eager.arm->transform()->localPosition().x, before);
}

TEST_F(AnimatorPoseTest, ASecondAnimatorOnTheSameBoneStillWritesLast) {
  // Each rig's arm gets an animator of its own that keys its x; it ticks
  // after the rig's, so it wins, whichever of them waits.
  for (Rig* r : {&waits, &eager}) {
    Animator* own = r->arm->AddComponent<Animator>();
    // The x keyed here runs from 10 to 12 while the rig's clip stays between 0 and 3, so the value
    // alone tells which animator wrote last.
    own->controller = AnimatorController::FromJson(nlohmann::json::parse(R"({
      "clips": { "Slide": { "loop": true, "length": 2, "curves": [
        {"path": "", "property": "localPosition.x", "keys": [[0, 10], [2, 12]]} ] } },
      "defaultState": "Slide", "states": [ { "name": "Slide", "clip": "Slide" } ] })"),
                                                   "Slide", "Slide.json");
  }
  for (int frame = 1; frame <= 20; ++frame) {
    Frames(1);
    if (frame % 3 == 0) {
      ExpectSamePose(waits, eager, "frame " + std::to_string(frame));
      // Checking one rig is enough, since the comparison above has already tied the other to it.
      EXPECT_GE(waits.arm->transform()->localPosition().x, 10.0f);
    }
  }
}

TEST_F(AnimatorPoseTest, ADisabledOrRemovedAnimatorLeavesItsLastPose) {
  // Three ways for an animator to stop. In each, a pose that nobody has read yet must still reach
  // its targets, although no later frame of that animator will write it.
  const std::vector<std::pair<std::string, std::function<void(Animator&)>>> ends = {
      {"disabled", [](Animator& a) { a.SetEnabled(false); }},
      {"object deactivated", [](Animator& a) { a.gameObject()->SetActive(false); }},
      {"destroyed", [](Animator& a) { Engine::Object::DestroyImmediate(&a); }},
  };
  for (const auto& [name, end] : ends) {
    // Fresh rigs for each case, because the one before left its animators disabled or destroyed.
    Rig w = MakeRig("Waits", "");
    Rig e = MakeRig("Eager", R"({"path": "", "type": "Probe", "property": "a", "keys": [[0, 0], [1, 1]]},)");
    Frames(13);
    // Without a waiting pose at this point, the comparison below would prove nothing.
    ASSERT_TRUE(w.animator->posePending());
    end(*w.animator);
    end(*e.animator);
    // After the destroyed case the animator pointers in both rigs are dangling, so from here on
    // only the objects and their other components are read.
    Frames(2);
    ExpectSamePose(w, e, name);
  }
}

}  // namespace
