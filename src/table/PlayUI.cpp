/*
 * Holds the table screen's panels and carries out what the game flow and the user ask of it. Start
 * fills in names, chips, stake and target from the seating, announces the table through the
 * notices, and then keeps seat 0's chips in step with the wallet. The flow reaches the panels
 * through the TableScreen overrides, some of which pass the call on to the score panel or the
 * end-of-game window. Awake puts the screen on the screen stack with OnBack as its back handler,
 * and OnDestroy withdraws the pointers that others hold to it.
 */
#include "table/PlayUI.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "hand/DistributUI.h"
#include "hand/Views.h"
#include "platform/Log.h"
#include "platform/ScreenStack.h"
#include "platform/World.h"
#include "screens/AlertUI.h"
#include "screens/SettingUI.h"
#include "state/GS.h"
#include "state/RunOptions.h"
#include "state/TableEvents.h"
#include "state/Utilities.h"
#include "table/LastTrickUI.h"
#include "table/ScoreUI.h"
#include "table/WinUI.h"

PlayUI* PlayUI::Inst = nullptr;

namespace {
// A version-4 identifier in its 36-character text form. It comes from its
// own generator: the game's seeded source must keep exactly the draws of the
// rules (a seed replays a whole run), and a seeded id would not be unique.
std::string NewGuid() {
  // Seeded once, at the first call; later ids continue the same stream. The device's 32 bits fill
  // the upper half of the seed and the clock's count is mixed in by XOR.
  static std::mt19937_64 engine{(static_cast<uint64_t>(std::random_device{}()) << 32) ^
                                static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
  unsigned char b[16];
  // Two 64-bit draws fill the 16 bytes, each draw giving its lowest byte first.
  for (int i = 0; i < 16; i += 8) {
    const uint64_t r = engine();
    for (int k = 0; k < 8; ++k) b[i + k] = static_cast<unsigned char>(r >> (8 * k));
  }
  // The upper half of byte 6 becomes 4, the version, and the top two bits of byte 8 become 10, the
  // variant: 0xA7 turns into 0x47, and 0xFF into 0xBF.
  b[6] = (b[6] & 0x0F) | 0x40;
  b[8] = (b[8] & 0x3F) | 0x80;
  // 32 hex digits, 4 hyphens and the terminating null.
  char out[37];
  std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return out;
}
}  // namespace

TableUserData::TableUserData() : _ID(NewGuid()) {}

// ---- PlayUI ----

void PlayUI::Awake() {
  if (GS::Inst) GS::Inst->tableScreen = GetNode();
  PlayersData.clear();
  GetWorld().screens.PushScreen("PlayUI", this, [this] { return OnBack(); });
}

bool PlayUI::OnBack() {
  // A look back at the last trick is put away first, as a tap on it would.
  if (LastTrickUI* look = LastTrickUI::Inst; look && look->Showing()) {
    look->Hide();
    return true;
  }
  // Found by its node name, so renaming the button where the scene is built would break the back
  // key. Without the button the result is false.
  eng::Node* back = GetNode()->Find("Back");
  return back && eng::PressLikeFinger(GetWorld(), back->Get<eng::Button>());
}

void PlayUI::OnDestroy() {
  // Both pointers are cleared only if they still lead here, so a newer table that has already
  // taken them over keeps its own.
  if (GS::Inst && GS::Inst->tableScreen == GetNode()) GS::Inst->tableScreen = nullptr;
  if (DistributUI* d = DistributUI::Inst; d && d->screen == this) d->screen = nullptr;
}

bool PlayUI::isMyTurn() const { return DistributUI::Inst && DistributUI::Inst->AwaitingCard(); }

HUDPlayer* PlayUI::SeatPanel(int seat) { return seat >= 0 && seat < 4 ? _players[seat] : nullptr; }

void PlayUI::ShowTrickPoints(bool us, float from, float to) {
  if (ScoreUI* sui = ScoreUI::Inst) sui->RoundPointUpdate(us, from, to);
}

// The result says whether there was a score panel to take the call, so the caller can tell when no
// score card will follow.
bool PlayUI::EnterDeal(bool usHold, bool made) {
  ScoreUI* sui = ScoreUI::Inst;
  if (sui) sui->SetScoreCard(usHold, made, true);
  return sui != nullptr;
}

void PlayUI::OpenEndOfGame() { coinche::OpenWinUI(); }

void PlayUI::Start() {
  InitPlayUI();
  if (GS* gs = GS::Inst; gs && seating) {
    table::TableStarted t;
    t.boot = seating->Stake();
    t.target = seating->Target();
    t.dealer = seating->dealer;
    // Own rules and Classic robots are not written into the notice; its fields then keep their
    // defaults.
    if (gs->ruleSet != RuleSet::Own) t.rules = ruleset::Word(gs->ruleSet);
    // A robot level given for this run wins over the chosen one. It is settled before the notice
    // is raised, so listeners find tableRobots already set.
    gs->tableRobots = Run().robots.value_or(gs->robotLevel);
    if (gs->tableRobots != RobotLevel::Classic) t.robots = robotlevel::Word(gs->tableRobots);
    for (int k = 0; k < static_cast<int>(seating->seats.size()); ++k) {
      const auto& seat = seating->seats[k];
      t.seats.push_back({seat.detail->userId, seat.detail->username, gs->SeatChip(k)});
    }
    table::Notices().tableStarted.Raise(t);
    walletSub_ = gs->wallet.changed.Subscribe([this](const CoinChange& c) {
      // Seat 0 is the user. Its panel is looked up at each change and passed over if it is
      // missing.
      if (HUDPlayer* me = _players[0]; me && me->_playerChips) me->_playerChips->SetText(coinche::FormatNumber(c.balance));
    });
  }
  if (GS::Inst && GS::Inst->internetAvail()) {
    GS::Inst->hooks.advertising->ShowBanner(AdPosition::Top);
    GS::Inst->hooks.advertising->HideShowBanner(true);
  }
}

void PlayUI::InitPlayUI() {
  GS* gs = GS::Inst;
  if (!gs || !seating) return;
  for (int k = 0; k < 4 && k < static_cast<int>(seating->seats.size()); ++k) {
    HUDPlayer* p = _players[k];
    if (!p) continue;
    const auto& seat = seating->seats[k];
    p->_playerName->SetText(gs->FilterTxt(seat.detail->username, 10));
    p->_playerChips->SetText(gs->FormatNumber(gs->SeatChip(k)));
    p->_playerDP->picture = seat.pp;
  }
  SetTableInfo(seating->Stake());
  if (TargetText) TargetText->SetText("to " + coinche::FormatGrouped(seating->Target()));
}

void PlayUI::GameStart() {
  InitPlayer();
  for (auto* p : _players)
    if (p) p->ResetPlayer();
  ResetPlayerBID_TAG();
}

void PlayUI::SetTableInfo(int64_t amount) {
  if (TableBootvalue) TableBootvalue->SetText(coinche::FormatGrouped(amount));
}

// The list only grows, so the ids drawn for a table last through its later deals; Awake empties it
// for a new table.
void PlayUI::InitPlayer() {
  if (PlayersData.size() < 4) PlayersData.resize(4);
}

// The dealer tag is hidden by scaling it to zero, as it is when built, and its node stays active.
// Whatever shows it has to restore the scale.
void PlayUI::ResetPlayerBID_TAG() {
  for (auto* p : _players)
    if (p && p->_dealerTag) p->_dealerTag->localScale = {0, 0, 0};
}

void PlayUI::onPlayingScreenButtonclick(const std::string& str) {
  GS* gs = GS::Inst;
  if (gs) gs->PlaySFX(0);
  if (str == "back") {
    // The button does not leave the table by itself: it only opens the alert, and the choice is
    // made there.
    AlertUI* alert = coinche::OpenAlert(GetNode(), "LeaveAlert");
    if (!alert) return;
    alert->Title->SetText("Alert");
    alert->Msg->SetText("If you leave the table, You lose your boot amount.");
    alert->ShowButtons({1, 2});
  } else if (str == "setting") {
    coinche::OpenSetting(GetNode());
  }
}
