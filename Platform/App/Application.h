#pragma once

#include <functional>
#include <optional>
#include <string>

#include "App/SystemLanguage.h"

namespace Engine {

enum class InstallMode { Editor, Developer, Store };

// Facts about the running program and the machine it runs on.
class Application {
 public:
  // The project version from the build ("0.1.0").
  static std::string version();
  // Developer in Debug builds or with --dev, Store otherwise.
  static InstallMode installMode();
  static void SetInstallMode(InstallMode mode);
  static bool isDebugBuild();
  // Tests stand in for the other kind of build; nullopt restores the real flag.
  static void OverrideDebugBuild(std::optional<bool> value);

  // No window and no player at it: the headless runner. Set by the program.
  static bool isHeadless();
  static void SetHeadless(bool headless);

  // Quit hooks run (at once, or at the quit step of the frame when asked for
  // inside one: see EngineLoop), then the frame loop ends.
  static void Quit();
  static bool isQuitting();

  // Only http and https addresses, started without a shell. False when the
  // address was refused or nothing could open it.
  static bool OpenURL(const std::string& url);
  // Tests stand in for the browser: `opener` gets every address that passed
  // the check instead; nullptr restores the browser.
  static void SetUrlOpener(std::function<bool(const std::string&)> opener);

  // Where the store, the log and the stand-ins' records live. Default:
  // $XDG_DATA_HOME/inkdojo, else ~/.local/share/inkdojo.
  static std::string dataPath();
  static void SetDataPath(const std::string& path);
  static std::string DefaultDataPath();

  // Stable for a data folder: made once and kept in a file there.
  static std::string deviceUniqueIdentifier();
  // The user's locale as the environment names it ("ca_ES.UTF-8"), read as
  // a desktop program does: LANGUAGE (its first entry), LC_ALL,
  // LC_MESSAGES, LANG; "C" and "POSIX" name no language and are passed
  // over. Empty when none names one.
  static std::string systemLocale();
  // The ISO 639 code of that locale's language ("en"), two or three
  // letters; "en" when none is set.
  static std::string systemLanguage();
  // That language by name; Unknown when none is set or it cannot be placed.
  static SystemLanguage systemLanguageKind();
  // Stands in for the environment (a locale or a bare code: "ca_ES", "hi");
  // empty reads the environment again.
  static void SetSystemLanguageOverride(const std::string& code);
};

}  // namespace Engine
