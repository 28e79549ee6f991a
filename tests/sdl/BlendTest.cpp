// Blending pictures into the software window ourselves must give the very
// pixels SDL's own blit gives: every alpha, clear and opaque runs of any
// length, and rows that end between groups of four; plain, tinted (text in
// its colour) and faded (a panel fading in).
#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/sdl/Blend.h"

namespace {

// Pixels of SDL_BlitSurface under `mod` that our blend gets wrong.
int DifferentFromSdl(eng::sdl::Modulation mod) {
  constexpr int kW = 259, kH = 96;  // not a multiple of four
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
  if (!src || !dst) return -1;
  std::mt19937 rng(7);
  std::vector<Uint32> ours(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y) {
    auto* s = reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch);
    auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    for (int x = 0; x < kW; ++x) {
      // Runs of clear, opaque and mixed pixels of varying length, and every alpha value.
      const int run = (x / (1 + y % 9)) % 3;
      const Uint32 a = run == 0   ? 0u
                       : run == 1 ? 255u
                                  : static_cast<Uint32>((x * 37 + y * 11) % 256);
      s[x] = (rng() & 0x00FFFFFF) | (a << 24);
      d[x] = rng();
      ours[static_cast<size_t>(y) * kW + x] = d[x];
    }
  }
  for (int y = 0; y < kH; ++y) {
    // Each row from a different start, so every remainder of four is a row's tail.
    const int from = y % 5;
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch) + from;
    Uint32* out = &ours[static_cast<size_t>(y) * kW + from];
    if (mod.Plain())
      eng::sdl::BlendRow(row, out, kW - from);
    else
      eng::sdl::BlendRowModulated(row, out, kW - from, mod);
  }
  SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceColorMod(src, mod.r, mod.g, mod.b);
  SDL_SetSurfaceAlphaMod(src, mod.a);
  for (int y = 0; y < kH; ++y) {
    SDL_Rect from{y % 5, y, kW - y % 5, 1}, to = from;
    if (SDL_BlitSurface(src, &from, dst, &to) != 0) return -1;
  }
  int different = 0;
  for (int y = 0; y < kH; ++y) {
    const auto* d =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(dst->pixels) + y * dst->pitch);
    for (int x = 0; x < kW; ++x)
      different += (d[x] & 0xFFFFFF) != (ours[static_cast<size_t>(y) * kW + x] & 0xFFFFFF);
  }
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
  return different;
}

TEST(BlendRow, GivesSdlsBlitPixelForPixel) {
  const struct {
    const char* what;
    eng::sdl::Modulation mod;
  } cases[] = {
      {"plain", {}},
      {"tinted", {255, 215, 90, 255}},
      {"faded", {255, 255, 255, 128}},
      {"all but gone", {255, 255, 255, 1}},
      {"gone", {255, 255, 255, 0}},
      {"tinted and faded", {20, 40, 60, 200}},
      {"black", {0, 0, 0, 255}},
      {"one channel", {255, 255, 254, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(DifferentFromSdl(c.mod), 0) << c.what;
}

// A see-through fill (a veil over the table, a badge) as SDL's software renderer draws it.
TEST(BlendFillRow, GivesSdlsFillPixelForPixel) {
  constexpr int kW = 131, kH = 40;
  const eng::sdl::Modulation colours[] = {
      {0, 0, 0, 150}, {20, 40, 60, 200}, {255, 255, 255, 1}, {255, 215, 90, 254}, {9, 200, 77, 0}};
  for (const eng::sdl::Modulation& c : colours) {
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(dst, nullptr);
    std::mt19937 rng(c.a);
    std::vector<Uint32> ours(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y) {
      auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
      for (int x = 0; x < kW; ++x)
        ours[static_cast<size_t>(y) * kW + x] = d[x] = rng() & 0x00FFFFFF;
      eng::sdl::BlendFillRow(&ours[static_cast<size_t>(y) * kW + y % 5], kW - y % 5, c);
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(dst);
    ASSERT_NE(r, nullptr) << SDL_GetError();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    for (int y = 0; y < kH; ++y) {
      const SDL_Rect row{y % 5, y, kW - y % 5, 1};
      SDL_RenderFillRect(r, &row);
    }
    SDL_RenderFlush(r);
    int different = 0;
    for (int y = 0; y < kH; ++y) {
      const auto* d =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(dst->pixels) + y * dst->pitch);
      for (int x = 0; x < kW; ++x)
        different += (d[x] & 0xFFFFFF) != (ours[static_cast<size_t>(y) * kW + x] & 0xFFFFFF);
    }
    EXPECT_EQ(different, 0) << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b)
                            << " alpha " << int(c.a);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(dst);
  }
}

}  // namespace
