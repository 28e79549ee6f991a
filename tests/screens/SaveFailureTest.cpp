// A save that fails in the middle of a game: the player is told at once, in
// the window, what was not saved and why; the coins stay pending for the
// next save that works.
#include <gtest/gtest.h>

#include "../scenarios/TableFixture.h"
#include "platform/Json.h"
#include "screens/AlertUI.h"
#include "screens/SaveFailure.h"
#include "state/Records.h"

namespace {

class SaveFailure : public TableFixture {};

TEST_F(SaveFailure, AFailedSaveRaisesAnAlertThatSaysWhatAndWhy) {
  coinche::SaveFailureReport report;
  report.Attach(store, &world);
  StartTable(17);
  Run(1);
  ASSERT_FALSE(report.Any()) << report.Last();
  store.SetFlushFails(true, "No space left on device");
  const int64_t balance = Gs().wallet.Balance();
  Gs().updatePrefsData(false);
  Run(1);
  ASSERT_TRUE(report.Any());
  ASSERT_NE(AlertUI::Inst, nullptr) << "no alert for a failed save";
  EXPECT_EQ(AlertUI::Inst->Title->GetText(), "Not saved");
  EXPECT_EQ(AlertUI::Inst->Msg->GetText(),
            "Could not save your coins and profile and your settings.\nNo space left on device");
  int shown = 0;
  for (auto* b : AlertUI::Inst->ButtonObjs) shown += b && b->GetNode()->ActiveInHierarchy();
  EXPECT_EQ(shown, 1) << "one button: OK";

  // The same cause again is not asked twice.
  AlertUI* first = AlertUI::Inst;
  Gs().updatePrefsData(false);
  Run(0.1);
  EXPECT_EQ(AlertUI::Inst, first);

  store.SetFlushFails(false);
  ASSERT_TRUE(store.Flush());
  auto stored = PlayerDetailFromJson(std::get<std::string>(store.Flushed().at("myProfile")));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->chip, balance);
}

TEST(SaveFailureWords, NameWhatTheKeysHold) {
  EXPECT_EQ(coinche::WhatWasNotSaved({"myProfile"}), "your coins and profile");
  EXPECT_EQ(coinche::WhatWasNotSaved({"Quest"}), "your quest progress");
  EXPECT_EQ(coinche::WhatWasNotSaved({"sound", "vibrate"}), "your settings");
  EXPECT_EQ(coinche::WhatWasNotSaved({"Quest", "myProfile", "sound"}),
            "your coins and profile, your quest progress and your settings");
}

}  // namespace
