#include "platform/sdl/Transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::sdl {
namespace {

constexpr Uint32 kRedBlue = 0x00FF00FF;

// Four texels weighted bilinearly by fx, fy (0..256), where some are see-through:
// each colour weighted by its alpha, so that a clear texel's colour (often
// black) does not bleed into the edge.
Uint32 SampleSeeThrough(Uint32 p00, Uint32 p01, Uint32 p10, Uint32 p11, Uint32 fx, Uint32 fy) {
  const Uint32 p[4] = {p00, p01, p10, p11};
  const Uint32 weight[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
  Uint32 alpha = 0, colour[3] = {0, 0, 0};
  for (int k = 0; k < 4; ++k) {
    const Uint32 wa = weight[k] * (p[k] >> 24);  // at most 65536 * 255
    alpha += wa;
    for (int c = 0; c < 3; ++c) colour[c] += (wa >> 8) * ((p[k] >> (8 * c)) & 255);
  }
  const Uint32 per = alpha >> 8;
  if (per == 0) return 0;  // all but clear
  Uint32 out = ((alpha + 32768) >> 16) << 24;
  for (int c = 0; c < 3; ++c) out |= std::min<Uint32>(255, (colour[c] + per / 2) / per) << (8 * c);
  return out;
}

// Opaque texels channel by channel: the two rows first, then across.
inline Uint32 SampleOpaque(const Uint32* top, const Uint32* bottom, Uint32 fx, Uint32 fy) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
  const __m128i b =
      _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bottom)), zero);
  const __m128i v =
      _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(static_cast<short>(256 - fy))),
                                   _mm_mullo_epi16(b, _mm_set1_epi16(static_cast<short>(fy)))),
                     8);
  const __m128i across = _mm_set_epi16(static_cast<short>(fx), static_cast<short>(fx),
                                       static_cast<short>(fx), static_cast<short>(fx),
                                       static_cast<short>(256 - fx), static_cast<short>(256 - fx),
                                       static_cast<short>(256 - fx), static_cast<short>(256 - fx));
  const __m128i weighted = _mm_mullo_epi16(v, across);
  const __m128i sum = _mm_srli_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), 8);
  return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, zero)));
#else
  auto mix = [](Uint32 x, Uint32 y, Uint32 f) {
    constexpr Uint32 kRedBlue = 0x00FF00FF;
    return (((x & kRedBlue) * (256 - f) + (y & kRedBlue) * f) >> 8 & kRedBlue) |
           ((((x >> 8) & kRedBlue) * (256 - f) + ((y >> 8) & kRedBlue) * f) & ~kRedBlue);
  };
  return mix(mix(top[0], bottom[0], fy), mix(top[1], bottom[1], fy), fx);
#endif
}

// Four texels (two of each row) weighted bilinearly by fx, fy (0..256).
inline Uint32 Sample(const Uint32* top, const Uint32* bottom, Uint32 fx, Uint32 fy) {
  const Uint32 all = top[0] & top[1] & bottom[0] & bottom[1];
  if ((all >> 24) == 255) return SampleOpaque(top, bottom, fx, fy);
  if (((top[0] | top[1] | bottom[0] | bottom[1]) >> 24) == 0) return 0;
  return SampleSeeThrough(top[0], top[1], bottom[0], bottom[1], fx, fy);
}

// The whole numbers i in [0, n) where |f0 + d * i| < limit may hold (a pixel or so more).
void Span(double f0, double d, double limit, int n, int& lo, int& hi) {
  if (std::fabs(d) < 1e-12) {
    if (std::fabs(f0) >= limit) lo = hi = 0;
    return;
  }
  double a = (-limit - f0) / d, b = (limit - f0) / d;
  if (a > b) std::swap(a, b);
  lo = std::max(lo, static_cast<int>(std::floor(std::max(a, -1.0))));
  hi = std::min(hi, static_cast<int>(std::ceil(std::min(b, static_cast<double>(n)))) + 1);
  lo = std::clamp(lo, 0, n);
  hi = std::clamp(hi, lo, n);
}

}  // namespace

SDL_Point TurnedBox(int w, int h, double degrees) {
  if (degrees == 0) return {w, h};
  const double rad = degrees * std::numbers::pi / 180.0;
  const double cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
  // Less a hair, so that the rounding of a quarter turn's sine adds no column.
  constexpr double kHair = 1e-9;
  return {static_cast<int>(std::ceil(w * cs + h * sn - kHair)) + 2,
          static_cast<int>(std::ceil(w * sn + h * cs - kHair)) + 2};
}

