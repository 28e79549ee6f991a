/*
 * Shows the player's reported balances on one tab and progress toward five win-count achievements
 * on the other. BuildLeaderboard creates the widgets with the changing texts blank;
 * OpenLeaderboard then hands in the board and its id, which must be there by the time Start runs
 * for figures to appear. Start opens the first tab through ShowTab, and each tab change calls
 * Refresh, which reads the board and GS anew and fills both tabs. Closing goes through
 * onCloseScreen, which fades the popup and destroys it.
 */
#include "screens/LeaderboardUI.h"

#include <algorithm>

#include "platform/ScreenStack.h"
#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/GPGSIds.h"
#include "state/GS.h"
#include "state/Templates.h"
#include "state/GamesBoard.h"

LeaderboardUI* LeaderboardUI::Inst = nullptr;

namespace {
constexpr const char* kScreenName = "LeaderboardUI";
constexpr float kRowHeight = 80;
constexpr float kRowWidth = 940;
const eng::Color kMuted{0.72f, 0.74f, 0.78f, 1};
const eng::Color kGreen{0.55f, 0.95f, 0.45f, 1};
}  // namespace

// Order matters: entry i pairs with rows[i] and with the picture UI/medal_i. The static list is
// built on the first call and lives until the program ends, so the returned reference stays valid.
const std::array<LeaderboardUI::AchievementInfo, 5>& LeaderboardUI::Achievements() {
  static const std::array<AchievementInfo, 5> kList{{
      {GPGSIds::achievement_beginner, "Beginner", 3},
      {GPGSIds::achievement_intermediate, "Intermediate", 6},
      {GPGSIds::achievement_master, "Master", 11},
      {GPGSIds::achievement_intermediate_master, "Intermediate Master", 16},
      {GPGSIds::achievement_king, "King", 21},
  }};
  return kList;
}

void LeaderboardUI::Start() {
  ui::FadeGroup(this, _blurBG, 0, 1, 0.5f);
  ShowTab(0);
}

// Takes 0 or 1; another number would hide both pages. The shown tab's button is made
// non-interactable, and that flag then picks the gold picture for it and grey for the other.
void LeaderboardUI::ShowTab(int tab) {
  boardPage->SetActive(tab == 0);
  achievementsPage->SetActive(tab == 1);
  boardTab->interactable = tab != 0;
  achievementsTab->interactable = tab != 1;
  // The tab shown is the lit one.
  for (eng::Button* b : {boardTab, achievementsTab})
    if (auto* img = b->GetNode()->Get<eng::Image>())
      img->picture = GetWorld().resources.Load(b->interactable ? "UI/btn_grey" : "UI/btn_gold");
  Refresh();
}

void LeaderboardUI::Refresh() {
  GS* gs = GS::Inst;
  auto fmt = [gs](int64_t v) { return gs ? gs->FormatNumber(v) : std::to_string(v); };
  if (gs) {
    avatar->picture = gs->profile_pic;
    playerName->SetText(gs->FilterTxt(gs->myProfile.username, 16));
  }
  // Without a board a default score stands in, so Refresh can run before one is set.
  const LeaderboardScore score = board ? board->Score(boardId) : LeaderboardScore{};
  emptyText->GetNode()->SetActive(!score.reported);
  // The parent is the box Figure makes, so plate, caption and coin go with the numbers. Each box
  // is switched twice, to the same state, since its two labels share it.
  for (eng::Text* t : {bestText, bestWhen, latestText, latestWhen})
    t->GetNode()->Parent()->SetActive(score.reported);
  if (score.reported) {
    bestText->SetText(fmt(score.best));
    bestWhen->SetText(score.bestAt);
    latestText->SetText(fmt(score.latest));
    latestWhen->SetText(score.latestAt);
  }
  const int won = gs ? gs->myProfile.gameWon : 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const AchievementInfo& info = Achievements()[i];
    const AchievementState state = board ? board->Achievement(info.id) : AchievementState{};
    Row& r = rows[i];
    r.name->SetText(info.name);
    r.goal->SetText("Win " + std::to_string(info.wins) + " games");
    // With 8 games won the Intermediate row reads 6 / 6 and the Master row 8 / 11, its bar at
    // about 0.73 while locked.
    const int shown = std::clamp(won, 0, info.wins);
    r.progress->SetText(std::to_string(shown) + " / " + std::to_string(info.wins));
    // The unlocked state comes from the board, not from the win count: an unlocked row has a full
    // bar even if the count is lower, and a row at 6 / 6 stays LOCKED until the board says
    // otherwise.
    r.bar->fillAmount =
        state.unlocked ? 1.f : static_cast<float>(shown) / static_cast<float>(info.wins);
    r.lock->SetActive(!state.unlocked);
    r.medal->color = state.unlocked ? eng::Color::White() : eng::Color{0.45f, 0.45f, 0.5f, 0.75f};
    if (state.unlocked) {
      // substr(0, 10) keeps at most ten characters and takes a shorter or empty string without
      // throwing.
      r.state->SetText("UNLOCKED\n" + state.unlockedAt.substr(0, 10));
      r.state->color = kGreen;
    } else {
      r.state->SetText("LOCKED");
      r.state->color = kMuted;
    }
  }
  GetWorld().MarkDirty();
}

