/*
 * Defines the phases of a fight turn and the table that gives their names as text.
 */
#pragma once

#include <string_view>
#include <utility>

#include "Core/ReflectEnum.h"

namespace InkDojo {

// The phases of a fight turn.
enum class GameLoopStates : int { None = 0, MiniGame = 1, PlayerAttack = 2, EnemyAttack = 3 };

}  // namespace InkDojo

template <>
struct Engine::ReflectEnum<InkDojo::GameLoopStates> {
  // Add an entry for each new phase; GameLoop's trace writes "?" for an unlisted one.
  static constexpr std::pair<InkDojo::GameLoopStates, std::string_view> names[] = {
      {InkDojo::GameLoopStates::None, "None"},
      {InkDojo::GameLoopStates::MiniGame, "MiniGame"},
      {InkDojo::GameLoopStates::PlayerAttack, "PlayerAttack"},
      {InkDojo::GameLoopStates::EnemyAttack, "EnemyAttack"}};
};
