#pragma once

#include <functional>
#include <optional>
#include <string>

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

  // Quit hooks run at once, then the frame loop ends.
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
  // Two-letter code of the system language ("en"), from the locale
  // variables; "en" when none is set.
  static std::string systemLanguage();
  static void SetSystemLanguageOverride(const std::string& code);
};

}  // namespace Engine
