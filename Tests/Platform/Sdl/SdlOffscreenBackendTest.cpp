/*
 * Checks the pixels that reach an offscreen SDL target when the engine runs whole frames. The
 * fixture joins a 64 x 128 backend, a render pipeline and a camera; a test adds sprites or UI,
 * steps frames and reads colours back by position. The camera's blue background marks the places
 * where nothing was drawn. Besides colours, the tests count draw calls, texture sizes and log
 * lines, since uploads and warnings must not repeat with every frame.
 */
#include "Sdl/SdlOffscreenBackend.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Core/GameObject.h"
#include "Core/Transform.h"
#include "Render/Camera.h"
#include "Render/RenderPipeline.h"
#include "Render/Screen.h"
#include "Render/Sprite.h"
#include "Render/SpriteRenderer.h"
#include "Render/Texture2D.h"
#include "Sdl/SdlRenderer.h"
#include "Sdl/SdlSpriteLoader.h"
#include "Support/EngineTest.h"
#include "UI/Canvas.h"
#include "UI/Image.h"
#include "UI/RectTransform.h"

namespace {

using namespace Engine;

class SdlOffscreenBackendTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    backend = std::make_unique<SdlOffscreenBackend>(64, 128);
    ASSERT_TRUE(backend->ok());
    pipeline = std::make_unique<RenderPipeline>(*backend);
    pipeline->Attach(*engine);
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    // This is half the visible height: 2 units fill 128 px, and the 64 px width shows 1 unit, with
    // the world's origin at pixel (32, 64).
    camera->orthographicSize = 1;  // 64 px per unit
    camera->backgroundColor = Color(0, 0, 1, 1);
  }
  // The engine lets go of the pipeline first, and the pipeline goes before the backend because it
  // was built on a reference to it.
  void TearDown() override {
    engine->render = nullptr;
    EngineTest::TearDown();
    pipeline.reset();
    backend.reset();
    Screen::Reset();
  }
  // Reads the whole picture back on each call, so it shows the last frame drawn; y counts
  // downwards from the top.
  Color32 At(int x, int y) {
    auto px = backend->ReadPixels();
    return px->raw()[static_cast<size_t>(y) * px->width() + x];  // top row first
  }

  std::unique_ptr<SdlOffscreenBackend> backend;
  std::unique_ptr<RenderPipeline> pipeline;
  Camera* camera = nullptr;
};

TEST_F(SdlOffscreenBackendTest, DrawsTintedTexturesOverTheCameraBackground) {
  auto tex = std::make_shared<Texture2D>(2, 2);
  tex->filterMode = FilterMode::Point;
  tex->Fill(Color::White());
  // Texture rows count from the bottom, so in a 2 x 2 texture y = 1 is the top row.
  tex->SetPixel(0, 1, Color::Red());  // top-left pixel
  tex->Apply();
  auto* r = GameObject::Create("Square")->AddComponent<SpriteRenderer>();
  // Centred on the origin, the 32 px square covers x 16 to 47 and y 48 to 79, so (20, 52) falls in
  // its top-left texel and (40, 72) in the bottom-right one.
  r->sprite = Sprite::Create(tex, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 4);  // half a unit: 32 px
  // The tint multiplies each channel: red has no green to lose and stays red, while white loses
  // its blue and turns yellow.
  r->SetColor(Color(1, 1, 0, 1));
  Frames(1);
  EXPECT_EQ(Screen::width(), 64);
  EXPECT_EQ(Screen::height(), 128);
  EXPECT_EQ(At(0, 0), (Color32{0, 0, 255, 255}));      // background
  EXPECT_EQ(At(20, 52), (Color32{255, 0, 0, 255}));    // top-left quarter: red
  EXPECT_EQ(At(40, 72), (Color32{255, 255, 0, 255}));  // white tinted yellow
  EXPECT_EQ(backend->geometryCalls(), 1);
}

