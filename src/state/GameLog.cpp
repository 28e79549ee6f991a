#include "state/GameLog.h"

#include <fstream>

#include "platform/Log.h"

namespace gamelog {
namespace {
std::ofstream gOut;
}

void Open(const std::string& path) {
  if (gOut.is_open()) gOut.close();
  gOut.open(path, std::ios::app);
  if (!gOut) eng::log::Error("cannot open the game log " + path);
}

void Close() {
  if (gOut.is_open()) gOut.close();
}

bool Enabled() { return gOut.is_open(); }

void Write(const std::string& ev, const eng::Json& fields) {
  if (!gOut.is_open()) return;
  eng::Json line;
  line["ev"] = ev;
  if (fields.is_object())
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
  gOut << line.dump() << '\n';
  gOut.flush();
}

}  // namespace gamelog
