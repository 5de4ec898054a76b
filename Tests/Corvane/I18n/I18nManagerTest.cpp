#include "I18n/I18nManager.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "Core/GameObject.h"
#include "Corvane/CorvaneTest.h"
#include "Data/TrelvoDataManager.h"
#include "I18n/I18nElement.h"
#include "I18n/I18nResourcesManager.h"
#include "Render/Sprite.h"
#include "UI/Text.h"

using namespace Trelvo::Corvane;
namespace fs = std::filesystem;

namespace {

// The shipped hub on a resource root of its own, whose language tables are
// small fixtures: EN, FR with a base table, and an empty DE.
class I18nManagerTest : public CorvaneTesting::CorvaneTest {
 protected:
  void SetUp() override {
    CorvaneTest::SetUp();
    root = fs::path(dataDir) / "resources";
    const fs::path shipped = fs::path(INKDOJO_SOURCE_DIR) / "Src/Resources";
    for (const char* file : {"TrelvoManager.prefab.json", "TrelvoConfigData.asset.json",
                             "Prefabs/SoundElement.prefab.json", "Sprites/I18n/EN.svg", "Sprites/I18n/FR.svg"}) {
      fs::create_directories((root / file).parent_path());
      fs::copy_file(shipped / file, root / file);
    }
    fs::create_directories(root / "Sounds/Effects");
    fs::create_directories(root / "Sounds/Musics");
    Write("I18n/EN.json", R"({ "PLAY": "PLAY", "BACK": "BACK", "NEXT": "NEXT" })");
    Write("I18n/FR.json", R"({ "PLAY": "JOUER", "BACK": "RETOUR", "EMPTY": "" })");
    Write("I18nBase/FR.json", R"({ "BACK": "ARRIÈRE", "NEXT": "SUIVANT", "ONLY_BASE": "BASE" })");
    Write("I18n/DE.json", "{}");
    // The shipped configuration, pointed where the base fixture points it.
    auto shippedConfig = config;
    Engine::Resources::SetRoot(root.string());
    Engine::Resources::ClearCache();
    config = Engine::Resources::Load<TrelvoConfig>("TrelvoConfigData");
    ASSERT_TRUE(config);
    config->URL_PROD = shippedConfig->URL_PROD;
    config->URL_DEV = shippedConfig->URL_DEV;
    config->requestConnectTimeout = shippedConfig->requestConnectTimeout;
    config->requestTimeout = shippedConfig->requestTimeout;
    config->requestFlushOnExit = shippedConfig->requestFlushOnExit;
  }
  void TearDown() override {
    CorvaneTest::TearDown();
    Engine::Application::SetSystemLanguageOverride("");
  }
  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  }
  I18nManager* Start() {
    StartRun();
    Frames(1);
    return hub->i18nManager().Get();
  }
  Engine::Text* Label(const std::string& name, const std::string& text) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    auto* label = go->AddComponent<Engine::Text>();
    label->text = text;
    go->AddComponent<I18nElement>();
    return label;
  }
  std::string Stored() const { return hub->dataManager()->GetLanguage(); }

  fs::path root;
};

TEST_F(I18nManagerTest, FirstRunTakesTheSystemLanguageAndLaterRunsKeepIt) {
  struct Case {
    const char* locale;
    const char* stored;
    const char* shown;  // GetLanguage(): the stored code when a table exists
  };
  const Case cases[] = {
      {"ca_ES.UTF-8", "ES", "EN"},                                              // Catalan: Spanish (no table here)
      {"hi_IN", "EN", "EN"},                                                    // Hindi: English
      {"fr_CA", "FR", "FR"},       {"uk_UA", "RU", "EN"}, {"tlh", "EN", "EN"},  // a language the system cannot place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ADataManager::DeleteAll(true);
    Engine::Application::SetSystemLanguageOverride(c.locale);
    I18nManager* i18n = Start();
    EXPECT_EQ(Stored(), c.stored);
    EXPECT_EQ(i18n->GetLanguage(), c.shown);
    EXPECT_EQ(Engine::Prefs::GetString("LANGUAGE1"), c.stored);
    EndRun();
  }
  // A second run on a device whose language changed meanwhile.
  ADataManager::DeleteAll(true);
  Engine::Application::SetSystemLanguageOverride("fr_FR");
  Start();
  Engine::Application::SetSystemLanguageOverride("de_DE");
  Restart();
  Frames(1);
  EXPECT_EQ(Stored(), "FR");
}

