#include <SDL.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Demo/DemoScene.h"
#include "Frame/GameLauncher.h"
#include "Render/NullRenderBackend.h"
#include "Render/RenderPipeline.h"
#include "Render/Screen.h"
#include "Sdl/SdlOffscreenBackend.h"
#include "Sdl/SdlWindowBackend.h"
#include "Sdl/TtfText.h"

namespace {

constexpr const char* HEADLESS_HINT =
    "No display found. Run without a window instead, for example:\n"
    "  tools/play --headless --frames 120 --screenshot 60:shot.png\n"
    "or under a virtual display:\n"
    "  xvfb-run -a tools/play\n";

// Content sits beside the binary; a run from the source tree finds it there.
std::string FindResources(const std::string& given) {
  if (!given.empty()) return given;
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path p = std::filesystem::path(base) / ".." / "Resources";
    SDL_free(base);
    if (std::filesystem::is_directory(p)) return p.lexically_normal().string();
  }
  return "Resources";
}

bool ParseScreenshots(const std::vector<std::string>& specs, std::map<int64_t, std::string>& out) {
  for (const auto& s : specs) {
    auto colon = s.find(':');
    char* end = nullptr;
    long long frame = colon == std::string::npos ? 0 : std::strtoll(s.c_str(), &end, 10);
    if (colon == std::string::npos || end != s.c_str() + colon || frame < 1 || colon + 1 == s.size()) {
      std::fprintf(stderr, "--screenshot wants FRAME:FILE.png with FRAME >= 1, got '%s'\n", s.c_str());
      return false;
    }
    out[frame] = s.substr(colon + 1);
  }
  return true;
}

int RunHeadless(Engine::EngineLoop& engine, int64_t frames, double dt, int width, int height,
                const std::map<int64_t, std::string>& shots, Engine::TtfText& text) {
  Engine::Screen::SetResolution(width, height);
  // Every frame builds its draw list; only the frames asked for are drawn in
  // software, which is far too slow to run every frame.
  Engine::NullRenderBackend none;
  Engine::RenderPipeline fast(none);
  text.Install(fast.sceneRenderer());
  Engine::SdlOffscreenBackend offscreen(width, height);
  Engine::RenderPipeline pictures(offscreen);
  text.Install(pictures.sceneRenderer());
  int failures = 0;
  engine.render = [&] {
    auto it = shots.find(engine.clock.frameCount);
    if (it == shots.end() || !offscreen.ok()) return fast.RenderFrame();
    pictures.RenderFrame();
    if (offscreen.SaveScreenshot(it->second))
      std::printf("screenshot of frame %lld: %s\n", static_cast<long long>(it->first), it->second.c_str());
    else
      ++failures;
  };
  if (!shots.empty()) frames = std::max(frames, shots.rbegin()->first);
  engine.RunFrames(static_cast<int>(frames), dt);
  engine.render = nullptr;
  return failures == 0 ? 0 : 1;
}

}  // namespace

int Run(int argc, char** argv) {
  CLI::App app{"Ink Dojo: a portrait, one-finger fighting game"};
  bool headless = false;
  int64_t frames = 0;
  double dt = 1.0 / 60.0;
  std::vector<std::string> screenshotSpecs;
  int width = 0, height = 0;  // headless: 720 x 1280; window: fit the display
  std::string resources;
  app.add_flag("--headless", headless, "Run the same game without a window (no display needed)");
  app.add_option("--frames", frames, "Stop after N frames (headless: 120 unless given)")->check(CLI::NonNegativeNumber);
  app.add_option("--dt", dt, "Fixed step in seconds for headless frames")->check(CLI::PositiveNumber);
  app.add_option("--screenshot", screenshotSpecs, "FRAME:FILE.png: save frame FRAME as a PNG (repeatable)");
  app.add_option("--width", width, "Screen width in pixels")->check(CLI::Range(1, 8192));
  app.add_option("--height", height, "Screen height in pixels")->check(CLI::Range(1, 8192));
  app.add_option("--resources", resources, "Folder with the game's content (default: beside the binary)");
  CLI11_PARSE(app, argc, argv);

  std::map<int64_t, std::string> shots;
  if (!ParseScreenshots(screenshotSpecs, shots)) return 2;

  Engine::EngineLoop engine;
  Engine::TtfText text;
  if (headless) {
    InkDojo::DemoScene::Build(FindResources(resources));
    return RunHeadless(engine, frames > 0 ? frames : 120, dt, width > 0 ? width : 720, height > 0 ? height : 1280,
                       shots, text);
  }

  bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!display) {
    std::fputs(HEADLESS_HINT, stderr);
    return 1;
  }
  Engine::SdlWindowBackend::Options options;
  options.width = width;
  options.height = height;
  Engine::SdlWindowBackend window(options);
  if (!window.ok()) {
    std::fputs(HEADLESS_HINT, stderr);
    return 1;
  }
  Engine::RenderPipeline pipeline(window);
  text.Install(pipeline.sceneRenderer());
  pipeline.Attach(engine);
  for (const auto& [frame, path] : shots) window.RequestScreenshot(frame, path);
  if (!shots.empty()) frames = std::max(frames, shots.rbegin()->first);
  InkDojo::DemoScene::Build(FindResources(resources));
  window.Run(engine, frames);
  engine.render = nullptr;
  return 0;
}

