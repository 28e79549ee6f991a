/*
 * Offers the tables as a sideways row in which the one nearest the centre is largest, and launches
 * the one tapped. Each PlayBtnCell works out its width from its distance to the viewport's centre,
 * while the layout places cells by those widths, so Start has to settle the two together.
 * SelecEndPoint keeps the target score in endPoint, and SelectTable hands it to the game state
 * with the stake. launching_ and closing_ make sure that one choice is acted on at a time.
 */
#include "lobby/TableSelection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "lobby/LobbyPopup.h"
#include "platform/Input.h"
#include "platform/ScreenStack.h"
#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "state/Templates.h"

PlayTableUI* PlayTableUI::Inst = nullptr;

namespace {
constexpr const char* kScreenName = "PlayTableUI";
constexpr float kRowWidth = 1100, kRowHeight = 330, kCellSpacing = 18;
}  // namespace

// ---- PlayBtnCell ----

float PlayBtnCell::WidthAt(float d) {
  // At distance 0 the cell has its full width; a distance of 0.5 takes off 85 and a distance of 1
  // takes off 170, until kMinWidth stops the shrinking. Limiting the distance first keeps far
  // cells within a bounded sum.
  d = std::clamp(d, 0.f, 200.f);
  // std::nearbyint follows the default rounding mode: to nearest, ties to even.
  return std::clamp(std::nearbyint(kFullWidth - 170.f * d), kMinWidth, kFullWidth);
}

void PlayBtnCell::Update() {
  if (!_rect || !_cell) return;
  eng::Node* n = GetNode();
  const eng::Rect view = _rect->LocalRect();
  // The cell's centre is brought into the viewport's own coordinates, so scrolling and any scale
  // of the parents are already accounted for.
  const float centreX = _rect->WorldMatrix().Inverse().Apply(eng::Input::CentreOf(n)).x;
  const float d = std::fabs(centreX - (view.x + view.w / 2)) / kDistanceUnit;
  const float w = WidthAt(d);
  // An exact float comparison is enough because WidthAt is a pure function with rounded steps.
  // Leaving early avoids marking the world dirty when nothing moved.
  if (_cell->preferredWidth == w) return;
  _cell->preferredWidth = w;
  // Height and contents shrink in the same ratio as the width: at three quarters of the full
  // width, the inner node is scaled by 0.75. The contents can therefore be laid out once at full
  // size.
  n->size = {w, kFullHeight * w / kFullWidth};
  if (scaler) scaler->localScale = {w / kFullWidth, w / kFullWidth, 1};
  GetWorld().MarkDirty();
}

// ---- PlayTableUI ----

void PlayTableUI::Start() {
  ui::FadeGroup(this, _blurBG, 0.f, 1.f, 0.6f, 0.f);
  // Every opening starts on the first target.
  SelecEndPoint(0);
  GS* gs = GS::Inst;
  if (!gs || !row) return;
  if (balanceTxt) balanceTxt->SetText(gs->FormatNumber(gs->wallet.Balance()));
  // The row opens on the dearest table the player can pay.
  int best = 0;
  // The last payable entry wins, which is the dearest while bootList ascends. If none can be paid,
  // the row opens on the first table.
  for (int i = 0; i < static_cast<int>(bootList.size()); ++i)
    if (gs->wallet.CanPay(bootList[i])) best = i;
  // Widths follow positions and positions follow widths: settle both with
  // the chosen table centred before the first frame is drawn.
  auto* layout = row->content->Get<eng::LayoutGroup>();
  eng::Node* target = row->content->Child(best);
  for (int pass = 0; pass < 8 && layout && target; ++pass) {
    // Each pass places the cells by their current widths, centres the target, then derives new
    // widths from the new positions. The number of passes is fixed; there is no test for having
    // settled.
    layout->Rebuild();
    const eng::Vec3 c = target->localPosition;
    // Moves from the pivot to the middle of the cell: a pivot of 0 on a cell 200 wide adds 100, a
    // pivot of 0.5 adds nothing.
    row->CentreOn({c.x + (0.5f - target->pivot.x) * target->size.x, c.y});
    for (auto& cell : row->content->Children())
      if (auto* pc = cell->Get<PlayBtnCell>()) pc->Update();
  }
  // The last pass ended by changing widths, so the positions are laid out once more to match them.
  if (layout) layout->Rebuild();
}

