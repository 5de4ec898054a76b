#include "Sdl/SdlRenderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "App/Debug.h"
#include "Render/DrawList.h"
#include "Render/Texture2D.h"

namespace {

using namespace Engine;

// An SDL software renderer drawing into a 4 x 4 surface.
class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::ClearCaptured();
    surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
  }
  void TearDown() override {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  // One quad over the whole target showing `texture`.
  static DrawList Covering(Texture2D& texture) {
    DrawList list;
    list.targetWidth = list.targetHeight = 4;
    const Vector2 corners[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(&texture, corners, uvs, Color32{255, 255, 255, 255});
    return list;
  }
  Color32 Pixel(int x, int y) const {
    SDL_RenderPresent(renderer);
    return static_cast<const Color32*>(surface->pixels)[y * surface->pitch / 4 + x];
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(SdlRendererTest, AWindowsRendererFreesOnlyUnreadablePixelsOnceUploaded) {
  const Color32 red{255, 0, 0, 255};
  struct Case {
    bool releases;
    bool readable;
    bool kept;
  };
  for (const Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}}) {
    SdlRenderer replay(renderer);
    replay.releasesUploadedPixels = c.releases;
    Texture2D texture(2, 2);
    texture.Fill(Color::Red());
    texture.readable = c.readable;
    DrawList list = Covering(texture);
    replay.Draw(list);
    EXPECT_EQ(Pixel(1, 1), red) << c.releases << c.readable;
    EXPECT_EQ(texture.pixelsReleased(), !c.kept) << c.releases << c.readable;
    // Drawn again from the driver's copy, with nothing logged.
    replay.Draw(list);
    EXPECT_EQ(Pixel(2, 2), red);
    EXPECT_EQ(replay.uploads(), 1);
  }
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 0u);
}

// Freed pixels read as clear and take no writes; a renderer that never saw
// the texture says once that it has nothing to upload, and goes on.
TEST_F(SdlRendererTest, ATextureWithoutPixelsIsNamedOnceAndNotDrawn) {
  Texture2D texture(2, 2);
  texture.Fill(Color::Red());
  texture.readable = false;
  texture.ReleasePixels();
  ASSERT_TRUE(texture.pixelsReleased());
  EXPECT_EQ(texture.GetPixel(0, 0), Color(0, 0, 0, 0));
  texture.SetPixel(0, 0, Color::White());
  texture.Fill(Color::White());
  EXPECT_TRUE(texture.GetPixels().empty());
  EXPECT_EQ(texture.GetPixelBilinear(0.5f, 0.5f), Color(0, 0, 0, 0));

  SdlRenderer replay(renderer);
  DrawList list = Covering(texture);
  replay.Draw(list);
  replay.Draw(list);
  EXPECT_EQ(replay.uploads(), 0);
  EXPECT_EQ(Debug::CountLogged(LogLevel::Error), 1u);
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Error, "has no pixels left to upload"));
}

using Region = SdlRenderer::Region;

// Pictures of 16 x 12 pixels, clear (in a colour of their own) but for one
// opaque rectangle.
std::vector<Color32> Picture(int x0, int y0, int x1, int y1) {
  std::vector<Color32> pixels(16 * 12, Color32{0, 0, 255, 0});
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) pixels[static_cast<size_t>(y) * 16 + x] = Color32{200, 100, 50, 255};
  return pixels;
}

TEST(SdlRendererTrimTest, TheVisiblePartIsTheOpaqueBoundsWithAClearBorderWhereThereIsRoom) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1;  // the opaque pixels, inclusive; none when x0 > x1
    Region part;
  };
  const Case cases[] = {
      {"margins on every side", 5, 3, 9, 8, {4, 2, 7, 8}},
      {"no margin", 0, 0, 15, 11, {0, 0, 16, 12}},
      {"margin below and right only", 0, 0, 9, 5, {0, 0, 11, 7}},
      {"one pixel in from each edge", 1, 1, 14, 10, {0, 0, 16, 12}},
      {"a single pixel", 7, 4, 7, 4, {6, 3, 3, 3}},
      {"the bottom-right pixel", 15, 11, 15, 11, {14, 10, 2, 2}},
      {"all clear", 1, 0, 0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::vector<Color32> pixels = Picture(c.x0, c.y0, c.x1, c.y1);
    const Region part = SdlRenderer::VisiblePart(pixels.data(), 16, 12);
    EXPECT_EQ(part, c.part) << c.name << ": " << part.x << " " << part.y << " " << part.width << " " << part.height;
  }
  // Almost clear is not clear: it shows where it is drawn over.
  std::vector<Color32> faint(16 * 12);
  faint[5 * 16 + 3].a = 1;
  EXPECT_EQ(SdlRenderer::VisiblePart(faint.data(), 16, 12), (Region{2, 4, 3, 3}));
}

