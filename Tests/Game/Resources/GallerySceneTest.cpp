#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Anim/Animator.h"
#include "Core/GameObject.h"
#include "Core/Scene.h"
#include "Core/Transform.h"
#include "Render/Camera.h"
#include "Render/RenderPipeline.h"
#include "Render/Screen.h"
#include "Render/Sprite.h"
#include "Render/SpriteRenderer.h"
#include "Resources/Resources.h"
#include "Sdl/SdlOffscreenBackend.h"
#include "Sdl/TtfText.h"
#include "Support/EngineTest.h"

namespace {

using namespace Engine;

const std::filesystem::path SOURCE(INKDOJO_SOURCE_DIR);
const std::filesystem::path OUTPUT = std::filesystem::path(INKDOJO_BINARY_DIR) / "art";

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
    Vector3 centre = marker.transform()->localPosition;
    Vector3 size = marker.transform()->localScale;
    cam->localPosition = {centre.x, centre.y, -10};
    cam->gameObject()->GetComponent<Camera>()->orthographicSize = size.y / 2;
    float ppu = 100 * size.z;
    SdlOffscreenBackend backend(static_cast<int>(size.x * ppu + 0.5f), static_cast<int>(size.y * ppu + 0.5f));
    EXPECT_TRUE(backend.ok());
    RenderPipeline pipeline(backend);
    text.Install(pipeline.sceneRenderer());
    pipeline.Attach(*engine);
    Frames(1);
    engine->render = nullptr;
    auto path = OUTPUT / (marker.name + ".png");
    EXPECT_TRUE(backend.SaveScreenshot(path.string()));
    return path;
  }

  std::string previousRoot;
  TtfText text;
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
  }
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Warning), 0u);
}

}  // namespace
