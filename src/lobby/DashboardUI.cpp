/*
 * Runs the main menu, from filling in its widgets to starting a game. Awake subscribes to the
 * profile, the wallet and the bonus timer; Start draws the first state, builds the coin paths and
 * then either checks the sign-in or greets a player back from a table. Taps arrive through
 * OnDashboardBtnClick and onPlayingOptionsClick, and the pop-up remembered in popup_ stops a
 * double tap from opening a second one. Bonus and quest coins are shown in answer to the wallet's
 * change notice: ShowCredit counts the balance up, sends coins flying and asks for a toast, but
 * pays nothing itself.
 */
#include "lobby/DashboardUI.h"

#include <algorithm>
#include <cctype>

#include "lobby/EarnFreeCoins.h"
#include "lobby/LobbyPopup.h"
#include "lobby/PrivateTable.h"
#include "lobby/QuestUI.h"
#include "lobby/TableSelection.h"
#include "lobby/TimerController.h"
#include "platform/Log.h"
#include "platform/ScreenStack.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "quests/QuestManager.h"
#include "screens/AlertUI.h"
#include "screens/HelpUI.h"
#include "screens/ProfileUI.h"
#include "screens/RateUs.h"
#include "screens/SettingUI.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "state/Payouts.h"

DashboardUI* DashboardUI::Inst = nullptr;

namespace {

std::string Upper(std::string s) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values
  // other than EOF, which a plain char can hold.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The lobby's chance draws, for the rating prompt and for the full-screen ad, share this one named
// stream.
eng::Random& LobbyRandom(eng::World& w) {
  return w.Stream("lobby");
}

}  // namespace

void DashboardUI::Awake() {
  if (GS::Inst) {
    profileSub_ = GS::Inst->profileChanged.Subscribe([this] { SetuserDetail(); });
    // The notice comes after the balance has changed, so the old balance is worked back from it: a
    // credit of 500 that leaves 3500 counts up from 3000. Changes with other reasons are not
    // animated here.
    walletSub_ = GS::Inst->wallet.changed.Subscribe([this](const CoinChange& c) {
      if (c.reason == "bonus") {
        ShowCredit(c.delta, c.balance - c.delta, c.balance, _bonuspath, true);
      } else if (c.reason == "quest") {
        ShowCredit(c.delta, c.balance - c.delta, c.balance, _questpath, true);
        UpdateQuestNotification();
      }
    });
  }
  if (TimerController* t = TimerController::Inst) {
    countdownSub_ = t->countdown.Subscribe([this] { ShowMagicTimers(); });
    intervalSub_ = t->intervalStarted.Subscribe([this] { ChangeStoreChipFade(); });
  }
}

void DashboardUI::Start() {
  GS* gs = GS::Inst;
  // 1-4. Countdown, player, coin paths, quest badge.
  ShowMagicTimers();
  SetuserDetail();
  // Until the paths are built they are empty, and a credit shown then has its count and toast but
  // no flying coins.
  _bonuspath = BuildPath(_curvebonusRef);
  _questpath = BuildPath(_curvequestRef);
  UpdateQuestNotification();
  if (QuestManager::Inst)
    questSub_ = QuestManager::Inst->changed.Subscribe([this] { UpdateQuestNotification(); });
  if (!gs) return;
  // 5. No banner over the menu.
  gs->hooks.advertising->HideShowBanner(false);
  gs->hooks.advertising->destroyBanner();
  // 6-8. The first dashboard of a launch checks the sign-in; a later one greets a player back from
  // a table.
  if (gs->fromSplash) {
    FreshInstall();
  } else {
    ReturnFromTable();
    // Back from a table, the cloud copy catches up (nothing unless signed in).
    gs->hooks.gamesService->WriteUpdateData();
  }
  // Cleared only after the branch above has read it, so the next dashboard takes the way back from
  // a table.
  gs->fromSplash = false;
  Invoke(
      "DashboardMoment", 1.2, [this] { GetWorld().Moment("dashboard"); }, true);
}

