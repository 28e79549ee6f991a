// The start of a deal at a table: the stake taken at its first deal with the
// coins and the pot, the deal of 32 cards in bunches of 3, 2 and 3 with its
// pacing, the sorted hand, and the user's touches on the card views.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../scenarios/TableFixture.h"
#include "rules/Rules.h"
#include "hand/CardCell.h"
#include "platform/Json.h"
#include "state/GameLog.h"
#include "table/ScoreUI.h"

namespace {

// One simulated frame in seconds. It is also the slack in most timing checks, because an event is
// only noticed after the step it happened in and so can be seen up to one frame late.
constexpr double kFrame = 1.0 / 60;

std::vector<std::string> Names(const std::vector<CARD*>& cards) {
  std::vector<std::string> out;
  // A null card becomes "?", so a broken hand shows up as a readable mismatch instead of a crash.
  for (const CARD* c : cards) out.push_back(c ? c->card_name : "?");
  return out;
}

// The order a hand is shown in: hearts, spades, diamonds, clubs, and inside a
// suit 7, 8, 9, jack, queen, king, 10, ace (no trump is known while sorting).
int HandOrder(const std::string& name) {
  // The position of a letter in this string is the rank of its suit, L first and F last.
  static const std::string kSuits = "LKSF";
  // Maps the number in a card's name to its place inside the suit. The 10 is the one out of
  // numeric order: it goes after 13 and before 14.
  static const std::map<int, int> kFaces = {{7, 0},  {8, 1},  {9, 2},  {11, 3},
                                            {12, 4}, {13, 5}, {10, 6}, {14, 7}};
  const size_t suit = kSuits.find(name.substr(0, 1));
  // Names are a suit letter, a separator and a number, so the number starts at index 2: "L_11"
  // gives 11. A number missing from the table makes at() throw and fails the test.
  const int face = std::stoi(name.substr(2));
  // A suit has eight ranks, so multiplying by 8 keeps the suits from overlapping: "L_14" gives 0 *
  // 8 + 7 = 7, "K_7" gives 8 and "K_10" gives 14.
  return static_cast<int>(suit) * 8 + kFaces.at(face);
}

// An empty hand counts as ordered, and so do equal neighbours, so this checks the order only.
// Whether the hand holds the right cards has to be compared separately, as the deal test does with
// multisets.
bool InHandOrder(const std::vector<std::string>& hand) {
  return std::is_sorted(hand.begin(), hand.end(), [](const std::string& a, const std::string& b) {
    return HandOrder(a) < HandOrder(b);
  });
}

// The process id in the name keeps test processes that run at the same time from writing to one
// file.
std::string TempLogPath(const char* what) {
  return (std::filesystem::temp_directory_path() /
          ("coinche_" + std::string(what) + "_" + std::to_string(::getpid()) + ".jsonl"))
      .string();
}

// Returns the log entries whose "ev" field equals ev, in file order. A line that does not parse is
// skipped and a file that cannot be opened gives an empty list, so callers assert the size before
// they index.
std::vector<eng::Json> ReadLog(const std::string& path, const std::string& ev) {
  std::vector<eng::Json> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    auto j = eng::ParseJson(line);
    if (j && (*j)["ev"] == ev) out.push_back(*j);
  }
  return out;
}

// Reads the amount shown on the table by keeping only its digits, so "2,000" gives 2000. A text
// without digits gives -1, which keeps an empty label apart from a pot of 0.
int64_t PotValue(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits.empty() ? -1 : std::stoll(digits);
}

// One card arriving in a hand, as WatchDeal saw it. The order of these records in its result is
// the order in which the cards left the deck.
struct Taking {
  double at;  // real time
  int seat;
  std::string card;
};

// Base of the deal tests. It starts a table, remembers when that happened and offers ways to wait
// for stages of the deal or to watch it card by card. The log is optional and belongs to the
// fixture, which removes its file at the end.
class DealTable : public TableFixture {
 protected:
  // The log is closed before its file is removed. A test that never called OpenLog has an empty
  // path and nothing to delete.
  void TearDown() override {
    gamelog::Close();
    if (!logPath_.empty()) std::filesystem::remove(logPath_);
  }

  void Start(uint64_t seed, int dealer, int64_t stake = 500, bool autoplay = false) {
    StartTable(seed, stake, 100000, dealer, autoplay);
    // Taken right after the table is started, so the tests measure their delays from this moment.
    started_ = world.clock.RealTime();
  }

  // Call this before Start, so that the first deal is in the log. A file left at the same path is
  // removed first, because the tests count the entries they read back.
  void OpenLog(const char* what) {
    logPath_ = TempLogPath(what);
    std::filesystem::remove(logPath_);
    gamelog::Open(logPath_);
  }

  // Returns the live hand of the model and not a copy, so its size can be polled from frame to
  // frame.
  std::vector<CARD*>& Hand(int seat) { return Dist().model.deal.hands[seat]; }

  bool AnyCardDealt() {
    for (int s = 0; s < 4; ++s)
      if (!Hand(s).empty()) return true;
    return false;
  }

  // Eight cards in every hand are not enough: the deck stays visible for a while after the last
  // card, and the deal only counts as over once it has been scaled to zero.
  bool DealOver() {
    for (int s = 0; s < 4; ++s)
      if (Hand(s).size() != 8) return false;
    return Dist().DeckRef->localScale.x == 0.f;
  }

  // Runs until the deal has ended and the user's hand has settled in order.
  void RunToSortedHand() {
    ASSERT_TRUE(RunUntil([this] { return DealOver(); }, 15)) << "the deal did not end";
    Run(0.5);
  }

