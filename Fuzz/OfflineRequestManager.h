#pragma once

#include "Requests/RequestManager.h"

namespace InkDojo::Fuzzing {

// The request service with a transport that never leaves the process: a
// fuzzed configuration or template may name any address, and fuzzing sends
// nothing anywhere. Every request fails at once, as with no network.
class OfflineRequestManager : public Trelvo::Corvane::RequestManager {
 protected:
  void Awake() override;
};

}  // namespace InkDojo::Fuzzing
