// The auction's recap card: filled from the speeches as they are made,
// emptied when a new deal is dealt, faded out at the first card played.
#include "table/AuctionRecap.h"

#include <string>

#include "platform/World.h"
#include "screens/UiKit.h"
#include "state/TableEvents.h"
#include "table/PlayUI.h"

// Keeps the auction as lists of words by seat and redraws a small card from them.
// BuildAuctionRecap makes the nodes and hands their pointers to the component; Start subscribes to
// the deal, speech and card notices. A speech goes through Add into words_, Refresh rewrites the
// lines from there, and Show fades the card in. words_ is indexed by seat but names and said by
// line, with first_ linking the two.
AuctionRecap* AuctionRecap::Inst = nullptr;

namespace {

constexpr eng::Color kCard{0.99f, 0.97f, 0.91f, 0.94f};
constexpr eng::Color kInk{0.2f, 0.17f, 0.13f, 1.f};
constexpr eng::Color kHeading{0.14f, 0.36f, 0.22f, 1.f};
constexpr float kLineHeight = 27;
constexpr float kFade = 0.25f;

// A bid as the card writes it: the value and the suit's pip in its colour.
std::string BidText(int value, const std::string& suit) {
  const char* pip = nullptr;
  bool red = false;
  if (suit == "L") pip = "\u2665", red = true;
  else if (suit == "K") pip = "\u2660";
  else if (suit == "S") pip = "\u2666", red = true;
  else if (suit == "F") pip = "\u2663";
  std::string s = std::to_string(value);
  // All trumps and No trumps are written by their letters.
  if (!pip) return s + " " + suit;
  return s + (red ? "<color=#C62828>" : "<color=#1B1B1B>") + pip + "</color>";
}

// Drops whatever stands between '<' and '>', so "100<color=#C62828>♥</color>" reads "100♥". A
// literal '<' in a word would swallow the text after it.
std::string Plain(const std::string& rich) {
  std::string out;
  bool tag = false;
  for (char c : rich) {
    if (c == '<') tag = true;
    else if (c == '>') tag = false;
    else if (!tag) out += c;
  }
  return out;
}

}  // namespace

void AuctionRecap::Start() {
  table::Events& n = table::Notices();
  dealt_ = n.dealt.Subscribe([this](const table::DealDealt& d) {
    first_ = d.first;
    Clear();
  });
  spoke_ = n.spoke.Subscribe([this](const table::Speech& s) { Add(s); });
  // Play has started: the auction gives the table back.
  played_ = n.cardPlayed.Subscribe([this](const table::CardPlayed&) { Hide(); });
  Clear();
}

// Reads words_ rather than the labels, so words already cut from the card are still included.
std::string AuctionRecap::SaidBy(int seat) const {
  if (seat < 0 || seat > 3) return {};
  std::string out;
  for (const Word& w : words_[seat]) out += (out.empty() ? "" : "  ") + Plain(w.text);
  return out;
}

// A fade-out may still be running here: with hiding_ false its completion leaves the view alone,
// and the next Show cancels it.
void AuctionRecap::Clear() {
  for (auto& w : words_) w.clear();
  holder_ = -1;
  if (view) view->SetActive(false);
  hiding_ = false;
  GetWorld().MarkDirty();
}

void AuctionRecap::Add(const table::Speech& s) {
  if (s.seat < 0 || s.seat > 3) return;
  Word w;
  if (s.action == "bid") {
    w.text = BidText(s.value, s.suit);
    w.bid = true;
    // A coinche or a pass leaves the holder as it is; the next bid replaces it.
    holder_ = s.seat;
  } else if (s.action == "coinche") {
    w.text = "<color=#B71C1C><b>Coinche</b></color>";
  } else if (s.action == "surcoinche") {
    w.text = "<color=#B71C1C><b>Surcoinche</b></color>";
  } else {
    w.text = "<color=#8A8174>Pass</color>";  // a pass, or a pass after a coinche
  }
  words_[s.seat].push_back(std::move(w));
  Refresh();
  Show();
}

