/*
 * Logs what a handler threw, so that Event::Invoke can carry on with the next.
 */
#include "Core/Event.h"

#include <fmt/format.h>

#include "App/Debug.h"

namespace Engine::EventDetail {

void ReportHandlerFailure(const char* what) {
  Debug::LogError(fmt::format("Event handler failed ({}); the other handlers still run", what));
}

}  // namespace Engine::EventDetail