// A sprite scaled by mistake: SDL's software renderer draws such triangles
// not at all and allocates the whole of such a rectangle (crashing past some
// 4 * 10^4 px). Cut to the picture, it covers it, and its texture is named
// once, not every frame; geometry near the picture is left alone.
TEST_F(SdlOffscreenBackendTest, HugeGeometryIsCutToThePictureAndNamedOnce) {
  struct Case {
    float halfSize;  // px
    float degrees;
    bool named;
  };
  // The case of 500 px at 30 degrees spans about 1366 px, well beyond the picture, yet is still
  // near enough to be drawn without a warning.
  for (const Case& c : {Case{3e4f, 0, true}, Case{500, 30, false}, Case{1e4f, 30, true}, Case{1e5f, 0, true},
                        Case{1e5f, 30, true}, Case{1e6f, 0, true}, Case{1e7f, 45, true}}) {
    SCOPED_TRACE(testing::Message() << c.halfSize << " px at " << c.degrees << " degrees");
    // A new texture for each case, because the warning comes once for a texture and would not be
    // repeated for the same one.
    auto tex = std::make_shared<Texture2D>(2, 2);
    tex->name = "Huge";
    tex->Fill(Color::White());
    tex->Apply();
    GameObject* go = GameObject::Create("Huge");
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Create(tex, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 4);  // half a unit: 32 px
    r->SetColor(Color(1, 1, 0, 1));
    // Unscaled, the sprite reaches 16 px from its centre, so a half size of 500 px needs a scale
    // of 31.25.
    go->transform()->SetLocalScale(Vector3(c.halfSize / 16, c.halfSize / 16, 1));
    go->transform()->SetLocalEulerAngles({0, 0, c.degrees});
    Debug::ClearCaptured();
    Frames(3);
    // The centre and two opposite corners: the sprite has to cover the whole picture, however far
    // it was cut.
    for (auto [x, y] : {std::pair{32, 64}, std::pair{0, 0}, std::pair{63, 127}})
      EXPECT_EQ(At(x, y), (Color32{255, 255, 0, 255})) << x << ", " << y;
    EXPECT_EQ(Debug::CountLogged(LogLevel::Warning), c.named ? 1u : 0u);
    if (c.named) {
      EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Warning, "texture 'Huge' spans "));
    }
    // Removed at once, or this sprite would still cover the picture in the next case.
    Object::DestroyImmediate(go);
  }
}

TEST_F(SdlOffscreenBackendTest, TexturesUploadOnceAndAgainAfterApply) {
  auto tex = std::make_shared<Texture2D>(2, 2);
  tex->Fill(Color::White());
  auto* r = GameObject::Create("Square")->AddComponent<SpriteRenderer>();
  // 2 px at 2 px per unit make a square of one unit, 64 px wide, which covers the pixel read
  // below.
  r->sprite = Sprite::Create(tex, Rect(0, 0, 2, 2), {0.5f, 0.5f}, 2);
  Frames(2);
  EXPECT_EQ(At(32, 64), (Color32{255, 255, 255, 255}));
  // Changes only the texture's own pixels; the copy used for drawing stays white until Apply marks
  // them for another upload.
  tex->Fill(Color::Green());
  Frames(1);
  EXPECT_EQ(At(32, 64), (Color32{255, 255, 255, 255}));  // not applied yet
  tex->Apply();
  Frames(1);
  EXPECT_EQ(At(32, 64), (Color32{0, 255, 0, 255}));
}

TEST_F(SdlOffscreenBackendTest, SvgSpritesRasteriseAndMissingFilesGiveOneLineAndNothingDrawn) {
  auto sprite = SdlSpriteLoader::SpriteFromSvgText(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#ff8000"/></svg>)",
      "Orange", 10);
  ASSERT_FALSE(sprite->IsEmpty());
  // The sprite's rect stays in the SVG's own 10 x 10 size, while the texture behind it is made at
  // the size drawn on screen.
  EXPECT_EQ(sprite->rect().size(), Vector2(10, 10));
  auto* r = GameObject::Create("Orange")->AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  Frames(1);
  EXPECT_EQ(At(32, 64), (Color32{255, 128, 0, 255}));
  EXPECT_EQ(sprite->texture()->width(), 64);  // 1 unit at 64 px per unit

  Debug::ClearCaptured();
  r->sprite = SdlSpriteLoader::LoadSprite("Nowhere/Missing.svg");
  EXPECT_TRUE(r->sprite->IsEmpty());
  auto png = SdlSpriteLoader::LoadSprite("Nowhere/Missing.png");
  EXPECT_TRUE(png->IsEmpty());
  // Three frames with an empty sprite add no lines: the two errors counted below come from the two
  // loads.
  Frames(3);
  EXPECT_EQ(At(32, 64), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(Debug::Captured().size(), 2u);
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "Sprite Missing: file not found: Nowhere/Missing.svg"));
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "Texture: file not found: Nowhere/Missing.png"));
}

