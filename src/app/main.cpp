/*
 * Turns the command line into an exit code: 2 for a bad argument, 0 after help or version text, 1
 * when an exception escapes, otherwise whatever RunGame returns.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
  using namespace coinche::app;
  ParseResult parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.ok) {
    std::fprintf(stderr, "coinche: %s\nTry 'coinche --help'.\n", parsed.error.c_str());
    return 2;
  }
  // Tested before version, so help wins when both are given.
  if (parsed.options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::puts("coinche " COINCHE_VERSION);
    return 0;
  }
  try {
    return RunGame(parsed.options);
  } catch (const std::exception& e) {
    eng::log::Error(std::string("stopped: ") + e.what());
    std::fprintf(stderr, "coinche: %s\n", e.what());
    return 1;
  }
}
