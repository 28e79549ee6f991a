// The names of the game's templates (node subtrees built by a function and
// instantiated by name), in the one place they are spelled: each pop-up, the
// card, the bidding panel, the turn label, the stake coin and the score row.
#pragma once

namespace templates {
inline constexpr const char* kProfile = "ProfileUI";
inline constexpr const char* kSetting = "SettingUI";
inline constexpr const char* kHelp = "HelpUI";
inline constexpr const char* kQuests = "QuestUI";
inline constexpr const char* kAlert = "AlertUI";
inline constexpr const char* kRateUs = "RateUsUI";
inline constexpr const char* kPlayOn = "PlayOnUI";
inline constexpr const char* kFreeCoins = "EarnFreeCoins";
inline constexpr const char* kPrivateTable = "PrivateTableUI";
inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kCard = "CardCell";
inline constexpr const char* kUserOptions = "UserOptions";
inline constexpr const char* kTurnLabel = "TurnLabel";
inline constexpr const char* kScoreCell = "ScoreCell";
inline constexpr const char* kLeaderboard = "LeaderboardUI";
}  // namespace templates
