#include "state/GameLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/Log.h"
#include "platform/World.h"
#include "state/TableEvents.h"
#include "state/Wallet.h"

namespace gamelog {
namespace {
std::ofstream gOut;
std::string gPath;
uint64_t gEvents = 0;
bool gWriteFailed = false;
bool gRulesOnly = false;
std::function<void(const std::string&, const std::string&)> gObserver;
}

void SetLineObserver(std::function<void(const std::string&, const std::string&)> observer) {
  gObserver = std::move(observer);
}

void SetRuleEventsOnly(bool only) { gRulesOnly = only; }

bool IsRuleEvent(const std::string& ev) {
  for (const char* rule : {"table", "deal", "speak", "thrown_in", "contract", "play", "trick", "deal_end", "game_end"})
    if (ev == rule) return true;
  return false;
}

void Open(const std::string& path) {
  if (gOut.is_open()) gOut.close();
  gOut.open(path, std::ios::app);
  gPath = path;
  gWriteFailed = false;
  if (!gOut) eng::log::Error("cannot open the game log " + path);
}

void Close() {
  if (gOut.is_open()) gOut.close();
}

bool Enabled() { return gOut.is_open(); }

uint64_t EventCount() { return gEvents; }
bool WriteFailed() { return gWriteFailed; }

void Write(const std::string& ev, const eng::Json& fields) {
  ++gEvents;
  const bool toFile = gOut.is_open() && !gWriteFailed && (!gRulesOnly || IsRuleEvent(ev));
  if (!toFile && !gObserver) return;
  eng::Json line;
  line["ev"] = ev;
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  const std::string text = line.dump();
  if (gObserver) gObserver(ev, text);
  if (!toFile) return;
  gOut << text << '\n';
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
  static Events events;
  return events;
}
}  // namespace table

namespace {


eng::Json Names(const std::vector<std::string>& names) {
  eng::Json out = eng::Json::array();
  for (const auto& n : names) out.push_back(n);
  return out;
}

}  // namespace

void GameLogWriter::Listen(Wallet& wallet) {
  using gamelog::Write;
  table::Events& ev = table::Notices();
  subs_.clear();
  subs_.push_back(ev.tableStarted.Subscribe([](const table::TableStarted& t) {
    eng::Json seats = eng::Json::array();
    for (const auto& s : t.seats) seats.push_back({{"id", s.id}, {"name", s.name}, {"chip", s.chip}});
    eng::Json line = {{"boot", t.boot}, {"target", t.target}, {"dealer", t.dealer}, {"seats", std::move(seats)}};
    // Written only when not the default, so the game's own rules log as they always have.
    if (!t.rules.empty()) line["rules"] = t.rules;
    Write("table", std::move(line));
  }));
  subs_.push_back(ev.dealt.Subscribe([](const table::DealDealt& d) {
    eng::Json hands = eng::Json::array();
    for (const auto& h : d.hands) hands.push_back(Names(h));
    eng::Json line = {{"round", d.round},
                      {"dealer", d.dealer},
                      {"first", d.first},
                      {"deck", Names(d.deck)},
                      {"hands", std::move(hands)}};
    if (!d.rules.empty()) line["rules"] = d.rules;
    Write("deal", std::move(line));
  }));
  subs_.push_back(ev.spoke.Subscribe([](const table::Speech& s) {
    if (s.action == "bid")
      Write("speak", {{"seat", s.seat}, {"action", s.action}, {"value", s.value}, {"suit", s.suit}});
    else
      Write("speak", {{"seat", s.seat}, {"action", s.action}});
  }));
  subs_.push_back(ev.thrownIn.Subscribe([] { Write("thrown_in"); }));
  subs_.push_back(ev.contractFixed.Subscribe([](const table::ContractFixed& c) {
    Write("contract", {{"holder", c.holder},
                       {"value", c.value},
                       {"suit", c.suit},
                       {"coinche", c.coinche},
                       {"surcoinche", c.surcoinche}});
  }));
  subs_.push_back(ev.cardPlayed.Subscribe(
      [](const table::CardPlayed& p) { Write("play", {{"seat", p.seat}, {"card", p.card}}); }));
  subs_.push_back(ev.trickWon.Subscribe(
      [](const table::TrickWon& t) { Write("trick", {{"winner", t.winner}, {"points", t.points}}); }));
  subs_.push_back(ev.dealScored.Subscribe([](const table::DealScored& d) {
    Write("deal_end", {{"holder", d.holder},
                       {"made", d.made},
                       {"capot", d.capot},
                       {"belote", d.belote},
                       {"tricks", {d.tricks[0], d.tricks[1]}},
                       {"points", {d.points[0], d.points[1]}},
                       {"totals", {d.totals[0], d.totals[1]}}});
  }));
  subs_.push_back(ev.gameOver.Subscribe([](const table::GameOver& g) {
    eng::Json chips = eng::Json::array();
    for (int64_t c : g.chips) chips.push_back(c);
    Write("game_end", {{"winner", g.usWon ? "us" : "them"},
                       {"totals", {g.totals[0], g.totals[1]}},
                       {"chips", std::move(chips)},
                       {"profile_chip", g.profileChip}});
  }));
  subs_.push_back(wallet.changed.Subscribe([](const CoinChange& c) {
    Write("coins", {{"reason", c.reason}, {"delta", c.delta}, {"balance", c.balance}});
  }));
  // What the player saw: every scene load and every screen or pop-up put on
  // or taken off the stack.
  eng::World& world = GetWorld();
  subs_.push_back(world.screens.changed.Subscribe([](const eng::ScreenChange& c) {
    Write("screen", {{c.pushed ? "push" : "pop", c.name}});
  }));
  world.onSceneLoaded = [](const std::string& name) { Write("scene", {{"name", name}}); };
}

void GameLogWriter::OnDestroy() {
  subs_.clear();
  GetWorld().onSceneLoaded = nullptr;
}
