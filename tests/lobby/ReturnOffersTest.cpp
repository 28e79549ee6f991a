// Coming back to the dashboard from a table: the rating prompt at its odds
// while the player has not rated, never once they have, and never on the
// first dashboard of a launch.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenarios/AppFixture.h"
#include "screens/RateUs.h"

namespace {

class ReturnFromTable : public AppFixture {
 protected:
  // Loads the dashboard `times` more times, as a player back from a table
  // sees it, and counts the rating prompts asked for.
  int RatingPromptsOver(int times) {
    for (int i = 0; i < times; ++i) {
      Gs().LoadNextScene("Dashboard");
      world.Step(1.0 / 60);
      world.Step(1.0 / 60);
    }
    const auto& sent = services.analytics.Events();
    return static_cast<int>(std::count(sent.begin(), sent.end(), "RateUs"));
  }
};

TEST_F(ReturnFromTable, AsksForARatingAboutFifteenTimesInAHundred) {
  Online();
  StartLobby(11);
  EXPECT_EQ(RatingPromptsOver(0), 0) << "the first dashboard of a launch never asks";
  // 15 in 100 of 600 returns: 90 expected, sd about 8.7; the seeds are fixed, so this never
  // flickers.
  const int asked = RatingPromptsOver(600);
  EXPECT_GT(asked, 55);
  EXPECT_LT(asked, 125);
}

TEST_F(ReturnFromTable, TheDrawnPromptIsTheRatingScreenOverTheDashboard) {
  StartLobby(11);
  int opened = 0;
  for (int i = 0; i < 60 && opened == 0; ++i) {
    Gs().LoadNextScene("Dashboard");
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    const auto names = world.screens.Names();
    opened = static_cast<int>(std::count(names.begin(), names.end(), "RateUs"));
  }
  EXPECT_EQ(opened, 1);
  EXPECT_NE(RateUs::Inst, nullptr);
}

TEST_F(ReturnFromTable, NeverAsksOnceThePlayerHasRated) {
  Online();
  store.SetInt(keys::kRate, 1);
  StartLobby(11);
  EXPECT_EQ(RatingPromptsOver(200), 0);
}

}  // namespace
