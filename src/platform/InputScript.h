// Recorded input, one event a line as JSON: game seconds since the start and
// design pixels of the 1280 x 720 layout.
//   {"t":12.345,"ev":"down","x":640,"y":650}     ev: down, move, up
//   {"t":3.0,"ev":"key","key":"Escape"}          key: Escape, Backspace
//   {"t":4.5,"ev":"text","text":"a"}
// A pointer other than the first carries "id". Times are written with every
// digit they need, so a headless run played back injects each event in the
// frame it was recorded in.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Input.h"

namespace eng {

class World;

// An event line is a few dozen bytes; a script of hours of play a few megabytes.
inline constexpr size_t kMaxInputLineBytes = 4096;
inline constexpr size_t kMaxScriptBytes = 256 << 20;

std::string InputLine(const InputEvent& e);
// One event from one line; false with the reason when the line is anything else.
bool ParseInputLine(const std::string& line, InputEvent& out, std::string& error);

// Writes every event that reaches an Input to a file, flushed per line.
class InputRecorder {
 public:
  InputRecorder() = default;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;
  ~InputRecorder();
  // Replaces an empty file or an earlier record (never anything else, never a
  // special file); false with the reason.
  bool Open(const std::string& path, std::string& error);
  void Attach(Input& input);
  void Detach();
  // A line could not be written (a full disk).
  bool Failed() const { return failed_; }

 private:
  void Close();
  int fd_ = -1;
  bool failed_ = false;
  Input* input_ = nullptr;
};

// Plays a recording back: at the start of each frame, every event due by the
// frame's game time goes in, in the file's order.
class InputScript {
 public:
  // An event is due in the frame whose time reaches its own, give or take
  // this much (clock sums and the printed digits may differ in the last bit).
  static constexpr double kTolerance = 0.0005;

  ~InputScript();
  // Reads a whole script; on a bad line, error names the line and says why.
  bool Load(const std::string& path, std::string& error);
  bool Parse(const std::string& text, const std::string& source, std::string& error);
  // Plays into the world's input. The next event's time is due like a timer,
  // so neither a sleeping window nor a skipping headless clock passes it.
  void Attach(World& world);
  void Detach();

  const std::vector<InputEvent>& Events() const { return events_; }
  size_t Played() const { return next_; }
  bool Done() const { return next_ >= events_.size(); }

 private:
  std::vector<InputEvent> events_;
  size_t next_ = 0;
  Input* input_ = nullptr;
};

}  // namespace eng
