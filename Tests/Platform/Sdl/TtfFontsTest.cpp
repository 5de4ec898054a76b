#include "Sdl/TtfFonts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "App/Debug.h"
#include "Render/TextRasterizer.h"
#include "Resources/Resources.h"
#include "Sdl/TtfLibrary.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine;

const fs::path SYSTEM = "/usr/share/fonts/truetype/dejavu";

// The face of an open font, "Book" for DejaVuSans, "Bold" for its bold file.
std::string Face(TTF_Font* font) {
  const char* face = font ? TtfLibrary::Get()->fontFaceStyleName(font) : nullptr;
  return face ? face : "";
}

class TtfFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(SYSTEM / "DejaVuSans.ttf") || !fs::exists(SYSTEM / "DejaVuSans-Bold.ttf"))
      GTEST_SKIP() << "the DejaVu fonts are not installed";
    Debug::ClearCaptured();
    work = fs::temp_directory_path() / ("inkdojo-fonts-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "Resources" / "Fonts");
    // The bold face stands for the game's own font and for a file outside
    // the root that content must not reach.
    fs::copy_file(SYSTEM / "DejaVuSans-Bold.ttf", work / "Resources" / "Fonts" / "Brush.ttf");
    fs::copy_file(SYSTEM / "DejaVuSans-Bold.ttf", work / "Outside.ttf");
    previousRoot = Resources::Root();
    Resources::SetRoot((work / "Resources").string());
    Resources::ClearCache();
  }
  void TearDown() override {
    if (work.empty()) return;
    Resources::ClearCache();
    Resources::SetRoot(previousRoot);
    fs::remove_all(work);
  }
  fs::path work;
  std::string previousRoot;
};

TEST_F(TtfFontsTest, NamesAreResourcePathsUnderTheRootWhateverTheWorkingFolder) {
  TtfFonts fonts;
  EXPECT_EQ(Face(fonts.Get("Brush", 20, 0)), "Bold") << "found under the resource root, not the working folder";
  EXPECT_EQ(Face(fonts.Get("DejaVuSans", 20, 0)), "Book") << "a plain name may come from the system";
  EXPECT_TRUE(Debug::Captured().empty());

  const std::string outside = (work / "Outside").string();
  for (const std::string& name : {outside, std::string("../Outside"), std::string("Fonts/../../Outside"),
                                  std::string("..\\Outside"), std::string("Sub/../../../Outside")}) {
    SCOPED_TRACE(name);
    Debug::ClearCaptured();
    EXPECT_EQ(Face(fonts.Get(name, 20, 0)), "Book") << "refused: the default font instead";
    EXPECT_TRUE(Debug::HasLogged(LogLevel::Error, "Text: font name '" + name +
                                                      "' refused: fonts are named by a path inside Fonts of the "
                                                      "resource root; using DejaVuSans"));
  }
}

// One open font per name and style, set to each size when asked for it:
// the metrics are those of the size asked last, as from a font opened at it.
TEST_F(TtfFontsTest, EverySizeOfAFontIsServedByOneOpenFont) {
  TtfFonts fonts;
  const TtfLibrary* ttf = TtfLibrary::Get();
  ASSERT_TRUE(ttf);
  TTF_Font* opened = ttf->openFont((SYSTEM / "DejaVuSans.ttf").c_str(), 30);
  ASSERT_TRUE(opened);
  const int skip30 = ttf->fontLineSkip(opened);
  ttf->closeFont(opened);

  TTF_Font* small = fonts.Get("DejaVuSans", 12, 0);
  ASSERT_TRUE(small);
  const int skip12 = ttf->fontLineSkip(small);
  TTF_Font* large = fonts.Get("DejaVuSans", 30, 0);
  EXPECT_EQ(large, small);
  EXPECT_EQ(ttf->fontLineSkip(large), skip30);
  EXPECT_LT(skip12, skip30);
  EXPECT_EQ(ttf->fontLineSkip(fonts.Get("DejaVuSans", 12, 0)), skip12);
  EXPECT_NE(fonts.Get("DejaVuSans", 12, TextRasterizer::BOLD), small) << "a style is a font of its own";
  EXPECT_TRUE(Debug::Captured().empty());
}

}  // namespace
