// The game log: one JSON object per line, "ev" first, flushed per line.
// Seats are 0-3 (the user is 0), cards are their names, points integers.
#pragma once
#include <string>

#include "platform/Json.h"

namespace gamelog {

void Open(const std::string& path);  // appends; a path that cannot be opened is logged once
void Close();
bool Enabled();
// Writes {"ev":ev, ...fields in their order}.
void Write(const std::string& ev, const eng::Json& fields = eng::Json::object());

}  // namespace gamelog
