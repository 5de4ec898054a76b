#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "App/Application.h"
#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "Audio/AudioSystem.h"
#include "Frame/CommandLine.h"
#include "Frame/ContentChecker.h"
#include "Frame/GameLauncher.h"
#include "Render/RasterCache.h"
#include "Render/RenderPipeline.h"
#include "Resources/Resources.h"
#include "Sdl/SdlHeadlessRenderer.h"
#include "Sdl/SdlWindowBackend.h"
#include "Sdl/TtfText.h"

namespace {

using InkDojo::CommandLine;
using InkDojo::GameLauncher;

constexpr const char* HEADLESS_HINT =
    "No display found. Run without a window instead, for example:\n"
    "  tools/play --headless --frames 120 --screenshot 60:shot.png\n"
    "or under a virtual display:\n"
    "  xvfb-run -a tools/play\n";

int RunHeadless(const CommandLine& args) {
  if (!args.launcher.resources.empty()) Engine::Resources::SetRoot(args.launcher.resources);
  GameLauncher launcher(args.launcher);
  // A second copy on the same data folder says so and nothing else.
  if (!launcher.ClaimDataFolder()) return 1;
  // Made before the engine so that it outlives every audio source the
  // scenes hold: they stop their voices through it when destroyed.
  Engine::AudioSystem audio(Engine::AudioSystem::CreateDefaultBackend(true));
  Engine::EngineLoop engine;
  Engine::SdlHeadlessRenderer renderer(args.width > 0 ? args.width : CommandLine::HEADLESS_WIDTH,
                                       args.height > 0 ? args.height : CommandLine::HEADLESS_HEIGHT);
  for (const auto& [frame, path] : args.screenshotRequests) renderer.RequestScreenshot(frame, path);
  renderer.Attach(engine);
  if (!launcher.Start(engine)) {
    launcher.Finish(engine);
    renderer.Detach(engine);
    return 1;
  }
  const int64_t frames =
      std::max(args.frames > 0 ? args.frames : CommandLine::HEADLESS_FRAMES, renderer.lastScreenshotFrame());
  for (int64_t i = 0; i < frames && !engine.quitRequested(); ++i) engine.StepMicros(args.stepUs);
  renderer.Detach(engine);
  const int finished = launcher.Finish(engine);
  return renderer.failures() == 0 && finished == 0 ? 0 : 1;
}

// The sanitiser builds take everything down one by one, so their leak check
// sees the whole window run.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool EXIT_WITHOUT_TEARDOWN = false;
#else
constexpr bool EXIT_WITHOUT_TEARDOWN = true;
#endif

// `conclude` turns the run's result into the process's exit code; a run that
// exits without its teardown calls it itself.
int RunWindow(const CommandLine& args, const std::function<int(int)>& conclude) {
  // Checked before anything else starts, sound included, so the hint is the
  // first thing a user without a display reads.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fputs(HEADLESS_HINT, stderr);
    return 1;
  }
  if (!args.launcher.resources.empty()) Engine::Resources::SetRoot(args.launcher.resources);
  GameLauncher launcher(args.launcher);
  // A second copy on the same data folder stops before it opens a window.
  if (!launcher.ClaimDataFolder()) return 1;
  // The window's vector art, rasterised once and kept in the data folder:
  // a start after the first draws it without rasterising.
  std::optional<Engine::RasterCache> rasters;
  if (!launcher.dataFolder().empty())
    rasters.emplace(std::filesystem::path(launcher.dataFolder()) / "cache" / "rasters");
  // The sound device opens while the window does: each waits on its own server.
  auto sound = Engine::AudioSystem::OpenDefaultBackendInBackground();
  Engine::SdlWindowBackend::Options windowOptions;
  windowOptions.width = args.width;
  windowOptions.height = args.height;
  Engine::SdlWindowBackend window(windowOptions);
  if (!window.ok()) {
    std::fputs(HEADLESS_HINT, stderr);
    return 1;
  }
  Engine::AudioSystem audio(Engine::AudioSystem::TakeDefaultBackend(sound));
  std::optional<Engine::EngineLoop> loop(std::in_place);
  Engine::EngineLoop& engine = *loop;
  Engine::TtfText text;
  Engine::RenderPipeline pipeline(window);
  text.Install(pipeline.sceneRenderer());
  pipeline.Attach(engine);
  int64_t frames = args.frames;
  for (const auto& [frame, path] : args.screenshotRequests) window.RequestScreenshot(frame, path);
  if (!args.screenshotRequests.empty()) frames = std::max(frames, args.screenshotRequests.rbegin()->first);
  const bool started = launcher.Start(engine);
  if (started) window.Run(engine, frames);
  const int finished = launcher.Finish(engine);
  const int result = started && finished == 0 ? 0 : 1;
  engine.render = nullptr;
  // The scenes go first and in full: their teardown finishes what the quit
  // started (the service hub waits there for the session posted at quit, and
  // a session that went out leaves the outbox).
  loop.reset();
  if (EXIT_WITHOUT_TEARDOWN) {
    // Everything the run keeps is written and closed by now: the quit hooks
    // have run, the store has taken its quit checkpoint and closed, the
    // trace is closed, the scenes are gone and the log is written line by
    // line. What is left (text caches, the GL context and its threads, the
    // sound device, the X connection, the data folder's lock) the system
    // takes back at exit; closing it piece by piece first kept the window
    // on screen longer at every quit.
    const int code = conclude(result);
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return result;
}

// Every problem on stdout, one line each, then the summary: on stdout when
// clean, on stderr otherwise. Nothing else is written: the engine's own log
// lines are the problems.
int CheckContent(const CommandLine& args) {
  if (!args.launcher.resources.empty()) Engine::Resources::SetRoot(args.launcher.resources);
  Engine::Debug::SetStderrEnabled(false);
  Engine::Application::SetHeadless(true);
  InkDojo::ContentChecker::Report report;
  {
    Engine::EngineLoop engine;
    report = InkDojo::ContentChecker().Run();
  }
  Engine::Debug::SetStderrEnabled(true);
  for (const std::string& line : report.problems) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  std::fprintf(report.problems.empty() ? stdout : stderr, "%s\n", report.Summary().c_str());
  return report.problems.empty() ? 0 : 1;
}

// Runs what the command line asked for; under --strict any error logged on
// the way fails the run.
int Run(const CommandLine& args) {
  size_t errors = 0;
  const int listener = Engine::Debug::AddListener([&errors](const Engine::LogEntry& entry) {
    if (entry.level == Engine::LogLevel::Error) ++errors;
  });
  Engine::Application::SetHeadless(args.headless);
  auto conclude = [&](int code) {
    Engine::Debug::RemoveListener(listener);
    if (args.strict && errors > 0) {
      std::fprintf(stderr, "--strict: %zu error%s logged during the run\n", errors, errors == 1 ? "" : "s");
      if (code == 0) code = 1;
    }
    return code;
  };
  return conclude(args.headless ? RunHeadless(args) : RunWindow(args, conclude));
}

}  // namespace

// Under the sanitiser builds: the system's D-Bus library, which SDL's X11
// video starts, keeps a few allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

int main(int argc, char** argv) {
  CommandLine args;
  int code = 0;
  if (args.Parse(argc, argv, code)) code = args.checkContent ? CheckContent(args) : Run(args);
  // After every SDL object is gone: releases what SDL's subsystems share
  // (its D-Bus connection among them).
  SDL_Quit();
  return code;
}
