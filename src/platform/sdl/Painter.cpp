#include "platform/sdl/Painter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/sdl/Blend.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/Transform.h"

namespace eng::sdl {
namespace {

constexpr const char* kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
constexpr float kPi = 3.14159265358979f;
constexpr int kMaxFontPx = 400;  // beyond this a zoom animation would make huge textures
// Text textures and layouts live while they are drawn; after this long
// unused, or when there are too many, they go.
constexpr uint64_t kKeepMs = 4000;
constexpr size_t kMaxTexts = 512;
constexpr size_t kMaxLayouts = 512;
// Scaled and turned copies of pictures: made on the second frame that draws
// a picture the same way (an animation that turns it every frame makes none),
// dropped after a while unused and beyond this many bytes.
constexpr size_t kMaxCopyBytes = 12u << 20;
// Toast: a pill centred at this height, text of this size, wrapped at this width.
constexpr float kToastFont = 24, kToastWrap = 900, kToastPadX = 28, kToastPadY = 12;

Uint8 U8(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

SDL_Color ToSdl(Color c) { return {U8(c.r), U8(c.g), U8(c.b), U8(c.a)}; }

void AppendNumber(std::string& to, int n) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  to.append(digits, end);
}

// Removes entries unused since `before`, then the least recently used ones beyond `cap`.
template <class Map, class Free>
void Sweep(Map& map, uint64_t before, size_t cap, Free free) {
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.used < before) {
      free(it->second);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
  if (map.size() <= cap) return;
  std::vector<typename Map::iterator> order;
  for (auto it = map.begin(); it != map.end(); ++it) order.push_back(it);
  std::sort(order.begin(), order.end(), [](auto x, auto y) { return x->second.used < y->second.used; });
  for (size_t i = 0; i < order.size() - cap; ++i) {
    free(order[i]->second);
    map.erase(order[i]);
  }
}

}  // namespace

Letterbox FitDesign(int outW, int outH) {
  Letterbox lb;
  if (outW <= 0 || outH <= 0) return lb;
  lb.scale = std::min(outW / World::kDesignWidth, outH / World::kDesignHeight);
  lb.x = (outW - World::kDesignWidth * lb.scale) / 2;
  lb.y = (outH - World::kDesignHeight * lb.scale) / 2;
  return lb;
}

float ToastAlpha(const Toast& t, double now) {
  double a = std::min((now - t.shownAt) / kToastFadeIn, (t.until - now) / kToastFadeOut);
  return static_cast<float>(std::clamp(a, 0.0, 1.0));
}

Painter::Painter(SDL_Renderer* renderer, bool ownBlits) : renderer_(renderer), ownBlits_(ownBlits) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0)
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software_ && ownBlits_) window_ = SDL_RenderGetWindow(renderer_);
  if (SDL_Window* w = SDL_RenderGetWindow(renderer_)) {
    Uint32 f = SDL_GetWindowPixelFormat(w);
    if (SDL_BITSPERPIXEL(f) == 24 || (SDL_BYTESPERPIXEL(f) == 4 && !SDL_ISPIXELFORMAT_ALPHA(f)))
      opaqueFormat_ = f;
  }
  for (int b = 0; b < 2; ++b) {
    fonts_[b] = TTF_OpenFont(kFontFiles[b], 24);
    fontPx_[b] = 24;
    if (!fonts_[b]) log::Error(std::string("cannot open font ") + kFontFiles[b] + ": " + TTF_GetError());
  }
  toast_.richText = false;  // a toast shows its text as written
  toast_.wrap = true;
  toast_.fontSize = kToastFont;
}

Painter::~Painter() {
  DropTextures();
  for (auto* f : fonts_)
    if (f) TTF_CloseFont(f);
}

void Painter::DropCopies() {
  for (auto& [key, c] : copies_)
    if (c.texture) SDL_DestroyTexture(c.texture);
  copies_.clear();
  copyBytes_ = 0;
}

bool Painter::Trim() {
  bool freed = !stillPixels_.empty();
  std::vector<StillRow>().swap(stillRows_);
  std::vector<Uint32>().swap(stillPixels_);
  stillMarks_.clear();
  std::vector<Uint32>().swap(turned_);
  turnedKey_ = {};
  Drop(turnedTexture_);
  Drop(copyTarget_);
  // A copy drawn in the last frame keeps its picture too (it was drawn from it).
  const uint64_t before = now_;
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->second.used >= before) {
      ++it;
      continue;
    }
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    copyBytes_ -= it->second.bytes;
    it = copies_.erase(it);
    freed = true;
  }
  // A picture that could not be loaded stays, so that its failure is logged once.
  freed |= std::erase_if(pictures_, [&](const auto& entry) {
             const PictureTexture& p = entry.second;
             if (p.used >= before || !p.texture) return false;
             SDL_DestroyTexture(p.texture);
             return true;
           }) > 0;
  freed |= std::erase_if(texts_, [&](const auto& entry) {
             if (entry.second.used >= before) return false;
             if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
             return true;
           }) > 0;
  std::erase_if(layouts_, [&](const auto& entry) { return entry.second.used < before; });
  return freed;
}