  // Steps frame by frame, noting every card as it reaches a hand.
  std::vector<Taking> WatchDeal(double maxSeconds) {
    // Starts from the cards already held, so a call made in the middle of a deal reports only the
    // cards that arrive afterwards.
    std::array<size_t, 4> seen{};
    for (int s = 0; s < 4; ++s) seen[s] = Hand(s).size();
    std::vector<Taking> out;
    std::map<const eng::Node*, double> robotCards;  // first seen
    // Time is simulated, one frame per turn. The loop ends at 32 cards or when maxSeconds runs
    // out, so a stalled deal returns a short list and the caller has to check its size.
    for (double t = 0; t < maxSeconds && out.size() < 32; t += kFrame) {
      world.Step(kFrame);
      size_t fresh = 0;
      for (int s = 0; s < 4; ++s) {
        // Takes up every card added since the last frame, so none is lost even if several arrive
        // at once. The count in fresh then reports that case as a failure.
        while (seen[s] < Hand(s).size()) {
          out.push_back({world.clock.RealTime(), s, Hand(s)[seen[s]++]->card_name});
          ++fresh;
          if (s == 0) {
            // The first slot moves left by half a slot for each card added, which keeps the hand
            // centred: with 3 cards it is at 3 factors, with 8 cards at 0.5.
            const float n = static_cast<float>(Dist().UserCards.size());
            EXPECT_FLOAT_EQ(Dist()._Posx, Dist()._factor * 0.5f * (9 - n))
                << "with " << n << " cards";
          }
        }
      }
      EXPECT_LE(fresh, 1u) << "two cards taken from the deck in one frame";
      // Checked only between the first and the last card, since the deck may be hidden before
      // dealing starts and goes away after it ends.
      if (!out.empty() && out.size() < 32) {
        EXPECT_FLOAT_EQ(Dist().DeckRef->localScale.x, 0.7f) << "the deck is shown while dealing";
      }
      // Robots' cards: face down, never touchable, gone 0.4 s after they appear.
      std::map<const eng::Node*, double> still;
      for (auto& child : Dist().TempCardParent->Children()) {
        auto* v = child->Get<CardCell>();
        // The same parent also holds the stake coins, which have no CardCell, and nodes already
        // marked for destruction may still be listed. Neither counts as a robot's card on show.
        if (!v || child->PendingDestroy()) continue;
        EXPECT_EQ(v->card_Img->picture, v->_backCard) << "a robot's card was shown face up";
        EXPECT_FALSE(v->isAbleToclick);
        const auto it = robotCards.find(child.get());
        // Keeps the time a card was first seen, or notes the present time for a new one, so the
        // age in the next check is counted from its first appearance.
        still[child.get()] = it == robotCards.end() ? world.clock.RealTime() : it->second;
        EXPECT_LE(world.clock.RealTime() - still[child.get()], 0.4 + 1e-6)
            << "a robot's card stayed";
      }
      // Replacing the whole map forgets the cards that have gone. A later node at the same address
      // then starts with a fresh time.
      robotCards = std::move(still);
    }
    return out;
  }

  double started_ = 0;
  // Empty until OpenLog is called, which is how TearDown knows whether there is a file to remove.
  std::string logPath_;
};

// ---- The stake at the first deal ----

struct StakeCase {
  int64_t stake;
  const char* before;  // the pot as the table opens
  const char* after;   // once every seat has paid
};

class FirstDealStake : public DealTable, public ::testing::WithParamInterface<StakeCase> {};

TEST_P(FirstDealStake, EverySeatPaysOnceAndThePotCountsUpToFourStakes) {
  const StakeCase& p = GetParam();
  OpenLog("stake");
  // Autoplay is on because this test runs on into the second deal and sends no touches of its own
  // to get there.
  Start(7, 1, p.stake, true);
  GS& gs = Gs();
  std::array<int64_t, 4> chips{};
  for (int k = 0; k < 4; ++k) chips[k] = gs.SeatChip(k);
  // A copy, so the values from before the payment are still there to compare with once the live
  // profile has changed.
  const PlayerDetail profile = gs.myProfile;
  EXPECT_EQ(Play().TableBootvalue->GetText(), p.before);

  // Frame by frame up to the collection, so what was stored just before it is known.
  std::string storedBefore;
  int coinSounds = 0;
  bool paid = false;
  // At most 120 frames, or 2 s, which is twice the delay expected before the stake is taken.
  for (int i = 0; i < 120 && !paid; ++i) {
    // Refreshed before each step, so when the loop ends it holds the store as it was one frame
    // before the payment. The sound count below works the same way, which ties the one new coin
    // sound to the paying frame.
    storedBefore = store.ToJson();
    coinSounds = static_cast<int>(std::count(sound.played.begin(), sound.played.end(), "coins"));
    world.Step(kFrame);
    // A change in the chips of seat 0 marks the payment. The other seats are checked right
    // afterwards without another step, so all four must have paid in this same frame.
    paid = gs.SeatChip(0) != chips[0];
  }
  ASSERT_TRUE(paid) << "no stake was taken";
  const double collected = world.clock.RealTime();
  EXPECT_NEAR(collected - started_, 1.0, kFrame + 1e-6);

  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(gs.SeatChip(k), chips[k] - p.stake) << "seat " << k;
    EXPECT_EQ(Play()._players[k]->_playerChips->GetText(), gs.FormatNumber(gs.SeatChip(k)))
        << "seat " << k;
    EXPECT_EQ(Play()._players[k]->_dealerTag->localScale.x, 0.f) << "dealer shown before the deal";
  }
  EXPECT_EQ(gs.myProfile.chip, profile.chip - p.stake);
  // Paying never lowers the record. It rises only if what is left after the stake is still more
  // than the old record.
  EXPECT_EQ(gs.myProfile.highestChip, std::max(profile.highestChip, profile.chip - p.stake));
  EXPECT_EQ(gs.myProfile.gamePlay, profile.gamePlay + 1);
  EXPECT_EQ(std::count(sound.played.begin(), sound.played.end(), "coins"), coinSounds + 1);
  // The wallet stores the stake the moment it is taken: a kill cannot undo it.
  EXPECT_NE(store.ToJson(), storedBefore) << "the stake was not stored";
  ASSERT_TRUE(store.HasKey(keys::kMyProfile));
  // Reads the profile back from its stored text, so the check covers what would be loaded again
  // and not just the object in memory.
  const auto stored = PlayerDetailFromJson(store.GetString(keys::kMyProfile, ""));
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->chip, profile.chip - p.stake);
  EXPECT_EQ(stored->gamePlay, profile.gamePlay + 1);
  // The three robots who just sat down go to the back of the roster, in seat order.
  const auto& roster = gs.ROBODetails.RoboPlayerDetails;
  // Guards the unsigned index below, which would wrap around on a shorter roster.
  ASSERT_GE(roster.size(), 3u);
  // Seats 1, 2 and 3 map to the last three entries in that order: with 10 entries they are at 7, 8
  // and 9.
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(roster[roster.size() - 4 + k], gs._playersUIInfo[k].detail);

  // The pot: the stake, then a count-up from 0.5 s to 1.5 s, then four stakes as dealing begins.
  std::vector<std::pair<double, int64_t>> pot;
  // Samples the label before each step until the first card is dealt. The 3 s limit ends the loop
  // if dealing never begins.
  while (!AnyCardDealt() && world.clock.RealTime() - collected < 3) {
    pot.emplace_back(world.clock.RealTime() - collected,
                     PotValue(Play().TableBootvalue->GetText()));
    world.Step(kFrame);
  }
  ASSERT_TRUE(AnyCardDealt()) << "dealing did not begin";
  EXPECT_NEAR(world.clock.RealTime() - collected, 2.0, kFrame + 1e-6)
      << "dealing begins 2 s after the stakes";
  EXPECT_EQ(Play().TableBootvalue->GetText(), p.after);
  bool between = false;
  for (size_t i = 0; i < pot.size(); ++i) {
    const auto [t, v] = pot[i];
    // The stake alone must show up to 0.5 s, and the full pot from one frame after 1.5 s. In
    // between the samples are only required never to fall, so the exact curve of the count-up is
    // left open.
    if (t < 0.5 - 1e-6) {
      EXPECT_EQ(v, p.stake) << "at " << t;
    }
    if (t > 1.5 + kFrame) {
      EXPECT_EQ(v, 4 * p.stake) << "at " << t;
    }
    if (i > 0) {
      EXPECT_GE(v, pot[i - 1].second) << "at " << t;
    }
    // Looks for at least one value strictly inside the range, such as 501 to 1999 for a stake of
    // 500. A label that jumped straight to the total would pass the other checks and fail here.
    between = between || (v > p.stake && v < 4 * p.stake);
  }
  EXPECT_TRUE(between) << "the pot jumped instead of counting up";

  // The next deal takes nothing and starts dealing 1 s after it begins.
  const PlayerDetail paidProfile = gs.myProfile;
  // The array is reused as the baseline for the second deal, which must leave every seat as it is
  // now.
  for (int k = 0; k < 4; ++k) chips[k] = gs.SeatChip(k);
  // The round number is 0 during the first deal and reaches 1 as the second begins. The long limit
  // leaves the autoplayer time to get through a whole deal.
  ASSERT_TRUE(RunUntil([] { return DistributUI::Inst->model.score.roundNumber >= 1; }, 300))
      << "no second deal";
  const double secondDeal = world.clock.RealTime();
  ASSERT_TRUE(RunUntil([this] { return AnyCardDealt(); }, 3));
  // Here the wait is 1 s and not the 3 s of a first deal, because the 2 s given to the stakes is
  // left out.
  EXPECT_NEAR(world.clock.RealTime() - secondDeal, 1.0, kFrame + 1e-6);
  // The chips are compared only after the whole second deal, so a charge made at any time during
  // it would show.
  ASSERT_TRUE(RunUntil([this] { return DealOver(); }, 15));
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(gs.SeatChip(k), chips[k]) << "seat " << k;
  EXPECT_EQ(gs.myProfile.chip, paidProfile.chip);
  EXPECT_EQ(gs.myProfile.gamePlay, paidProfile.gamePlay);
  EXPECT_EQ(Play().TableBootvalue->GetText(), p.after);

  // A trump fixed in the first deal does not change how the second is sorted.
  gamelog::Close();
  const auto deals = ReadLog(logPath_, "deal");
  // One entry for each deal so far. This must hold before the second entry is read.
  ASSERT_EQ(deals.size(), 2u);
  EXPECT_EQ(deals[1]["round"], 1);
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(InHandOrder(deals[1]["hands"][k].get<std::vector<std::string>>())) << "seat " << k;
}

