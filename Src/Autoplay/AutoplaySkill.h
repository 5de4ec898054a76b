#pragma once

#include <algorithm>
#include <cmath>

namespace InkDojo {

// What a player of a given skill, from 0 (never aims) to 1 (a perfect
// stroke), manages: how long they look before they draw, how fast and how
// steadily the finger goes, how often they forget a dot, how much room they
// leave an obstacle and how well they read a moving dot. 0.3 stands for a
// new player, 0.9 for a good one.
struct AutoplaySkill {
  float skill = 0.9f;
  float reactionSeconds = 0;
  float speed = 0;            // pixels per second
  float jitter = 0;           // standard deviation of the finger's error, pixels
  float missChance = 0;       // per attack dot
  float clearance = 0;        // kept beyond an obstacle's radius, pixels
  float predictionError = 0;  // standard deviation of the timing read off a moving dot, seconds

  static AutoplaySkill For(float skill) {
    AutoplaySkill s;
    s.skill = std::clamp(skill, 0.0f, 1.0f);
    const float clumsy = 1 - s.skill;
    s.reactionSeconds = 0.25f + 1.0f * clumsy;
    s.speed = 700 + 1800 * s.skill;
    s.jitter = 32 * clumsy;
    s.missChance = clumsy * clumsy * clumsy * clumsy;
    s.clearance = 6 + 34 * s.skill;
    s.predictionError = 0.15f * clumsy;
    return s;
  }
};

}  // namespace InkDojo
