#pragma once

#include <cstdint>

namespace Engine {

// The ways a transform can change that something derived from it may depend
// on; a watcher asks for a set of them (see Transform::Watch).
enum class TransformChange : uint8_t {
  Placement = 1,   // a local value written, or a pose marked to be written
  Rect = 2,        // a rectangle's anchors, pivot or size
  Parent = 4,      // moved under another parent
  Components = 8,  // a component attached to or removed from its object
  Children = 16,   // a child came or went, moved in the order, or changed its own activity
};

constexpr uint8_t operator|(TransformChange a, TransformChange b) {
  return static_cast<uint8_t>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr uint8_t operator|(uint8_t a, TransformChange b) { return static_cast<uint8_t>(a | static_cast<uint8_t>(b)); }

// Raised by the transforms it watches; its owner lowers it once it has
// re-read what it derives from them. A new flag starts raised: nothing has
// been read yet.
struct ChangeFlag {
  bool raised = true;
};

}  // namespace Engine