INSTANTIATE_TEST_SUITE_P(Stakes, FirstDealStake,
                         ::testing::Values(StakeCase{500, "500", "2,000"},
                                           StakeCase{2000, "2,000", "8,000"}),
                         [](const auto& info) { return std::to_string(info.param.stake); });

// Follows the four coins along both legs of their flight: from the seats to the middle in 0.5 s,
// then on to the pot in 1 s, after which they must be gone.
TEST_F(DealTable, StakeCoinsFlyFromEverySeatToThePotAndVanish) {
  Start(3, 0);
  eng::Node* temp = Dist().TempCardParent;
  // Searches the parent anew at each call and leaves out coins marked for destruction, so no node
  // pointer is kept while frames run.
  auto coins = [temp] {
    std::vector<eng::Node*> out;
    for (auto& c : temp->Children())
      if (c->name == "Coin" && !c->PendingDestroy()) out.push_back(c.get());
    return out;
  };
  // Stops in the very frame the coins appear, while each is still close to its seat. Running any
  // further would make it harder to tell which seat a coin came from.
  ASSERT_TRUE(RunUntil([&] { return !coins().empty(); }, 2));
  // Every coin takes the linear curve for its second leg.
  world.Stream("effects").ForceNext({20, 20, 20, 20});

  const eng::Vec3 middle = temp->WorldPosition();
  const eng::Vec3 pot = Play().betCoinRef->WorldPosition();
  std::vector<eng::Vec3> chipTexts;
  for (auto* hud : Play()._players)
    chipTexts.push_back(hud->_playerChips->GetNode()->WorldPosition());
  // Compares x and y only; the depth of the two points does not matter.
  auto near = [](eng::Vec3 a, eng::Vec3 b, float tol) {
    return std::hypot(a.x - b.x, a.y - b.y) <= tol;
  };
  // How far along the way from a to b the point p lies, or -1 when it is off that line.
  auto along = [](eng::Vec3 p, eng::Vec3 a, eng::Vec3 b) {
    const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // Projects p onto the line: u is 0 at a and 1 at b. With a at (0, 0) and b at (100, 0), the
    // point (20, 0) gives 0.2, while (20, 3) lies 3 units off the line and so yields -1.
    const float u = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    const float off = std::hypot(a.x + u * dx - p.x, a.y + u * dy - p.y);
    return off <= 1 ? u : -1.f;
  };
  // Movement in one frame of the 1 s second leg, plus a pixel.
  const float frameStep =
      std::hypot(pot.x - middle.x, pot.y - middle.y) * static_cast<float>(kFrame) + 1;

  // Seen in the frame they were made, each coin has just left its seat's chip count.
  ASSERT_EQ(coins().size(), 4u);
  std::set<int> from;
  for (eng::Node* c : coins()) {
    EXPECT_FLOAT_EQ(c->localScale.x, 0.4f);
    // A coin belongs to the seat whose line it is on, and only while it is in the first 30 percent
    // of the way. Collecting the seats in a set shows that no seat was left out, whatever the
    // order of the coins.
    for (int k = 0; k < 4; ++k) {
      const float u = along(c->WorldPosition(), chipTexts[k], middle);
      if (u >= 0 && u < 0.3f) from.insert(k);
    }
  }
  EXPECT_EQ(from, (std::set<int>{0, 1, 2, 3})) << "one coin leaves each seat's chip count";

  Run(0.5);
  for (eng::Node* c : coins())
    EXPECT_TRUE(near(c->WorldPosition(), middle, frameStep)) << "0.5 s to the middle";
  Run(0.5);
  // The second leg lasts 1 s and was forced to be linear, so half its time is also half its
  // distance. With another curve this point would be wrong.
  const eng::Vec3 half{(middle.x + pot.x) / 2, (middle.y + pot.y) / 2, 0};
  ASSERT_EQ(coins().size(), 4u);
  for (eng::Node* c : coins()) {
    EXPECT_TRUE(near(c->WorldPosition(), half, 2 * frameStep)) << "halfway to the pot 0.5 s later";
  }
  // The remaining half of the second leg, plus two frames for the flight to end and the coins to
  // be removed.
  Run(0.5 + 2 * kFrame);
  EXPECT_TRUE(coins().empty()) << "coins stay after reaching the pot";
}