// Opens at most one pop-up: the rating prompt if the draw allows it, otherwise the lost-coins
// offer if the balance has not grown and a reward video is ready.
void DashboardUI::ReturnFromTable() {
  GS* gs = GS::Inst;
  eng::World& w = GetWorld();
  const int64_t chip = gs->myProfile.chip;
  const bool rated = w.store && w.store->HasKey(keys::kRate);
  // Draws of 0 to 14 pass. The draw stands first in the condition, so the stream moves on by one
  // step whether or not the player has rated.
  if (LobbyRandom(w).Range(0, 99) <= 14 && !rated) {
    gs->FabricCustomeEvents("RateUs");
    // Compares the balance with the coins noted on entering: 5000 then and 4500 now gives -500,
    // which the offer shows without its sign. Breaking even, a difference of 0, also counts.
    OpenedBy([this] { coinche::OpenRateUs(GetNode()); });
  } else if (chip - gs->enterCoins <= 0 && gs->hooks.advertising->isRewardAvailable()) {
    OpenedBy(
        [this, lost = chip - gs->enterCoins] { coinche::OpenLostCoinsOffer(GetNode(), lost); });
  }
}

// Turns the markers' positions, in order, into a curve through GS::AddCurve. Empty marker slots
// are skipped, and without the game state the path is empty, which ChipAnimations accepts.
std::vector<eng::Vec3> DashboardUI::BuildPath(const std::array<eng::Node*, 4>& markers) const {
  std::vector<eng::Vec3> pts;
  for (eng::Node* m : markers)
    if (m) pts.push_back(m->WorldPosition());
  // The view is straight on, so a marker's world point is already its point on the dashboard's
  // plane.
  return GS::Inst ? GS::Inst->AddCurve(pts, kPathPoints) : std::vector<eng::Vec3>{};
}

// Does more than redraw: each call also reports the balance to the games service and calls
// updatePrefsData. It runs in Start and on each profile change.
void DashboardUI::SetuserDetail() {
  GS* gs = GS::Inst;
  if (!gs) return;
  if (profilePic) profilePic->picture = gs->profile_pic;
  if (userChip) userChip->SetText(gs->FormatNumber(gs->myProfile.chip));
  if (userName) userName->SetText(gs->FilterTxt(gs->myProfile.username, 12));
  gs->hooks.gamesService->AuthenticateANDReport(gs->myProfile.chip);
  gs->updatePrefsData(false);
  if (signInButton) signInButton->GetNode()->SetActive(!gs->hooks.gamesService->socialAuthenitcated());
}

void DashboardUI::UpdateQuestNotification() {
  const int n = QuestManager::Inst ? QuestManager::Inst->pendingClaimCount() : 0;
  if (!questCountTxt) return;
  questCountTxt->SetText(std::to_string(n));
  // The badge is the label's parent, so hiding it takes the number along when nothing waits to be
  // claimed.
  if (eng::Node* badge = questCountTxt->GetNode()->Parent()) badge->SetActive(n > 0);
}

// Called in Start and on each countdown notice. While time is left it only writes the remaining
// time; at zero it clears the text and makes the bonus ready.
void DashboardUI::ShowMagicTimers() {
  TimerController* t = TimerController::Inst;
  if (!t || !bonus_txt) return;
  if (t->_time > 0) {
    bonus_txt->SetText(t->CollectTimer);
    return;
  }
  bonus_txt->SetText("");
  // isopen lets the switch to ready happen once per interval, however many notices arrive at zero.
  if (!isopen) {
    isopen = true;
    ShowHideCollectBonus(true);
  }
}

void DashboardUI::ShowHideCollectBonus(bool isShow) {
  if (!isShow) {
    onCollectChip();
    return;
  }
  if (bonusBtn) bonusBtn->interactable = true;
  if (glowObj) glowObj->SetActive(true);
  if (bonusImg) bonusImg->picture = bonusSprite[1];
}

// Pays the chip bonus at most once for each time it becomes ready. isopen is cleared before the
// payment, so a second tap stops at the first check.
void DashboardUI::onCollectChip() {
  TimerController* t = TimerController::Inst;
  GS* gs = GS::Inst;
  if (!isopen) return;  // already collected: the button is waiting again
  if (!t || !gs) {
    eng::log::Error("the chip bonus cannot be paid without its timer and the game state");
    return;
  }
  // Cleared even if the check below refuses to pay; ShowMagicTimers sets it again at the next
  // notice that finds no time left.
  isopen = false;
  if (t->_time > 0) {
    eng::log::Warn("the chip bonus was asked for before its interval ran out: nothing paid");
    return;
  }
  // Marks the interval paid and starts the next one 3 s from now; the timer
  // does it, so a dashboard gone by then cannot take the restart with it.
  t->MarkCollected();
  payouts::GrantReward(*gs, gs->respectiveCoins[t->_index], "bonus");  // shown arriving by ShowCredit
}

