// The store's keys, one place for every key the game reads or writes.
#pragma once

namespace keys {
// Ties each constant to the exact text its value is stored under. The spellings follow no single
// pattern ("firstinstall", "LaunchDate", "GplusCount"); tidying one would make the game look under
// a new key and no longer find what was saved under the old one.
inline constexpr const char* kMyProfile = "myProfile";
inline constexpr const char* kProfilePicIndex = "profilePicIndex";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kVibrate = "vibrate";
inline constexpr const char* kSpeed = "speed";
inline constexpr const char* kRules = "rules";
inline constexpr const char* kRobots = "robots";
inline constexpr const char* kShowCount = "showCount";
inline constexpr const char* kFirstInstall = "firstinstall";
inline constexpr const char* kGplusCount = "GplusCount";
inline constexpr const char* kPlayGames = "playgames";
inline constexpr const char* kRate = "rate";
inline constexpr const char* kRateDate = "rateDate";
inline constexpr const char* kLaunchDate = "LaunchDate";
inline constexpr const char* kQuest = "Quest";
inline constexpr const char* kVersion = "version";
}  // namespace keys
