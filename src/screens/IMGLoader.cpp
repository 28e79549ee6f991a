/*
 * Fetches a PNG from the web, keeps it as a file and shows it in an image. LoadIMG leaves the
 * request in reply_, Update polls it, and Arrived stores and checks the result. The owner must set
 * web and cacheDir before LoadIMG.
 */
#include "screens/IMGLoader.h"

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/World.h"
#include "state/Utilities.h"

void IMGLoader::Awake() {
  if (preloader) _rectLoader = preloader->GetNode();
}

void IMGLoader::Update() {
  if (_rectLoader && _rectLoader->ActiveSelf()) {
    _rectLoader->localEuler.z -= 8.f;
    GetWorld().MarkDirty();
  }
  if (reply_ && reply_->Done()) Arrived();
}

void IMGLoader::LoadIMG(const std::string& address) {
  // Dropped first, so a late answer for an earlier address can't replace the new picture.
  reply_.reset();
  if (address.empty()) {
    if (_rectLoader) _rectLoader->SetActive(false);
    return;
  }
  if (!enabled || !GetNode()->ActiveInHierarchy() || !web) return;
  if (_rectLoader) _rectLoader->SetActive(true);
  isLoaded = false;
  reply_ = web->Get(coinche::GetStringifyUrl(address));
}

void IMGLoader::Disable() {
  enabled = false;
  reply_.reset();
}

void IMGLoader::Arrived() {
  // Taken out of reply_, so Update handles each answer once, even when a check below fails.
  auto reply = std::move(reply_);
  if (!reply->Ok()) {
    eng::log::Warn("picture not fetched: " + reply->Error());
    return;
  }
  // The painter draws pictures from files: keep this one in the cache folder.
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(cacheDir, ec);
  // The object's address and a counter keep live loaders and successive fetches from sharing a
  // file name.
  const fs::path file =
      fs::path(cacheDir) / ("img_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
                            std::to_string(++fetches_) + ".png");
  {
    std::ofstream out(file, std::ios::binary);
    out << reply->Body();
    if (!out) {
      eng::log::Warn("cannot keep a fetched picture in " + file.string());
      return;
    }
  }
  int w = 0, h = 0;
  if (!eng::ReadPngSize(file.string(), w, h)) {
    eng::log::Warn("a fetched picture is not a PNG");
    return;
  }
  picture_ = {file.stem().string(), file.string(), w, h};
  if (_rectLoader) _rectLoader->SetActive(false);
  isLoaded = true;
  // The image points into this object, so it must not draw the picture after the loader is gone.
  if (icon) icon->picture = &picture_;
  GetWorld().MarkDirty();
}
