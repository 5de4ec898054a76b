/*
 * Adds two entries to the debug window: one wins the running stage, the other jumps to a typed
 * level. Start registers the callbacks, and GoToLevel parses the typed text strictly before it
 * changes any stored state.
 */
#include "Frame/Shortcut.h"

#include <charconv>

#include <fmt/format.h>

#include "App/Debug.h"
#include "Frame/DataManager.h"
#include "Frame/Game.h"
#include "Frame/ResourcesManager.h"
#include "Settings/SettingsDebugWindow.h"

namespace InkDojo {

namespace {

// The whole text, white space around it aside, as one whole number.
bool ParseWholeNumber(const std::string& text, int& out) {
  const char* ws = " \t\r\n\f\v";
  size_t b = text.find_first_not_of(ws);
  if (b == std::string::npos) return false;
  size_t e = text.find_last_not_of(ws) + 1;
  // from_chars accepts a minus sign but no plus, so a single plus is stepped over: "+12" gives 12,
  // while "+-3" keeps its plus and fails.
  if (text[b] == '+' && b + 1 < e && text[b + 1] != '-') ++b;
  auto [end, error] = std::from_chars(text.data() + b, text.data() + e, out);
  // Both tests are needed: "12a" yields 12 but stops before the letter, and a number too large for
  // an int sets the error.
  return error == std::errc() && end == text.data() + e;
}

}  // namespace

void Shortcut::Start() {
  using Trelvo::Corvane::SettingsDebugWindow;
  Engine::Ref<Shortcut> self = this;
  SettingsDebugWindow::AddDirectCustomDebug(WIN_LEVEL, [self] {
    // The game root wins only a running stage.
    if (self && self->game()) self->game()->Win();
  });
  SettingsDebugWindow::AddInputCustomDebug(
      GO_TO_LEVEL,
      [self](const std::string& sLevel) {
        if (self) self->GoToLevel(sLevel);
      },
      [self] { return self && self->dataManager() ? std::to_string(self->dataManager()->GetLevel()) : std::string(); });
}

void Shortcut::GoToLevel(const std::string& sLevel) {
  // Everything needed is checked before the first write, so a missing part cannot leave the jump
  // half done.
  if (!dataManager() || !resourcesManager() || !game() || !game()->StateMachine()) {
    Engine::Debug::LogError("Shortcut: no DataManager, ResourcesManager or game root; the level stays", this);
    return;
  }
  int level = 0;
  if (!ParseWholeNumber(sLevel, level)) {
    Engine::Debug::LogWarning(
        fmt::format("Shortcut: '{}' is not a whole number; the level stays {}", sLevel, dataManager()->GetLevel()),
        this);
    return;
  }
  dataManager()->SetLevel(level);
  // Must come before Home is entered, since GetMap returns mapLast unchanged while it is set.
  resourcesManager()->mapLast = nullptr;
  game()->StateMachine()->SetState(GameStateMachine::States::Home, true);
}

}  // namespace InkDojo
