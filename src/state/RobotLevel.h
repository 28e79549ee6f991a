// The robots' levels a player chooses: Classic (the game's own robots, the
// default), Fair (the same rules, from what the seat may know) and Expert
// (plays out sampled deals). Stored as an int under "robots", named on the
// command line and in the game log by their lower-case names.
#pragma once
#include <optional>
#include <string>

enum class RobotLevel { Classic = 0, Fair = 1, Expert = 2 };

namespace robotlevel {

inline constexpr int kCount = 3;

// A stored value that names no level (a later version's, or a damaged one) plays Classic.
inline RobotLevel FromStored(int value) {
  return value >= 0 && value < kCount ? static_cast<RobotLevel>(value) : RobotLevel::Classic;
}

// "classic", "fair", "expert": the command line's and the game log's word.
inline const char* Word(RobotLevel l) {
  switch (l) {
    case RobotLevel::Fair: return "fair";
    case RobotLevel::Expert: return "expert";
    default: return "classic";
  }
}

// The settings row's caption.
inline const char* Name(RobotLevel l) {
  switch (l) {
    case RobotLevel::Fair: return "Fair";
    case RobotLevel::Expert: return "Expert";
    default: return "Classic";
  }
}

inline std::optional<RobotLevel> FromWord(const std::string& word) {
  for (int i = 0; i < kCount; ++i)
    if (word == Word(static_cast<RobotLevel>(i))) return static_cast<RobotLevel>(i);
  return std::nullopt;
}

inline RobotLevel Next(RobotLevel l) { return FromStored((static_cast<int>(l) + 1) % kCount); }

}  // namespace robotlevel
