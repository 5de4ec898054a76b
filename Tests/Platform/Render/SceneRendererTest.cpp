/*
 * Builds small scenes and inspects the draw list the scene renderer makes from them: quad corners,
 * uvs, draw order, batches and raster sizes. The fixture's screen and camera give round numbers,
 * one world unit being 100 pixels with the world origin at pixel (100, 200). The order tests tag
 * sprites through the red channel, rebuild the list and read the tags back from its vertices. The
 * last tests run whole engine frames, through a pipeline with a counting back end or with a live
 * particle system.
 */
#include "Render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <fmt/format.h>

#include "Anim/ParticleSystem.h"
#include "Core/GameObject.h"
#include "Core/Transform.h"
#include "Render/Camera.h"
#include "Render/NullRenderBackend.h"
#include "Render/RenderPipeline.h"
#include "Render/Screen.h"
#include "Render/SortingGroup.h"
#include "Render/Sprite.h"
#include "Render/SpriteRenderer.h"
#include "Render/Texture2D.h"
#include "Render/VectorImage.h"
#include "Support/EngineTest.h"

namespace {

using namespace Engine;

class SceneRendererTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(200, 400);
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    // The size is half the view's height, so 400 px cover 4 units and the 200 px of width show 2.
    camera->orthographicSize = 2;  // 100 px per unit
    camera->transform()->SetLocalPosition({0, 0, -10});
    texA = std::make_shared<Texture2D>(4, 4);
    texB = std::make_shared<Texture2D>(4, 4);
  }
  void TearDown() override {
    EngineTest::TearDown();
    Screen::Reset();
  }

  // Tagged by the red channel so the draw order can be read back.
  SpriteRenderer* Add(int tag, Transform* parent = nullptr, int order = 0, std::shared_ptr<Texture2D> tex = nullptr) {
    auto* go = GameObject::Create(fmt::format("R{}", tag), parent);
    auto* r = go->AddComponent<SpriteRenderer>();
    // 4 px at 4 px per unit makes a sprite 1 unit square, or 100 px on the fixture's screen.
    r->sprite = Sprite::Create(tex ? tex : texA, Rect(0, 0, 4, 4), {0.5f, 0.5f}, 4);
    r->SetColor(Color(tag / 255.0f, 0, 0, 1));
    r->sortingOrder = order;
    return r;
  }
  // Takes one vertex in four, since each quad owns four. Red comes back as a byte, so tag / 255
  // returns as the tag itself for 0 to 255. The list keeps this build for tests that look at it
  // afterwards.
  std::vector<int> Order() {
    list = {};
    renderer.Build(list);
    std::vector<int> tags;
    for (size_t i = 0; i < list.vertices().size(); i += 4) tags.push_back(list.vertices()[i].color.r);
    return tags;
  }

  Camera* camera = nullptr;
  std::shared_ptr<Texture2D> texA, texB;
  SceneRenderer renderer;
  DrawList list;
};

TEST_F(SceneRendererTest, ASpriteIsPlacedThroughTheMainCamera) {
  auto* r = Add(1);
  r->transform()->SetLocalPosition({0.5f, 1, 0});  // 1 x 1 unit sprite
  r->SetColor(Color(1, 1, 1, 0.5f));
  renderer.Build(list);
  ASSERT_EQ(list.quadCount(), 1);
  EXPECT_EQ(list.clearColor, camera->backgroundColor);
  // The centre lands at x = 100 + 0.5 * 100 = 150 and y = 200 - 1 * 100 = 100, and the edges lie
  // 50 px from it.
  const auto& v = list.vertices();
  // Top-left, top-right, bottom-right, bottom-left in target pixels (y down).
  EXPECT_EQ(v[0].position, Vector2(100, 50));
  EXPECT_EQ(v[1].position, Vector2(200, 50));
  EXPECT_EQ(v[2].position, Vector2(200, 150));
  EXPECT_EQ(v[3].position, Vector2(100, 150));
  EXPECT_EQ(v[0].uv, Vector2(0, 0));
  EXPECT_EQ(v[2].uv, Vector2(1, 1));
  EXPECT_EQ(v[0].color, (Color32{255, 255, 255, 128}));

  // Flipping mirrors the uvs and leaves the corners where they are, so the vertex order holds.
  r->flipX = true;
  renderer.Build(list);
  EXPECT_EQ(list.vertices()[0].position, Vector2(100, 50));
  EXPECT_EQ(list.vertices()[0].uv, Vector2(1, 0));
}

TEST_F(SceneRendererTest, ASubRectangleAndAnOffCentrePivotMapToUvsAndCorners) {
  auto tex = std::make_shared<Texture2D>(8, 4);
  auto* r = Add(1);
  // The right half of the texture, pivot at its bottom-left corner.
  r->sprite = Sprite::Create(tex, Rect(4, 0, 4, 4), {0, 0}, 4);
  renderer.Build(list);
  const auto& v = list.vertices();
  // The pivot sits on the world origin at pixel (100, 200), so the square spans one unit up and to
  // the right. Its left edge is at u = 4 / 8.
  EXPECT_EQ(v[0].position, Vector2(100, 100));
  EXPECT_EQ(v[2].position, Vector2(200, 200));
  EXPECT_EQ(v[0].uv, Vector2(0.5f, 0));
  EXPECT_EQ(v[2].uv, Vector2(1, 1));
}

