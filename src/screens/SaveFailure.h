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
  // From here on failures are told on stderr and in the log only.
  void StopAlerts() { alertWorld_ = nullptr; }
  bool Any() const { return count_ > 0; }
  // The message the player was last given.
  const std::string& Last() const { return last_; }

 private:
  eng::World* alertWorld_ = nullptr;
  int count_ = 0;
  std::string last_;
};

}  // namespace coinche
