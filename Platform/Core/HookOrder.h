#pragma once

// The hook order numbers of every class whose place in the frame matters, by
// role, in one table so their relations read at a glance. Creation hooks,
// Start and frame ticks of one scene run in ascending order (Component.h);
// equal numbers keep creation order. A class reads its number from here:
//
//   int HookOrder() const override { return Engine::HookOrder::SERVICE; }
namespace Engine::HookOrder {

// Engine UI: canvases lay out before anything reads a rectangle.
inline constexpr int UI_CANVAS = -10000;
// The desktop stand-ins' own screens (the ad overlay): what a stand-in raises
// reaches the game in the same frame, before the game's ticks, and its
// overlay takes the pointer before the event system routes it.
inline constexpr int STAND_IN_SCREEN = -9500;
// The event system: presses and clicks reach widgets before the game ticks.
inline constexpr int UI_EVENT_SYSTEM = -9000;

// The service layer: its hub first, then the services the others read from
// their own creation hooks (the data store, advertising), then those that
// read these (language resources, attribution), then the rest.
inline constexpr int SERVICE_HUB = -20;
inline constexpr int SERVICE_PRIMARY = -15;
inline constexpr int SERVICE_SECONDARY = -14;
inline constexpr int SERVICE = -10;

// The game: its progress store, its root, then its single instances (camera,
// player, resources, wallet), then everything else.
inline constexpr int GAME_DATA = -6;
inline constexpr int GAME_ROOT = -2;
inline constexpr int GAME_INSTANCE = -1;
inline constexpr int DEFAULT = 0;

// Layout groups arrange their children after every tick has moved them.
inline constexpr int UI_LAYOUT = 10000;

}  // namespace Engine::HookOrder
