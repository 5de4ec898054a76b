/*
 * An SVG document is drawn at a given pixel size, and a RasterCache keeps the pixels on disk so
 * that a later request reads them instead. The first test compares a picture drawn without a cache
 * with one drawn into it and one read back, then plants a marked picture under the same key to
 * show that the file is what is read. The library identity stored with a picture is tested on its
 * own: the slightest change to it must be refused.
 */
#include "Sdl/SdlSvgImage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "Render/RasterCache.h"
#include "Render/Texture2D.h"
#include "Sdl/SdlImageLibrary.h"

namespace {

using namespace Engine;

constexpr const char* ART = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="20">)"
                            R"(<circle cx="12" cy="9" r="7" fill="#c83" stroke="#123" stroke-width="2"/>)"
                            R"(<path d="M2 18 L28 3" stroke="#0a0" stroke-width="1.5" opacity="0.6"/></svg>)";

class SdlSvgImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run side by side out of each other's
    // folder.
    folder = std::filesystem::temp_directory_path() / ("inkdojo-svg-" + std::to_string(::getpid()) + "-" +
                                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST_F(SdlSvgImageTest, ACachedRasterIsTheRasterisersOwnPixelsAndIsReadInsteadOfDrawn) {
  auto fresh = SdlSvgImage::FromText(ART, "Art")->Rasterize(61, 40);  // no cache: drawn
  auto smaller = SdlSvgImage::FromText(ART, "Art")->Rasterize(32, 20);
  ASSERT_NE(fresh, nullptr);
  ASSERT_NE(smaller, nullptr);
  const RasterCache::Key key{RasterCache::Hash(ART, std::strlen(ART)), 61, 40};
  // Rasterize is never handed this cache but uses it from here on, so the two reference pictures
  // above must be drawn before it exists.
  RasterCache cache(folder);
  auto cold = SdlSvgImage::FromText(ART, "Art")->Rasterize(61, 40);
  ASSERT_NE(cold, nullptr);
  ASSERT_TRUE(std::filesystem::exists(cache.PathFor(key)));
  auto warm = SdlSvgImage::FromText(ART, "Art")->Rasterize(61, 40);
  ASSERT_NE(warm, nullptr);
  EXPECT_EQ(warm->name, "Art");
  EXPECT_EQ(warm->width(), fresh->width());
  EXPECT_EQ(warm->height(), fresh->height());
  EXPECT_EQ(cold->raw(), fresh->raw());
  EXPECT_EQ(warm->raw(), fresh->raw());

  // What is read is the file: a picture stored under the document's key
  // comes back, so a warm start rasterises nothing.
  auto marked = std::make_shared<Texture2D>(61, 40);
  // The drawing cannot come out as an untouched texture with one odd pixel, so equal pixels below
  // must have come from the file.
  marked->raw()[0] = Color32{1, 2, 3, 4};
  cache.Store(key, SdlImageLibrary::Get()->identity, *marked);
  EXPECT_EQ(SdlSvgImage::FromText(ART, "Art")->Rasterize(61, 40)->raw(), marked->raw());
  // Another document, or the same at another size, is drawn.
  EXPECT_EQ(SdlSvgImage::FromText(std::string(ART) + " ", "Art")->Rasterize(61, 40)->raw(), fresh->raw());
  EXPECT_EQ(SdlSvgImage::FromText(ART, "Art")->Rasterize(32, 20)->raw(), smaller->raw());
}

TEST_F(SdlSvgImageTest, TheRasterisersIdentityNamesItsFileSoAChangedLibraryIsAMiss) {
  const SdlImageLibrary* lib = SdlImageLibrary::Get();
  ASSERT_NE(lib, nullptr);
  ASSERT_FALSE(lib->identity.empty());
  EXPECT_EQ(lib->identity.rfind("SDL_image ", 0), 0u);
  EXPECT_TRUE(SdlImageLibrary::Accepts(lib->identity));
  EXPECT_FALSE(SdlImageLibrary::Accepts(lib->identity + "1"));  // another modification time
  EXPECT_FALSE(SdlImageLibrary::Accepts(""));
  // Before the library is loaded, its file is looked at instead.
  EXPECT_TRUE(SdlImageLibrary::SameFile(lib->identity));
  EXPECT_FALSE(SdlImageLibrary::SameFile(lib->identity + "1"));
  // The real version line is kept, so the refusal below can only come from the lines about the
  // file.
  const std::string version = lib->identity.substr(0, lib->identity.find('\n'));
  EXPECT_FALSE(SdlImageLibrary::SameFile(version + "\n/nonexistent/libSDL2_image.so\n1\n2"));
}

}  // namespace
