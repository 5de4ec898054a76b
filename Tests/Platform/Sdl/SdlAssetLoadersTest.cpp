/*
 * Checks that sprites and textures load through Resources from SVG and PNG files, alone or named
 * by the components of a prefab. The tests write their files below the fixture's root, and the PNG
 * is made on the spot by saving an offscreen picture. A file that cannot be read still gives an
 * object, so the error lines and IsEmpty tell the failure, not a null pointer.
 */
#include "Sdl/SdlAssetLoaders.h"

#include <gtest/gtest.h>

#include "Core/Instantiator.h"
#include "Core/Prefab.h"
#include "Platform/Core/ReflectFixtures.h"
#include "Render/Camera.h"
#include "Render/DrawList.h"
#include "Render/SortingGroup.h"
#include "Render/Sprite.h"
#include "Render/SpriteRenderer.h"
#include "Render/Texture2D.h"
#include "Resources/Resources.h"
#include "Sdl/SdlOffscreenBackend.h"

namespace {

using namespace Engine;

constexpr const char* BOX =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#123456"/></svg>)";

using SdlAssetLoadersTest = ReflectTesting::ResourceTest;

TEST_F(SdlAssetLoadersTest, SvgAndPngSpritesLoadThroughResources) {
  Write("Sprites/Box.svg", BOX);
  auto box = Resources::Load<Sprite>("Sprites/Box");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVector());
  EXPECT_EQ(box->name, "Box");
  EXPECT_EQ(box->rect().size(), Vector2(40, 20));
  // A world unit is 100 px here: 40 x 20 px become 0.4 x 0.2 units.
  EXPECT_EQ(box->worldSize(), Vector2(0.4f, 0.2f));
  EXPECT_EQ(Resources::Load<Sprite>("Sprites/Box"), box);  // shared

  // An empty draw list leaves just the clear colour, so the saved PNG is 3 x 2 red pixels.
  SdlOffscreenBackend shot(3, 2);
  DrawList empty;
  empty.clearColor = Color(1, 0, 0, 1);
  shot.Present(empty);
  // SaveScreenshot is given a full path and does not go through Write, so the folder is made sure
  // of first.
  std::filesystem::create_directories(root / "Sprites");
  ASSERT_TRUE(shot.SaveScreenshot((root / "Sprites/Red.png").string()));
  auto red = Resources::Load<Sprite>("Sprites/Red");
  ASSERT_NE(red, nullptr);
  ASSERT_NE(red->texture(), nullptr);
  EXPECT_EQ(red->texture()->GetPixel(2, 1), Color::Red());
  // The same path serves two types: what is asked for decides whether the file comes back as a
  // sprite or as a bare texture.
  auto tex = Resources::Load<Texture2D>("Sprites/Red");
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width(), 3);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(SdlAssetLoadersTest, AnUnreadableFileIsOneLineAndAStandInThatDrawsNothing) {
  Write("Sprites/Broken.svg", "this is not svg");
  auto broken = Resources::Load<Sprite>("Sprites/Broken");
  ASSERT_NE(broken, nullptr);
  EXPECT_TRUE(broken->IsEmpty());
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Sprite Broken: not a readable SVG document"}));
}

TEST_F(SdlAssetLoadersTest, RenderComponentsLoadFromPrefabsWithTheirAssets) {
  Write("Sprites/Box.svg", BOX);
  Prefab prefab(Json::parse(R"({ "name": "Fighter",
    "components": [ { "type": "SortingGroup", "sortingOrder": 4, "sortingLayer": 1 } ],
    "children": [
      { "name": "Body", "components": [ { "type": "SpriteRenderer", "sprite": { "asset": "Sprites/Box" },
          "color": [1, 0.5, 0, 1], "flipX": true, "sortingOrder": -2 } ] },
      { "name": "Main Camera", "components": [ { "type": "Camera", "orthographicSize": 3,
          "backgroundColor": [0.1, 0.2, 0.3, 1] } ] } ] })"),
                "Fighter.prefab.json");
  GameObject* go = Instantiate(prefab);
  ASSERT_NE(go, nullptr);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  EXPECT_EQ(go->GetComponent<SortingGroup>()->sortingOrder, 4);
  EXPECT_EQ(go->GetComponent<SortingGroup>()->sortingLayer, 1);
  auto* body = go->transform()->Find("Body")->gameObject()->GetComponent<SpriteRenderer>();
  // Compares pointers: the component holds the shared cached sprite, not one of its own.
  EXPECT_EQ(body->sprite, Resources::Load<Sprite>("Sprites/Box"));
  EXPECT_EQ(body->color(), Color(1, 0.5f, 0, 1));
  EXPECT_TRUE(body->flipX);
  EXPECT_EQ(body->sortingOrder, -2);
  auto* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->orthographicSize, 3);
  EXPECT_EQ(cam->backgroundColor, Color(0.1f, 0.2f, 0.3f, 1));
}

}  // namespace