void Painter::DropTextures() {
  Invalidate();
  DropCopies();
  Drop(turnedTexture_);
  Drop(copyTarget_);
  turnedKey_ = {};
  for (auto& [path, p] : pictures_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  for (auto& [key, t] : texts_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  pictures_.clear();
  texts_.clear();
}

// ---- Frame ----

namespace {

uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
  auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Field by field, so that no padding byte enters the hash; a word at a time.
struct Hash {
  uint64_t h = 1469598103934665603ull;
  template <class T>
  void Mix(const T& v) {
    static_assert(sizeof(T) <= 8);
    uint64_t x = 0;
    std::memcpy(&x, &v, sizeof v);
    h = (h ^ x) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  template <class... T>
  Hash& operator()(const T&... v) {
    (Mix(v), ...);
    return *this;
  }
};

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
  if (a.w <= 0 || a.h <= 0) return b;
  if (b.w <= 0 || b.h <= 0) return a;
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

// Where this frame's drawing differs from the last: the boxes of calls that
// are new or gone, and of calls that drew the same thing in another order.
// A call of one frame is the same as one of the other when both draw the same
// thing in the same box; the k-th of such calls in one frame is the k-th in
// the other. In `work`, which keeps its memory from frame to frame.
const std::vector<SDL_Rect>& Changed(const std::vector<Painter::Mark>& before,
                                     const std::vector<Painter::Mark>& now, Painter::ChangeWork& work) {
  auto key = [](const Painter::Mark& m) { return Fnv(&m.box, sizeof m.box, m.hash); };
  auto sorted = [&](const std::vector<Painter::Mark>& marks, std::vector<std::pair<uint64_t, int>>& out) {
    out.resize(marks.size());
    for (size_t i = 0; i < marks.size(); ++i) out[i] = {key(marks[i]), static_cast<int>(i)};
    std::sort(out.begin(), out.end());
  };
  sorted(before, work.before);
  sorted(now, work.now);
  // Pairs, key by key, in the order the calls came.
  work.partner.assign(now.size(), -1);
  work.beforeMatched.assign(before.size(), 0);
  for (size_t b = 0, n = 0; b < work.before.size() && n < work.now.size();) {
    if (work.before[b].first < work.now[n].first) {
      ++b;
    } else if (work.now[n].first < work.before[b].first) {
      ++n;
    } else {
      work.partner[work.now[n].second] = work.before[b].second;
      work.beforeMatched[work.before[b].second] = 1;
      ++b, ++n;
    }
  }
  std::vector<SDL_Rect>& dirty = work.dirty;
  dirty.clear();
  for (size_t i = 0; i < now.size(); ++i)
    if (work.partner[i] < 0) dirty.push_back(now[i].box);  // new
  work.keptRank.assign(before.size(), -1);
  int kept = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    if (work.beforeMatched[i])
      work.keptRank[i] = kept++;
    else
      dirty.push_back(before[i].box);  // gone
  }
  // The calls both frames made: those that keep their order among the most
  // of the others (a longest increasing run of their old places) drew over
  // and under the same things; each of the rest may now cover or be covered otherwise.
  std::vector<int>& old = work.old;
  old.clear();
  for (size_t i = 0; i < now.size(); ++i)
    if (work.partner[i] >= 0) old.push_back(work.partner[i]);
  std::vector<int>&tails = work.tails, &tailAt = work.tailAt, &back = work.back;
  tails.clear();
  tailAt.clear();
  back.assign(old.size(), -1);
  for (size_t i = 0; i < old.size(); ++i) {  // patience sort, with links back
    const int place = work.keptRank[old[i]];
    auto it = std::lower_bound(tails.begin(), tails.end(), place);
    const size_t len = static_cast<size_t>(it - tails.begin());
    if (len > 0) back[i] = tailAt[len - 1];
    if (it == tails.end()) {
      tails.push_back(place);
      tailAt.push_back(static_cast<int>(i));
    } else {
      *it = place;
      tailAt[len] = static_cast<int>(i);
    }
  }
  work.inOrder.assign(old.size(), 0);
  for (int i = tailAt.empty() ? -1 : tailAt.back(); i >= 0; i = back[i]) work.inOrder[i] = 1;
  for (size_t i = 0; i < old.size(); ++i)
    if (!work.inOrder[i]) dirty.push_back(before[old[i]].box);
  return dirty;
}

int64_t Area(const SDL_Rect& r) {
  return r.w > 0 && r.h > 0 ? static_cast<int64_t>(r.w) * r.h : 0;
}

// The changed boxes as a few rectangles to draw again: boxes that overlap, or
// whose union costs little more than the two, become one, and the closest
// pairs merge until there are at most kMaxRegions. Two cards moving at
// opposite ends of the table then redraw two small patches, not the band
// between them.
constexpr size_t kMaxRegions = 4;
constexpr int64_t kMergeSlack = 48 * 48;  // pixels a merge may add for free: a region has its costs
std::vector<SDL_Rect> Regions(std::vector<SDL_Rect> boxes) {
  std::erase_if(boxes, [](const SDL_Rect& b) { return Area(b) == 0; });
  auto waste = [](const SDL_Rect& a, const SDL_Rect& b) {
    return Area(Union(a, b)) - Area(a) - Area(b);
  };
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        if (SDL_HasIntersection(&boxes[i], &boxes[j]) || waste(boxes[i], boxes[j]) <= kMergeSlack) {
          boxes[i] = Union(boxes[i], boxes[j]);
          boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          j = i;  // boxes[i] grew: look at all the others again
        }
  }
  while (boxes.size() > kMaxRegions) {
    size_t bi = 0, bj = 1;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        if (const int64_t w = waste(boxes[i], boxes[j]); w < best) best = w, bi = i, bj = j;
    boxes[bi] = Union(boxes[bi], boxes[bj]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
  }
  return boxes;
}

// Grows `region` until no call the renderer scales or turns crosses its edge.
void GrowOverInexact(const std::vector<Painter::Mark>& marks, const SDL_Rect& clip, SDL_Rect& region) {
  for (bool grew = true; grew;) {
    grew = false;
    for (const Painter::Mark& m : marks) {
      SDL_Rect box, both;
      if (m.exact || !SDL_IntersectRect(&m.box, &clip, &box) ||
          !SDL_IntersectRect(&box, &region, &both) || SDL_RectEquals(&both, &box))
        continue;
      region = Union(region, box);
      grew = true;
    }
  }
}

}  // namespace

bool Painter::Record(uint64_t what, float x0, float y0, float x1, float y1, bool exact,
                     bool covers) {
  // A pixel of margin for filtering and rounding.
  SDL_Rect box{static_cast<int>(std::floor(x0)) - 2, static_cast<int>(std::floor(y0)) - 2, 0, 0};
  box.w = static_cast<int>(std::ceil(x1)) + 2 - box.x;
  box.h = static_cast<int>(std::ceil(y1)) + 2 - box.y;
  frame_.push_back({clipKey_ ? Hash()(what, clipKey_).h : what, box, exact, covers && clipKey_ == 0});
  const size_t index = call_++;
  if (surveying_) return false;
  if (index == 1 && rowsPending_) {
    rowsPending_ = false;
    CopyStill({0, 0, ownBlend_->w, ownBlend_->h});
  }
  if (index < skipCalls_ && !(index == 0 && drawFirst_)) return false;
  if (index == keepAfter_) KeepStill(index);
  // Drawing a region: what lies outside it costs no call into the renderer.
  return !region_ || SDL_HasIntersection(&box, region_);
}

namespace {
size_t CommonStart(const std::vector<Painter::Mark>& a, const std::vector<Painter::Mark>& b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n].hash == b[n].hash &&
         SDL_RectEquals(&a[n].box, &b[n].box))
    ++n;
  return n;
}
}  // namespace

void Painter::KeepStill(size_t calls) {
  SDL_Surface* out = ownBlend_;
  if (!out || calls == 0) return;
  SDL_RenderFlush(renderer_);
  const int w = out->w, h = out->h;
  stillRows_.clear();
  stillOverFirst_ = clipWhole_ && frame_[0].covers;
  if (!stillOverFirst_) {
    for (int y = 0; y < h; ++y) stillRows_.push_back({y, 0, w, 0});
  } else {
    constexpr int kTile = 16;
    const int tw = (w + kTile - 1) / kTile, th = (h + kTile - 1) / kTile;
    std::vector<char> touched(static_cast<size_t>(tw) * th, 0);
    const SDL_Rect output{0, 0, w, h};
    for (size_t i = 1; i < calls; ++i) {
      SDL_Rect b;
      if (!SDL_IntersectRect(&frame_[i].box, &output, &b)) continue;
      for (int ty = b.y / kTile; ty <= (b.y + b.h - 1) / kTile; ++ty)
        for (int tx = b.x / kTile; tx <= (b.x + b.w - 1) / kTile; ++tx) touched[ty * tw + tx] = 1;
    }
    for (int ty = 0; ty < th; ++ty)
      for (int tx = 0; tx < tw;) {
        if (!touched[ty * tw + tx]) {
          ++tx;
          continue;
        }
        int end = tx;
        while (end < tw && touched[ty * tw + end]) ++end;
        const int x0 = tx * kTile, x1 = std::min(end * kTile, w);
        for (int y = ty * kTile; y < std::min((ty + 1) * kTile, h); ++y) stillRows_.push_back({y, x0, x1 - x0, 0});
        tx = end;
      }
  }
  size_t total = 0;
  for (StillRow& r : stillRows_) {
    r.at = total;
    total += static_cast<size_t>(r.w);
  }
  // Shrunk when it needs much less: the memory goes back, not only the use of it.
  if (stillPixels_.capacity() > 2 * total) std::vector<Uint32>().swap(stillPixels_);
  stillPixels_.resize(total);
  if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) {
    stillMarks_.clear();
    return;
  }
  for (const StillRow& r : stillRows_)
    std::memcpy(&stillPixels_[r.at], static_cast<const Uint8*>(out->pixels) + r.y * out->pitch + r.x * 4,
                static_cast<size_t>(r.w) * 4);
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  stillMarks_.assign(frame_.begin(), frame_.begin() + static_cast<std::ptrdiff_t>(calls));
}

