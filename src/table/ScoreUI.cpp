// The running score of a game: the table's four numbers with their count-up,
// and the full score card, one row per finished deal.
#include "table/ScoreUI.h"

#include <cmath>
#include <string>

#include <algorithm>

#include "hand/DistributUI.h"
#include "rules/Rules.h"
#include "platform/Log.h"
#include "platform/ScreenStack.h"
#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "state/Utilities.h"
#include "table/PlayUI.h"
#include "state/Templates.h"

ScoreUI* ScoreUI::Inst = nullptr;

namespace {

constexpr eng::Color kInk{0.16f, 0.14f, 0.12f, 1.f};
constexpr eng::Color kDone{0.12f, 0.62f, 0.22f, 1.f};
constexpr eng::Color kFailed{0.82f, 0.16f, 0.14f, 1.f};
// One score row's height. The scroll track is built from it as well: 9 visible rows * 34 = 306.
constexpr float kRowHeight = 34.f;
// Scale of the card while closed. BuildScoreUI starts it here and closing shrinks it back to here,
// so the next opening grows from the same size.
constexpr float kCardClosedScale = 0.2f;

// x counts from the middle of the row. The same values place the headings on the card and the
// texts in the rows, so a change here moves both together. Taken around their x, the widths run
// from -370 to 380, just inside the 760 wide row.
struct Column {
  const char* heading;
  float x, width;
};
constexpr Column kColumns[5] = {
    {"Contract by", -300, 140}, {"Contract", -140, 180}, {"Points", 30, 150}, {"Result", 170, 120}, {"Score", 305, 150}};

// Points into the live table model, so a caller reads the state of that moment. Null when there is
// no DistributUI; callers must test for it.
const TableModel* Model() { return DistributUI::Inst ? &DistributUI::Inst->model : nullptr; }

}  // namespace

// Rounds first and tests for zero afterwards, so 0.4 gives an empty text and 81.6 gives "82". A
// count-up from 0 therefore leaves the label blank until the value reaches 0.5.
std::string FormatHashHash(float value) {
  const long v = std::lround(value);
  return v == 0 ? std::string() : std::to_string(v);
}

// Counts one side's deal number from _from to _to in one second, quick at first and slowing toward
// the end. PointUpdate writes each step. Nothing is animated when that side has no label.
void ScoreUI::RoundPointUpdate(bool us, float _from, float _to) {
  isUS = us;
  eng::Text* t = us ? _usRoundPoint : _themRoundPoint;
  if (!t) return;
  // Each step names its own side, so two counts running at once never mix.
  GetWorld()
      .tweens.Value(t->GetNode(), _from, _to, 1.f,
                    [this, us](float v) {
                      isUS = us;
                      PointUpdate(v);
                    })
      .SetEase(eng::Ease::OutExpo)
      .SetOwner(this);
}

// Writes to the side isUS names at this moment, so the caller has to set isUS right before the
// call.
void ScoreUI::PointUpdate(float val) {
  if (eng::Text* t = isUS ? _usRoundPoint : _themRoundPoint) t->SetText(FormatHashHash(val));
}

