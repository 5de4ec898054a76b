#include "Core/Reflector.h"

#include <gtest/gtest.h>

#include "Core/Instantiator.h"
#include "Core/JsonReader.h"
#include "Core/JsonWriter.h"
#include "Core/Prefab.h"
#include "ReflectFixtures.h"

using namespace Engine;
using namespace ReflectTesting;

namespace {

class ReflectorTest : public ResourceTest {
 protected:
  // A tree whose root carries a Kitchen reading `fields`, with children
  // "Arm/Hand" (a Probe) and "Leg".
  GameObject* BuildKitchen(const std::string& fields) {
    Write("Kitchen.prefab.json", R"({ "name": "Root", "components": [ { "type": "Kitchen", )" + fields +
                                     R"( } ], "children": [
        { "name": "Arm", "children": [ { "name": "Hand", "components": [ { "type": "Probe", "label": "hand" } ] } ] },
        { "name": "Leg" } ] })");
    auto prefab = Resources::Load<Prefab>("Kitchen");
    return prefab ? Instantiate(*prefab) : nullptr;
  }
};

TEST_F(ReflectorTest, ReadsEveryFieldKindAndLeavesUnnamedFieldsAtTheirDefaults) {
  Write("Texts/Hello.txt", "hello");
  GameObject* go = BuildKitchen(R"(
      "count": 3, "big": 9000000000, "speed": 2.25, "precise": 0.125, "flag": true, "title": "Dojo",
      "facing": "Right", "plain": 2, "v2": [1, 2], "v3": { "x": 4, "z": 6 }, "tint": "#FF800040",
      "rot": [0, 0, 90], "hits": [1, 2, 3], "ranges": [ { "min": 2 }, { "max": 9 } ], "range": { "max": 5 },
      "note": "hi", "counters": { "a": 1, "b": 2 },
      "target": { "ref": "Arm/Hand" }, "anchor": { "ref": "Leg" }, "probe": { "ref": "Arm/Hand", "component": "Probe" },
      "targets": [ { "ref": "" }, { "ref": "." }, { "ref": "Leg" }, null ], "text": { "asset": "Texts/Hello" })");
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  auto* k = go->GetComponent<Kitchen>();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->count, 3);
  EXPECT_EQ(k->big, 9000000000);
  EXPECT_FLOAT_EQ(k->speed, 2.25f);
  EXPECT_DOUBLE_EQ(k->precise, 0.125);
  EXPECT_TRUE(k->flag);
  EXPECT_EQ(k->title, "Dojo");
  EXPECT_EQ(k->facing, Facing::Right);
  EXPECT_EQ(k->plain, Plain::Two);
  EXPECT_EQ(k->v2, Vector2(1, 2));
  EXPECT_EQ(k->v3, Vector3(4, 0, 6));
  EXPECT_FLOAT_EQ(k->tint.r, 1);
  EXPECT_NEAR(k->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(k->tint.a, 64 / 255.0f, 1e-6);
  EXPECT_NEAR(k->rot.EulerAngles().z, 90, 1e-3);
  EXPECT_EQ(k->hits, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(k->ranges, (std::vector<HitRange>{{2, 3}, {1, 9}}));
  EXPECT_EQ(k->range, (HitRange{1, 5}));
  EXPECT_EQ(k->note, "hi");
  EXPECT_EQ(k->counters, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  GameObject* hand = go->transform()->Find("Arm/Hand")->gameObject();
  EXPECT_EQ(k->target.Get(), hand);
  EXPECT_EQ(k->anchor.Get(), go->transform()->Find("Leg"));
  EXPECT_EQ(k->probe.Get(), hand->GetComponent<Probe>());
  ASSERT_EQ(k->targets.size(), 4u);
  EXPECT_EQ(k->targets[0].Get(), go);
  EXPECT_EQ(k->targets[1].Get(), go);
  EXPECT_EQ(k->targets[2].Get(), go->transform()->Find("Leg")->gameObject());
  EXPECT_TRUE(k->targets[3].IsEmpty());
  ASSERT_NE(k->text, nullptr);
  EXPECT_EQ(k->text->text, "hello");
}

TEST_F(ReflectorTest, EnumsReadByNameOrValueAndWriteByName) {
  struct Case {
    std::string json;
    Facing expected;
  };
  for (const Case& c : {Case{"\"Up\"", Facing::Up}, Case{"1", Facing::Right}, Case{"\"Left\"", Facing::Left}}) {
    Facing f = Facing::Left;
    JsonReader reader;
    reader.Read(Json::parse(c.json), f);
    EXPECT_EQ(f, c.expected) << c.json;
  }
  JsonWriter writer;
  EXPECT_EQ(writer.Write(Facing::Up).dump(), "\"Up\"");
  EXPECT_EQ(writer.Write(Plain::Two).dump(), "2");
  EXPECT_TRUE(Errors().empty());

  Facing f = Facing::Right;
  JsonReader reader;
  reader.Read(Json::parse("\"Sideways\""), f);
  EXPECT_EQ(f, Facing::Right);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"JSON: /: unknown name 'Sideways' (one of Left, Right, Up)"}));
}