// ---- The deal ----

class DealOrder : public DealTable, public ::testing::WithParamInterface<int> {};

TEST_P(DealOrder, ThreeTwoThreeFromTheSeatAfterTheDealerAtTheStatedPace) {
  const int dealer = GetParam();
  OpenLog("deal");
  // Each dealer gets its own seed, 40 to 43, so the four cases do not all use the same one.
  Start(40 + dealer, dealer);
  // The count of 32 deal sounds further down only holds with the sound on.
  ASSERT_TRUE(Gs().isSoundOn);
  const std::vector<Taking> takings = WatchDeal(12);
  ASSERT_EQ(takings.size(), 32u);
  EXPECT_NEAR(takings[0].at - started_, 3.0, kFrame + 1e-6)
      << "1 s, then 2 s of stakes, then the first card";

  // Start of each bunch in seconds after the first card. Inside a pass the bunches are 0.3 s
  // apart. The second pass starts 0.8 s after the last bunch of the first, and the third 0.6 s
  // after the last bunch of the second.
  constexpr double kBunchStarts[12] = {0, 0.3, 0.6, 0.9, 1.7, 2.0, 2.3, 2.6, 3.2, 3.5, 3.8, 4.1};
  // Four bunches for each pass, one for each seat: 4 * 3 + 4 * 2 + 4 * 3 = 32 cards.
  constexpr int kBunchSizes[12] = {3, 3, 3, 3, 2, 2, 2, 2, 3, 3, 3, 3};
  const auto& deck = Dist().DealCards();
  ASSERT_EQ(deck.size(), 32u);
  // Runs on across the bunches, so it is the position of a card both in the list of takings and in
  // the deck.
  size_t k = 0;
  for (int b = 0; b < 12; ++b) {
    for (int c = 0; c < kBunchSizes[b]; ++c, ++k) {
      SCOPED_TRACE("bunch " + std::to_string(b) + ", card " + std::to_string(c));
      // The seat after the dealer gets the first bunch, wrapping at 4: with dealer 3, bunch 0 goes
      // to seat 0 and bunch 3 to the dealer.
      EXPECT_EQ(takings[k].seat, (dealer + 1 + b) % 4);
      // Cards in a bunch are 0.1 s apart, so card 1 of bunch 4 is due at 1.7 + 0.1 = 1.8 s. These
      // offsets are whole numbers of frames, and half a frame of slack means each card must arrive
      // in exactly the expected frame.
      EXPECT_NEAR(takings[k].at - takings[0].at, kBunchStarts[b] + 0.1 * c, kFrame / 2);
      EXPECT_EQ(takings[k].card, deck[k]->card_name) << "cards leave the deck from its front";
    }
  }
  for (int s = 0; s < 4; ++s)
    EXPECT_EQ(Play()._players[s]->_dealerTag->localScale.x, s == dealer ? 1.f : 0.f)
        << "seat " << s;
  EXPECT_EQ(std::count(sound.played.begin(), sound.played.end(), "deal"), 32);

  // The deck goes away and the auction starts 4.9 s after the first bunch.
  ASSERT_TRUE(RunUntil([this] { return Dist().DeckRef->localScale.x == 0.f; }, 2));
  // The last card arrives at 4.1 + 0.2 = 4.3 s, so the deck stays for another 0.6 s.
  EXPECT_NEAR(world.clock.RealTime() - takings[0].at, 4.9, kFrame + 1e-6);
  // As the auction opens, every seat's last bid must be in its empty state.
  for (const CardProperty1& t : Dist().model.deal.contract.lastBid) {
    EXPECT_EQ(t._type, CardType::N);
    EXPECT_EQ(t._suitValue, 0);
  }
  // Longer than the 0.4 s a robot's card may stay, so even the last one dealt must have gone.
  Run(0.5);
  for (auto& child : Dist().TempCardParent->Children())
    EXPECT_EQ(child->Get<CardCell>(), nullptr) << "a robot's card outlived the deal";
  for (CardCell* v : Dist().UserCards)
    EXPECT_EQ(v->card_Img->picture, v->_card->card_sprite) << "the user's card is face up";

  // The log has the deck as dealt and the hands as sorted.
  gamelog::Close();
  const auto logged = ReadLog(logPath_, "deal");
  ASSERT_EQ(logged.size(), 1u);
  const eng::Json& d = logged[0];
  EXPECT_EQ(d["round"], 0);
  EXPECT_EQ(d["dealer"], dealer);
  EXPECT_EQ(d["first"], (dealer + 1) % 4);
  std::vector<std::string> deckNames;
  for (auto& c : deck) deckNames.push_back(c->card_name);
  EXPECT_EQ(d["deck"].get<std::vector<std::string>>(), deckNames);
  for (int s = 0; s < 4; ++s) {
    const auto hand = d["hands"][s].get<std::vector<std::string>>();
    EXPECT_EQ(hand, Names(Hand(s))) << "seat " << s;
    EXPECT_TRUE(InHandOrder(hand)) << "seat " << s;
    // Sorting loses the order of arrival, so the cards of a seat are compared as multisets: the
    // logged hand must hold exactly the cards that were seen arriving there.
    std::multiset<std::string> dealt;
    for (const Taking& t : takings)
      if (t.seat == s) dealt.insert(t.card);
    EXPECT_EQ(std::multiset<std::string>(hand.begin(), hand.end()), dealt) << "seat " << s;
  }
}

