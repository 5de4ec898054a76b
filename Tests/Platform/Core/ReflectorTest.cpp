/*
 * Reads JSON into reflected fields and writes and dumps it back, checking values, error texts and
 * key order to the letter. The component tests go the whole way through a prefab file, so their
 * errors carry a file name and a path; the plain value tests call JsonReader directly and get the
 * prefix "JSON:" instead. A pattern runs through the failure cases: a bad value is logged, the
 * field keeps what it held, and reading goes on with the next one. Types defined here, such as
 * Logs, Tag and Ranges, show how flags and custom values plug into the same machinery.
 */
#include "Core/Reflector.h"

#include <gtest/gtest.h>

#include "Anim/MinMaxFloat.h"
#include "Core/Dumper.h"
#include "Core/Instantiator.h"
#include "Core/JsonReader.h"
#include "Core/JsonWriter.h"
#include "Core/Prefab.h"
#include "Core/StateDump.h"
#include "Core/Vector2Int.h"
#include "ReflectFixtures.h"
#include "Render/Texture2D.h"
#include "Time/Clock.h"
#include "Tween/Ease.h"
#include "Tween/LoopType.h"
#include "Tween/ShakeRandomnessMode.h"
#include "UI/Text.h"

using namespace Engine;
using namespace ReflectTesting;

namespace {

class ReflectorTest : public ResourceTest {
 protected:
  // A tree whose root carries a Kitchen reading `fields`, with children
  // "Arm/Hand" (a Probe) and "Leg".
  GameObject* BuildKitchen(const std::string& fields) {
    // The fields are spliced in after a comma, so callers pass a bare list of members without
    // braces, and at least one; an empty string would leave a trailing comma and the file would
    // not parse.
    Write("Kitchen.prefab.json", R"({ "name": "Root", "components": [ { "type": "Kitchen", )" + fields +
                                     R"( } ], "children": [
        { "name": "Arm", "children": [ { "name": "Hand", "components": [ { "type": "Probe", "label": "hand" } ] } ] },
        { "name": "Leg" } ] })");
    auto prefab = Resources::Load<Prefab>("Kitchen");
    // A file that does not load gives null here, which is why the callers assert on the result
    // before using it.
    return prefab ? Instantiate(*prefab) : nullptr;
  }
};

