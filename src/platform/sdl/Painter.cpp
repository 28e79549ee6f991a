#include "platform/sdl/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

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
// Toast: a pill centred at this height, text of this size, wrapped at this width.
constexpr float kToastY = 620, kToastFont = 24, kToastWrap = 900, kToastPadX = 28, kToastPadY = 12;

Uint8 U8(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

SDL_Color ToSdl(Color c) { return {U8(c.r), U8(c.g), U8(c.b), U8(c.a)}; }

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

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {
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

void Painter::DropTextures() {
  for (auto& [path, tex] : pictures_)
    if (tex) SDL_DestroyTexture(tex);
  for (auto& [key, t] : texts_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  pictures_.clear();
  texts_.clear();
}

// ---- Frame ----

void Painter::Draw(const World& world, int outW, int outH, Vec2 shake) {
  now_ = SDL_GetTicks64();
  Letterbox lb = FitDesign(outW, outH);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (lb.scale <= 0) return;
  // Nothing spills into the bars, not even a shaken scene.
  SDL_Rect clip{static_cast<int>(std::lround(lb.x)), static_cast<int>(std::lround(lb.y)),
                static_cast<int>(std::lround(World::kDesignWidth * lb.scale)),
                static_cast<int>(std::lround(World::kDesignHeight * lb.scale))};
  SDL_RenderSetClipRect(renderer_, &clip);
  Affine view{lb.scale, 0, 0, lb.scale, lb.x, lb.y};
  Affine shaken = view;
  shaken.tx += shake.x * lb.scale;
  shaken.ty += shake.y * lb.scale;
  DrawNode(world.Root(), shaken, 1.f);
  DrawToasts(world, view);
  Evict();
}

// Matrix and group alpha are carried down the walk: the same products as
// Node::WorldMatrix() and GroupAlpha(), without climbing the tree per node.
void Painter::DrawNode(const Node* n, const Affine& parent, float parentAlpha) {
  if (!n->ActiveSelf() || n->PendingDestroy()) return;
  float alpha = parentAlpha;
  if (auto* g = n->Get<FadingGroup>()) alpha *= g->alpha;
  if (alpha <= 0) return;  // a faded group hides its whole subtree
  Affine m = parent * n->LocalMatrix();
  Rect r = n->LocalRect();
  for (auto& b : n->Behaviours()) {
    if (!b->enabled) continue;
    if (auto* img = dynamic_cast<const Image*>(b.get()))
      DrawImage(*img, m, r, alpha);
    else if (auto* txt = dynamic_cast<const Text*>(b.get()))
      DrawText(*txt, m, r, alpha);
  }
  const auto* sv = n->Get<ScrollView>();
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
  for (auto& c : n->Children()) DrawNode(c.get(), m, alpha);
  SDL_RenderSetClipRect(renderer_, hadClip ? &outer : nullptr);
}

// ---- Images ----

SDL_Texture* Painter::PictureTexture(const Picture& p) {
  auto it = pictures_.find(p.path);
  if (it != pictures_.end()) return it->second;
  SDL_Texture* tex = nullptr;
  if (SDL_Surface* s = IMG_Load(p.path.c_str())) {
    tex = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
  }
  if (tex)
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  else
    log::Error("cannot load picture " + p.path + ": " + SDL_GetError());  // once: the failure is cached
  pictures_[p.path] = tex;
  return tex;
}

void Painter::DrawImage(const Image& img, const Affine& m, Rect r, float alpha) {
  Color c = img.color;
  c.a *= alpha;
  if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
  SDL_Texture* tex = nullptr;
  int tw = 1, th = 1;
  if (img.picture && !img.picture->path.empty()) {
    tex = PictureTexture(*img.picture);
    if (!tex) return;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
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
    Blit(tex, &src, m, r, c);
  } else if (img.cornerRadius > 0) {
    FillRounded(m, r, img.cornerRadius, c);
  } else {
    FillRect(m, r, c);
  }
}

// The local rectangle r under m becomes a centre, two scale lengths and an
// angle, which is what SDL_RenderCopyExF takes. A mirrored matrix flips.
void Painter::Blit(SDL_Texture* tex, const SDL_Rect* src, const Affine& m, Rect r, Color c) {
  Vec2 centre = m.Apply({r.x + r.w / 2, r.y + r.h / 2});
  float w = r.w * std::hypot(m.a, m.b), h = r.h * std::hypot(m.c, m.d);
  SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
  double angle = std::atan2(m.b, m.a) * 180.0 / kPi;
  if (std::fabs(angle) < 1e-3) angle = 0;  // keeps the plain, unrotated blit
  auto flip = m.a * m.d - m.b * m.c < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  SDL_SetTextureColorMod(tex, U8(c.r), U8(c.g), U8(c.b));
  SDL_SetTextureAlphaMod(tex, U8(c.a));
  if (angle == 0 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, tex, src, &dst);
  else
    SDL_RenderCopyExF(renderer_, tex, src, &dst, angle, nullptr, flip);
}

void Painter::FillRect(const Affine& m, Rect r, Color c) {
  if (m.b == 0 && m.c == 0) {
    Vec2 p0 = m.Apply({r.x, r.y}), p1 = m.Apply({r.x + r.w, r.y + r.h});
    SDL_FRect f{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
    Uint8 a = U8(c.a);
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
  std::string key = t.GetText();
  key += '\x1f' + std::to_string(px) + ',' + std::to_string(wrapPx) + (t.bold ? 'b' : '-') +
         (t.richText ? 'r' : '-');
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
  std::string key = s.text + '\x1f' + std::to_string(s.px) + (s.bold ? 'b' : '-') + std::to_string(outline);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextTexture tt;
    if (TTF_Font* f = Font(s.bold, s.px)) {
      TTF_SetFontOutline(f, outline);
      SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.text.c_str(), SDL_Color{255, 255, 255, 255});
      TTF_SetFontOutline(f, 0);
      if (surf) {
        tt.texture = SDL_CreateTextureFromSurface(renderer_, surf);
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
      Blit(tt.texture, nullptr, m, dst, tint ? *tint : s.color * base);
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
    Rect text{World::kDesignWidth / 2 - w / 2, kToastY - h / 2, w, h};
    Rect pill{text.x - kToastPadX, text.y - kToastPadY, w + 2 * kToastPadX, h + 2 * kToastPadY};
    FillRounded(view, pill, pill.h / 2, {0.08f, 0.08f, 0.08f, 0.82f * a});
    DrawLayout(l, toast_, view, text, kq, a);
  }
}

void Painter::Evict() {
  if (now_ - lastSweep_ < 1000 && texts_.size() <= kMaxTexts && layouts_.size() <= kMaxLayouts) return;
  lastSweep_ = now_;
  uint64_t before = now_ > kKeepMs ? now_ - kKeepMs : 0;
  Sweep(texts_, before, kMaxTexts, [](TextTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
  });
  Sweep(layouts_, before, kMaxLayouts, [](Layout&) {});
}

}  // namespace eng::sdl
