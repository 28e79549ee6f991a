/*
 * Provides the pixel operations for composing images: placing one canvas on another, tinting,
 * blurring, cropping, saving and making noise. Pixels hold colour already multiplied by alpha, so
 * filters can sum the four channels alike and transparent pixels add no stray colour. That form
 * lasts until save_png divides the alpha back out. Transformed drawing goes through the bilinear
 * sampler, while the blur repeats a one-line box filter over rows and then columns.
 */
#include "canvas.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace art {

namespace {

// Pixel centres lie at half units, hence the shift: u = 3 blends pixels 2 and 3 equally.
// Neighbours outside the image add nothing, so borders fade out. Floor, unlike a cast, also rounds
// negative positions down.
Canvas::Px sample(const Canvas& src, float u, float v) {
  const float fx = u - 0.5f, fy = v - 0.5f;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const float tx = fx - ix, ty = fy - iy;
  Canvas::Px out;
  auto add = [&](int x, int y, float w) {
    if (x < 0 || y < 0 || x >= src.width() || y >= src.height() || w <= 0.f) return;
    const Canvas::Px& p = src.at(x, y);
    out.r += p.r * w;
    out.g += p.g * w;
    out.b += p.b * w;
    out.a += p.a * w;
  };
  add(ix, iy, (1 - tx) * (1 - ty));
  add(ix + 1, iy, tx * (1 - ty));
  add(ix, iy + 1, (1 - tx) * ty);
  add(ix + 1, iy + 1, tx * ty);
  return out;
}

// Keeps a running sum over 2r + 1 pixels, so the cost per pixel does not grow with r. With r = 2,
// moving from pixel 0 to 1 adds pixel 3 and drops pixel -2. tmp must be as long as line, and the
// swap leaves the result in line.
void box_pass(std::vector<Canvas::Px>& line, std::vector<Canvas::Px>& tmp, int r) {
  const int n = static_cast<int>(line.size());
  Canvas::Px acc;
  auto get = [&](int i) -> const Canvas::Px& { return line[std::clamp(i, 0, n - 1)]; };
  // Edges clamp to transparent so shapes fade out at borders.
  auto getz = [&](int i) -> Canvas::Px { return (i < 0 || i >= n) ? Canvas::Px{} : get(i); };
  for (int i = -r; i <= r; ++i) {
    const Canvas::Px p = getz(i);
    acc.r += p.r;
    acc.g += p.g;
    acc.b += p.b;
    acc.a += p.a;
  }
  const float inv = 1.f / (2 * r + 1);
  for (int i = 0; i < n; ++i) {
    tmp[i] = {acc.r * inv, acc.g * inv, acc.b * inv, acc.a * inv};
    const Canvas::Px in = getz(i + r + 1), out = getz(i - r);
    acc.r += in.r - out.r;
    acc.g += in.g - out.g;
    acc.b += in.b - out.b;
    acc.a += in.a - out.a;
  }
  line.swap(tmp);
}

}  // namespace

void draw_layer(Canvas& dst, const Canvas& src, const Place& pl) {
  const Vec2 sc{src.width() * 0.5f, src.height() * 0.5f};
  // Maps source to destination: centre, shear, scale, rotate, move. The pixel loop undoes these
  // steps in reverse order, so both must change together. Scales may be negative to mirror, but
  // not zero, since the loop divides by them.
  auto forward = [&](Vec2 q) {
    q = q - sc;
    q.x += pl.shear * q.y;
    q = Vec2{q.x * pl.sx, q.y * pl.sy};
    return rotate(q, pl.rot) + pl.at;
  };
  const Vec2 corners[4] = {forward({0, 0}), forward({static_cast<float>(src.width()), 0}),
                           forward({0, static_cast<float>(src.height())}),
                           forward({static_cast<float>(src.width()), static_cast<float>(src.height())})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int ix1 = std::min(dst.width(), static_cast<int>(std::ceil(x1)) + 1);
  const int iy1 = std::min(dst.height(), static_cast<int>(std::ceil(y1)) + 1);
  const float smin = std::min(std::fabs(pl.sx), std::fabs(pl.sy));
  // Shrinking needs several samples per pixel to avoid skipped detail. Scale 0.5 gives ceil(1.99)
  // = 2 per axis, and 0.1 is capped at 4. Subtracting 0.01 stops rounding noise from adding a
  // sample.
  const int n = std::clamp(static_cast<int>(std::ceil(1.f / std::max(smin, 0.01f) - 0.01f)), 1, 4);
  // Dividing by n * n here turns the summed samples into an average when they are blended.
  const float k = pl.opacity * pl.tint.a / (n * n);
  for (int y = iy0; y < iy1; ++y) {
    for (int x = ix0; x < ix1; ++x) {
      Canvas::Px acc;
      for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
          Vec2 r = Vec2{x + (sx + 0.5f) / n, y + (sy + 0.5f) / n} - pl.at;
          r = rotate(r, -pl.rot);
          r = Vec2{r.x / pl.sx, r.y / pl.sy};
          r.x -= pl.shear * r.y;
          const Canvas::Px s = sample(src, r.x + sc.x, r.y + sc.y);
          acc.r += s.r;
          acc.g += s.g;
          acc.b += s.b;
          acc.a += s.a;
        }
      }
      if (acc.a <= 0.f) continue;
      const Canvas::Px s{acc.r * pl.tint.r, acc.g * pl.tint.g, acc.b * pl.tint.b, acc.a};
      dst.blend_pm(x, y, s, k);
    }
  }
}

