// The floor the window is measured against: a bare SDL2 program that opens a
// 1280x720 window with SDL's software renderer and draws one line of text a
// frame. Whatever the game costs beyond this is the game's.
//
//   bench_floor_window [--frames N] [--seconds S] [--fps F] [--renderer software|auto]
// --frames: draw N frames as fast as possible and report the CPU of one;
// --seconds: keep drawing at F frames a second (default 60) for S seconds.
#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 0;
  double seconds = 0, fps = 60;
  std::string renderer = "software";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--frames")) frames = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--fps")) fps = std::atof(argv[i + 1]);
    if (!std::strcmp(argv[i], "--renderer")) renderer = argv[i + 1];
  }
  if (frames <= 0 && seconds <= 0) frames = 1;
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  if (renderer == "software") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* w =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
  SDL_Renderer* r =
      w ? SDL_CreateRenderer(w, -1, renderer == "software" ? SDL_RENDERER_SOFTWARE : 0) : nullptr;
  TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24);
  if (!r || !font) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  const double cpu0 = CpuSeconds();
  const Uint64 start = SDL_GetTicks64();
  int drawn = 0;
  for (bool open = true; open; ++drawn) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) open = false;
    if (frames > 0 && drawn >= frames) break;
    if (seconds > 0 && (SDL_GetTicks64() - start) / 1000.0 >= seconds) break;
    // A line that changes every frame, rasterised and drawn as a game's text would be.
    char line[64];
    std::snprintf(line, sizeof line, "frame %d", drawn);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, line, SDL_Color{255, 255, 255, 255});
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
    SDL_SetRenderDrawColor(r, 0, 64, 32, 255);
    SDL_RenderClear(r);
    if (t) {
      SDL_Rect at{40, 40, s->w, s->h};
      SDL_RenderCopy(r, t, nullptr, &at);
      SDL_DestroyTexture(t);
    }
    if (s) SDL_FreeSurface(s);
    SDL_RenderPresent(r);
    if (seconds > 0 && fps > 0) {
      const Uint64 due = start + static_cast<Uint64>((drawn + 1) * 1000.0 / fps);
      const Uint64 now = SDL_GetTicks64();
      if (now < due) SDL_Delay(static_cast<Uint32>(due - now));
    }
  }
  const double cpu = CpuSeconds() - cpu0;
  std::printf("frames %d cpu_ms_per_frame %.3f cpu_ms_per_s %.1f\n", drawn,
              drawn ? cpu * 1000 / drawn : 0.0, seconds > 0 ? cpu * 1000 / seconds : 0.0);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
