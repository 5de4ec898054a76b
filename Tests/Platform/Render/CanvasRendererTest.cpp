/*
 * Builds draw lists from canvases, sprites and a camera, and reads order, positions, texture
 * coordinates, colours and batches straight from the vertices, with no window or GPU. The
 * fixture's renderer fills one shared list on each Build, and a recording rasteriser takes the
 * place of real font drawing. Each quad has four vertices, so quad n starts at vertex 4n. Most
 * tests mark a graphic with a small number in its red channel and recognise it by that number in
 * the result.
 */
#include "Render/CanvasRenderer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Core/GameObject.h"
#include "Core/Transform.h"
#include "Render/Camera.h"
#include "Render/SceneRenderer.h"
#include "Render/Screen.h"
#include "Render/Sprite.h"
#include "Render/SpriteRenderer.h"
#include "Render/TextRasterizer.h"
#include "Render/Texture2D.h"
#include "Support/EngineTest.h"
#include "UI/Canvas.h"
#include "UI/CanvasScaler.h"
#include "UI/Image.h"
#include "UI/RawImage.h"
#include "UI/RectTransform.h"
#include "UI/Text.h"

namespace {

using namespace Engine;

// Hands out one texture per distinct run and records what was asked.
class RecordingRasterizer : public TextRasterizer {
 public:
  Image Rasterize(std::string_view font, int size, std::string_view text, int style) override {
    calls.push_back(std::string(font) + "/" + std::to_string(size) + "/" + std::string(text) + "/" +
                    std::to_string(style));
    auto& t = textures[calls.back()];
    if (!t) t = std::make_shared<Texture2D>(static_cast<int>(text.size()) * size / 2, size);
    // The image carries a bare pointer; the map owns the texture and keeps it alive while the draw
    // list refers to it.
    return {t.get(), Rect(0, 0, 1, 1), t->width(), t->height()};
  }
  std::vector<std::string> calls;
  std::map<std::string, std::shared_ptr<Texture2D>> textures;
};

class CanvasRendererTest : public EngineTesting::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(200, 400);
    // The renderer only borrows the rasteriser. Because text is declared before renderer, it is
    // also destroyed after it.
    renderer.canvases.textRasterizer = &text;
  }
  void TearDown() override {
    EngineTest::TearDown();
    Screen::Reset();
  }
  Canvas* MakeCanvas(int order) {
    auto* go = GameObject::CreateWith<RectTransform>("Canvas" + std::to_string(order));
    auto* c = go->AddComponent<Canvas>();
    c->sortingOrder = order;
    return c;
  }
  // Makes a child graphic of the canvas whose red channel is tag / 255, so the vertex colour gives
  // the tag back as a byte. Tags must fit in 0 to 255.
  template <class T>
  T* Add(Canvas* canvas, int tag, Vector2 size = {10, 10}) {
    auto* go = GameObject::CreateWith<RectTransform>(fmt::format("G{}", tag), canvas->transform());
    static_cast<RectTransform*>(go->transform())->SetSizeDelta(size);
    auto* g = go->AddComponent<T>();
    g->color = Color(tag / 255.0f, 0, 0, 1);
    return g;
  }
  // Rebuilds the list and returns the tags in drawing order, one per quad, read from each quad's
  // first vertex. A graphic that draws nothing leaves no tag.
  std::vector<int> Order() {
    renderer.Build(list);
    std::vector<int> tags;
    for (size_t i = 0; i < list.vertices().size(); i += 4) tags.push_back(list.vertices()[i].color.r);
    return tags;
  }

  RecordingRasterizer text;
  SceneRenderer renderer;
  DrawList list;
};