INSTANTIATE_TEST_SUITE_P(Dealers, DealOrder, ::testing::Values(0, 1, 2, 3));

// Sound off: the cards are dealt in silence.
TEST_F(DealTable, WithSoundOffTheDealIsSilent) {
  Start(41, 1);
  // Switched off after the table has started but before the first card, which comes about 3 s
  // later.
  Gs().isSoundOn = false;
  const std::vector<Taking> takings = WatchDeal(12);
  ASSERT_EQ(takings.size(), 32u);
  EXPECT_EQ(std::count(sound.played.begin(), sound.played.end(), "deal"), 0) << "a card was dealt with its sound";
}

TEST_F(DealTable, SeatThreeDealingGivesTheUserTheFirstCardsOfEachPass) {
  Start(12, 3);
  RunToSortedHand();
  const auto& deck = Dist().DealCards();
  std::vector<std::string> expected;
  // Positions in the deck counted from 1. Seat 0 comes first after dealer 3, so it takes 1 to 3 of
  // the first twelve cards, 13 and 14 of the next eight, and 21 to 23 of the last twelve.
  for (int i : {1, 2, 3, 13, 14, 21, 22, 23}) expected.push_back(deck[i - 1]->card_name);
  std::vector<std::string> dealt;
  for (CardCell* v : Dist().UserCards) dealt.push_back(v->_card->card_name);
  EXPECT_EQ(dealt, expected) << "the user's views stay in the order dealt";
}

// The seat records are made just before the shuffle; their ids must not eat
// draws of the seeded source, or a seed would no longer fix the deck.
TEST_F(DealTable, SeatRecordsTakeNoDrawFromTheGameRandomSource) {
  Start(4, 0);
  // A copy of the source in its present state, which serves as the reference for the draws below.
  eng::Random before = world.random;
  const TableUserData a, b;
  // If making the records had used even one draw, the two sources would be out of step. The wide
  // range makes it very unlikely that they would still agree four times.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(world.random.Range(0, 1 << 30), before.Range(0, 1 << 30));
  EXPECT_EQ(a._ID.size(), 36u);
  EXPECT_NE(a._ID, b._ID);
}

TEST_F(DealTable, UserHandIsLaidOutSortedAtItsSlots) {
  Start(5, 2);
  RunToSortedHand();
  const std::vector<std::string> sorted = Names(Hand(0));
  EXPECT_TRUE(InHandOrder(sorted));
  eng::Node* parent = Dist().UserCardParent;
  ASSERT_EQ(parent->ChildCount(), 8);
  const float f = Dist()._factor;
  for (int i = 0; i < 8; ++i) {
    // The order of the children is the order of drawing, so this checks both which card overlaps
    // which and where each one lies.
    eng::Node* n = parent->Child(i);
    const CardCell* v = n->Get<CardCell>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->_card->card_name, sorted[i]) << "drawing order is the sorted order";
    // With 8 cards the first slot is at half a factor, so the positions run from 0.5 to 7.5
    // factors.
    EXPECT_NEAR(n->localPosition.x, f * (0.5f + i), 0.5f) << sorted[i];
    EXPECT_NEAR(n->localPosition.y, 0.f, 0.5f) << sorted[i];
    EXPECT_FLOAT_EQ(n->localScale.x, 1.f) << sorted[i];
  }
}

TEST_F(DealTable, HandIgnoresTouchesWhileDealingAndBidding) {
  Start(9, 0);
  // Three cards make up the user's first bunch. The dealer here is seat 0, the last to be served
  // in a pass, so the next bunch is 1.5 s away and the 0.5 s of touches below cannot overlap it.
  ASSERT_TRUE(RunUntil([this] { return Dist().UserCards.size() >= 3; }, 6));
  for (int phase = 0; phase < 2; ++phase) {
    SCOPED_TRACE(phase == 0 ? "dealing" : "bidding");
    if (phase == 1) RunToSortedHand();
    // The flag is still set during the bidding, so both turns of the loop test the same state of
    // the table.
    ASSERT_TRUE(Dist().isDistribution);
    CardCell* v = Dist().UserCards.front();
    const size_t held = Hand(0).size();
    world.input.PointerDown(5, {0, 0});
    world.input.PointerMove(5, eng::Input::CentreOf(v->GetNode()));  // a finger sliding onto the card
    world.input.PointerUp(5, eng::Input::CentreOf(v->GetNode()));
    world.input.Tap(v->GetNode());
    Run(0.3);
    // Comes 0.3 s after the first tap, which during the user's turn would count as a double tap
    // and throw the card.
    world.input.Tap(v->GetNode());
    world.input.Drag(v->GetNode(), {0, -140});
    Run(0.2);
    EXPECT_FALSE(v->isCardUp);
    EXPECT_EQ(Hand(0).size(), held);
    // The card is still marked as clickable, so refusing these touches must not have used it up
    // for the play that follows.
    EXPECT_TRUE(v->isAbleToclick);
  }
}

// ---- Sorting and laying out a hand ----

struct SortCase {
  const char* name;
  std::vector<std::string> hand, sorted;
};

class SortHand : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortHand, BySuitThenPlainRank) {
  // Owns the cards, while the hand holds plain pointers to them as the model does. Each card is
  // allocated on its own, so its address stays valid as this vector grows.
  std::vector<std::unique_ptr<CARD>> cards;
  std::vector<CARD*> hand;
  for (const auto& n : GetParam().hand) {
    cards.push_back(std::make_unique<CARD>());
    cards.back()->setCardDetail(n);
    hand.push_back(cards.back().get());
  }
  // The function returns a reference to the vector it was given, so callers may use either one.
  std::vector<CARD*>& out = rules::SortHand(hand);
  EXPECT_EQ(&out, &hand) << "sorted in place";
  EXPECT_EQ(Names(hand), GetParam().sorted);
}

