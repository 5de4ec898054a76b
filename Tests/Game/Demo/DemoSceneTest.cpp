#include "Demo/DemoScene.h"

#include "Demo/DemoRoundButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Anim/Animator.h"
#include "Anim/ParticleSystem.h"
#include "Audio/AudioSystem.h"
#include "Audio/NullAudioBackend.h"
#include "Render/RenderPipeline.h"
#include "Render/Screen.h"
#include "Render/Texture2D.h"
#include "Resources/Resources.h"
#include "Sdl/SdlOffscreenBackend.h"
#include "Sdl/SdlSpriteLoader.h"
#include "Sdl/TtfText.h"
#include "Support/EngineTest.h"
#include "UI/RectTransform.h"
#include "UI/Text.h"

namespace {

using namespace Engine;

constexpr int WIDTH = 360, HEIGHT = 640, FRAME = 30;

const std::filesystem::path REFERENCE =
    std::filesystem::path(INKDOJO_SOURCE_DIR) / "Tests/Platform/Render/Reference/DemoScene.png";

class DemoSceneTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    previousRoot = Resources::Root();
    Resources::ClearCache();
    Resources::SetRoot(std::string(INKDOJO_SOURCE_DIR) + "/Src/Resources");
  }
  void TearDown() override {
    engine->render = nullptr;
    EngineTest::TearDown();
    Screen::Reset();
    Resources::ClearCache();
    Resources::SetRoot(previousRoot);
  }
  std::string previousRoot;
  // Destroyed after TearDown has ended the engine, so the scene's sources
  // go before the system they play on.
  std::unique_ptr<AudioSystem> audio;
};

// The software renderer gives the same bytes on every run of one machine,
// but the glyph and curve edges come from FreeType and nanosvg, whose
// anti-aliasing can move by a few levels between library versions. So every
// pixel must match within MAX_CHANNEL_DELTA on each channel, except at most
// MAX_EDGE_FRACTION of the pixels (such edges), which may differ by any
// amount. A regression in placement, order, colour or batching changes far
// more pixels than that and fails.
constexpr int MAX_CHANNEL_DELTA = 3;
constexpr double MAX_EDGE_FRACTION = 0.005;

TEST_F(DemoSceneTest, RenderedHeadlessItMatchesTheReferenceImage) {
  SdlOffscreenBackend backend(WIDTH, HEIGHT);
  ASSERT_TRUE(backend.ok());
  TtfText text;
  RenderPipeline pipeline(backend);
  text.Install(pipeline.sceneRenderer());
  ASSERT_TRUE(InkDojo::DemoScene::Load());
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Warning), 0u);
  pipeline.Attach(*engine);
  Frames(FRAME, 1.0 / 60.0);

  auto actualPath = std::filesystem::path(INKDOJO_BINARY_DIR) / "DemoScene.actual.png";
  ASSERT_TRUE(backend.SaveScreenshot(actualPath.string()));
  if (std::getenv("INKDOJO_UPDATE_REFERENCE")) {
    std::filesystem::copy_file(actualPath, REFERENCE, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "reference image written to " << REFERENCE;
  }
  auto actual = SdlSpriteLoader::LoadTexture(actualPath.string());
  auto expected = SdlSpriteLoader::LoadTexture(REFERENCE.string());
  ASSERT_TRUE(actual && expected) << "run with INKDOJO_UPDATE_REFERENCE=1 to create " << REFERENCE;
  ASSERT_EQ(actual->width(), expected->width());
  ASSERT_EQ(actual->height(), expected->height());

  size_t off = 0;
  int worst = 0;
  for (size_t i = 0; i < actual->raw().size(); ++i) {
    const Color32 a = actual->raw()[i], e = expected->raw()[i];
    int d = std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)});
    worst = std::max(worst, d);
    if (d > MAX_CHANNEL_DELTA) ++off;
  }
  double fraction = static_cast<double>(off) / static_cast<double>(actual->raw().size());
  EXPECT_LE(fraction, MAX_EDGE_FRACTION) << off << " pixels differ by more than " << MAX_CHANNEL_DELTA
                                         << " levels (worst " << worst << "); see " << actualPath;
  // The stroke, labels and panels all went through the batcher.
  EXPECT_LE(pipeline.drawList().drawCalls(), 60);
}

TEST_F(DemoSceneTest, ATapOnFightMovesTheRoundTextOnStrikesAndClicks) {
  auto backend = std::make_unique<NullAudioBackend>();
  NullAudioBackend* sound = backend.get();
  audio = std::make_unique<AudioSystem>(std::move(backend));
  Screen::SetResolution(WIDTH, HEIGHT);
  ASSERT_TRUE(InkDojo::DemoScene::Load());
  Frames(2);
  auto* scene = engine->scenes().activeScene();
  auto* button = scene->Find("Canvas/bFight");
  auto* label = scene->Find("Canvas/tRich")->GetComponent<Text>();
  auto* fighter = scene->Find("Aiko")->GetComponent<Animator>();
  ASSERT_TRUE(button && label && fighter);
  EXPECT_TRUE(fighter->IsInState("Idle"));
  EXPECT_GT(scene->Find("InkSplash")->GetComponent<ParticleSystem>()->particleCount(), 0);
  // The theme loops from the start; nothing else has played yet.
  auto plays = sound->EventsOf(NullAudioBackend::EventKind::Play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].clip, "Home");
  EXPECT_TRUE(plays[0].loop);
  EXPECT_TRUE(sound->EventsOf(NullAudioBackend::EventKind::OneShot).empty());

  Vector2 centre = static_cast<RectTransform*>(button->transform())->worldRect().center();
  for (int expected : {3, 1}) {
    engine->input().QueueDown(centre);
    Frames(1);
    engine->input().QueueUp(centre);
    Frames(1);
    EXPECT_EQ(label->text, InkDojo::DemoRoundButton::RoundText(expected, 3));
    EXPECT_TRUE(fighter->IsInState("Strike"));
    Frames(40);  // the 0.4 s strike has played out
    EXPECT_TRUE(fighter->IsInState("Idle"));
  }
  auto clicks = sound->EventsOf(NullAudioBackend::EventKind::OneShot);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].clip, "Button");
  EXPECT_EQ(clicks[0].source, "bFight");
  EXPECT_EQ(scene->Find("Canvas/Stroke")->Children().size(), 500u);
}

}  // namespace