void LeaderboardUI::onCloseScreen() {
  if (closing_) return;
  closing_ = true;
  if (GS::Inst) GS::Inst->PlaySFX(0);
  GetWorld().screens.Pop(this);
  _blurBG->interactable = false;
  // Fading from the current alpha avoids a jump when the screen is closed during its opening fade;
  // the node is destroyed in the callback, after the fade.
  ui::FadeGroup(this, _blurBG, _blurBG->alpha, 0, 0.4f, 0,
                [this] { GetWorld().Destroy(GetNode()); });
}

// ---- Layout ----

namespace {

// A framed figure: a caption over a big gold number and the date it was reached.
void Figure(eng::Node* page, const std::string& name, const std::string& caption, float x,
            eng::Text** value, eng::Text** when) {
  // Both labels must stay direct children of this box, because Refresh hides the figure through
  // their Parent().
  eng::Node* box = page->AddChild(name);
  box->localPosition = {x, 60, 0};
  ui::Picture(box, "Plate", "UI/seat_panel", {0, 0, 0}, {340, 190}, {1, 1, 1, 0.95f})
      ->raycastTarget = false;
  ui::Label(box, "Caption", caption, {0, -62, 0}, {320, 36}, 24, ui::kCream, true);
  ui::Picture(box, "Coin", "UI/coin", {-130, 0, 0}, {44, 44})->raycastTarget = false;
  *value = ui::Label(box, "Value", "", {24, 0, 0}, {260, 60}, 44, ui::kGold, true);
  *when = ui::Label(box, "When", "", {0, 60, 0}, {320, 30}, 20, kMuted);
}

eng::Node* BuildLeaderboard(eng::Node* parent) {
  const ui::PopupFrame f = ui::PanelPopup(parent, "LeaderboardUI",
                                          {"UI/panel_help", {640, 372, 0}, {1100, 620}, "Leaderboard",
                                           {0, -258, 0}, {500, 56}});
  eng::Node* root = f.root;
  eng::Node* p = f.panel;
  auto* v = root->Add<LeaderboardUI>();
  v->_blurBG = f.group;
  v->boardTab = ui::ButtonWith(p, "BoardTab", "UI/btn_gold", "Leaderboard", {-140, -188, 0},
                               {250, 64}, [v] { v->ShowTab(0); });
  v->achievementsTab = ui::ButtonWith(p, "AchievementsTab", "UI/btn_gold", "Achievements",
                                      {140, -188, 0}, {250, 64}, [v] { v->ShowTab(1); });

  // The board: the player's row, then the cup beside the two balances.
  eng::Node* board = v->boardPage = p->AddChild("Board");
  ui::Picture(board, "PlayerPlate", "UI/seat_panel", {0, -100, 0}, {940, 76}, {1, 1, 1, 0.95f})
      ->raycastTarget = false;
  ui::Label(board, "Rank", "#1", {-410, -100, 0}, {90, 50}, 36, ui::kGold, true);
  ui::Picture(board, "Frame", "UI/portrait_frame", {-320, -100, 0}, {66, 66})->raycastTarget =
      false;
  v->avatar = ui::Picture(board, "Avatar", "", {-320, -100, 0}, {54, 54});
  v->avatar->raycastTarget = false;
  v->playerName = ui::Label(board, "Name", "", {-50, -100, 0}, {420, 44}, 30, ui::kCream, true);
  v->playerName->align = eng::Text::Align::Left;
  ui::Label(board, "You", "YOU", {400, -100, 0}, {120, 40}, 24, kMuted, true);
  ui::Picture(board, "Glow", "UI/glow", {-385, 70, 0}, {300, 260}, {1, 0.85f, 0.3f, 0.55f})
      ->raycastTarget = false;
  ui::Picture(board, "Trophy", "UI/trophy", {-385, 60, 0}, {170, 170})->raycastTarget = false;
  // The plates are 340 wide, so centres at -35 and 325 leave 20 between them. The empty text below
  // lies over the same area and is shown in their place.
  Figure(board, "Best", "BEST BALANCE", -35, &v->bestText, &v->bestWhen);
  Figure(board, "Latest", "LATEST BALANCE", 325, &v->latestText, &v->latestWhen);
  v->emptyText = ui::Label(board, "Empty",
                           "No balance reported yet: it is sent each time the dashboard shows it.",
                           {175, 60, 0}, {640, 120}, 28, ui::kCream);
  v->emptyText->wrap = true;
  ui::Label(board, "Note", "Your balance is sent here each time the dashboard shows it.",
            {0, 210, 0}, {800, 30}, 20, kMuted);

  // The achievements: one row each, medal, name, goal, bar and state.
  eng::Node* list = v->achievementsPage = p->AddChild("Achievements");
  list->localPosition = {0, -140, 0};
  for (int i = 0; i < 5; ++i) {
    eng::Node* row = list->AddChild("Row" + std::to_string(i));
    row->size = {kRowWidth, kRowHeight - 8};
    // Each row is centred in an 80-high slot: 40 for the first, 360 for the last. Its own height
    // of 72 leaves a gap of 8.
    row->localPosition = {0, kRowHeight * (static_cast<float>(i) + 0.5f), 0};
    LeaderboardUI::Row& r = v->rows[static_cast<size_t>(i)];
    ui::Picture(row, "Plate", "UI/seat_panel", {0, 0, 0}, {kRowWidth, kRowHeight - 8})
        ->raycastTarget = false;
    r.medal = ui::Picture(row, "Medal", "UI/medal_" + std::to_string(i), {-420, -2, 0}, {68, 68});
    r.medal->raycastTarget = false;
    eng::Image* lock = ui::Picture(row, "Lock", "UI/icon_lock", {-396, 14, 0}, {40, 40});
    lock->raycastTarget = false;
    r.lock = lock->GetNode();
    r.name = ui::Label(row, "Name", "", {-220, -12, 0}, {300, 36}, 26, ui::kCream, true);
    r.name->align = eng::Text::Align::Left;
    r.goal = ui::Label(row, "Goal", "", {-220, 18, 0}, {300, 26}, 19, kMuted);
    r.goal->align = eng::Text::Align::Left;
    ui::Picture(row, "Track", "UI/slider_track", {110, 10, 0}, {240, 18})->raycastTarget = false;
    // Same place and size as the track and added after it; with the horizontal fill, a smaller
    // fillAmount leaves part of the track uncovered.
    r.bar = ui::Picture(row, "Bar", "UI/slider_fill", {110, 10, 0}, {240, 18});
    r.bar->raycastTarget = false;
    r.bar->fill = eng::Image::Fill::Horizontal;
    r.progress = ui::Label(row, "Progress", "", {110, -16, 0}, {240, 26}, 20, eng::Color::White());
    r.state = ui::Label(row, "State", "", {360, 0, 0}, {180, 60}, 22, kMuted, true);
  }

  v->closeButton = ui::CloseButton(p, {518, -278, 0}, [v] { v->onCloseScreen(); });
  return root;
}

}  // namespace

namespace coinche {

// Keeps the address of board, so the caller must hold it alive as long as the popup. The result
// may be null, and callers have to check it.
LeaderboardUI* OpenLeaderboard(eng::Node* parent, const IGamesBoard& board,
                               const std::string& boardId) {
  LeaderboardUI* v =
      ui::OpenPopupOnce<LeaderboardUI>(parent, templates::kLeaderboard, BuildLeaderboard, kScreenName);
  if (v) {
    v->board = &board;
    v->boardId = boardId;
  }
  return v;
}

}  // namespace coinche