void Painter::CopyStill(const SDL_Rect& area) {
  SDL_Surface* out = ownBlend_;
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return;
  for (const StillRow& r : stillRows_) {
    if (r.y < area.y || r.y >= area.y + area.h) continue;
    const int x0 = std::max(r.x, area.x), x1 = std::min(r.x + r.w, area.x + area.w);
    if (x0 >= x1) continue;
    std::memcpy(static_cast<Uint8*>(out->pixels) + r.y * out->pitch + x0 * 4, &stillPixels_[r.at + (x0 - r.x)],
                static_cast<size_t>(x1 - x0) * 4);
  }
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
}

SDL_Rect Painter::Draw(const World& world, int outW, int outH, Vec2 shake, bool partial,
                       bool makeCopies) {
  now_ = SDL_GetTicks64();
  ++frameNumber_;
  Letterbox lb = FitDesign(outW, outH);
  const SDL_Rect whole{0, 0, outW, outH};
  regions_.assign(1, whole);
  if (outW != lastOutW_ || outH != lastOutH_) Invalidate();
  lastOutW_ = outW;
  lastOutH_ = outH;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (lb.scale <= 0) {
    SDL_RenderClear(renderer_);
    Invalidate();
    return whole;
  }
  // Nothing spills into the bars, not even a shaken scene.
  SDL_Rect clip{static_cast<int>(std::lround(lb.x)), static_cast<int>(std::lround(lb.y)),
                static_cast<int>(std::lround(World::kDesignWidth * lb.scale)),
                static_cast<int>(std::lround(World::kDesignHeight * lb.scale))};
  Affine view{lb.scale, 0, 0, lb.scale, lb.x, lb.y};
  Affine shaken = view;
  shaken.tx += shake.x * lb.scale;
  shaken.ty += shake.y * lb.scale;
  auto walk = [&] {
    frame_.clear();
    call_ = 0;
    clipKey_ = 0;
    DrawNode(world.Root(), shaken, 1.f);
    DrawToasts(world, view);
  };

  SDL_Rect region = whole;
  lookOnly_ = !makeCopies;
  ownBlend_ = OwnBlendSurface();
  clipWhole_ = SDL_RectEquals(&clip, &whole);
  // With a still picture to keep, every frame is surveyed first: the survey
  // says how many of its first calls match the picture.
  const bool survey = (partial && lastValid_) || ownBlend_;
  if (survey) {
    surveying_ = true;
    walk();
    surveying_ = false;
  }
  if (partial && lastValid_) {
    std::vector<SDL_Rect> inside;
    for (const SDL_Rect& box : Changed(lastFrame_, frame_, changeWork_)) {
      SDL_Rect in;
      if (SDL_IntersectRect(&box, &clip, &in)) inside.push_back(in);
    }
    lastFrame_.swap(frame_);
    if (inside.empty()) {
      regions_.clear();
      ownBlend_ = nullptr;
      Evict();
      return {0, 0, 0, 0};
    }
    // A picture the renderer scales or turns samples differently when clipped:
    // each region takes in the whole of each one it crosses (as far as the
    // frame's clip, where a whole frame cuts it too), so none is cut by it;
    // regions that then meet become one, and grow again.
    for (size_t before = 0; before != inside.size();) {
      before = inside.size();
      inside = Regions(std::move(inside));
      for (SDL_Rect& r : inside) GrowOverInexact(lastFrame_, clip, r);
      inside = Regions(std::move(inside));
    }
    int64_t area = 0;
    SDL_Rect all{0, 0, 0, 0};
    for (const SDL_Rect& r : inside) area += Area(r), all = Union(all, r);
    // Past about half the window, one whole frame costs less than the regions.
    if (area * 2 < Area(clip)) {
      region = all;
      regions_ = std::move(inside);
    }
  }
  // From here, lastFrame_ holds this frame's survey (if any) and frame_ the last frame's calls.
  if (survey && !(partial && lastValid_)) lastFrame_.swap(frame_);
  const bool isWhole = regions_.size() == 1 && SDL_RectEquals(&regions_[0], &whole);
  size_t still = 0;
  if (ownBlend_) {
    const size_t same = CommonStart(lastFrame_, stillMarks_);
    // Over a fresh first call only in a whole frame: a region has no first call of its own.
    if (same > 0 && same == stillMarks_.size() && (isWhole || !stillOverFirst_)) still = same;
    // What stayed as it was since the last frame is likely to stay a while: keep it.
    const size_t stable = isWhole && lastValid_ ? CommonStart(lastFrame_, frame_) : 0;
    if (stable > still) keepAfter_ = stable;
  }
  drawFirst_ = still > 0 && stillOverFirst_;
  rowsPending_ = drawFirst_;
  skipCalls_ = still;
  // The copies are made in the frame's first walk; a second one uses what the first decided.
  lookOnly_ = !makeCopies || survey;
  if (isWhole) {
    if (drawFirst_) {
      // The first call writes every pixel: nothing to clear.
    } else if (still > 0) {
      CopyStill(whole);
    } else {
      SDL_RenderClear(renderer_);
    }
    SDL_RenderSetClipRect(renderer_, &clip);
    walk();
  } else {
    // Each region is drawn afresh on its own, clipped to it.
    for (const SDL_Rect& r : regions_) {
      SDL_RenderSetClipRect(renderer_, &r);
      if (still > 0) {
        CopyStill(r);
      } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, nullptr);  // clipped: black under the region, as a clear
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      }
      region_ = &r;
      walk();
    }
  }
  if (rowsPending_) CopyStill(whole);  // a frame of the first call alone
  rowsPending_ = drawFirst_ = false;
  if (keepAfter_ == call_) KeepStill(call_);  // the whole frame is still
  keepAfter_ = static_cast<size_t>(-1);
  skipCalls_ = 0;
  region_ = nullptr;
  ownBlend_ = nullptr;
  lookOnly_ = false;
  lastFrame_.swap(frame_);
  lastValid_ = true;
  Evict();
  return region;
}

// Matrix and group alpha are carried down the walk: the same products as
// Node::WorldMatrix() and GroupAlpha(), without climbing the tree per node.
void Painter::DrawNode(const Node* n, const Affine& parent, float parentAlpha) {
  if (!n->ActiveSelf() || n->PendingDestroy()) return;
  float alpha = parentAlpha;
  if (auto* g = n->FirstOfKind<FadingGroup>(Behaviour::kFadingGroup)) alpha *= g->alpha;
  if (alpha <= 0) return;  // a faded group hides its whole subtree
  Affine m = parent * n->LocalMatrix();
  Rect r = n->LocalRect();
  if (n->HasKind(Behaviour::kImage | Behaviour::kText))
    for (auto& b : n->Behaviours()) {
      if (!b->enabled) continue;
      if (b->Kinds() & Behaviour::kImage)
        DrawImage(*static_cast<const Image*>(b.get()), m, r, alpha);
      else if (b->Kinds() & Behaviour::kText)
        DrawText(*static_cast<const Text*>(b.get()), m, r, alpha);
    }
  const auto* sv = n->FirstOfKind<ScrollView>(Behaviour::kScrollView);
  if (!sv || !sv->clipContent) {
    for (auto& c : n->Children()) DrawNode(c.get(), m, alpha);
    return;
  }
  // A scroll view's children are drawn inside its rectangle only (an upright
  // box: the views are never turned).
  SDL_Rect outer;
  const bool hadClip = SDL_RenderIsClipEnabled(renderer_);
  SDL_RenderGetClipRect(renderer_, &outer);
  const Vec2 a = m.Apply({r.x, r.y}), b = m.Apply({r.x + r.w, r.y + r.h});
  SDL_Rect box{static_cast<int>(std::lround(std::min(a.x, b.x))),
               static_cast<int>(std::lround(std::min(a.y, b.y))),
               static_cast<int>(std::lround(std::fabs(b.x - a.x))),
               static_cast<int>(std::lround(std::fabs(b.y - a.y)))};
  SDL_Rect inner = box;
  if (hadClip && !SDL_IntersectRect(&outer, &box, &inner)) return;
  SDL_RenderSetClipRect(renderer_, &inner);
  const uint64_t outerKey = clipKey_;
  clipKey_ = Hash()(outerKey, box.x, box.y, box.w, box.h).h;  // what it clips is not what it drew
  for (auto& c : n->Children()) DrawNode(c.get(), m, alpha);
  clipKey_ = outerKey;
  SDL_RenderSetClipRect(renderer_, hadClip ? &outer : nullptr);
}

