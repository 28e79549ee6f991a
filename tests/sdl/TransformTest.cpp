// Scaling and turning pictures in the software window: a picture at its own
// size comes out as it went in, quarter turns and mirroring move whole
// pixels, see-through edges take no dark fringe, turned edges are smooth
// and keep the picture's area, and a picture turns the way SDL turns it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/sdl/Transform.h"

namespace {

using eng::sdl::TransformPicture;
using eng::sdl::TurnedBox;

Uint32 Alpha(Uint32 p) {
  return p >> 24;
}

std::vector<Uint32> RandomPicture(int w, int h, bool seeThrough, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Uint32> p(static_cast<size_t>(w) * h);
  for (Uint32& px : p) {
    const Uint32 a = seeThrough ? 1 + rng() % 255 : 255;
    px = (rng() & 0x00FFFFFF) | (a << 24);
  }
  return p;
}

TEST(TransformPicture, UprightAtItsOwnSizeIsThePictureItself) {
  // The whole of a picture, and a part of a larger one (a sheet), see-through or not.
  for (bool seeThrough : {false, true}) {
    SCOPED_TRACE(seeThrough ? "see-through" : "opaque");
    const int sheetW = 23, sheetH = 17;
    const std::vector<Uint32> sheet = RandomPicture(sheetW, sheetH, seeThrough, 3);
    for (const SDL_Rect from : {SDL_Rect{0, 0, sheetW, sheetH}, SDL_Rect{5, 3, 11, 9}}) {
      std::vector<Uint32> out;
      TransformPicture(sheet.data(), sheetW, from, from.w, from.h, 0, false,
                       TurnedBox(from.w, from.h, 0), out);
      ASSERT_EQ(out.size(), static_cast<size_t>(from.w) * from.h);
      int wrong = 0;
      for (int y = 0; y < from.h; ++y)
        for (int x = 0; x < from.w; ++x)
          wrong += out[static_cast<size_t>(y) * from.w + x] !=
                   sheet[static_cast<size_t>(from.y + y) * sheetW + from.x + x];
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(TransformPicture, QuarterTurnsAndMirroringMoveWholePixels) {
  const int w = 6, h = 4;
  const std::vector<Uint32> pic = RandomPicture(w, h, false, 5);
  struct Case {
    double degrees;
    bool flip;
    // Where the picture's pixel (x, y) lands, in a box of bw x bh around it.
    int (*toX)(int x, int y, int bw);
    int (*toY)(int x, int y, int bh);
  };
  const Case cases[] = {
      // Clockwise on the screen: the top row becomes the right-hand column.
      {90, false, [](int, int y, int bw) { return bw - 2 - y; },
       [](int x, int, int) { return x + 1; }},
      {-90, false, [](int, int y, int) { return y + 1; },
       [](int x, int, int bh) { return bh - 2 - x; }},
      {180, false, [](int x, int, int bw) { return bw - 2 - x; },
       [](int, int y, int bh) { return bh - 2 - y; }},
      // Mirrored top to bottom.
      {0, true, [](int x, int, int) { return x; }, [](int, int y, int bh) { return bh - 1 - y; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.degrees << (k.flip ? " mirrored" : ""));
    const SDL_Point box = TurnedBox(w, h, k.degrees);
    std::vector<Uint32> out;
    TransformPicture(pic.data(), w, {0, 0, w, h}, w, h, k.degrees, k.flip, box, out);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int tx = k.toX(x, y, box.x), ty = k.toY(x, y, box.y);
        ASSERT_TRUE(tx >= 0 && tx < box.x && ty >= 0 && ty < box.y) << x << "," << y;
        wrong += out[static_cast<size_t>(ty) * box.x + tx] != pic[static_cast<size_t>(y) * w + x];
      }
    EXPECT_EQ(wrong, 0);
    // The margin a turned box keeps is clear.
    if (k.degrees != 0) {
      EXPECT_EQ(Alpha(out[0]), 0u);
    }
  }
}

TEST(TransformPicture, ASeeThroughEdgeTakesNoDarkFringe) {
  // White on the left, clear black on the right, scaled up four times: where
  // the two meet, the white fades out but never turns grey.
  const int w = 8, h = 4;
  std::vector<Uint32> pic(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pic[static_cast<size_t>(y) * w + x] = x < w / 2 ? 0xFFFFFFFFu : 0x00000000u;
  const SDL_Point box = TurnedBox(4 * w, 4 * h, 0);
  std::vector<Uint32> out;
  TransformPicture(pic.data(), w, {0, 0, w, h}, 4 * w, 4 * h, 0, false, box, out);
  int partial = 0;
  for (Uint32 p : out) {
    if (Alpha(p) == 0) continue;
    EXPECT_EQ(p & 0x00FFFFFF, 0x00FFFFFFu) << std::hex << p;
    partial += Alpha(p) < 255;
  }
  EXPECT_GT(partial, 0) << "the edge is not smoothed";
}

TEST(TransformPicture, TurnedEdgesAreSmoothAndKeepThePicturesArea) {
  const int w = 40, h = 56;
  const std::vector<Uint32> pic(static_cast<size_t>(w) * h, 0xFF3070A0u);
  for (double degrees : {7.5, 30.0, -52.0}) {
    SCOPED_TRACE(degrees);
    for (const SDL_Point size : {SDL_Point{w, h}, SDL_Point{34, 47}}) {
      const SDL_Point box = TurnedBox(size.x, size.y, degrees);
      std::vector<Uint32> out;
      TransformPicture(pic.data(), w, {0, 0, w, h}, size.x, size.y, degrees, false, box, out);
      double area = 0;
      int partial = 0, opaque = 0;
      for (Uint32 p : out) {
        area += Alpha(p) / 255.0;
        partial += Alpha(p) > 0 && Alpha(p) < 255;
        opaque += Alpha(p) == 255;
        if (Alpha(p) > 0) {
          EXPECT_EQ(p & 0x00FFFFFF, 0x3070A0u);
        }
      }
      EXPECT_NEAR(area, size.x * size.y, 0.01 * size.x * size.y);
      EXPECT_GT(partial, size.x + size.y) << "turned edges are smoothed";
      EXPECT_GT(opaque, size.x * size.y * 8 / 10);
      // The box's corners lie outside the turned rectangle.
      for (size_t corner :
           {size_t{0}, static_cast<size_t>(box.x - 1), out.size() - box.x, out.size() - 1})
        EXPECT_EQ(Alpha(out[corner]), 0u);
    }
  }
}

// Where the red of a picture lies: the centre of its red pixels, weighted by alpha.
struct Centre {
  double x = 0, y = 0, weight = 0;
};
Centre RedCentre(const Uint32* pixels, int pitch, int w, int h, double left, double top) {
  Centre c;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Uint32 p = pixels[static_cast<size_t>(y) * pitch + x];
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, a = Alpha(p);
      if (r > 128 && g < 100 && a > 0) {
        c.x += (left + x + 0.5) * a, c.y += (top + y + 0.5) * a, c.weight += a;
      }
    }
  if (c.weight > 0) c.x /= c.weight, c.y /= c.weight;
  return c;
}

TEST(TransformPicture, TurnsAndMirrorsTheWaySdlDoes) {
  // White with a red block in its top-left corner, scaled and turned by
  // SDL's software renderer and by us about the same centre.
  const int w = 48, h = 64;
  SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(pic, nullptr);
  auto* px = static_cast<Uint32*>(pic->pixels);
  const int pitch = pic->pitch / 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[y * pitch + x] = x < 16 && y < 20 ? 0xFFE01010u : 0xFFFFFFFFu;
  const int outW = 200, outH = 200;
  const float cx = 100, cy = 100;
  const int dw = 60, dh = 80;
  for (double degrees : {20.0, -35.0, 160.0})
    for (bool flip : {false, true}) {
      SCOPED_TRACE(testing::Message() << degrees << (flip ? " mirrored" : ""));
      SDL_Surface* target =
          SDL_CreateRGBSurfaceWithFormat(0, outW, outH, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_FillRect(target, nullptr, 0);
      SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
      SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
      ASSERT_NE(r, nullptr);
      SDL_Texture* tex = SDL_CreateTextureFromSurface(r, pic);
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      const SDL_FRect dst{cx - dw / 2.f, cy - dh / 2.f, static_cast<float>(dw),
                          static_cast<float>(dh)};
      SDL_RenderCopyExF(r, tex, nullptr, &dst, degrees, nullptr,
                        flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
      SDL_RenderPresent(r);
      const Centre sdl = RedCentre(static_cast<const Uint32*>(target->pixels), target->pitch / 4,
                                   outW, outH, 0, 0);

      const SDL_Point box = TurnedBox(dw, dh, degrees);
      std::vector<Uint32> out;
      TransformPicture(px, pitch, {0, 0, w, h}, dw, dh, degrees, flip, box, out);
      const Centre ours =
          RedCentre(out.data(), box.x, box.x, box.y, cx - box.x / 2.0, cy - box.y / 2.0);
      ASSERT_GT(sdl.weight, 0);
      EXPECT_NEAR(ours.x, sdl.x, 1.0);
      EXPECT_NEAR(ours.y, sdl.y, 1.0);
      // The red block's area, scaled: ours keeps it, SDL's hard edges lose a little.
      const double red = 16 * 20 * (dw / double(w)) * (dh / double(h)) * 255;
      EXPECT_NEAR(ours.weight, red, 0.03 * red);
      EXPECT_NEAR(sdl.weight, red, 0.1 * red);
      SDL_DestroyTexture(tex);
      SDL_DestroyRenderer(r);
      SDL_FreeSurface(target);
    }
  SDL_FreeSurface(pic);
}

}  // namespace
