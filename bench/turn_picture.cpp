// Turning a card in a software window, once per frame as a card in flight
// does: the painter's own turn (TurnPicture) against SDL's software renderer
// turning and blending it (TurnPictureSdl), and the upright scaling SDL keeps
// (ScalePictureSdl). A 160 x 224 card drawn at 100 x 140, turned 12 degrees.
//
//   bench_turn_picture [--benchmark_filter=...]
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/sdl/Blend.h"
#include "platform/sdl/Transform.h"

namespace {

// Both sides shrink by the same factor (100/160 = 140/224 = 0.625), so the card keeps its
// proportions.
constexpr int kW = 160, kH = 224, kDrawnW = 100, kDrawnH = 140;
constexpr double kDegrees = 12;

std::vector<Uint32> Card() {
  std::vector<Uint32> p(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool edge = x == 0 || y == 0 || x == kW - 1 || y == kH - 1;
      // Alpha sits in the top byte: 0xAA on the one-pixel border, opaque inside. The colour term
      // peaks at 159 * 1531 + 223 * 97 = 265060, well within 24 bits, so it never disturbs the
      // alpha.
      p[static_cast<size_t>(y) * kW + x] =
          (edge ? 0xAA000000u : 0xFF000000u) | static_cast<Uint32>(x * 1531 + y * 97);
    }
  return p;
}

struct SoftwareTarget {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* card = nullptr;
  SoftwareTarget() {
    // SDL reads this hint when a texture is created, so it has to be set before the card's texture
    // is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");  // as the game sets it
    renderer = SDL_CreateSoftwareRenderer(surface);
    const std::vector<Uint32> pixels = Card();
    card =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH);
    SDL_UpdateTexture(card, nullptr, pixels.data(), kW * 4);
    SDL_SetTextureBlendMode(card, SDL_BLENDMODE_BLEND);
  }
  // Reverse order of creation: the texture belongs to the renderer, and the renderer draws into
  // the surface.
  ~SoftwareTarget() {
    SDL_DestroyTexture(card);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

void BM_TurnPicture(benchmark::State& state) {
  const std::vector<Uint32> card = Card();
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
  // Kept outside the loop so that storage gained in one pass can serve the next.
  std::vector<Uint32> turned;
  const SDL_Point box = eng::sdl::TurnedBox(kDrawnW, kDrawnH, kDegrees);
  for (auto _ : state) {
    eng::sdl::TransformPicture(card.data(), kW, {0, 0, kW, kH}, kDrawnW, kDrawnH, kDegrees, false,
                               box, turned);
    // The pitch counts bytes, so the row offset is added before the cast to Uint32; the 400 after
    // it counts pixels. Row 0 of the box thus starts at (400, 300).
    for (int y = 0; y < box.y; ++y)
      eng::sdl::BlendRow(
          turned.data() + static_cast<size_t>(y) * box.x,
          reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + (300 + y) * out->pitch) +
              400,
          box.x);
    benchmark::DoNotOptimize(out->pixels);
  }
  SDL_FreeSurface(out);
}

void BM_TurnPictureSdl(benchmark::State& state) {
  SoftwareTarget t;
  const SDL_FRect dst{400, 300, kDrawnW, kDrawnH};
  for (auto _ : state) {
    // With no centre given, SDL turns the card about the middle of dst, (450, 370).
    SDL_RenderCopyExF(t.renderer, t.card, nullptr, &dst, kDegrees, nullptr, SDL_FLIP_NONE);
    // SDL may queue draw calls; flushing keeps the drawing itself inside the timed iteration.
    SDL_RenderFlush(t.renderer);
  }
}

void BM_ScalePictureSdl(benchmark::State& state) {
  SoftwareTarget t;
  const SDL_FRect dst{400, 300, kDrawnW, kDrawnH};
  for (auto _ : state) {
    SDL_RenderCopyF(t.renderer, t.card, nullptr, &dst);
    SDL_RenderFlush(t.renderer);
  }
}

BENCHMARK(BM_TurnPicture);
BENCHMARK(BM_TurnPictureSdl);
BENCHMARK(BM_ScalePictureSdl);

}  // namespace

BENCHMARK_MAIN();