TEST_F(SceneRendererTest, DrawOrderIsSortingLayerThenOrderThenHierarchy) {
  auto* parent = Add(1, nullptr, 0)->transform();
  Add(2, parent, 0);
  Add(3, nullptr, -1);
  Add(4, parent, 5);
  Add(5, nullptr, 0);
  auto* top = Add(6, nullptr, -10);
  top->sortingLayer = 1;
  // 6 has the lowest order yet comes last, because its layer is compared first. 1, 2 and 5 tie at
  // 0 and follow the hierarchy depth first, child 2 ahead of the next root 5.
  EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2, 5, 4, 6}));

  parent->GetChild(0)->SetAsLastSibling();  // 2 after 4 in hierarchy; 4 still sorts later
  EXPECT_EQ(Order(), (std::vector<int>{3, 1, 2, 5, 4, 6}));
}

TEST_F(SceneRendererTest, ASortingGroupSortsItsRenderersAsOneUnit) {
  Add(1, nullptr, 1);
  auto* group = GameObject::Create("Fighter");
  group->AddComponent<SortingGroup>()->sortingOrder = 0;
  Add(2, group->transform(), 100);  // orders inside the group only rank its members
  Add(3, group->transform(), -100);
  Add(4, nullptr, -1);
  EXPECT_EQ(Order(), (std::vector<int>{4, 3, 2, 1}));

  group->GetComponent<SortingGroup>()->sortingOrder = 2;
  EXPECT_EQ(Order(), (std::vector<int>{4, 1, 3, 2}));
  group->GetComponent<SortingGroup>()->SetEnabled(false);  // members sort on their own again
  // Without the group the four orders count against the whole scene: -100, -1, 1, 100.
  EXPECT_EQ(Order(), (std::vector<int>{3, 4, 1, 2}));

  // A group also holds the renderer on its own object, whatever the
  // component order.
  group->GetComponent<SortingGroup>()->SetEnabled(true);
  auto* own = Add(5, nullptr, 50);
  own->gameObject()->AddComponent<SortingGroup>()->sortingOrder = -5;
  // 5 goes first by its group's -5; its own order of 50 would have put it last.
  EXPECT_EQ(Order(), (std::vector<int>{5, 4, 1, 3, 2}));
}

TEST_F(SceneRendererTest, HiddenRenderersAreSkipped) {
  Add(1)->SetEnabled(false);
  Add(2)->gameObject()->SetActive(false);
  Engine::SpriteRenderer* clear = Add(3);
  clear->SetColor({clear->color().r, clear->color().g, clear->color().b, 0});
  Add(4)->sprite = nullptr;
  Add(5);
  EXPECT_EQ(Order(), (std::vector<int>{5}));
  Object::DestroyImmediate(camera->gameObject());
  EXPECT_EQ(Order(), (std::vector<int>{}));  // no camera, no world
}

TEST_F(SceneRendererTest, OneGeometryCallPerRunOfTheSameTexture) {
  for (int i = 0; i < 50; ++i) Add(i);
  renderer.Build(list);
  EXPECT_EQ(list.quadCount(), 50);
  ASSERT_EQ(list.drawCalls(), 1);
  EXPECT_EQ(list.batches()[0].vertexCount, 200);
  EXPECT_EQ(list.batches()[0].indexCount, 300);

  // Alternating textures: A A B B A in draw order gives three runs.
  engine->scenes().NewScene("Alternating");
  // The new scene starts without the fixture's camera, and with no camera nothing would be drawn.
  camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
  camera->orthographicSize = 2;
  Add(1, nullptr, 0, texA);
  Add(2, nullptr, 1, texA);
  Add(3, nullptr, 2, texB);
  Add(4, nullptr, 3, texB);
  Add(5, nullptr, 4, texA);
  renderer.Build(list);
  ASSERT_EQ(list.drawCalls(), 3);
  EXPECT_EQ(list.batches()[0].texture, texA.get());
  EXPECT_EQ(list.batches()[1].texture, texB.get());
  EXPECT_EQ(list.batches()[2].texture, texA.get());
  EXPECT_EQ(list.batches()[2].firstVertex, 16);
  EXPECT_EQ(list.indices()[list.batches()[2].firstIndex], 0);  // indices count from the batch's first vertex
}

TEST_F(SceneRendererTest, AnEmptyStandInSpriteDrawsNothingAndLogsNothingMore) {
  Debug::ClearCaptured();
  auto* r = Add(1);
  r->sprite = Sprite::Empty("Missing");
  Frames(3);
  EXPECT_EQ(Order(), (std::vector<int>{}));
  EXPECT_TRUE(Debug::Captured().empty());
}

