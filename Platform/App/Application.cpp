/*
 * Keeps the process-wide settings and answers questions about the build, the data folder, the
 * device and the user's language. The static methods share one AppState: setters write an override
 * there, and getters look at it before they fall back on the build flags or the environment. The
 * device identifier depends on the data folder, so its cache is tied to the path it was read from.
 * Quitting is passed on to the current EngineLoop, and opening an address starts a separate
 * process.
 */
#include "App/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "App/Debug.h"
#include "App/EngineLoop.h"
#include "App/PrivateFile.h"

extern char** environ;

namespace Engine {

namespace {
struct AppState {
#ifdef INKDOJO_DEBUG_BUILD
  InstallMode mode = InstallMode::Developer;
#else
  InstallMode mode = InstallMode::Store;
#endif
  std::string dataPath;
  std::string languageOverride;
  // The file cachedId belongs to. After SetDataPath names another folder the paths differ, so the
  // id is looked up again.
  std::string cachedIdPath;
  std::string cachedId;
  // Empty means the compiled-in flag decides; a set value wins, even when it is false.
  std::optional<bool> debugBuildOverride;
  bool headless = false;
  std::function<bool(const std::string&)> urlOpener;
};
AppState& TheApp() {
  static AppState s;
  return s;
}

// Two 64-bit draws are cut into groups of 8, 4, 4, 4 and 12 hex digits. With the four hyphens that
// makes 36 characters, the length deviceUniqueIdentifier expects of a stored id.
std::string MakeUuid() {
  std::random_device rd;
  std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
  uint64_t a = gen(), b = gen();
  a = (a & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
  b = (b & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // variant 1
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFFF, b >> 48,
                     b & 0xFFFFFFFFFFFFull);
}
}  // namespace

std::string Application::version() { return INKDOJO_VERSION; }
InstallMode Application::installMode() { return TheApp().mode; }
void Application::SetInstallMode(InstallMode mode) { TheApp().mode = mode; }

bool Application::isDebugBuild() {
  if (TheApp().debugBuildOverride) return *TheApp().debugBuildOverride;
#ifdef INKDOJO_DEBUG_BUILD
  return true;
#else
  return false;
#endif
}

void Application::OverrideDebugBuild(std::optional<bool> value) { TheApp().debugBuildOverride = value; }

bool Application::isHeadless() { return TheApp().headless; }
void Application::SetHeadless(bool headless) { TheApp().headless = headless; }

void Application::Quit() {
  if (EngineLoop* e = EngineLoop::Current()) e->Quit();
}

bool Application::isQuitting() {
  EngineLoop* e = EngineLoop::Current();
  return e && e->quitRequested();
}

bool Application::OpenURL(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) {
    Debug::LogWarning(fmt::format("OpenURL refused '{}': only http and https addresses are opened", url));
    return false;
  }
  if (TheApp().urlOpener) return TheApp().urlOpener(url);
  // The address is one argument of its own: no shell ever sees it.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  // Success means only that xdg-open was started; its exit status is collected later and not
  // looked at.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    Debug::LogWarning(fmt::format("OpenURL could not start xdg-open for '{}'", url));
    return false;
  }
  // Reaped by a thread of its own, so no exited opener lingers as a zombie
  // and no SIGCHLD handler of ours can disturb other children's waits.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait before the child has ended, so EINTR tries again; any other
    // error ends the loop.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
  TheApp().urlOpener = std::move(opener);
}

std::string Application::DefaultDataPath() {
  // A variable that is set but empty counts as unset. With neither, the folder is relative to the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/inkdojo";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/inkdojo";
  return "inkdojo-data";
}

std::string Application::dataPath() {
  // The default is worked out once and kept, so later environment changes have no effect until
  // SetDataPath is given an empty path.
  if (TheApp().dataPath.empty()) TheApp().dataPath = DefaultDataPath();
  return TheApp().dataPath;
}

void Application::SetDataPath(const std::string& path) { TheApp().dataPath = path; }

std::string Application::deviceUniqueIdentifier() {
  namespace fs = std::filesystem;
  AppState& s = TheApp();
  fs::path file = fs::path(dataPath()) / "device-id";
  if (s.cachedIdPath == file.string() && !s.cachedId.empty()) return s.cachedId;
  std::string id;
  if (std::ifstream in(file); in) std::getline(in, id);
  // A missing or empty file leaves id empty, so it takes this branch too. If the write fails, the
  // new id is still cached below and stays the same for this run while the folder does.
  if (id.size() != 36) {
    id = MakeUuid();
    if (!PrivateFile::WriteAtomically(file.string(), id + "\n"))
      Debug::LogWarning(fmt::format("Device identifier could not be kept in {}", file.string()));
  } else {
    PrivateFile::Restrict(file.string());
  }
  s.cachedIdPath = file.string();
  s.cachedId = id;
  return id;
}

std::string Application::systemLocale() {
  if (!TheApp().languageOverride.empty()) return TheApp().languageOverride;
  // The order gettext reads them in. LANGUAGE is a list of preferences
  // ("fr_CA:fr:en"); its first entry is the one the user wants most.
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string s(v);
    s = s.substr(0, s.find(':'));
    // Skips the whole variable, not just its first entry: "C.UTF-8" in LC_ALL moves on to
    // LC_MESSAGES.
    if (s.empty() || s == "C" || s == "POSIX" || s.rfind("C.", 0) == 0) continue;
    return s;
  }
  return "";
}

// Takes the leading letters of the locale: "ca_ES.UTF-8" stops at the underscore and gives "ca".
// Fewer than two letters give "en".
std::string Application::systemLanguage() {
  std::string code;
  for (char c : systemLocale()) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return code.size() >= 2 ? code : "en";
}

SystemLanguage Application::systemLanguageKind() {
  std::string locale = systemLocale();
  return locale.empty() ? SystemLanguage::Unknown : SystemLanguageOfLocale(locale);
}

void Application::SetSystemLanguageOverride(const std::string& code) { TheApp().languageOverride = code; }

}  // namespace Engine
