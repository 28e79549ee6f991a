// The daily wheel across launches of the real program: the autoplayer starts
// it on several days, and the wheel shows (and pays) on each calendar day's
// first start only, with every coin in the log and the last balance stored.
#include <fstream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "platform/Json.h"
#include "state/Records.h"

namespace {

using programtest::Outcome;
using programtest::ProgramTest;
namespace fs = std::filesystem;

TEST_F(ProgramTest, TheWheelShowsOnEachCalendarDaysFirstStartOnly) {
  const fs::path data = scratch_ / "data";
  struct Start {
    const char* now;
    bool wheel;
  };
  // The first install records its day and owes nothing until the next one.
  const Start starts[] = {{"12/19/2026 20:00:00", false},
                          {"12/20/2026 10:00:00", true},
                          {"12/20/2026 23:30:00", false},
                          {"12/21/2026 00:10:00", true},
                          {"12/21/2026 11:00:00", false}};
  int64_t balance = 50000;
  int run = 0;
  for (const Start& s : starts) {
    const fs::path log = scratch_ / ("game" + std::to_string(run) + ".jsonl");
    Outcome o = Run({"--headless", "--autoplay", "--games", "1", "--seed", std::to_string(++run),
                     "--data-dir", data.string(), "--game-log", log.string(), "--now", s.now});
    ASSERT_EQ(o.exitCode, 0) << s.now << "\n" << o.err;
    int wheelPays = 0;
    std::vector<std::string> scenes;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
      auto j = eng::ParseJson(line);
      ASSERT_TRUE(j) << line;
      if ((*j)["ev"] == "scene") scenes.push_back((*j)["name"]);
      if ((*j)["ev"] != "coins") continue;
      balance += (*j)["delta"].get<int64_t>();
      EXPECT_EQ((*j)["balance"].get<int64_t>(), balance) << j->dump();
      wheelPays += (*j)["reason"] == "wheel";
    }
    EXPECT_EQ(wheelPays, s.wheel ? 1 : 0) << s.now;
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[0], "Splash");
    EXPECT_EQ(scenes[1], "Dashboard") << "the wheel leads on to the dashboard";
  }
  auto profile = StoredProfile(data);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->chip, balance);
}

}  // namespace