TEST_F(ReflectorTest, BadValuesAreLoggedWithFileAndPathAndTheRestLoads) {
  GameObject* go = BuildKitchen(R"(
      "count": "three", "speed": 2, "flag": 1, "facing": "Sideways", "v3": [1], "hits": [1, "x", 3],
      "target": { "ref": "Shadow" }, "probe": { "ref": "Leg", "component": "Probe" }, "anchor": "Leg",
      "text": { "asset": "Texts/None" }, "bogus": 1, "title": "kept")");
  ASSERT_NE(go, nullptr);
  auto* k = go->GetComponent<Kitchen>();
  ASSERT_NE(k, nullptr);
  const std::string at = "Kitchen.prefab.json: /components/0/";
  EXPECT_EQ(Errors(), (std::vector<std::string>{
                          at + "count: expected a whole number, got string \"three\"",
                          at + "flag: expected a boolean, got number 1",
                          at + "facing: unknown name 'Sideways' (one of Left, Right, Up)",
                          at + "v3: expected an array of 2 to 3 numbers, got array [1]",
                          at + "hits/1: expected a whole number, got string \"x\"",
                          at + "target: reference 'Shadow' not found",
                          at + "anchor: expected a reference { \"ref\": \"path\" }, got string \"Leg\"",
                          at + "probe: reference 'Leg' has no component Probe",
                          at + "text: asset 'Texts/None' not found (TextAsset)",
                          at + "bogus: unknown field 'bogus' of Kitchen",
                      }));
  EXPECT_EQ(k->count, 7);
  EXPECT_FLOAT_EQ(k->speed, 2);
  EXPECT_EQ(k->title, "kept");
  EXPECT_EQ(k->hits, (std::vector<int>{1, 0, 3}));
  EXPECT_TRUE(k->target.IsEmpty());
}

TEST_F(ReflectorTest, WriterKeepsReflectOrderAndWritesRefsRelativeToTheTree) {
  Write("Texts/Hello.txt", "hello");
  GameObject* go = BuildKitchen(R"("speed": 0.1, "note": null, "target": { "ref": "Arm/Hand" },
      "probe": { "ref": "Arm/Hand", "component": "Probe" }, "text": { "asset": "Texts/Hello" })");
  ASSERT_NE(go, nullptr);
  JsonWriter writer(go);
  Json j = writer.WriteObject(*go->GetComponent<Kitchen>());
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"count",    "big",    "speed",  "precise", "flag",    "title",  "facing", "plain",
                                      "v2",       "v3",     "tint",   "rot",     "hits",    "ranges", "range",  "note",
                                      "counters", "target", "anchor", "probe",   "targets", "text"}));
  EXPECT_EQ(j["speed"].dump(), "0.1");
  EXPECT_EQ(j["note"].dump(), "null");
  EXPECT_EQ(j["target"].dump(), R"({"ref":"Arm/Hand"})");
  EXPECT_EQ(j["probe"].dump(), R"({"ref":"Arm/Hand","component":"Probe"})");
  EXPECT_EQ(j["anchor"].dump(), "null");
  EXPECT_EQ(j["text"].dump(), R"({"asset":"Texts/Hello"})");

  // Outside the writer's tree, a reference is written from the scene's roots.
  JsonWriter fromLeg(go->transform()->Find("Leg")->gameObject());
  EXPECT_EQ(fromLeg.WriteObject(*go->GetComponent<Kitchen>())["target"].dump(), R"({"ref":"/Root/Arm/Hand"})");
}

TEST_F(ReflectorTest, AbsoluteReferencesReachOtherRootsOfTheScene) {
  GameObject* other = GameObject::Create("Other");
  GameObject::Create("Deep", other->transform());
  GameObject* go = BuildKitchen(R"("target": { "ref": "/Other/Deep" })");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<Kitchen>()->target.Get(), other->transform()->Find("Deep")->gameObject());
}

}  // namespace
