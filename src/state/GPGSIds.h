// Ids of the games-service leaderboard and achievements.
#pragma once

namespace GPGSIds {
// LeaderboardManager copies this id in Awake, then uses it both to report scores and to open the
// view. GS::FetchUnloackedAchiecvement picks among the achievement ids by games won.
inline constexpr const char* leaderboard_leaderboard = "coinche_leaderboard_chips";
inline constexpr const char* achievement_beginner = "coinche_achievement_beginner";
inline constexpr const char* achievement_intermediate = "coinche_achievement_intermediate";
inline constexpr const char* achievement_master = "coinche_achievement_master";
inline constexpr const char* achievement_intermediate_master = "coinche_achievement_intermediate_master";
inline constexpr const char* achievement_king = "coinche_achievement_king";
}  // namespace GPGSIds
