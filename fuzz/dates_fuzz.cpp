// The --now date parser: whatever it accepts is a real date that prints back
// as the same day.
#include <ctime>
#include <string>

#include "FuzzEntry.h"
#include "app/Options.h"

int fuzz::Dates(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::time_t t = 0;
  if (!coinche::app::ParseLocalDateTime(text, &t)) return 0;
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) __builtin_trap();
  char back[32];
  std::strftime(back, sizeof back, "%m/%d/%Y %H:%M:%S", &local);
  // A clock change may move the hour, never the day.
  if (text.size() != 19 || text.compare(0, 10, back, 10) != 0) __builtin_trap();
  return 0;
}

COINCHE_FUZZ_ENTRY(Dates)
