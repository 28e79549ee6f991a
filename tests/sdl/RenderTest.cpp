// Draws small scenes through the SDL front end (headless canvas and a window
// on SDL's dummy video driver) and reads the pixels back.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/sdl/Frontend.h"
#include "sdl/PixelTools.h"

namespace fs = std::filesystem;
using eng::Color;
using eng::Node;
using eng::Vec2;
using eng::World;
using eng::sdl::Frontend;
using eng::sdl::FrontendOptions;

namespace {

// The position is relative to the parent and marks the box's centre: at (200, 150) with size 200 x
// 100 it covers x 100 to 300 and y 100 to 200. The node is returned so that a caller can add a
// picture, a fill or a group to it.
Node* Box(World& w, Node* parent, Vec2 pos, Vec2 size, Color c) {
  Node* n = w.CreateNode("box", parent);
  n->localPosition = {pos.x, pos.y, 0};
  n->size = size;
  n->Add<eng::Image>()->color = c;
  return n;
}

// A picture whose left half is red and right half blue, so orientation shows.
void WriteHalvesPng(const std::string& path) {
  // An ASSERT in a void helper leaves only the helper, so the calling test carries on. It notices
  // a missing picture through its own check after Load.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_Rect left{0, 0, 20, 20}, right{20, 0, 20, 20};
  SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
  SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
  ASSERT_EQ(eng::sdl::SavePng(s, path) ? 0 : -1, 0);
  SDL_FreeSurface(s);
}

// ASSERT macros need a void function, so a failed creation is only recorded here, with its reason.
// Each caller must check the pointer itself before using it.
std::unique_ptr<Frontend> Make(World& w, FrontendOptions o) {
  std::string err;
  auto fe = Frontend::Create(w, o, &err);
  EXPECT_NE(fe, nullptr) << err;
  return fe;
}

FrontendOptions Headless() {
  FrontendOptions o;
  o.headless = true;
  return o;
}

}  // namespace

