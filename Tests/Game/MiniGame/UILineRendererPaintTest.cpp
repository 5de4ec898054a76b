/*
 * Tests two ways of drawing a brush stroke: UILineRendererPaint, which lays a trail of image dabs,
 * and BrushPainterUI, which paints into a texture. The first is fed points directly and inspected
 * through its list of dabs, mostly without running frames. The second reads the engine's pointer,
 * so input is queued, a frame runs and pixels are compared. Both fixtures set up a canvas in which
 * coordinates map one to one to the screen or the texture, which keeps the expected numbers
 * simple.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "Core/GameObject.h"
#include "Core/Lifecycle.h"
#include "MiniGame/BrushPainterUI.h"
#include "MiniGame/UILineRendererPaint.h"
#include "Render/Screen.h"
#include "Render/Texture2D.h"
#include "Support/EngineTest.h"
#include "UI/Canvas.h"
#include "UI/RectTransform.h"

namespace {

using Engine::Vector2;

// A painter on an overlay canvas of scale 1 whose container is a zero-size
// point at screen (500, 1000): container-local units are screen pixels from
// that point, and each dab is centred on its point.
class UILineRendererPaintTest : public EngineTesting::EngineTest {
 protected:
  static constexpr Vector2 ORIGIN{500, 1000};

  void SetUp() override {
    EngineTest::SetUp();
    // The resolution is shared state outside the engine fixture, so TearDown resets it for the
    // tests that follow.
    Engine::Screen::SetResolution(1080, 2340);
    Engine::Lifecycle::CreationScope batch;
    auto* canvas = Engine::GameObject::CreateWith<Engine::RectTransform>("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    auto* go = Engine::GameObject::CreateWith<Engine::RectTransform>("Brush", canvas->transform());
    auto* rect = static_cast<Engine::RectTransform*>(go->transform());
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition(ORIGIN);
    painter = go->AddComponent<InkDojo::UILineRendererPaint>();
    painter->brushContainer = rect;
  }
  void TearDown() override {
    EngineTest::TearDown();
    Engine::Screen::Reset();
  }

  // AddBrushPoint takes screen positions; adding the origin lets tests write points in the
  // container's units and compare them with DabAt.
  void Add(Vector2 local) { painter->AddBrushPoint(ORIGIN + local); }
  size_t Dabs() const { return painter->brushInstances().size(); }
  Engine::RectTransform* DabRect(size_t i) const { return painter->brushInstances()[i]->rectTransform(); }
  Vector2 DabAt(size_t i) const { return DabRect(i)->anchoredPosition(); }
  float DabSize(size_t i) const { return DabRect(i)->sizeDelta().x; }

  InkDojo::UILineRendererPaint* painter = nullptr;
};

TEST_F(UILineRendererPaintTest, TheDefaultSizeCurveIsSmoothstep) {
  for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f})
    EXPECT_NEAR(painter->brushSizeOverStroke.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6) << t;
}

TEST_F(UILineRendererPaintTest, AGapIsFilledWithEvenSteps) {
  Add({0, 0});
  ASSERT_EQ(Dabs(), 1u);
  // 35 / 10 rounds up to 4 steps, each 35 / 4 = 8.75 long, so the dabs lie at 8.75, 17.5, 26.25
  // and 35.
  Add({35, 0});
  ASSERT_EQ(Dabs(), 5u) << "4 dabs for 35 units with steps of at most 10";
  for (size_t i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(DabAt(i).x, 8.75f * static_cast<float>(i));
  EXPECT_EQ(DabAt(4), Vector2(35, 0)) << "the last one on the point";
  EXPECT_FLOAT_EQ(painter->strokeProgress(), 35);

  Add({35, 10});
  EXPECT_EQ(Dabs(), 6u) << "a gap of exactly maxStepDistance is one dab";
  Add({35, 11});
  EXPECT_EQ(Dabs(), 7u) << "and so is one of exactly minStepDistance";
}

TEST_F(UILineRendererPaintTest, APointTooCloseDrawsNothingAndKeepsTheLastDab) {
  Add({0, 0});
  Add({0.5f, 0});
  EXPECT_EQ(Dabs(), 1u);
  // Distance is measured from the last dab. An ignored point must not move that reference, or a
  // slow stroke of tiny steps would never draw.
  Add({1.2f, 0});  // 0.7 from the ignored point, 1.2 from the last dab
  ASSERT_EQ(Dabs(), 2u);
  EXPECT_NEAR(DabAt(1).x, 1.2f, 1e-3);
}

TEST_F(UILineRendererPaintTest, PointsAreClampedToTheStrokeArea) {
  struct Case {
    Vector2 in, out;
  };
  // The area reaches 500 units to either side and 800 up and down; each axis is clamped on its
  // own.
  for (const Case& c : {Case{{700, 0}, {500, 0}}, Case{{-700, 900}, {-500, 800}}, Case{{0, -1200}, {0, -800}},
                        Case{{499, -799}, {499, -799}}}) {
    // Without clearing, dab 0 would still be the first case's point.
    painter->ClearBrushInstances();
    Add(c.in);
    EXPECT_EQ(DabAt(0), c.out) << c.in.x << "," << c.in.y;
  }
}

TEST_F(UILineRendererPaintTest, SizesFollowTheCurveOverEachPattern) {
  painter->rotationSpeed = 0;
  Add({0, 0});
  // Gaps of exactly 10 give one dab per point, so the index times 10 is the distance along the
  // trail.
  for (int i = 1; i <= 25; ++i) Add({10.0f * static_cast<float>(i), 0});
  ASSERT_EQ(Dabs(), 26u);
  // Dab i lies 10 i units along the trail; the pattern runs over 200.
  const std::pair<size_t, float> expected[] = {{0, 0},  {5, 32 * 0.15625f}, {10, 16}, {15, 32 * 0.84375f},
                                               {20, 0}, {25, 32 * 0.15625f}};
  for (const auto& [i, size] : expected) EXPECT_NEAR(DabSize(i), size, 1e-4) << "dab " << i;
  EXPECT_EQ(DabRect(3)->pivot(), Vector2(0.5f, 0.5f));
  EXPECT_EQ(DabRect(3)->anchorMin(), Vector2(0, 0));
  EXPECT_EQ(DabRect(3)->gameObject()->name, "BrushDot");
}

TEST_F(UILineRendererPaintTest, APatternOfNoLengthKeepsTheCurvesStartSize) {
  for (float length : {0.0f, -5.0f}) {
    painter->ClearBrushInstances();
    painter->sizePatternLength = length;
    painter->sizeMultiplier = 2;
    painter->brushSizeOverStroke = Engine::AnimationCurve::Linear(0, 0.5f, 1, 1);
    Add({0, 0});
    Add({30, 0});
    // 32 * multiplier 2 * start value 0.5 = 32. The curve rises to 1, so a dab further along would
    // be larger if its distance counted.
    for (size_t i = 0; i < Dabs(); ++i) EXPECT_FLOAT_EQ(DabSize(i), 32) << length;
  }
}

TEST_F(UILineRendererPaintTest, EachDabTurnsOneFrameStepFurther) {
  Frames(1);  // a frame of 10 ms: 0.9 degrees a dab at 90 degrees a second
  Add({0, 0});
  Add({30, 0});
  ASSERT_EQ(Dabs(), 4u);
  // The angle builds up from dab to dab, also within one call: 0.9, 1.8, 2.7 and 3.6 degrees. The
  // first dab is already turned by one step.
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(DabRect(i)->localEulerAngles().z, 0.9f * static_cast<float>(i + 1), 1e-3) << i;
}

TEST_F(UILineRendererPaintTest, ClearingRemovesTheTrailAndStartsAfresh) {
  Add({0, 0});
  Add({50, 0});
  Engine::Ref<Engine::RawImage> first = painter->brushInstances().front();
  painter->ClearBrushInstances();
  EXPECT_EQ(Dabs(), 0u);
  EXPECT_FLOAT_EQ(painter->strokeProgress(), 0);
  // Destroyed objects are gone after the next frame at the latest, and the reference then tests
  // false.
  Frames(1);
  EXPECT_FALSE(first) << "the old dabs are destroyed";
  // Had the old trail gone on from x = 50, the gap of 350 would have added 35 dabs.
  Add({400, 0});
  EXPECT_EQ(Dabs(), 1u) << "the next point starts a new trail";

  auto brush = std::make_shared<Engine::Texture2D>(4, 4);
  // The dab at 400 was drawn before this call, so the loop below checks that existing dabs get the
  // new brush as well as those added afterwards.
  painter->SetBrush(brush);
  Add({420, 0});
  for (const auto& dab : painter->brushInstances()) EXPECT_EQ(dab->texture, brush);
}

// The texture painter, on a 64 x 64 image whose lower-left corner is the
// screen's: a screen point is a texture position.
class BrushPainterUITest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Screen::SetResolution(1080, 2340);
    Engine::Lifecycle::CreationScope batch;
    auto* canvas = Engine::GameObject::CreateWith<Engine::RectTransform>("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    auto* go = Engine::GameObject::CreateWith<Engine::RectTransform>("Paint", canvas->transform());
    auto* rect = static_cast<Engine::RectTransform*>(go->transform());
    rect->SetAnchors({0, 0}, {0, 0});
    // Pivot and anchors at the corner together with a size of 64 make one texel one screen pixel.
    rect->SetPivot({0, 0});
    rect->SetSizeDelta({64, 64});
    rect->SetAnchoredPosition({0, 0});
    image = go->AddComponent<Engine::RawImage>();
    painter = go->AddComponent<InkDojo::BrushPainterUI>();
    painter->targetImage = image;
    painter->textureSize = 64;
    brush = std::make_shared<Engine::Texture2D>(8, 8);
    brush->Fill({1, 0, 0, 1});
    painter->brushTexture = brush;
  }
  void TearDown() override {
    EngineTest::TearDown();
    Engine::Screen::Reset();
  }
  // Dereferences the painter's texture, so a test has to run a frame before its first use.
  Engine::Texture2D& Tex() const { return *painter->texture(); }

  Engine::RawImage* image = nullptr;
  InkDojo::BrushPainterUI* painter = nullptr;
  std::shared_ptr<Engine::Texture2D> brush;
};

TEST_F(BrushPainterUITest, PaintsASquareAroundThePointerAndSkipsWhatIsOffTheTexture) {
  Frames(1);
  ASSERT_TRUE(painter->texture());
  EXPECT_EQ(image->texture, painter->texture());
  EXPECT_EQ(Tex().filterMode, Engine::FilterMode::Point);
  EXPECT_EQ(Tex().GetPixel(10, 10), Engine::Color::White());
  engine->input().QueueDown({5, 5});
  // Queuing input paints nothing yet, so this is the version before the painting frame.
  const uint64_t before = Tex().version();
  Frames(1);
  EXPECT_EQ(Tex().version(), before + 1) << "one upload for the frame";
  // Painting at (5, 5) reaches up to 36 on both axes, although the brush image is just 8 x 8; the
  // part below 0 is skipped.
  for (auto [x, y] : {std::pair{0, 0}, {36, 36}, {0, 36}, {20, 3}})
    EXPECT_EQ(Tex().GetPixel(x, y), Engine::Color(1, 0, 0, 1)) << x << "," << y;
  for (auto [x, y] : {std::pair{37, 0}, {0, 37}, {37, 37}, {63, 63}})
    EXPECT_EQ(Tex().GetPixel(x, y), Engine::Color::White()) << x << "," << y;
  engine->input().QueueUp({5, 5});
  Frames(1);
  const uint64_t released = Tex().version();
  Frames(3);
  EXPECT_EQ(Tex().version(), released) << "nothing painted while the pointer is up";
}

TEST_F(BrushPainterUITest, BlendsByTheBrushAlpha) {
  brush->Fill({0, 0, 1, 0.25f});
  Frames(1);
  engine->input().QueueDown({32, 32});
  Frames(1);
  const Engine::Color c = Tex().GetPixel(32, 32);
  // Over white, red becomes 0 * 0.25 + 1 * 0.75 = 0.75, blue stays 1 and alpha becomes 0.25 * 0.25
  // + 1 * 0.75 = 0.8125. The tolerance is one step of an 8-bit channel.
  EXPECT_NEAR(c.r, 0.75f, 1.0f / 255);
  EXPECT_NEAR(c.b, 1, 1.0f / 255);
  EXPECT_NEAR(c.a, 0.8125f, 1.0f / 255) << "alpha blends like the colour channels";
  // Clearing replaces the pixels at once, without blending or waiting for a frame.
  painter->ClearTexture({0, 0, 0, 1});
  EXPECT_EQ(Tex().GetPixel(32, 32), Engine::Color(0, 0, 0, 1));
}

}  // namespace
