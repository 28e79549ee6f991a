// The store's loading of a prefs.sqlite file: any bytes either load or are
// refused, the file is left as it was, and what loaded prints as JSON.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzEntry.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Store.h"

namespace {
std::string FilePath() {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/coinche-store-fuzz-" + std::to_string(getpid()) + ".sqlite";
  }();
  return path;
}
}  // namespace

int fuzz::Store(const uint8_t* data, size_t size) {
  eng::log::SetEcho(false);
  const std::string path = FilePath();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes; }
  if (auto store = eng::SqliteStore::Open(path)) {
    if (!eng::ParseJson(store->ToJson())) __builtin_trap();
  }
  std::ifstream in(path, std::ios::binary);
  const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (after != bytes) __builtin_trap();  // reading never rewrites the file
  std::remove(path.c_str());
  return 0;
}

COINCHE_FUZZ_ENTRY(Store)
