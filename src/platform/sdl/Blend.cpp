/*
 * Blends rows of pixels in three ways: by the source's own alpha, by that alpha with a tint and
 * fade, and with one flat colour. Each public function runs the widest code the processor offers
 * and passes the index it reached to the next narrower loop, down to one pixel at a time. All
 * widths must round alike, or a pixel's colour would depend on its place in the row, so a change
 * to one formula has to be made in its scalar, SSE2 and AVX2 forms together.
 */
#include "platform/sdl/Blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#include <immintrin.h>
// The eight-pixel code relies on the target attribute and __builtin_cpu_supports, hence the test
// for a GNU-style compiler on x86-64.
#define COINCHE_BLEND_AVX2 1
#endif

namespace eng::sdl {
namespace {

// The three colour bytes; its complement picks out the top byte, which is carried over from the
// destination.
constexpr Uint32 kRgb = 0x00FFFFFF;

Uint32 BlendOne(Uint32 s, Uint32 d) {
  const Uint32 a = s >> 24;
  if (a == 0) return d;
  // Opaque pixels must be copied, not computed: the shift below divides by 256, so 255 at alpha
  // 255 would come out as 254.
  if (a == 255) return (s & kRgb) | (d & ~kRgb);
  Uint32 out = d & ~kRgb;
  for (int shift = 0; shift < 24; shift += 8) {
    const Uint32 sc = (s >> shift) & 255, dc = (d >> shift) & 255;
    // With source 200, alpha 128 and destination 100 this gives 100 + 49 = 149. The two terms
    // never add up to more than 254, so nothing carries into the next channel.
    out |= (((sc * a) >> 8) + ((dc * (255 - a)) >> 8)) << shift;
  }
  return out;
}

// SDL's general blit, channel by channel: the modulations, the colour
// weighted by its alpha, then the destination by what the alpha leaves.
Uint32 BlendOneModulated(Uint32 s, Uint32 d, Modulation m) {
  // The fade applies to the source's alpha first: 128 faded by 128 leaves 64. An alpha of 0 needs
  // no early return, since the formula below then gives back the destination exactly.
  const Uint32 a = ((s >> 24) * m.a) / 255;
  const Uint32 mod[3] = {m.b, m.g, m.r};
  Uint32 out = d & ~kRgb;
  for (int c = 0, shift = 0; c < 3; ++c, shift += 8) {
    // Tint and alpha are divided out one after the other, each rounded down; merging the divisions
    // would change some results. Source 200 tinted by 128 gives 100, weighted by alpha 64 gives
    // 25, and destination 100 adds 74, making 99.
    const Uint32 sc = ((((s >> shift) & 255) * mod[c]) / 255 * a) / 255, dc = (d >> shift) & 255;
    out |= (sc + ((255 - a) * dc) / 255) << shift;
  }
  return out;
}

// SDL's blended fill: the colour weighted by its alpha once, then each
// pixel's colour by what the alpha leaves, plus that.
Uint32 BlendFillOne(Uint32 d, const Uint32 (&weighted)[3], Uint32 inverse) {
  Uint32 out = d & ~kRgb;
  for (int c = 0, shift = 0; c < 3; ++c, shift += 8)
    out |= ((((d >> shift) & 255) * inverse) / 255 + weighted[c]) << shift;
  return out;
}

#if defined(COINCHE_BLEND_AVX2)
// The same arithmetic eight pixels at a time where the processor has AVX2,
// asked once at run time. AVX2's unpacks, shuffles and packs keep to each
// 128-bit half, so each half does exactly what the four-pixel code does.
// Each returns how many pixels it blended: the rest go to the narrower code.
#define COINCHE_AVX2 __attribute__((target("avx2")))

bool HasAvx2() {
  static const bool kHas = __builtin_cpu_supports("avx2");
  return kHas;
}

// Divides unsigned 16-bit lanes by 255 without a division: the high half of x * 0x8081, shifted by
// 7 more, is x * 32897 / 2^23. It rounds down as the scalar code does: 254 gives 0, 255 gives 1.
// The multiply must be the unsigned one, because products reach 65025.
COINCHE_AVX2 inline __m256i Div255(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Each pixel's alpha (the top 16-bit lane of its four) in all four of its lanes.
COINCHE_AVX2 inline __m256i SpreadAlpha(__m256i x16) {
  return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x16, 0xFF), 0xFF);
}

// Takes channels widened to 16 bits, where the largest product, 65025, still fits. The alpha lane
// is mixed along with the colours, but its result means nothing and the caller masks it off.
COINCHE_AVX2 inline __m256i Mix(__m256i s16, __m256i d16) {
  const __m256i a16 = SpreadAlpha(s16);
  return _mm256_add_epi16(
      _mm256_srli_epi16(_mm256_mullo_epi16(s16, a16), 8),
      _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a16)), 8));
}