// The cut geometry covers exactly where the part was drawn, and each of its
// texture coordinates, mapped back into the whole picture, is the point the
// whole picture's geometry showed at that place.
TEST(SdlRendererTrimTest, GeometryCutToThePartShowsThePartWhereItWas) {
  const Region part{4, 2, 7, 8};  // of a 16 x 12 picture
  struct Case {
    const char* name;
    Vector2 corners[4];
    Vector2 uvs[4];
  };
  const Case cases[] = {
      {"upright, scaled", {{10, 20}, {42, 20}, {42, 44}, {10, 44}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"turned and sheared", {{30, 2}, {61, 19}, {36, 50}, {5, 33}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"mirrored", {{42, 20}, {10, 20}, {10, 44}, {42, 44}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {"a part of an atlas",
       {{0, 0}, {8, 0}, {8, 8}, {0, 8}},
       {{0.25f, 0.25f}, {0.5f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.5f}}},
  };
  for (const Case& c : cases) {
    DrawList list;
    list.AddQuad(nullptr, c.corners, c.uvs, Color32{255, 255, 255, 255});
    const SdlRenderer::Geometry whole{list.vertices().data(), 4, list.indices().data(), 6};
    SdlRenderer::CutBuffers buffers;
    const SdlRenderer::Geometry cut = SdlRenderer::CutToPart(whole, part, 16, 12, buffers);
    ASSERT_GT(cut.indexCount, 0) << c.name;
    // The whole picture's coordinate at a place, from the quad's first
    // triangle (the quad is one plane).
    const Vector2 a = c.corners[0], b = c.corners[1], d = c.corners[2];
    auto uvAt = [&](Vector2 p) {
      const float det = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
      const float s = ((p.x - a.x) * (d.y - a.y) - (d.x - a.x) * (p.y - a.y)) / det;
      const float t = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / det;
      return Vector2(c.uvs[0].x + s * (c.uvs[1].x - c.uvs[0].x) + t * (c.uvs[2].x - c.uvs[0].x),
                     c.uvs[0].y + s * (c.uvs[1].y - c.uvs[0].y) + t * (c.uvs[2].y - c.uvs[0].y));
    };
    float area = 0;
    for (int i = 0; i < cut.indexCount; i += 3) {
      const DrawVertex* v[3] = {&cut.vertices[cut.indices[i]], &cut.vertices[cut.indices[i + 1]],
                                &cut.vertices[cut.indices[i + 2]]};
      area += std::abs((v[1]->position.x - v[0]->position.x) * (v[2]->position.y - v[0]->position.y) -
                       (v[2]->position.x - v[0]->position.x) * (v[1]->position.y - v[0]->position.y)) /
              2;
      for (const DrawVertex* p : v) {
        const Vector2 expected = uvAt(p->position);
        EXPECT_NEAR((p->uv.x * part.width + part.x) / 16, expected.x, 1e-5) << c.name;
        EXPECT_NEAR((p->uv.y * part.height + part.y) / 12, expected.y, 1e-5) << c.name;
        EXPECT_GE(expected.x, part.x / 16.0f - 1e-5f) << c.name;
        EXPECT_LE(expected.x, (part.x + part.width) / 16.0f + 1e-5f) << c.name;
        // SDL refuses the whole call for a coordinate outside 0..1.
        EXPECT_TRUE(p->uv.x >= 0 && p->uv.x <= 1 && p->uv.y >= 0 && p->uv.y <= 1) << c.name;
      }
    }
    // Nothing of the part is lost: the cut covers the part's share of the
    // quad (its coordinates are affine across it).
    const float quadArea = std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y));
    const float uvArea = (c.uvs[1].x - c.uvs[0].x) * (c.uvs[2].y - c.uvs[1].y);
    const float partUv = (std::min((part.x + part.width) / 16.0f, std::max(c.uvs[0].x, c.uvs[1].x)) -
                          std::max(part.x / 16.0f, std::min(c.uvs[0].x, c.uvs[1].x))) *
                         (std::min((part.y + part.height) / 12.0f, c.uvs[2].y) - std::max(part.y / 12.0f, c.uvs[0].y));
    EXPECT_NEAR(area, quadArea * partUv / std::abs(uvArea), 1e-2) << c.name;
  }
  // A side the part reaches is not cut: past the picture's edge the edge
  // pixel shows, as before.
  const Vector2 corners[4] = {{0, 0}, {16, 0}, {16, 12}, {0, 12}};
  const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  DrawList list;
  list.AddQuad(nullptr, corners, uvs, Color32{255, 255, 255, 255});
  SdlRenderer::CutBuffers buffers;
  const SdlRenderer::Geometry cut = SdlRenderer::CutToPart({list.vertices().data(), 4, list.indices().data(), 6},
                                                           Region{0, 3, 16, 9}, 16, 12, buffers);
  float top = 100, left = 100, right = -100, bottom = -100;
  for (int i = 0; i < cut.vertexCount; ++i) {
    top = std::min(top, cut.vertices[i].position.y);
    bottom = std::max(bottom, cut.vertices[i].position.y);
    left = std::min(left, cut.vertices[i].position.x);
    right = std::max(right, cut.vertices[i].position.x);
  }
  EXPECT_FLOAT_EQ(top, 3);
  EXPECT_FLOAT_EQ(bottom, 12);
  EXPECT_FLOAT_EQ(left, 0);
  EXPECT_FLOAT_EQ(right, 16);
}

// SDL's software renderer would draw a cut picture a pixel off: a window
// drawing in software uploads freed pictures whole.
TEST_F(SdlRendererTest, ASoftwareWindowUploadsPicturesWhole) {
  SdlRenderer replay(renderer);
  replay.releasesUploadedPixels = true;
  Texture2D texture(16, 12);
  texture.readable = false;
  texture.raw() = Picture(5, 3, 9, 8);
  DrawList list = Covering(texture);
  replay.Draw(list);
  EXPECT_TRUE(texture.pixelsReleased());
  EXPECT_EQ(replay.uploadedPixels(), 16 * 12);
}

// A page written after its upload: the window frees its pixels, and each
// later write reaches the driver's copy as a rectangle of its own.
TEST_F(SdlRendererTest, ATextureWrittenAfterItsUploadSendsOnlyTheNewRectangles) {
  const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255};
  SdlRenderer replay(renderer);
  replay.releasesUploadedPixels = true;
  Texture2D page(4, 4);
  page.readable = false;
  page.writtenAfterUpload = true;
  page.Fill(Color::Red());
  DrawList list = Covering(page);
  replay.Draw(list);
  ASSERT_TRUE(page.pixelsReleased());

  const std::vector<Color32> block(4, green);
  page.WriteRect(2, 1, 2, 2, block.data());
  ASSERT_EQ(page.patches().size(), 1u);
  replay.Draw(list);
  EXPECT_TRUE(page.patches().empty());
  EXPECT_EQ(Pixel(0, 0), red);
  EXPECT_EQ(Pixel(2, 1), green);
  EXPECT_EQ(Pixel(3, 2), green);
  EXPECT_EQ(Pixel(3, 3), red);
  EXPECT_EQ(replay.uploads(), 2);
  replay.Draw(list);
  EXPECT_EQ(replay.uploads(), 2);
  EXPECT_EQ(replay.uploadedPixels(), 16);

  // A renderer that never held the page has no whole picture to patch: it
  // says so once, as for any freed texture.
  page.WriteRect(0, 0, 1, 1, block.data());
  SdlRenderer other(renderer);
  other.Draw(list);
  EXPECT_EQ(other.uploads(), 0);
  EXPECT_TRUE(Debug::HasLoggedContaining(LogLevel::Error, "has no pixels left to upload"));
  // A rectangle outside the texture is named and skipped.
  page.WriteRect(3, 3, 2, 1, block.data());
  EXPECT_EQ(page.patches().size(), 1u);
  EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "Texture2D.WriteRect: 2x1 pixels at (3, 3) do not fit a 4x4 texture"));
}

}  // namespace