// Adds the row of the deal just finished and brings the table's numbers up to date. It takes the
// last entry of the model's rows, so the deal must be stored there before this call. The row's
// texts are written once, here, from that entry.
void ScoreUI::SetScoreCard(bool isAttack, bool Result, bool roundFinished) {
  // Kept until the card closes: OnOpenFullScorecard raises scoreCardClosed then if this is set.
  isRoundFinished = roundFinished;
  const TableModel* m = Model();
  if (!m || m->rows.empty()) {
    eng::log::Error("the score card has no deal to show");
    return;
  }
  const ScoreRow& deal = m->rows.back();
  const ScoreCard& sc = m->score;

  eng::World& w = GetWorld();
  // Needs the template that BuildScoreUI registers. Without it, or without the parent node, row
  // stays null: an error is logged, and the numbers on the table are still updated below.
  eng::Node* row = _scorecellParent && w.HasTemplate(_scorePrefeb) ? w.Instantiate(_scorePrefeb, _scorecellParent)
                                                                   : nullptr;
  ScoreCell* cell = row ? row->Get<ScoreCell>() : nullptr;
  if (cell) {
    cell->_attackTxt->SetText(isAttack ? "Us" : "Them");
    cell->_contractTxt->SetText(rules::ContractCaption(deal));
    // The "Points" column shows the deal's tricks field, which ShowBreakdown splits into card
    // points and bonuses. The points field goes under "Score".
    cell->_pointsTxt->SetText(std::to_string(deal.tricks[0]) + " : " + std::to_string(deal.tricks[1]));
    cell->_resultTxt->SetText(Result ? "Done" : "Failed");
    cell->_resultOutline = Result ? kDone : kFailed;
    cell->_resultTxt->outlineColor = cell->_resultOutline;
    cell->_scoreTxt->SetText(std::to_string(deal.points[0]) + " : " + std::to_string(deal.points[1]));
    // Position of the deal in the model's rows, which is what ShowBreakdown takes when the row is
    // tapped.
    cell->rowIndex = static_cast<int>(m->rows.size()) - 1;
    // The newest deal is in view.
    ScrollTo(_scorecellParent->ChildCount() - kVisibleRows);
  } else {
    eng::log::Error("the score card has no row for the deal");
  }

  // The deal's two numbers go back to a plain "0" for the next deal, where FormatHashHash would
  // leave them blank. The totals come straight from the model, without a count-up.
  if (_usRoundPoint) _usRoundPoint->SetText("0");
  if (_themRoundPoint) _themRoundPoint->SetText("0");
  if (_usTotal) _usTotal->SetText(std::to_string(sc.usTotalPoint));
  if (_themTotal) _themTotal->SetText(std::to_string(sc.themTotalPoint));

  // A closed card opens by itself after a second, and OpenScoreCard asks for an advertisement on
  // the way. A card already open has just received its row, so here the advertisement depends on a
  // draw of 4 or less.
  if (!isScoreOpen) {
    Invoke("OpenScoreCard", 1.0, [this] {
      // Opened by the user meanwhile: it already shows the new row.
      if (!isScoreOpen) OpenScoreCard();
    });
  } else if (w.Stream("effects").Range(0, 9) <= 4) {
    if (GS::Inst && GS::Inst->hooks.advertising) GS::Inst->hooks.advertising->ShowInterstial();
  }
}

// Scrolls by whole rows, switching row nodes on and off. `first` may be out of range, since it is
// clamped to 0 .. n - 9: with 12 rows a request for 20 becomes 3, and with 5 rows any request
// becomes 0.
void ScoreUI::ScrollTo(int first) {
  if (!_scorecellParent) return;
  const int n = _scorecellParent->ChildCount();
  firstRow_ = std::clamp(first, 0, std::max(0, n - kVisibleRows));
  for (int i = 0; i < n; ++i) _scorecellParent->Child(i)->SetActive(i >= firstRow_ && i < firstRow_ + kVisibleRows);
  if (!_scrollBar) return;
  // Number of rows that do not fit. At zero or below the bar is hidden and the method ends, which
  // also keeps the division by hidden further down from dividing by zero.
  const int hidden = n - kVisibleRows;
  _scrollBar->GetNode()->SetActive(hidden > 0);
  if (hidden <= 0) return;
  // With 12 rows and firstRow_ at 1, hidden is 3, the handle takes 9 / 12 = 0.75 of the track and
  // v is 1 / 3.
  _scrollBar->handleSize = static_cast<float>(kVisibleRows) / static_cast<float>(n);
  const float v = static_cast<float>(firstRow_) / static_cast<float>(hidden);
  if (_scrollBar->value != v) {
    // The handler BuildScoreUI installs calls ScrollTo. It is set aside while the value changes,
    // so that this update does not come back in here through the bar, and is put back afterwards.
    auto keep = std::move(_scrollBar->onValueChanged);
    _scrollBar->SetValue(v);
    _scrollBar->onValueChanged = std::move(keep);
  }
  // The handle sits where the shown rows are among all of them.
  if (eng::Node* handle = _scrollBar->GetNode()->Find("Handle")) {
    // y grows downward from the middle of the track. With 12 rows the track is 306 and h is 229.5,
    // which leaves 76.5 to travel: v = 0 puts the handle's centre at -38.25 and v = 1 at 38.25,
    // flush with either end.
    const float track = _scrollBar->GetNode()->size.y;
    const float h = track * _scrollBar->handleSize;
    handle->size = {handle->size.x, h};
    handle->localPosition = {0, -track / 2 + h / 2 + (track - h) * v, 0};
  }
}