// Copies without resampling, so pixels stay sharp. Offsets may be negative; whatever falls outside
// dst is skipped.
void draw_at(Canvas& dst, const Canvas& src, int ox, int oy, float opacity) {
  for (int y = 0; y < src.height(); ++y) {
    const int dy = y + oy;
    if (dy < 0 || dy >= dst.height()) continue;
    for (int x = 0; x < src.width(); ++x) {
      const int dx = x + ox;
      if (dx < 0 || dx >= dst.width()) continue;
      const Canvas::Px& s = src.at(x, y);
      if (s.a > 0.f) dst.blend_pm(dx, dy, s, opacity);
    }
  }
}

// Uses only the source's alpha, scaled by c.a, and multiplies the new colour by it to keep the
// pixel format.
Canvas silhouette(const Canvas& src, Color c) {
  Canvas out(src.width(), src.height());
  for (size_t i = 0; i < src.pixels().size(); ++i) {
    const float a = src.pixels()[i].a * c.a;
    out.pixels()[i] = {c.r * a, c.g * a, c.b * a, a};
  }
  return out;
}

void blur(Canvas& cv, float radius) {
  if (radius <= 0.f) return;
  // Three box passes of width w approximate a gaussian with sigma ~ radius/2.
  const int r = std::max(1, static_cast<int>(std::lround(radius * 0.6f)));
  std::vector<Canvas::Px> line, tmp;
  for (int y = 0; y < cv.height(); ++y) {
    line.resize(cv.width());
    tmp.resize(cv.width());
    for (int x = 0; x < cv.width(); ++x) line[x] = cv.at(x, y);
    for (int pass = 0; pass < 3; ++pass) box_pass(line, tmp, r);
    for (int x = 0; x < cv.width(); ++x) cv.at(x, y) = line[x];
  }
  for (int x = 0; x < cv.width(); ++x) {
    line.resize(cv.height());
    tmp.resize(cv.height());
    for (int y = 0; y < cv.height(); ++y) line[y] = cv.at(x, y);
    for (int pass = 0; pass < 3; ++pass) box_pass(line, tmp, r);
    for (int y = 0; y < cv.height(); ++y) cv.at(x, y) = line[y];
  }
}

// Crops to pixels with alpha above 0.02 and reports the crop's corner, so the caller can put it
// back in place. Either pointer may be null.
Canvas trim(const Canvas& src, int* ox, int* oy) {
  int x0 = src.width(), y0 = src.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      if (src.at(x, y).a > 0.02f) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
  }
  // x1 stays -1 when no pixel qualifies; a 1 by 1 canvas then avoids a negative size.
  if (x1 < 0) {
    if (ox) *ox = 0;
    if (oy) *oy = 0;
    return Canvas(1, 1);
  }
  Canvas out(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out.at(x - x0, y - y0) = src.at(x, y);
  if (ox) *ox = x0;
  if (oy) *oy = y0;
  return out;
}

bool save_png(const Canvas& cv, const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, cv.width(), cv.height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    std::fprintf(stderr, "artgen: cannot create surface: %s\n", SDL_GetError());
    return false;
  }
  auto q = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.f)); };
  for (int y = 0; y < cv.height(); ++y) {
    // Rows are stepped by pitch, as SDL may pad them beyond width * 4 bytes.
    auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < cv.width(); ++x) {
      const Canvas::Px& p = cv.at(x, y);
      const float a = clamp01(p.a);
      uint8_t* o = row + x * 4;
      // Alpha this low would round to 0 anyway, and leaving early avoids dividing by zero.
      // Otherwise colour 0.25 at alpha 0.5 is stored as 0.5.
      if (a <= 0.5f / 255.f) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      o[0] = q(p.r / a);
      o[1] = q(p.g / a);
      o[2] = q(p.b / a);
      o[3] = q(a);
    }
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

float value_noise(float x, float y, uint32_t seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const float fx = x - ix, fy = y - iy;
  // This easing has zero slope at 0 and 1, so neighbouring cells meet without creases.
  const float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
  const float a = hash2(ix, iy, seed), b = hash2(ix + 1, iy, seed);
  const float c = hash2(ix, iy + 1, seed), d = hash2(ix + 1, iy + 1, seed);
  return mixf(mixf(a, b, ux), mixf(c, d, ux), uy);
}

// Each octave has half the weight of the one before, and dividing by norm keeps the range of a
// single layer. octaves must be at least 1, or this becomes 0 / 0.
float fbm(float x, float y, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * value_noise(x, y, seed + i * 1013);
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

}  // namespace art
