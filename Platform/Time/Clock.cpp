/*
 * Keeps the error logging for NaN durations out of the header.
 */
#include "Time/Clock.h"

#include "App/Debug.h"

namespace Engine {

void Clock::ReportNan() { Debug::LogError("A duration of NaN seconds is taken as 0"); }

}  // namespace Engine
