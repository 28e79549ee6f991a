// Reading screenshots back in tests: a decoded PNG with pixel access, a
// colour comparison, and a scratch folder per test.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdl/Frontend.h"
#include "platform/sdl/Png.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

// A decoded PNG, pixel access by (x, y).
class Png {
 public:
  explicit Png(const std::string& path) {
    if (SDL_Surface* raw = eng::sdl::LoadPng(path)) {
      s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Png() {
    if (s_) SDL_FreeSurface(s_);
  }
  bool Ok() const { return s_ != nullptr; }
  int W() const { return s_->w; }
  int H() const { return s_->h; }
  Rgb At(int x, int y) const {
    auto* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* s_ = nullptr;
};

inline void ExpectNear(Rgb got, Rgb want, const char* where, int tol = 4) {
  EXPECT_NEAR(got.r, want.r, tol) << where;
  EXPECT_NEAR(got.g, want.g, tol) << where;
  EXPECT_NEAR(got.b, want.b, tol) << where;
}

class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("coinche_sdl_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::string Str() const { return path_.string(); }

 private:
  fs::path path_;
};

// Saves the frame as `name`.png (into COINCHE_SCREENSHOT_DIR when it is set,
// to keep it) and reads it back.
template <class Frontend>
std::unique_ptr<Png> SaveShot(Frontend& frontend, const TempDir& dir, const std::string& name) {
  const char* keep = std::getenv("COINCHE_SCREENSHOT_DIR");
  const std::string path =
      keep && *keep ? std::string(keep) + "/" + name + ".png" : dir / (name + ".png");
  EXPECT_TRUE(frontend.SaveScreenshot(path));
  auto png = std::make_unique<Png>(path);
  EXPECT_TRUE(png->Ok());
  return png;
}

// A headless front end over the world: what the screenshots are taken from.
inline std::unique_ptr<eng::sdl::Frontend> HeadlessFrontend(eng::World& world) {
  eng::sdl::FrontendOptions o;
  o.headless = true;
  std::string error;
  auto frontend = eng::sdl::Frontend::Create(world, o, &error);
  EXPECT_NE(frontend, nullptr) << error;
  return frontend;
}

}  // namespace