// Fills the one breakdown panel from the model's row and shows it; the same panel serves each
// deal. An index out of range closes it, which is how -1 works, and breakdownRow_ goes back to -1
// so the back key and the row taps know it is closed.
void ScoreUI::ShowBreakdown(int index) {
  const TableModel* m = Model();
  if (!m || index < 0 || index >= static_cast<int>(m->rows.size()) || !breakdown.root) {
    breakdownRow_ = -1;
    if (breakdown.root) breakdown.root->SetActive(false);
    GetWorld().MarkDirty();
    return;
  }
  breakdownRow_ = index;
  const ScoreRow& r = m->rows[index];
  const ScoreBreakdownView& v = breakdown;
  // A bonus belongs to one side at most: the side whose index equals the holder gets the points,
  // the other gets 0. A holder that is neither 0 nor 1 gives it to nobody.
  auto bonus = [](int side, int holder, int points) { return side == holder ? points : 0; };
  auto shown = [](int points) { return points ? std::to_string(points) : std::string("\u2013"); };
  for (int side = 0; side < 2; ++side) {
    const int last = bonus(side, r.lastTrickSide, rules::kLastTrickBonus);
    const int belote = bonus(side, r.beloteSide, rules::kBeloteBonus);
    const int capot = bonus(side, r.capotSide, rules::CapotBonus(m->deal.variant));
    // tricks already includes the bonuses, so the card points are what remains after taking them
    // off. A side with 100 in tricks and bonuses of 30 shows 70 on the first line and 100 on the
    // last. Bonus lines of zero show a dash, while the first and last lines print their zero.
    const int lines[5] = {r.tricks[side] - last - belote - capot, last, belote, capot, r.tricks[side]};
    for (int i = 0; i < 5; ++i)
      if (v.sides[i][side]) v.sides[i][side]->SetText(i == 0 || i == 4 ? std::to_string(lines[i]) : shown(lines[i]));
    if (v.score[side]) v.score[side]->SetText(std::to_string(r.points[side]));
  }
  if (v.title) v.title->SetText("Deal " + std::to_string(index + 1));
  if (v.contract)
    v.contract->SetText(std::to_string(r.value) + " " + rules::SuitName(r.suit) + " by " + (r.usHold ? "Us" : "Them") +
                        (r.made ? ": <color=#7BD88F>made</color>" : ": <color=#FF8A80>failed</color>"));
  // The caption tests surcoinched first, so a deal with both flags set is labelled surcoinched.
  const int times = rules::ContractMultiplier(r.coinched, r.surcoinched);
  if (v.multiplier)
    v.multiplier->SetText("\u00d7" + std::to_string(times) +
                          (r.surcoinched ? " (surcoinched)" : r.coinched ? " (coinched)" : ""));
  breakdown.root->SetActive(true);
  // The Close button is added to the card after the panel, so the panel has to be moved last to
  // lie on top.
  breakdown.root->SetAsLastSibling();
  GetWorld().MarkDirty();
}

// The automatic way in, run after SetScoreCard's delay: an advertisement first, then the card. The
// Score button calls OnOpenFullScorecard directly and skips this step.
void ScoreUI::OpenScoreCard() {
  if (GS::Inst) GS::Inst->hooks.advertising->ShowInterstial();
  OnOpenFullScorecard(true);
}

