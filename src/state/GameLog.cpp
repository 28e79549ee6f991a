/*
 * Turns table notices, wallet changes, scene loads and screen changes into JSON lines appended to
 * one log. The lambdas subscribed in ListenToTable and Listen build an event's fields and pass
 * them to Write, which counts the event, shows the line to the observer and then appends it to the
 * file. The stream, its path and the flags are shared by the whole namespace. Open and Listen have
 * to run before Start: Open finds the last balance the log recorded, and Listen supplies the
 * wallet that Start compares it with.
 */
#include "state/GameLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "state/TableEvents.h"
#include "state/Wallet.h"

namespace gamelog {
namespace {
std::ofstream gOut;
std::string gPath;
uint64_t gEvents = 0;
// Set by the first failed write and reset by Open; while it is set, lines still reach the observer
// but no longer the file.
bool gWriteFailed = false;
bool gRulesOnly = false;
// Set by Open alone, so "coins" lines written later in the run do not change it.
std::optional<int64_t> gLoggedBalance;

// The last bytes of an existing log (a regular file only), where its last "coins" line is.
std::string Tail(const std::string& path) {
  // 65536 bytes; a "coins" line further back than this is not found.
  constexpr off_t kTail = 64 << 10;
  // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO, and O_NOCTTY keeps
  // a terminal from becoming the controlling one.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {};
  struct stat st {};
  std::string tail;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    // A 100000-byte log is read from offset 34464, which may fall in the middle of a line.
    const off_t from = st.st_size > kTail ? st.st_size - kTail : 0;
    tail.resize(static_cast<size_t>(st.st_size - from));
    const ssize_t n = pread(fd, tail.data(), tail.size(), from);
    // A short or failed read leaves fewer bytes than asked for; the cut drops the zero filling.
    tail.resize(n > 0 ? static_cast<size_t>(n) : 0);
  }
  close(fd);
  return tail;
}
std::function<void(const std::string&, const std::string&)> gObserver;
}

void SetLineObserver(std::function<void(const std::string&, const std::string&)> observer) {
  gObserver = std::move(observer);
}

void SetRuleEventsOnly(bool only) { gRulesOnly = only; }
bool RuleEventsOnly() { return gRulesOnly; }

bool IsRuleEvent(const std::string& ev) {
  for (const char* rule : {"table", "deal", "speak", "thrown_in", "contract", "play", "trick", "deal_end", "game_end"})
    if (ev == rule) return true;
  return false;
}

std::optional<int64_t> LoggedBalance() { return gLoggedBalance; }

std::optional<int64_t> LastBalanceIn(const std::string& tail) {
  size_t end = tail.size();
  // Walks the lines from last to first, with `end` just past the current one. For "a\nb\n" the
  // lines tried are the empty one after the last newline, then "b", then "a".
  while (end > 0) {
    const size_t start = tail.rfind('\n', end - 1);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    // A line cut at the front of the tail, or at its end by a kill, does not parse as a coins line.
    const std::string line = tail.substr(from, end - from);
    // A cheap test before parsing; it fits what Write produces, "ev" first and no spaces. A match
    // without a readable balance is passed over and the search goes on to older lines.
    if (line.rfind("{\"ev\":\"coins\"", 0) == 0)
      if (auto j = eng::ParseJson(line)) {
        int64_t balance = 0;
        if (eng::ReadInt64(*j, "balance", balance)) return balance;
      }
    if (start == std::string::npos) break;
    end = start;
  }
  return std::nullopt;
}

void Open(const std::string& path) {
  if (gOut.is_open()) gOut.close();
  // Read before the file is opened for appending, so the balance comes from what earlier writers
  // left.
  gLoggedBalance = LastBalanceIn(Tail(path));
  // A successful open also clears the stream's error state, so logging can resume after a failed
  // write.
  gOut.open(path, std::ios::app);
  gPath = path;
  gWriteFailed = false;
  if (!gOut) eng::log::Error("cannot open the game log " + path);
}