TEST_F(CanvasRendererTest, CanvasesDrawAboveTheWorldInSortingOrderAndTheirGraphicsInHierarchyOrder) {
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->transform()->SetLocalPosition({0, 0, -10});
  auto* sprite = GameObject::Create("World")->AddComponent<SpriteRenderer>();
  sprite->sprite = Sprite::Create(std::make_shared<Texture2D>(2, 2));
  sprite->SetColor(Color(1 / 255.0f, 0, 0, 1));
  sprite->sortingOrder = 1000;  // sprites never climb over a canvas

  Canvas* high = MakeCanvas(5);
  Canvas* low = MakeCanvas(-1);
  auto* a = Add<RawImage>(high, 10);
  Add<Image>(high, 11);
  Add<Image>(low, 20);
  // The nested image is a child of a, so it draws after its parent (10) and before the parent's
  // next sibling (11).
  auto* nested = GameObject::CreateWith<RectTransform>("Nested", a->transform());
  nested->AddComponent<RawImage>()->color = Color(12 / 255.0f, 0, 0, 1);
  EXPECT_EQ(Order(), (std::vector<int>{1, 20, 10, 12, 11}));

  // With order 9 this canvas now lies above the one with order 5, so its tag moves to the end.
  low->sortingOrder = 9;
  a->SetEnabled(false);  // its child still draws
  EXPECT_EQ(Order(), (std::vector<int>{1, 12, 11, 20}));
  high->gameObject()->SetActive(false);
  EXPECT_EQ(Order(), (std::vector<int>{1, 20}));
}

TEST_F(CanvasRendererTest, ARawImageFillsItsRectangleInScreenPixelsWithItsUvRect) {
  Canvas* canvas = MakeCanvas(0);
  auto* img = Add<RawImage>(canvas, 1, {100, 50});
  img->texture = std::make_shared<Texture2D>(4, 4);
  img->uvRect = Rect(0.5f, 0, 0.5f, 0.25f);
  static_cast<RectTransform*>(img->transform())->SetAnchoredPosition({10, 20});
  renderer.Build(list);
  ASSERT_EQ(list.quadCount(), 1);
  // The centre is (110, 220) from the bottom left, or y = 400 - 220 = 180 from the top. Half of
  // 100 x 50 on either side gives x 60 to 160 and y 155 to 205. The texture's v is flipped too: 0
  // to 0.25 becomes 0.75 to 1.
  const auto& v = list.vertices();
  // Centre of a 200 x 400 screen plus (10, 20), y flipped for the target.
  EXPECT_EQ(v[0].position, Vector2(60, 155));
  EXPECT_EQ(v[2].position, Vector2(160, 205));
  EXPECT_EQ(v[0].uv, Vector2(0.5f, 0.75f));
  EXPECT_EQ(v[2].uv, Vector2(1, 1));
  EXPECT_EQ(list.batches()[0].texture, img->texture.get());
}

TEST_F(CanvasRendererTest, RotatedDabsSharingATextureAreOneGeometryCall) {
  Canvas* canvas = MakeCanvas(0);
  auto dab = std::make_shared<Texture2D>(8, 8);
  for (int i = 0; i < 500; ++i) {
    auto* img = Add<RawImage>(canvas, 1, {4, 4});
    img->texture = dab;
    // Rotation ends up in the vertex positions, so differently turned quads can still share a
    // batch; only a change of texture starts a new one.
    img->transform()->SetLocalEulerAngles({0, 0, i * 7.0f});
  }
  Add<Image>(canvas, 2);  // plain colour: a second run
  renderer.Build(list);
  EXPECT_EQ(list.quadCount(), 501);
  ASSERT_EQ(list.drawCalls(), 2);
  EXPECT_EQ(list.batches()[0].texture, dab.get());
  EXPECT_EQ(list.batches()[1].texture, nullptr);
}