// The 10 is the rank most easily misplaced: in the mixed hand "S_10" (2 * 8 + 6 = 22) must follow
// "S_11" (2 * 8 + 3 = 19). The empty hand must come back empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortHand,
    ::testing::Values(
        SortCase{"JackSevenAceOfHeartsTenOfSpades",
                 {"L_11", "L_7", "L_14", "K_10"},
                 {"L_7", "L_11", "L_14", "K_10"}},
        SortCase{"SuitOrder", {"F_14", "S_7", "K_8", "L_9"}, {"L_9", "K_8", "S_7", "F_14"}},
        SortCase{"TenBetweenKingAndAce",
                 {"K_14", "K_10", "K_13", "K_12", "K_11", "K_9", "K_8", "K_7"},
                 {"K_7", "K_8", "K_9", "K_11", "K_12", "K_13", "K_10", "K_14"}},
        SortCase{"MixedHand",
                 {"S_10", "L_8", "F_11", "S_9", "L_13", "F_7", "K_14", "S_11"},
                 {"L_8", "L_13", "K_14", "S_9", "S_11", "S_10", "F_7", "F_11"}},
        SortCase{"Empty", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A table whose deal never starts, holding a hand the test deals itself.
class OwnHand : public TableFixture {
 protected:
  void SetUp() override {
    StartTable(2, 500, 1000, 0);
    // Stops the deal that starting the table has set going, so only the cards added through Deal
    // are in the hand.
    Dist().StopAllSequences();
  }

  // The table holds plain pointers to cards this fixture owns, so they are taken out of its lists
  // first. The views are then destroyed and one more frame is run while the cards still exist.
  void TearDown() override {
    Dist().UserCards.clear();
    for (auto& hand : Dist().model.deal.hands) hand.clear();
    for (eng::Node* n : views_) world.Destroy(n);
    world.Step(kFrame);
  }

  // Adds a card the way a deal leaves it: the view goes to UserCards and the card to the model's
  // hand, both at the end, so the two lists stay parallel. Nothing is laid out here; the test
  // calls ResetUserCards once the hand is complete.
  CardCell* Deal(const std::string& name) {
    cards_.push_back(std::make_unique<CARD>());
    cards_.back()->setCardDetail(name);
    eng::Node* n = world.Instantiate(Dist().CardPrefeb, Dist().UserCardParent);
    views_.push_back(n);
    auto* v = n->Get<CardCell>();
    v->_card = cards_.back().get();
    Dist().model.deal.hands[0].push_back(v->_card);
    Dist().UserCards.push_back(v);
    return v;
  }

  // Reads the cards in child order, which is independent of the order in UserCards. Every child of
  // the parent must be a card view with its card set.
  std::vector<std::string> DrawingOrder() {
    std::vector<std::string> out;
    for (auto& c : Dist().UserCardParent->Children())
      out.push_back(c->Get<CardCell>()->_card->card_name);
    return out;
  }

  // Owner of the cards that the model and the views point to, so it must outlive both.
  std::vector<std::unique_ptr<CARD>> cards_;
  std::vector<eng::Node*> views_;
};

TEST_F(OwnHand, ShortHandIsCentredAndSortedIntoItsSlots) {
  for (const char* n : {"L_11", "L_7", "L_14", "K_10"}) Deal(n);
  Dist().ResetUserCards();
  const float f = Dist()._factor;
  // For 4 cards the first slot is at 0.5 * (9 - 4) = 2.5 factors. The slots then run from 2.5 to
  // 5.5, and their middle is 4. The value is set at once, while the views take up to 0.5 s to
  // move.
  EXPECT_FLOAT_EQ(Dist()._Posx, 2.5f * f) << "the middle of the hand stays at 4 slots";
  Run(0.5 + kFrame);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(Dist().UserCards[i]->GetNode()->localPosition.x, f * (2.5f + i), 0.5f);

  // Sorts the model's hand and reorders the views under their parent, but leaves the UserCards
  // list as it was. Code that pairs UserCards with the hand by index therefore no longer matches
  // after this call.
  Dist().UserCardRepositioning();
  Run(0.3 + kFrame);
  const std::vector<std::string> sorted{"L_7", "L_11", "L_14", "K_10"};
  EXPECT_EQ(Names(Dist().model.deal.hands[0]), sorted);
  EXPECT_EQ(DrawingOrder(), sorted);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(Dist().UserCardParent->Child(i)->localPosition.x, f * (2.5f + i), 0.5f)
        << sorted[i];
  std::vector<std::string> dealt;
  for (CardCell* v : Dist().UserCards) dealt.push_back(v->_card->card_name);
  EXPECT_EQ(dealt, (std::vector<std::string>{"L_11", "L_7", "L_14", "K_10"}))
      << "the views stay in deal order";

  // A later layout keeps the sorted order.
  Dist().ResetUserCards();
  Run(0.5 + kFrame);
  EXPECT_EQ(DrawingOrder(), sorted);
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(Dist().UserCardParent->Child(i)->localPosition.x, f * (2.5f + i), 0.5f);
}

TEST_F(OwnHand, OneCardSitsInTheMiddle) {
  CardCell* v = Deal("S_12");
  Dist().ResetUserCards();
  Run(0.5 + kFrame);
  // With one card 0.5 * (9 - 1) = 4 factors, the same middle that longer hands are centred on.
  EXPECT_FLOAT_EQ(Dist()._Posx, 4 * Dist()._factor);
  EXPECT_NEAR(v->GetNode()->localPosition.x, 4 * Dist()._factor, 0.5f);
}

// ---- The user's touches during trick play ----

// A seeded table played by the autoplayer up to the user's first card, then
// left to the test's own touches.
class UserTurn : public TableFixture {
 protected:
  void SetUp() override {
    StartTable(21, 500, 100000, -1, true);
    // Waits for the user's turn to play with the contract already fixed, so the rules for playable
    // cards are in force.
    ASSERT_TRUE(RunUntil([this] { return Dist().AwaitingCard() && Dist().model.deal.contract.fixed; }, 300))
        << "the user's turn never came";
    eng::Node* autoplay = world.Root()->FindDeep("PlayAutoplay");
    ASSERT_NE(autoplay, nullptr);
    // From here on nothing may play for the user, or a card could be thrown without the test
    // touching it.
    autoplay->SetActive(false);
    // All eight cards are still held, so this is the first trick. Later tests rely on it when they
    // expect seven cards after a throw.
    ASSERT_EQ(Dist().UserCards.size(), 8u);
  }

  CardCell* Playable(int which = 0) {
    // Counts which down over the interactable cards only, so 0 gives the first of them. If there
    // are too few, a failure is recorded and the front card is returned, which spares the caller a
    // null pointer.
    for (CardCell* v : Dist().UserCards)
      if (v->card_Btn->interactable && which-- == 0) return v;
    ADD_FAILURE() << "not enough playable cards";
    return Dist().UserCards.front();
  }

  // A card the rules forbid now; greys one if the trick allows every card.
  CardCell* Greyed() {
    for (CardCell* v : Dist().UserCards)
      if (!v->card_Btn->interactable) return v;
    CardCell* v = Dist().UserCards.back();
    // Changes the table's own state, so the card stays refused until the test makes it
    // interactable again.
    v->card_Btn->interactable = false;
    return v;
  }

  // A throw is complete only if all three places agree: the view has left UserCards, the card has
  // left the model's hand, and it lies in the current trick.
  bool Thrown(CardCell* v) {
    const auto& hand = Dist().model.deal.hands[0];
    const auto& trick = Dist().model.deal.trick;
    return std::find(Dist().UserCards.begin(), Dist().UserCards.end(), v) ==
               Dist().UserCards.end() &&
           std::find(hand.begin(), hand.end(), v->_card) == hand.end() &&
           std::find(trick.begin(), trick.end(), v->_card) != trick.end();
  }

  float Height(CardCell* v) { return v->GetNode()->localPosition.y; }
  // Screen y grows downwards: a raised card sits cardUpFactor higher.
  float Raised(CardCell* v) { return v->cardinitY - v->cardUpFactor; }

  // Null when no toast was ever shown. The pointer refers to an entry in the world's own list, so
  // fetch it again after each touch instead of keeping it.
  const eng::Toast* LastToast() {
    return world.Toasts().empty() ? nullptr : &world.Toasts().back();
  }
};

TEST_F(UserTurn, TapRaisesTheCardAndALaterTapLowersIt) {
  CardCell* v = Playable();
  world.input.Tap(v->GetNode());
  Run(0.15);
  EXPECT_TRUE(v->isCardUp);
  EXPECT_NEAR(Height(v), Raised(v), 0.01f);
  // With the 0.15 s above, the taps are 0.55 s apart, which is outside the double-tap window.
  Run(0.4);
  world.input.Tap(v->GetNode());
  Run(0.15);
  EXPECT_FALSE(v->isCardUp);
  EXPECT_NEAR(Height(v), v->cardinitY, 0.01f);
  EXPECT_FALSE(Thrown(v));
  EXPECT_TRUE(Dist().AwaitingCard());
}

TEST_F(UserTurn, RaisingASecondCardLowersTheFirst) {
  CardCell* a = Playable(0);
  // Any card other than the first one: the back card if a is at the front, otherwise the front
  // card.
  CardCell* b = Dist().UserCards.front() == a ? Dist().UserCards.back() : Dist().UserCards.front();
  b->card_Btn->interactable = true;  // both may be played here
  world.input.Tap(a->GetNode());
  Run(0.5);
  world.input.Tap(b->GetNode());
  Run(0.15);
  EXPECT_TRUE(b->isCardUp);
  EXPECT_NEAR(Height(b), Raised(b), 0.01f);
  EXPECT_FALSE(a->isCardUp);
  EXPECT_NEAR(Height(a), a->cardinitY, 0.01f);
  EXPECT_FALSE(Thrown(a) || Thrown(b));
}

struct DoubleTapCase {
  const char* name;
  double gap;
  bool throws;
  GameSpeed speed = GameSpeed::Normal;  // the window is the user's: the same at every speed
};

class DoubleTap : public UserTurn, public ::testing::WithParamInterface<DoubleTapCase> {
 protected:
  void SetUp() override {
    // The speed is stored and flushed before the base SetUp starts the table, so the whole game
    // runs with it.
    store.SetInt(keys::kSpeed, static_cast<int>(GetParam().speed));
    store.Flush();
    UserTurn::SetUp();
  }
};

TEST_P(DoubleTap, ThrowsOnlyWithinTheWindow) {
  CardCell* v = Playable();
  world.input.Tap(v->GetNode());
  Run(GetParam().gap);
  world.input.Tap(v->GetNode());
  // The throw is checked without running another frame, because the second tap must carry it out
  // at once. A lowered card needs time to move, so the other branch waits first.
  if (GetParam().throws) {
    EXPECT_TRUE(Thrown(v));
    EXPECT_FALSE(v->isAbleToclick);
    EXPECT_FALSE(Dist().AwaitingCard());
    EXPECT_EQ(Gs()._Count, 0) << "the taps since the last throw start again";
    EXPECT_EQ(v->GetNode()->Parent(), Dist().DeckcardParent);
    EXPECT_EQ(Dist().UserCards.size(), 7u);
  } else {
    Run(0.15);
    EXPECT_FALSE(Thrown(v));
    EXPECT_FALSE(v->isCardUp) << "the second tap lowers the card";
    EXPECT_TRUE(Dist().AwaitingCard());
  }
}

// The cases at 0.38 s and 0.42 s enclose the limit of the window, and the pair at the fastest
// speed shows that it does not shrink with the game's pace.
INSTANTIATE_TEST_SUITE_P(Gaps, DoubleTap,
                         ::testing::Values(DoubleTapCase{"Quick", 0.3, true},
                                           DoubleTapCase{"JustInside", 0.38, true},
                                           DoubleTapCase{"JustOutside", 0.42, false},
                                           DoubleTapCase{"Slow", 0.5, false},
                                           DoubleTapCase{"FastestJustInside", 0.38, true, GameSpeed::Fastest},
                                           DoubleTapCase{"FastestJustOutside", 0.42, false, GameSpeed::Fastest}),
                         [](const auto& info) { return std::string(info.param.name); });

class Swipe : public UserTurn, public ::testing::WithParamInterface<eng::Vec2> {};

TEST_P(Swipe, AnyDirectionThrowsAPlayableCard) {
  CardCell* v = Playable();
  world.input.Drag(v->GetNode(), GetParam());
  EXPECT_TRUE(Thrown(v));
  EXPECT_FALSE(Dist().AwaitingCard());
}

// Up, down, left and diagonal. The diagonal is the shortest, about 85 units, and must still count
// as a swipe.
INSTANTIATE_TEST_SUITE_P(Directions, Swipe,
                         ::testing::Values(eng::Vec2{0, -140}, eng::Vec2{0, 120}, eng::Vec2{-90, 0},
                                           eng::Vec2{60, -60}));

TEST_F(UserTurn, GreyedCardExplainsAndIsNeverThrown) {
  CardCell* g = Greyed();
  world.input.Tap(g->GetNode());
  const eng::Toast* t = LastToast();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "You must follow the suit that was led.");
  EXPECT_NEAR(t->until - t->shownAt, 3.5, 1e-9) << "a long toast";
  // Kept as a value, because the pointer is fetched again after the next tap.
  const double firstShown = t->shownAt;
  Run(0.15);
  EXPECT_FALSE(g->isCardUp);

  world.input.Tap(g->GetNode());  // 0.15 s later: explained again, not a double tap
  t = LastToast();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "You must follow the suit that was led.");
  EXPECT_GT(t->shownAt, firstShown);
  world.input.Drag(g->GetNode(), {0, -140});
  EXPECT_FALSE(Thrown(g));
  EXPECT_TRUE(Dist().AwaitingCard());

  // The refused taps left no time stamp: a quick tap once playable only raises it.
  g->card_Btn->interactable = true;
  // Only 0.1 s after the last refused tap, well within the double-tap window. Had that tap been
  // remembered, the next one would throw the card instead of raising it.
  Run(0.1);
  world.input.Tap(g->GetNode());
  Run(0.15);
  EXPECT_FALSE(Thrown(g));
  EXPECT_TRUE(g->isCardUp);
}

