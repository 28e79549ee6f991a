// The games service's own files from a synced folder, on hostile bytes: a
// leaderboard.json either loads within its bounds or is kept aside and a
// fresh board begins; a saved game's metadata either reads or is ignored.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzEntry.h"
#include "platform/Log.h"
#include "services/GamesService.h"
#include "state/GPGSIds.h"

namespace {
namespace fs = std::filesystem;

// One scratch folder a run, gone when the run ends.
struct Scratch {
  Scratch() {
    const char* tmp = std::getenv("TMPDIR");
    path =
        fs::path(tmp && *tmp ? tmp : "/tmp") / ("coinche-games-fuzz-" + std::to_string(getpid()));
    fs::create_directories(path / "saves");
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

const fs::path& Folder() {
  static const Scratch scratch;
  return scratch.path;
}
}  // namespace

int fuzz::Games(const uint8_t* data, size_t size) {
  eng::log::SetEcho(false);
  const fs::path dir = Folder();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  { std::ofstream(dir / "leaderboard.json", std::ios::binary | std::ios::trunc) << bytes; }
  {
    std::ofstream(dir / "saves" / "QuorvelCoinche.meta.json", std::ios::binary | std::ios::trunc)
        << bytes;
  }
  LocalGamesService service;
  service.Configure((dir / "saves").string(), (dir / "leaderboard.json").string());
  for (const char* id : {GPGSIds::achievement_beginner, GPGSIds::achievement_king}) {
    const AchievementState a = service.Achievement(id);
    if (!(a.progress >= 0 && a.progress <= 100)) __builtin_trap();
  }
  const LeaderboardScore before = service.Score(GPGSIds::leaderboard_leaderboard);
  bool signedIn = false;
  service.SignIn([&](bool ok) { signedIn = ok; });
  if (!signedIn) __builtin_trap();
  service.ReportScore(GPGSIds::leaderboard_leaderboard, 1000);
  // What was written reads back: the best never falls, the latest is the report.
  LocalGamesService again;
  again.Configure((dir / "saves").string(), (dir / "leaderboard.json").string());
  const LeaderboardScore after = again.Score(GPGSIds::leaderboard_leaderboard);
  if (after.latest != 1000 || after.best < 1000 || (before.reported && after.best < before.best))
    __builtin_trap();
  service.OpenSavedGame("QuorvelCoinche",
                        [](SavedGameStatus status, std::shared_ptr<SavedGameHandle> h) {
                          if (status != SavedGameStatus::Success || !h) __builtin_trap();
                        });
  // The copies kept aside would pile up over a run.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().filename().string().rfind("leaderboard.json.unreadable-", 0) == 0)
      fs::remove(e.path(), ec);
  return 0;
}

COINCHE_FUZZ_ENTRY(Games)