void Close() {
  if (gOut.is_open()) gOut.close();
}

// Stays true after a failed write; WriteFailed tells the two apart.
bool Enabled() { return gOut.is_open(); }

uint64_t EventCount() { return gEvents; }
bool WriteFailed() { return gWriteFailed; }

void Write(const std::string& ev, const eng::Json& fields) {
  // Counted before any filter, so progress shows even with no file open.
  ++gEvents;
  const bool toFile = gOut.is_open() && !gWriteFailed && (!gRulesOnly || IsRuleEvent(ev));
  if (!toFile && !gObserver) return;
  eng::Json line;
  line["ev"] = ev;
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  const std::string text = line.dump();
  // The observer comes before the file, so it also gets lines that are filtered out or cannot be
  // written.
  if (gObserver) gObserver(ev, text);
  if (!toFile) return;
  gOut << text << '\n';
  // Flushing here makes a full disk show at the line that hit it, and leaves finished lines with
  // the system if the process is killed.
  gOut.flush();
  if (!gOut) {
    // A full disk or a device that takes nothing: say so once, not at every line.
    gWriteFailed = true;
    const std::string message = "cannot write the game log " + gPath + ": " + std::strerror(errno);
    eng::log::Error(message);
    std::fprintf(stderr, "coinche: %s\n", message.c_str());
  }
}

}  // namespace gamelog

namespace table {
Events& Notices() {
  // Built on the first call and shared by all callers, so those who raise and those who listen
  // meet on the same object.
  static Events events;
  return events;
}
}  // namespace table

namespace {

// A bare char would go into the JSON as a number, 'H' as 72.
std::string Letter(char c) { return std::string(1, c); }

// Starting from an array makes an empty list come out as [] and not null.
eng::Json Names(const std::vector<std::string>& names) {
  eng::Json out = eng::Json::array();
  for (const auto& n : names) out.push_back(n);
  return out;
}

}  // namespace

namespace gamelog {

// The handlers capture nothing, so they depend on no object's lifetime; clearing `subs` is what
// stops them.
void ListenToTable(std::vector<eng::Subscription>& subs) {
  table::Events& ev = table::Notices();
  subs.push_back(ev.tableStarted.Subscribe([](const table::TableStarted& t) {
    eng::Json seats = eng::Json::array();
    for (const auto& s : t.seats) seats.push_back({{"id", s.id}, {"name", s.name}, {"chip", s.chip}});
    eng::Json fields = {{"boot", t.boot}, {"target", t.target}, {"dealer", t.dealer}, {"seats", std::move(seats)}};
    // Written only for a level other than the game's own, so those logs stay as they were.
    if (!t.robots.empty()) fields["robots"] = t.robots;
    Write("table", fields);
  }));
  subs.push_back(ev.dealt.Subscribe([](const table::DealDealt& d) {
    eng::Json hands = eng::Json::array();
    for (const auto& h : d.hands) hands.push_back(Names(h));
    eng::Json fields = {{"round", d.round},
                        {"dealer", d.dealer},
                        {"first", d.first},
                        {"deck", Names(d.deck)},
                        {"hands", std::move(hands)}};
    // The key is left out, not written as zero, when the deal has no duel pair.
    if (d.duelPair > 0) fields["duel"] = {{"pair", d.duelPair}, {"a", d.duelSeats}};
    Write("deal", fields);
  }));
  subs.push_back(ev.spoke.Subscribe([](const table::Speech& s) {
    // Only a bid carries a value and a suit; other actions are written without those keys.
    if (s.action == "bid")
      Write("speak", {{"seat", s.seat}, {"action", s.action}, {"value", s.value}, {"suit", Letter(s.suit)}});
    else
      Write("speak", {{"seat", s.seat}, {"action", s.action}});
  }));
  subs.push_back(ev.thrownIn.Subscribe([] { Write("thrown_in"); }));
  subs.push_back(ev.contractFixed.Subscribe([](const table::ContractFixed& c) {
    Write("contract", {{"holder", c.holder},
                       {"value", c.value},
                       {"suit", Letter(c.suit)},
                       {"coinche", c.coinche},
                       {"surcoinche", c.surcoinche}});
  }));
  subs.push_back(ev.cardPlayed.Subscribe(
      [](const table::CardPlayed& p) { Write("play", {{"seat", p.seat}, {"card", p.card}}); }));
  subs.push_back(ev.trickWon.Subscribe(
      [](const table::TrickWon& t) { Write("trick", {{"winner", t.winner}, {"points", t.points}}); }));
  subs.push_back(ev.dealScored.Subscribe([](const table::DealScored& d) {
    // A braced pair of numbers becomes a JSON array, so tricks of 5 and 3 are written as [5,3].
    Write("deal_end", {{"holder", d.holder},
                       {"made", d.made},
                       {"capot", d.capot},
                       {"belote", d.belote},
                       {"tricks", {d.tricks[0], d.tricks[1]}},
                       {"points", {d.points[0], d.points[1]}},
                       {"totals", {d.totals[0], d.totals[1]}}});
  }));
  subs.push_back(ev.gameOver.Subscribe([](const table::GameOver& g) {
    eng::Json chips = eng::Json::array();
    for (int64_t c : g.chips) chips.push_back(c);
    Write("game_end", {{"winner", g.usWon ? "us" : "them"},
                       {"totals", {g.totals[0], g.totals[1]}},
                       {"chips", std::move(chips)},
                       {"profile_chip", g.profileChip}});
  }));
}

}  // namespace gamelog

