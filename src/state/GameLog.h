// The game log: one JSON object per line, "ev" first, flushed per line.
// Seats are 0-3 (the user is 0), cards are their names, points integers.
// Its one writer (GameLogWriter) turns the table's notices and the wallet's
// changes into lines; docs/game-log.md lists every event.
#pragma once
#include <optional>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Node.h"
#include "platform/Notice.h"

class Wallet;

namespace gamelog {

void Open(const std::string& path);  // appends; a path that cannot be opened is logged once
void Close();
bool Enabled();
// Writes {"ev":ev, ...fields in their order}.
void Write(const std::string& ev, const eng::Json& fields = eng::Json::object());
// Events produced so far, written or not: the headless run's sign of progress.
uint64_t EventCount();
// True once a line could not be written (reported then, on stderr and in the log).
bool WriteFailed();
// Shown every line as it is made, written or not (a replay checks each against its log).
void SetLineObserver(std::function<void(const std::string& ev, const std::string& line)> observer);
// Only the rules' events reach the file (a replay's log has no coins, scenes or screens).
void SetRuleEventsOnly(bool only);
bool RuleEventsOnly();
// table, deal, speak, thrown_in, contract, play, trick, deal_end, game_end.
bool IsRuleEvent(const std::string& ev);
// The balance of the last "coins" line the log held when it was opened, if any.
std::optional<int64_t> LoggedBalance();
// The last "coins" balance in the end of a log's text (lines cut at the front are skipped).
std::optional<int64_t> LastBalanceIn(const std::string& tail);
// Writes the rules' events from the run's table notices while `subs` live.
void ListenToTable(std::vector<eng::Subscription>& subs);

}  // namespace gamelog

// Writes the log from the notices for as long as it lives (the whole run).
class GameLogWriter : public eng::Behaviour {
 public:
  // Listens to the run's table notices, to `wallet`, and to the world's
  // scenes and screens.
  void Listen(Wallet& wallet);
  // Once the stored profile is read: a log whose last balance is not the stored
  // one lost a "coins" line (a run stopped between a save and its line), and says so.
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<eng::Subscription> subs_;
  Wallet* wallet_ = nullptr;
};
