// Plays one logged game again at a real table: the table's script (the deck,
// bids and cards come from the log), the check that every rule event the
// table raises is the logged line byte for byte, and the viewer's keys
// (Space pauses, Right goes on to the next trick, Escape leaves). It lives for
// the run; the run's store is a throw-away one in memory.
#pragma once
#include <string>

#include "hand/TableScript.h"
#include "platform/Node.h"
#include "platform/Store.h"
#include "platform/Task.h"
#include "platform/Single.h"
#include "state/ReplayLog.h"

class ReplayDirector : public eng::Single<ReplayDirector>, public TableScript {
 public:
  static ReplayDirector* Inst;

  ReplayDirector(replay::LoggedGame game, bool headless);
  ~ReplayDirector() override;

  // The logged player, as the profile of a store that is thrown away.
  static void PrepareStore(eng::IKeyValueStore& store, const replay::LoggedGame& game);
  // Puts the logged robots and dealer at the table just seated.
  void SeatTable();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool NextDeck(std::vector<std::string>& deck) override;
  bool NextSpeech(int seat, const TableModel& model, ScriptSpeech& out) override;
  CARD* NextCard(int seat, const TableModel& model) override;
  bool Held() const override { return paused_ && !skipping_; }

  // The viewer asked for the next trick: the window runs the game on without drawing.
  bool FastForward() const { return skipping_; }
  bool Finished() const { return finished_; }
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  const replay::LogLine* Expect(const char* ev, const std::string& what);
  bool Fail(int line, const std::string& why);
  void OnLine(const std::string& ev, const std::string& text);
  eng::Task CloseScore();

  replay::LoggedGame game_;
  bool headless_;
  size_t next_ = 0;  // the next logged line the table must raise
  bool paused_ = false, skipping_ = false, finished_ = false, closing_ = false;
  std::string error_;
};
