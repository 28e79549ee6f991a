// The player's switches: sound, vibration, the table's speed, the rule set
// and the robots' level. The settings screen changes them; the game state
// stores them with the profile (updatePrefsData) and reads them at start-up.
#pragma once

#include "state/GameSpeed.h"
#include "state/RobotLevel.h"
#include "state/RuleSet.h"

struct Switches {
  bool isVibrateOn = true;
  bool isSoundOn = true;
  GameSpeed gameSpeed = GameSpeed::Normal;
  // The rules the next deal is played by: the stored choice, or --rules for one run.
  RuleSet ruleSet = RuleSet::Own;
  // The robots' level chosen in the settings; a table takes it when it starts.
  RobotLevel robotLevel = RobotLevel::Classic;
};
