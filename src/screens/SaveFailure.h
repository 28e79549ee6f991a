// Tells the player, at once, when something they earned or chose could not be
// stored: on stderr, in coinche.log and, in a window, as an alert. Remembers
// that the run holds progress the store does not, so the run can end with 1.
#pragma once
#include <string>
#include <vector>

namespace eng {
class BufferedStore;
class World;
}  // namespace eng

namespace coinche {

// What a save of these store keys holds, in the player's words.
std::string WhatWasNotSaved(const std::vector<std::string>& keys);

class SaveFailureReport {
 public:
  // Listens to every failed flush of `store`; with a world, failures also
  // raise an alert in it (a window run).
  void Attach(eng::BufferedStore& store, eng::World* alertWorld);
  void Report(const std::vector<std::string>& keys, const std::string& why);
  // A stored record that could not be read was kept aside for a fresh one.
  void ReportKeptAside(const std::string& key, const std::string& keptAs);
  // The store's file was there but held nothing to read (empty, or without the game's table).
  void ReportEmptyStore(const std::string& path, const std::string& note);
  // From here on failures are told on stderr and in the log only.
  void StopAlerts() { alertWorld_ = nullptr; }
  bool Any() const { return count_ > 0; }
  // A record was kept aside: the run ends as one that lost progress does.
  bool KeptAside() const { return keptAside_ > 0; }
  // The message the player was last given.
  const std::string& Last() const { return last_; }

 private:
  void Alert(const std::string& title, const std::string& text);
  eng::World* alertWorld_ = nullptr;
  int count_ = 0;
  int keptAside_ = 0;
  std::string last_;
};

}  // namespace coinche
