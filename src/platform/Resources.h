// Pictures, sound clips and text assets, by asset name. A folder of pictures
// ("Cards/", "Avatar/", "ProfileAvatar/") is loaded wholesale, in name order.
#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace eng {

struct Picture {
  std::string name;  // asset name: the file name without extension
  std::string path;  // empty for pictures made in memory
  int width = 0, height = 0;
};

struct Clip {
  std::string name;
  std::string path;
};

class Resources {
 public:
  explicit Resources(std::string root = {}) : root_(std::move(root)) {}
  void SetRoot(std::string root) { root_ = std::move(root); }
  const std::string& Root() const { return root_; }

  // Every picture of a folder (relative to the root), ordered by asset name
  // with numbers compared as numbers ("L_9" before "L_10").
  std::vector<const Picture*> LoadFolder(const std::string& folder);
  // One picture by path relative to the root, e.g. "UI/coin"; nullptr if missing.
  const Picture* Load(const std::string& relPathWithoutExt);
  const Picture* Find(const std::string& relPathWithoutExt) const;
  // A picture without a file (tests, generated textures).
  const Picture* Register(const std::string& relPath, int w, int h);
  const Clip* LoadClip(const std::string& relPathWithoutExt);
  // A text asset; empty string (and a logged error) when missing.
  std::string LoadText(const std::string& relPath) const;

 private:
  std::string root_;
  std::deque<Picture> pictures_;
  std::map<std::string, const Picture*> byPath_;
  std::deque<Clip> clips_;
  std::map<std::string, const Clip*> clipsByPath_;
};

// Reads width and height from a PNG header; false if it is not a PNG.
bool ReadPngSize(const std::string& path, int& w, int& h);

}  // namespace eng