// ---- Images ----

namespace {
bool AllOpaque(SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  if (!SDL_ISPIXELFORMAT_ALPHA(f->format)) return true;
  if (f->BytesPerPixel != 4) return false;  // rare: blended, to be safe
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  bool opaque = true;
  for (int y = 0; y < s->h && opaque; ++y) {
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & f->Amask) != f->Amask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return opaque;
}
}  // namespace

// Converted once to the output's channel order, so no blit swaps channels;
// a picture without see-through pixels is copied without blending.
Painter::PictureTexture& Painter::PictureFor(const Picture& p) {
  auto it = pictures_.find(p.path);
  if (it != pictures_.end()) {
    it->second.used = now_;
    return it->second;
  }
  PictureTexture pt;
  pt.used = now_;
  pt.serial = nextSerial_++;
  if (SDL_Surface* s = LoadPng(p.path)) {
    pt.opaque = AllOpaque(s);
    Uint32 format = pt.opaque ? opaqueFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    // Read in the output's order already (ARGB8888): no second copy to make.
    SDL_Surface* c = s->format->format == format ? s : SDL_ConvertSurfaceFormat(s, format, 0);
    if (c != s) SDL_FreeSurface(s);  // only one copy of a large picture at a time besides the texture
    s = nullptr;
    if (c) {
      pt.readable = !pt.opaque && software_;
      pt.copyable = pt.opaque && software_ && format == SDL_PIXELFORMAT_RGB888;
      pt.texture = SDL_CreateTexture(renderer_, format,
                                     pt.readable || pt.copyable ? SDL_TEXTUREACCESS_STREAMING
                                                                : SDL_TEXTUREACCESS_STATIC,
                                     c->w, c->h);
      if (pt.texture && SDL_UpdateTexture(pt.texture, nullptr, c->pixels, c->pitch) != 0) {
        SDL_DestroyTexture(pt.texture);
        pt.texture = nullptr;
      }
      pt.w = c->w;
      pt.h = c->h;
      SDL_FreeSurface(c);
    }
  }
  if (pt.texture)
    SDL_SetTextureBlendMode(pt.texture, pt.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  else
    log::Error("cannot load picture " + p.path + ": " + SDL_GetError());  // once: the failure is cached
  return pictures_[p.path] = pt;
}

void Painter::DrawImage(const Image& img, const Affine& m, Rect r, float alpha) {
  Color c = img.color;
  c.a *= alpha;
  if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
  SDL_Texture* tex = nullptr;
  PictureTexture* pic = nullptr;
  int tw = 1, th = 1;
  if (img.picture && !img.picture->path.empty()) {
    pic = &PictureFor(*img.picture);
    tex = pic->texture;
    if (!tex) return;
    tw = pic->w;
    th = pic->h;
    if (img.preserveAspect) {
      float s = std::min(r.w / tw, r.h / th);
      Rect fit{r.x + (r.w - tw * s) / 2, r.y + (r.h - th * s) / 2, tw * s, th * s};
      r = fit;
    }
  }
  float amount = img.fill == Image::Fill::None ? 1.f : std::clamp(img.fillAmount, 0.f, 1.f);
  if (amount <= 0) return;
  Rect uv{0, 0, 1, 1};
  switch (img.fill) {
    case Image::Fill::Horizontal:  // grows from the left
      r.w *= amount;
      uv.w = amount;
      break;
    case Image::Fill::Vertical:  // grows from the bottom
      r.y += r.h * (1 - amount);
      r.h *= amount;
      uv.y = 1 - amount;
      uv.h = amount;
      break;
    case Image::Fill::Radial:
      if (amount < 1) return FillRadial(tex, m, r, amount, c);
      break;
    case Image::Fill::None:
      break;
  }
  if (tex) {
    SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                 std::max(1, static_cast<int>(std::lround(uv.w * tw))),
                 std::max(1, static_cast<int>(std::lround(uv.h * th)))};
    Blit(tex, pic->serial, &src, m, r, c, pic);
  } else if (img.cornerRadius > 0) {
    FillRounded(m, r, img.cornerRadius, c);
  } else {
    FillRect(m, r, c);
  }
}

