/*
 * Turns the command line into an Options value, or into one error message. ParseOptions walks the
 * arguments, looks each name up in the table built by Rules(), and lets that entry's setter check
 * the text and store it. Once the whole line is read, it refuses options that contradict or depend
 * on one another, so their order on the line does not matter. RunOptionsOf then picks out the
 * fields handed on as RunOptions, while DefaultDataDir and ParseLocalDateTime turn environment
 * values and a date text into a folder and a clock time.
 */
#include "app/Options.h"

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

#include "platform/Decimal.h"
#include "services/HouseAds.h"
#include "state/Dates.h"
#include "state/RuleSet.h"

namespace coinche::app {
namespace {

// Whole-string unsigned decimal: no sign, no spaces, no trailing junk.
template <typename T>
bool ParseWhole(std::string_view s, T* out) {
  // from_chars takes a leading minus for signed types, so the first character is tested here: "-5"
  // is refused for an int as well as for an unsigned type.
  if (s.empty() || s.front() < '0' || s.front() > '9') return false;
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Overflow shows in ec, trailing junk in end: "12x" stops at the x and is refused. The caller's
  // variable is written only after both tests.
  if (ec != std::errc() || end != s.data() + s.size()) return false;
  *out = v;
  return true;
}

// Whole-string decimal number (from_chars skips no spaces and takes no '+').
bool ParseNumber(std::string_view s, double* out) {
  double v = 0;
  // Infinities and NaN stop here, so the range tests in the setters deal with finite numbers only.
  if (!eng::ParseDecimal(s, &v) || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

using Setter = std::function<bool(Options&, const std::string&)>;

// One entry of the option table. The name is matched whole, dashes included; takesValue tells
// ParseOptions whether to fetch a value, and a flag's setter is called with an empty one. A setter
// may already have written to the Options when it returns false, so a failed parse leaves them
// half filled.
struct OptionRule {
  const char* name;
  bool takesValue;
  Setter set;  // false: the value is malformed
};

const std::vector<OptionRule>& Rules() {
  // Built on the first call and kept until the program ends, so ParseOptions can hold a pointer to
  // an entry. A flag's setter returns the value of its own assignment, which is true, and so
  // cannot fail.
  static const std::vector<OptionRule> rules = {
      {"--data-dir", true,
       [](Options& o, const std::string& v) {
         // Stored first and checked after: an empty path, as in --data-dir=, fails the parse. The
         // other file and folder options work the same way.
         o.dataDir = v;
         return !v.empty();
       }},
      {"--seed", true,
       [](Options& o, const std::string& v) {
         uint64_t s = 0;
         if (!ParseWhole(v, &s)) return false;
         o.seed = s;
         return true;
       }},
      {"--headless", false, [](Options& o, const std::string&) { return o.headless = true; }},
      {"--autoplay", false, [](Options& o, const std::string&) { return o.autoplay = true; }},
      {"--games", true,
       [](Options& o, const std::string& v) { return ParseWhole(v, &o.games) && o.games >= 1; }},
      {"--table", true,
       [](Options& o, const std::string& v) {
         std::string_view s = v;
         // "500:2000" gives stake 500 and target 2000. Without a colon, substr(0, npos) takes the
         // whole text as the stake.
         size_t colon = s.find(':');
         int64_t stake = 0;
         // Set afresh on each --table, so with "--table 500:2000 --table 300" the second one wins
         // whole: stake 300, target 1000. The usage text states this default too, and the two must
         // agree.
         int target = 1000;
         // Five stakes must fit: the robots at the table each hold more than that.
         if (!ParseWhole(s.substr(0, colon), &stake) || stake <= 0 ||
             stake > std::numeric_limits<int64_t>::max() / 5)
           return false;
         // A colon promises a target: "500:" is refused rather than given the default.
         if (colon != std::string_view::npos &&
             (!ParseWhole(s.substr(colon + 1), &target) || target <= 0))
           return false;
         // Nothing is stored until both numbers have passed, so the three fields change together.
         o.tableStart = true;
         o.stake = stake;
         o.target = target;
         return true;
       }},
      {"--game-log", true,
       [](Options& o, const std::string& v) {
         o.gameLog = v;
         return !v.empty();
       }},
      {"--record-input", true,
       [](Options& o, const std::string& v) {
         o.recordInput = v;
         return !v.empty();
       }},
      {"--input-script", true,
       [](Options& o, const std::string& v) {
         o.inputScript = v;
         return !v.empty();
       }},
      {"--screenshot-dir", true,
       [](Options& o, const std::string& v) {
         o.screenshotDir = v;
         return !v.empty();
       }},
      {"--quit-after", true,
       [](Options& o, const std::string& v) {
         double s = 0;
         // Zero is accepted; only negative times are refused.
         if (!ParseNumber(v, &s) || s < 0) return false;
         o.quitAfter = s;
         return true;
       }},
      {"--now", true,
       [](Options& o, const std::string& v) {
         std::time_t t = 0;
         if (!ParseLocalDateTime(v, &t)) return false;
         o.now = t;
         return true;
       }},
      {"--network", true,
       [](Options& o, const std::string& v) {
         if (v == "on")
           o.network = NetworkOverride::On;
         else if (v == "off")
           o.network = NetworkOverride::Off;
         else
           return false;
         return true;
       }},
      {"--ads-fail", true,
       [](Options& o, const std::string& v) {
         // The parsed result is dropped: this only checks the words, and the Options keep the text
         // itself. --ads-fill does the same.
         std::array<bool, 3> fail{};
         o.adsFail = v;
         return houseads::ParseFailures(v, &fail);
       }},
      {"--ads-fill", true,
       [](Options& o, const std::string& v) {
         houseads::Fill fill{};
         o.adsFill = v;
         return houseads::ParseFill(v, &fill);
       }},
      {"--print-store", false, [](Options& o, const std::string&) { return o.printStore = true; }},
      {"--time-scale", true,
       [](Options& o, const std::string& v) {
         double x = 0;
         // Slower than a hundredth, a headless run would take days to reach its
         // first deal; faster than a thousand, a frame would hold whole tricks.
         if (!ParseNumber(v, &x) || !(x >= kSlowestTimeScale && x <= kFastestTimeScale)) return false;
         o.timeScale = x;
         return true;
       }},
      {"--store-wait", true,
       [](Options& o, const std::string& v) {
         double s = 0;
         // Whole milliseconds, as SQLite waits; past a day is a typo, not a wish.
         if (!ParseNumber(v, &s) || !(s >= 0.001) || s > 86400) return false;
         o.storeWait = s;
         return true;
       }},
      {"--renderer", true,
       [](Options& o, const std::string& v) {
         if (v != "software" && v != "gpu" && v != "auto") return false;
         o.renderer = v;
         return true;
       }},
      {"--sign-in", false, [](Options& o, const std::string&) { return o.signIn = true; }},
      {"--saves-dir", true,
       [](Options& o, const std::string& v) {
         o.savesDir = v;
         return !v.empty();
       }},
      {"--probe-url", true,
       [](Options& o, const std::string& v) {
         o.probeUrl = v;
         return v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
       }},
      {"--rules", true,
       [](Options& o, const std::string& v) {
         // An unknown word leaves the field without a value, which is also how the failure is
         // told. --robots works the same way.
         o.rules = ruleset::FromWord(v);
         return o.rules.has_value();
       }},
      {"--replay", true,
       [](Options& o, const std::string& v) {
         o.replay = v;
         return !v.empty();
       }},
      {"--game", true,
       [](Options& o, const std::string& v) {
         int k = 0;
         if (!ParseWhole(v, &k) || k < 1) return false;
         o.replayGame = k;
         return true;
       }},
      {"--robots", true,
       [](Options& o, const std::string& v) {
         o.robots = robotlevel::FromWord(v);
         return o.robots.has_value();
       }},
      {"--duel", true,
       [](Options& o, const std::string& v) {
         // "expert:fair" makes expert side A and fair side B. Both words must be known levels
         // before any field is written.
         const size_t colon = v.find(':');
         if (colon == std::string::npos) return false;
         const auto a = robotlevel::FromWord(v.substr(0, colon));
         const auto b = robotlevel::FromWord(v.substr(colon + 1));
         if (!a || !b) return false;
         o.duel = true;
         o.duelA = *a;
         o.duelB = *b;
         return true;
       }},
      {"--deals", true,
       [](Options& o, const std::string& v) {
         int n = 0;
         if (!ParseWhole(v, &n) || n < 1) return false;
         o.deals = n;
         return true;
       }},
      {"--version", false, [](Options& o, const std::string&) { return o.version = true; }},
      {"--help", false, [](Options& o, const std::string&) { return o.help = true; }},
  };
  return rules;
}

// A bad value is quoted only so far: a huge argument must not flood the terminal.
std::string Quote(const std::string& text) {
  // A text of 200 characters shows its first 80, then "...' (200 characters)"; one of exactly 80
  // is shown whole.
  constexpr size_t kShown = 80;
  std::string out = "'";
  if (text.size() <= kShown) return out.append(text).append("'");
  return out.append(text, 0, kShown)
      .append("...' (")
      .append(std::to_string(text.size()))
      .append(" characters)");
}

}  // namespace

// Reads the text as local time. On failure it returns false and leaves *out as it was.
bool ParseLocalDateTime(const std::string& text, std::time_t* out) {
  // The stored dates' own form, MM/dd/yyyy HH:mm:ss; the clock starts no earlier than 1970.
  const auto parsed = dates::ParseDateTime(text);
  if (!parsed || parsed->year < 1970) return false;
  const auto [year, month, day, hour, minute, second] = *parsed;
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0: March 2024 becomes tm_year 124 and tm_mon 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;  // let the zone's rules decide for that date
  std::time_t t = std::mktime(&tm);
  // mktime returns -1 for a time it cannot represent.
  if (t == static_cast<std::time_t>(-1)) return false;
  *out = t;
  return true;
}

// Either argument may be null, as getenv gives for an unset variable. "/data" as the first gives
// "/data/coinche"; an empty or relative one falls through to home. With neither usable the result
// is empty, and the caller has to deal with that.
std::string DefaultDataDir(const char* xdgDataHome, const char* home) {
  // Relative XDG paths are invalid by the convention and are ignored.
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/coinche";
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/coinche";
  return {};
}

// Stops at the first error with its message set; ok becomes true only at the very end, so the
// options count only when ok is set. An option given twice is set twice, and the later value
// stands.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Wrapper scripts pass "--" before the program's own arguments.
    if (arg == "--") continue;
    // The scan goes on after a help or version request, so a bad argument further along still
    // fails the parse.
    if (arg == "-h" || arg == "-v") {
      (arg == "-h" ? r.options.help : r.options.version) = true;
      continue;
    }
    // Refuses bare words, an empty argument and unknown short options. Short options cannot be
    // joined: "-hv" ends here.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      r.error = "unexpected argument " + Quote(arg);
      return r;
    }
    // Only the first '=' splits, so "--data-dir=/a=b" has the value "/a=b". Without one, substr(0,
    // npos) leaves the whole argument as the name.
    size_t eq = arg.find('=');
    std::string name = arg.substr(0, eq);
    const OptionRule* rule = nullptr;
    for (const auto& s : Rules())
      if (name == s.name) rule = &s;
    if (rule == nullptr) {
      r.error = "unknown option " + Quote(name);
      return r;
    }
    std::string value;
    if (eq != std::string::npos) {
      // Even an empty value is refused: "--headless=" is an error.
      if (!rule->takesValue) {
        r.error = "option " + name + " takes no value: " + Quote(arg);
        return r;
      }
      value = arg.substr(eq + 1);
    } else if (rule->takesValue) {
      if (i + 1 >= args.size()) {
        r.error = "missing value for " + name;
        return r;
      }
      // The next argument is taken whatever it looks like, dashes included, and stepping i keeps
      // the loop from reading it as an option.
      value = args[++i];
    }
    if (!rule->set(r.options, value)) {
      r.error = "bad value for " + name + ": " + Quote(value);
      return r;
    }
  }
  // A replay plays a logged game: nothing else may choose the table or play for the user.
  const Options& o = r.options;
  // These checks wait for the end of the loop so that --game may come before --replay.
  if (o.replayGame && o.replay.empty()) {
    r.error = "--game needs --replay LOG";
    return r;
  }
  if (!o.replay.empty()) {
    // The first option found in the list is the one named in the message. The text for --robots
    // carries its own reason to the user.
    for (const auto& [given, name] :
         {std::pair{o.autoplay, "--autoplay"}, std::pair{o.tableStart, "--table"},
          std::pair{o.robots.has_value(), "--robots (a replay's robots are its log's)"}})
      if (given) {
        r.error = std::string("--replay cannot be used with ") + name;
        return r;
      }
  }
  if (o.deals && !o.duel) {
    r.error = "--deals needs --duel A:B";
    return r;
  }
  if (o.duel) {
    // The clash of --duel with --replay is caught here, not in the replay checks above.
    for (const auto& [given, name] : {std::pair{o.autoplay, "--autoplay"}, std::pair{o.tableStart, "--table"},
                                      std::pair{!o.replay.empty(), "--replay"}, std::pair{o.robots.has_value(), "--robots"}})
      if (given) {
        r.error = std::string("--duel cannot be used with ") + name;
        return r;
      }
  }
  r.ok = true;
  return r;
}

