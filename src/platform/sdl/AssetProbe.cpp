/*
 * Decodes an asset from memory with its real loader and throws the result away, keeping only
 * whether that worked. One read-only stream is opened over the bytes first, and each kind of asset
 * then either closes it or hands it to its loader.
 */
#include "platform/sdl/AssetProbe.h"

#include "platform/Wav.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/sdl/Png.h"

namespace eng::sdl {

bool ProbeAsset(AssetKind kind, std::string_view bytes, std::string* why) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (rw == nullptr) {
    *why = SDL_GetError();
    return false;
  }
  bool ok = false;
  switch (kind) {
    case AssetKind::Picture:
      SDL_RWclose(rw);  // pictures are decoded from the bytes themselves
      if (SDL_Surface* s = LoadPng(bytes.data(), bytes.size())) {
        ok = s->w > 0 && s->h > 0;
        SDL_FreeSurface(s);
      }
      break;
    case AssetKind::Font:
      if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        SDL_RWclose(rw);
        break;
      }
      // The 1 gives the stream to SDL_ttf, which closes it even when opening fails, so only the
      // path that never gets here closes it by hand.
      if (TTF_Font* f = TTF_OpenFontRW(rw, 1, 24)) {
        int w = 0, h = 0;
        ok = TTF_SizeUTF8(f, "Coinche 1 234", &w, &h) == 0;
        TTF_CloseFont(f);
      }
      break;
    case AssetKind::Sound: {
      if (std::string bad; !WavLooksWhole(bytes, &bad)) {
        SDL_RWclose(rw);
        *why = bad;
        return false;
      }
      SDL_AudioSpec clipFormat{};
      Uint8* buffer = nullptr;
      Uint32 length = 0;
      if (SDL_LoadWAV_RW(rw, 1, &clipFormat, &buffer, &length) != nullptr) {
        ok = true;
        SDL_FreeWAV(buffer);
      }
      break;
    }
  }
  if (!ok) *why = SDL_GetError();
  return ok;
}

}  // namespace eng::sdl