// Opens and closes the card. The flag, the screen stack and the input switches change at once,
// then fade and scale run for half a second. Repeating the current state leaves the stack alone
// but starts the tweens again.
void ScoreUI::OnOpenFullScorecard(bool isOpen) {
  if (!_fullscorecanvas || !_fullscorecard) return;
  // Read before the flag is overwritten. Push and pop depend on a real change of state, which
  // keeps them in pairs.
  const bool wasOpen = isScoreOpen;
  isScoreOpen = isOpen;
  // Off the stack as soon as it starts to close: the table takes touches again then.
  eng::ScreenStack& stack = GetWorld().screens;
  if (isOpen && !wasOpen)
    stack.PushPopup(
        "ScoreCard", this,
        [this] {
          // A deal's breakdown goes first, then the card.
          if (breakdownRow_ >= 0) {
            ShowBreakdown(-1);
            return true;
          }
          return eng::PressLikeFinger(GetWorld(), closeButton);
        },
        _fullscorecanvas->GetNode());
  else if (!isOpen && wasOpen)
    stack.Pop(this);
  // The "no deal" text shows while there are no rows; it is checked on each call because rows are
  // added between openings.
  if (_alertMsg) _alertMsg->SetActive(!_scorecellParent || _scorecellParent->ChildCount() == 0);
  _fullscorecanvas->interactable = isOpen;
  _fullscorecanvas->blocksInput = isOpen;
  // No banner over the open card; it comes back when the card closes.
  if (GS::Inst) GS::Inst->hooks.advertising->HideShowBanner(!isOpen);

  eng::World& w = GetWorld();
  eng::Node* layer = _fullscorecanvas->GetNode();
  // An opening can arrive while the card is still closing. The old tweens must go first, or two of
  // them would drive the same alpha and scale, and the end of the closing would hide the card
  // again.
  w.tweens.Cancel(layer);
  w.tweens.Cancel(_fullscorecard);
  if (isOpen) {
    // The card opens on its rows, without the breakdown that was up when it was last closed.
    ShowBreakdown(-1);
    layer->SetActive(true);
    layer->SetAsLastSibling();  // above whatever the table made since
    w.tweens.Value(layer, 0.f, 1.f, 0.5f, [this](float v) { AlphaUpdateScorecard(v); })
        .SetEase(eng::Ease::OutExpo)
        .SetOwner(this);
    w.tweens.Scale(_fullscorecard, {1, 1, 1}, 0.5f).SetEase(eng::Ease::OutExpo).SetOwner(this);
    // 0.6 s is just past the 0.5 s tweens, so the card is at full size by then.
    Invoke("ScoreMoment", 0.6, [this] { GetWorld().Moment("score_card"); });
  } else {
    w.tweens.Value(layer, 1.f, 0.f, 0.5f, [this](float v) { AlphaUpdateScorecard(v); })
        .SetEase(eng::Ease::OutExpo)
        .SetOwner(this);
    w.tweens.Scale(_fullscorecard, {kCardClosedScale, kCardClosedScale, kCardClosedScale}, 0.5f)
        .SetEase(eng::Ease::OutExpo)
        .SetOwner(this)
        .OnComplete([this] { CompleteClose(); });
    // Raised as the closing starts, without waiting for the fade. The flag is cleared before the
    // call, so one finished round raises the event once, and closing a card the user opened in
    // mid-deal raises nothing.
    if (isRoundFinished) {
      isRoundFinished = false;
      if (PlayUI* table = PlayUI::Inst) table->scoreCardClosed.Raise();
    }
  }
}

void ScoreUI::OnCloseBtnClick() {
  OnBtnClickSound();
  OnOpenFullScorecard(false);
}

void ScoreUI::OnBtnClickSound() {
  if (GS::Inst) GS::Inst->PlaySFX(0);
}

// Runs when the closing tween is done. Switching the layer off earlier would cut the fade short.
void ScoreUI::CompleteClose() {
  if (_fullscorecanvas) _fullscorecanvas->GetNode()->SetActive(false);
}

void ScoreUI::AlphaUpdateScorecard(float val) {
  if (_fullscorecanvas) _fullscorecanvas->alpha = val;
}