// Works out the copied and the mixed result for all eight pixels, then picks one for each pixel by
// masks, as a vector cannot branch by lane. Blocks that are wholly clear or wholly opaque leave
// early.
COINCHE_AVX2 int BlendRowAvx2(const Uint32* src, Uint32* dst, int n) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i rgb = _mm256_set1_epi32(static_cast<int>(kRgb));
  const __m256i opaque = _mm256_set1_epi32(255);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i a = _mm256_srli_epi32(s, 24);
    const __m256i clear = _mm256_cmpeq_epi32(a, zero);
    if (_mm256_movemask_epi8(clear) == -1) continue;
    __m256i* at = reinterpret_cast<__m256i*>(dst + i);
    const __m256i d = _mm256_loadu_si256(at);
    // andnot inverts its first operand, so this is the destination's top byte alone.
    const __m256i keep = _mm256_andnot_si256(rgb, d);
    const __m256i copied = _mm256_or_si256(_mm256_and_si256(s, rgb), keep);
    const __m256i full = _mm256_cmpeq_epi32(a, opaque);
    if (_mm256_movemask_epi8(full) == -1) {
      _mm256_storeu_si256(at, copied);
      continue;
    }
    // Interleaving with zero widens bytes to 16-bit lanes, and the pack narrows them again in the
    // same order.
    const __m256i mixed = _mm256_or_si256(
        _mm256_and_si256(
            _mm256_packus_epi16(Mix(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                                Mix(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero))),
            rgb),
        keep);
    // The masks are needed for exact results, not only for speed: at alpha 0 the mix would turn a
    // destination of 100 into 99, and at alpha 255 it would darken the source.
    const __m256i notClear =
        _mm256_or_si256(_mm256_and_si256(full, copied), _mm256_andnot_si256(full, mixed));
    _mm256_storeu_si256(
        at, _mm256_or_si256(_mm256_and_si256(clear, d), _mm256_andnot_si256(clear, notClear)));
  }
  return i;
}

// The fourth lane of mod holds the fade, so one multiply tints the colours and fades the alpha.
// The alpha must therefore be spread from sm, not from s16.
COINCHE_AVX2 inline __m256i MixModulated(__m256i s16, __m256i d16, __m256i mod) {
  const __m256i sm = Div255(_mm256_mullo_epi16(s16, mod));
  const __m256i a16 = SpreadAlpha(sm);
  return _mm256_add_epi16(
      Div255(_mm256_mullo_epi16(sm, a16)),
      Div255(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a16))));
}

COINCHE_AVX2 int BlendRowModulatedAvx2(const Uint32* src, Uint32* dst, int n, Modulation m) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i rgb = _mm256_set1_epi32(static_cast<int>(kRgb));
  const __m256i mod = _mm256_setr_epi16(m.b, m.g, m.r, m.a, m.b, m.g, m.r, m.a, m.b, m.g, m.r, m.a,
                                        m.b, m.g, m.r, m.a);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    // Only the source's own alpha is tested. A pixel whose alpha fades to 0 goes through the mix
    // and keeps its colour, because division by 255 is exact at both ends; that is also why no
    // masks for clear or opaque pixels follow.
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(s, 24), zero)) == -1) continue;
    __m256i* at = reinterpret_cast<__m256i*>(dst + i);
    const __m256i d = _mm256_loadu_si256(at);
    const __m256i mixed = _mm256_packus_epi16(
        MixModulated(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), mod),
        MixModulated(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), mod));
    _mm256_storeu_si256(at,
                        _mm256_or_si256(_mm256_and_si256(mixed, rgb), _mm256_andnot_si256(rgb, d)));
  }
  return i;
}

COINCHE_AVX2 int BlendFillRowAvx2(Uint32* dst, int n, const Uint32 (&weighted)[3], Uint32 inverse) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i rgb = _mm256_set1_epi32(static_cast<int>(kRgb));
  const __m256i inv16 = _mm256_set1_epi16(static_cast<short>(inverse));
  const short wb = static_cast<short>(weighted[0]), wg = static_cast<short>(weighted[1]),
              wr = static_cast<short>(weighted[2]);
  // The lane above the colours adds 0, and its result is replaced by the destination's top byte in
  // any case.
  const __m256i add = _mm256_setr_epi16(wb, wg, wr, 0, wb, wg, wr, 0, wb, wg, wr, 0, wb, wg, wr, 0);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i* at = reinterpret_cast<__m256i*>(dst + i);
    const __m256i d = _mm256_loadu_si256(at);
    const __m256i lo =
        _mm256_add_epi16(Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inv16)), add);
    const __m256i hi =
        _mm256_add_epi16(Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inv16)), add);
    const __m256i mixed = _mm256_packus_epi16(lo, hi);
    _mm256_storeu_si256(at,
                        _mm256_or_si256(_mm256_and_si256(mixed, rgb), _mm256_andnot_si256(rgb, d)));
  }
  return i;
}
#endif

}  // namespace