std::string UsageText() {
  // The raw string starts right after the parenthesis so that no blank line is printed first, and
  // it ends at the first closing parenthesis followed by a double quote, so the text must not
  // contain that pair. It is kept by hand: a change to Rules(), a default or a range has to be
  // made here too.
  return R"(usage: coinche [options]
  --data-dir DIR          store, saved games and logs (default $XDG_DATA_HOME/coinche,
                          else ~/.local/share/coinche)
  --seed N                seed the one random source (default: from the clock)
  --headless              no window; simulated time, as fast as the CPU allows
  --autoplay              the program plays the user's part: the lobby, bids, cards, the panels
  --games N               with --autoplay: exit 0 after N finished games (default 1),
                          counted across tables, leaving from the dashboard
  --table STAKE[:TARGET]  start straight at a table (target default 1000), skipping the lobby
  --game-log FILE         append the game's events as JSON lines
  --screenshot-dir DIR    save PNG screenshots at key moments (works headless)
  --record-input FILE     write every pointer and key event that reaches the game,
                          the autoplayer's too, as JSON lines (game time, design pixels)
  --input-script FILE     play such a file back at its times (headless or in a window,
                          with or without --autoplay)
  --quit-after SECONDS    exit 0 after that much game time
  --now "MM/dd/yyyy HH:mm:ss"   start the wall clock there (local time)
  --network on|off        override the reachability report
  --ads-fail LIST         make ad loads fail: banner, interstitial, video, all or none,
                          joined by commas (also COINCHE_ADS_FAIL; the option wins)
  --ads-fill paced|always how often the house ads fill: paced (default) as a player
                          meets them, always to fill every ask (also COINCHE_ADS_FILL)
  --print-store           print the key-value store as one JSON object and exit
  --time-scale X          speed up (or slow down) the whole game, 0.01 to 1000
  --store-wait SECONDS    how long a save waits while another program holds the
                          store before giving up (default 5)
  --renderer software|gpu|auto  drawing back end (default auto)
  --sign-in               with --autoplay: accept the games-service sign-in prompt
  --saves-dir DIR         the saved-games folder the sign-in binds to (default
                          $COINCHE_SAVES_DIR, else saves/ in the data folder)
  --probe-url URL         probe URL + "check" every few seconds for the connection's
                          quality (default $COINCHE_PROBE_URL; none: no probe)
  --rules own|official    play this run by the game's own rules or the official ones
                          (duty to trump, All trumps and No trumps), whatever the
                          settings say; the stored choice is left as it is
  --replay LOG [--game K] play game K (default 1) of a game log back, every hand face up;
                          touches no coins, store or quests; Space pauses, Right arrow
                          goes to the next trick, Escape leaves
  --robots classic|fair|expert  the robots' level for this run (the stored one is kept)
  --duel A:B              play robot level A against level B (classic, fair, expert) on
                          duplicate deals, headless, and print the figures; with
                          --deals N (default 100), --seed S, --rules own|official and
                          --game-log FILE (every deal, for checking the figures)
  -v, --version           print the version and exit
  -h, --help              print this text and exit
Options also take the form --option=value.
Exit codes: 0 done, 1 runtime failure, 2 bad usage.
)";
}

// Copies field by field, so a new option that RunOptions should carry needs its line here. stake
// and target carry a choice from the command line only when tableStart is set.
RunOptions RunOptionsOf(const Options& o) {
  RunOptions run;
  run.autoplay = o.autoplay;
  run.games = o.games;
  run.tableStart = o.tableStart;
  run.stake = o.stake;
  run.target = o.target;
  run.headless = o.headless;
  run.signIn = o.signIn;
  run.robots = o.robots;
  run.probeUrl = o.probeUrl;
  run.rules = o.rules;
  return run;
}

}  // namespace coinche::app
