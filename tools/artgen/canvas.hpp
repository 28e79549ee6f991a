// Software canvas used by the art generator: premultiplied float RGBA pixels,
// shapes drawn from signed distance functions with analytic antialiasing, and
// layers composited with an affine transform.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace art {

constexpr float kPi = 3.14159265358979f;

struct Vec2 {
  float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator/(Vec2 a, float s) { return {a.x / s, a.y / s}; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline Vec2 rotate(Vec2 p, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

inline float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float mixf(float a, float b, float t) { return a + (b - a) * t; }
inline float smoothstep(float e0, float e1, float x) {
  const float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3.f - 2.f * t);
}

// Straight (non-premultiplied) colour, components 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};
inline Color hex(uint32_t rgb, float a = 1.f) {
  return {((rgb >> 16) & 0xFF) / 255.f, ((rgb >> 8) & 0xFF) / 255.f, (rgb & 0xFF) / 255.f, a};
}
inline Color mix(Color a, Color b, float t) {
  return {mixf(a.r, b.r, t), mixf(a.g, b.g, t), mixf(a.b, b.b, t), mixf(a.a, b.a, t)};
}
inline Color alpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }
inline Color lighten(Color c, float t) { return mix(c, Color{1, 1, 1, c.a}, t); }
inline Color darken(Color c, float t) { return mix(c, Color{0, 0, 0, c.a}, t); }

struct Box {
  float x0, y0, x1, y1;
};
inline Box box_around(Vec2 c, float rx, float ry) { return {c.x - rx, c.y - ry, c.x + rx, c.y + ry}; }

class Canvas {
 public:
  struct Px {
    float r = 0, g = 0, b = 0, a = 0;  // premultiplied
  };

  Canvas() = default;
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}

  int width() const { return w_; }
  int height() const { return h_; }
  Px& at(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
  const Px& at(int x, int y) const { return px_[static_cast<size_t>(y) * w_ + x]; }
  std::vector<Px>& pixels() { return px_; }
  const std::vector<Px>& pixels() const { return px_; }

  // Source-over with coverage.
  void blend(int x, int y, const Color& c, float cov) {
    Px& d = at(x, y);
    const float a = c.a * cov;
    const float k = 1.f - a;
    d.r = c.r * a + d.r * k;
    d.g = c.g * a + d.g * k;
    d.b = c.b * a + d.b * k;
    d.a = a + d.a * k;
  }
  void blend_pm(int x, int y, const Px& s, float k = 1.f) {
    Px& d = at(x, y);
    const float inv = 1.f - s.a * k;
    d.r = s.r * k + d.r * inv;
    d.g = s.g * k + d.g * inv;
    d.b = s.b * k + d.b * inv;
    d.a = s.a * k + d.a * inv;
  }

 private:
  int w_ = 0, h_ = 0;
  std::vector<Px> px_;
};

// Coverage of a pixel from the signed distance (in pixels) of its centre.
// soft > 0 turns the edge into a blur of that radius (for shadows and glows).
inline float coverage(float d, float soft) {
  if (soft > 0.f) return 1.f - smoothstep(-soft, soft, d);
  return clamp01(0.5f - d);
}

// Fills the shape described by `sdf` (pixel space, negative inside) with
// `paint`, which is either a Color or a callable Vec2 -> Color.
template <class Sdf, class Paint>
void fill(Canvas& cv, Box b, Sdf&& sdf, Paint&& paint, float soft = 0.f) {
  const float pad = 1.f + soft;
  const int x0 = std::max(0, static_cast<int>(std::floor(b.x0 - pad)));
  const int y0 = std::max(0, static_cast<int>(std::floor(b.y0 - pad)));
  const int x1 = std::min(cv.width(), static_cast<int>(std::ceil(b.x1 + pad)));
  const int y1 = std::min(cv.height(), static_cast<int>(std::ceil(b.y1 + pad)));
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Vec2 p{x + 0.5f, y + 0.5f};
      const float cov = coverage(sdf(p), soft);
      if (cov <= 0.f) continue;
      if constexpr (std::is_same_v<std::decay_t<Paint>, Color>) {
        cv.blend(x, y, paint, cov);
      } else {
        cv.blend(x, y, paint(p), cov);
      }
    }
  }
}

template <class Sdf, class Paint>
void fill_all(Canvas& cv, Sdf&& sdf, Paint&& paint, float soft = 0.f) {
  fill(cv, Box{0, 0, static_cast<float>(cv.width()), static_cast<float>(cv.height())},
       std::forward<Sdf>(sdf), std::forward<Paint>(paint), soft);
}

// Multiplies the canvas by the coverage of a shape (keeps only the inside).
template <class Sdf>
void mask(Canvas& cv, Sdf&& sdf) {
  for (int y = 0; y < cv.height(); ++y) {
    for (int x = 0; x < cv.width(); ++x) {
      const float cov = coverage(sdf(Vec2{x + 0.5f, y + 0.5f}), 0.f);
      Canvas::Px& p = cv.at(x, y);
      p.r *= cov;
      p.g *= cov;
      p.b *= cov;
      p.a *= cov;
    }
  }
}

// Linear gradient paint between two points.
struct Linear {
  Vec2 p0, p1;
  Color c0, c1;
  Color operator()(Vec2 p) const {
    const Vec2 d = p1 - p0;
    const float t = clamp01(dot(p - p0, d) / dot(d, d));
    return mix(c0, c1, t);
  }
};
// Radial gradient paint.
struct Radial {
  Vec2 c;
  float r;
  Color c0, c1;
  Color operator()(Vec2 p) const { return mix(c0, c1, clamp01(length(p - c) / r)); }
};

// How a layer is placed: its centre goes to `at`, scaled, rotated, sheared.
struct Place {
  Vec2 at;
  float sx = 1.f, sy = 1.f;
  float rot = 0.f;
  float shear = 0.f;  // x += shear * y, in layer space
  float opacity = 1.f;
  Color tint{1, 1, 1, 1};  // multiplies the layer colour
};
void draw_layer(Canvas& dst, const Canvas& src, const Place& pl);
// Simple copy at integer offset (source-over).
void draw_at(Canvas& dst, const Canvas& src, int ox, int oy, float opacity = 1.f);

// Alpha-only copy of a layer painted in one colour (for shadows and outlines).
Canvas silhouette(const Canvas& src, Color c);
// Separable triple box blur approximating a gaussian of the given radius.
void blur(Canvas& cv, float radius);
// Crops to the bounding box of visible pixels; returns the crop offset.
Canvas trim(const Canvas& src, int* ox = nullptr, int* oy = nullptr);

bool save_png(const Canvas& cv, const std::string& path);

// Deterministic hashing helpers for noise and seeded choices.
inline uint32_t hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
inline float hash2(int x, int y, uint32_t seed) {
  return hash32(static_cast<uint32_t>(x) * 0x9E3779B1U ^ hash32(static_cast<uint32_t>(y) + seed)) /
         4294967295.f;
}
// Smooth value noise in 0..1.
float value_noise(float x, float y, uint32_t seed);
float fbm(float x, float y, int octaves, uint32_t seed);

class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  float uniform() { return static_cast<float>(next() >> 40) / static_cast<float>(1ULL << 24); }
  float range(float a, float b) { return a + (b - a) * uniform(); }
  int pick(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t s_;
};

}  // namespace art