TEST_F(ReflectorTest, ReadsEveryFieldKindAndLeavesUnnamedFieldsAtTheirDefaults) {
  Write("Texts/Hello.txt", "hello");
  // Gives every Kitchen field a value unlike its default. "v3" uses the object form and leaves out
  // y, and the ranges leave out one bound each, to show what fills the gaps.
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
  // Nine billion does not fit in 32 bits, so a detour through int would show here.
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
  // The string #FF800040 splits into the bytes 255, 128, 0 and 64, with alpha last; each is
  // divided by 255, so green is about 0.502.
  EXPECT_NEAR(k->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(k->tint.a, 64 / 255.0f, 1e-6);
  // The three numbers are angles in degrees. The field holds a quaternion, so the angle is
  // computed back and compared with a tolerance.
  EXPECT_NEAR(k->rot.EulerAngles().z, 90, 1e-3);
  EXPECT_EQ(k->hits, (std::vector<int>{1, 2, 3}));
  // The missing bound comes from HitRange's defaults of 1 and 3: { "min": 2 } becomes 2 to 3, and
  // { "max": 9 } becomes 1 to 9.
  EXPECT_EQ(k->ranges, (std::vector<HitRange>{{2, 3}, {1, 9}}));
  EXPECT_EQ(k->range, (HitRange{1, 5}));
  EXPECT_EQ(k->note, "hi");
  EXPECT_EQ(k->counters, (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
  GameObject* hand = go->transform()->Find("Arm/Hand")->gameObject();
  EXPECT_EQ(k->target.Get(), hand);
  EXPECT_EQ(k->anchor.Get(), go->transform()->Find("Leg"));
  EXPECT_EQ(k->probe.Get(), hand->GetComponent<Probe>());
  ASSERT_EQ(k->targets.size(), 4u);
  // An empty path means the root and "." means the object holding the component. Kitchen sits on
  // the root, so here both name the same object.
  EXPECT_EQ(k->targets[0].Get(), go);
  EXPECT_EQ(k->targets[1].Get(), go);
  EXPECT_EQ(k->targets[2].Get(), go->transform()->Find("Leg")->gameObject());
  // A null entry keeps its place in the list as an empty reference, so the positions of the others
  // do not shift.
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
  // Plain has no name list, so it is written as its integer.
  EXPECT_EQ(writer.Write(Plain::Two).dump(), "2");
  EXPECT_TRUE(Errors().empty());

  Facing f = Facing::Right;
  JsonReader reader;
  reader.Read(Json::parse("\"Sideways\""), f);
  EXPECT_EQ(f, Facing::Right);
  // The reader was given no file, so the message starts with "JSON:", and the path of the
  // outermost value is shown as a single slash. The field keeps Right, which it held before.
  EXPECT_EQ(Errors(), (std::vector<std::string>{"JSON: /: unknown name 'Sideways' (one of Left, Right, Up)"}));
}

TEST_F(ReflectorTest, BadValuesAreLoggedWithFileAndPathAndTheRestLoads) {
  // Mixes refused values with good ones, "speed" and "title", which must still arrive.
  GameObject* go = BuildKitchen(R"(
      "count": "three", "speed": 2, "flag": 1, "facing": "Sideways", "v3": [1], "hits": [1, "x", 3],
      "target": { "ref": "Shadow" }, "probe": { "ref": "Leg", "component": "Probe" }, "anchor": "Leg",
      "text": { "asset": "Texts/None" }, "bogus": 1, "title": "kept")");
  ASSERT_NE(go, nullptr);
  auto* k = go->GetComponent<Kitchen>();
  ASSERT_NE(k, nullptr);
  const std::string at = "Kitchen.prefab.json: /components/0/";
  // The order is that of Kitchen::Reflect, not of the text: "anchor" comes before "probe" although
  // the file has them the other way round. The unknown "bogus" comes last, since a key can be
  // called unknown only after every field has been asked for.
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
  // The bad element becomes 0 and stays in the list, so 3 keeps its index.
  EXPECT_EQ(k->hits, (std::vector<int>{1, 0, 3}));
  EXPECT_TRUE(k->target.IsEmpty());
}

TEST_F(ReflectorTest, WriterKeepsReflectOrderAndWritesRefsRelativeToTheTree) {
  Write("Texts/Hello.txt", "hello");
  GameObject* go = BuildKitchen(R"("speed": 0.1, "note": null, "target": { "ref": "Arm/Hand" },
      "probe": { "ref": "Arm/Hand", "component": "Probe" }, "text": { "asset": "Texts/Hello" })");
  ASSERT_NE(go, nullptr);
  // The object passed in is the root that references are written against, so the hand becomes
  // "Arm/Hand" without the root's own name.
  JsonWriter writer(go);
  Json j = writer.WriteObject(*go->GetComponent<Kitchen>());
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"count",    "big",    "speed",  "precise", "flag",    "title",  "facing", "plain",
                                      "v2",       "v3",     "tint",   "rot",     "hits",    "ranges", "range",  "note",
                                      "counters", "target", "anchor", "probe",   "targets", "text"}));
  // The nearest float to 0.1 prints as 0.10000000149011612 when widened to a double. The writer
  // has to give the short form that reads back as the same float.
  EXPECT_EQ(j["speed"].dump(), "0.1");
  EXPECT_EQ(j["note"].dump(), "null");
  EXPECT_EQ(j["target"].dump(), R"({"ref":"Arm/Hand"})");
  EXPECT_EQ(j["probe"].dump(), R"({"ref":"Arm/Hand","component":"Probe"})");
  // An empty reference and an empty optional are both written as null, so the key is still
  // present.
  EXPECT_EQ(j["anchor"].dump(), "null");
  EXPECT_EQ(j["text"].dump(), R"({"asset":"Texts/Hello"})");

  // Outside the writer's tree, a reference is written from the scene's roots.
  JsonWriter fromLeg(go->transform()->Find("Leg")->gameObject());
  // The hand is not below Leg, so no relative path from there can name it. The leading slash marks
  // a path that starts with the name of a scene root.
  EXPECT_EQ(fromLeg.WriteObject(*go->GetComponent<Kitchen>())["target"].dump(), R"({"ref":"/Root/Arm/Hand"})");
}

