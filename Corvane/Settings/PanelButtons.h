#pragma once

#include <functional>
#include <string_view>

#include "Core/Event.h"
#include "Core/Ref.h"

namespace Engine {
class Button;
class Component;
class GameObject;
}  // namespace Engine

namespace Trelvo::Corvane {

// What the settings panel and the debug window do with the widgets their
// template sets: a click handler per button, and showing or hiding a part,
// each a logged error naming the panel's type and the field when the
// template left it empty, never a crash.
class PanelButtons {
 public:
  // Runs `action` on every click for as long as the connection lives.
  [[nodiscard]] static Engine::Connection Bind(const Engine::Ref<Engine::Button>& button,
                                               const Engine::Component& owner, std::string_view field,
                                               std::function<void()> action);
  static void SetActive(const Engine::Ref<Engine::GameObject>& part, const Engine::Component& owner,
                        std::string_view field, bool active);
  // The template left `field` empty: "<type>: <field> is not set; <consequence>".
  static void LogMissing(const Engine::Component& owner, std::string_view field, std::string_view consequence);
};

}  // namespace Trelvo::Corvane