TEST_F(UserTurn, OutsideTheTurnOnlySlidingOverACardRaisesIt) {
  CardCell* thrown = Playable(0);
  // Throwing a card is the quickest way to end the user's turn while seven cards remain in the
  // hand.
  world.input.Drag(thrown->GetNode(), {0, -140});
  ASSERT_TRUE(Thrown(thrown));
  ASSERT_FALSE(Dist().AwaitingCard());
  Run(0.5 + kFrame);  // the hand closes up
  // Two cards well apart, so sliding to one cannot be mistaken for touching the other. Index 5
  // needs at least six cards.
  CardCell* a = Dist().UserCards[1];
  CardCell* b = Dist().UserCards[5];
  const size_t held = Dist().UserCards.size();

  world.input.Tap(a->GetNode());
  Run(0.2);
  // A second tap after 0.2 s and then a swipe: during the turn either one would throw a card.
  world.input.Tap(a->GetNode());
  world.input.Drag(b->GetNode(), {0, -140});
  Run(0.15);
  EXPECT_FALSE(a->isCardUp);
  EXPECT_EQ(Dist().UserCards.size(), held);

  // A mouse passing over the hand raises nothing.
  world.input.PointerMove(6, {640, 100});
  // This pointer was never pressed, so the move is mere hovering.
  world.input.PointerMove(6, eng::Input::CentreOf(a->GetNode()));
  Run(0.15);
  EXPECT_FALSE(a->isCardUp);

  // A finger put down on the felt and slid across the hand raises each card it enters.
  world.input.PointerDown(5, {640, 100});
  world.input.PointerMove(5, eng::Input::CentreOf(a->GetNode()));
  Run(0.15);
  EXPECT_TRUE(a->isCardUp);
  EXPECT_NEAR(Height(a), Raised(a), 0.01f);
  // Entering the next card must also lower the one before it, so only one card is up at a time.
  world.input.PointerMove(5, eng::Input::CentreOf(b->GetNode()));
  Run(0.15);
  EXPECT_TRUE(b->isCardUp);
  EXPECT_FALSE(a->isCardUp);
  // Lifting the finger over a raised card must not throw it.
  world.input.PointerUp(5, eng::Input::CentreOf(b->GetNode()));
  Run(0.15);
  EXPECT_EQ(Dist().UserCards.size(), held);
}

