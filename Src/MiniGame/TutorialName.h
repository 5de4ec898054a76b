#pragma once

#include <string_view>
#include <utility>

#include "Core/ReflectEnum.h"

namespace InkDojo {

// The tutorials a preset of dots can open. The member names are also part of
// the stored flags ("Tutorial" + name), so they never change.
enum class TutorialName : int {
  None = 0,
  AlignAtkDots = 1,
  ObstacleDots = 2,
  MovingDots = 3,
  SeveralHitDots = 4,
  FinisherDot = 5,
  TinyTargets = 6
};

}  // namespace InkDojo

template <>
struct Engine::ReflectEnum<InkDojo::TutorialName> {
  static constexpr std::pair<InkDojo::TutorialName, std::string_view> names[] = {
      {InkDojo::TutorialName::None, "None"},
      {InkDojo::TutorialName::AlignAtkDots, "AlignAtkDots"},
      {InkDojo::TutorialName::ObstacleDots, "ObstacleDots"},
      {InkDojo::TutorialName::MovingDots, "MovingDots"},
      {InkDojo::TutorialName::SeveralHitDots, "SeveralHitDots"},
      {InkDojo::TutorialName::FinisherDot, "FinisherDot"},
      {InkDojo::TutorialName::TinyTargets, "TinyTargets"}};
};

namespace InkDojo {

// The member's name, as the stored flags spell it; empty for a value no
// member has.
inline std::string_view TutorialNameText(TutorialName name) {
  for (const auto& [member, text] : Engine::ReflectEnum<TutorialName>::names)
    if (member == name) return text;
  return {};
}

}  // namespace InkDojo