// The local rectangle r under m becomes a centre, two scale lengths and an
// angle, which is what SDL_RenderCopyExF takes. A mirrored matrix flips.
void Painter::Blit(SDL_Texture* tex, uint64_t texId, const SDL_Rect* src, const Affine& m, Rect r,
                   Color c, PictureTexture* picture) {
  Vec2 centre = m.Apply({r.x + r.w / 2, r.y + r.h / 2});
  float w = r.w * std::hypot(m.a, m.b), h = r.h * std::hypot(m.c, m.d);
  SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
  double angle = std::atan2(m.b, m.a) * 180.0 / kPi;
  if (std::fabs(angle) < 1e-3) angle = 0;  // keeps the plain, unrotated blit
  const bool flip = m.a * m.d - m.b * m.c < 0;
  const Uint8 alpha = U8(c.a);
  int tw = 0, th = 0, access = SDL_TEXTUREACCESS_STATIC;
  if (src) {
    tw = src->w, th = src->h;
  } else {
    SDL_QueryTexture(tex, nullptr, &access, &tw, &th);
  }
  const bool readableText = access == SDL_TEXTUREACCESS_STREAMING;
  // In software, scaling and turning cost per pixel every frame: draw a copy made once.
  const int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
  const bool transformed = (angle != 0 || flip || iw != tw || ih != th) && iw > 0 && ih > 0;
  Copy* copy = nullptr;
  // A text too: one at a size between whole pixels (in a scaled view) is scaled every time it is drawn.
  const SDL_Rect whole{0, 0, tw, th};
  if (software_ && transformed && (picture ? src != nullptr : readableText))
    copy = TransformedCopy({tex, texId, picture ? picture->readable : true, picture && picture->opaque},
                           src ? *src : whole, iw, ih, angle, flip);
  // Until then (or, for text, always) a turned or mirrored picture the painter can read is turned
  // here, into the pixels its copy will hold: not by the renderer, whose turning costs several
  // times more. (Its upright scaling is fast: that stays the renderer's.)
  const bool turnedHere = !copy && software_ && transformed && (angle != 0 || flip) &&
                          (picture ? picture->readable : readableText);
  // Where a copy goes: its corner rounded when upright, as SDL would put it otherwise.
  auto placed = [&](int bw, int bh) {
    SDL_FRect at{centre.x - bw / 2.f, centre.y - bh / 2.f, static_cast<float>(bw), static_cast<float>(bh)};
    if (angle == 0) at = {std::round(at.x), std::round(at.y), at.w, at.h};
    return at;
  };
  auto copyAt = [&] { return placed(copy->w, copy->h); };
  const bool ownSize = picture && src && angle == 0 && !flip && src->x == 0 && src->y == 0 &&
                       src->w == picture->w && src->h == picture->h &&
                       static_cast<int>(dst.w) == src->w && static_cast<int>(dst.h) == src->h;
  // At its own size as SDL rounds it (the corner truncated, the size too): blended here. Text is
  // readable in a software window, and drawn at its own size unless an animation scales it.
  const bool ownSizeText = !picture && !src && angle == 0 && !flip &&
                           static_cast<int>(dst.w) == tw && static_cast<int>(dst.h) == th;
  // How it will be drawn: blended here, from a copy, turned here, or at its own size; or by the renderer.
  const bool blendsCopy = ownBlend_ && copy && !copy->pixels.empty();
  const bool blendsTurned = ownBlend_ && turnedHere;
  // An opaque picture at its own size, untinted and unfaded, is copied here row by row.
  const bool copiesOwnSize = ownBlend_ && ownSize && picture->copyable && alpha == 255 && U8(c.r) == 255 &&
                             U8(c.g) == 255 && U8(c.b) == 255;
  const bool blendsOwnSize =
      ownBlend_ && ((ownSize && picture->readable) || (ownSizeText && readableText) || copiesOwnSize);
  bool covers = false;
  if (ownBlend_ && alpha == 255) {
    // An opaque picture is copied without blending: every pixel of its box is written.
    auto all = [&](const SDL_FRect& at, int pw, int ph) {
      const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
      return x <= 0 && y <= 0 && x + pw >= ownBlend_->w && y + ph >= ownBlend_->h;
    };
    if (copy && copy->opaque)
      covers = all(copyAt(), copy->w, copy->h);
    else if (!copy && ownSize && picture->opaque)
      covers = all(dst, picture->w, picture->h);
  }
  {
    const float rad = static_cast<float>(angle) * kPi / 180.f;
    const float ex = std::fabs(w / 2 * std::cos(rad)) + std::fabs(h / 2 * std::sin(rad));
    const float ey = std::fabs(w / 2 * std::sin(rad)) + std::fabs(h / 2 * std::cos(rad));
    const SDL_Rect from = src ? *src : SDL_Rect{-1, -1, -1, -1};
    // What decides the pixels: the colour and alpha as bytes, and where blended here, the
    // corner in whole pixels (as BlendOnto puts it). A fade or a move too small to change
    // them redraws nothing.
    SDL_FRect at = dst;
    SDL_Point pixels{tw, th};  // what a blend here writes
    if (blendsCopy) {
      at = copyAt();
      pixels = {copy->w, copy->h};
    } else if (blendsTurned) {
      pixels = TurnedBox(iw, ih, angle);
      at = placed(pixels.x, pixels.y);
    }
    const bool blendsHere = blendsCopy || blendsTurned || blendsOwnSize;
    if (blendsHere)
      at = {std::trunc(at.x), std::trunc(at.y), static_cast<float>(pixels.x), static_cast<float>(pixels.y)};
    const uint64_t what = Hash()(texId, from.x, from.y, from.w, from.h, at.x, at.y, at.w, at.h, angle, flip,
                                 U8(c.r), U8(c.g), U8(c.b), alpha, copy != nullptr || turnedHere)
                              .h;
    // What is turned or scaled here is drawn whole and then clipped: clipping changes none of it.
    const bool exact = copy || turnedHere || (angle == 0 && !flip && iw == tw && ih == th);
    const bool recorded =
        blendsHere ? Record(what, at.x, at.y, at.x + pixels.x, at.y + pixels.y, exact, covers)
                   : Record(what, centre.x - ex, centre.y - ey, centre.x + ex, centre.y + ey, exact, covers);
    if (!recorded) return;
  }
  // Blended with nothing of it left: the output stays as it was.
  if (alpha == 0) return;
  const Modulation mod{U8(c.r), U8(c.g), U8(c.b), alpha};
  if (copy) {
    const SDL_FRect at = copyAt();
    if (!copy->pixels.empty() && BlendOnto(copy->pixels.data(), copy->w, copy->w, copy->h, at, mod))
      return;
    SDL_Texture* t = TextureOf(*copy);
    if (!t) return;
    SDL_SetTextureColorMod(t, U8(c.r), U8(c.g), U8(c.b));
    SDL_SetTextureAlphaMod(t, alpha);
    SDL_SetTextureBlendMode(
        t, copy->opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, t, nullptr, &at);
    return;
  }
  if (turnedHere) {
    const SDL_Rect& from = src ? *src : whole;
    const Turned key{texId, from.x, from.y, from.w, from.h, iw, ih, angle, flip};
    if (const std::vector<Uint32>* pixels = TurnReadable(tex, key)) {
      const SDL_FRect at = placed(turnedBox_.x, turnedBox_.y);
      if (BlendOnto(pixels->data(), turnedBox_.x, turnedBox_.x, turnedBox_.y, at, mod)) return;
      // The renderer blends it: from a texture kept for this, which the pixels are put in.
      if (SDL_Texture* t = AtLeast(turnedTexture_, SDL_TEXTUREACCESS_STREAMING, turnedBox_.x, turnedBox_.y)) {
        const SDL_Rect box{0, 0, turnedBox_.x, turnedBox_.y};
        if (SDL_UpdateTexture(t, &box, pixels->data(), box.w * 4) == 0) {
          SDL_SetTextureColorMod(t, U8(c.r), U8(c.g), U8(c.b));
          SDL_SetTextureAlphaMod(t, alpha);
          SDL_RenderCopyF(renderer_, t, &box, &at);
          return;
        }
      }
    }
  }
  if (blendsOwnSize) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) == 0) {
      const auto* from = static_cast<const Uint32*>(pixels);
      const bool done = copiesOwnSize ? CopyOnto(from, pitch / 4, tw, th, dst)
                                      : BlendOnto(from, pitch / 4, tw, th, dst, mod);
      SDL_UnlockTexture(tex);
      if (done) return;
    }
  }
  SDL_SetTextureColorMod(tex, U8(c.r), U8(c.g), U8(c.b));
  SDL_SetTextureAlphaMod(tex, alpha);
  if (picture)
    SDL_SetTextureBlendMode(
        tex, picture->opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (angle == 0 && !flip)
    SDL_RenderCopyF(renderer_, tex, src, &dst);
  else
    SDL_RenderCopyExF(renderer_, tex, src, &dst, angle, nullptr,
                      flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

SDL_Surface* Painter::OwnBlendSurface() {
  if (!window_ || SDL_GetRenderTarget(renderer_) != nullptr) return nullptr;
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // Only the layout BlendRow writes: 32-bit, colour where ARGB8888 has it, nothing in the top byte.
  if (!s || s->w != w || s->h != h || s->format->BytesPerPixel != 4 || s->format->Amask != 0 ||
      s->format->Rmask != 0x00FF0000 || s->format->Gmask != 0x0000FF00 ||
      s->format->Bmask != 0x000000FF)
    return nullptr;
  return s;
}

bool Painter::CopyOnto(const Uint32* pixels, int pitch, int w, int h, const SDL_FRect& at) {
  return BlendOnto(pixels, pitch, w, h, at, {}, true);
}

bool Painter::BlendOnto(const Uint32* pixels, int pitch, int w, int h, const SDL_FRect& at,
                        Modulation mod, bool copyRows) {
  SDL_Surface* s = ownBlend_;
  if (!s || !pixels || w <= 0 || h <= 0 || pitch < w) return false;
  SDL_RenderFlush(renderer_);  // what was drawn before lies under this
  // Where SDL's software copy puts it: the corner truncated to whole pixels, then clipped.
  const SDL_Rect box{static_cast<int>(at.x), static_cast<int>(at.y), w, h};
  SDL_Rect clip{0, 0, s->w, s->h}, part;
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect c;
    SDL_RenderGetClipRect(renderer_, &c);
    if (!SDL_IntersectRect(&c, &clip, &clip)) return true;
  }
  if (!SDL_IntersectRect(&box, &clip, &part)) return true;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  const bool plain = mod.Plain();
  for (int y = part.y; y < part.y + part.h; ++y) {
    const Uint32* from = pixels + static_cast<size_t>(y - box.y) * pitch + (part.x - box.x);
    Uint32* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + part.x;
    if (copyRows)
      std::memcpy(to, from, static_cast<size_t>(part.w) * 4);
    else if (plain)
      BlendRow(from, to, part.w);
    else
      BlendRowModulated(from, to, part.w, mod);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return true;
}

bool Painter::BlendFills(const SDL_FRect* rects, size_t count, Modulation colour) {
  SDL_Surface* s = ownBlend_;
  if (!s) return false;
  if (colour.a == 0) return true;
  SDL_RenderFlush(renderer_);  // what was drawn before lies under this
  SDL_Rect clip{0, 0, s->w, s->h};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect c;
    SDL_RenderGetClipRect(renderer_, &c);
    if (!SDL_IntersectRect(&c, &clip, &clip)) return true;
  }
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  for (size_t i = 0; i < count; ++i) {
    // As SDL's software fill takes a rectangle: its corner and size truncated, at least a pixel.
    const SDL_FRect& f = rects[i];
    const SDL_Rect box{static_cast<int>(f.x), static_cast<int>(f.y),
                       std::max(static_cast<int>(f.w), 1), std::max(static_cast<int>(f.h), 1)};
    SDL_Rect part;
    if (!SDL_IntersectRect(&box, &clip, &part)) continue;
    for (int y = part.y; y < part.y + part.h; ++y)
      BlendFillRow(
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + part.x, part.w,
          colour);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  return true;
}

SDL_Texture* Painter::TextureOf(Copy& c) {
  if (c.texture || c.pixels.empty()) return c.texture;
  c.texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, c.w, c.h);
  if (!c.texture) return nullptr;
  if (SDL_UpdateTexture(c.texture, nullptr, c.pixels.data(), c.w * 4) != 0) {
    SDL_DestroyTexture(c.texture);
    c.texture = nullptr;
    return nullptr;
  }
  SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
  c.bytes += static_cast<size_t>(c.w) * c.h * 4;
  copyBytes_ += static_cast<size_t>(c.w) * c.h * 4;
  return c.texture;
}

Painter::Copy* Painter::TransformedCopy(const Source& p, const SDL_Rect& src, int w, int h, double angle,
                                        bool flip) {
  CopyKey key{p.serial, src.x, src.y, src.w,
              src.h,     w,     h,     static_cast<int>(std::lround(angle * 100)),
              flip};
  if (lookOnly_) {
    auto found = copies_.find(key);
    return found != copies_.end() && found->second.made ? &found->second : nullptr;
  }
  auto [it, fresh] = copies_.try_emplace(key);
  Copy& c = it->second;
  c.used = now_;
  if (fresh) c.askedIn = frameNumber_;
  if (c.made) return &c;
  if (c.askedIn == frameNumber_) return nullptr;
  // Wanted again in a later frame: make it. Turned, it needs the box around the turned picture.
  const SDL_Point box = TurnedBox(w, h, angle);
  const int bw = box.x, bh = box.y;
  if (static_cast<size_t>(bw) * bh * 4 > kMaxCopyBytes / 2)
    return nullptr;  // too big to be worth keeping
  if (p.readable && (angle != 0 || flip)) {
    // Turned here, as its first drawings were.
    if (!TurnTexture(p.texture, src, w, h, angle, flip, box, c.pixels)) return nullptr;
    c.w = bw;
    c.h = bh;
    c.bytes = c.pixels.size() * 4;
    copyBytes_ += c.bytes;
    c.made = true;
    return &c;
  }
  c.opaque = p.opaque && angle == 0;
  const Uint32 format = c.opaque ? opaqueFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  // One kept as pixels is drawn in a target kept for this, and read back from it.
  const bool asPixels = ownBlend_ && !c.opaque;
  SDL_Texture* target = asPixels ? AtLeast(copyTarget_, SDL_TEXTUREACCESS_TARGET, bw, bh) : SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, bw, bh);
  if (!target) return nullptr;
  if (!asPixels) c.texture = target;
  c.w = bw;
  c.h = bh;
  c.bytes = static_cast<size_t>(bw) * bh * 4;
  copyBytes_ += c.bytes;
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, target);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  const SDL_Rect area{0, 0, bw, bh};
  if (asPixels)
    SDL_RenderFillRect(renderer_, &area);  // clear, as far as the copy reaches
  else
    SDL_RenderClear(renderer_);
  SDL_SetTextureColorMod(p.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(p.texture, 255);
  SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_NONE);  // the pixels as they are, alpha and all
  SDL_FRect d{(bw - w) / 2.f, (bh - h) / 2.f, static_cast<float>(w), static_cast<float>(h)};
  SDL_RenderCopyExF(renderer_, p.texture, &src, &d, angle, nullptr,
                    flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
  if (asPixels) {
    c.pixels.resize(static_cast<size_t>(bw) * bh);
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, c.pixels.data(), bw * 4) != 0)
      c.pixels.clear();
  }
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(p.texture, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (c.texture) SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
  if (asPixels && c.pixels.empty()) {
    copyBytes_ -= c.bytes;
    c.bytes = 0;
    return nullptr;  // asked again next time
  }
  c.made = true;
  return &c;
}

