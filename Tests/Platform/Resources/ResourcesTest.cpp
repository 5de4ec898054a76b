/*
 * Checks how assets are found by path and type, shared through a cache, and released. A test
 * writes files below the fixture's temporary root, loads them by path without extension, and
 * compares the objects, the cache count and the exact error lines. The cache shares an asset
 * between callers until UnloadUnusedAssets finds that nobody else holds it, so the order of
 * dropping pointers, unloading and loading again decides whether old or new content is seen.
 * Reflected data assets, prefabs, scenes, controllers and a loader registered by the test go
 * through the same checks.
 */
#include "Resources/Resources.h"

#include <gtest/gtest.h>

#include "Anim/AnimComponents.h"
#include "Anim/AnimatorController.h"
#include "App/EngineLoop.h"
#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "Core/SceneManager.h"
#include "Core/Transform.h"
#include "Platform/Core/ReflectFixtures.h"
#include "Resources/TextAsset.h"

using namespace Engine;
using namespace ReflectTesting;

namespace {

using ResourcesTest = ResourceTest;

TEST_F(ResourcesTest, LoadsAreSharedUntilNothingHoldsThem) {
  Write("Texts/Hello.txt", "hello");
  auto a = Resources::Load<TextAsset>("Texts/Hello");
  auto b = Resources::Load<TextAsset>("Texts/Hello");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->text, "hello");
  EXPECT_EQ(a->name, "Hello");
  EXPECT_EQ(Resources::PathOf(a.get()), "Texts/Hello");
  b.reset();
  // Releases only what the cache alone still holds; with b gone, a is enough to keep the entry.
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::CachedCount(), 1u);  // `a` still holds it
  TextAsset* before = a.get();
  a.reset();
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::CachedCount(), 0u);
  // The file changes only once the cache is empty, so the next load has to read it and sees the
  // new text.
  Write("Texts/Hello.txt", "changed");
  auto c = Resources::Load<TextAsset>("Texts/Hello");
  EXPECT_EQ(c->text, "changed");
  (void)before;
}

TEST_F(ResourcesTest, AForgottenAssetIsReadAgainWhileItsHoldersKeepTheirs) {
  Write("Texts/Hello.txt", "hello");
  Write("Texts/Other.txt", "other");
  auto held = Resources::Load<TextAsset>("Texts/Hello");
  auto other = Resources::Load<TextAsset>("Texts/Other");
  Write("Texts/Hello.txt", "changed");
  // The file has changed, but a cached asset is not compared with its file, so the old text comes
  // back until the entry is forgotten.
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/Hello")->text, "hello");
  // Forget drops the cache entry, not the object: held keeps "hello" while the next load builds a
  // second object from the file.
  Resources::Forget<TextAsset>("Texts/Hello");
  Resources::Forget<TextAsset>("Texts/Nope");  // nothing there: nothing happens
  auto fresh = Resources::Load<TextAsset>("Texts/Hello");
  EXPECT_EQ(fresh->text, "changed");
  EXPECT_EQ(held->text, "hello");
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/Other"), other);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ResourcesTest, MissingAssetIsEmptyWithOneLineNamingThePath) {
  EXPECT_EQ(Resources::Load<TextAsset>("Texts/Nope"), nullptr);
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{"Resources: no TextAsset at 'Texts/Nope' (root " + root.string() + ")"}));
  Debug::ClearCaptured();
  // TryLoad and Exists are the quiet ways to ask: the same missing path that Load reports leaves
  // no error here.
  EXPECT_EQ(Resources::TryLoad<TextAsset>("Texts/Nope"), nullptr);
  EXPECT_FALSE(Resources::Exists<TextAsset>("Texts/Nope"));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefused) {
  Write("Inside.txt", "x");
  // A climb at the start, an absolute path, a climb hidden further in (one folder down, two up)
  // and a backslash. Inside.txt exists, so the refusal has to come from the form of the path.
  for (const char* path : {"../Inside", "/etc/passwd", "Texts/../../x", "a\\b"}) {
    Debug::ClearCaptured();
    EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr) << path;
    EXPECT_EQ(Errors(), (std::vector<std::string>{fmt::format(
                            "Resources: refused path '{}': paths are relative to the resource root", path)}));
  }
}

TEST_F(ResourcesTest, KindsFollowTheLongestExtension) {
  Write("Maps/Map0.prefab.json", R"({ "name": "Map0" })");
  Write("Maps/Notes.json", R"({ "a": 1 })");
  Write("Maps/Readme.txt", "read me");
  Write("Maps/Count.asset.json", R"({ "numberMaps": 2 })");
  EXPECT_NE(Resources::Load<Prefab>("Maps/Map0"), nullptr);
  // The file Maps/Map0.prefab.json would match this path plus ".json", but the longer
  // ".prefab.json" claims it for Prefab, so it is no text. The same holds for ".asset.json" below.
  EXPECT_EQ(Resources::TryLoad<TextAsset>("Maps/Map0.prefab"), nullptr);
  EXPECT_EQ(Resources::TryLoad<TextAsset>("Maps/Count.asset"), nullptr);
  auto texts = Resources::LoadAll<TextAsset>("Maps");
  std::vector<std::string> names;
  for (auto& [name, asset] : texts) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"Notes", "Readme"}));
}

