// The window floor drawing what the game's first frame draws: the bare
// window of floor_window, then every cached raster of a data folder
// (cache/rasters/, as the game left it) uploaded as a static RGBA texture
// and drawn once as a blended quad, plus blank textures of the sizes given
// (the text pages), one present. No engine code: what this costs above
// floor_window is what the display driver holds and compiles for those
// pictures, which the game cannot go below while it draws them.
//
//   floor_window_drawn DATA_DIR [WIDTHxHEIGHT ...]
#include <SDL.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

uint32_t U32(const unsigned char* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
         static_cast<uint32_t>(b[3]) << 24;
}

// Uploads RGBA rows (top row first) as a static blended texture and draws it once.
bool Draw(SDL_Renderer* renderer, int width, int height, const void* pixels) {
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!t) return false;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_UpdateTexture(t, nullptr, pixels, width * 4);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const SDL_Color white{255, 255, 255, 255};
  const SDL_Vertex v[4] = {
      {{0, 0}, white, {0, 0}}, {{w, 0}, white, {1, 0}}, {{w, h}, white, {1, 1}}, {{0, h}, white, {0, 1}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, t, v, 4, indices, 6);
  return true;
}

// A raster file ("INKRASTR", version, asked width and height, width, height,
// content key and checksum of 8 bytes each, identity length, identity,
// pixels), mapped and uploaded from its pages as the game does.
bool DrawRaster(SDL_Renderer* renderer, const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool sized = ::fstat(fd, &st) == 0 && st.st_size >= 48;
  void* map = sized ? ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
  ::close(fd);
  if (map == MAP_FAILED) return false;
  const auto* b = static_cast<const unsigned char*>(map);
  const size_t size = static_cast<size_t>(st.st_size);
  const int width = static_cast<int>(U32(b + 20)), height = static_cast<int>(U32(b + 24));
  const size_t start = 48 + size_t{U32(b + 44)};
  bool drawn = std::memcmp(b, "INKRASTR", 8) == 0 && width > 0 && height > 0 && start <= size &&
               (size - start) / 4 / static_cast<size_t>(width) >= static_cast<size_t>(height) &&
               Draw(renderer, width, height, b + start);
  ::munmap(map, size);
  return drawn;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: floor_window_drawn DATA_DIR [WIDTHxHEIGHT ...]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Rect usable{0, 0, 720, 1280};
  SDL_GetDisplayUsableBounds(0, &usable);
  const int h = static_cast<int>(usable.h * 0.92f);
  const int w = static_cast<int>(h * 1248.0f / 2688.0f);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  int drawn = 0;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(argv[1]) / "cache" / "rasters", error)) {
    if (entry.path().extension() == ".raster" && DrawRaster(renderer, entry.path())) ++drawn;
  }
  for (int i = 2; i < argc; ++i) {
    int width = 0, height = 0;
    if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) continue;
    const std::vector<unsigned char> blank(static_cast<size_t>(width) * height * 4, 0);
    if (Draw(renderer, width, height, blank.data())) ++drawn;
  }
  if (drawn == 0) {
    std::fprintf(stderr, "floor_window_drawn: no picture found under %s/cache/rasters\n", argv[1]);
    return 1;
  }
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
