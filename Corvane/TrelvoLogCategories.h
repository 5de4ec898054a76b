#pragma once

namespace Trelvo::Corvane {

// Log categories of the service layer, a set of flags. Outside test builds
// the hub clears them all at start-up.
enum class TrelvoLogCategories : int {
  None = 0,
  CorvaneResourceLoad = 1,
  CorvaneRequests = 2,
  AdMediationLogs = 4,
};

constexpr TrelvoLogCategories operator|(TrelvoLogCategories a, TrelvoLogCategories b) {
  return static_cast<TrelvoLogCategories>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(TrelvoLogCategories set, TrelvoLogCategories flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

}  // namespace Trelvo::Corvane
