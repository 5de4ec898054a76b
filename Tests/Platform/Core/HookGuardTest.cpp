/*
 * Makes one hook at a time throw and checks that the engine logs the exception and still runs the
 * other hooks. Each pass builds a fresh engine, puts a throwing component and a recording one on
 * the same object, then drives both through a frame, a pause and resume, a quit and an immediate
 * destruction. The journal shows which hooks ran, and the captured log shows what was reported.
 */
#include "Core/HookGuard.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include <fmt/format.h>

#include "App/Debug.h"
#include "Core/GameObject.h"
#include "Support/EngineTest.h"
#include "Support/Recorder.h"

using namespace Engine;
using EngineTesting::AddRecorder;

namespace {

// Throws from one chosen hook.
class Thrower : public Behaviour {
 public:
  // Static, so the hook can be chosen before a thrower exists; Awake would be too early for a
  // value set on the instance.
  static inline std::string throwIn;
  int HookOrder() const override { return -1; }

 protected:
  void Check(const char* hook) {
    if (throwIn == hook) throw std::runtime_error(std::string("boom in ") + hook);
  }
  void Awake() override { Check("Awake"); }
  void OnEnable() override { Check("OnEnable"); }
  void Start() override { Check("Start"); }
  void Update() override { Check("Update"); }
  void LateUpdate() override { Check("LateUpdate"); }
  void OnApplicationPause(bool) override { Check("OnApplicationPause"); }
  void OnApplicationQuit() override { Check("OnApplicationQuit"); }
  void OnDisable() override { Check("OnDisable"); }
  void OnDestroy() override { Check("OnDestroy"); }
};

// Runs after the thrower in every hook and notes quit and pause as well.
class Witness : public EngineTesting::Recorder {
 protected:
  void OnApplicationPause(bool) override { Note("OnApplicationPause"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }
};

using HookGuardTest = EngineTesting::EngineTest;

TEST_F(HookGuardTest, AHookThatThrowsIsLoggedAndEveryOtherHookStillRuns) {
  for (const char* hook : {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnApplicationPause",
                           "OnApplicationQuit", "OnDisable", "OnDestroy"}) {
    SCOPED_TRACE(hook);
    // Destroyed first on purpose: a plain assignment would construct the new loop while the old
    // one still exists.
    engine.reset();
    engine = std::make_unique<EngineLoop>();
    Debug::ClearCaptured();
    Thrower::throwIn = hook;
    std::vector<std::string> log;
    auto* go = GameObject::Create("Dojo");
    go->AddComponent<Thrower>();
    auto w = std::make_unique<Witness>();
    w->journal = &log;
    w->label = std::string("w");
    go->AttachComponent(std::move(w));
    Frames(1);
    engine->SetPaused(true);
    engine->SetPaused(false);
    engine->Quit();
    Object::DestroyImmediate(go);
    EXPECT_THAT(log, ::testing::ElementsAre("w.Awake", "w.OnEnable", "w.Start", "w.Update", "w.LateUpdate",
                                            "w.OnApplicationPause", "w.OnApplicationPause", "w.OnApplicationQuit",
                                            "w.OnDisable", "w.OnDestroy"));
    std::vector<std::string> errors;
    for (const auto& e : Debug::Captured())
      if (e.level == LogLevel::Error) errors.push_back(e.message + " | " + e.context);
    // SetPaused(true) and SetPaused(false) each call OnApplicationPause, so that hook throws and
    // is logged twice, while Update, for example, gives one line.
    size_t times = std::string(hook) == "OnApplicationPause" ? 2 : 1;
    EXPECT_EQ(errors,
              std::vector<std::string>(times, fmt::format("Exception in Thrower.{}: boom in {} | Dojo", hook, hook)));
  }
  // The string outlives the test, so a name left in it would make later throwers throw.
  Thrower::throwIn.clear();
}

}  // namespace