void TransformPicture(const Uint32* src, int pitch, const SDL_Rect& from, int w, int h,
                      double degrees, bool flip, SDL_Point box, std::vector<Uint32>& out) {
  const int bw = std::max(box.x, 0), bh = std::max(box.y, 0);
  out.resize(static_cast<size_t>(bw) * bh);  // keeps its memory from one picture to the next
  if (!src || w <= 0 || h <= 0 || from.w <= 0 || from.h <= 0) {
    std::fill(out.begin(), out.end(), 0);
    return;
  }
  const double rad = degrees * std::numbers::pi / 180.0;
  const double cs = degrees == 0 ? 1 : std::cos(rad), sn = degrees == 0 ? 0 : std::sin(rad);
  const double halfW = w / 2.0, halfH = h / 2.0, mirror = flip ? -1 : 1;
  const double texelsX = static_cast<double>(from.w) / w, texelsY = static_cast<double>(from.h) / h;
  const int lastX = from.x + from.w - 1, lastY = from.y + from.h - 1;
  // Along a row, texel coordinates (texel centres on whole numbers) move by these a pixel.
  const double stepX = cs * texelsX, stepY = -sn * mirror * texelsY;
  constexpr double kOne = 65536, kInside = 1e-6;  // 16.16 fixed point; a margin for rounding
  const int32_t fixedStepX = static_cast<int32_t>(std::lround(stepX * kOne));
  const int32_t fixedStepY = static_cast<int32_t>(std::lround(stepY * kOne));
  for (int j = 0; j < bh; ++j) {
    // A pixel's centre, from the box's centre, in the rectangle's own axes
    // (turned back): rx = rx0 + cs * i, ry = ry0 - sn * i.
    const double px0 = 0.5 - bw / 2.0, py = j + 0.5 - bh / 2.0;
    const double rx0 = cs * px0 + sn * py, ry0 = -sn * px0 + cs * py;
    const double tx0 = from.x + (rx0 + halfW) * texelsX - 0.5;
    const double ty0 = from.y + (mirror * ry0 + halfH) * texelsY - 0.5;
    int lo = 0, hi = bw;
    Span(rx0, cs, halfW + 0.5, bw, lo, hi);
    Span(ry0, -sn, halfH + 0.5, bw, lo, hi);
    // Inside it, where the rectangle covers whole pixels and all four texels are its own.
    int in = lo, inEnd = hi;
    Span(rx0, cs, halfW - 0.5 - kInside, bw, in, inEnd);
    Span(ry0, -sn, halfH - 0.5 - kInside, bw, in, inEnd);
    Span(tx0 - (from.x + lastX) / 2.0, stepX, (lastX - from.x) / 2.0 - kInside, bw, in, inEnd);
    Span(ty0 - (from.y + lastY) / 2.0, stepY, (lastY - from.y) / 2.0 - kInside, bw, in, inEnd);
    // Span may take in a pixel or so more at each end: those are looked at one by one.
    auto inside = [&](int i) {
      const double rx = rx0 + cs * i, ry = ry0 - sn * i, tx = tx0 + stepX * i, ty = ty0 + stepY * i;
      return std::fabs(rx) <= halfW - 0.5 && std::fabs(ry) <= halfH - 0.5 && tx >= from.x &&
             tx < lastX && ty >= from.y && ty < lastY;
    };
    while (in < inEnd && !inside(in)) ++in;
    while (inEnd > in && !inside(inEnd - 1)) --inEnd;
    Uint32* row = out.data() + static_cast<size_t>(j) * bw;
    std::fill(row, row + lo, 0);  // outside the rectangle: clear
    std::fill(row + hi, row + bw, 0);
    // Edges: how much of each pixel the rectangle covers, texels kept inside it.
    auto edge = [&](int i) {
      const double rx = rx0 + cs * i, ry = ry0 - sn * i;
      const double coverX = halfW + 0.5 - std::fabs(rx), coverY = halfH + 0.5 - std::fabs(ry);
      if (coverX <= 0 || coverY <= 0) {
        row[i] = 0;
        return;
      }
      const double tx =
          std::clamp(tx0 + stepX * i, static_cast<double>(from.x), static_cast<double>(lastX));
      const double ty =
          std::clamp(ty0 + stepY * i, static_cast<double>(from.y), static_cast<double>(lastY));
      const int x0 = static_cast<int>(tx), y0 = static_cast<int>(ty);
      const int x1 = std::min(x0 + 1, lastX), y1 = std::min(y0 + 1, lastY);
      const Uint32 fx = static_cast<Uint32>((tx - x0) * 256 + 0.5),
                   fy = static_cast<Uint32>((ty - y0) * 256 + 0.5);
      const Uint32* r0 = src + static_cast<ptrdiff_t>(y0) * pitch;
      const Uint32* r1 = src + static_cast<ptrdiff_t>(y1) * pitch;
      const Uint32 top[2] = {r0[x0], r0[x1]}, bottom[2] = {r1[x0], r1[x1]};
      Uint32 p = Sample(top, bottom, fx, fy);
      const double cover = std::min(coverX, 1.0) * std::min(coverY, 1.0);
      if (cover < 1 && p)
        p = (p & 0x00FFFFFF) | (static_cast<Uint32>((p >> 24) * cover + 0.5) << 24);
      row[i] = p;
    };
    for (int i = lo; i < std::min(in, hi); ++i) edge(i);
    // The inside, in fixed point: no clamping and no covering to weigh.
    int32_t ux = static_cast<int32_t>(std::lround((tx0 + stepX * in) * kOne));
    int32_t uy = static_cast<int32_t>(std::lround((ty0 + stepY * in) * kOne));
    for (int i = in; i < inEnd; ++i, ux += fixedStepX, uy += fixedStepY) {
      const int x0 = std::clamp(ux >> 16, from.x, lastX - 1),
                y0 = std::clamp(uy >> 16, from.y, lastY - 1);
      const Uint32 fx = static_cast<Uint32>(ux & 0xFFFF) >> 8,
                   fy = static_cast<Uint32>(uy & 0xFFFF) >> 8;
      const Uint32* r0 = src + static_cast<ptrdiff_t>(y0) * pitch + x0;
      row[i] = Sample(r0, r0 + pitch, fx, fy);
    }
    for (int i = std::max(inEnd, in); i < hi; ++i) edge(i);
  }
}

}  // namespace eng::sdl
