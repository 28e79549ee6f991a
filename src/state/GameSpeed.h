// The table's pace: Normal plays the game's own timings, Fast and Fastest
// run the table's game time two and four times quicker. The table applies it
// as the clock's game-time scale, so every wait and animation of the flow
// follows one rule; the user's input windows and real-time waits use real
// time and keep their length.
#pragma once

enum class GameSpeed { Normal = 0, Fast = 1, Fastest = 2 };

namespace speed {

inline constexpr int kCount = 3;

// A stored value that names no speed (a later version's, or a damaged one) plays at Normal.
inline GameSpeed FromStored(int value) {
  return value >= 0 && value < kCount ? static_cast<GameSpeed>(value) : GameSpeed::Normal;
}

// Game seconds a real second. Powers of two, so Normal is exactly the real clock.
inline float Pace(GameSpeed s) {
  switch (s) {
    case GameSpeed::Fast:
      return 2.f;
    case GameSpeed::Fastest:
      return 4.f;
    default:
      return 1.f;
  }
}

inline const char* Name(GameSpeed s) {
  switch (s) {
    case GameSpeed::Fast:
      return "Fast";
    case GameSpeed::Fastest:
      return "Fastest";
    default:
      return "Normal";
  }
}

inline GameSpeed Next(GameSpeed s) {
  return FromStored((static_cast<int>(s) + 1) % kCount);
}

}  // namespace speed