void DashboardUI::ChangeStoreChipFade() {
  if (bonusBtn) bonusBtn->interactable = false;
  if (glowObj) glowObj->SetActive(false);
  if (bonusImg) bonusImg->picture = bonusSprite[0];
}

// A null node leaves the remembered pop-up as it was.
void DashboardUI::OpenOnce(eng::Node* opened) {
  if (opened) popup_ = eng::Ref<eng::Node>(opened);
}

// The open function returns no node, so the pop-up is found by counting children: with 12 before
// and 13 after, it is child 12, the last. It must therefore be added directly under the dashboard.
// If nothing was added, the result is null and popup_ is unchanged.
eng::Node* DashboardUI::OpenedBy(const std::function<void()>& open) {
  eng::Node* self = GetNode();
  const int before = self->ChildCount();
  open();
  eng::Node* opened = self->ChildCount() > before ? self->Child(self->ChildCount() - 1) : nullptr;
  OpenOnce(opened);
  return opened;
}

// Routes the menu row and the bonus button. The event at the end is logged for each string that
// gets past the pop-up check, in upper case, so "quest" is logged as "QUEST".
void DashboardUI::OnDashboardBtnClick(const std::string& str) {
  GS* gs = GS::Inst;
  if (!gs) return;
  gs->PlaySFX(0);
  eng::World& w = GetWorld();
  // A pop-up opened by a first tap is still coming up: a second tap opens no second copy.
  const bool opensScreen = str == "quest" || str == "profile" || str == "setting" || str == "rules";
  if (opensScreen && PopupOpen()) return;
  if (str == "quest") {
    OpenedBy([this] { coinche::OpenQuests(GetNode()); });
  } else if (str == "profile") {
    OpenedBy([this] { coinche::OpenProfile(GetNode()); });
  } else if (str == "setting") {
    OpenedBy([this] { coinche::OpenSetting(GetNode()); });
  } else if (str == "rules") {
    OpenedBy([this] { coinche::OpenHelp(GetNode()); });
  } else if (str == "leaderboard") {
    gs->hooks.gamesService->AuthenticateANDShowLeaderboard();
  } else if (str == "bonus") {
    onCollectChip();
  } else if (str == "share") {
    if (w.device)
      w.device->Share(gs->GameIconPath, w.device->ProductName() + w.device->Version(),
                      gs->_shareTxt + " " + gs->androidAppLink);
    gs->hooks.quests->UpdateQuest(QuestType::_ShareGame, 1);
  } else if (str == "rate") {
    gs->OpenPage(gs->androidAppLink);
  } else if (str == "moregame") {
    gs->OpenMoreGames();
  } else if (str == "freechip") {
    gs->openEarnMore(GetNode());
  }
  gs->FabricCustomeEvents(Upper(str));
}

void DashboardUI::NotEnoughCoins(const std::string& firstSentence) {
  // Capturing by reference is fine here because OpenedBy runs the function before it returns.
  OpenedBy([&] { coinche::OpenNotEnoughCoinsAlert(GetNode(), firstSentence); });
}

void DashboardUI::onPlayingOptionsClick(const std::string& str) {
  GS* gs = GS::Inst;
  // A tap is dropped while touchEnable is true, whatever the name suggests.
  if (!gs || gs->touchEnable) return;
  // A launch under way, or a pop-up of ours still up: this tap is a double.
  if (PopupOpen() || gs->LaunchPending()) return;
  gs->TouchDisable();
  gs->PlaySFX(0);
  if (str == "privatetable" || str == "playtable") {
    // The first stake is the least a player needs for either way in; below it the alert opens in
    // place of the screen.
    if (gs->myProfile.chip < gs->_BetValues[0]) {
      NotEnoughCoins("You do not have enough coins to create Private Table!");
    } else if (str == "privatetable") {
      OpenedBy([this] { coinche::OpenPrivateTable(GetNode()); });
    } else {
      OpenedBy([this] { coinche::OpenTableSelection(GetNode()); });
    }
  } else if (str == "classic") {
    PlayGAME();
  }
  gs->FabricCustomeEvents(Upper(str));
}