TEST_F(ResourcesTest, LoadAllIsKeyedByNameIncludingSubfolders) {
  Write("I18n/EN.json", R"({ "hello": "Hello" })");
  Write("I18n/FR.json", R"({ "hello": "Bonjour" })");
  Write("I18n/More/DE.txt", "Hallo");
  Write("I18n/Ignored.prefab.json", R"({ "name": "x" })");
  auto all = Resources::LoadAll<TextAsset>("I18n");
  ASSERT_EQ(all.size(), 3u);
  // Keys are bare names without folder or extension, so More/DE.txt is found as "DE".
  EXPECT_EQ(all["FR"]->text, R"({ "hello": "Bonjour" })");
  EXPECT_EQ(all["DE"]->text, "Hallo");
  // LoadAll fills and uses the same cache as Load, so both give the same object.
  EXPECT_EQ(all["EN"], Resources::Load<TextAsset>("I18n/EN"));
  EXPECT_TRUE(Errors().empty());

  EXPECT_TRUE(Resources::LoadAll<TextAsset>("Nowhere").empty());
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Resources: no folder 'Nowhere' (root " + root.string() + ")"}));
}

TEST_F(ResourcesTest, DataAssetReadsItsReflectedFieldsAndKeepsDefaults) {
  Write("Texts/Notes.txt", "notes");
  Write("MapCount.asset.json",
        R"({ "type": "MapCount", "numberMaps": 10, "names": ["a", "b"], "notes": { "asset": "Texts/Notes" } })");
  auto data = Resources::Load<MapCount>("MapCount");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->numberMaps, 10);
  // The file does not mention facing, so the field keeps the value its declaration gives it.
  EXPECT_EQ(data->facing, Facing::Left);
  EXPECT_EQ(data->names, (std::vector<std::string>{"a", "b"}));
  ASSERT_NE(data->notes, nullptr);
  EXPECT_EQ(data->notes->text, "notes");
  EXPECT_EQ(data, Resources::Load<MapCount>("MapCount"));
  EXPECT_EQ(Resources::TypeNameOf<MapCount>(), "MapCount");
  // Dropping the data asset releases the text it held as well.
  data.reset();
  // One call has to release both: the text becomes unused only when the data asset holding it
  // goes.
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::CachedCount(), 0u);

  // A field that does not fit costs only that field: the asset still comes back, with numberMaps
  // at its default of 1 and one error line for each problem.
  Write("Bad.asset.json", R"({ "numberMaps": "ten", "extra": true })");
  auto bad = Resources::Load<MapCount>("Bad");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->numberMaps, 1);
  EXPECT_EQ(Errors(),
            (std::vector<std::string>{"Bad.asset.json: /numberMaps: expected a whole number, got string \"ten\"",
                                      "Bad.asset.json: /extra: unknown field 'extra'"}));
}

TEST_F(ResourcesTest, RegisteredLoaderServesItsOwnExtensions) {
  struct Clip : Object {
    size_t bytes = 0;
  };
  // The loader gets the resolved file in src.fullPath and returns the finished asset; either
  // extension leads to it, while callers keep using paths without one.
  Resources::RegisterLoader<Clip>("Clip", {".wav", ".ogg"}, [](const AssetSource& src) {
    auto clip = std::make_shared<Clip>();
    std::string data;
    Resources::ReadFile(src.fullPath, data);
    clip->bytes = data.size();
    return clip;
  });
  Write("Sounds/Effects/Hit.ogg", "12345");
  Write("Sounds/Effects/Miss.wav", "12");
  auto hit = Resources::Load<Clip>("Sounds/Effects/Hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->bytes, 5u);
  EXPECT_EQ(Resources::LoadAll<Clip>("Sounds").size(), 2u);
}

// A template keeps what its clones read (its nested templates and the
// assets their fields name) for as long as something holds the template,
// so a clone made after the unused assets were released parses nothing;
// released, the template takes all of it along. A template that is not a
// loaded asset keeps nothing.
TEST_F(ResourcesTest, WhatATemplatesClonesReadStaysLoadedWhileTheTemplateIsHeld) {
  Write("Texts/Notes.txt", "notes");
  Write("Texts/Other.txt", "other");
  Write("Inner.prefab.json", R"({ "name": "Inner",
    "components": [ { "type": "Kitchen", "text": { "asset": "Texts/Notes" } } ] })");
  Write("Outer.prefab.json", R"({ "name": "Outer",
    "components": [ { "type": "Kitchen", "text": { "asset": "Texts/Other" } } ],
    "children": [ { "prefab": "Inner" } ] })");
  auto outer = Resources::Load<Prefab>("Outer");
  ASSERT_NE(outer, nullptr);
  // Making one clone is what loads the nested template and the texts; the clone itself is
  // destroyed at once, so afterwards only the template can be holding them.
  Object::DestroyImmediate(Instantiate(outer));
  Resources::UnloadUnusedAssets();
  // Outer, Inner, Texts/Other and Texts/Notes.
  EXPECT_EQ(Resources::CachedCount(), 4u);
  // A clone that read the file again would show "changed", so the "notes" expected below proves
  // that the kept text was used.
  Write("Texts/Notes.txt", "changed");
  GameObject* again = Instantiate(outer);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->transform()->Find("Inner")->gameObject()->GetComponent<Kitchen>()->text->text, "notes");
  Object::DestroyImmediate(again);

  outer.reset();
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::CachedCount(), 0u);

  // Built straight from parsed JSON, not through Resources::Load, so the text its clone reads is
  // free to go as soon as the clone is destroyed.
  Prefab made(Json::parse(R"({ "name": "Made",
    "components": [ { "type": "Kitchen", "text": { "asset": "Texts/Other" } } ] })"),
              "Made.prefab.json");
  Object::DestroyImmediate(Instantiate(made));
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::CachedCount(), 0u);
  EXPECT_TRUE(Errors().empty());
}

