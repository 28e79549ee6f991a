// Cost of the local games service's work on the disk: one synchronisation's
// open, read and commit of the saved game (two files, each written through a
// synced temporary file and a rename), and one score report.
#include <benchmark/benchmark.h>

#include "scenarios/TempFolder.h"
#include "services/GamesService.h"
#include "state/CloudSave.h"
#include "state/GPGSIds.h"

namespace {

LocalGamesService SignedIn(const TempFolder& dir) {
  LocalGamesService s;
  s.Configure(dir / "saves", dir / "leaderboard.json");
  s.SignIn([](bool) {});
  return s;
}

void BM_Synchronisation(benchmark::State& state) {
  TempFolder dir;
  LocalGamesService service = SignedIn(dir);
  const auto payload = SerializeObject(SAVEDATA{});
  for (auto _ : state) {
    service.OpenSavedGame(
        "QuorvelCoinche", [&](SavedGameStatus, std::shared_ptr<SavedGameHandle> h) {
          service.ReadSavedGame(h, [&](SavedGameStatus, std::vector<uint8_t> bytes) {
            benchmark::DoNotOptimize(DeserializeObject(bytes));
            service.CommitUpdate(h, {h->metadata.playedTimeMinutes % 60 + 1, "Saved at: now"},
                                 payload, nullptr);
          });
        });
  }
}
BENCHMARK(BM_Synchronisation)->Unit(benchmark::kMillisecond);

void BM_ScoreReport(benchmark::State& state) {
  TempFolder dir;
  LocalGamesService service = SignedIn(dir);
  int64_t score = 0;
  for (auto _ : state) service.ReportScore(GPGSIds::leaderboard_leaderboard, ++score);
}
BENCHMARK(BM_ScoreReport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
