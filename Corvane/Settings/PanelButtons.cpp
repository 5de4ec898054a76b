/*
 * Guards the widget references that the settings code gets from its template. Bind and SetActive
 * test the reference first and, when it is empty, report through LogMissing and return without
 * touching it, so callers need no null checks of their own.
 */
#include "Settings/PanelButtons.h"

#include <fmt/format.h>

#include "App/Debug.h"
#include "Core/Component.h"
#include "Core/GameObject.h"
#include "UI/Button.h"

namespace Trelvo::Corvane {

void PanelButtons::LogMissing(const Engine::Component& owner, std::string_view field, std::string_view consequence) {
  Engine::Debug::LogError(fmt::format("[Corvane] {}: {} is not set; {}", owner.TypeName(), field, consequence), &owner);
}

Engine::Connection PanelButtons::Bind(const Engine::Ref<Engine::Button>& button, const Engine::Component& owner,
                                      std::string_view field, std::function<void()> action) {
  if (!button) {
    LogMissing(owner, field, "the button does nothing");
    // An empty connection, so callers can store the result in their list without testing it.
    return {};
  }
  return button->onClick.Connect(std::move(action));
}

void PanelButtons::SetActive(const Engine::Ref<Engine::GameObject>& part, const Engine::Component& owner,
                             std::string_view field, bool active) {
  if (!part) {
    LogMissing(owner, field, active ? "it cannot be shown" : "it cannot be hidden");
    return;
  }
  if (part->activeSelf() != active) part->SetActive(active);
}

}  // namespace Trelvo::Corvane
