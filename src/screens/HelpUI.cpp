/*
 * Shows the rules as eight pages side by side in one scroll strip, numbered from 0 to noOfPage.
 * Swipes, keys, arrows and dots change the page and then call Settle, which slides the strip by
 * tweening the scroll bar and recolours dots and arrows through ColourDots. BuildHelpUI makes the
 * widgets and sizes the content and the dot row from noOfPage, while BuildPages fills in texts and
 * cards. Once onHelpClose has set closing_, input no longer turns pages while the screen fades out
 * and is destroyed.
 */
#include "screens/HelpUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ScreenStack.h"
#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "state/Templates.h"

HelpUI* HelpUI::Inst = nullptr;
// Must be set before OpenHelp: BuildHelpUI tests it once to decide whether the play button is
// shown.
std::function<void()> HelpUI::PlayNow;

namespace {

constexpr const char* kScreenName = "HelpUI";
constexpr float kPageW = 960, kPageH = 430;

}  // namespace

// Both groups are built with alpha 0, so these fades make the screen visible. ColourDots sets the
// first look of dots and arrows, since no page has been turned yet.
void HelpUI::Start() {
  ui::FadeGroup(this, _blurBG, 0, 1, 0.6f, 0.1f);
  ui::FadeGroup(this, helpOBJ, 0, 1, 0.6f, 0.5f);
  ColourDots();
}

void HelpUI::OnPointerDown(const eng::PointerEvent& e) {
  touchPos = e.position;
}

void HelpUI::OnPointerUp(const eng::PointerEvent& e) {
  TouchEnded(e.position);
}

// A finger moving left gives a negative dx and goes forward. Down at x 700 and up at 450 is -250,
// so page 2 becomes 3; exactly 200 either way turns nothing, and a longer swipe still moves one
// page.
void HelpUI::TouchEnded(eng::Vec2 at) {
  // Settle divides by noOfPage, so a single-page screen has to stop here.
  if (closing_ || noOfPage == 0) return;
  const float dx = at.x - touchPos.x;
  if (dx < -kSwipe && page < noOfPage)
    page += 1;
  else if (dx > kSwipe && page > 0)
    page -= 1;
  // Every touch, a tap included, settles the strip on the page.
  Settle();
}

void HelpUI::Update() {
  if (closing_) return;
  eng::World& w = GetWorld();
  if (w.screens.TopName() != kScreenName) return;
  if (w.input.KeyPressed("Right")) TurnTo(page + 1);
  if (w.input.KeyPressed("Left")) TurnTo(page - 1);
}

// Rounding keeps page a whole number, which the equality test in ColourDots needs. From page 7 the
// Right key asks for 8 and the clamp gives 7 back.
void HelpUI::TurnTo(float to) {
  if (closing_ || noOfPage == 0) return;
  page = std::clamp(std::round(to), 0.f, noOfPage);
  Settle();
}

void HelpUI::Settle() {
  // The content is eight pages wide and the view shows one, so the bar's full travel is seven page
  // widths. Page 3 gives 3/7, about 0.43, which is 3 x 960 = 2880 pixels along.
  const float to = std::min(1.f, page / noOfPage);
  eng::ScrollBar* bar = _scrolbar;
  // Starting from the bar's present value lets a turn made during an earlier slide go on from
  // where the strip stands.
  GetWorld()
      .tweens.Value(GetNode(), bar->value, to, 0.2f, [bar](float v) { bar->SetValue(v); })
      .SetRealTime()
      .SetOwner(this);
  ColourDots();
}

void HelpUI::ColourDots() {
  for (int i = 0; i < static_cast<int>(Rounds.size()); ++i)
    Rounds[i]->color = static_cast<float>(i) == page ? eng::Color::White() : eng::Color{0, 0, 0, 1};
  // An arrow with no page beyond it fades and takes no tap.
  auto offer = [](eng::Button* b, bool on) {
    if (!b) return;
    b->interactable = on;
    if (auto* look = b->GetNode()->Get<eng::FadingGroup>()) look->alpha = on ? 1.f : 0.3f;
  };
  offer(prevButton, page > 0);
  offer(nextButton, page < noOfPage);
  GetWorld().MarkDirty();
}

void HelpUI::onHelpClose() {
  if (closing_) return;
  closing_ = true;
  if (GS::Inst) GS::Inst->PlaySFX(0);
  // Leaves the stack at once, so a screen beneath can be the top one while this one fades.
  GetWorld().screens.Pop(this);
  helpOBJ->interactable = false;
  ui::FadeGroup(this, helpOBJ, helpOBJ->alpha, 0, 0.4f, 0);
  Invoke(
      "Destroy", 0.3, [this] { GetWorld().Destroy(GetNode()); }, true);
}

