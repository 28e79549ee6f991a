// The command line: arguments are the input split at NUL bytes. Every line is
// either taken or refused with a message of bounded length.
#include <string>
#include <vector>

#include "FuzzEntry.h"
#include "app/Options.h"

int fuzz::CommandLine(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  coinche::app::ParseResult r = coinche::app::ParseOptions(args);
  if (!r.ok && (r.error.empty() || r.error.size() > 200)) __builtin_trap();
  if (r.ok && r.options.tableStart && (r.options.stake <= 0 || r.options.stake > INT64_MAX / 5)) __builtin_trap();
  return 0;
}

COINCHE_FUZZ_ENTRY(CommandLine)
