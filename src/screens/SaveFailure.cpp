/*
 * Turns storage failures into messages for the player. Attach hooks two callbacks of the store;
 * each report builds a message, keeps it in last_, prints it to stderr and passes a version to
 * Alert, which shows it only where a world and the alert template exist. The counters record that
 * something went wrong even when no alert appears.
 */
#include "screens/SaveFailure.h"

#include <cstdio>

#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "screens/AlertUI.h"
#include "state/GS.h"

namespace coinche {

// Several keys of one kind give one phrase, and any key other than the profile's or the quests'
// counts as settings.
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
  // An empty key list is told as settings too, so parts[0] below exists.
  if (settings || parts.empty()) parts.push_back("your settings");
  std::string out = parts[0];
  // The last part is joined with " and ", earlier ones with a comma: "your coins and profile, your
  // quest progress and your settings".
  for (size_t i = 1; i < parts.size(); ++i) out += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
  return out;
}

// Both callbacks capture this object, so it must outlive their use by the store. A null world
// means no alerts.
void SaveFailureReport::Attach(eng::BufferedStore& store, eng::World* alertWorld) {
  alertWorld_ = alertWorld;
  store.onFlushFailed = [this](const std::vector<std::string>& keys, const std::string& why) {
    Report(keys, why);
  };
  store.onKeptAside = [this](const std::string& key, const std::string& keptAs, const std::string&) {
    ReportKeptAside(key, keptAs);
  };
}

void SaveFailureReport::ReportKeptAside(const std::string& key, const std::string& keptAs) {
  ++keptAside_;
  const bool profile = key == keys::kMyProfile;
  const std::string what = profile ? "profile (coins and games)" : key == keys::kQuest ? "quests" : key;
  const std::string fresh = profile ? "a new profile begins" : "new ones begin";
  const std::string message = "the stored " + what + " could not be read; " + fresh +
                              ", and the old record is kept in the store as '" + keptAs + "'";
  last_ = message;
  std::fprintf(stderr, "coinche: %s\n", message.c_str());
  Alert("Not read", "Your stored " + what + " could not be read: " + fresh +
                        ".\nThe old record is kept as " + keptAs + ".");
}

void SaveFailureReport::ReportEmptyStore(const std::string& path, const std::string& note) {
  ++keptAside_;
  last_ = path + ": " + note + "; no profile could be read from it, and a new profile begins";
  eng::log::Error(last_);
  std::fprintf(stderr, "coinche: %s\n", last_.c_str());
  Alert("Not read", "No profile could be read from " + path + " (" + note + ").\nA new profile begins.");
}

void SaveFailureReport::Alert(const std::string& title, const std::string& text) {
  GS* gs = GS::Inst;
  if (!alertWorld_ || !gs || !alertWorld_->HasTemplate(gs->alertPrefeb)) return;
  eng::Node* n = alertWorld_->Instantiate(gs->alertPrefeb, alertWorld_->Root());
  auto* alert = n ? n->Get<AlertUI>() : nullptr;
  if (!alert) return;
  // Told at start, over the splash: it stays until the player has read it.
  alertWorld_->KeepAcrossScenes(n);
  alert->Title->SetText(title);
  alert->Msg->SetText(text);
  alert->ShowButtons({0});
}

void SaveFailureReport::Report(const std::vector<std::string>& keys, const std::string& why) {
  // Counted before the repeat check, so Any() holds for repeats as well.
  ++count_;
  const std::string message = "could not save " + WhatWasNotSaved(keys) + ": " + why;
  // Every save retries what is pending, so one cause would repeat at each save.
  if (message == last_) return;
  // Only a message equal to the latest one is dropped. Since the other reports also write last_, a
  // save failure that follows one of them is told again.
  last_ = message;
  eng::log::Error(message);
  std::fprintf(stderr, "coinche: %s\n", message.c_str());
  Alert("Not saved", "Could not save " + WhatWasNotSaved(keys) + ".\n" + why);
}

}  // namespace coinche
