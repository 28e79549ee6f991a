/*
 * Remembers the cards of the trick in progress and of the last completed one, and shows the
 * completed one in a view over the table. The table's notices feed it: each played card joins
 * current_, and a won trick moves that list to last_ and enables the button, while a new deal
 * empties both. BuildLastTrick creates the nodes and hands their pointers to the component. Show
 * fills them from last_ just before the view appears, and Press and Release turn one button into
 * both a tap and a hold.
 */
#include "table/LastTrickUI.h"

#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/GS.h"
#include "state/TableEvents.h"

LastTrickUI* LastTrickUI::Inst = nullptr;

namespace {

// Longer than a tap: the view goes when the button is let go.
constexpr double kHoldSeconds = 0.35;
// A trick's card on the table: the hand's card at 0.85.
constexpr eng::Vec2 kCardSize{85, 119};
const eng::Color kWinnerGold{1.f, 0.84f, 0.3f, 1.f};

std::string SeatName(int seat) {
  const TablePlayerUIInfo* s = GS::Inst ? GS::Inst->seating.Seat(seat) : nullptr;
  return s ? coinche::FilterTxt(s->detail->username, 10) : std::string();
}

}  // namespace

void HoldButton::OnPointerDown(const eng::PointerEvent& e) {
  eng::Button::OnPointerDown(e);
  if (IsInteractable() && onPress) onPress();
}

// Unlike a press, a release is passed on even when the button is not interactable, so the handler
// must cope with a release that had no press before it.
void HoldButton::OnPointerUp(const eng::PointerEvent& e) {
  eng::Button::OnPointerUp(e);
  if (onRelease) onRelease();
}

void LastTrickUI::Awake() {
  table::Events& n = table::Notices();
  dealt_ = n.dealt.Subscribe([this](const table::DealDealt&) { Clear(); });
  played_ = n.cardPlayed.Subscribe([this](const table::CardPlayed& p) {
    current_.push_back({p.seat, p.card});
  });
  won_ = n.trickWon.Subscribe([this](const table::TrickWon& w) {
    last_ = std::move(current_);
    // A moved-from vector is valid but not guaranteed to be empty, so it is cleared before the
    // next trick's cards are added.
    current_.clear();
    lastWinner_ = w.winner;
    Offer(true);
    // A view left up by a quick tap changes to the new trick at once.
    if (Showing()) Refresh();
  });
  Clear();
}

void LastTrickUI::Update() {
  if (GetWorld().input.KeyPressed("L")) Toggle();
}

void LastTrickUI::Clear() {
  current_.clear();
  last_.clear();
  lastWinner_ = -1;
  Offer(false);
  Hide();
}

void LastTrickUI::Offer(bool on) {
  if (button) button->interactable = on;
  if (buttonLook) buttonLook->alpha = on ? 1.f : 0.45f;
  GetWorld().MarkDirty();
}

void LastTrickUI::Refresh() {
  // Every seat is blanked first, so a seat absent from last_ cannot keep the card or glow of an
  // earlier trick.
  for (int k = 0; k < 4; ++k) {
    if (cards[k]) cards[k]->GetNode()->SetActive(false);
    if (winnerGlow[k]) winnerGlow[k]->SetActive(false);
  }
  eng::World& w = GetWorld();
  for (const Play& p : last_) {
    if (p.seat < 0 || p.seat > 3 || !cards[p.seat]) continue;
    cards[p.seat]->picture = w.resources.Load("Cards/" + p.card);
    cards[p.seat]->GetNode()->SetActive(true);
    const bool won = p.seat == lastWinner_;
    if (winnerGlow[p.seat]) winnerGlow[p.seat]->SetActive(won);
    if (names[p.seat]) {
      names[p.seat]->SetText(SeatName(p.seat));
      names[p.seat]->color = won ? kWinnerGold : ui::kCream;
    }
  }
  if (caption) caption->SetText("Last trick: won by " + SeatName(lastWinner_));
  w.MarkDirty();
}

void LastTrickUI::Show() {
  // Only a full trick of four cards is shown. This also covers the L key, which does not look at
  // whether the button is enabled.
  if (!view || last_.size() != 4) return;
  Refresh();
  view->SetActive(true);
  shownAt_ = GetWorld().clock.RealTime();
}

