// Signed distance functions (negative inside) in pixel space, and the four
// card suits built from circles, triangles and polygons.
#pragma once

#include <initializer_list>

#include "canvas.hpp"

namespace art {

inline float sd_circle(Vec2 p, Vec2 c, float r) { return length(p - c) - r; }

inline float sd_round_box(Vec2 p, Vec2 c, Vec2 half, float r) {
  const Vec2 q{std::fabs(p.x - c.x) - half.x + r, std::fabs(p.y - c.y) - half.y + r};
  const Vec2 m{std::max(q.x, 0.f), std::max(q.y, 0.f)};
  return length(m) + std::min(std::max(q.x, q.y), 0.f) - r;
}
// Rounded rectangle from its corner coordinates.
inline float sd_rrect(Vec2 p, float x0, float y0, float x1, float y1, float r) {
  return sd_round_box(p, {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f}, r);
}

// Approximate ellipse distance (good near the boundary, which is all AA needs).
inline float sd_ellipse(Vec2 p, Vec2 c, float rx, float ry) {
  const Vec2 q = p - c;
  const float k0 = length(Vec2{q.x / rx, q.y / ry});
  const float k1 = length(Vec2{q.x / (rx * rx), q.y / (ry * ry)});
  if (k1 < 1e-6f) return -std::min(rx, ry);
  return k0 * (k0 - 1.f) / k1;
}

inline float sd_segment(Vec2 p, Vec2 a, Vec2 b, float r) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = clamp01(dot(pa, ba) / dot(ba, ba));
  return length(pa - ba * h) - r;
}

// Exact polygon distance (vertices in order, either winding).
float sd_polygon(Vec2 p, const Vec2* v, int n);
inline float sd_polygon(Vec2 p, std::initializer_list<Vec2> v) {
  return sd_polygon(p, v.begin(), static_cast<int>(v.size()));
}

// A five-pointed star at `c`, point up: outer radius r0, inner r1.
float star_sdf(Vec2 p, Vec2 c, float r0, float r1);

// Quadratic bezier as a thick stroke (sampled polyline).
float sd_bezier(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float r);

// Ring (stroke) around any shape.
inline float stroke(float d, float width) { return std::fabs(d) - width * 0.5f; }
inline float op_union(float a, float b) { return std::min(a, b); }
inline float op_inter(float a, float b) { return std::max(a, b); }
inline float op_sub(float a, float b) { return std::max(a, -b); }
inline float op_smooth_union(float a, float b, float k) {
  const float h = clamp01(0.5f + 0.5f * (b - a) / k);
  return mixf(b, a, h) - k * h * (1.f - h);
}

// Card suits. Letters follow the game's asset names.
enum class Suit { Hearts, Spades, Diamonds, Clubs };
constexpr Suit kSuits[4] = {Suit::Hearts, Suit::Spades, Suit::Diamonds, Suit::Clubs};
inline char suit_letter(Suit s) {
  switch (s) {
    case Suit::Hearts: return 'L';
    case Suit::Spades: return 'K';
    case Suit::Diamonds: return 'S';
    case Suit::Clubs: return 'F';
  }
  return '?';
}
inline bool suit_is_red(Suit s) { return s == Suit::Hearts || s == Suit::Diamonds; }

// Unit suit shape: height 1, centred on the origin, y down.
float sd_suit_unit(Suit s, Vec2 p);

// Suit shape placed at `c`, `h` pixels tall, rotated by `rot` radians.
struct SuitShape {
  Suit suit;
  Vec2 c;
  float h;
  float rot = 0.f;
  float operator()(Vec2 p) const {
    Vec2 q = (p - c) / h;
    if (rot != 0.f) q = rotate(q, -rot);
    return sd_suit_unit(suit, q) * h;
  }
  Box bounds() const { return box_around(c, h * 0.6f, h * 0.6f); }
};

}  // namespace art