// Under the sanitiser builds: the system's D-Bus library, which SDL's X11
// video starts, keeps a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
  CLI::App app{"Ink Dojo: a portrait, one-finger fighting game"};
  bool headless = false;
  bool demo = false;
  int64_t frames = 0;
  double dt = 1.0 / 60.0;
  std::vector<std::string> screenshotSpecs, sceneDumpSpecs;
  int width = 720, height = 1280;
  uint64_t seed = 0;
  std::string dumpPrefs;
  InkDojo::GameLauncher::Options options;
  app.add_flag("--headless", headless, "Run the same game without a window (no display needed)");
  app.add_option("--frames", frames, "Stop after N frames (headless: 120 unless given)")->check(CLI::NonNegativeNumber);
  app.add_option("--dt", dt, "Fixed step in seconds for headless frames")->check(CLI::PositiveNumber);
  auto* seedOption =
      app.add_option("--seed", seed, "Seed of the game's random source (same seed and input, same game)");
  app.add_option("--data-dir", options.dataDir, "Folder for the stored progress, the log and the records")
      ->check(CLI::ExistingDirectory | CLI::NonexistentPath);
  app.add_option("--input", options.inputScript, "Script of timed pointer events and taps on UI paths")
      ->check(CLI::ExistingFile);
  app.add_option("--trace", options.tracePath, "Write JSON lines (states, hub reports, events, log lines) to FILE");
  auto* dumpPrefsOption = app.add_option("--dump-prefs", dumpPrefs,
                                         "At exit, write every stored key and value as JSON to FILE (- : stdout)")
                              ->expected(0, 1)
                              ->default_str("-");
  app.add_option("--dump-scene", sceneDumpSpecs, "FRAME:FILE: write the state of every object after frame FRAME");
  app.add_option("--screenshot", screenshotSpecs, "FRAME:FILE.png: save frame FRAME as a PNG (headless; repeatable)");
  app.add_option("--width", width, "Headless screen width in pixels")->check(CLI::Range(1, 8192));
  app.add_option("--height", height, "Headless screen height in pixels")->check(CLI::Range(1, 8192));
  app.add_option("--resources", options.resources, "Folder with the game's content (default: beside the binary)");
  app.add_flag("--dev", options.developer, "Developer install: test-build logging and debug options");
  app.add_flag("--demo", demo, "Show the rendering demo scene instead of the game");
  CLI11_PARSE(app, argc, argv);

  std::map<int64_t, std::string> shots;
  if (!ParseScreenshots(screenshotSpecs, shots)) return 2;
  if (!shots.empty() && !headless) {
    std::fprintf(stderr, "--screenshot needs --headless\n");
    return 2;
  }
  for (const auto& spec : sceneDumpSpecs) {
    int64_t frame = 0;
    std::string file;
    if (!InkDojo::GameLauncher::ParseFrameFile("--dump-scene", spec, frame, file)) return 2;
    options.dumpScenes[frame] = file;
  }
  if (*seedOption) options.seed = seed;
  if (*dumpPrefsOption) options.dumpPrefs = dumpPrefs.empty() ? std::string("-") : dumpPrefs;
  options.resources = FindResources(options.resources);

  Engine::EngineLoop engine;
  Engine::TtfText text;
  InkDojo::GameLauncher launcher(options);
  if (headless) {
    Engine::Screen::SetResolution(width, height);
    if (demo) {
      InkDojo::DemoScene::Build(options.resources);
    } else if (!launcher.Start(engine)) {
      launcher.Finish(engine);
      return 1;
    }
    int shotsFailed = RunHeadless(engine, frames > 0 ? frames : 120, dt, width, height, shots, text);
    int finished = demo ? 0 : launcher.Finish(engine);
    return shotsFailed || finished ? 1 : 0;
  }

  bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!display) {
    std::fputs(HEADLESS_HINT, stderr);
    return 1;
  }
  Engine::SdlWindowBackend window({});
  if (!window.ok()) {
    std::fputs(HEADLESS_HINT, stderr);
    return 1;
  }
  Engine::RenderPipeline pipeline(window);
  text.Install(pipeline.sceneRenderer());
  pipeline.Attach(engine);
  if (demo) {
    InkDojo::DemoScene::Build(options.resources);
  } else if (!launcher.Start(engine)) {
    launcher.Finish(engine);
    return 1;
  }
  window.Run(engine, frames);
  engine.render = nullptr;
  return demo ? 0 : launcher.Finish(engine);
}
