/*
 * Parses the command line and turns the outcome into an exit code: 2 for bad arguments, 0 after
 * printing help or version, 1 when an exception escapes the run. Otherwise it returns the result
 * of a duel or of a normal game.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/Duel.h"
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
  if (parsed.options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::puts("coinche " COINCHE_VERSION);
    return 0;
  }
  try {
    if (const Options& o = parsed.options; o.duel) {
      coinche::duel::Setup setup;
      setup.a = o.duelA;
      setup.b = o.duelB;
      setup.deals = o.deals.value_or(100);
      // Without --seed a duel uses seed 1, not the clock, so repeated runs start from the same
      // seed.
      setup.seed = o.seed.value_or(1);
      setup.rules = o.rules.value_or("own");
      setup.gameLog = o.gameLog;
      return coinche::duel::Run(setup);
    }
    return RunGame(parsed.options);
  } catch (const std::exception& e) {
    eng::log::Error(std::string("stopped: ") + e.what());
    std::fprintf(stderr, "coinche: %s\n", e.what());
    return 1;
  }
}
