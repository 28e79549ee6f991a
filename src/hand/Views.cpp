// The table's small views: a seat's panel and speech bubble, the flying
// label, and the zone that removes the passing objects it touches.
#include "hand/Views.h"

#include <algorithm>

#include "hand/DistributUI.h"
#include "platform/World.h"
#include "state/GS.h"

namespace {

// The bubble's width grows with its message: 10 characters give 170 by 45, and an empty message
// gives a width of 0.
constexpr float kBubbleCharWidth = 17.f;
constexpr float kBubbleHeight = 45.f;

// Code points, not bytes, so an accented name is not a wider bubble.
int CharCount(const std::string& s) {
  int n = 0;
  // In UTF-8 every byte after a character's first has the form 10xxxxxx, so those are skipped: "é"
  // is two bytes, C3 A9, and adds one.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The node's rectangle in world space, as an axis-aligned box; a node
// without a size is its pivot point.
eng::Rect WorldBox(const eng::Node* n) {
  const eng::Rect r = n->LocalRect();
  const eng::Affine m = n->WorldMatrix();
  // All four corners are needed, because under a rotation any of them may be the leftmost or the
  // topmost.
  const eng::Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                                m.Apply({r.x + r.w, r.y + r.h})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const eng::Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  // The comparisons are inclusive, so boxes that only share an edge overlap, and a box without a
  // size can still be hit.
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

}  // namespace

// ---- ToolTipMsg ----

void ToolTipMsg::ShowToolTip() {
  eng::Node* n = GetNode();
  eng::World& w = GetWorld();
  shown_ = true;
  // A hide still shrinking the bubble must be cancelled first, or it would pull against the growth
  // started below.
  w.tweens.Cancel(n);
  n->localScale = {0, 0, 0};
  w.tweens.Scale(n, {1, 1, 1}, 0.5f).SetOwner(this);
  if (_toolrect) {
    const int chars = msg ? CharCount(msg->Plain()) : 0;
    _toolrect->size = {kBubbleCharWidth * static_cast<float>(chars), kBubbleHeight};
  }
}

void ToolTipMsg::HideToolTip() {
  eng::Node* n = GetNode();
  eng::World& w = GetWorld();
  // Turns false at once, while the bubble still takes 0.2 s to shrink.
  shown_ = false;
  w.tweens.Cancel(n);
  w.tweens.Scale(n, {0, 0, 0}, 0.2f).SetOwner(this);
}

bool ToolTipMsg::Shown() const { return shown_; }

// ---- TurnLabel ----

void TurnLabel::MoveTransformTarget(float duration, eng::Vec3 target) {
  eng::Node* n = GetNode();
  eng::World& w = GetWorld();
  // Only the move takes `duration`, and its end destroys the node, whether or not the scaling and
  // the fade are done.
  w.tweens.Move(n, target, duration).SetOwner(this).OnComplete([this] { CompleteMove(); });
  w.tweens.Scale(n, n->localScale * 1.2f).SetOwner(this);
  w.tweens.Value(n, 1.f, 0.3f, 1.f, [this](float a) { LblAlpha(a); }).SetOwner(this);
}

void TurnLabel::LblAlpha(float alpha) {
  if (_lblAlpha) _lblAlpha->alpha = alpha;
}

void TurnLabel::CompleteMove() { GetWorld().Destroy(GetNode()); }

// ---- DestroyPanSplit ----

void DestroyPanSplit::OnCollide(eng::Node* other) {
  eng::Node* self = GetNode();
  // The zone never removes itself or what holds it.
  if (!other || other == self || other->IsAncestorOf(self)) return;
  GetWorld().Destroy(other);
}

void DestroyPanSplit::Update() {
  DistributUI* d = DistributUI::Inst;
  eng::Node* pool = d ? d->TempCardParent : nullptr;
  if (!pool) return;
  const eng::Rect zone = WorldBox(GetNode());
  // Hits are gathered before any is destroyed, so the pool's children are not changed while the
  // loop walks them.
  std::vector<eng::Node*> hits;
  for (auto& c : pool->Children())
    if (!c->PendingDestroy() && c->ActiveSelf() && Overlap(zone, WorldBox(c.get()))) hits.push_back(c.get());
  for (eng::Node* n : hits) OnCollide(n);
}

void HUDPlayer::setBidderPlayer(CardType trump, int value) {
  const int t = static_cast<int>(trump);
  // Only the suits 0 to 3 have a picture here; any other trump, such as 5 or 6, clears it and
  // leaves the value alone.
  if (_makerImg && GS::Inst) _makerImg->picture = t >= 0 && t < 4 ? GS::Inst->TrumpSprites[t] : nullptr;
  if (contractObj) contractObj->SetActive(true);
  if (contrctTxt) contrctTxt->SetText(std::to_string(value));
}

void HUDPlayer::SetMultiplier(int times) {
  if (_multiplierChip) _multiplierChip->SetActive(times > 1);
  // A factor of 2 reads "×2"; 1 or less hides the chip and empties its text.
  if (_multiplierTxt) _multiplierTxt->SetText(times > 1 ? "\u00D7" + std::to_string(times) : std::string());
}

void HUDPlayer::setCoinceTxt(const std::string& str) {
  if (_coincheLbl) _coincheLbl->localScale = {1, 1, 1};
  if (_coincheTxt) _coincheTxt->SetText(str);
}

void HUDPlayer::ResetPlayer() {
  // The dealer tag and the coinche label are hidden by a zero scale, not deactivated, so showing
  // them means restoring the scale, as setCoinceTxt does.
  if (_dealerTag) _dealerTag->localScale = {0, 0, 0};
  if (contractObj) contractObj->SetActive(false);
  if (_coincheLbl) _coincheLbl->localScale = {0, 0, 0};
  SetMultiplier(1);
}
