/*
 * Runs JSON text through JsonText and holds the outcome against fixed expectations or against what
 * the nlohmann parser makes of the same bytes. Parse takes a source name and reports a failure as
 * a logged error, while TryParse hands the bare reason back to the caller, so the failure test
 * checks both. The captured log is shared state: it is emptied before each test and again before
 * each failing case, so that errors can be counted. The comparisons with the library cover both
 * tree types, Json and nlohmann::json, apart from the resource files, which are read as Json
 * alone.
 */
#include "Core/JsonText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "App/Debug.h"

using namespace Engine;

namespace {

// Nested(2, "[", "", "]") gives "[[]]". The reserve is the exact final length, so even 100,000
// levels are appended without regrowing the string. depth must not be negative, because it is
// multiplied as an unsigned size.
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
  // The column is that of the character where reading fails: in "{ not json" the n could begin
  // null, so the o at column 4 is the first wrong one.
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
    // Starts as an object because a default value is null already and would prove nothing about
    // the failed parse resetting it.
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
  // 998 steps down from the outermost object end at the 999th, the one whose "a" holds the array.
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
  // Keys k0 to k14 come twice: k0 is first 0 and later 25, while k15 to k24 appear once.
  for (int i = 0; i < 40; ++i) wide += fmt::format(R"("k{}": {}, )", i % 25, i);
  wide += R"("z": [true, null, -3, 18446744073709551615, 0.5, "\u00e9"]})";
  for (const std::string& text :
       {std::string(R"({"b": 1, "a": {"y": [1, 2], "x": "s"}, "b": 3})"), wide, std::string("[]"),
        std::string("\"just a string\""), std::string("-0"), std::string(" 12 ")}) {
    SCOPED_TRACE(text);
    Json ours;
    ASSERT_TRUE(JsonText::Parse(text, "t.json", ours));
    Json theirs = Json::parse(text);
    // The dump lists members in tree order, so a repeated key that ended up in another place fails
    // here just as a wrong value does.
    EXPECT_EQ(JsonText::Dump(ours), theirs.dump());
    nlohmann::json plain;
    ASSERT_TRUE(JsonText::Parse(text, "t.json", plain));
    EXPECT_EQ(JsonText::Dump(plain), nlohmann::json::parse(text).dump());
  }
}

// Same tree down to each number's kind (signed, unsigned, double), or the
// same failure with the same reason, as the library's own parser.
template <class J>
void ExpectSameAsLibrary(const std::string& text) {
  // A std::function, because the lambda has to call itself by name. Kinds are compared first since
  // the library's own == calls 1 and 1.0 equal.
  std::function<bool(const J&, const J&)> same = [&](const J& a, const J& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
      if (a.size() != b.size()) return false;
      for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia.key() != ib.key() || !same(ia.value(), ib.value())) return false;
      return true;
    }
    if (a.is_array()) {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i])) return false;
      return true;
    }
    // -0.0 == 0.0 holds for doubles, so the sign bit is compared as well.
    if (a.is_number_float())
      return std::signbit(a.template get<double>()) == std::signbit(b.template get<double>()) &&
             a.template get<double>() == b.template get<double>();
    return a == b;
  };
  J ours;
  std::string why;
  // Called outside the try block, so an exception escaping from TryParse is not mistaken for the
  // library's refusal.
  const bool ok = JsonText::TryParse(text, ours, why);
  try {
    J theirs = J::parse(text);
    ASSERT_TRUE(ok) << why;
    EXPECT_TRUE(same(ours, theirs)) << JsonText::Dump(ours) << " vs " << JsonText::Dump(theirs);
  } catch (const std::exception& e) {
    EXPECT_FALSE(ok);
    const std::string theirs = e.what();
    // The library's message opens with a bracketed exception id that the reason leaves out, hence
    // a match on the ending.
    EXPECT_TRUE(theirs.ends_with(why)) << why << " vs " << theirs;
  }
}

TEST_F(JsonTextTest, EveryTextReadsAsTheLibraryReadsIt) {
  // Several inputs sit on either side of a limit: F4 8F BF BF encodes the last code point,
  // U+10FFFF, and F4 90 80 80 lies just past it. The text with a NUL is given its length, 4, or it
  // would be cut to "[1]".
  const std::string cases[] = {
      // numbers: kinds, limits, and what lies just past them
      "[0, -0, 1, -1, 9223372036854775807, -9223372036854775808, -9223372036854775809]",
      "[18446744073709551615, 18446744073709551616, 1e308, 1e-320, 1e-400, 0.1, -0.0, 1E+2, 2.5e-3]", "[01]", "[1.]",
      "[.5]", "[+1]", "[1e]", "[-]", "[1.5e+]", "-", "--1",
      // strings: escapes, surrogate pairs, UTF-8 edges, raw control bytes
      R"(["\" \\ \/ \b \f \n \r \t", "\u00e9\u20AC", "\ud83d\ude00", "\u0000"])", R"(["\ud83d"])", R"(["\ude00"])",
      R"(["\ud83d\u0041"])", R"(["\x"])", R"(["\u12G4"])",
      "[\"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\"]", "[\"\xC0\xAF\"]", "[\"\xED\xA0\x80\"]",
      "[\"\xF4\x90\x80\x80\"]", "[\"\xE0\x80\xAF\"]", "[\"\xC3\"]", "[\"a\tb\"]", "[\"a\nb\"]", "\"open",
      // structure
      "{}", "[]", " \t\r\n{ \"a\" : [ ] , \"b\" : { } } \n", "{\"a\":1,}", "[1,]", "[1 2]", "{\"a\" 1}", "{1: 2}",
      "[true, false, null]", "[tru]", "[nul]", "{\"a\":1}}", "[[[]]", "{\"a\":{\"a\":{\"a\":1}}, \"a\":2}",
      "\xEF\xBB\xBF{\"bom\": 1}", "\xEF\xBB{}", "", "   ", std::string("[1]\0", 4), "[1] x"};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    ExpectSameAsLibrary<Json>(text);
    ExpectSameAsLibrary<nlohmann::json>(text);
  }
  // Every JSON file the game ships.
  int files = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(INKDOJO_SOURCE_DIR) + "/Src/Resources")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().string());
    ExpectSameAsLibrary<Json>(text);
    ++files;
  }
  // Without a lower bound, a directory holding no JSON files would pass with nothing compared.
  EXPECT_GT(files, 50);
}

TEST_F(JsonTextTest, DumpReplacesBytesThatAreNotUtf8) {
  Json j = {{"id", "a\xC3\x28z"}};
  // C3 opens a two-byte sequence, but 28 is a plain "(" and cannot continue it. Only C3 becomes
  // U+FFFD (EF BF BD), and the bracket survives.
  EXPECT_EQ(JsonText::Dump(j), "{\"id\":\"a\xEF\xBF\xBD(z\"}");
  nlohmann::json plain = {{"id", std::string("\xff")}};
  EXPECT_EQ(JsonText::Dump(plain, 1), "{\n \"id\": \"\xEF\xBF\xBD\"\n}");
}

}  // namespace