void DashboardUI::PlayGAME() {
  GS* gs = GS::Inst;
  if (!gs || gs->LaunchPending()) return;
  if (gs->myProfile.chip < gs->_BetValues[0]) {
    NotEnoughCoins("You do not have enough coins to PLAY!");
    return;
  }
  gs->hooks.busy->PreloaderOnOff(true);
  // Set before the load call, which is given only the stake. This is the 1000 promised on the
  // "Play Now" tile.
  gs->_tableInfo.scorePoint = 1000;
  gs->LoadGameWithTableInfo(gs->_BetValues[fetchAutoassignChipToPlay()]);
}

// Picks the highest stake of which the player holds more than five times the amount, searching
// from the end of the list and so relying on stakes in rising order. A stake of 1000 needs at
// least 5001 coins, as exactly 5000 fails. If none qualifies the first stake is used, which
// PlayGAME has already checked the player can pay. The multiplication is done in 64 bits so that a
// large stake cannot overflow.
int DashboardUI::fetchAutoassignChipToPlay() const {
  GS* gs = GS::Inst;
  if (!gs) return 0;
  for (int i = static_cast<int>(gs->_BetValues.size()) - 1; i >= 0; --i)
    if (static_cast<int64_t>(gs->_BetValues[i]) * 5 < gs->myProfile.chip) return i;
  return 0;
}

// For reasons other than "bonus" and "quest": the wallet subscription made in Awake already shows
// those two, so they would be animated twice.
void DashboardUI::PathAnimation(int64_t chip, const std::vector<eng::Vec3>& path, bool isMoreCoin,
                                const std::string& reason) {
  GS* gs = GS::Inst;
  if (!gs) return;
  // Read before the grant, or the count would start at the new balance.
  const int64_t from = gs->myProfile.chip;
  // The wallet stores and flushes at once: a close during the animation loses nothing.
  payouts::GrantReward(*gs, chip, reason);
  ShowCredit(chip, from, gs->myProfile.chip, path, isMoreCoin);
}

// Starts three things side by side: the balance counting over 2 s, the flying coins, and the toast
// with its wait of 1.5 s. They run on real time where a clock is chosen here, and the tweens are
// owned by this dashboard.
void DashboardUI::ShowCredit(int64_t chip, int64_t from, int64_t to,
                             const std::vector<eng::Vec3>& path, bool isMoreCoin) {
  GetWorld()
      .tweens
      .Value(userChip ? userChip->GetNode() : GetNode(), static_cast<float>(from),
             static_cast<float>(to), 2.f, [this](float v) { CollectValueUpdate(v); })
      .SetEase(eng::Ease::OutExpo)
      .SetRealTime()
      .SetOwner(this);
  StartSequence(ChipAnimations(chip, path, isMoreCoin), "ChipAnimations");
  ShowToastDASHBOARD(chip, 1.5f);
}

void DashboardUI::CollectValueUpdate(float val) {
  if (userChip && GS::Inst) userChip->SetText(GS::Inst->FormatNumber(static_cast<int64_t>(val)));
}

void DashboardUI::ShowToastDASHBOARD(int64_t coins, float wait) {
  // The game state runs it, so the toast still comes if the dashboard goes first.
  if (GS* gs = GS::Inst) gs->StartSequence(gs->ShowCustomToastMessage(coins, wait), "CoinToast");
}

// The path is taken by value because the sequence goes on across its waits, after the caller's
// vector may have gone. Coin i sets off about 0.1 × i seconds in, so the last of the 14 leaves at
// 1.3 s and lands at 3.3 s.
eng::Task DashboardUI::ChipAnimations(int64_t /*coins*/, std::vector<eng::Vec3> path,
                                      bool isMoreCoin) {
  eng::World& w = GetWorld();
  if (!path.empty() && collectParent) {
    for (int i = 0; i < kFlyingCoins; ++i) {
      eng::Image* coin =
          ui::Picture(collectParent, "Coin" + std::to_string(i), "UI/coin", {0, 0, 0}, {56, 56});
      coin->raycastTarget = false;
      eng::Node* n = coin->GetNode();
      n->SetWorldPosition(path.front());
      w.tweens.MovePath(n, path, 2.f).SetEase(eng::Ease::OutExpo).SetRealTime().SetOwner(this);
      // Shrinking takes the same 2 s as the flight, so its end is also the landing, and the coin
      // is removed there.
      w.tweens.Scale(n, {0.25f, 0.25f, 1}, 2.f)
          .SetEase(eng::Ease::OutExpo)
          .SetRealTime()
          .SetOwner(this)
          .OnComplete([&w, n] { w.Destroy(n); });
      // This turn and the one in FinishRotate take 0.4 + 0.8 = 1.2 s together, well within the
      // coin's 2 s of life.
      w.tweens.Rotate(n, {0, 80, 0}, 0.4f)
          .SetEase(eng::Ease::InExpo)
          .SetRealTime()
          .SetOwner(this)
          .OnComplete([this, n] { FinishRotate(n); });
      if (i == 6) w.Moment("coin_flight");
      co_await eng::WaitReal{0.1};
    }
  }
  if (!isMoreCoin) co_return;
  // The launches take about 1.4 s, so this wait ends near 3.4 s, just after the last coin has
  // landed. With no path it is the whole delay.
  co_await eng::WaitReal{2.0};
  GS* gs = GS::Inst;
  // The game state is looked up only after the wait, as it may have gone in the meantime.
  if (!gs) co_return;
  // A ready reward video brings up the offer for more coins; without one, draws of 0 to 4 show a
  // full-screen ad instead.
  if (gs->hooks.advertising->isRewardAvailable())
    gs->openEarnMore(GetNode());
  else if (LobbyRandom(w).Range(0, 9) <= 4)
    gs->hooks.advertising->ShowInterstial();
}