void AuctionRecap::Refresh() {
  for (int line = 0; line < 4; ++line) {
    // With first_ at 2 the lines show seats 2, 3, 0 and 1.
    const int seat = (first_ + line) % 4;
    if (names[line]) {
      std::string name;
      if (PlayUI* p = PlayUI::Inst; p && p->_players[seat] && p->_players[seat]->_playerName)
        name = p->_players[seat]->_playerName->GetText();
      names[line]->SetText(name);
    }
    if (!said[line]) continue;
    const auto& words = words_[seat];
    std::string text;
    // Six words give from = 2: an ellipsis, then words 2 to 5.
    const size_t from = words.size() > kShownPerSeat ? words.size() - kShownPerSeat : 0;
    if (from > 0) text = "<color=#8A8174>\u2026</color>";
    for (size_t i = from; i < words.size(); ++i) {
      if (!text.empty()) text += "  ";
      // The standing bid stands out.
      const bool standing = seat == holder_ && words[i].bid && i + 1 == words.size();
      // Bold needs the holder's bid to be that seat's last word, so it goes once the holder speaks
      // again.
      text += standing ? "<b>" + words[i].text + "</b>" : words[i].text;
    }
    said[line]->SetText(text);
  }
  GetWorld().MarkDirty();
}

void AuctionRecap::Show() {
  // A card already shown or fading in is left alone; one fading out turns back from its present
  // alpha.
  if (!view || (view->ActiveSelf() && !hiding_)) return;
  hiding_ = false;
  view->SetActive(true);
  eng::World& w = GetWorld();
  w.tweens.Cancel(view);
  if (look) {
    w.tweens.Value(view, look->alpha, 1.f, kFade, [this](float a) { look->alpha = a; }).SetOwner(this);
  }
}

// Runs at each card played, but the guard lets a fade start only while the card is up and not
// already fading.
void AuctionRecap::Hide() {
  if (!view || !view->ActiveSelf() || hiding_) return;
  hiding_ = true;
  eng::World& w = GetWorld();
  w.tweens.Cancel(view);
  if (!look) {
    view->SetActive(false);
    return;
  }
  w.tweens.Value(view, look->alpha, 0.f, kFade, [this](float a) { look->alpha = a; })
      .SetOwner(this)
      .OnComplete([this] {
        if (hiding_ && view) view->SetActive(false);
        hiding_ = false;
      });
}

namespace coinche {

void BuildAuctionRecap(eng::Node* table) {
  eng::Node* root = table->AddChild("AuctionRecap");
  root->pivot = {0, 0};
  auto* recap = root->Add<AuctionRecap>();

  eng::Image* card = ui::Picture(root, "Card", "", {1098, 152, 0}, {320, 40 + 4 * kLineHeight}, kCard);
  card->cornerRadius = 16;
  card->raycastTarget = false;  // the table under it keeps its touches
  eng::Node* c = card->GetNode();
  recap->look = c->Add<eng::FadingGroup>();
  recap->look->blocksInput = false;
  recap->look->alpha = 0;
  recap->view = c;

  // The card is 148 high, so top is -74 from its centre, and y grows downwards: the first line is
  // centred at -26.5, the last at 54.5.
  const float top = -(40 + 4 * kLineHeight) / 2;
  eng::Text* head = ui::Label(c, "Heading", "Bidding", {0, top + 15, 0}, {300, 22}, 16, kHeading, true);
  head->shadowColor = {0, 0, 0, 0};
  ui::Picture(c, "Rule", "", {0, top + 29, 0}, {296, 1.5f}, {0.14f, 0.36f, 0.22f, 0.35f})->raycastTarget = false;
  for (int line = 0; line < 4; ++line) {
    const float y = top + 34 + kLineHeight * (line + 0.5f);
    eng::Text* name = ui::Label(c, "Name" + std::to_string(line), "", {-92, y, 0}, {112, kLineHeight}, 17, kInk, true);
    name->align = eng::Text::Align::Left;
    name->shadowColor = {0, 0, 0, 0};
    eng::Text* said = ui::Label(c, "Said" + std::to_string(line), "", {58, y, 0}, {186, kLineHeight}, 17, kInk);
    said->align = eng::Text::Align::Left;
    said->shadowColor = {0, 0, 0, 0};
    recap->names[line] = name;
    recap->said[line] = said;
  }
  c->SetActive(false);
}

}  // namespace coinche
