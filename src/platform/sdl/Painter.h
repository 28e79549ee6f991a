// Draws a world's node tree and toasts with one SDL renderer. The window and
// the screenshot canvas both go through here, so what a screenshot shows is
// what the player sees.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace eng::sdl {

// Where the design area lands in an output of outW x outH: uniform scale, centred.
struct Letterbox {
  float scale = 0, x = 0, y = 0;
};
Letterbox FitDesign(int outW, int outH);

// How much of a toast shows at real time `now` (0 to 1).
inline constexpr double kToastFadeIn = 0.2, kToastFadeOut = 0.3;
float ToastAlpha(const Toast& t, double now);

class Painter {
 public:
  // The renderer must outlive the painter; TTF must be initialised.
  explicit Painter(SDL_Renderer* renderer);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Clears the output (black bars) and draws the world letterboxed into it;
  // `shake` moves the scene (not the toasts) by design pixels.
  void Draw(const World& world, int outW, int outH, Vec2 shake);
  // Textures die with a lost device; they are made again on demand.
  void DropTextures();

 private:
  // A laid-out piece of text of one style, in pixels of its rasterised size.
  struct Segment {
    std::string text;
    bool bold;
    int px;
    Color color;
    float x, y;
    int line;
  };
  struct Layout {
    std::vector<Segment> segments;
    std::vector<float> lineWidths;
    float width = 0, height = 0;
    uint64_t used = 0;
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t used = 0;
  };

  void DrawNode(const Node* n, const Affine& parent, float parentAlpha);
  void DrawImage(const Image& img, const Affine& m, Rect r, float alpha);
  void DrawText(const Text& t, const Affine& m, Rect r, float alpha);
  void DrawLayout(const Layout& l, const Text& t, const Affine& m, Rect r, float pxPerUnit, float alpha);
  void DrawToasts(const World& world, const Affine& view);

  void Blit(SDL_Texture* tex, const SDL_Rect* src, const Affine& m, Rect r, Color c);
  void FillRect(const Affine& m, Rect r, Color c);
  void FillRounded(const Affine& m, Rect r, float radius, Color c);
  void FillRoundedUpright(const Affine& m, Rect r, float radius, Color c);
  void FillRadial(SDL_Texture* tex, const Affine& m, Rect r, float amount, Color c);
  // Triangles from `centre` to each consecutive pair of `ring` points (local space).
  void Fan(SDL_Texture* tex, const Affine& m, Rect uvRect, Vec2 centre, const std::vector<Vec2>& ring,
           bool closed, Color c);

  SDL_Texture* PictureTexture(const Picture& p);
  const Layout& LayoutFor(const Text& t, int px, int wrapPx);
  Layout BuildLayout(const std::vector<TextRun>& runs, int px, int wrapPx);
  const TextTexture& Rasterise(const Segment& s, int outline);
  TTF_Font* Font(bool bold, int px);
  void Evict();

  SDL_Renderer* renderer_;
  TTF_Font* fonts_[2] = {nullptr, nullptr};  // regular, bold; resized on demand
  int fontPx_[2] = {0, 0};
  std::map<std::string, SDL_Texture*> pictures_;  // by file path; nullptr: could not load
  std::map<std::string, TextTexture> texts_;
  std::map<std::string, Layout> layouts_;
  uint64_t now_ = 0, lastSweep_ = 0;  // ms
  Text toast_;  // lays toasts out like any text
};

}  // namespace eng::sdl