// Records each raster size asked of it, so that a test can tell a fresh raster from a reused one.
class CountingImage : public VectorImage {
 public:
  Vector2 size() const override { return {50, 100}; }
  std::shared_ptr<Texture2D> Rasterize(int w, int h) const override {
    sizes.emplace_back(w, h);
    return std::make_shared<Texture2D>(w, h);
  }
  mutable std::vector<std::pair<int, int>> sizes;
};

TEST_F(SceneRendererTest, AVectorSpriteIsRasterisedAtItsDrawnSizeOncePerSize) {
  auto image = std::make_shared<CountingImage>();
  auto* r = Add(1);
  r->sprite = Sprite::CreateVector(image, {0.5f, 0.5f}, 100);  // 0.5 x 1 unit: 50 x 100 px
  Frames(1);
  renderer.Build(list);
  renderer.Build(list);
  EXPECT_EQ(image->sizes, (std::vector<std::pair<int, int>>{{52, 100}}));  // rounded up to a step of 4
  r->transform()->SetLocalScale({2, 2, 1});
  renderer.Build(list);
  Screen::SetResolution(300, 600);  // a resize: 150 px per unit
  renderer.Build(list);
  renderer.Build(list);
  // At scale 2 the sprite is 1 x 2 units, which at 150 px per unit is 150 x 300; the width goes up
  // to 152, the next multiple of 4.
  EXPECT_EQ(image->sizes, (std::vector<std::pair<int, int>>{{52, 100}, {100, 200}, {152, 300}}));
  EXPECT_EQ(r->sprite->rasterCount(), 3);

  r->transform()->SetLocalScale({1000, 1000, 1});  // far past the screen: capped, same shape
  renderer.Build(list);
  auto [w, h] = image->sizes.back();
  // Uncapped this would be 75,000 x 150,000 px. The product is taken in float because an int could
  // not hold such a size, and the 1% leaves room for rounding.
  EXPECT_LE(static_cast<float>(w) * h, 2048.0f * 4096.0f * 1.01f);
  EXPECT_NEAR(static_cast<float>(h) / w, 2.0f, 0.01f);
}

TEST_F(SceneRendererTest, ThePipelineDrawsEachFrameThroughTheBackEndItIsGiven) {
  NullRenderBackend backend;
  RenderPipeline pipeline(backend);
  pipeline.Attach(*engine);
  Add(1);
  Add(2, nullptr, 0, texB);
  Frames(3);
  EXPECT_EQ(backend.framesPresented, 3);
  EXPECT_EQ(backend.lastDrawCalls, 2);
  EXPECT_EQ(backend.lastQuads, 2);
  // The pipeline and the back end are locals that die before TearDown runs, so the engine's render
  // hook is cleared while they still exist.
  engine->render = nullptr;
}

TEST_F(SceneRendererTest, ABurstDrawsOneQuadPerLiveParticleSortedAmongTheSprites) {
  Add(1, nullptr, -1);
  Add(3, nullptr, 1);
  auto* go = GameObject::Create("Splash");
  go->transform()->SetLocalPosition({0.5f, -1, 0});
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->shape = ParticleSystem::Shape::Point;
  ps->startSpeed = 0.0f;
  ps->startSize = 0.5f;
  ps->startLifetime = 1.0f;
  // With no steady emission the burst alone supplies particles, and with no speed they stay at the
  // system's position.
  ps->rateOverTime = 0;
  ps->bursts = {{0, 3}};
  // Tag 2 in the red channel, so that Order can count the particles.
  ps->startColor = Color(2 / 255.0f, 0, 0, 1);
  ps->sortingOrder = 0;
  ps->Stop(true);
  ps->Play();
  Frames(1);
  ASSERT_EQ(ps->particleCount(), 3);

  // Without a sprite each particle is a plain square, 0.5 units (50 px) a side, on the system.
  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 2, 2, 3}));
  const auto& v = list.vertices();
  // The system sits at pixel (150, 300), with 25 px to each side. Vertices 0 to 3 belong to sprite
  // 1, which sorts first.
  EXPECT_EQ(v[4].position, Vector2(125, 275));
  EXPECT_EQ(v[5].position, Vector2(175, 275));
  EXPECT_EQ(v[6].position, Vector2(175, 325));
  EXPECT_EQ(v[7].position, Vector2(125, 325));
  EXPECT_EQ(list.batches()[1].texture, nullptr);

  // Turned a quarter: the top-left corner moves to the bottom-left.
  ps->Stop(true);
  ps->startRotation = 90.0f;
  ps->bursts = {{0, 1}};
  ps->Play();
  Frames(1);
  // Called for the rebuild alone; the returned order is not looked at.
  Order();
  EXPECT_NEAR(list.vertices()[4].position.x, 125, 1e-3);
  EXPECT_NEAR(list.vertices()[4].position.y, 325, 1e-3);

  // Once the particles have died nothing more is drawn for them.
  Frames(100);
  EXPECT_EQ(Order(), (std::vector<int>{1, 3}));
}

}  // namespace
