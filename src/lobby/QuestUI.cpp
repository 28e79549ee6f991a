/*
 * Lists the quests of one tab and pays out a claim. Choosing a tab rebuilds the rows from
 * QuestManager's list, and each row keeps a pointer to its quest in that list, so edits made here
 * change the real data. A press on a claim button goes from the row to QuestUI::onCollect, which
 * marks, stores and pays the quest before closing the screen. Closing is one way: closing_ blocks
 * a repeat, the group fades, and CloseScreen destroys the node.
 */
#include "lobby/QuestUI.h"

#include "platform/Log.h"
#include "platform/ScreenStack.h"
#include "platform/World.h"
#include "quests/QuestManager.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "state/Payouts.h"
#include "state/Templates.h"

QuestUI* QuestUI::Inst = nullptr;

namespace {
constexpr const char* kScreenName = "QuestUI";
constexpr float kRowHeight = 78;
constexpr float kRowWidth = 900;
}  // namespace

// ---- A row ----

float Questcell::Fill(int64_t done, int64_t target) {
  // Integer division cuts the percentage down, so 2 of 3 gives 66 and a fill of 0.66, and the bar
  // is full only when the target is reached. The zero test prevents a division by zero.
  if (target == 0) return 0;
  return static_cast<float>(done * 100 / target) / 100.f;
}

// Refreshes a row from its quest and may change the quest as well. A milestone goes through
// UpdateCompletedQuest first, so the name, target and bonus read below are those that follow the
// update.
void Questcell::SetData(Quest& quest, bool isDaily, bool /*isEven*/) {
  if (!isDaily) QuestManager::UpdateCompletedQuest(quest);
  // Points into QuestManager's vector. Adding or removing quests while rows are up could leave
  // this pointer dangling.
  _quest = &quest;
  GS* gs = GS::Inst;
  auto fmt = [gs](int64_t v) { return gs ? gs->FormatNumber(v) : std::to_string(v); };
  NameText->SetText(quest.Name);
  // The cap is written back to the quest, not just shown: 7 of 5 becomes 5 of 5 in the data
  // itself.
  if (quest.AchievedValue > quest.TargetValue) quest.AchievedValue = quest.TargetValue;
  ProgressText->SetText(fmt(quest.AchievedValue) + " / " + fmt(quest.TargetValue));
  BonusText->SetText(fmt(quest.Bonus));
  progressImage->fillAmount = Fill(quest.AchievedValue, quest.TargetValue);
  if (quest.isCompleted) {
    claimBtnTxt->SetText("CLAIMED");
    _claimBtn->interactable = false;
  } else {
    claimBtnTxt->SetText("CLAIM");
    _claimBtn->interactable = quest.AchievedValue >= quest.TargetValue;
  }
  // Only a claim that can be made looks like a button to press.
  if (auto* img = _claimBtn->GetNode()->Get<eng::Image>())
    img->picture =
        GetWorld().resources.Load(_claimBtn->interactable ? "UI/btn_green" : "UI/btn_grey");
  GetWorld().MarkDirty();
}

// The row pays nothing itself; the screen decides, since it knows whether another claim or a close
// is under way.
void Questcell::collect() {
  if (GS::Inst) GS::Inst->PlaySFX(0);
  if (QuestUI::Inst && _quest) QuestUI::Inst->onCollect(*_quest);
}

// ---- The screen ----

void QuestUI::Start() {
  isAnimStated = true;
  ui::FadeGroup(this, _blurBG, 0, 1, 0.6f);
  SelectButtons(1);
  Invoke(
      "OnAnimCompleted", 0.6, [this] { OnAnimCompleted(); }, true);
}

void QuestUI::onBtnClick(const std::string& str) {
  if (str == "daily") SelectButtons(1);
  if (str == "milestone") SelectButtons(0);
}

void QuestUI::SelectButtons(int value) {
  // The shown tab is the one whose button is disabled. DailyShown reads that state back, so both
  // flags must be set before setData picks a list.
  btnDaily->interactable = value == 0;
  btnMileStone->interactable = value == 1;
  // The tab shown is the lit one.
  for (eng::Button* b : {btnDaily, btnMileStone})
    if (auto* img = b->GetNode()->Get<eng::Image>())
      img->picture = GetWorld().resources.Load(b->interactable ? "UI/btn_grey" : "UI/btn_gold");
  setData();
}