SDL_Texture* Painter::AtLeast(KeptTexture& kept, int access, int w, int h) {
  if (kept.texture && kept.size.x >= w && kept.size.y >= h) return kept.texture;
  const SDL_Point size{std::max(w, kept.size.x), std::max(h, kept.size.y)};
  Drop(kept);
  kept.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, access, size.x, size.y);
  if (!kept.texture) return nullptr;
  kept.size = size;
  SDL_SetTextureBlendMode(kept.texture, SDL_BLENDMODE_BLEND);
  return kept.texture;
}

void Painter::Drop(KeptTexture& kept) {
  if (kept.texture) SDL_DestroyTexture(kept.texture);
  kept = {};
}

bool Painter::TurnTexture(SDL_Texture* tex, const SDL_Rect& from, int w, int h, double degrees, bool flip,
                          SDL_Point box, std::vector<Uint32>& out) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
  TransformPicture(static_cast<const Uint32*>(pixels), pitch / 4, from, w, h, degrees, flip, box, out);
  SDL_UnlockTexture(tex);
  return true;
}

const std::vector<Uint32>* Painter::TurnReadable(SDL_Texture* tex, const Turned& key) {
  if (key == turnedKey_ && !turned_.empty()) return &turned_;
  turnedBox_ = TurnedBox(key.w, key.h, key.degrees);
  if (!TurnTexture(tex, {key.sx, key.sy, key.sw, key.sh}, key.w, key.h, key.degrees, key.flip, turnedBox_,
                   turned_))
    return nullptr;
  turnedKey_ = key;
  return &turned_;
}

