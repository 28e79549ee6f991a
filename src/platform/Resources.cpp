/*
 * Turns asset names into Picture and Clip records and keeps them, handing out pointers to the
 * stored ones. For a picture only the size is read from the file header; no pixels are decoded
 * here. LoadFolder lists and sorts names, then passes each to Load, which asks Find before it
 * touches the disk. The records sit in deques because appending to a deque leaves earlier elements
 * in place, so the pointers in the maps and in callers' hands stay good.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {
// Natural order: runs of digits compare by value.
bool NaturalLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
      size_t i2 = i, j2 = j;
      while (i2 < a.size() && std::isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
      while (j2 < b.size() && std::isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
      std::string na = a.substr(i, i2 - i), nb = b.substr(j, j2 - j);
      // Leading zeros go first, so "007" equals "7" and a run of zeros becomes empty, below every
      // other number.
      na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
      nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
      // Without leading zeros the longer run is the larger number: "9" sorts before "10". Nothing
      // is converted to an integer, so long runs cannot overflow.
      if (na.size() != nb.size()) return na.size() < nb.size();
      if (na != nb) return na < nb;
      i = i2;
      j = j2;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}
}  // namespace

bool ReadPngSize(const std::string& path, int& w, int& h) {
  std::ifstream f(path, std::ios::binary);
  unsigned char hdr[24];
  // The 24 bytes are the signature (8), chunk length (4), chunk type (4), width (4) and height
  // (4). On false, w and h are left untouched.
  if (!f.read(reinterpret_cast<char*>(hdr), 24)) return false;
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  static const unsigned char kHeader[4] = {'I', 'H', 'D', 'R'};
  if (!std::equal(kSig, kSig + 8, hdr) || !std::equal(kHeader, kHeader + 4, hdr + 12)) return false;
  auto be32 = [&](int o) {
    return (uint32_t{hdr[o]} << 24) | (uint32_t{hdr[o + 1]} << 16) | (uint32_t{hdr[o + 2]} << 8) | hdr[o + 3];
  };
  // A picture larger than this is damaged, not art: the layout would overflow on it.
  constexpr uint32_t kLargest = 1u << 16;
  const uint32_t width = be32(16), height = be32(20);
  if (width == 0 || height == 0 || width > kLargest || height > kLargest) return false;
  w = static_cast<int>(width);
  h = static_cast<int>(height);
  return true;
}

std::vector<const Picture*> Resources::LoadFolder(const std::string& folder) {
  std::vector<std::string> names;
  fs::path dir = fs::path(root_) / folder;
  std::error_code ec;
  // The error_code overloads report failure instead of throwing; names gathered before a failure
  // are still loaded.
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() == ".png") names.push_back(it->path().stem().string());
  }
  if (ec) log::Error("cannot read picture folder " + dir.string() + ": " + ec.message());
  std::sort(names.begin(), names.end(), NaturalLess);
  std::vector<const Picture*> out;
  std::string prefix = folder;
  // "Cards" and "Cards/" must give the same keys, or one picture would be stored twice.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  for (auto& n : names)
    if (auto* p = Load(prefix + n)) out.push_back(p);
  return out;
}

const Picture* Resources::Find(const std::string& rel) const {
  auto it = byPath_.find(rel);
  return it == byPath_.end() ? nullptr : it->second;
}

const Picture* Resources::Load(const std::string& rel) {
  if (auto* p = Find(rel)) return p;
  std::string path = (fs::path(root_) / (rel + ".png")).string();
  int w = 0, h = 0;
  // A failure is not remembered, so a later call tries the file again.
  if (!ReadPngSize(path, w, h)) {
    log::Error("missing picture " + rel);
    return nullptr;
  }
  Picture pic;
  pic.name = fs::path(rel).filename().string();
  pic.path = path;
  pic.width = w;
  pic.height = h;
  pictures_.push_back(std::move(pic));
  byPath_[rel] = &pictures_.back();
  return &pictures_.back();
}

const Picture* Resources::Register(const std::string& rel, int w, int h) {
  // A name already known keeps its first size; the new one is ignored.
  if (auto* p = Find(rel)) return p;
  Picture pic;
  pic.name = fs::path(rel).filename().string();
  pic.width = w;
  pic.height = h;
  pictures_.push_back(std::move(pic));
  byPath_[rel] = &pictures_.back();
  return &pictures_.back();
}

const Clip* Resources::LoadClip(const std::string& rel) {
  auto it = clipsByPath_.find(rel);
  if (it != clipsByPath_.end()) return it->second;
  std::string path = (fs::path(root_) / (rel + ".wav")).string();
  // A missing file still gets a clip, so the result is not null and the warning comes once per
  // name.
  if (!fs::exists(path)) log::Warn("missing sound " + rel);
  clips_.push_back({fs::path(rel).filename().string(), path});
  clipsByPath_[rel] = &clips_.back();
  return &clips_.back();
}

std::string Resources::LoadText(const std::string& rel) const {
  std::ifstream f(fs::path(root_) / rel, std::ios::binary);
  if (!f) {
    log::Error("missing text asset " + rel);
    return {};
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace eng
