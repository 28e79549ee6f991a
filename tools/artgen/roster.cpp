// Robot roster: read and checked here so a bad edit fails the build, not the game.
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "artgen.hpp"

namespace art {

// Returns the robots in file order. The first bad entry throws, so a caller never gets a partial
// list; keys other than the three read here are ignored.
std::vector<Robot> load_roster(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
  if (!doc.is_array() || doc.empty()) throw std::runtime_error(path + ": expected a non-empty array of robots");
  std::vector<Robot> out;
  std::set<int64_t> ids;
  for (size_t i = 0; i < doc.size(); ++i) {
    const auto& r = doc[i];
    // The index counts from zero, so the second entry is reported as robot #1.
    const std::string where = path + ": robot #" + std::to_string(i) + ": ";
    if (!r.is_object()) throw std::runtime_error(where + "not an object");
    // contains() has to come first: r is const, and operator[] on a const json object requires the
    // key to exist. A value written as 3.0 is not an integer and is refused.
    if (!r.contains("id") || !r["id"].is_number_integer()) throw std::runtime_error(where + "\"id\" must be an integer");
    if (!r.contains("un") || !r["un"].is_string()) throw std::runtime_error(where + "\"un\" must be a string");
    if (!r.contains("chip") || !r["chip"].is_string()) throw std::runtime_error(where + "\"chip\" must be a string");
    Robot robot{r["id"].get<int64_t>(), r["un"].get<std::string>(), r["chip"].get<std::string>()};
    if (robot.id <= 0 || robot.id > 9999999) throw std::runtime_error(where + "id must have 1 to 7 digits");
    if (!ids.insert(robot.id).second) throw std::runtime_error(where + "duplicate id " + std::to_string(robot.id));
    if (robot.name.empty()) throw std::runtime_error(where + "empty name");
    // At most 18 digits always fit in a long long, so stoll below cannot overflow. Signs and
    // spaces are refused, leading zeros are not.
    if (robot.chip.empty() || robot.chip.size() > 18 ||
        robot.chip.find_first_not_of("0123456789") != std::string::npos)
      throw std::runtime_error(where + "chip must be decimal digits");
    // The limit itself is refused: 2500001 is the lowest value accepted.
    if (std::stoll(robot.chip) <= 2500000) throw std::runtime_error(where + "chip must be above 2500000");
    out.push_back(std::move(robot));
  }
  return out;
}

}  // namespace art