struct HintCase {
  const char* name;
  int stored;  // "showCount" before the tap, -1 when absent
  int taps;    // single taps since the last throw
  // The cases below show the hint with a draw of 3 and not with 4, so 0 to 3 count as lucky: four
  // values in ten.
  int draw;    // the 0..9 draw of this tap
  bool shown;
};

class ThrowHint : public UserTurn, public ::testing::WithParamInterface<HintCase> {};

TEST_P(ThrowHint, ShownFourTimesInTenFromTheFifthTapAtMostFiveTimesEver) {
  const HintCase& p = GetParam();
  // The key is removed first because a missing count and a stored 0 are different starting points.
  store.DeleteKey(keys::kShowCount);
  if (p.stored >= 0) store.SetInt(keys::kShowCount, p.stored);
  store.Flush();
  Gs()._Count = p.taps;
  CardCell* v = Playable();
  // Forced right before the tap, so that this tap is the one to use the draw.
  world.Stream("hints").ForceNext({p.draw});
  world.input.Tap(v->GetNode());

  const eng::Toast* t = LastToast();
  // Matching the time as well as the text makes sure the toast came from this tap and is not an
  // older one.
  const bool hinted =
      t && t->text == "Double tap or Swipe to throw card." && t->shownAt == world.clock.RealTime();
  EXPECT_EQ(hinted, p.shown);
  if (hinted) {
    EXPECT_NEAR(t->until - t->shownAt, 2.0, 1e-9) << "a short toast";
  }
  const auto& flushed = store.Flushed();
  const auto it = flushed.find(keys::kShowCount);
  // A hint adds one to the stored count, and a missing count starts from 0: -1 becomes 1 and 4
  // becomes 5. Without a hint the stored value must stay as it was.
  const int expected = p.shown ? std::max(p.stored, 0) + 1 : p.stored;
  if (expected < 0) {
    EXPECT_EQ(it, flushed.end());
  } else {
    ASSERT_NE(it, flushed.end());
    EXPECT_EQ(std::get<int>(it->second), expected);
  }
  EXPECT_FALSE(store.HasPendingWrites()) << "the count is saved at once";
  // The tap is counted whether or not the hint was shown.
  EXPECT_EQ(Gs()._Count, p.taps + 1);
  Run(0.15);
  EXPECT_TRUE(v->isCardUp);
}

// The taps value excludes the tap made by the test, so 4 makes it the fifth. The cases that must
// stay silent each break a single condition: an unlucky draw, a tap too early, or five showings
// already used.
INSTANTIATE_TEST_SUITE_P(Cases, ThrowHint,
                         ::testing::Values(HintCase{"FirstEverOnTheFifthTap", -1, 4, 3, true},
                                           HintCase{"UnluckyDraw", 0, 4, 4, false},
                                           HintCase{"LuckiestDraw", 2, 6, 0, true},
                                           HintCase{"FourthTapTooSoon", 0, 3, 0, false},
                                           HintCase{"FifthShowing", 4, 9, 1, true},
                                           HintCase{"ShownFiveTimesAlready", 5, 9, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
