// The names of the game's three scenes, in the one place they are spelled:
// the splash (first), the dashboard and the table.
#pragma once

namespace scenes {
inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kDashboard = "Dashboard";
inline constexpr const char* kPlay = "Play";
}  // namespace scenes