void PlayTableUI::SelecEndPoint(int value) {
  if (GS::Inst) GS::Inst->PlaySFX(0);
  if (value < 0 || value >= static_cast<int>(endPoints.size())) return;
  for (int i = 0; i < static_cast<int>(finalPoint.size()); ++i)
    finalPoint[i]->GetNode()->SetActive(i == value);
  // Held on the screen only; the game state receives it when a table is chosen.
  endPoint = endPoints[value];
  GetWorld().MarkDirty();
}

void PlayTableUI::SelectTable(int index) {
  GS* gs = GS::Inst;
  // Once a table is on its way, or the list is closing, nothing else answers.
  if (!gs || launching_ || closing_ || index < 0 || index >= static_cast<int>(bootList.size()))
    return;
  gs->PlaySFX(0);
  const int64_t stake = bootList[index];
  if (!gs->wallet.CanPay(stake)) {
    // Taken before closing, as the alert has to outlive this screen and so hangs from its parent.
    eng::Node* dashboard = GetNode()->Parent();
    onCloseScreen();
    coinche::OpenNotEnoughCoinsAlert(dashboard, "You do not have enough coins to PLAY!");
    return;
  }
  // Set before the launch call, so that a second tap arriving meanwhile is turned away.
  launching_ = true;
  gs->hooks.busy->PreloaderOnOff(true);
  gs->_tableInfo.scorePoint = endPoint;
  gs->LoadGameWithTableInfo(stake);
  // A launch that could not seat a table leaves the list usable.
  launching_ = gs->LaunchPending();
}

void PlayTableUI::onCloseScreen() {
  if (closing_) return;
  // Set before anything else, so neither another close nor a table tap is accepted during the fade
  // that ends in CloseScreen.
  closing_ = true;
  if (GS::Inst) GS::Inst->PlaySFX(0);
  GetWorld().screens.Pop(this);
  _blurBG->interactable = false;
  ui::FadeGroup(this, _blurBG, 1.f, 0.f, 0.5f, 0.f, [this] { CloseScreen(); });
}

void PlayTableUI::ValueUpdateAlpha(float val) {
  _blurBG->alpha = val;
}

void PlayTableUI::CloseScreen() {
  GetWorld().Destroy(GetNode());
}

// ---- Layout ----