TEST(SdlRender, HeadlessScreenshotDrawsTheScene) {
  TempDir dir;
  // The picture has to be on disk before Load looks for it under the resource root; Load takes the
  // name without ".png".
  WriteHalvesPng(dir / "halves.png");
  World w;
  w.resources.SetRoot(dir.Str());
  const eng::Picture* halves = w.resources.Load("halves");
  ASSERT_NE(halves, nullptr);
  Node* root = w.Root();

  Box(w, root, {200, 150}, {200, 100}, Color::Rgba8(51, 153, 255));
  Box(w, root, {550, 150}, {200, 100}, Color::White())->Get<eng::Image>()->picture = halves;
  // Turned a quarter clockwise through its parent: the red (left) half ends on top.
  Node* turner = w.CreateNode("turner", root);
  // The child sits at its parent's origin, so it turns about its own centre. Its 200 x 100 box
  // then covers x 850 to 950 and y 80 to 280. The point (990, 180) would lie inside the box if it
  // were not turned, so black there proves the turn.
  turner->localPosition = {900, 180, 0};
  turner->localEuler.z = 90;
  Box(w, turner, {0, 0}, {200, 100}, Color::White())->Get<eng::Image>()->picture = halves;

  Node* label = w.CreateNode("label", root);
  label->localPosition = {640, 400, 0};
  label->size = {600, 100};
  auto* text = label->Add<eng::Text>();
  text->fontSize = 48;
  text->SetText("<color=#FF0000>red</color> white");

  Node* hidden = w.CreateNode("hidden", root);
  hidden->Add<eng::FadingGroup>()->alpha = 0;
  Box(w, hidden, {200, 600}, {100, 100}, Color::Rgba8(255, 0, 255));
  Node* half = w.CreateNode("half", root);
  half->Add<eng::FadingGroup>()->alpha = 0.5f;
  // Nested groups multiply: 0.5 x 0.5 leaves a quarter of white over black, 255 x 0.25 = 63.75,
  // read back as 64.
  Node* quarter = Box(w, half, {400, 600}, {100, 100}, Color::White());
  quarter->Add<eng::FadingGroup>()->alpha = 0.5f;
  Box(w, root, {600, 600}, {100, 100}, Color::White())->SetActive(false);
  auto* fill = Box(w, root, {900, 600}, {200, 100}, Color::Rgba8(0, 255, 0))->Get<eng::Image>();
  fill->fill = eng::Image::Fill::Horizontal;
  // The box spans x 800 to 1000, so the fill stops at 900: 850 is green and 950 stays black.
  fill->fillAmount = 0.5f;
  // A picture filled a quarter: the left quarter of its red half only.
  auto* pictureFill = Box(w, root, {1100, 450}, {200, 100}, Color::White())->Get<eng::Image>();
  pictureFill->picture = halves;
  pictureFill->fill = eng::Image::Fill::Horizontal;
  // The box spans x 1000 to 1200 and the fill ends at 1050. The samples take the filled red at
  // 1020, the cut-off red at 1080 and the blue half at 1150.
  pictureFill->fillAmount = 0.25f;

  auto fe = Make(w, Headless());
  ASSERT_NE(fe, nullptr);
  std::string shot = dir / "shot.png";
  ASSERT_TRUE(fe->SaveScreenshot(shot));
  Png png(shot);
  ASSERT_TRUE(png.Ok());
  EXPECT_EQ(png.W(), 1280);
  EXPECT_EQ(png.H(), 720);

  ExpectNear(png.At(200, 150), {51, 153, 255}, "rectangle centre");
  ExpectNear(png.At(310, 150), {0, 0, 0}, "right of the rectangle");
  ExpectNear(png.At(480, 150), {255, 0, 0}, "picture, left half");
  ExpectNear(png.At(620, 150), {0, 0, 255}, "picture, right half");
  ExpectNear(png.At(900, 110), {255, 0, 0}, "turned picture, top");
  ExpectNear(png.At(900, 250), {0, 0, 255}, "turned picture, bottom");
  ExpectNear(png.At(990, 180), {0, 0, 0}, "beside the turned picture");
  ExpectNear(png.At(200, 600), {0, 0, 0}, "group at alpha 0");
  ExpectNear(png.At(400, 600), {64, 64, 64}, "groups at 0.5 x 0.5");
  ExpectNear(png.At(600, 600), {0, 0, 0}, "inactive node");
  ExpectNear(png.At(850, 600), {0, 255, 0}, "filled half");
  ExpectNear(png.At(950, 600), {0, 0, 0}, "unfilled half");
  ExpectNear(png.At(1020, 450), {255, 0, 0}, "filled quarter of a picture");
  ExpectNear(png.At(1080, 450), {0, 0, 0}, "unfilled rest of the red half");
  ExpectNear(png.At(1150, 450), {0, 0, 0}, "unfilled blue half");

  // The text: red glyphs only in the first word, white glyphs in the second, the line centred.
  int red = 0, white = 0, minX = 1280, maxX = -1;
  bool redRightOfCentre = false;
  for (int y = 350; y < 450; ++y)
    for (int x = 340; x < 940; ++x) {
      Rgb p = png.At(x, y);
      if (p.r > 180 && p.g < 70 && p.b < 70) {
        ++red;
        redRightOfCentre |= x > 640;
      }
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
      if (p.r + p.g + p.b > 60) minX = std::min(minX, x), maxX = std::max(maxX, x);
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(white, 50);
  EXPECT_FALSE(redRightOfCentre);
  EXPECT_NEAR((minX + maxX) / 2.0, 640, 8);
}

TEST(SdlRender, ToastFadesInOverTheSceneAndGoes) {
  TempDir dir;
  World w;
  Box(w, w.Root(), {640, 360}, {1280, 720}, Color::White());
  auto fe = Make(w, Headless());
  ASSERT_NE(fe, nullptr);
  w.ShowToast("Saved", 0);

  // Every call draws the world as it stands at that moment, so the three shots fall at 0.1, 0.6
  // and 2.6 seconds after the toast was asked for.
  auto shoot = [&](const std::string& name) {
    EXPECT_TRUE(fe->SaveScreenshot(dir / name));
    return std::make_unique<Png>(dir / name);
  };
  w.RunFor(0.1);  // fading in
  auto fading = shoot("a.png");
  w.RunFor(0.5);
  auto shown = shoot("b.png");
  w.RunFor(2.0);  // a short toast is over
  auto gone = shoot("c.png");
  ASSERT_TRUE(fading->Ok() && shown->Ok() && gone->Ok());

  // The darkest point of the lower middle is the pill.
  int bx = -1, by = -1, best = 3 * 255;
  for (int y = 500; y < 720; y += 2)
    for (int x = 340; x < 940; x += 2) {
      Rgb p = shown->At(x, y);
      if (p.r + p.g + p.b < best) best = p.r + p.g + p.b, bx = x, by = y;
    }
  ASSERT_GE(bx, 0);
  EXPECT_LT(best, 3 * 100);
  // The same point is compared in all three shots. Halfway through the fade it must be at least 30
  // levels away from both the full toast and the white scene.
  int mid = fading->At(bx, by).r;
  EXPECT_GT(mid, shown->At(bx, by).r + 30);
  EXPECT_LT(mid, 255 - 30);
  ExpectNear(gone->At(bx, by), {255, 255, 255}, "after the toast");
}

TEST(SdlRender, WindowPointsMapThroughTheLetterbox) {
  using eng::sdl::WindowToDesign;
  auto expect = [](Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
  };
  expect(WindowToDesign({640, 360}, 1280, 720), {640, 360});
  expect(WindowToDesign({1280, 720}, 2560, 1440), {640, 360});
  // Wider than 16:9: bars left and right of 320 pixels each.
  expect(WindowToDesign({320, 0}, 1920, 720), {0, 0});
  expect(WindowToDesign({1600, 720}, 1920, 720), {1280, 720});
  // A point inside a bar is not clamped to the picture: 100 - 320 = -220 at scale 1.
  expect(WindowToDesign({100, 360}, 1920, 720), {-220, 360});
  // Taller: scale 0.5 and bars of 180 above and below.
  expect(WindowToDesign({320, 180 + 90}, 640, 720), {640, 180});
}

namespace {
// Window tests run on SDL's dummy video driver (set by ctest; set here when run by hand).
void UseDummyDrivers() {
  // The last argument, 0, keeps a value that is already set, so a driver chosen outside the test
  // wins.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

void Push(SDL_Event e) {
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Takes window pixels, not design units. Both events only wait in SDL's queue until the next
// PumpEvents.
void PushClick(int x, int y) {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
}
}  // namespace

TEST(SdlWindow, EventsReachTheWorldThroughTheLetterbox) {
  UseDummyDrivers();
  TempDir dir;
  World w;
  // The background fills the whole design area but is no raycast target, so it does not take part
  // in the hit test for the clicks.
  Box(w, w.Root(), {640, 360}, {1280, 720}, Color::Rgba8(40, 40, 40))
      ->Get<eng::Image>()
      ->raycastTarget = false;
  Node* button = Box(w, w.Root(), {1000, 600}, {100, 80}, Color::Rgba8(0, 200, 0));
  int clicks = 0;
  button->Add<eng::Button>()->onClick = [&] { ++clicks; };

  FrontendOptions o;
  o.renderer = "software";
  // The scale is the smaller of 800 / 1280 and 360 / 720, so 0.5. The picture is 640 pixels wide
  // and leaves (800 - 640) / 2 = 80 on each side.
  o.windowWidth = 800;  // wider than 16:9 at scale 0.5: bars of 80 on each side
  o.windowHeight = 360;
  auto fe = Make(w, o);
  ASSERT_NE(fe, nullptr);

  PushClick(80 + 500, 300);  // design (1000, 600)
  ASSERT_TRUE(fe->PumpEvents());
  EXPECT_EQ(clicks, 1);
  // (500 - 80) / 0.5 = 840, left of the button's edge at 950. Were the bar ignored, 500 / 0.5 =
  // 1000 would hit the button, so this click proves the offset is taken off.
  PushClick(500, 300);  // design (840, 600): beside the button
  ASSERT_TRUE(fe->PumpEvents());
  EXPECT_EQ(clicks, 1);

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xC3\xA9", sizeof text.text.text);
  Push(text);
  ASSERT_TRUE(fe->PumpEvents());
  EXPECT_TRUE(w.input.BackPressed());
  EXPECT_EQ(w.input.Typed(), "\xC3\xA9");

  // The L key is a shortcut, pressed once however long it is held.
  w.input.EndFrame();
  SDL_Event l{};
  l.type = SDL_KEYDOWN;
  l.key.keysym.sym = SDLK_l;
  Push(l);
  ASSERT_TRUE(fe->PumpEvents());
  EXPECT_TRUE(w.input.KeyPressed("L"));
  // Ending the frame clears the first press; otherwise KeyPressed would still be true and say
  // nothing about the repeat.
  w.input.EndFrame();
  l.key.repeat = 1;
  Push(l);
  ASSERT_TRUE(fe->PumpEvents());
  EXPECT_FALSE(w.input.KeyPressed("L")) << "a held key pressed it again";

  std::string shot = dir / "window.png";
  ASSERT_TRUE(fe->SaveScreenshot(shot));
  Png png(shot);
  ASSERT_TRUE(png.Ok());
  // A window's shot has the window's own size, bars included, so the points below are window
  // pixels. The picture lies between x 80 and 720.
  EXPECT_EQ(png.W(), 800);
  EXPECT_EQ(png.H(), 360);
  ExpectNear(png.At(80 + 500, 300), {0, 200, 0}, "button");
  ExpectNear(png.At(100, 180), {40, 40, 40}, "background");
  ExpectNear(png.At(40, 180), {0, 0, 0}, "left bar");
  ExpectNear(png.At(760, 180), {0, 0, 0}, "right bar");

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(fe->PumpEvents());
}

TEST(SdlWindow, CreateReportsAMissingDisplay) {
  const char* old = getenv("SDL_VIDEODRIVER");
  // Copied before setenv, which may invalidate the pointer getenv returned. The old value is put
  // back before the checks, so later tests in this process find the environment as it was.
  std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
  World w;
  std::string err;
  // Calls Create directly because Make records a failure when no front end comes back, which is
  // the expected result here.
  auto fe = Frontend::Create(w, FrontendOptions{}, &err);
  if (old)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(fe, nullptr);
  EXPECT_FALSE(err.empty());
}

namespace {
// Half a second of a 16-bit mono tone.
void WriteWav(const std::string& path) {
  const uint32_t rate = 22050, samples = rate / 2, bytes = samples * 2;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the data
  // header, then the samples. The numbers are written in the host's byte order, which matches WAV
  // on a little-endian machine.
  f.write("RIFF", 4), u32(36 + bytes), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
      u32(rate * 2), u16(2), u16(16), f.write("data", 4), u32(bytes);
  for (uint32_t i = 0; i < samples; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}
}  // namespace

TEST(SdlWindow, SoundPlaysOneEffectAtATimeAndMutes) {
  UseDummyDrivers();
  TempDir dir;
  WriteWav(dir / "a.wav");
  WriteWav(dir / "b.wav");
  World w;
  w.resources.SetRoot(dir.Str());
  FrontendOptions o;
  o.renderer = "software";
  auto fe = Make(w, o);
  ASSERT_NE(fe, nullptr);
  eng::ISoundPlayer& sound = fe->Sound();
  ASSERT_EQ(fe->QueuedSoundBytes(), 0) << "the dummy audio device should open";

  sound.Play(w.resources.LoadClip("a"));
  const long one = fe->QueuedSoundBytes();
  EXPECT_GT(one, 0);
  sound.Play(w.resources.LoadClip("b"));
  EXPECT_GT(fe->QueuedSoundBytes(), 0);
  // Both clips are equally long, so queueing b behind a would give nearly twice the bytes. The
  // check is "at most" because the device may already have consumed some.
  EXPECT_LE(fe->QueuedSoundBytes(), one) << "b was queued after a instead of replacing it";

  // Muting must empty the queue at once, and a clip played while muted must not be queued for
  // later.
  sound.SetMute(true);
  EXPECT_TRUE(sound.Muted());
  EXPECT_EQ(fe->QueuedSoundBytes(), 0);
  sound.Play(w.resources.LoadClip("a"));
  EXPECT_EQ(fe->QueuedSoundBytes(), 0);
}