void HelpUI::OnPlaynowBtnClick() {
  if (closing_) return;
  if (GS::Inst) GS::Inst->PlaySFX(0);
  // The screen stays until the launch changes the scene.
  if (PlayNow) PlayNow();
}

// ---- Pages ----

namespace {

struct CardPic {
  const char* name;
  const char* caption;
};

// A row of cards with a caption under each.
void CardRow(eng::Node* page, float y, float h, const std::vector<CardPic>& cards,
             const std::string& heading) {
  // Widths follow the cards' 160 to 224 proportions: h 112 gives w 80, and eight cards with gaps
  // of 10 take 710. The list must hold at least one card, because size() - 1 is unsigned and wraps
  // at zero.
  const float w = h * 160.f / 224.f, gap = 10;
  const float total = cards.size() * w + (cards.size() - 1) * gap;
  // A heading sits left of the row, which moves right to make room.
  const float shift = heading.empty() ? 0 : 60;
  if (!heading.empty())
    ui::Label(page, "Row" + heading, heading, {-total / 2 + shift - 85, y, 0}, {150, 40}, 24,
              ui::kGold, true);
  for (size_t i = 0; i < cards.size(); ++i) {
    // For that 710 row with a heading, the first centre is -355 + 40 + 60 = -255 and the next
    // -165. The heading, 150 wide and centred at -380, ends at -305, 10 before the first card.
    const float x = -total / 2 + w / 2 + i * (w + gap) + shift;
    ui::Picture(page, std::string("Card") + cards[i].name, std::string("Cards/") + cards[i].name,
                {x, y, 0}, {w, h})
        ->raycastTarget = false;
    ui::Label(page, std::string("Pts") + cards[i].name, cards[i].caption, {x, y + h / 2 + 16, 0},
              {w + 10, 26}, 20, ui::kCream, true);
  }
}

// A page with its title and, under it, the body text in a box `bodyH` tall.
eng::Node* Page(eng::Node* content, int index, const std::string& title, const std::string& body,
                float bodyH) {
  eng::Node* page = content->AddChild("Page" + std::to_string(index));
  page->size = {kPageW, kPageH};
  // Positions count from the content's top left corner and name a page's centre: page 2 sits at
  // 1920 + 480 = 2400.
  page->localPosition = {kPageW * index + kPageW / 2, kPageH / 2, 0};
  ui::Label(page, "Title", title, {0, -kPageH / 2 + 30, 0}, {kPageW - 80, 50}, 34, ui::kGold, true);
  if (!body.empty()) {
    // The box's top edge stays at -150 whatever its height: bodyH 120 centres it at -90 and it
    // spans -150 to -30. Top alignment then starts the text at the same height on each page.
    constexpr float kBodyTop = -150;
    eng::Text* t = ui::Label(page, "Body", body, {0, kBodyTop + bodyH / 2, 0},
                             {kPageW - 120, bodyH}, 23, ui::kCream);
    t->wrap = true;
    t->valign = eng::Text::VAlign::Top;
  }
  return page;
}

// A picture kept to its own proportions inside the box.
void Art(eng::Node* page, const std::string& picture, eng::Vec3 at, eng::Vec2 box) {
  eng::Image* img = ui::Picture(page, "Art" + picture, picture, at, box);
  img->preserveAspect = true;
  img->raycastTarget = false;
}

// Indexes must run without gaps and end at HelpUI::noOfPage. A new page needs that number raised
// too, since content width, dots and the slide are worked out from it.
void BuildPages(eng::Node* content) {
  eng::Node* p = Page(
      content, 0, "Welcome to Coinche",
      "You and your robot partner, sitting opposite you, play against the two robots on your left "
      "and right. A game is a run of deals played with 32 cards; the first side to reach the "
      "table's target score wins, and each winner takes twice the stake.",
      120);
  CardRow(p, 90, 150, {{"L_14", ""}, {"K_14", ""}, {"S_14", ""}, {"F_14", ""}}, "");

  p = Page(content, 1, "Card values",
           "The trump suit ranks and scores differently from the other three. All the cards hold "
           "152 points.",
           60);
  CardRow(p, -20, 112,
          {{"L_11", "20"},
           {"L_9", "14"},
           {"L_14", "11"},
           {"L_10", "10"},
           {"L_13", "4"},
           {"L_12", "3"},
           {"L_8", "0"},
           {"L_7", "0"}},
          "Trumps");
  // One row stands for three suits. Trumps add up to 62 and this row to 30, and 62 + 3 x 30 = 152,
  // the total named in the text.
  CardRow(p, 130, 112,
          {{"K_14", "11"},
           {"K_10", "10"},
           {"K_13", "4"},
           {"K_12", "3"},
           {"K_11", "2"},
           {"K_9", "0"},
           {"K_8", "0"},
           {"K_7", "0"}},
          "Others");

  p = Page(content, 2, "Bidding",
           "After the deal each player in turn passes or bids a value, 80, 90 and up, with a trump "
           "suit, "
           "higher than the bid standing. Capot (170) and Capot Belote (180) are the highest bids. "
           "The last "
           "bid holds the contract: that side must take at least that many points in the deal. If "
           "everyone "
           "passes, the cards are dealt again.",
           150);
  const char* suits[4] = {"L", "K", "S", "F"};
  for (int i = 0; i < 4; ++i)
    ui::Picture(p, std::string("Trump") + suits[i], std::string("UI/trump_") + suits[i],
                {-165.f + i * 110, 100, 0}, {84, 84})
        ->raycastTarget = false;

  p = Page(
      content, 3, "Coinche and surcoinche",
      "When the other side holds the contract you may coinche it on your turn to speak: you bet "
      "that it "
      "fails. When a robot coinches your side's contract you may answer with a surcoinche. Either "
      "ends the "
      "bidding at once.\n\nA contract that fails gives the other side 162 plus the contract "
      "value, doubled "
      "by a coinche and doubled again by a surcoinche.",
      340);
  Art(p, "UI/badge_coinche", {0, 150, 0}, {90, 90});

  p = Page(content, 4, "Playing the tricks",
           "The player after the dealer leads the first trick; whoever wins a trick leads the "
           "next. Follow the "
           "suit led if you can; if you cannot, play any card. The highest card of the suit led "
           "wins the trick, "
           "unless it was trumped: then the highest trump wins. Cards you may not play are greyed.",
           150);
  CardRow(p, 100, 124, {{"S_10", ""}, {"S_13", ""}, {"F_7", "trump: wins"}, {"S_14", ""}}, "");

  // The figures build on the 152 card points: 10 for the last trick makes 162, and 90 for the
  // capot makes 252.
  p = Page(
      content, 5, "Scoring a deal",
      "Each side counts the points of its tricks. The last trick brings 10 more (162 in a deal); "
      "leaving "
      "the others no points at all, the capot, brings 90 more (252). King and queen of trumps in one hand "
      "are the "
      "belote: 20 more, which never help to make the contract.\n\nContract made: the holders "
      "score their "
      "points plus the contract value, the others their own points. Contract failed: the holders "
      "score "
      "nothing.",
      340);
  Art(p, "UI/belote", {-150, 160, 0}, {220, 80});
  Art(p, "UI/capot", {150, 160, 0}, {220, 80});

  p = Page(
      content, 6, "Coins and tables",
      "Every player pays the table's stake at the first deal. Play now picks a stake from your "
      "balance; "
      "the table list offers eight tables from 500 to 500,000 coins and a target score; a private "
      "table "
      "lets you set both. The chip bonus on the lobby fills up every few minutes: collect it for "
      "free "
      "coins.",
      340);
  Art(p, "UI/pot", {-60, 140, 0}, {110, 110});
  Art(p, "UI/coin", {60, 150, 0}, {80, 80});

  // Both point lists keep the 152 total: all trumps is 14 + 9 + 6 + 5 + 3 + 1 = 38 a suit, no
  // trumps 19 + 10 + 4 + 3 + 2 = 38, and four suits make 152.
  p = Page(content, 7, "Official rules",
           "Choose them under Rules in the settings. Void in the suit led, you must trump unless "
           "your partner is winning: above an opponent's trump if you can, else under it. When "
           "trumps are led, go above the best one if you can. All trumps: every suit is trump "
           "(J 14, 9 9, A 6, 10 5, K 3, Q 1). No trumps: A 19, 10 10, K 4, Q 3, J 2, nothing "
           "trumps. The belote counts toward the contract; capot is all eight tricks, 250, and "
           "the slider's top step.",
           250);
  Art(p, "UI/trump_AT", {-60, 160, 0}, {84, 84});
  Art(p, "UI/trump_NT", {60, 160, 0}, {84, 84});
}

eng::Node* BuildHelpUI(eng::Node* parent) {
  eng::Node* root = parent->AddChild("HelpUI");
  root->pivot = {0, 0};
  root->size = {1280, 720};
  root->SetWorldPosition({0, 0, 0});
  // Added first because the button lambdas below capture it and noOfPage is read from it. The
  // local ui does not hide the ui namespace: a name before :: is looked up among namespaces and
  // types.
  auto* ui = root->Add<HelpUI>();
  ui->_blurBG = ui::Dimmer(root, 0.7f);
  ui->_blurBG->alpha = 0;
  eng::Node* obj = root->AddChild("Help");
  obj->pivot = {0, 0};
  obj->size = {1280, 720};
  ui->helpOBJ = obj->Add<eng::FadingGroup>();
  ui->helpOBJ->alpha = 0;
  eng::Node* panel =
      ui::Picture(obj, "Panel", "UI/panel_help", {640, 360, 0}, {1100, 620})->GetNode();
  panel->Get<eng::Image>()->raycastTarget = false;  // touches reach the screen itself

  eng::Node* strip = panel->AddChild("Pages");
  strip->localPosition = {0, -38, 0};
  strip->size = {kPageW, kPageH};
  auto* sv = strip->Add<eng::ScrollView>();
  sv->receivesPointer = false;  // pages turn by swipe, not by dragging the strip
  sv->inertia = false;
  eng::Node* content = strip->AddChild("Content");
  content->pivot = {0, 0};
  // With its pivot at its own corner, content starts flush with the strip's left and top edges and
  // runs 8 x 960 = 7680 to the right.
  content->localPosition = {-kPageW / 2, -kPageH / 2, 0};
  content->size = {kPageW * (ui->noOfPage + 1), kPageH};
  sv->content = content;
  BuildPages(content);

  // The bar is given no picture here: it is the handle by which Settle moves the strip.
  eng::Node* barNode = panel->AddChild("ScrollBar");
  auto* bar = barNode->Add<eng::ScrollBar>();
  bar->vertical = false;
  bar->receivesPointer = false;
  sv->horizontalScrollbar = bar;
  ui->_scrolbar = bar;

  const int pages = static_cast<int>(ui->noOfPage) + 1;
  for (int i = 0; i < pages; ++i) {
    // Centres the row: with eight dots x runs from -119 to 119. The 34 step equals the button
    // width, so neighbours touch without overlapping.
    const eng::Vec3 at{(i - (pages - 1) / 2.f) * 34, 212, 0};
    // A dot is a button the size of its place in the row, so a fingertip finds it.
    eng::Button* hit = ui::ButtonWith(panel, "DotButton" + std::to_string(i), "", "", at, {34, 40},
                                      [ui, i] {
                                        if (GS::Inst) GS::Inst->PlaySFX(0);
                                        ui->TurnTo(static_cast<float>(i));
                                      });
    hit->GetNode()->Get<eng::Image>()->color = {0, 0, 0, 0};
    hit->pressScale = 1.f;
    ui->dotButtons.push_back(hit);
    ui::Picture(panel, "Ring" + std::to_string(i), "UI/dot_ring", at, {26, 26})->raycastTarget =
        false;
    eng::Image* dot = ui::Picture(panel, "Dot" + std::to_string(i), "UI/dot", at, {20, 20});
    dot->raycastTarget = false;
    // ColourDots takes a dot's place in Rounds as its page number, so the order of the pushes
    // matters.
    ui->Rounds.push_back(dot);
  }
  // The arrows beside the pages; the next one is the back arrow turned round.
  auto arrow = [&](const char* name, float x, float turn, float by) {
    eng::Button* b = ui::ButtonWith(panel, name, "UI/btn_round", "", {x, -38, 0}, {56, 56}, [ui, by] {
      if (GS::Inst) GS::Inst->PlaySFX(0);
      // The page is read at the tap, while the step was fixed when the arrow was built: -1 or 1.
      ui->TurnTo(ui->page + by);
    });
    b->GetNode()->Add<eng::FadingGroup>();
    eng::Image* icon = ui::Picture(b->GetNode(), "Icon", "UI/icon_back", {0, 0, 0}, {32, 32});
    icon->raycastTarget = false;
    icon->GetNode()->localEuler = {0, 0, turn};
    return b;
  };
  ui->prevButton = arrow("Previous", -484, 0, -1);
  ui->nextButton = arrow("Next", 484, 180, 1);
  ui::Label(panel, "Hint", "Swipe, or use the arrows", {-360, 212, 0}, {300, 30}, 20,
            {1, 0.97f, 0.88f, 0.7f});
  ui->closeButton = ui::CloseButton(panel, {498, -262, 0}, [ui] { ui->onHelpClose(); });
  ui->playButton = ui::ButtonWith(
      panel, "PlayNow", "UI/btn_gold", "PLAY NOW", {380, 212, 0}, {220, 64},
      [ui] { ui->OnPlaynowBtnClick(); }, 26);
  ui->playButton->GetNode()->SetActive(static_cast<bool>(HelpUI::PlayNow));
  return root;
}

}  // namespace

namespace coinche {

void OpenHelp(eng::Node* parent) {
  ui::OpenPopupOnce<HelpUI>(parent, GS::Inst ? GS::Inst->helpPrefeb : templates::kHelp, BuildHelpUI,
                            kScreenName);
}

}  // namespace coinche