TEST_F(SdlOffscreenBackendTest, AScreenshotRoundTripsThroughPng) {
  auto* r = GameObject::Create("Square")->AddComponent<SpriteRenderer>();
  auto tex = std::make_shared<Texture2D>(1, 1);
  tex->Fill(Color(1, 0.5f, 0.25f, 1));
  r->sprite = Sprite::Create(tex, Rect(0, 0, 1, 1), {0.5f, 0.5f}, 2);
  Frames(1);
  auto path = (std::filesystem::path(INKDOJO_BINARY_DIR) / "SdlOffscreenBackendTest.png").string();
  ASSERT_TRUE(backend->SaveScreenshot(path));
  auto loaded = SdlSpriteLoader::LoadTexture(path);
  ASSERT_TRUE(loaded);
  // Compares the loaded file with the backend's own pixels, so the rounding of 0.5 and 0.25 to
  // bytes does not matter.
  EXPECT_EQ(loaded->raw(), backend->ReadPixels()->raw());
  std::filesystem::remove(path);
}

TEST_F(SdlOffscreenBackendTest, ALandscapeTargetKeepsThePortraitPictureCentredBetweenBars) {
  // 160 x 90 fits a 51 x 90 picture (9:16, rounded), 54 px in from the left.
  SdlOffscreenBackend wide(160, 90);
  ASSERT_TRUE(wide.ok());
  RenderPipeline widePipeline(wide);
  // Takes the engine over from the fixture's pipeline; the fixture's camera stays in use.
  widePipeline.Attach(*engine);
  // A world sprite far wider than the picture: it must stop at the picture's edges.
  auto white = std::make_shared<Texture2D>(1, 1);
  white->Fill(Color::White());
  // One pixel at 0.1 px per unit is 10 units wide. The 90 px height shows 2 units, so the sprite
  // would be 450 px wide, more than the whole target.
  GameObject::Create("Floor")->AddComponent<SpriteRenderer>()->sprite =
      Sprite::Create(white, Rect(0, 0, 1, 1), {0.5f, 0.5f}, 0.1f);
  // A UI box at the canvas's top-right corner sits at the picture's corner.
  auto* canvas = GameObject::CreateWith<RectTransform>("Canvas");
  canvas->AddComponent<Canvas>();
  auto* corner = GameObject::CreateWith<RectTransform>("Corner", canvas->transform());
  auto* rt = static_cast<RectTransform*>(corner->transform());
  // Anchors and pivot all at (1, 1) tie the box's top-right corner to the canvas's, so at position
  // 0 it reaches 10 units left and down.
  rt->SetAnchors({1, 1}, {1, 1});
  rt->SetPivot({1, 1});
  rt->SetSizeDelta({10, 10});
  rt->SetAnchoredPosition({0, 0});
  corner->AddComponent<Image>()->color = Color::Red();
  Frames(2);  // the canvas takes the picture's size from the frame after it is known

  EXPECT_EQ(Screen::width(), 51);
  EXPECT_EQ(Screen::height(), 90);
  auto pixels = wide.ReadPixels();
  auto at = [&](int x, int y) { return pixels->raw()[static_cast<size_t>(y) * 160 + x]; };  // top row first
  const Color32 bar{0, 0, 0, 255}, floor{255, 255, 255, 255}, red{255, 0, 0, 255};
  // The picture takes columns 54 to 104, so 53 and 105 are the bar pixels right beside it.
  for (int y : {0, 45, 89}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(at(0, y), bar);
    EXPECT_EQ(at(53, y), bar);
    EXPECT_EQ(at(105, y), bar);
    EXPECT_EQ(at(159, y), bar);
  }
  EXPECT_EQ(at(54, 45), floor);
  EXPECT_EQ(at(104, 45), floor);
  // The box fills columns 95 to 104 and rows 0 to 9; the two floor checks after it lie one pixel
  // outside, to the left and below.
  EXPECT_EQ(at(95, 0), red);
  EXPECT_EQ(at(104, 9), red);
  EXPECT_EQ(at(94, 5), floor);
  EXPECT_EQ(at(100, 10), floor);
  // The local pipeline and backend are destroyed when the test returns, before TearDown runs, so
  // the engine must let go of them here.
  engine->render = nullptr;
}

}  // namespace