void QuestUI::setData() {
  // Destroyed rows may linger for a while, which is why Rows skips those pending; clearing the
  // list at once keeps them out of the new layout.
  for (eng::Node* n : objsList) GetWorld().Destroy(n);
  objsList.clear();
  QuestManager* qm = QuestManager::Inst;
  if (!qm) return;
  const bool daily = DailyShown();
  std::vector<Quest>& list = daily ? qm->DailyQuests : qm->AchivementQuests;
  for (size_t i = 0; i < list.size(); ++i) {
    eng::Node* row = questParent->AddChild("Row" + std::to_string(i));
    row->size = {kRowWidth, kRowHeight - 8};
    // Each row is centred in its slot: row 0 at 39, row 1 at 117. The plate is 8 shorter than the
    // slot, which leaves the gap between rows.
    row->localPosition = {0, kRowHeight * (static_cast<float>(i) + 0.5f), 0};
    auto* cell = row->Add<Questcell>();
    ui::Picture(row, "Plate", "UI/seat_panel", {0, 0, 0}, {kRowWidth, kRowHeight - 8})
        ->raycastTarget = false;
    cell->NameText = ui::Label(row, "Name", "", {-300, 0, 0}, {270, 40}, 26, ui::kCream, true);
    cell->NameText->align = eng::Text::Align::Left;
    ui::Picture(row, "Track", "UI/slider_track", {-20, 12, 0}, {220, 18})->raycastTarget = false;
    cell->progressImage = ui::Picture(row, "Bar", "UI/slider_fill", {-20, 12, 0}, {220, 18});
    cell->progressImage->raycastTarget = false;
    cell->progressImage->fill = eng::Image::Fill::Horizontal;
    cell->ProgressText =
        ui::Label(row, "Progress", "", {-20, -14, 0}, {220, 28}, 20, eng::Color::White());
    ui::Picture(row, "Coin", "UI/coin", {130, 0, 0}, {34, 34})->raycastTarget = false;
    cell->BonusText = ui::Label(row, "Bonus", "", {210, 0, 0}, {120, 36}, 26, ui::kGold, true);
    cell->BonusText->align = eng::Text::Align::Left;
    cell->_claimBtn = ui::ButtonWith(row, "Claim", "UI/btn_green", "", {360, 0, 0}, {170, 58},
                                     [cell] { cell->collect(); });
    cell->claimBtnTxt = ui::Label(cell->_claimBtn->GetNode(), "Caption", "", {0, -2, 0}, {160, 40},
                                  24, eng::Color::White(), true);
    objsList.push_back(row);
    // Must come last, because SetData writes to the texts, bar and button created above without
    // testing them for null.
    cell->SetData(list[i], daily, false);
  }
  // The list grows with its rows: four rows make it 312 high, none make it 0.
  questParent->size = {questParent->size.x, kRowHeight * static_cast<float>(objsList.size())};
  GetWorld().MarkDirty();
}

std::vector<Questcell*> QuestUI::Rows() const {
  std::vector<Questcell*> out;
  for (eng::Node* n : objsList)
    if (!n->PendingDestroy()) out.push_back(n->Get<Questcell>());
  return out;
}

void QuestUI::onCollect(Quest& quest) {
  // Checked again here: a row left over from an older list must not pay twice.
  if (closing_ || tmp_quest || !quest.Pending()) {
    eng::log::Info("quest claim refused: " + std::string(!quest.Pending() ? "not ready or already claimed"
                                                                            : "the screen is closing"));
    return;
  }
  quest.isCompleted = true;
  // Doubles as the mark of a claim: it refuses a second one on this visit and keeps CloseScreen
  // from showing an interstitial.
  tmp_quest = &quest;
  // The claimed flag and the bonus go to the store in the one flush of the credit, now: a close
  // at any moment after the tap has paid the quest once and shows it claimed.
  if (QuestManager::Inst) QuestManager::Inst->WriteData();
  // The dashboard, when it is up, shows the coins arriving.
  if (GS::Inst) payouts::GrantReward(*GS::Inst, quest.Bonus, "quest");
  onCloseScreen();
}

void QuestUI::onCloseScreen() {
  if (closing_) return;
  closing_ = true;
  if (GS::Inst) GS::Inst->PlaySFX(0);
  // The screen leaves the stack and stops taking presses before the fade begins; the node itself
  // lives on until the fade's callback.
  GetWorld().screens.Pop(this);
  _blurBG->interactable = false;
  ui::FadeGroup(this, _blurBG, _blurBG->alpha, 0, 0.6f, 0, [this] { CloseScreen(); });
}

void QuestUI::CloseScreen() {
  // A claim was paid at its tap, with the coin flight's own offer after it; a visit
  // without one may end on an interstitial.
  GS* gs = GS::Inst;
  // The random draw comes last in the test, so a visit with a claim uses no number from the
  // stream. Values 0 to 4 pass, about half of the draws.
  if (!tmp_quest && gs && GetWorld().Stream("lobby").Range(0, 9) <= 4)
    gs->hooks.advertising->ShowInterstial();
  GetWorld().Destroy(GetNode());
}

void QuestUI::ValueUpdateAlpha(float val) {
  _blurBG->alpha = val;
  GetWorld().MarkDirty();
}

void QuestUI::OnAnimCompleted() {
  isAnimStated = false;
}

// ---- Layout ----

namespace {

eng::Node* BuildQuests(eng::Node* parent) {
  const ui::PopupFrame f = ui::PanelPopup(
      parent, "QuestUI", {"UI/panel_help", {640, 372, 0}, {1100, 620}, "Quests", {0, -258, 0}, {400, 56}});
  eng::Node* root = f.root;
  eng::Node* p = f.panel;
  auto* q = root->Add<QuestUI>();
  q->_blurBG = f.group;
  q->btnDaily = ui::ButtonWith(p, "Daily", "UI/btn_gold", "Daily", {-130, -188, 0}, {230, 64},
                               [q] { q->onBtnClick("daily"); });
  q->btnMileStone = ui::ButtonWith(p, "Milestone", "UI/btn_gold", "Milestones", {130, -188, 0},
                                   {230, 64}, [q] { q->onBtnClick("milestone"); });
  q->questParent = p->AddChild("List");
  // The height starts at 0 and is set by setData once the rows are known.
  q->questParent->size = {kRowWidth, 0};
  q->questParent->localPosition = {0, -140, 0};
  q->closeButton = ui::CloseButton(p, {518, -278, 0}, [q] { q->onCloseScreen(); });
  return root;
}

}  // namespace

namespace coinche {

void OpenQuests(eng::Node* parent) {
  // Without a game state the default template name is used, so the screen can still be opened.
  ui::OpenPopupOnce<QuestUI>(parent, GS::Inst ? GS::Inst->questPopup : templates::kQuests, BuildQuests,
                             kScreenName);
}

}  // namespace coinche
