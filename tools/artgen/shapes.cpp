/*
 * Computes signed distances, negative inside, for polygons, curved strokes, stars and the four
 * card suits. sd_suit_unit selects a suit function, and these build on sd_polygon and circles,
 * taking the minimum to merge parts. Spade and club share one stem, while heart and spade share
 * the Heart type. Its two constants are built during static initialisation, so sd_suit_unit must
 * not be called before that has run.
 */
#include "shapes.hpp"

namespace art {

float sd_polygon(Vec2 p, const Vec2* v, int n) {
  float d = dot(p - v[0], p - v[0]);
  float s = 1.f;
  // j trails i by one, starting at the last vertex so that the closing edge is included.
  // Neighbouring vertices must differ, or dot(e, e) is zero and the division fails.
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    const Vec2 e = v[j] - v[i];
    const Vec2 w = p - v[i];
    const Vec2 b = w - e * clamp01(dot(w, e) / dot(e, e));
    d = std::min(d, dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    // Flips the sign for each edge crossed by a horizontal ray from p, so an odd number of
    // crossings means inside. The two cases cover edges running up and down.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

float sd_bezier(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float r) {
  // The curve lies inside the box of its control points: far from the box,
  // the distance to the box is a good enough answer.
  const float bx0 = std::min({a.x, b.x, c.x}), bx1 = std::max({a.x, b.x, c.x});
  const float by0 = std::min({a.y, b.y, c.y}), by1 = std::max({a.y, b.y, c.y});
  const float dx = std::max({bx0 - p.x, 0.f, p.x - bx1}), dy = std::max({by0 - p.y, 0.f, p.y - by1});
  const float lower = std::sqrt(dx * dx + dy * dy);
  // The box distance never exceeds the curve distance, so this result is above 4, well clear of
  // the edge, and skips the 16 segments.
  if (lower > r + 4.f) return lower - r;
  constexpr int kSteps = 16;
  float best = 1e9f;
  Vec2 prev = a;
  for (int i = 1; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    const float u = 1.f - t;
    const Vec2 q = a * (u * u) + b * (2 * u * t) + c * (t * t);
    best = std::min(best, sd_segment(p, prev, q, 0.f));
    prev = q;
  }
  return best - r;
}

namespace {

// Heart with its tip below its lobes: lobes at (+-lx, ly) radius r, tip at (0, ty).
struct Heart {
  float lx, ly, r, ty;
  Vec2 tangent;  // right tangent point from the tip to the right lobe

  Heart(float lx_, float ly_, float r_, float ty_) : lx(lx_), ly(ly_), r(r_), ty(ty_) {
    const Vec2 c{lx, ly}, t{0, ty};
    const Vec2 to_tip = t - c;
    const float dist = length(to_tip);
    // Radius and tangent meet at a right angle, so cos(beta) = r / dist, which needs the tip
    // outside the lobe. For kHeart: 0.265 / 0.775 gives about 70 degrees.
    const float beta = std::acos(r / dist);
    const Vec2 u = to_tip / dist;
    const Vec2 a = c + rotate(u, beta) * r;
    const Vec2 b = c + rotate(u, -beta) * r;
    // Of the two tangent points, the one with the larger x lies on the outer side.
    tangent = a.x > b.x ? a : b;
  }
  float operator()(Vec2 p) const {
    const float lobes = std::min(sd_circle(p, {-lx, ly}, r), sd_circle(p, {lx, ly}, r));
    const Vec2 poly[5] = {{0, ty}, tangent, {lx, ly}, {-lx, ly}, {-tangent.x, tangent.y}};
    return std::min(lobes, sd_polygon(p, poly, 5));
  }
};

const Heart kHeart(0.245f, -0.235f, 0.265f, 0.5f);
const Heart kSpadeBody(0.238f, -0.08f, 0.245f, 0.5f);  // used upside down

float stem(Vec2 p) {
  const float tri = sd_polygon(p, {{0.f, 0.02f}, {0.23f, 0.5f}, {-0.23f, 0.5f}});
  // The circles bite into the sides to curve them: at y = 0.26 the half width drops from 0.115 to
  // 0.09.
  const float cut = std::min(sd_circle(p, {0.33f, 0.26f}, 0.24f), sd_circle(p, {-0.33f, 0.26f}, 0.24f));
  return op_sub(tri, cut);
}

float spade(Vec2 p) {
  const float body = kSpadeBody(Vec2{p.x, -p.y});
  return std::min(body, stem(p));
}

float club(Vec2 p) {
  const float r = 0.225f;
  const Vec2 top{0.f, -0.265f}, left{-0.248f, 0.065f}, right{0.248f, 0.065f};
  float d = std::min(sd_circle(p, top, r), std::min(sd_circle(p, left, r), sd_circle(p, right, r)));
  // Fills the gap left between the three circles.
  d = std::min(d, sd_polygon(p, {top, right, left}));
  return std::min(d, stem(p));
}

float diamond(Vec2 p) {
  const float w = 0.385f, h = 0.5f;
  return sd_polygon(p, {{0, -h}, {w, 0}, {0, h}, {-w, 0}});
}

}  // namespace

float sd_suit_unit(Suit s, Vec2 p) {
  switch (s) {
    case Suit::Hearts: return kHeart(p);
    case Suit::Spades: return spade(p);
    case Suit::Diamonds: return diamond(p);
    case Suit::Clubs: return club(p);
  }
  return 1.f;
}

float star_sdf(Vec2 p, Vec2 c, float r0, float r1) {
  Vec2 v[10];
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 ? r1 : r0;
    // Starts straight up, as y points down, and steps 36 degrees, alternating outer and inner
    // radius.
    const float a = -kPi / 2 + i * kPi / 5;
    v[i] = c + Vec2{std::cos(a) * r, std::sin(a) * r};
  }
  return sd_polygon(p, v, 10);
}

}  // namespace art