void Painter::FillRect(const Affine& m, Rect r, Color c) {
  if (m.b == 0 && m.c == 0) {
    Vec2 p0 = m.Apply({r.x, r.y}), p1 = m.Apply({r.x + r.w, r.y + r.h});
    SDL_FRect f{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
    const uint64_t what = Hash()(1, f.x, f.y, f.w, f.h, U8(c.r), U8(c.g), U8(c.b), U8(c.a)).h;
    if (!Record(what, f.x, f.y, f.x + f.w, f.y + f.h)) return;
    Uint8 a = U8(c.a);
    if (a < 255 && BlendFills(&f, 1, {U8(c.r), U8(c.g), U8(c.b), a})) return;
    SDL_SetRenderDrawColor(renderer_, U8(c.r), U8(c.g), U8(c.b), a);
    // An opaque fill needs no blending; in software that is several times faster.
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderFillRectF(renderer_, &f);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  std::vector<Vec2> ring{{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  Fan(nullptr, m, r, {r.x + r.w / 2, r.y + r.h / 2}, ring, true, c);
}

void Painter::FillRounded(const Affine& m, Rect r, float radius, Color c) {
  radius = std::min({radius, r.w / 2, r.h / 2});
  if (m.b == 0 && m.c == 0) return FillRoundedUpright(m, r, radius, c);
  // Turned: one fan around the outline. Enough segments to look round at its size on screen.
  float px = radius * std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
  int steps = std::clamp(static_cast<int>(px / 2), 2, 16);
  Vec2 corners[4] = {{r.x + radius, r.y + radius},
                     {r.x + r.w - radius, r.y + radius},
                     {r.x + r.w - radius, r.y + r.h - radius},
                     {r.x + radius, r.y + r.h - radius}};
  std::vector<Vec2> ring;
  for (int k = 0; k < 4; ++k) {
    float start = kPi + k * kPi / 2;  // top-left first, going clockwise on screen
    for (int i = 0; i <= steps; ++i) {
      float a = start + (kPi / 2) * i / steps;
      ring.push_back({corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a)});
    }
  }
  Fan(nullptr, m, r, {r.x + r.w / 2, r.y + r.h / 2}, ring, true, c);
}

// Upright: the body as one rectangle and the rounded bands as one span per
// pixel row. Software triangles cost by their bounding box (a fan made a
// button cost as much as a full-screen fill) and leave seams where pieces meet;
// spans do neither.
void Painter::FillRoundedUpright(const Affine& m, Rect r, float radius, Color c) {
  Vec2 p0 = m.Apply({r.x, r.y}), p1 = m.Apply({r.x + r.w, r.y + r.h});
  float x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x), y0 = std::min(p0.y, p1.y), y1 = std::max(p0.y, p1.y);
  float rx = radius * std::fabs(m.a), ry = radius * std::fabs(m.d);
  const uint64_t what = Hash()(2, x0, y0, x1, y1, rx, ry, U8(c.r), U8(c.g), U8(c.b), U8(c.a)).h;
  if (!Record(what, x0, y0, x1, y1)) return;
  std::vector<SDL_FRect> spans;
  if (ry > 0) {
    for (float top = std::floor(y0); top < y0 + ry; top += 1) {
      float a = std::max(top, y0), b = std::min(top + 1, y0 + ry);
      float dy = (y0 + ry) - (a + b) / 2;  // from the arc centres, at the row's middle
      float inset = rx * (1 - std::sqrt(std::max(0.f, 1 - (dy / ry) * (dy / ry))));
      spans.push_back({x0 + inset, a, x1 - x0 - 2 * inset, b - a});
      spans.push_back({x0 + inset, y0 + y1 - b, x1 - x0 - 2 * inset, b - a});  // mirrored at the bottom
    }
  }
  if (y1 - y0 > 2 * ry) spans.push_back({x0, y0 + ry, x1 - x0, y1 - y0 - 2 * ry});
  Uint8 a = U8(c.a);
  if (a < 255 && BlendFills(spans.data(), spans.size(), {U8(c.r), U8(c.g), U8(c.b), a})) return;
  SDL_SetRenderDrawColor(renderer_, U8(c.r), U8(c.g), U8(c.b), a);
  SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderFillRectsF(renderer_, spans.data(), static_cast<int>(spans.size()));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// A clock hand from the bottom, turning clockwise on screen, sweeps the
// filled part. The fan needs the start, the rectangle's corners it passes and
// the end: between them the boundary is a straight edge.
void Painter::FillRadial(SDL_Texture* tex, const Affine& m, Rect r, float amount, Color c) {
  Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  float hw = r.w / 2, hh = r.h / 2;
  auto dir = [](float phi) { return Vec2{-std::sin(phi), std::cos(phi)}; };
  auto edge = [&](float phi) {
    Vec2 d = dir(phi);
    float t = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e9f,
                       std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e9f);
    return centre + d * t;
  };
  float end = amount * 2 * kPi;
  // Corner angles from the bottom, clockwise: bottom-left, top-left, top-right, bottom-right.
  float a0 = std::atan2(hw, hh);
  float cornerAngles[4] = {a0, kPi - a0, kPi + a0, 2 * kPi - a0};
  std::vector<Vec2> ring{edge(0)};
  for (float a : cornerAngles)
    if (a < end) ring.push_back(edge(a));
  ring.push_back(edge(end));
  Fan(tex, m, r, centre, ring, false, c);
}

void Painter::Fan(SDL_Texture* tex, const Affine& m, Rect uvRect, Vec2 centre, const std::vector<Vec2>& ring,
                  bool closed, Color c) {
  SDL_Color col = ToSdl(c);
  auto vertex = [&](Vec2 p) {
    Vec2 s = m.Apply(p);
    return SDL_Vertex{{s.x, s.y}, col, {(p.x - uvRect.x) / uvRect.w, (p.y - uvRect.y) / uvRect.h}};
  };
  std::vector<SDL_Vertex> v{vertex(centre)};
  for (Vec2 p : ring) v.push_back(vertex(p));
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  Hash h;
  h(3, tex);
  for (const SDL_Vertex& p : v) {
    x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
    h(p.position.x, p.position.y, p.color.r, p.color.g, p.color.b, p.color.a, p.tex_coord.x,
      p.tex_coord.y);
  }
  if (!Record(h.h, x0, y0, x1, y1)) return;
  std::vector<int> idx;
  int n = static_cast<int>(ring.size());
  for (int i = 1; i < n; ++i) idx.insert(idx.end(), {0, i, i + 1});
  if (closed) idx.insert(idx.end(), {0, n, 1});
  if (tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);  // the tint is in the vertices
    SDL_SetTextureAlphaMod(tex, 255);
  }
  SDL_RenderGeometry(renderer_, tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

// ---- Text ----

TTF_Font* Painter::Font(bool bold, int px) {
  TTF_Font* f = fonts_[bold ? 1 : 0];
  if (f && fontPx_[bold ? 1 : 0] != px && TTF_SetFontSize(f, px) == 0) fontPx_[bold ? 1 : 0] = px;
  return f;
}

// Text is rasterised at its size on the output, not in design pixels, so it
// stays crisp in a large window. Sizes are rounded to whole pixels so a
// scale animation reuses a handful of rasterisations.
void Painter::DrawText(const Text& t, const Affine& m, Rect r, float alpha) {
  if (t.fontSize <= 0) return;
  float pxPerUnit = std::hypot(m.c, m.d);
  float px = t.fontSize * pxPerUnit;
  if (px < 1) return;
  int q = std::min(static_cast<int>(std::lround(px)), kMaxFontPx);
  float kq = q / t.fontSize;  // output pixels per local unit at the rasterised size
  int wrapPx = t.wrap && r.w > 0 ? static_cast<int>(std::lround(r.w * kq)) : 0;
  DrawLayout(LayoutFor(t, q, wrapPx), t, m, r, kq, alpha);
}

const Painter::Layout& Painter::LayoutFor(const Text& t, int px, int wrapPx) {
  // Looked up by every walk of every frame: the key is built in a kept buffer.
  std::string& key = key_;
  key.assign(t.GetText());
  key += '\x1f';
  AppendNumber(key, px);
  key += ',';
  AppendNumber(key, wrapPx);
  key += t.bold ? 'b' : '-';
  key += t.richText ? 'r' : '-';
  auto it = layouts_.find(key);
  if (it == layouts_.end()) it = layouts_.emplace(key, BuildLayout(t.Runs(), px, wrapPx)).first;
  it->second.used = now_;
  return it->second;
}

// Runs are cut into words and spaces; words move to a new line when they
// would pass the wrap width. Neighbours of one style merge into a segment
// that is rasterised as one texture.
Painter::Layout Painter::BuildLayout(const std::vector<TextRun>& runs, int px, int wrapPx) {
  struct Token {
    Segment seg;
    float w;
    int ascent;
    bool space;
  };
  struct Line {
    std::vector<Token> tokens;
    float width = 0;
    int ascent = 0, skip = 0;
    bool wrapped = false;
  };
  std::vector<Line> lines(1);
  auto metrics = [](Line& ln, TTF_Font* f) {
    ln.ascent = std::max(ln.ascent, TTF_FontAscent(f));
    ln.skip = std::max(ln.skip, TTF_FontLineSkip(f));
  };
  for (const TextRun& run : runs) {
    if (run.newline) lines.emplace_back();
    int rpx = std::clamp(static_cast<int>(std::lround(px * run.sizeScale)), 1, kMaxFontPx);
    TTF_Font* f = Font(run.bold, rpx);
    if (!f) return {};
    metrics(lines.back(), f);
    int ascent = TTF_FontAscent(f);
    for (size_t i = 0; i < run.text.size();) {
      bool space = run.text[i] == ' ';
      size_t j = i;
      while (j < run.text.size() && (run.text[j] == ' ') == space) ++j;
      std::string word = run.text.substr(i, j - i);
      i = j;
      int w = 0, h = 0;
      TTF_SizeUTF8(f, word.c_str(), &w, &h);
      Line* ln = &lines.back();
      if (wrapPx > 0 && !space && !ln->tokens.empty() && ln->width + w > wrapPx) {
        while (!ln->tokens.empty() && ln->tokens.back().space) {
          ln->width -= ln->tokens.back().w;
          ln->tokens.pop_back();
        }
        lines.emplace_back();
        ln = &lines.back();
        ln->wrapped = true;
        metrics(*ln, f);
      }
      if (space && ln->wrapped && ln->tokens.empty()) continue;  // no indent after a wrap
      Token* last = ln->tokens.empty() ? nullptr : &ln->tokens.back();
      if (last && last->space == space && last->seg.bold == run.bold && last->seg.px == rpx &&
          last->seg.color == run.color) {
        last->seg.text += word;
        last->w += w;
      } else {
        ln->tokens.push_back({{word, run.bold, rpx, run.color, ln->width, 0, 0}, static_cast<float>(w), ascent, space});
      }
      ln->width += w;
    }
  }
  Layout out;
  float y = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    Line& ln = lines[li];
    for (Token& tk : ln.tokens) {
      if (tk.space) continue;  // spaces only move the words
      tk.seg.y = y + ln.ascent - tk.ascent;  // one baseline per line
      tk.seg.line = static_cast<int>(li);
      out.segments.push_back(std::move(tk.seg));
    }
    out.lineWidths.push_back(ln.width);
    out.width = std::max(out.width, ln.width);
    y += ln.skip;
  }
  out.height = y;
  return out;
}

// Rasterised in white: the colour, shadow colour and fading come from the
// texture's colour and alpha modulation, so a tint or fade animation never
// rasterises again.
const Painter::TextTexture& Painter::Rasterise(const Segment& s, int outline) {
  std::string& key = key_;
  key.assign(s.text);
  key += '\x1f';
  AppendNumber(key, s.px);
  key += s.bold ? 'b' : '-';
  AppendNumber(key, outline);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextTexture tt;
    if (TTF_Font* f = Font(s.bold, s.px)) {
      TTF_SetFontOutline(f, outline);
      SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.text.c_str(), SDL_Color{255, 255, 255, 255});
      TTF_SetFontOutline(f, 0);
      if (surf && software_) {
        // Readable, so that the painter blends, scales and turns it itself (see Blit).
        tt.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, surf->w, surf->h);
        SDL_Surface* argb =
            tt.texture ? SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (!argb || SDL_UpdateTexture(tt.texture, nullptr, argb->pixels, argb->pitch) != 0) {
          if (tt.texture) SDL_DestroyTexture(tt.texture);
          tt.texture = nullptr;
        }
        if (argb) SDL_FreeSurface(argb);
      }
      if (surf) {
        if (!tt.texture) tt.texture = SDL_CreateTextureFromSurface(renderer_, surf);
        tt.serial = nextSerial_++;
        tt.w = surf->w;
        tt.h = surf->h;
        SDL_FreeSurface(surf);
      }
      if (tt.texture) SDL_SetTextureBlendMode(tt.texture, SDL_BLENDMODE_BLEND);
    }
    it = texts_.emplace(key, tt).first;
  }
  it->second.used = now_;
  return it->second;
}

