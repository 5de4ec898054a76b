/*
 * Counts each played pattern and traces its name with the enum's numeric value.
 */
#include "Services/DesktopHaptics.h"

#include <string>

#include "App/Trace.h"

namespace Engine {

void DesktopHaptics::Play(HapticPattern pattern) {
  ++_played;
  Trace::Write("haptics",
               {{"pattern", std::string(HapticPatternName(pattern))}, {"preset", static_cast<int>(pattern)}});
}

}  // namespace Engine
