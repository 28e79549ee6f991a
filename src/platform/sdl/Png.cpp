#include "platform/sdl/Png.h"

#include <cstring>

#if defined(COINCHE_PNG_WITH_SDL_IMAGE)
// A build whose SDL_image decodes PNG on its own (the web build's, on stb)
// costs nothing more: it goes through it.
#include <SDL_image.h>

namespace eng::sdl {
namespace {

SDL_Surface* ToArgb(SDL_Surface* raw) {
  if (!raw) return nullptr;
  SDL_Surface* s = nullptr;
  if (raw->w > kMaxPngSide || raw->h > kMaxPngSide)
    SDL_SetError("picture of %dx%d pixels refused", raw->w, raw->h);
  else
    s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return s;
}

}  // namespace

SDL_Surface* LoadPng(const std::string& path) { return ToArgb(IMG_Load(path.c_str())); }

SDL_Surface* LoadPng(const void* bytes, size_t size) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  return rw ? ToArgb(IMG_LoadTyped_RW(rw, 1, "PNG")) : nullptr;
}

bool SavePng(SDL_Surface* surface, const std::string& path) {
  return surface ? IMG_SavePNG(surface, path.c_str()) == 0 : SDL_SetError("no picture to save") == 0;
}

}  // namespace eng::sdl

#else
#include <png.h>

namespace eng::sdl {
namespace {

// ARGB8888 as the bytes lie in memory.
constexpr png_uint_32 kArgbInMemory =
    SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

SDL_Surface* Finish(png_image& image) {
  if (image.width == 0 || image.height == 0 || image.width > kMaxPngSide ||
      image.height > kMaxPngSide) {
    png_image_free(&image);
    SDL_SetError("picture of %ux%u pixels refused", image.width, image.height);
    return nullptr;
  }
  image.format = kArgbInMemory;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                  static_cast<int>(image.height), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    png_image_free(&image);
    return nullptr;
  }
  if (!png_image_finish_read(&image, nullptr, s->pixels, s->pitch, nullptr)) {
    SDL_SetError("%s", image.message);
    png_image_free(&image);
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

}  // namespace

SDL_Surface* LoadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    SDL_SetError("%s: %s", path.c_str(), image.message);
    png_image_free(&image);
    return nullptr;
  }
  return Finish(image);
}

SDL_Surface* LoadPng(const void* bytes, size_t size) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) {
    SDL_SetError("%s", image.message);
    png_image_free(&image);
    return nullptr;
  }
  return Finish(image);
}

bool SavePng(SDL_Surface* surface, const std::string& path) {
  if (!surface) return SDL_SetError("no picture to save") == 0;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(rgba->w);
  image.height = static_cast<png_uint_32>(rgba->h);
  image.format = PNG_FORMAT_RGBA;
  const bool ok =
      png_image_write_to_file(&image, path.c_str(), 0, rgba->pixels, rgba->pitch, nullptr) != 0;
  if (!ok) SDL_SetError("%s: %s", path.c_str(), image.message);
  png_image_free(&image);
  SDL_FreeSurface(rgba);
  return ok;
}

}  // namespace eng::sdl

#endif