TEST_F(I18nManagerTest, LanguageTablesAndTheirBaseTables) {
  Engine::Application::SetSystemLanguageOverride("fr");
  I18nManager* i18n = Start();
  const auto& tables = i18n->i18NResourcesManager->i18ns;
  EXPECT_EQ(tables.size(), 3u);
  Engine::Debug::ClearCaptured();
  struct Case {
    const char* key;
    const char* shown;
  };
  const Case cases[] = {
      {"PLAY", "JOUER"},      // the language's own text
      {"BACK", "RETOUR"},     // the language wins over its base
      {"NEXT", "SUIVANT"},    // missing from FR, present in its base
      {"ONLY_BASE", "BASE"},  // only in the base
      {"EMPTY", "EMPTY"},     // an empty translation shows the key
      {"MISSING", "MISSING"},
  };
  for (const Case& c : cases) EXPECT_EQ(i18n->GetString(c.key), c.shown) << c.key;
  ASSERT_EQ(Engine::Debug::Captured().size(), 1u);
  EXPECT_EQ(Engine::Debug::Captured()[0].message,
            "[TrelvoManager.i18nManager] Couldn't find the FR translation for \"MISSING\"");
  EXPECT_EQ(Engine::Debug::Captured()[0].level, Engine::LogLevel::Error);

  // An empty table shows every key without a word; a stored language without
  // a table too, and it falls back to English for the code and the flag.
  Engine::Debug::ClearCaptured();
  for (const char* lang : {"DE", "JA"}) {
    i18n->SetLanguage(lang);
    EXPECT_EQ(i18n->GetString("PLAY"), "PLAY");
    EXPECT_EQ(i18n->GetString("MISSING"), "MISSING");
  }
  EXPECT_EQ(i18n->GetLanguage(), "EN");
  EXPECT_EQ(Stored(), "JA");
  EXPECT_TRUE(Engine::Debug::Captured().empty());
  EXPECT_EQ(i18n->GetCurrentSprite(), i18n->GetLangSprite("EN"));
  ASSERT_NE(i18n->GetLangSprite("FR"), nullptr);
  EXPECT_NE(i18n->GetLangSprite("FR"), i18n->GetLangSprite("EN"));
}

TEST_F(I18nManagerTest, LabelsFollowEveryLanguageChangeOnce) {
  Engine::Application::SetSystemLanguageOverride("en_GB");
  I18nManager* i18n = Start();
  Engine::Text* play = Label("tPlay", "PLAY");
  Engine::Text* back = Label("tBack", "BACK");
  Engine::Text* gone = Label("tGone", "NEXT");
  EXPECT_EQ(i18n->ElementCount(), 3u);
  int changes = 0;
  std::vector<std::string> seen;
  auto connection = i18n->onChange.Connect([&] {
    ++changes;
    seen = {play->text, back->text};  // every label is up to date when it is raised
  });
  Engine::Object::Destroy(gone->gameObject());
  Frames(1);
  EXPECT_EQ(i18n->ElementCount(), 2u);

  i18n->SetLanguage("FR");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(seen, (std::vector<std::string>{"JOUER", "RETOUR"}));
  EXPECT_EQ(Stored(), "FR");
  // A label made later shows the current language from the start.
  EXPECT_EQ(Label("tNext", "NEXT")->text, "SUIVANT");
  i18n->SetLanguage("EN");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(play->text, "PLAY");
  EXPECT_EQ(back->text, "BACK");
}

TEST_F(I18nManagerTest, UntranslatedLabelKeepsItsTextAndALabelWithoutTextIsLogged) {
  Engine::Application::SetSystemLanguageOverride("de");
  Start();
  EXPECT_EQ(Label("tPlay", "PLAY")->text, "PLAY");
  Engine::GameObject* bare = Engine::GameObject::Create("NoLabel");
  bare->AddComponent<I18nElement>();
  EXPECT_TRUE(Engine::Debug::HasLoggedContaining(Engine::LogLevel::Error, "Text component not found for translation"));
}

TEST_F(I18nManagerTest, TablesThatDoNotParseAreLeftOutWithTheirName) {
  Write("I18n/ES.json", "{ not json");
  Write("I18n/IT.json", R"({ "PLAY": "GIOCA", "COUNT": 3 })");
  // Past double range and nested past any table's need: refused, never a crash.
  Write("I18n/DE.json", R"({ "PLAY": 1e400 })");
  Write("I18n/FR.json", std::string(100000, '[') + std::string(100000, ']'));
  I18nManager* i18n = Start();
  const auto& tables = i18n->i18NResourcesManager->i18ns;
  EXPECT_FALSE(tables.contains("ES"));
  EXPECT_FALSE(tables.contains("DE"));
  EXPECT_FALSE(tables.contains("FR"));
  EXPECT_TRUE(Engine::Debug::HasLoggedContaining(Engine::LogLevel::Error, "I18n/FR: JSON does not parse"));
  ASSERT_TRUE(tables.contains("IT"));
  EXPECT_EQ(tables.at("IT").size(), 1u);
  EXPECT_TRUE(Engine::Debug::HasLoggedContaining(Engine::LogLevel::Error, "I18n/ES is not a JSON object of texts"));
  EXPECT_TRUE(Engine::Debug::HasLoggedContaining(Engine::LogLevel::Error, "the text of \"COUNT\" is not a string"));
}

// Flat tables of texts take a quicker reader than the rest: it must agree
// with the library on what every text is.
TEST(I18nTableTest, FlatTablesReadAsTheLibraryReadsThem) {
  const char* tables[] = {
      R"({})",
      R"({"PLAY": "JOUER", "BACK": ""})",
      R"({"A": "first", "B": "b", "A": "last"})",
      R"( { "Q" : "\"quoted\" \\ \/ \n\t\u00e9\ud83d\ude00" } )",
      "{\"CAFE\": \"caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\"}",
  };
  for (const char* text : tables) {
    I18nResourcesManager::Table read;
    ASSERT_TRUE(I18nResourcesManager::ParseTable(text, "I18n/T", read)) << text;
    I18nResourcesManager::Table expected;
    const nlohmann::json library = nlohmann::json::parse(text);
    for (const auto& [key, value] : library.items()) expected[key] = value.get<std::string>();
    EXPECT_EQ(read, expected) << text;
  }
}

}  // namespace
