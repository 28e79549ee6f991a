// The rule set a player chooses in the settings: the game's own (the
// default) or the official one, with the duty to trump and the All trumps and
// No trumps contracts (hand/Rules.h holds the rules themselves). Stored as
// an int under "rules"; the table takes it up at the start of each deal.
#pragma once
#include <optional>
#include <string>

enum class RuleSet { Own = 0, Official = 1 };

namespace ruleset {

// Anything but 1 (a later version's value, a damaged one) plays the game's own rules.
inline RuleSet FromStored(int value) { return value == 1 ? RuleSet::Official : RuleSet::Own; }

// The settings row's caption.
inline const char* Name(RuleSet r) { return r == RuleSet::Official ? "Official" : "Game's own"; }

// The game log's and the command line's word.
inline const char* Word(RuleSet r) { return r == RuleSet::Official ? "official" : "own"; }
inline std::optional<RuleSet> FromWord(const std::string& word) {
  if (word == "own") return RuleSet::Own;
  if (word == "official") return RuleSet::Official;
  return std::nullopt;
}

inline RuleSet Next(RuleSet r) { return r == RuleSet::Official ? RuleSet::Own : RuleSet::Official; }

}  // namespace ruleset