void DashboardUI::FinishRotate(eng::Node* coin) {
  GetWorld()
      .tweens.Rotate(coin, {0, 0, 0}, 0.8f)
      .SetEase(eng::Ease::OutExpo)
      .SetRealTime()
      .SetOwner(this);
}

// With the games app installed, a stored kPlayGames choice decides alone: 1 signs in, another
// value does nothing. Without that choice the first launch asks through an alert, and later ones
// sign in directly. Without the app it only counts launches and shows a reminder now and then.
void DashboardUI::FreshInstall() {
  GS* gs = GS::Inst;
  eng::IKeyValueStore* store = GetWorld().store;
  if (!gs || !store) return;
  if (gs->hooks.gamesService->IsGamesAppInstalled()) {
    if (store->HasKey(keys::kPlayGames)) {
      if (store->GetInt(keys::kPlayGames, 0) == 1) gs->AuthenticateGPG();
      return;
    }
    if (store->HasKey(keys::kFirstInstall)) {
      gs->AuthenticateGPG();
    } else if (AlertUI* a = coinche::OpenAlert(GetNode(), "SignInAlert")) {
      a->Title->SetText("SignIn Alert");
      a->Msg->SetText(
          "Sign in with your Google play games account to safeguard your progress of game "
          "data,\nDo it later "
          "from settings.");
      a->ShowButtons({5, 6});
      // What signing in means on this computer, under the service's own words.
      eng::Text* note = ui::Label(a->_rect, "Note",
                                  "Here, your progress is kept in the game's saved-games folder.",
                                  {0, 74, 0}, {580, 28}, 18, {0.32f, 0.27f, 0.2f, 1});
      note->shadowColor = {0, 0, 0, 0};
      // This alert is opened without OpenedBy because its texts are set through the returned
      // pointer, so it is remembered by hand to make PopupOpen see it.
      OpenOnce(a->GetNode());
    }
    store->SetInt(keys::kFirstInstall, 1);
  } else {
    const int count = store->GetInt(keys::kGplusCount, 0);
    // Counts 0, 5, 10 and so on show the toast: the first such launch and every fifth after it.
    if (count % 5 == 0)
      ToastHelper::ShowToast("Google play games required for save your game progress and data.", 2);
    store->SetInt(keys::kGplusCount, count + 1);
  }
  store->Flush();
}

void DashboardUI::GPlusAuth() {
  GS* gs = GS::Inst;
  if (!gs) return;
  gs->PlaySFX(0);
  gs->AuthenticateGPG();
  // The service answers a moment later; the button goes once it has signed in.
  Invoke(
      "SignedIn", 0.5,
      [this] {
        // Both are tested again because this runs half a second after the tap.
        if (signInButton && GS::Inst)
          signInButton->GetNode()->SetActive(!GS::Inst->hooks.gamesService->socialAuthenitcated());
      },
      true);
}

void DashboardUI::ExitGame() {
  if (GS::Inst) GS::Inst->PlaySFX(0);
  eng::World& w = GetWorld();
  w.Suspend();
  w.Quit(0);
}

// Returns the first button listed under the string, or null for one that is not listed, so callers
// must test the result.
eng::Button* DashboardUI::ButtonFor(const std::string& str) const {
  for (auto& [s, b] : buttons)
    if (s == str) return b;
  return nullptr;
}
