/*
 * Writes input events as JSON lines, reads such lines back with strict checks, and plays them into
 * a world. Recording hooks Input::onEvent and turns each event into text with InputLine. Playback
 * goes the other way: Load and Parse fill events_ in time order, and Attach hooks
 * Input::beforeFrame, which injects what is due and moves next_ on. Both hooks hold a pointer to
 * their owner, so each destructor detaches.
 */
#include "platform/InputScript.h"
#include <algorithm>

#include <cmath>
#include <sstream>

#include "platform/Decimal.h"
#include "platform/Json.h"
#include "platform/World.h"

namespace eng {
namespace {

// The shortest text that reads back as the same value.
template <class T>
std::string Number(T v, bool keepPoint) {
  std::string s = ShortestDecimal(v);
  // A whole number of seconds keeps a point, so 3 is written 3.0; text with an exponent is left
  // alone.
  if (keepPoint && s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

const char* EvName(InputEvent::Kind k) {
  switch (k) {
    case InputEvent::Kind::Down:
      return "down";
    case InputEvent::Kind::Move:
      return "move";
    case InputEvent::Kind::Up:
      return "up";
    case InputEvent::Kind::Key:
      return "key";
    case InputEvent::Kind::Text:
      return "text";
  }
  return "";
}

}  // namespace

std::string InputLine(const InputEvent& e) {
  std::string line = "{\"t\":" + Number(e.t, true) + ",\"ev\":\"" + EvName(e.kind) + "\"";
  switch (e.kind) {
    case InputEvent::Kind::Down:
    case InputEvent::Kind::Move:
    case InputEvent::Kind::Up:
      line += ",\"x\":" + Number(e.position.x, false) + ",\"y\":" + Number(e.position.y, false);
      // Left out for pointer 0, which is what ParseInputLine assumes when there is no id.
      if (e.pointerId != 0) line += ",\"id\":" + std::to_string(e.pointerId);
      break;
    case InputEvent::Kind::Key:
      // dump adds the quotes and escapes what JSON cannot hold as it is, such as a quote or a
      // newline.
      line += ",\"key\":" + Json(e.text).dump();
      break;
    case InputEvent::Kind::Text:
      line += ",\"text\":" + Json(e.text).dump();
      break;
  }
  return line + "}";
}

bool ParseInputLine(const std::string& line, InputEvent& out, std::string& error) {
  std::optional<Json> j = ParseJson(line);
  if (!j || !j->is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Filled on the side and copied to out only at the end, so a refused line leaves out untouched.
  InputEvent e;
  std::string ev;
  if (!ReadDouble(*j, "t", e.t) || !std::isfinite(e.t) || e.t < 0) {
    error = "\"t\" must be a number of seconds, 0 or more";
    return false;
  }
  if (!ReadString(*j, "ev", ev)) {
    error = "no \"ev\"";
    return false;
  }
  if (ev == "down" || ev == "move" || ev == "up") {
    e.kind = ev == "down"   ? InputEvent::Kind::Down
             : ev == "move" ? InputEvent::Kind::Move
                            : InputEvent::Kind::Up;
    double x = 0, y = 0;
    if (!ReadDouble(*j, "x", x) || !ReadDouble(*j, "y", y) || !std::isfinite(x) ||
        !std::isfinite(y)) {
      error = "a pointer event needs numbers \"x\" and \"y\"";
      return false;
    }
    e.position = {static_cast<float>(x), static_cast<float>(y)};
    // The id may be missing, but one that is there must be valid: -1 or "a" refuses the line.
    if (j->contains("id") && (!ReadInt(*j, "id", e.pointerId) || e.pointerId < 0)) {
      error = "\"id\" must be a pointer number, 0 or more";
      return false;
    }
  } else if (ev == "key") {
    e.kind = InputEvent::Kind::Key;
    // Exactly one capital from A to Z: "L" passes, "l" and "LL" do not.
    const auto letter = [](const std::string& k) { return k.size() == 1 && k[0] >= 'A' && k[0] <= 'Z'; };
    static const char* const kNamed[] = {"Escape", "Backspace", "Space", "Right", "Left",
                                         "Up",     "Down",      "WheelUp", "WheelDown"};
    const auto named = [](const std::string& k) {
      return std::find(std::begin(kNamed), std::end(kNamed), k) != std::end(kNamed);
    };
    if (!ReadString(*j, "key", e.text) || (!named(e.text) && !letter(e.text))) {
      error =
          "\"key\" must be \"Escape\", \"Backspace\", \"Space\", an arrow (\"Right\", \"Left\", \"Up\", \"Down\"), "
          "\"WheelUp\", \"WheelDown\" or a capital letter";
      return false;
    }
  } else if (ev == "text") {
    e.kind = InputEvent::Kind::Text;
    if (!ReadString(*j, "text", e.text)) {
      error = "a text event needs \"text\"";
      return false;
    }
  } else {
    error = "unknown \"ev\" \"" + ev + "\" (down, move, up, key or text)";
    return false;
  }
  out = e;
  return true;
}

// ---- InputRecorder ----

InputRecorder::~InputRecorder() {
  Detach();
}

bool InputRecorder::Open(const std::string& path, std::string& error) {
  out_.open(path, std::ios::trunc);
  if (!out_) {
    error = "cannot write the input record " + path;
    return false;
  }
  return true;
}

void InputRecorder::Attach(Input& input) {
  input_ = &input;
  // Takes the place of any handler set before. The lambda holds this recorder, so it must be
  // detached before the recorder goes away.
  input.onEvent = [this](const InputEvent& e) {
    out_ << InputLine(e) << '\n';
    out_.flush();
  };
}

void InputRecorder::Detach() {
  if (input_) input_->onEvent = nullptr;
  input_ = nullptr;
}

// ---- InputScript ----

InputScript::~InputScript() {
  Detach();
}

bool InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the input script " + path;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

bool InputScript::Parse(const std::string& text, const std::string& source, std::string& error) {
  // Parsing starts afresh, so a second script replaces the first and plays from its beginning.
  events_.clear();
  next_ = 0;
  std::istringstream in(text);
  std::string line;
  // Blank lines are skipped but still counted, so the number in an error matches the line in the
  // file.
  for (int number = 1; std::getline(in, line); ++number) {
    // The file is read in binary, so a line ending of \r\n leaves its \r here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    InputEvent e;
    std::string why;
    if (!ParseInputLine(line, e, why)) {
      error = source + " line " + std::to_string(number) + ": " + why;
      return false;
    }
    // Playback stops at the first event that is not due, so a later line with an earlier time
    // would be held up behind it. Equal times are allowed and keep the file's order.
    if (!events_.empty() && e.t < events_.back().t) {
      error = source + " line " + std::to_string(number) + ": time goes back (" +
              Number(e.t, true) + " after " + Number(events_.back().t, true) + ")";
      return false;
    }
    events_.push_back(std::move(e));
  }
  return true;
}

void InputScript::Attach(World& world) {
  input_ = &world.input;
  world.input.beforeFrame = [this](double now) {
    // An event may quit or change the scene; the rest still go in their frames.
    while (next_ < events_.size() && events_[next_].t <= now + kTolerance)
      input_->Inject(events_[next_++]);
    // Uses the same margin as the test above, so a clock that stops at this time does not wait
    // longer than the event needs. With nothing left, the huge number means no event is due.
    input_->scriptedDue = next_ < events_.size() ? events_[next_].t - kTolerance : 1e300;
  };
  // Needed before the first frame, when beforeFrame has not yet run to set it.
  input_->scriptedDue = events_.empty() ? 1e300 : events_.front().t - kTolerance;
}

void InputScript::Detach() {
  if (input_) {
    input_->beforeFrame = nullptr;
    // Otherwise the clock would still be held to an event that will not be played.
    input_->scriptedDue = 1e300;
  }
  input_ = nullptr;
}

}  // namespace eng
