// Reading a fixture of the test data kept in this folder. A fixture that is
// missing or unreadable fails the one test that needs it, by name.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testdata {

// The whole file at `path` into `out`; false when it cannot be opened or read.
inline bool Slurp(const std::string& path, std::vector<uint8_t>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace testdata
