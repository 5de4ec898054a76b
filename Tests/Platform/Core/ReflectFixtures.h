/*
 * Supplies the components, value types and test fixture that the reflection and prefab tests
 * share. RegisterTestComponents makes the component types known by name, so that JSON written by a
 * test can ask for them. ResourceTest gives each test an empty resource folder and a cleared
 * cache, and points the static journal of Probe at its own vector, so the hooks of any Probe built
 * during the test can be read back in order. TearDown undoes this, as the journal pointer and the
 * resource root outlive the fixture.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Behaviour.h"
#include "Core/ComponentRegistry.h"
#include "Core/GameObject.h"
#include "Core/Reflector.h"
#include "Core/Transform.h"
#include "Resources/DataAsset.h"
#include "Resources/Resources.h"
#include "Resources/TextAsset.h"
#include "Support/EngineTest.h"

namespace ReflectTesting {

// The enumerators count from 0, so the number 1 in JSON reads as Right.
enum class Facing { Left, Right, Up };

}  // namespace ReflectTesting

// A specialisation has to be declared in a namespace that encloses Engine's template, so
// ReflectTesting is closed before it and reopened after it.
template <>
struct Engine::ReflectEnum<ReflectTesting::Facing> {
  // Error messages list the names in this order, and tests compare that text.
  static constexpr std::pair<ReflectTesting::Facing, std::string_view> names[] = {
      {ReflectTesting::Facing::Left, "Left"},
      {ReflectTesting::Facing::Right, "Right"},
      {ReflectTesting::Facing::Up, "Up"}};
};

namespace ReflectTesting {

// An enumeration without names reads and writes as its integer.
enum class Plain { Zero, One, Two };

// The defaults differ from zero so that a partial read shows: { "min": 2 } gives 2 and 3.
struct HitRange {
  int min = 1;
  int max = 3;
  void Reflect(Engine::Reflector& r) {
    r.Field("min", min);
    r.Field("max", max);
  }
  bool operator==(const HitRange&) const = default;
};

// Writes "<label>.<Hook>" into the journal; Awake also names the object its
// `target` reference points at, to show references resolve before hooks.
class Probe : public Engine::Behaviour {
 public:
  // Static, because Probes are created by the registry and a test cannot hand each one a vector.
  // While it is null, the hooks record nothing.
  static inline std::vector<std::string>* journal = nullptr;
  std::string label;
  Engine::Ref<Engine::GameObject> target;
  Engine::Ref<Probe> peer;

  void Reflect(Engine::Reflector& r) override {
    r.Field("label", label);
    r.Field("target", target);
    r.Field("peer", peer);
  }

 protected:
  void Note(const std::string& what) {
    if (journal) journal->push_back(label + "." + what);
  }
  void Awake() override { Note(target ? "Awake->" + target->name : "Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void OnDisable() override { Note("OnDisable"); }
};

// Each ORDER makes a type of its own, which can be registered under its own name and sit beside a
// plain Probe on one object.
template <int ORDER>
class OrderedProbe : public Probe {
 public:
  int HookOrder() const override { return ORDER; }
};
using EarlyProbe = OrderedProbe<-5>;
using LateProbe = OrderedProbe<10>;

// Every kind of field the reflection supports.
class Kitchen : public Engine::Behaviour {
 public:
  // Not zero, so a test can tell a field left alone from one that was cleared.
  int count = 7;
  int64_t big = 0;
  float speed = 1.5f;
  double precise = 0;
  bool flag = false;
  std::string title = "default";
  Facing facing = Facing::Left;
  Plain plain = Plain::Zero;
  Engine::Vector2 v2;
  Engine::Vector3 v3;
  Engine::Color tint = Engine::Color::White();
  Engine::Quaternion rot;
  std::vector<int> hits;
  std::vector<HitRange> ranges;
  HitRange range;
  std::optional<std::string> note;
  std::map<std::string, int> counters;
  Engine::Ref<Engine::GameObject> target;
  Engine::Ref<Engine::Transform> anchor;
  Engine::Ref<Probe> probe;
  std::vector<Engine::Ref<Engine::GameObject>> targets;
  std::shared_ptr<Engine::TextAsset> text;

  // The writer emits keys in this order and a test lists them one by one, so a new or moved field
  // changes that list too.
  void Reflect(Engine::Reflector& r) override {
    r.Field("count", count);
    r.Field("big", big);
    r.Field("speed", speed);
    r.Field("precise", precise);
    r.Field("flag", flag);
    r.Field("title", title);
    r.Field("facing", facing);
    r.Field("plain", plain);
    r.Field("v2", v2);
    r.Field("v3", v3);
    r.Field("tint", tint);
    r.Field("rot", rot);
    r.Field("hits", hits);
    r.Field("ranges", ranges);
    r.Field("range", range);
    r.Field("note", note);
    r.Field("counters", counters);
    r.Field("target", target);
    r.Field("anchor", anchor);
    r.Field("probe", probe);
    r.Field("targets", targets);
    r.Field("text", text);
  }
};

// A transform of a derived type, asked for with "wideTransform".
class WideTransform : public Engine::Transform {
 public:
  float width = 100;
  void Reflect(Engine::Reflector& r) override {
    // Without the base call only "width" would be reflected and the transform's own fields would
    // be lost.
    Transform::Reflect(r);
    r.Field("width", width);
  }
};

class MapCount : public Engine::DataAsset {
 public:
  int numberMaps = 1;
  Facing facing = Facing::Left;
  std::vector<std::string> names;
  std::shared_ptr<Engine::TextAsset> notes;
  void Reflect(Engine::Reflector& r) override {
    r.Field("numberMaps", numberMaps);
    r.Field("facing", facing);
    r.Field("names", names);
    r.Field("notes", notes);
  }
};

// The test layer's one registration function.
inline void RegisterTestComponents() {
  using Engine::ComponentRegistry;
  ComponentRegistry::Register<Probe>("Probe");
  ComponentRegistry::Register<EarlyProbe>("EarlyProbe");
  ComponentRegistry::Register<LateProbe>("LateProbe");
  ComponentRegistry::Register<Kitchen>("Kitchen");
  ComponentRegistry::RegisterTransform<WideTransform>("WideTransform");
}

// A fresh engine and a fresh resource root in a temporary folder per test.
class ResourceTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTestComponents();
    // The process id keeps test runs side by side out of each other's folders; leftovers under the
    // same name are removed next.
    root = std::filesystem::temp_directory_path() /
           ("inkdojo-reflect-" + std::to_string(::getpid()) + "-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // Tests reuse names such as "Enemy", and a cached asset would hide the new file.
    Engine::Resources::ClearCache();
    previousRoot = Engine::Resources::Root();
    Engine::Resources::SetRoot(root.string());
    Probe::journal = &journal;
  }
  void TearDown() override {
    // The vector dies with the fixture, so the static pointer must not keep its address.
    Probe::journal = nullptr;
    EngineTest::TearDown();
    Engine::Resources::ClearCache();
    Engine::Resources::SetRoot(previousRoot);
    std::filesystem::remove_all(root);
  }

  void Write(const std::string& relative, const std::string& text) {
    auto path = root / relative;
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // Write returns.
    std::ofstream(path, std::ios::binary) << text;
  }

  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const auto& e : Engine::Debug::Captured())
      if (e.level == Engine::LogLevel::Error) out.push_back(e.message);
    return out;
  }

  std::filesystem::path root;
  std::string previousRoot;
  std::vector<std::string> journal;
};

}  // namespace ReflectTesting
