/*
 * Reads PNG pictures from a path or from memory into SDL surfaces, and writes surfaces out,
 * through libpng's simplified API. Each loader only begins the read, which yields the width and
 * height; a shared second half then checks them, allocates the surface and decodes straight into
 * its pixels. The png_image carries libpng's state between the halves, so a failure on the way has
 * to free it.
 */
#include "platform/sdl/Png.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace eng::sdl {
namespace {

// ARGB8888 as the bytes lie in memory.
constexpr png_uint_32 kArgbInMemory =
    SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

SDL_Surface* Finish(png_image& image) {
  if (image.width == 0 || image.height == 0 || image.width > kMaxPngSide ||
      image.height > kMaxPngSide) {
    png_image_free(&image);
    // Freeing drops libpng's internal state only; width and height are still there for the
    // message.
    SDL_SetError("picture of %ux%u pixels refused", image.width, image.height);
    return nullptr;
  }
  // Set after the header is read and before decoding: libpng converts whatever the file holds,
  // grey or palette included, to this layout.
  image.format = kArgbInMemory;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                  static_cast<int>(image.height), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    png_image_free(&image);
    return nullptr;
  }
  // The stride counts components, one byte each here, so SDL's pitch fits as it is. Success also
  // releases libpng's state.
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
  // SDL_SetError returns -1, so the comparison is false.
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
