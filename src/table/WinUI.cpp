/*
 * Ends a game: it works out the winner from the table's totals, pays the stakes out and shows the
 * result panel with its two ways on. BuildWinUI has to run first, because it creates the hidden
 * panel and fills the pointers the other methods write through. The free function OpenWinUI then
 * forwards to the panel, which settles the game through SetDetails and fades in. From there "Play
 * again" reloads the game with the same table info, and "Exit" goes to the dashboard after a short
 * wait.
 */
#include "table/WinUI.h"

#include "hand/DistributUI.h"
#include "rules/Rules.h"
#include "hand/Views.h"
#include "platform/Log.h"
#include "platform/ScreenStack.h"
#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "state/Payouts.h"
#include "state/RunOptions.h"
#include "state/Scenes.h"
#include "state/TableEvents.h"

WinUI* WinUI::Inst = nullptr;

void WinUI::OpenWinUI() {
  // SetDetails pays the winners, so a second run would pay them twice.
  if (opened) return;  // at most once per game
  opened = true;
  GS* gs = GS::Inst;
  if (gs) gs->hooks.advertising->destroyBanner();
  // Filled in while the panel is still hidden. If there is nothing to settle, the panel opens all
  // the same, so the player can leave.
  SetDetails();
  GetNode()->SetActive(true);
  GetNode()->localScale = {1, 1, 1};
  // The game is over and paid: the back key leaves as Exit does. The panel
  // stays up until the scene goes.
  GetWorld().screens.PushPopup("WinUI", this, [this] { return eng::PressLikeFinger(GetWorld(), exitButton); });
  GetWorld()
      .tweens.Value(GetNode(), 0.f, 1.f, 0.5f, [this](float v) { changeAlpha(v); })
      .SetEase(eng::Ease::OutExpo)
      .SetOwner(this);
  if (gs) gs->hooks.gamesService->UnLockAchivement(gs->FetchUnloackedAchiecvement());
  // Just after the 0.5 s fade, when the panel is fully visible.
  Invoke("GameEndMoment", 0.6, [this] { GetWorld().Moment("game_end"); });
}

// Reads the result from the table's model, writes the panel and settles the money. The order
// matters: the winner decides the texts and the payment, and the seats' chips are read again after
// the payment so that they show the new balances.
void WinUI::SetDetails() {
  GS* gs = GS::Inst;
  DistributUI* d = DistributUI::Inst;
  if (!gs || !d || !d->screen || !d->seating) {
    eng::log::Error("the game ended without a table to settle: nothing paid");
    return;
  }
  const TableModel& m = d->model;
  const TableSeating& table = *d->seating;
  const int U = m.score.usTotalPoint, T = m.score.themTotalPoint;
  // 1. Winner; a tie above the target goes to "Us".
  usWon = rules::UsWin(U, T, table.Target());
  // 2. Totals.
  _pointLbl->SetText(std::to_string(U) + " <color=black>vs</color> " + std::to_string(T));
  // 3. Who won, by the names the seats show.
  const int seated = static_cast<int>(table.seats.size());
  // A seat beyond those taken gives an empty name instead of reading past the list.
  auto shownName = [gs, &table, seated](int seat) {
    return seat < seated ? gs->FilterTxt(table.seats[seat].detail->username, 10) : std::string();
  };
  // Objects 0 to 2 are the victory headline and 3 to 5 the defeat one, in the order BuildWinUI
  // stores them.
  for (int i = 0; i < 6; ++i)
    if (_winnerObjs[i]) _winnerObjs[i]->SetActive(usWon ? i < 3 : i >= 3);
  if (usWon)
    _winUserLbl->SetText("You and " + shownName(2) + " Win");
  else
    _winUserLbl->SetText(shownName(1) + " and " + shownName(3) + " Win");
  // 4. One line per seat.
  const int64_t stake = table.Stake();
  const int64_t payout = payouts::Payout(stake);
  for (int k = 0; k < 4 && k < seated; ++k) {
    WinPlayer* line = _playerList[k];
    if (!line) continue;
    line->_name->SetText(shownName(k));
    line->_profilePic->picture = table.seats[k].pp;
    // True for both seats of the winning side: when "Them" wins, usWon is false and so is
    // seats::Us for their seats.
    const bool winner = seats::Us(k) == usWon;
    // A winner's line shows the payout worked out from the stake, a loser's the stake itself.
    line->_chips->SetText(winner ? "+ " + std::to_string(payout) : "- " + std::to_string(stake));
    line->_chips->color = winner ? eng::Color{0.55f, 0.95f, 0.45f, 1} : eng::Color{1.f, 0.5f, 0.45f, 1};
  }
  // 5. The game is settled: the winners paid, the user's win counted.
  payouts::SettleGame(*gs, usWon, stake, {U, T});
  // The seats show what they hold now.
  for (int k = 0; k < 4 && k < seated; ++k)
    if (auto* p = d->SeatPanel(k)) p->_playerChips->SetText(gs->FormatNumber(gs->SeatChip(k)));
}

void WinUI::changeAlpha(float val) {
  if (_UI) _UI->alpha = val;
}