// A row of 15 pixels with AVX2 takes one step of eight, one of four and three single pixels;
// without AVX2 it takes three steps of four and three single ones. Loads and stores are unaligned,
// so a row may start at any pixel.
void BlendRow(const Uint32* src, Uint32* dst, int n) {
  int i = 0;
#if defined(COINCHE_BLEND_AVX2)
  if (HasAvx2()) i = BlendRowAvx2(src, dst, n);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgb));
  const __m128i opaque = _mm_set1_epi32(255);
  const __m128i full16 = _mm_set1_epi16(255);
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i a = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(a, zero);
    // One mask bit a byte: 0xFFFF means all four pixels are clear, and the destination is neither
    // read nor written.
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    __m128i* at = reinterpret_cast<__m128i*>(dst + i);
    const __m128i d = _mm_loadu_si128(at);
    const __m128i keep = _mm_andnot_si128(rgb, d);
    const __m128i copied = _mm_or_si128(_mm_and_si128(s, rgb), keep);
    const __m128i full = _mm_cmpeq_epi32(a, opaque);
    if (_mm_movemask_epi8(full) == 0xFFFF) {
      _mm_storeu_si128(at, copied);
      continue;
    }
    // Two pixels a half in 16-bit lanes, each pixel's alpha in all four of its lanes.
    auto mix = [&](__m128i s16, __m128i d16) {
      const __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, a16), 8),
                           _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full16, a16)), 8));
    };
    const __m128i mixed = _mm_or_si128(
        _mm_and_si128(_mm_packus_epi16(mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                       mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero))),
                      rgb),
        keep);
    const __m128i notClear =
        _mm_or_si128(_mm_and_si128(full, copied), _mm_andnot_si128(full, mixed));
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, notClear)));
  }
#endif
  // Finishes what the vector loops left, or does the whole row where neither was compiled in.
  for (; i < n; ++i) dst[i] = BlendOne(src[i], dst[i]);
}

void BlendRowModulated(const Uint32* src, Uint32* dst, int n, Modulation m) {
  int i = 0;
#if defined(COINCHE_BLEND_AVX2)
  if (HasAvx2()) i = BlendRowModulatedAvx2(src, dst, n, m);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgb));
  const __m128i full16 = _mm_set1_epi16(255);
  const __m128i by255 = _mm_set1_epi16(static_cast<short>(0x8081));
  // Lanes of two pixels in B, G, R, A order.
  const __m128i mod = _mm_setr_epi16(m.b, m.g, m.r, m.a, m.b, m.g, m.r, m.a);
  // x / 255 rounded down, exact for every product of two bytes.
  auto div255 = [&](__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, by255), 7); };
  // Must stay in step with MixModulated and BlendOneModulated: tint and fade, spread the faded
  // alpha, then weigh both sides.
  auto mix = [&](__m128i s16, __m128i d16) {
    const __m128i sm = div255(_mm_mullo_epi16(s16, mod));
    const __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sm, 0xFF), 0xFF);
    return _mm_add_epi16(div255(_mm_mullo_epi16(sm, a16)),
                         div255(_mm_mullo_epi16(d16, _mm_sub_epi16(full16, a16))));
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xFFFF) continue;
    __m128i* at = reinterpret_cast<__m128i*>(dst + i);
    const __m128i d = _mm_loadu_si128(at);
    const __m128i mixed =
        _mm_packus_epi16(mix(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                         mix(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(mixed, rgb), _mm_andnot_si128(rgb, d)));
  }
#endif
  for (; i < n; ++i) dst[i] = BlendOneModulated(src[i], dst[i], m);
}

void BlendFillRow(Uint32* dst, int n, Modulation c) {
  // The colour's share is the same for every pixel, so it is divided out once. Colour 200 at alpha
  // 128 gives 100 with an inverse of 127, and a destination of 100 then becomes 49 + 100 = 149.
  // Alpha 0 leaves the destination's colour as it was, and alpha 255 replaces it.
  const Uint32 weighted[3] = {c.b * c.a / 255u, c.g * c.a / 255u, c.r * c.a / 255u};
  const Uint32 inverse = 255u - c.a;
  int i = 0;
#if defined(COINCHE_BLEND_AVX2)
  if (HasAvx2()) i = BlendFillRowAvx2(dst, n, weighted, inverse);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i rgb = _mm_set1_epi32(static_cast<int>(kRgb));
  const __m128i by255 = _mm_set1_epi16(static_cast<short>(0x8081));
  const __m128i inv16 = _mm_set1_epi16(static_cast<short>(inverse));
  const short wb = static_cast<short>(weighted[0]), wg = static_cast<short>(weighted[1]),
              wr = static_cast<short>(weighted[2]);
  const __m128i add = _mm_setr_epi16(wb, wg, wr, 0, wb, wg, wr, 0);
  auto mix = [&](__m128i d16) {
    return _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(d16, inv16), by255), 7),
                         add);
  };
  for (; i + 4 <= n; i += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(dst + i);
    const __m128i d = _mm_loadu_si128(at);
    // The two rounded shares add up to at most 255, so the saturating pack never has to clip.
    const __m128i mixed =
        _mm_packus_epi16(mix(_mm_unpacklo_epi8(d, zero)), mix(_mm_unpackhi_epi8(d, zero)));
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(mixed, rgb), _mm_andnot_si128(rgb, d)));
  }
#endif
  for (; i < n; ++i) dst[i] = BlendFillOne(dst[i], weighted, inverse);
}

}  // namespace eng::sdl
