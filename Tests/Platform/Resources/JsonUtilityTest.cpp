/*
 * Checks that reflected structs and plain containers turn into JSON text and come back from it.
 * Session and Game name their fields once, in Reflect, and that one list serves writing as well as
 * reading, so a test can compare a text with the text of the object read back from it. Trouble met
 * while reading goes to the captured Debug messages, which the tests compare and clear between
 * steps.
 */
#include "Resources/JsonUtility.h"

#include <gtest/gtest.h>

#include "Platform/Core/ReflectFixtures.h"

using namespace Engine;
using namespace ReflectTesting;

namespace {

struct Game {
  std::string id;
  bool won = false;
  void Reflect(Reflector& r) {
    r.Field("id", id);
    r.Field("won", won);
  }
};

struct Session {
  std::string key;
  bool is_first = false;
  int nb_win = 0;
  float fps = 0;
  std::optional<std::string> attribution;
  std::optional<Game> current;
  std::map<std::string, int> events;
  std::vector<Game> games;
  Facing facing = Facing::Left;
  void Reflect(Reflector& r) {
    r.Field("key", key);
    r.Field("is_first", is_first);
    r.Field("nb_win", nb_win);
    r.Field("fps", fps);
    r.Field("attribution", attribution);
    r.Field("current", current);
    r.Field("events", events);
    r.Field("games", games);
    r.Field("facing", facing);
  }
};

using JsonUtilityTest = EngineTesting::EngineTest;

TEST_F(JsonUtilityTest, WritesFieldsInReflectOrderWithNullsAndReadsThemBack) {
  Session s;
  s.key = "k-1";
  s.is_first = true;
  s.nb_win = 3;
  // As a float, 59.9 is really about 59.9000015, so the short 59.9 expected below shows that a
  // float is not written with the digits of a double.
  s.fps = 59.9f;
  // Given as b then a, but std::map sorts its keys, so the text has a first.
  s.events = {{"b", 2}, {"a", 1}};
  s.games = {{"g1", true}, {"g2", false}};
  s.facing = Facing::Up;
  const std::string text = JsonUtility::ToJson(s);
  EXPECT_EQ(text, R"({"key":"k-1","is_first":true,"nb_win":3,"fps":59.9,"attribution":null,"current":null,)"
                  R"("events":{"a":1,"b":2},"games":[{"id":"g1","won":true},{"id":"g2","won":false}],"facing":"Up"})");
  Session back = JsonUtility::FromJson<Session>(text);
  EXPECT_EQ(JsonUtility::ToJson(back), text);
  EXPECT_FALSE(back.attribution.has_value());

  back.attribution = "store";
  back.current = Game{"g3", false};
  Session again = JsonUtility::FromJson<Session>(JsonUtility::ToJson(back));
  EXPECT_EQ(again.attribution, "store");
  ASSERT_TRUE(again.current.has_value());
  EXPECT_EQ(again.current->id, "g3");
  EXPECT_TRUE(Debug::Captured().empty());
}

TEST_F(JsonUtilityTest, UnknownFieldsAndWrongTypesAreLoggedAndSkipped) {
  Session s;
  // A false result does not mean nothing was read: the fields that fit are set, and nb_win keeps
  // its 0 because the string "3" is not converted.
  EXPECT_FALSE(JsonUtility::FromJsonOverwrite(R"({"key":"k","nb_win":"3","games":[{"id":"g","bogus":1}],"extra":{}})",
                                              s, "session.json"));
  EXPECT_EQ(s.key, "k");
  EXPECT_EQ(s.nb_win, 0);
  ASSERT_EQ(s.games.size(), 1u);
  EXPECT_EQ(s.games[0].id, "g");
  std::vector<std::string> lines;
  for (const auto& e : Debug::Captured()) lines.push_back(e.message);
  EXPECT_EQ(lines, (std::vector<std::string>{"session.json: /nb_win: expected a whole number, got string \"3\"",
                                             "session.json: /games/0/bogus: unknown field 'bogus'",
                                             "session.json: /extra: unknown field 'extra'"}));

  Debug::ClearCaptured();
  // FromJson has no result to tell failure by: it gives a default Session, and only the log shows
  // that the text was refused.
  Session fresh = JsonUtility::FromJson<Session>("{ not json", "session.json");
  EXPECT_EQ(fresh.nb_win, 0);
  ASSERT_EQ(Debug::Captured().size(), 1u);
  EXPECT_TRUE(Debug::Captured()[0].message.starts_with("session.json: JSON does not parse: "))
      << Debug::Captured()[0].message;
}

TEST_F(JsonUtilityTest, PlainContainersRoundTrip) {
  auto table = JsonUtility::FromJson<std::map<std::string, std::string>>(R"({"hello":"Bonjour","bye":"Salut"})");
  EXPECT_EQ(table.at("hello"), "Bonjour");
  EXPECT_EQ(JsonUtility::ToJson(std::map<std::string, double>{{"x", 0.5}}), R"({"x":0.5})");
  // The byte FF cannot occur in UTF-8, so it is written as the replacement character U+FFFD, which
  // is the bytes EF BF BD.
  EXPECT_EQ(JsonUtility::ToJson(std::vector<std::string>{"a", "\xff"}), "[\"a\",\"\xEF\xBF\xBD\"]");
}

}  // namespace