// Content that the parser refuses (a number past double range, nesting far
// deeper than any content needs) is one error naming the file, whichever
// loader reads it, and the program carries on.
TEST_F(ResourcesTest, EveryJsonLoaderReportsUnreadableContentAndGoesOn) {
  RegisterAnimComponents();
  std::string deep;
  // Each turn opens an object and an array, so the text goes 200000 levels down.
  for (int i = 0; i < 100000; ++i) deep += R"({"children":[)";
  struct Case {
    std::string file;
    std::function<bool()> load;  // true when something usable came back
  };
  // Most loaders give nothing for such content, but MapCount comes back as a default object: its
  // case counts as usable only if numberMaps differs from the default 1.
  const Case cases[] = {
      {"Maps/Map1.prefab.json", [] { return Resources::Load<Prefab>("Maps/Map1") != nullptr; }},
      {"Scenes/Fight.scene.json", [this] { return engine->scenes().LoadScene("Fight"); }},
      {"MapCount.asset.json", [] { return Resources::Load<MapCount>("MapCount")->numberMaps != 1; }},
      {"Anims/Hero.controller.json", [] { return Resources::Load<AnimatorController>("Anims/Hero") != nullptr; }},
  };
  // The first body has fields for several kinds of asset and fails only on 1e400, as a double ends
  // near 1.8e308.
  for (const std::string& body : {std::string(R"({"name": "X", "numberMaps": 1e400, "states": []})"), deep}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.file + (body.size() > 100 ? " deep" : " 1e400"));
      // Without this, an object cached for the first body could answer the load meant for the
      // second.
      Resources::ClearCache();
      Debug::ClearCaptured();
      Write(c.file, body);
      EXPECT_FALSE(c.load());
      ASSERT_EQ(Errors().size(), 1u);
      EXPECT_TRUE(Errors()[0].starts_with(c.file + ": JSON does not parse: ")) << Errors()[0];
    }
  }
  Frames(2);  // and the engine goes on
}

// Files are read with the size the open file reports, in one read where it
// can: the whole text must come back whatever that size, and only a plain
// file is text.
TEST_F(ResourcesTest, ReadFileGivesTheWholeTextOfPlainFilesOnly) {
  std::string big(200000, 'x');
  // A letter every 97 bytes breaks up the run of x, so a block that is lost, repeated or moved
  // would show in the comparison.
  for (size_t i = 0; i < big.size(); i += 97) big[i] = static_cast<char>('a' + i % 26);
  for (const std::string& text : {std::string(), std::string("a"), std::string(4096, 'y'), big}) {
    Write("Texts/Sized.txt", text);
    // Starting with text in it shows that the content replaces the string instead of being added,
    // even when the file is empty.
    std::string read = "before";
    ASSERT_TRUE(Resources::ReadFile(Resources::Root() + "/Texts/Sized.txt", read)) << text.size();
    EXPECT_EQ(read, text) << text.size();
  }
  // A failed read must leave the caller's string as it was.
  std::string untouched = "before";
  EXPECT_FALSE(Resources::ReadFile(Resources::Root() + "/Texts", untouched)) << "a folder";
  EXPECT_FALSE(Resources::ReadFile(Resources::Root() + "/Texts/Missing.txt", untouched));
  EXPECT_EQ(untouched, "before");
}

}  // namespace