namespace coinche {

namespace {

// Builds an empty row; SetScoreCard writes its texts and rowIndex afterwards. The tap handler
// therefore reads rowIndex when tapped, not when built.
eng::Node* BuildScoreRow(eng::Node* parent) {
  eng::Node* row = parent->AddChild("ScoreCell");
  row->size = {760, kRowHeight};
  auto* cell = row->Add<ScoreCell>();
  // The whole row takes the tap that opens its breakdown.
  ui::Picture(row, "Stripe", "", {0, 0, 0}, {760, kRowHeight - 4}, {0.35f, 0.3f, 0.2f, 0.08f});
  auto* tap = row->Add<eng::Button>();
  tap->pressScale = 1.f;
  tap->onClick = [cell] {
    if (ScoreUI* s = ScoreUI::Inst) {
      s->OnBtnClickSound();
      // A second tap on the same row closes its breakdown; a tap on another row switches to that
      // deal.
      s->ShowBreakdown(s->BreakdownShown() == cell->rowIndex ? -1 : cell->rowIndex);
    }
  };
  eng::Text* texts[5];
  for (int i = 0; i < 5; ++i) {
    texts[i] = ui::Label(row, kColumns[i].heading, "", {kColumns[i].x, 0, 0}, {kColumns[i].width, kRowHeight}, 21,
                         kInk, i == 3);
    texts[i]->shadowColor = {0, 0, 0, 0};
  }
  // The result stays white on every row; SetScoreCard puts the green or red in its outline.
  texts[3]->color = eng::Color::White();
  cell->_attackTxt = texts[0];
  cell->_contractTxt = texts[1];
  cell->_pointsTxt = texts[2];
  cell->_resultTxt = texts[3];
  cell->_scoreTxt = texts[4];
  return row;
}

// The breakdown: a dark card over the rows, one line a part of the points
// column, then the contract, its multiplier and the deal's score.
void BuildBreakdown(eng::Node* card, ScoreUI* score) {
  constexpr eng::Color kSoft{1.f, 0.97f, 0.88f, 0.78f};
  eng::Image* panel = ui::Picture(card, "Breakdown", "", {0, 10, 0}, {560, 350}, {0.09f, 0.25f, 0.16f, 0.97f});
  panel->cornerRadius = 22;
  eng::Node* p = panel->GetNode();
  auto* away = p->Add<eng::Button>();  // a tap on it puts it away
  away->pressScale = 1.f;
  away->onClick = [score] {
    score->OnBtnClickSound();
    score->ShowBreakdown(-1);
  };
  ScoreBreakdownView& v = score->breakdown;
  // ShowBreakdown takes a null root to mean that the panel was not built.
  v.root = p;
  v.title = ui::Label(p, "Title", "", {0, -148, 0}, {500, 34}, 26, ui::kGold, true);
  constexpr float kLabelX = -120, kUsX = 110, kThemX = 210, kTop = -104, kLine = 30;
  ui::Label(p, "HeadUs", "Us", {kUsX, kTop, 0}, {90, 26}, 18, kSoft, true);
  ui::Label(p, "HeadThem", "Them", {kThemX, kTop, 0}, {90, 26}, 18, kSoft, true);
  const char* const kParts[5] = {"Card points", "Last trick", "Belote", "Capot", "Points"};
  for (int i = 0; i < 5; ++i) {
    // The lines fall at y -74, -44, -14 and 16. The sum gets 8 extra and lands at 54, which leaves
    // room for the thin rule at 37.
    const float y = kTop + kLine * (i + 1) + (i == 4 ? 8 : 0);
    if (i == 4)
      ui::Picture(p, "Sum", "", {60, y - kLine / 2 - 2, 0}, {360, 1.5f}, {1, 0.97f, 0.88f, 0.4f})->raycastTarget = false;
    eng::Text* label = ui::Label(p, std::string("Part") + kParts[i], kParts[i], {kLabelX, y, 0}, {240, 28}, 20,
                                 ui::kCream, i == 4);
    label->align = eng::Text::Align::Left;
    for (int side = 0; side < 2; ++side)
      v.sides[i][side] = ui::Label(p, std::string(kParts[i]) + (side ? "Them" : "Us"), "", {side ? kThemX : kUsX, y, 0},
                                   {90, 28}, 20, eng::Color::White(), i == 4);
  }
  // The lower block starts at -104 + 180 + 16 = 92, with the multiplier at 122 and the deal score
  // at 158, inside the panel's half height of 175.
  const float low = kTop + kLine * 6 + 16;
  eng::Text* c = ui::Label(p, "ContractHead", "Contract", {kLabelX, low, 0}, {240, 28}, 20, ui::kCream);
  c->align = eng::Text::Align::Left;
  v.contract = ui::Label(p, "Contract", "", {-100, low, 0}, {370, 28}, 20, eng::Color::White(), true);
  v.contract->align = eng::Text::Align::Left;
  // With the pivot on the left edge, x = -100 is where the text begins.
  v.contract->GetNode()->pivot = {0, 0.5f};
  eng::Text* m = ui::Label(p, "MultiplierHead", "Multiplier", {kLabelX, low + kLine, 0}, {240, 28}, 20, ui::kCream);
  m->align = eng::Text::Align::Left;
  v.multiplier = ui::Label(p, "Multiplier", "", {-100, low + kLine, 0}, {370, 28}, 20, eng::Color::White(), true);
  v.multiplier->align = eng::Text::Align::Left;
  v.multiplier->GetNode()->pivot = {0, 0.5f};
  eng::Text* d = ui::Label(p, "ScoreHead", "Deal score", {kLabelX, low + 2 * kLine + 6, 0}, {240, 28}, 21,
                           ui::kGold, true);
  d->align = eng::Text::Align::Left;
  for (int side = 0; side < 2; ++side)
    v.score[side] = ui::Label(p, side ? "ScoreThem" : "ScoreUs", "", {side ? kThemX : kUsX, low + 2 * kLine + 6, 0},
                              {90, 28}, 22, ui::kGold, true);
  p->SetActive(false);
}

}  // namespace

// Builds the score parts in their closed state and hands their nodes to the ScoreUI. It must run
// before the first SetScoreCard, which needs both the row template and the rows' parent.
void BuildScoreUI(eng::Node* tableRoot) {
  eng::World* w = tableRoot->GetWorld();
  if (w) w->RegisterTemplate(templates::kScoreCell, BuildScoreRow);

  eng::Node* root = tableRoot->AddChild("Score");
  auto* score = root->Add<ScoreUI>();

  // The four small numbers, top left beside the back button.
  eng::Image* plate = ui::Picture(root, "Board", "UI/seat_panel", {236, 60, 0}, {220, 100});
  eng::Node* board = plate->GetNode();
  const eng::Color soft{1.f, 0.97f, 0.88f, 0.75f};
  ui::Label(board, "DealHead", "Deal", {15, -32, 0}, {60, 20}, 15, soft);
  ui::Label(board, "TotalHead", "Total", {75, -32, 0}, {70, 20}, 15, soft);
  ui::Label(board, "Us", "Us", {-65, -4, 0}, {80, 28}, 21, ui::kCream, true);
  ui::Label(board, "Them", "Them", {-65, 28, 0}, {80, 28}, 21, ui::kCream, true);
  score->_usRoundPoint = ui::Label(board, "UsDeal", "0", {15, -4, 0}, {60, 28}, 21, eng::Color::White(), true);
  score->_themRoundPoint = ui::Label(board, "ThemDeal", "0", {15, 28, 0}, {60, 28}, 21, eng::Color::White(), true);
  score->_usTotal = ui::Label(board, "UsTotal", "0", {75, -4, 0}, {70, 28}, 21, ui::kGold, true);
  score->_themTotal = ui::Label(board, "ThemTotal", "0", {75, 28, 0}, {70, 28}, 21, ui::kGold, true);

  score->openButton = ui::ButtonWith(root, "ScoreButton", "UI/btn_blue", "Score", {180, 136, 0}, {106, 40},
                                     [score] {
                                       score->OnBtnClickSound();
                                       score->OnOpenFullScorecard(true);
                                     },
                                     20);

  // The full card, hidden until opened; its dimmer keeps touches off the table.
  eng::FadingGroup* layer = ui::Dimmer(tableRoot, 0.6f);
  layer->GetNode()->name = "FullScore";
  // Alpha, input and the inactive node at the end match what a finished close leaves behind, so
  // the first opening runs like any later one.
  layer->alpha = 0;
  layer->interactable = false;
  layer->blocksInput = false;
  score->_fullscorecanvas = layer;

  eng::Image* card = ui::Picture(layer->GetNode(), "Card", "UI/panel", {640, 360, 0}, {820, 540});
  eng::Node* c = card->GetNode();
  c->localScale = {kCardClosedScale, kCardClosedScale, kCardClosedScale};
  score->_fullscorecard = c;
  ui::Label(c, "Header", "Score", {0, -228, 0}, {400, 50}, 34, eng::Color::White(), true);
  for (const Column& col : kColumns) {
    eng::Text* t = ui::Label(c, std::string("Head") + col.heading, col.heading, {col.x, -165, 0}, {col.width, 30},
                             19, {0.14f, 0.36f, 0.22f, 1.f}, true);
    t->shadowColor = {0, 0, 0, 0};
  }
  ui::Picture(c, "Rule", "", {0, -146, 0}, {760, 2}, {0.14f, 0.36f, 0.22f, 0.5f})->raycastTarget = false;

  eng::Node* rows = c->AddChild("Rows");
  rows->localPosition = {0, -140, 0};
  // The pivot is on the top edge, so the rows grow downward from -140. Nine of them end at 166,
  // above the Close button, whose top is at 192.
  rows->pivot = {0.5f, 0.f};
  rows->size = {760, 0};
  auto* layout = rows->Add<eng::LayoutGroup>();
  layout->vertical = true;
  layout->spacing = 0;
  score->_scorecellParent = rows;

  // Older deals scroll: a bar beside the rows, shown once they do not all fit.
  eng::Image* bar = ui::Picture(c, "Scroll", "", {392, -140 + ScoreUI::kVisibleRows * kRowHeight / 2, 0},
                                {12, ScoreUI::kVisibleRows * kRowHeight}, {0.14f, 0.36f, 0.22f, 0.18f});
  bar->cornerRadius = 6;
  auto* scroll = bar->GetNode()->Add<eng::ScrollBar>();
  eng::Image* handle = ui::Picture(bar->GetNode(), "Handle", "", {0, 0, 0}, {12, 60}, {0.14f, 0.36f, 0.22f, 0.75f});
  handle->cornerRadius = 6;
  handle->raycastTarget = false;
  scroll->onValueChanged = [score](float v) {
    // Turns the bar's 0 .. 1 into a first row. With 12 rows hidden is 3, so 0.5 gives lround(1.5)
    // = 2, and ScrollTo then snaps the bar to 2 / 3.
    const int hidden = (score->_scorecellParent ? score->_scorecellParent->ChildCount() : 0) - ScoreUI::kVisibleRows;
    score->ScrollTo(static_cast<int>(std::lround(v * static_cast<float>(std::max(0, hidden)))));
  };
  score->_scrollBar = scroll;
  bar->GetNode()->SetActive(false);

  eng::Text* empty = ui::Label(c, "Empty", "No deal finished yet.", {0, 10, 0}, {600, 40}, 24, kInk);
  empty->shadowColor = {0, 0, 0, 0};
  score->_alertMsg = empty->GetNode();

  // On the card's green band, under its heading.
  ui::Label(c, "Hint", "Tap a deal to see how it was scored", {0, -193, 0}, {600, 22}, 16,
            {1.f, 0.97f, 0.88f, 0.8f});
  BuildBreakdown(c, score);

  score->closeButton = ui::ButtonWith(c, "Close", "UI/btn_red", "Close", {0, 222, 0}, {200, 60},
                                      [score] { score->OnCloseBtnClick(); },
                                      24);
  layer->GetNode()->SetActive(false);
}

}  // namespace coinche
