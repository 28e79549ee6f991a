// Text rendered with SDL_ttf into white canvas layers (tint them when drawing).
#pragma once

#include <map>
#include <string>
#include <utility>

#include "canvas.hpp"

typedef struct _TTF_Font TTF_Font;

namespace art {

enum class Face { Sans, SansBold };

class Fonts {
 public:
  explicit Fonts(std::string dir) : dir_(std::move(dir)) {}
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Opens (once) the face at a pixel size; throws on failure.
  TTF_Font* get(Face face, int size);

  // White text, trimmed to its ink. outline > 0 renders the outline only.
  Canvas text(Face face, int size, const std::string& utf8, int outline = 0);
  // Text placed so its ink box is centred on `at`, height scaled to `ink_h`
  // pixels (0 keeps the natural size), squeezed horizontally to `max_w`.
  void draw_centered(Canvas& dst, Face face, int size, const std::string& utf8, Vec2 at, Color c,
                     float ink_h = 0.f, float max_w = 0.f, float rot = 0.f, float shear = 0.f);

 private:
  std::string dir_;
  std::map<std::pair<int, int>, TTF_Font*> open_;
};

}  // namespace art