TEST_F(ReflectorTest, AbsoluteReferencesReachOtherRootsOfTheScene) {
  // Created before the prefab is instantiated, because the reference is looked up while the prefab
  // is being built.
  GameObject* other = GameObject::Create("Other");
  GameObject::Create("Deep", other->transform());
  GameObject* go = BuildKitchen(R"("target": { "ref": "/Other/Deep" })");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<Kitchen>()->target.Get(), other->transform()->Find("Deep")->gameObject());
}

}  // namespace

// The values are single bits, so they can be combined: Ads and Resources together are 1 + 4 = 5.
enum class Logs : unsigned { None = 0, Ads = 1, Sound = 2, Resources = 4 };
template <>
struct Engine::ReflectEnum<Logs> {
  // Makes the value a set of names, read and written as an array, instead of exactly one name.
  static constexpr bool flags = true;
  static constexpr std::pair<Logs, std::string_view> names[] = {
      {Logs::None, "None"}, {Logs::Ads, "Ads"}, {Logs::Sound, "Sound"}, {Logs::Resources, "Resources"}};
};

namespace {

TEST(ReflectorFlags, FlagsReadFromNamesOrIntegerAndWriteAsNames) {
  Debug::ClearCaptured();
  struct Case {
    const char* json;
    unsigned bits;
  };
  // A read replaces the old value and does not add to it. The field starts as Ads, so the empty
  // list must clear it to 0, and 6 must stay 6 and not become 7.
  for (const Case& c : {Case{R"(["Ads", "Resources"])", 5}, Case{"[]", 0}, Case{"6", 6}, Case{R"("Sound")", 2}}) {
    Logs l = Logs::Ads;
    JsonReader reader;
    reader.Read(Json::parse(c.json), l);
    EXPECT_EQ(static_cast<unsigned>(l), c.bits) << c.json;
  }
  JsonWriter writer;
  EXPECT_EQ(writer.Write(static_cast<Logs>(5)).dump(), R"(["Ads","Resources"])");
  // No name covers bit 8, so the number itself is written and the bit is not lost.
  EXPECT_EQ(writer.Write(static_cast<Logs>(8)).dump(), "8");
  EXPECT_TRUE(Debug::Captured().empty());

  Logs l = Logs::Ads;
  JsonReader reader;
  reader.Read(Json::parse(R"(["Sound", "Music"])"), l);
  // "Sound" alone would have been valid, but one unknown name refuses the whole list; the result
  // is neither Sound nor a partial set.
  EXPECT_EQ(l, Logs::Ads);
  ASSERT_EQ(Debug::Captured().size(), 1u);
  EXPECT_EQ(Debug::Captured()[0].message, "JSON: /1: unknown name 'Music' (one of None, Ads, Sound, Resources)");
}

// A plain struct with a Reflect method can be read and written like a component's fields, without
// being registered.
struct Numbers {
  int8_t small = 0;
  uint16_t unsignedField = 0;
  int count = 0;
  float ratio = 0;
  std::vector<bool> flags;
  Json extra;
  void Reflect(Reflector& r) {
    r.Field("small", small);
    r.Field("unsignedField", unsignedField);
    r.Field("count", count);
    r.Field("ratio", ratio);
    r.Field("flags", flags);
    r.Field("extra", extra);
  }
};

TEST(ReflectorNumbers, ValuesOutsideTheFieldsRangeAreRefused) {
  Debug::ClearCaptured();
  struct Case {
    const char* json;
    const char* error;  // nullptr: accepted
  };
  // The accepted row sits on the upper limits, 127 for int8_t and 65535 for uint16_t, and shows
  // that 4.0 counts as a whole number. The value 128 is one too many. A float ends near 3.4e38, so
  // 1e30 fits and 1e300 does not.
  const Case cases[] = {
      {R"({"small": 127, "unsignedField": 65535, "count": 4.0, "ratio": 1e30})", nullptr},
      {R"({"small": 128})", "JSON: /small: expected a whole number the field can hold, got number 128"},
      {R"({"unsignedField": -1})", "JSON: /unsignedField: expected a whole number the field can hold, got number -1"},
      {R"({"count": 1e20})", "JSON: /count: expected a whole number, got number 1e+20"},
      {R"({"count": 2.5})", "JSON: /count: expected a whole number, got number 2.5"},
      {R"({"ratio": 1e300})", "JSON: /ratio: expected a number in the range of a float, got number 1e+300"},
  };
  for (const Case& c : cases) {
    // Each case starts with an empty log, so its messages are not mixed with those of the case
    // before.
    Debug::ClearCaptured();
    Numbers n;
    JsonReader reader;
    reader.Read(Json::parse(c.json), n);
    std::vector<std::string> errors;
    for (const auto& e : Debug::Captured()) errors.push_back(e.message);
    if (c.error)
      EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.json;
    else
      EXPECT_TRUE(errors.empty()) << c.json << ": " << errors.front();
  }
}

// Colour strings: every hexadecimal digit in either case, each byte over 255
// exactly; anything else is one error and leaves the colour as it was.
TEST(ReflectorColours, HexStringsReadEachByteAndRefuseAnythingElse) {
  struct Case {
    const char* text;
    int r, g, b, a;  // bytes; a < 0: refused
  };
  // In "#a1B2c3" the pairs are 161, 178 and 195, and without a fourth pair alpha is 255. The
  // refused rows include text that a general number parser may let through, such as a space, a
  // sign or "0x", and two non-ASCII bytes that bring the string to the right length without being
  // digits.
  const Case cases[] = {
      {"#000000", 0, 0, 0, 255},     {"#FFFFFF", 255, 255, 255, 255}, {"#ffffff80", 255, 255, 255, 128},
      {"#0123456789", -1, 0, 0, -1}, {"#a1B2c3", 161, 178, 195, 255}, {"#9F0aE7d4", 159, 10, 231, 212},
      {"#12345", -1, 0, 0, -1},      {"FF0000", -1, 0, 0, -1},        {"#GG0000", -1, 0, 0, -1},
      {"#FF 000", -1, 0, 0, -1},     {"#FF00-1", -1, 0, 0, -1},       {"#FF00\xC3\xA9", -1, 0, 0, -1},
      {"#0x1234", -1, 0, 0, -1},
  };
  // Searched for within the message and not compared as a whole, because the refused text follows
  // it.
  const std::string refused = R"(expected a colour "#RRGGBB", "#RRGGBBAA" or [r, g, b, a], got string)";
  for (const Case& c : cases) {
    Debug::ClearCaptured();
    // A starting colour that no accepted row produces, so a read that changed some channels before
    // refusing would be noticed.
    Color out(0.25f, 0.5f, 0.75f, 1.0f);
    JsonReader reader;
    reader.Read(Json(c.text), out);
    if (c.a < 0) {
      ASSERT_EQ(Debug::Captured().size(), 1u) << c.text;
      EXPECT_NE(Debug::Captured()[0].message.find(refused), std::string::npos) << Debug::Captured()[0].message;
      EXPECT_EQ(out, Color(0.25f, 0.5f, 0.75f, 1.0f)) << c.text;
      continue;
    }
    EXPECT_TRUE(Debug::Captured().empty()) << c.text;
    // Exact comparison is intended: the expected value comes from the same float division the
    // reader is required to match.
    EXPECT_EQ(out.r, static_cast<float>(c.r) / 255.0f) << c.text;
    EXPECT_EQ(out.g, static_cast<float>(c.g) / 255.0f) << c.text;
    EXPECT_EQ(out.b, static_cast<float>(c.b) / 255.0f) << c.text;
    EXPECT_EQ(out.a, static_cast<float>(c.a) / 255.0f) << c.text;
  }
}

// The elements of vector<bool> are packed bits without a bool& to hand out, so they cannot be read
// in place like those of other vectors. A Json field takes whatever stands there, unchecked and
// unchanged.
TEST(ReflectorNumbers, BoolVectorsAndRawJsonRoundTrip) {
  Numbers n;
  JsonReader reader;
  reader.Read(Json::parse(R"({"flags": [true, false, true], "extra": {"any": [1, "two"]}})"), n);
  EXPECT_EQ(n.flags, (std::vector<bool>{true, false, true}));
  JsonWriter writer;
  EXPECT_EQ(
      writer.Write(n).dump(),
      R"({"small":0,"unsignedField":0,"count":0,"ratio":0.0,"flags":[true,false,true],"extra":{"any":[1,"two"]}})");
}

}  // namespace

