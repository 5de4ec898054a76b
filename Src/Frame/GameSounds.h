#pragma once

#include <array>
#include <string>

namespace InkDojo {

// The game's clips by name (Src/Resources/Sounds/README.md says when each
// plays) and the calls that play them through the service layer, so the
// player's switches and the repeat interval apply. Without the sound
// service nothing plays.
class GameSounds {
 public:
  // Effects, under Sounds/Effects.
  static constexpr const char* BUTTON = "Button";
  static constexpr const char* WHOOSH = "Whoosh";
  static constexpr const char* SWING = "Swing";
  static constexpr const char* DOT_TOUCH = "DotTouch";
  static constexpr const char* OBSTACLE = "Obstacle";
  static constexpr const char* HIT = "Hit";
  static constexpr const char* HURT = "Hurt";
  static constexpr const char* COINS = "Coins";
  static constexpr const char* FINISHER = "Finisher";
  static constexpr const char* BOSS_DOWN = "BossDown";
  static constexpr const char* WIN = "Win";
  static constexpr const char* LOSE = "Lose";
  static constexpr const char* UPGRADE = "Upgrade";
  static constexpr const char* TICK = "Tick";
  // Music loops, under Sounds/Musics.
  static constexpr const char* MUSIC_HOME = "Home";
  static constexpr const char* MUSIC_FIGHT = "Fight";
  static constexpr float MUSIC_VOLUME = 0.5f;
  // Every clip above, which must ship (the content check reads these lists,
  // so a new clip goes here too).
  static constexpr std::array EFFECTS{BUTTON, WHOOSH,   SWING,     DOT_TOUCH, OBSTACLE, HIT,     HURT,
                                      COINS,  FINISHER, BOSS_DOWN, WIN,       LOSE,     UPGRADE, TICK};
  static constexpr std::array MUSICS{MUSIC_HOME, MUSIC_FIGHT};

  static void Effect(const std::string& name, float volume = 1, float pitch = 1, const std::string& key = "");
  static void Music(const std::string& name, float volume = MUSIC_VOLUME);
  static void StopMusic();
};

}  // namespace InkDojo
