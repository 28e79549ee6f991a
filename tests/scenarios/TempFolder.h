// A fresh folder for one test, removed with everything in it afterwards.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class TempFolder {
 public:
  // mkdtemp writes the name it picks over the X's, so it needs a writable string. If it fails,
  // path_ stays empty.
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "coinche_test_XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    // The error_code form reports failure without throwing, since an exception leaving a
    // destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