namespace {

eng::Node* BuildTableButton(PlayTableUI* ui, eng::Node* content, eng::Node* viewport, int index,
                            int64_t stake) {
  // Two nested nodes share the work: the outer cell takes the size the layout reads, and the inner
  // one carries the scale. Scaling the outer node instead would shrink its already reduced size a
  // second time.
  eng::Node* cell = content->AddChild("Table" + std::to_string(index));
  cell->size = {PlayBtnCell::kFullWidth, PlayBtnCell::kFullHeight};
  auto* le = cell->Add<eng::LayoutElement>();
  le->preferredWidth = PlayBtnCell::kFullWidth;
  auto* pc = cell->Add<PlayBtnCell>();
  pc->_rect = viewport;
  pc->_cell = le;
  eng::Node* scaler = cell->AddChild("Scale");
  pc->scaler = scaler;
  const std::string amount = GS::Inst ? GS::Inst->FormatNumber(stake) : std::to_string(stake);
  eng::Button* b = ui::ButtonWith(scaler, "Button", "UI/table_tile", "", {0, 0, 0},
                                  {PlayBtnCell::kFullWidth, PlayBtnCell::kFullHeight},
                                  [ui, index] { ui->SelectTable(index); });
  eng::Node* bn = b->GetNode();
  ui::Label(bn, "Stake", amount, {0, 62, 0}, {220, 44}, 36, ui::kGold, true)->outlineColor = {
      0.25f, 0.12f, 0, 1};
  ui::Label(bn, "StakeCaption", "STAKE", {0, 26, 0}, {200, 24}, 18, ui::kCream, true);
  // The prize shown is twice the stake, so a stake of 500 reads "Win 1000" before number
  // formatting.
  const std::string prize =
      GS::Inst ? GS::Inst->FormatNumber(2 * stake) : std::to_string(2 * stake);
  ui::Label(bn, "Win", "Win " + prize, {0, 112, 0}, {220, 30}, 22, ui::kCream, true);
  // Written by index, not appended, so tableButtons needs a slot for every entry of bootList.
  ui->tableButtons[index] = b;
  return cell;
}

eng::Node* BuildPlayTableUI(eng::Node* parent) {
  const ui::PopupFrame f = ui::PanelPopup(parent, "PlayOnUI",
                                          {"UI/panel_wide", {640, 372, 0}, {1200, 640}, "Choose a Table",
                                           {0, -278, 0}, {600, 56}, 38, ui::kCream});
  eng::Node* root = f.root;
  eng::Node* p = f.panel;
  auto* ui = root->Add<PlayTableUI>();
  ui->_blurBG = f.group;
  ui::Picture(p, "CoinIcon", "UI/coin", {-520, -278, 0}, {44, 44});
  ui->balanceTxt = ui::Label(p, "Balance", "", {-420, -278, 0}, {160, 44}, 28, ui::kGold, true);
  ui->balanceTxt->align = eng::Text::Align::Left;
  ui->closeButton = ui::CloseButton(p, {548, -278, 0}, [ui] { ui->onCloseScreen(); });

  // The row of tables: a viewport that scrolls sideways over a laid-out row.
  eng::Node* viewport = p->AddChild("Row");
  viewport->localPosition = {0, -42, 0};
  viewport->size = {kRowWidth, kRowHeight};
  viewport->Add<eng::Image>()->color = {0, 0, 0, 0.18f};  // catches drags between buttons
  viewport->Get<eng::Image>()->cornerRadius = 24;
  auto* sv = viewport->Add<eng::ScrollView>();
  eng::Node* content = viewport->AddChild("Content");
  // With its pivot on the left edge, the content starts at the viewport's left side, -550, and
  // grows to the right as cells are added.
  content->pivot = {0, 0.5f};
  content->localPosition = {-kRowWidth / 2, 0, 0};
  content->size = {0, kRowHeight};
  auto* layout = content->Add<eng::LayoutGroup>();
  layout->vertical = false;
  layout->spacing = kCellSpacing;
  // Padding lets the first and the last table reach the centre.
  layout->paddingStart = layout->paddingEnd = kRowWidth / 2 - PlayBtnCell::kFullWidth / 2;
  sv->content = content;
  ui->row = sv;
  for (int i = 0; i < static_cast<int>(ui->bootList.size()); ++i)
    BuildTableButton(ui, content, viewport, i, ui->bootList[i]);
  // Gives the cells their first positions at full width, before any cell measures its distance.
  layout->Rebuild();

  // Target score options.
  ui::Label(p, "TargetCaption", "Target score", {-380, 196, 0}, {220, 40}, 26, ui::kCream, true);
  // With the extra 60 added below, the options start at -130 and follow every 170, clear of the
  // caption on their left.
  const float x0 = -190, step = 170;
  for (int i = 0; i < static_cast<int>(ui->endPoints.size()); ++i) {
    // Labels show the scores offered, in option order.
    auto opt = coinche::BuildTargetOption(p, i, ui->endPoints[i], {x0 + step * i + 60, 196, 0},
                                          [ui, i] { ui->SelecEndPoint(i); });
    // The two names differ by one letter: finalPoint holds the ticks that SelecEndPoint switches,
    // finalPoints the score labels.
    ui->finalPoint.push_back(opt.tick);
    ui->finalPoints.push_back(opt.label);
  }
  ui::Label(p, "Hint", "Drag the row to see every table", {0, 262, 0}, {600, 30}, 20,
            {1, 0.97f, 0.88f, 0.7f});
  return root;
}

}  // namespace

namespace coinche {

void OpenTableSelection(eng::Node* parent) {
  ui::OpenPopupOnce<PlayTableUI>(parent, GS::Inst ? GS::Inst->playOnPrefeb : templates::kPlayOn,
                                 BuildPlayTableUI, kScreenName);
}

}  // namespace coinche
