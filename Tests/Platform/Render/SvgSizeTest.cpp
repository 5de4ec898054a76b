#include "Render/SvgSize.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Sdl/SdlImageLibrary.h"

namespace {

using Engine::SvgSize;
using Engine::Vector2;

// The rasteriser's own answer: the size of the surface it draws the document
// into when asked for no particular size.
std::optional<Vector2> RasteriserSize(const std::string& svg) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = rw ? Engine::SdlImageLibrary::Get()->loadSvgRw(rw) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!s) return std::nullopt;
  Vector2 size{static_cast<float>(s->w), static_cast<float>(s->h)};
  SDL_FreeSurface(s);
  return size;
}

struct Case {
  const char* svg;
  std::optional<Vector2> size;  // empty: left to the rasteriser
};

const Case CASES[] = {
    {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80" viewBox="0 0 120 80"></svg>)",
     Vector2{120, 80}},
    // Rounded up to whole pixels, as the rasteriser sizes its surface.
    {R"(<svg width="26.2" height="40.9px"/>)", Vector2{27, 41}},
    {R"(<svg width='1.5e2' height='+7'/>)", Vector2{150, 7}},
    // Width and height win over the viewBox; missing or 0, the viewBox fills in.
    {R"(<svg width="50" height="60" viewBox="0 0 500 600"/>)", Vector2{50, 60}},
    {R"(<svg viewBox="10 20 200 40"><rect width="5" height="5"/></svg>)", Vector2{200, 40}},
    {R"(<svg width="64" viewBox="0,0,128,32"/>)", Vector2{64, 32}},
    {R"(<svg width="0" height="30" viewBox="-5 -5 90.5 10"/>)", Vector2{91, 30}},
    // What comes before the root, and spacing inside it.
    {"\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- art -->\n<!DOCTYPE svg [ <!ENTITY a \"b\"> ]>\n"
     "<svg\n  width = \"33\"\theight=\"44\"\n>",
     Vector2{33, 44}},
    // Left to the rasteriser: other units, percentages, no size given at all
    // (it measures the drawing), a root that is not svg, malformed roots.
    {R"(<svg width="2in" height="1in"/>)", std::nullopt},
    {R"(<svg width="100%" height="100%" viewBox="0 0 10 10"/>)", std::nullopt},
    {R"(<svg><rect x="0" y="0" width="30" height="20"/></svg>)", std::nullopt},
    {R"(<svg width="30"><rect width="30" height="20"/></svg>)", std::nullopt},
    {R"(<svg width="30" height="20" width="40"/>)", std::nullopt},
    {R"(<svg width=" 30" height="20"/>)", std::nullopt},
    {R"(<svg width="-30" height="20"/>)", std::nullopt},
    {R"(<svg width="30" height="20")", std::nullopt},
    {R"(<svgx width="30" height="20"/>)", std::nullopt},
    {R"(<g><svg width="30" height="20"/></g>)", std::nullopt},
    {"this is not svg", std::nullopt},
    {"", std::nullopt},
};

TEST(SvgSize, ReadsTheRootsSizeAsTheRasteriserDoesOrLeavesItToIt) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.svg);
    auto size = SvgSize::Read(c.svg);
    ASSERT_EQ(size.has_value(), c.size.has_value());
    if (!size) continue;
    EXPECT_EQ(*size, *c.size);
    EXPECT_EQ(RasteriserSize(c.svg), size) << "the rasteriser sizes this document differently";
  }
}

// The shipped art keeps the sizes the rasteriser gave it, and none of it
// needs the rasteriser to learn its size.
TEST(SvgSize, EveryShippedPictureSizesAsTheRasteriserSizesIt) {
  int pictures = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(INKDOJO_SOURCE_DIR) + "/Src/Resources")) {
    if (entry.path().extension() != ".svg") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto size = SvgSize::Read(text.str());
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size, RasteriserSize(text.str()));
    ++pictures;
  }
  EXPECT_GT(pictures, 10);
}

}  // namespace
