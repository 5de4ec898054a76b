#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Anim/Animator.h"
#include "Core/GameObject.h"
#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "Core/Scene.h"
#include "Core/Transform.h"
#include "Game/Resources/ArtShot.h"
#include "Render/Camera.h"
#include "Render/Screen.h"
#include "Render/Sprite.h"
#include "Render/SpriteRenderer.h"
#include "Render/Texture2D.h"
#include "Resources/Resources.h"
#include "Sdl/SdlSpriteLoader.h"
#include "Support/EngineTest.h"

namespace {

using namespace Engine;

const std::filesystem::path SOURCE(INKDOJO_SOURCE_DIR);
const std::filesystem::path OUTPUT = std::filesystem::path(INKDOJO_BINARY_DIR) / "art";
// One shot is pinned: the fighter in five skin combinations exercises most
// of the rig's pieces and their draw order.
const std::filesystem::path REFERENCE = SOURCE / "Tests/Game/Resources/Reference/fighter-skins.png";

// As the demo scene's reference: every pixel within MAX_CHANNEL_DELTA, except
// at most MAX_EDGE_FRACTION of them (anti-aliased edges move by a few levels
// between library versions).
constexpr int MAX_CHANNEL_DELTA = 3;
constexpr double MAX_EDGE_FRACTION = 0.005;

class GallerySceneTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    previousRoot = Resources::Root();
    Resources::ClearCache();
    Resources::SetRoot((SOURCE / "Src/Resources").string());
    std::filesystem::create_directories(OUTPUT);
  }
  void TearDown() override {
    engine->render = nullptr;
    EngineTest::TearDown();
    Screen::Reset();
    Resources::ClearCache();
    Resources::SetRoot(previousRoot);
  }

  Scene* LoadGallery() {
    if (!engine->scenes().LoadScene("Gallery")) return nullptr;
    Frames(1);
    return engine->scenes().activeScene();
  }

  // Renders the view a shot marker describes into art/NAME.png: its position
  // is the centre, its scale x and y the size in world units, its scale z
  // the pixels per world unit over the game's 100.
  std::filesystem::path RenderShot(Scene& scene, const GameObject& marker) {
    Transform* cam = scene.Find(Camera::MAIN_NAME)->transform();
    Vector3 centre = marker.transform()->localPosition();
    Vector3 size = marker.transform()->localScale();
    cam->SetLocalPosition({centre.x, centre.y, -10});
    cam->gameObject()->GetComponent<Camera>()->orthographicSize = size.y / 2;
    float ppu = 100 * size.z;
    auto path = OUTPUT / (marker.name + ".png");
    EXPECT_TRUE(ArtTesting::RenderWholeTarget(*engine, static_cast<int>(size.x * ppu + 0.5f),
                                              static_cast<int>(size.y * ppu + 0.5f), path.string()));
    return path;
  }

  std::string previousRoot;
};

// Every shot of the gallery renders without a content error, and every
// sprite renderer in it found its picture. The pictures land in art/ under
// the build folder (INKDOJO_UPDATE_ART=1 copies them to docs/art/).
TEST_F(GallerySceneTest, EveryShotRendersWithEveryPictureFound) {
  Scene* scene = LoadGallery();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Warning), 0u);

  std::vector<std::string> empty;
  for (const auto& root : scene->Roots())
    for (auto* r : root->GetComponentsInChildren<SpriteRenderer>(true))
      if (!r->sprite || r->sprite->IsEmpty()) empty.push_back(r->gameObject()->name);
  EXPECT_TRUE(empty.empty()) << empty.size() << " renderers without a picture, first " << empty.front();

  GameObject* shots = scene->Find("Shots");
  ASSERT_NE(shots, nullptr);
  ASSERT_GT(shots->transform()->childCount(), 0);
  for (int i = 0; i < shots->transform()->childCount(); ++i) {
    const GameObject& marker = *shots->transform()->GetChild(i)->gameObject();
    auto path = RenderShot(*scene, marker);
    if (std::getenv("INKDOJO_UPDATE_ART"))
      std::filesystem::copy_file(path, SOURCE / "docs/art" / path.filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    if (path.filename() != REFERENCE.filename()) continue;
    if (std::getenv("INKDOJO_UPDATE_REFERENCE")) {
      std::filesystem::copy_file(path, REFERENCE, std::filesystem::copy_options::overwrite_existing);
      continue;
    }
    auto actual = SdlSpriteLoader::LoadTexture(path.string());
    auto expected = SdlSpriteLoader::LoadTexture(REFERENCE.string());
    ASSERT_TRUE(actual && expected) << "run with INKDOJO_UPDATE_REFERENCE=1 to create " << REFERENCE;
    ASSERT_EQ(actual->width(), expected->width());
    ASSERT_EQ(actual->height(), expected->height());
    size_t off = 0;
    for (size_t p = 0; p < actual->raw().size(); ++p) {
      const Color32 a = actual->raw()[p], e = expected->raw()[p];
      if (std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)}) >
          MAX_CHANNEL_DELTA)
        ++off;
    }
    EXPECT_LE(static_cast<double>(off) / static_cast<double>(actual->raw().size()), MAX_EDGE_FRACTION)
        << off << " pixels differ from " << REFERENCE << "; see " << path;
  }
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Warning), 0u);
}

// The rigs' README is what the skins code is configured from: every object
// path it names is a renderer of the fighter, and every sprite it names loads.
TEST_F(GallerySceneTest, EveryPathTheRigReadmeNamesExists) {
  std::ifstream in(SOURCE / "Src/Resources/Prefabs/Rigs/README.md");
  std::stringstream text;
  text << in.rdbuf();
  std::string readme = text.str();
  auto fighterStart = readme.find("## The fighter's pieces");
  auto fighterEnd = readme.find("\n## ", readme.find("Incompatibilities"));
  ASSERT_NE(fighterStart, std::string::npos);
  std::string section = readme.substr(fighterStart, fighterEnd - fighterStart);

  GameObject* fighter = Instantiate(Resources::Load<Prefab>("Prefabs/Rigs/Fighter"));
  ASSERT_NE(fighter, nullptr);
  std::regex token("`((Body|Sprites)/[A-Za-z0-9/]+)`");
  int paths = 0, sprites = 0;
  for (std::sregex_iterator it(section.begin(), section.end(), token), end; it != end; ++it) {
    std::string path = (*it)[1];
    if (path.rfind("Body/", 0) == 0) {
      Transform* t = fighter->transform()->Find(path);
      EXPECT_TRUE(t && t->gameObject()->GetComponent<SpriteRenderer>()) << path;
      ++paths;
    } else {
      auto sprite = Resources::Load<Sprite>(path);
      EXPECT_TRUE(sprite && !sprite->IsEmpty()) << path;
      ++sprites;
    }
  }
  EXPECT_GT(paths, 30);
  EXPECT_GT(sprites, 20);
}

}  // namespace