// Starts another game at the same stake. The balance is checked before the panel is locked, so
// after a refusal the Exit button still works.
void WinUI::onContinueBtnClick() {
  GS* gs = GS::Inst;
  if (!gs) return;
  gs->PlaySFX(0);
  if (!gs->wallet.CanPay(gs->_tableInfo.boot_amount)) {
    eng::log::Info("another game refused: the balance does not cover the stake of " +
                   std::to_string(gs->_tableInfo.boot_amount));
    ToastHelper::ShowToast("You do not enough coins to continue! please exit", 2);
    return;
  }
  // Locks the buttons, so a second tap cannot start the load again.
  if (_UI) _UI->interactable = false;
  gs->LoadGameWithExistingTableInfo();
}

void WinUI::onExitBtnClick() {
  GS* gs = GS::Inst;
  if (gs) {
    gs->PlaySFX(0);
    gs->hooks.busy->PreloaderOnOff(true);
  }
  if (_UI) _UI->interactable = false;
  // The wait of 0.6 to 0.8 s lets the click sound and the busy sign come through before the scene
  // changes.
  Invoke("LoadDashboard", GetWorld().Stream("effects").Uniform(0.6f, 0.8f), [this] { LoadDashboard(); }, true);
}

void WinUI::LoadDashboard() {
  if (GS::Inst) GS::Inst->LoadNextScene(scenes::kDashboard);
}

namespace coinche {

void OpenWinUI() {
  if (WinUI::Inst)
    WinUI::Inst->OpenWinUI();
  else
    eng::log::Error("game over but the table has no end-of-game panel");
}

void BuildWinUI(eng::Node* table) {
  eng::Node* root = table->AddChild("WinUI");
  root->pivot = {0, 0};
  root->size = {1280, 720};
  auto* win = root->Add<WinUI>();
  // The group sits on the root, so one alpha fades the dimmer and the panel together.
  win->_UI = root->Add<eng::FadingGroup>();
  win->_UI->alpha = 0;
  ui::Dimmer(root, 0.7f);

  eng::Image* panel = ui::Picture(root, "Panel", "UI/panel", {640, 360, 0}, {760, 520});
  eng::Node* p = panel->GetNode();
  // Headline per side: a title, a banner and a glow behind it.
  const char* titles[2] = {"VICTORY!", "DEFEAT"};
  for (int side = 0; side < 2; ++side) {
    eng::Image* glow = ui::Picture(p, "Glow" + std::to_string(side), "UI/glow", {0, -205, 0}, {420, 200},
                                   side == 0 ? eng::Color{1, 0.85f, 0.3f, 0.8f} : eng::Color{0.6f, 0.6f, 0.7f, 0.5f});
    glow->raycastTarget = false;
    eng::Text* t = ui::Label(p, "Title" + std::to_string(side), titles[side], {0, -212, 0}, {600, 60}, 40,
                             side == 0 ? ui::kGold : eng::Color{0.85f, 0.88f, 0.95f, 1}, true);
    eng::Image* coin = ui::Picture(p, "Coin" + std::to_string(side), side == 0 ? "UI/coin" : "UI/trump_K",
                                   {-230, -212, 0}, {48, 48});
    // Three slots a side: "Us" fills 0 to 2, "Them" 3 to 5. SetDetails relies on this split.
    win->_winnerObjs[side * 3 + 0] = glow->GetNode();
    win->_winnerObjs[side * 3 + 1] = t->GetNode();
    win->_winnerObjs[side * 3 + 2] = coin->GetNode();
  }
  win->_winUserLbl = ui::Label(p, "Winners", "", {0, -138, 0}, {680, 40}, 28, {0.16f, 0.14f, 0.12f, 1}, true);
  win->_winUserLbl->shadowColor = {0, 0, 0, 0};
  win->_pointLbl = ui::Label(p, "Points", "", {0, -96, 0}, {600, 40}, 30, {0.1f, 0.35f, 0.75f, 1}, true);
  win->_pointLbl->shadowColor = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    eng::Node* line = p->AddChild("Line" + std::to_string(k));
    // Lines at y -40, 16, 72 and 128. The plates are 50 high, which leaves a gap of 6 between
    // them.
    line->localPosition = {0, -40.f + k * 56.f, 0};
    auto* wp = line->Add<WinPlayer>();
    ui::Picture(line, "Plate", "UI/seat_panel", {0, 0, 0}, {560, 50}, {1, 1, 1, 0.9f});
    wp->_profilePic = ui::Picture(line, "Pic", "", {-240, 0, 0}, {42, 42});
    wp->_name = ui::Label(line, "Name", "", {-70, 0, 0}, {260, 40}, 24, eng::Color::White(), true);
    wp->_name->align = eng::Text::Align::Left;
    wp->_chips = ui::Label(line, "Chips", "", {190, 0, 0}, {160, 40}, 24, ui::kGold, true);
    win->_playerList[k] = wp;
  }
  win->continueButton = ui::ButtonWith(p, "Continue", "UI/btn_green", "Play again", {-140, 205, 0}, {240, 72},
                                       [win] { win->onContinueBtnClick(); });
  win->exitButton = ui::ButtonWith(p, "Exit", "UI/btn_red", "Exit", {140, 205, 0}, {240, 72},
                                   [win] { win->onExitBtnClick(); });
  // Stays hidden until OpenWinUI switches it on.
  root->SetActive(false);
  AttachWinAutoplay(win);
}

}  // namespace coinche
