// The shipped translation tables against each other and against the texts
// the game shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ShippedJson.h"

#include "Frame/GameTexts.h"
#include "Frame/Shortcut.h"
#include "Settings/SettingsDebugWindow.h"

namespace {

namespace fs = std::filesystem;
using ShippedJson::Read;
using ShippedJson::RESOURCES;

std::map<std::string, nlohmann::json> Tables() {
  std::map<std::string, nlohmann::json> tables;
  for (const auto& e : fs::directory_iterator(RESOURCES / "I18n")) tables[e.path().stem().string()] = Read(e.path());
  return tables;
}

// A use of a prefab ({ "prefab": ..., "overrides": [...] }) as the tree it
// builds, as far as labels go: the prefab's objects, with the texts its
// overrides set and the children it adds.
nlohmann::json Expanded(const nlohmann::json& node) {
  if (!node.contains("prefab")) return node;
  nlohmann::json tree = Expanded(Read(RESOURCES / (node["prefab"].get<std::string>() + ".prefab.json")));
  if (node.contains("name")) tree["name"] = node["name"];
  for (const auto& o : node.value("overrides", nlohmann::json::array())) {
    if (o.value("type", "") != "Text" || !o.contains("text")) continue;
    nlohmann::json* at = &tree;
    std::stringstream path(o.value("path", ""));
    for (std::string part; std::getline(path, part, '/');) {
      nlohmann::json* next = nullptr;
      for (auto& child : (*at)["children"])
        if (child.value("name", "") == part) next = &child;
      if (!next) {
        ADD_FAILURE() << "no object '" << part << "' in " << node["prefab"];
        return tree;
      }
      at = next;
    }
    for (auto& c : (*at)["components"])
      if (c.value("type", "") == "Text") c["text"] = o["text"];
  }
  for (const auto& child : node.value("children", nlohmann::json::array())) tree["children"].push_back(child);
  return tree;
}

// "{0}" slots and colour tags, in order: what a translation must keep.
std::vector<std::string> Markup(const std::string& text) {
  static const std::regex markup(R"(\{\d\}|</?color[^>]*>)");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), markup); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

TEST(I18nTables, FourLanguagesWithTheSameKeysFlagsAndMarkup) {
  auto tables = Tables();
  ASSERT_EQ(tables.size(), 4u);
  const nlohmann::json& en = tables.at("EN");
  for (const auto& [code, table] : tables) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(fs::exists(RESOURCES / "Sprites/I18n" / (code + ".svg")));
    ASSERT_TRUE(table.is_object());
    EXPECT_EQ(table.size(), en.size());
    for (const auto& [key, text] : en.items()) {
      ASSERT_TRUE(table.contains(key)) << key;
      ASSERT_TRUE(table[key].is_string()) << key;
      const std::string t = table[key].get<std::string>();
      EXPECT_FALSE(t.empty()) << key;
      EXPECT_EQ(Markup(t), Markup(key)) << key << " -> " << t;
      if (code == "EN") {
        EXPECT_EQ(t, key);  // English reads as its keys
      }
    }
  }
}

TEST(I18nTables, EveryTextTheGameShowsHasAKey) {
  const nlohmann::json en = Read(RESOURCES / "I18n/EN.json");
  // Texts written from code.
  using InkDojo::GameTexts;
  for (const char* key : {GameTexts::STAGE, GameTexts::GOLD_EARNED, GameTexts::UNLOCKED,
                          GameTexts::UNLOCKED_AT_DOJO_LEVEL, GameTexts::DOJO_LEVEL, GameTexts::HIT, GameTexts::MAX})
    EXPECT_TRUE(en.contains(key)) << key;
  // The debug window's tools, titled from code; the title is the key.
  for (const char* key :
       {Trelvo::Corvane::SettingsDebugWindow::INTERSTITIAL_TOOL, Trelvo::Corvane::SettingsDebugWindow::TIMESCALE_TOOL,
        InkDojo::Shortcut::WIN_LEVEL, InkDojo::Shortcut::GO_TO_LEVEL})
    EXPECT_TRUE(en.contains(key)) << key;
  // Every label of the scenes and of the settings panel, which translates
  // itself by its authored text; the others are written from code.
  int labels = 0;
  int tutorialTexts = 0;
  // Labels the game writes from code: numbers, or texts it translates itself.
  std::set<std::string> fromCode = {"tLevel", "tResults", "tTimer", "tCount",     "tTutorial",
                                    "tGold",  "tPrice",   "tLock",  "tDojoLevel", "Value"};
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& node,
                                                                            const std::string& path) {
    const nlohmann::json o = Expanded(node);
    const std::string here = path + "/" + o.value("name", "?");
    bool keyed = false;
    std::string text;
    bool hasText = false;
    for (const auto& c : o.value("components", nlohmann::json::array())) {
      if (c.value("type", "") == "I18nElement") keyed = true;
      if (c.value("type", "") == "Text") {
        hasText = true;
        text = c.value("text", "");
      }
      for (const auto& t : c.value("tutorialTexts", nlohmann::json::array())) {
        if (t.get<std::string>().empty()) continue;
        ++tutorialTexts;
        EXPECT_TRUE(en.contains(t)) << here << ": \"" << t.get<std::string>() << "\"";
      }
    }
    if (keyed) {
      ++labels;
      EXPECT_TRUE(hasText) << here;
      EXPECT_TRUE(en.contains(text)) << here << ": \"" << text << "\"";
    } else if (hasText) {
      // Labels without a key are the ones the menus write from code.
      EXPECT_TRUE(fromCode.contains(o.value("name", ""))) << here << " is not keyed";
    }
    for (const auto& child : o.value("children", nlohmann::json::array())) walk(child, here);
  };
  const nlohmann::json scene = Read(RESOURCES / "Scenes/Game.scene.json");
  for (const auto& root : scene.at("objects")) walk(root, "");
  EXPECT_EQ(labels, 16);
  EXPECT_EQ(tutorialTexts, 7);
  // The version line, the typed text of the input fields and the chosen sample.
  fromCode = {"tVersion", "Text", "Label"};
  labels = 0;
  walk(Read(RESOURCES / "Prefabs/Settings/SettingsCanvas.prefab.json"), "");
  EXPECT_EQ(labels, 24);
}

}  // namespace