void Painter::DrawLayout(const Layout& l, const Text& t, const Affine& m, Rect r, float kq, float alpha) {
  if (l.segments.empty()) return;
  float height = l.height / kq;
  float top = t.valign == Text::VAlign::Top      ? r.y
              : t.valign == Text::VAlign::Bottom ? r.y + r.h - height
                                                 : r.y + (r.h - height) / 2;
  auto lineLeft = [&](int line) {
    float w = l.lineWidths[line] / kq;
    return t.align == Text::Align::Left ? r.x : t.align == Text::Align::Right ? r.x + r.w - w : r.x + (r.w - w) / 2;
  };
  Color base = t.color;
  base.a *= alpha;
  if (base.a <= 0) return;
  auto pass = [&](int outline, Vec2 offset, const Color* tint) {
    for (const Segment& s : l.segments) {
      const TextTexture& tt = Rasterise(s, outline);
      if (!tt.texture) continue;
      Rect dst{lineLeft(s.line) + (s.x - outline) / kq + offset.x, top + (s.y - outline) / kq + offset.y,
               tt.w / kq, tt.h / kq};
      Blit(tt.texture, tt.serial, nullptr, m, dst, tint ? *tint : s.color * base);
    }
  };
  if (t.shadowColor.a > 0) {
    Color sc = t.shadowColor;
    sc.a *= base.a;
    pass(0, t.shadowOffset, &sc);
  }
  if (t.outlineColor.a > 0) {
    Color oc = t.outlineColor;
    oc.a *= base.a;
    pass(std::max(1, static_cast<int>(std::lround(1.5f * kq))), {0, 0}, &oc);
  }
  pass(0, {0, 0}, nullptr);
}

void Painter::DrawToasts(const World& world, const Affine& view) {
  for (const Toast& toast : world.Toasts()) {
    float a = ToastAlpha(toast, world.clock.RealTime());
    if (a <= 0) continue;
    toast_.SetText(toast.text);
    int q = std::max(1, static_cast<int>(std::lround(kToastFont * view.a)));
    float kq = q / kToastFont;
    const Layout& l = LayoutFor(toast_, q, static_cast<int>(std::lround(kToastWrap * kq)));
    float w = l.width / kq, h = l.height / kq;
    Rect text{World::kDesignWidth / 2 - w / 2, world.toastY - h / 2, w, h};
    Rect pill{text.x - kToastPadX, text.y - kToastPadY, w + 2 * kToastPadX, h + 2 * kToastPadY};
    FillRounded(view, pill, pill.h / 2, {0.08f, 0.08f, 0.08f, 0.82f * a});
    DrawLayout(l, toast_, view, text, kq, a);
  }
}

void Painter::Evict() {
  if (now_ - lastSweep_ < 1000 && texts_.size() <= kMaxTexts && layouts_.size() <= kMaxLayouts &&
      copyBytes_ <= kMaxCopyBytes)
    return;
  lastSweep_ = now_;
  uint64_t before = now_ > kKeepMs ? now_ - kKeepMs : 0;
  Sweep(texts_, before, kMaxTexts, [](TextTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  });
  Sweep(layouts_, before, kMaxLayouts, [](Layout&) {});
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->second.used < before || copyBytes_ > kMaxCopyBytes) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      copyBytes_ -= it->second.bytes;
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace eng::sdl
