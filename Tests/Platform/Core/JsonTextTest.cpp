#include "Core/JsonText.h"

#include <gtest/gtest.h>

#include "App/Debug.h"

using namespace Engine;

namespace {

std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string s;
  s.reserve(depth * (open.size() + close.size()) + inner.size());
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

class JsonTextTest : public ::testing::Test {
 protected:
  void SetUp() override { Debug::ClearCaptured(); }
  static std::vector<std::string> Errors() {
    std::vector<std::string> out;
    for (const auto& e : Debug::Captured())
      if (e.level == LogLevel::Error) out.push_back(e.message);
    return out;
  }
};

TEST_F(JsonTextTest, AnyFailureIsOneErrorNamingTheSourceAndANullResult) {
  struct Case {
    const char* name;
    std::string text;
    std::string why;  // start of the reason after "f.json: JSON does not parse: "
  };
  const Case cases[] = {
      {"number above double range", R"({"speed": 1e400})", "number overflow parsing '1e400'"},
      {"number below double range", "[1, -1e400]", "number overflow parsing '-1e400'"},
      {"syntax", "{ not json", "parse error at line 1, column 4"},
      {"trailing text", "{} {}", "parse error at line 1, column 4"},
      {"empty", "", "parse error at line 1, column 1"},
      {"100,000 arrays deep", Nested(100000, "[", "", "]"), "nested deeper than 1000 levels"},
      {"100,000 objects deep", Nested(100000, R"({"a":)", "1", R"(,"b":2})"), "nested deeper than 1000 levels"},
      {"one level past the limit", Nested(1001, "[", "", "]"), "nested deeper than 1000 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Debug::ClearCaptured();
    Json ordered = Json::object();
    EXPECT_FALSE(JsonText::Parse(c.text, "f.json", ordered));
    EXPECT_TRUE(ordered.is_null());
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Errors()[0].starts_with("f.json: JSON does not parse: " + c.why)) << Errors()[0];

    nlohmann::json plain = nlohmann::json::object();
    std::string why;
    EXPECT_FALSE(JsonText::TryParse(c.text, plain, why));
    EXPECT_TRUE(plain.is_null());
    EXPECT_TRUE(why.starts_with(c.why)) << why;
  }
}

TEST_F(JsonTextTest, DeepButAllowedTextParsesWhole) {
  // Every level gains members after its deep child: the shape that made the
  // library's own builder copy whole subtrees.
  // 999 objects and the innermost array: exactly the limit.
  Json j;
  ASSERT_TRUE(JsonText::Parse(Nested(999, R"({"a":)", "[7]", R"(,"b":2,"c":[3]})"), "deep.json", j));
  const Json* node = &j;
  for (int i = 0; i < 999 - 1; ++i) {
    ASSERT_TRUE(node->is_object());
    ASSERT_EQ(node->size(), 3u);
    EXPECT_EQ(node->begin().key(), "a");
    node = &(*node)["a"];
  }
  EXPECT_EQ(node->dump(), R"({"a":[7],"b":2,"c":[3]})");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(JsonTextTest, TreesMatchTheLibraryParserIncludingRepeatedKeys) {
  std::string wide = "{";
  for (int i = 0; i < 40; ++i) wide += fmt::format(R"("k{}": {}, )", i % 25, i);
  wide += R"("z": [true, null, -3, 18446744073709551615, 0.5, "\u00e9"]})";
  for (const std::string& text :
       {std::string(R"({"b": 1, "a": {"y": [1, 2], "x": "s"}, "b": 3})"), wide, std::string("[]"),
        std::string("\"just a string\""), std::string("-0"), std::string(" 12 ")}) {
    SCOPED_TRACE(text);
    Json ours;
    ASSERT_TRUE(JsonText::Parse(text, "t.json", ours));
    Json theirs = Json::parse(text);
    EXPECT_EQ(JsonText::Dump(ours), theirs.dump());
    nlohmann::json plain;
    ASSERT_TRUE(JsonText::Parse(text, "t.json", plain));
    EXPECT_EQ(JsonText::Dump(plain), nlohmann::json::parse(text).dump());
  }
}

TEST_F(JsonTextTest, DumpReplacesBytesThatAreNotUtf8) {
  Json j = {{"id", "a\xC3\x28z"}};
  EXPECT_EQ(JsonText::Dump(j), "{\"id\":\"a\xEF\xBF\xBD(z\"}");
  nlohmann::json plain = {{"id", std::string("\xff")}};
  EXPECT_EQ(JsonText::Dump(plain, 1), "{\n \"id\": \"\xEF\xBF\xBD\"\n}");
}

}  // namespace