// A value type of the test's own, taught to reflection through the
// customisation point: written "#12", dumped as "tag 12".
struct Tag {
  int value = 0;
  // Counts calls of the trait's Copy, so that a test can prove cloning goes through it and not
  // through plain assignment.
  static inline int copies = 0;
  bool operator==(const Tag&) const = default;
};

// Read reports a refusal itself and returns false before touching the tag, so a bad value leaves
// the old one. Write and Dump give different text on purpose, which shows in the results which of
// them was called.
template <>
struct Engine::ReflectValue<Tag> {
  static bool Read(ValueReader& in, const Json& j, Tag& tag) {
    // Points into the JSON value without copying it. The type is checked first, because get_ref
    // throws when the value is not a string.
    const std::string* s = j.is_string() ? &j.get_ref<const std::string&>() : nullptr;
    // The size check refuses a lone "#", and the search from index 1 refuses anything but digits
    // after it. For "#12" it finds no other character, and the tag becomes 12.
    if (!s || s->size() < 2 || (*s)[0] != '#' || s->find_first_not_of("0123456789", 1) != std::string::npos) {
      in.WrongType(j, "a tag \"#<number>\"");
      return false;
    }
    tag.value = std::stoi(s->substr(1));
    return true;
  }
  static Json Write(const Tag& tag) { return "#" + std::to_string(tag.value); }
  static Json Dump(const Tag& tag) { return "tag " + std::to_string(tag.value); }
  static void Copy(Tag& to, const Tag& from) {
    ++Tag::copies;
    to = from;
  }
};