void LastTrickUI::Hide() {
  if (!view || !view->ActiveSelf()) return;
  view->SetActive(false);
  GetWorld().MarkDirty();
}

// Acts as a toggle at the moment of the press. pressClosed_ tells Release that this press put the
// view away, so that release leaves the view alone even if it has been opened again in between.
void LastTrickUI::Press() {
  pressClosed_ = Showing();
  if (pressClosed_)
    Hide();
  else
    Show();
}

// Let go after 0.1 s, the press counts as a tap and the view stays up; let go after 0.5 s, it is
// past kHoldSeconds and the view closes.
void LastTrickUI::Release() {
  if (!pressClosed_ && Showing() && GetWorld().clock.RealTime() - shownAt_ >= kHoldSeconds) Hide();
  pressClosed_ = false;
}

namespace coinche {

void BuildLastTrick(eng::Node* table, const std::array<eng::Vec3, 4>& cardPlaces,
                    const std::array<float, 4>& rotations) {
  eng::Node* root = table->AddChild("LastTrick");
  root->pivot = {0, 0};

  auto* ui = root->Add<LastTrickUI>();

  // The view: a dark layer over the table with the four cards where they were
  // played; a tap anywhere on it puts it away.
  eng::FadingGroup* dim = ui::Dimmer(root, 0.62f);
  eng::Node* view = dim->GetNode();
  view->name = "LastTrickView";
  auto* away = view->Add<eng::Button>();
  away->pressScale = 1.f;
  away->onClick = [ui] { ui->Hide(); };
  ui->view = view;
  // The glows have a loop of their own so that all of them are added before, and drawn under, the
  // cards.
  for (int k = 0; k < 4; ++k) {
    eng::Image* glow = ui::Picture(view, "Glow" + std::to_string(k), "UI/glow", cardPlaces[k],
                                   {210, 250}, kWinnerGold);
    glow->raycastTarget = false;
    ui->winnerGlow[k] = glow->GetNode();
  }
  for (int k = 0; k < 4; ++k) {
    eng::Image* card = ui::Picture(view, "Card" + std::to_string(k), "", cardPlaces[k], kCardSize);
    // Cards, glows, tags and the caption take no pointer hits, so a tap on one of them still
    // reaches the button on the view that closes it.
    card->raycastTarget = false;
    card->GetNode()->localEuler = {0, 0, rotations[k]};
    ui->cards[k] = card;
  }
  // Each card's player on a tag across the card's foot, drawn above every card.
  for (int k = 0; k < 4; ++k) {
    // y grows downwards. A card is 119 high, so its lower edge is 59.5 below its centre, and a tag
    // centred 52 below straddles that edge: a card at y 410 has its tag at 462.
    const eng::Vec3 at{cardPlaces[k].x, cardPlaces[k].y + 52, 0};
    eng::Image* tag = ui::Picture(view, "Tag" + std::to_string(k), "UI/seat_panel", at, {118, 32});
    tag->raycastTarget = false;
    ui->names[k] =
        ui::Label(tag->GetNode(), "Name", "", {0, 0, 0}, {112, 28}, 18, ui::kCream, true);
    ui->names[k]->raycastTarget = false;
  }
  eng::Image* plate = ui::Picture(view, "CaptionPlate", "UI/seat_panel", {640, 536, 0}, {420, 48});
  plate->raycastTarget = false;
  ui->caption = ui::Label(plate->GetNode(), "Caption", "", {0, 0, 0}, {410, 40}, 23,
                          eng::Color::White(), true);
  ui->caption->raycastTarget = false;

  // The button under the score panel beside Score, above the view so it can put it away again.
  eng::Image* face = ui::Picture(root, "LastTrickButton", "UI/btn_blue", {294, 136, 0}, {112, 40});
  auto* hold = face->GetNode()->Add<HoldButton>();
  hold->onPress = [ui] { ui->Press(); };
  hold->onRelease = [ui] { ui->Release(); };
  ui->button = hold;
  ui->buttonLook = face->GetNode()->Add<eng::FadingGroup>();
  ui::Label(face->GetNode(), "Caption", "Last trick", {0, -2, 0}, {108, 36}, 18,
            eng::Color::White(), true)
      ->raycastTarget = false;
  // Set once the pointers are in place, because Clear skips whatever is still null if Awake runs
  // before the builder gets this far.
  ui->Offer(false);
  view->SetActive(false);
}

}  // namespace coinche