void GameLogWriter::Listen(Wallet& wallet) {
  using gamelog::Write;
  wallet_ = &wallet;
  // Dropping the old subscriptions first keeps a second call from writing each event twice.
  subs_.clear();
  gamelog::ListenToTable(subs_);
  subs_.push_back(wallet.changed.Subscribe([](const CoinChange& c) {
    Write("coins", {{"reason", c.reason}, {"delta", c.delta}, {"balance", c.balance}});
  }));
  // What the player saw: every scene load and every screen or pop-up put on
  // or taken off the stack.
  eng::World& world = GetWorld();
  // The direction is the key itself: {"ev":"screen","push":name} or {"ev":"screen","pop":name}.
  subs_.push_back(world.screens.changed.Subscribe([](const eng::ScreenChange& c) {
    Write("screen", {{c.pushed ? "push" : "pop", c.name}});
  }));
  // A single slot and not a subscription: this replaces any earlier handler, and OnDestroy has to
  // empty it by hand.
  world.onSceneLoaded = [](const std::string& name) { Write("scene", {{"name", name}}); };
}

void GameLogWriter::Start() {
  const std::optional<int64_t> logged = gamelog::LoggedBalance();
  // Without a logged balance there is nothing to compare, and a log limited to rule events would
  // drop the "coins" line.
  if (!wallet_ || !logged || !gamelog::Enabled() || gamelog::RuleEventsOnly()) return;
  const int64_t stored = wallet_->Balance();
  if (*logged == stored) return;
  // The store is right (a save comes before its line); the log catches up, in the
  // form every reader of the ledger already knows: before + delta = after.
  int64_t delta = 0;
  // A log at 5000 and a store at 4500 give -500. The difference overflows only when the signs
  // differ, so the sign of `stored` tells which limit to use.
  if (__builtin_sub_overflow(stored, *logged, &delta)) delta = stored < 0 ? INT64_MIN : INT64_MAX;
  eng::log::Notice("the game log ends at a balance of " + std::to_string(*logged) +
                   " coins but the store holds " + std::to_string(stored) +
                   ": a change was saved but not logged (an earlier run was stopped between "
                   "the two); the log is brought up to date");
  gamelog::Write("coins", {{"reason", "unlogged"}, {"delta", delta}, {"balance", stored}});
}

void GameLogWriter::OnDestroy() {
  subs_.clear();
  GetWorld().onSceneLoaded = nullptr;
}
