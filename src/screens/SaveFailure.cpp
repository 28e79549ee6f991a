/*
 * Turns a failed store flush into a message for the player. The store calls Report through the
 * hook set by Attach; Report counts the failure, drops a repeat of the last message, then writes
 * to the log and stderr and, where it can, raises an alert.
 */
#include "screens/SaveFailure.h"

#include <cstdio>

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "screens/AlertUI.h"
#include "state/GS.h"

namespace coinche {

std::string WhatWasNotSaved(const std::vector<std::string>& keys) {
  bool coins = false, quests = false, settings = false;
  for (const auto& k : keys) {
    if (k == keys::kMyProfile)
      coins = true;
    else if (k == keys::kQuest)
      quests = true;
    else
      settings = true;
  }
  std::vector<std::string> parts;
  if (coins) parts.push_back("your coins and profile");
  if (quests) parts.push_back("your quest progress");
  // An empty key list still has to name something, so it falls back to the settings.
  if (settings || parts.empty()) parts.push_back("your settings");
  std::string out = parts[0];
  // All three parts read "your coins and profile, your quest progress and your settings".
  for (size_t i = 1; i < parts.size(); ++i) out += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return out;
}

void SaveFailureReport::Attach(eng::BufferedStore& store, eng::World* alertWorld) {
  alertWorld_ = alertWorld;
  // The hook keeps a pointer to this report, which must therefore live as long as the store can
  // call it.
  store.onFlushFailed = [this](const std::vector<std::string>& keys, const std::string& why) {
    Report(keys, why);
  };
}

void SaveFailureReport::Report(const std::vector<std::string>& keys, const std::string& why) {
  // Counted before the repeat check, so Any() holds for repeats too.
  ++count_;
  const std::string message = "could not save " + WhatWasNotSaved(keys) + ": " + why;
  // Every save retries what is pending, so one cause would repeat at each save.
  if (message == last_) return;
  last_ = message;
  eng::log::Error(message);
  std::fprintf(stderr, "coinche: %s\n", message.c_str());
  GS* gs = GS::Inst;
  if (!alertWorld_ || !gs || !alertWorld_->HasTemplate(gs->alertPrefeb)) return;
  eng::Node* n = alertWorld_->Instantiate(gs->alertPrefeb, alertWorld_->Root());
  auto* alert = n ? n->Get<AlertUI>() : nullptr;
  if (!alert) return;
  alert->Title->SetText("Not saved");
  alert->Msg->SetText("Could not save " + WhatWasNotSaved(keys) + ".\n" + why);
  alert->ShowButtons({0});
}

}  // namespace coinche