namespace {

class Ranges : public Behaviour {
 public:
  Vector2Int enemyCount{1, 2};
  // A single number makes a constant range, which is also written back as a single number.
  MinMaxFloat startSize = 1.0f;
  std::vector<Vector2Int> cells;
  std::optional<Vector2Int> spare;
  Tag tag;
  void Reflect(Reflector& r) override {
    r.Field("enemyCount", enemyCount);
    r.Field("startSize", startSize);
    r.Field("cells", cells);
    r.Field("spare", spare);
    r.Field("tag", tag);
  }
};

class CustomValueTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    // The name has to be registered before Build instantiates a prefab that asks for it.
    ComponentRegistry::Register<Ranges>("Ranges");
  }
  GameObject* Build(const std::string& fields) {
    Write("Ranges.prefab.json", R"({ "name": "R", "components": [ { "type": "Ranges", )" + fields + " } ] }");
    return Instantiate(Resources::Load<Prefab>("Ranges"));
  }
};

TEST_F(CustomValueTest, ReadInEveryFormTheyAcceptAndWriteDumpAndCloneThroughTheirTrait) {
  GameObject* go = Build(R"("enemyCount": [2, 5], "startSize": [0.5, 2], "cells": [ [0, 1], { "x": 3, "y": 4 } ],
      "spare": { "y": 7 }, "tag": "#12")");
  ASSERT_NE(go, nullptr);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  auto* r = go->GetComponent<Ranges>();
  EXPECT_EQ(r->enemyCount, Vector2Int(2, 5));
  EXPECT_EQ(r->startSize, MinMaxFloat::Between(0.5f, 2));
  EXPECT_EQ(r->cells, (std::vector<Vector2Int>{{0, 1}, {3, 4}}));
  // The optional was empty, so reading starts from a fresh pair; x is not named and stays 0.
  EXPECT_EQ(r->spare, Vector2Int(0, 7));
  EXPECT_EQ(r->tag, Tag{12});

  JsonWriter writer;
  // Pairs are written as arrays whichever form they were read from, as the second cell and the
  // spare show.
  EXPECT_EQ(writer.WriteObject(*r).dump(),
            R"({"enemyCount":[2,5],"startSize":[0.5,2.0],"cells":[[0,1],[3,4]],"spare":[0,7],"tag":"#12"})");
  // The dump is cut at "Ranges" to skip what is printed before the component. The tag shows as
  // "tag 12" here and as "#12" above.
  EXPECT_EQ(StateDump::Dump(go).substr(StateDump::Dump(go).find("Ranges")),
            "Ranges enemyCount=[2,5] startSize=[0.5,2.0] cells=[[0,1],[3,4]] spare=[0,7] tag=\"tag 12\"\n");
  // A constant range is one number, and reads back as one.
  r->startSize = 3.0f;
  EXPECT_EQ(writer.WriteObject(*r)["startSize"].dump(), "3.0");

  // Reset right before cloning, so that only copies made by the Instantiate below are counted.
  Tag::copies = 0;
  GameObject* copy = Instantiate(go);
  auto* c = copy->GetComponent<Ranges>();
  EXPECT_EQ(c->enemyCount, r->enemyCount);
  EXPECT_EQ(c->startSize, MinMaxFloat(3.0f));
  EXPECT_EQ(c->cells, r->cells);
  EXPECT_EQ(c->tag, r->tag);
  // One tag field, one call: more would mean the value is copied again somewhere on the way.
  EXPECT_EQ(Tag::copies, 1);
}

TEST_F(CustomValueTest, ValuesInNoFormTheyAcceptAreLoggedAndLeftAsTheyWere) {
  struct Case {
    std::string fields;
    std::string error;  // after "Ranges.prefab.json: /components/0/"
  };
  // The path shows how far reading got. A value of the wrong shape is reported at the field, as
  // for [1], while a bad element in a value of the right shape is reported at its index, as in
  // "enemyCount/1".
  const Case cases[] = {
      {R"("enemyCount": [1])", "enemyCount: expected a pair of whole numbers [x, y], got array [1]"},
      {R"("enemyCount": [1, 2.5])", "enemyCount/1: expected a whole number, got number 2.5"},
      {R"("enemyCount": { "x": 1, "z": 2 })", "enemyCount/z: unknown field 'z' of a pair of whole numbers"},
      {R"("enemyCount": "1-3")", "enemyCount: expected a pair of whole numbers [x, y], got string \"1-3\""},
      {R"("startSize": "big")", "startSize: expected a number or a range [min, max], got string \"big\""},
      {R"("startSize": [1, 2, 3])", "startSize: expected a number or a range [min, max], got array [1,2,3]"},
      {R"("startSize": [1, "2"])", "startSize/1: expected a number, got string \"2\""},
      {R"("cells": [ [1, 2], 3 ])", "cells/1: expected a pair of whole numbers [x, y], got number 3"},
      {R"("tag": 12)", "tag: expected a tag \"#<number>\", got number 12"},
  };
  for (const Case& c : cases) {
    Debug::ClearCaptured();
    GameObject* go = Build(c.fields);
    // Every case writes the same file name, so without this the next Build would get the prefab of
    // the case before from the cache.
    Resources::ClearCache();
    ASSERT_NE(go, nullptr) << c.fields;
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Ranges.prefab.json: /components/0/" + c.error})) << c.fields;
    auto* r = go->GetComponent<Ranges>();
    // These are the defaults from Ranges. They are checked in every case, so an error in one field
    // is also shown not to disturb the others.
    EXPECT_EQ(r->enemyCount, Vector2Int(1, 2)) << c.fields;
    EXPECT_EQ(r->startSize, MinMaxFloat(1.0f)) << c.fields;
    EXPECT_EQ(r->tag, Tag{}) << c.fields;
  }
}

// Every enumeration a designer sets reads by name or number, and writes and
// dumps by name.
struct EngineEnums {
  // None of these defaults equals the value the test reads, so a field that was skipped cannot
  // pass unnoticed.
  Text::FontStyle fontStyle = Text::FontStyle::Normal;
  Ease ease = Ease::Linear;
  LoopType loopType = LoopType::Restart;
  ShakeRandomnessMode shake = ShakeRandomnessMode::Full;
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Clamp;
  TimeKind clock = TimeKind::Game;
  TextAnchor alignment = TextAnchor::UpperLeft;
  void Reflect(Reflector& r) {
    r.Field("fontStyle", fontStyle);
    r.Field("ease", ease);
    r.Field("loopType", loopType);
    r.Field("shake", shake);
    r.Field("filter", filter);
    r.Field("wrap", wrap);
    r.Field("clock", clock);
    r.Field("alignment", alignment);
  }
};

TEST(ReflectorEnums, EngineEnumerationsReadByNameOrNumberAndWriteAndDumpByName) {
  Debug::ClearCaptured();
  const Json names = Json::parse(R"({ "fontStyle": "Bold", "ease": "OutBack", "loopType": "Yoyo",
      "shake": "Harmonic", "filter": "Point", "wrap": "Repeat", "clock": "Real", "alignment": "LowerRight" })");
  EngineEnums e;
  JsonReader reader;
  reader.Read(names, e);
  EXPECT_EQ(e.fontStyle, Text::FontStyle::Bold);
  EXPECT_EQ(e.ease, Ease::OutBack);
  EXPECT_EQ(e.loopType, LoopType::Yoyo);
  EXPECT_EQ(e.shake, ShakeRandomnessMode::Harmonic);
  EXPECT_EQ(e.filter, FilterMode::Point);
  EXPECT_EQ(e.wrap, TextureWrapMode::Repeat);
  EXPECT_EQ(e.clock, TimeKind::Real);
  EXPECT_EQ(e.alignment, TextAnchor::LowerRight);
  // Writing what was read must give back the JSON it came from, names and all.
  EXPECT_EQ(JsonWriter().Write(e), names);
  EXPECT_EQ(Dumper().DumpFields(e),
            R"(fontStyle="Bold" ease="OutBack" loopType="Yoyo" shake="Harmonic" filter="Point" wrap="Repeat" )"
            R"(clock="Real" alignment="LowerRight")");

  EngineEnums numbered;
  // The numbers tie the enumerators to fixed values, 23 for OutBack for one. Inserting an
  // enumerator ahead of it would change the meaning of files that use numbers, and this check
  // would fail.
  reader.Read(Json::parse(R"({ "fontStyle": 1, "ease": 23, "loopType": 1 })"), numbered);
  EXPECT_EQ(numbered.fontStyle, Text::FontStyle::Bold);
  EXPECT_EQ(numbered.ease, Ease::OutBack);
  EXPECT_EQ(numbered.loopType, LoopType::Yoyo);
  EXPECT_TRUE(Debug::Captured().empty());
  // The name list and the name a tween reports are one list.
  for (const auto& [ease, name] : ReflectEnum<Ease>::names) EXPECT_EQ(EaseName(ease), name);
}

}  // namespace