TEST_F(CanvasRendererTest, TextRunsAreRasterisedAtTheirOnScreenSizeAndTintedPerRun) {
  auto* go = GameObject::CreateWith<RectTransform>("Canvas");
  go->AddComponent<Canvas>();
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  // A font size of 10 at scale 2 must be asked for as 20, so that the glyphs are drawn at their
  // final pixel size and not stretched.
  scaler->scaleFactor = 2;
  Canvas* canvas = go->GetComponent<Canvas>();
  auto* label = Add<Text>(canvas, 1, {180, 40});
  label->text = "Hit <color=#00FF00>x3</color>";
  label->fontSize = 10;
  label->color = Color(1, 1, 1, 0.5f);
  renderer.Build(list);
  // Each coloured run is a separate request and the tags are gone from the text. The recorded form
  // is font/size/text/style.
  EXPECT_EQ(text.calls, (std::vector<std::string>{"DejaVuSans/20/Hit /0", "DejaVuSans/20/x3/0"}));
  ASSERT_EQ(list.quadCount(), 2);
  // The label's alpha of 0.5 is 127.5 of 255 and rounds to 128.
  EXPECT_EQ(list.vertices()[0].color, (Color32{255, 255, 255, 128}));
  EXPECT_EQ(list.vertices()[4].color, (Color32{0, 255, 0, 128}));  // the tag's colour, the label's alpha
  // The second run starts where the first one's advance ends, in screen pixels.
  EXPECT_GT(list.vertices()[4].position.x, list.vertices()[0].position.x);
}

TEST_F(CanvasRendererTest, AnImageWithoutSpriteIsAPanelAndWithAnEmptyStandInNothing) {
  Canvas* canvas = MakeCanvas(0);
  Add<Image>(canvas, 1);
  // An empty sprite differs from no sprite: no sprite draws a plain panel, while this one adds no
  // quad, so tag 2 is absent below.
  Add<Image>(canvas, 2)->sprite = Sprite::Empty("Missing");
  auto* filled = Add<Image>(canvas, 3, {100, 10});
  filled->sprite = Sprite::Create(std::make_shared<Texture2D>(10, 10));
  filled->type = Image::Type::Filled;
  filled->fillAmount = 0.25f;
  EXPECT_EQ(Order(), (std::vector<int>{1, 3}));
  // Tag 3 is the second quad, so its corners start at vertex 4. A fill of 0.25 cuts both the width
  // (100 to 25) and the texture's u, which keeps the picture from being squeezed.
  const auto& v = list.vertices();
  EXPECT_FLOAT_EQ(v[5].position.x - v[4].position.x, 25);  // a quarter of the bar
  EXPECT_FLOAT_EQ(v[5].uv.x, 0.25f);
}

TEST_F(CanvasRendererTest, AWorldSpaceCanvasIsSeenThroughTheCameraAndSortsAmongSprites) {
  auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
  cam->orthographicSize = 2;  // 100 px per unit on the 200 x 400 screen
  cam->transform()->SetLocalPosition({0, 0, -10});
  auto tex = std::make_shared<Texture2D>(2, 2);
  for (int order : {-1, 1}) {
    auto* s = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    s->sprite = Sprite::Create(tex);
    s->sortingOrder = order;
    s->SetColor(Color((order + 2) / 255.0f, 0, 0, 1));  // tags 1 and 3
  }
  Canvas* world = MakeCanvas(0);
  world->renderMode = Canvas::RenderMode::WorldSpace;
  auto* rt = static_cast<RectTransform*>(world->transform());
  // The size is in world units here, not pixels, as the canvas is placed like a sprite.
  rt->SetSizeDelta({1, 1});
  rt->SetLocalPosition({0.5f, 1, 0});  // a health bar over a fighter
  world->gameObject()->AddComponent<RawImage>()->color = Color(2 / 255.0f, 0, 0, 1);
  Add<Image>(MakeCanvas(-5), 9);  // overlays stay on top whatever their order

  EXPECT_EQ(Order(), (std::vector<int>{1, 2, 3, 9}));
  // The canvas centre (0.5, 1) lies 50 px right of and 100 px above the screen's centre, at (150,
  // 100) from the top left. One unit is 100 px, so the square runs from (100, 50) to (200, 150).
  const auto& v = list.vertices();
  // The same 1 x 1 unit square a sprite there would cover.
  EXPECT_EQ(v[4].position, Vector2(100, 50));
  EXPECT_EQ(v[6].position, Vector2(200, 150));
}

}  // namespace
