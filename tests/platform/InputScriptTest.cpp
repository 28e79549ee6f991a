// Recorded input: the line format both ways, bad lines named, and the time
// stamps that let a playback put each event into the frame it came in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/InputScript.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace eng {
namespace {

using K = InputEvent::Kind;

TEST(InputLine, WritesAndReadsBackEveryKindExactly) {
  struct Case {
    InputEvent e;
    std::string line;
  };
  auto ev = [](K kind, double t, int id, Vec2 p, std::string text) {
    InputEvent e;
    e.kind = kind;
    e.t = t;
    e.pointerId = id;
    e.position = p;
    e.text = std::move(text);
    return e;
  };
  const std::vector<Case> cases = {
      {ev(K::Down, 12.345, 0, {640, 650}, ""), R"({"t":12.345,"ev":"down","x":640,"y":650})"},
      {ev(K::Key, 3.0, 0, {}, "Escape"), R"({"t":3.0,"ev":"key","key":"Escape"})"},
      {ev(K::Move, 1.0 / 60 * 7, 0, {523.5f, 0.1f}, ""),
       R"({"t":0.11666666666666667,"ev":"move","x":523.5,"y":0.1})"},
      {ev(K::Up, 0.0, 2, {1.f / 3, 720}, ""), R"({"t":0.0,"ev":"up","x":0.33333334,"y":720,"id":2})"},
      {ev(K::Key, 5.5, 0, {}, "Backspace"), R"({"t":5.5,"ev":"key","key":"Backspace"})"},
      {ev(K::Key, 5.75, 0, {}, "Left"), R"({"t":5.75,"ev":"key","key":"Left"})"},
      {ev(K::Key, 5.875, 0, {}, "WheelUp"), R"({"t":5.875,"ev":"key","key":"WheelUp"})"},
      {ev(K::Text, 6.25, 0, {}, "é\"\n"), R"({"t":6.25,"ev":"text","text":"é\"\n"})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InputLine(c.e), c.line);
    InputEvent back;
    std::string error;
    ASSERT_TRUE(ParseInputLine(c.line, back, error)) << c.line << ": " << error;
    EXPECT_EQ(back.kind, c.e.kind) << c.line;
    EXPECT_EQ(back.t, c.e.t) << c.line;  // bit for bit: the frame depends on it
    EXPECT_EQ(back.position.x, c.e.position.x) << c.line;
    EXPECT_EQ(back.position.y, c.e.position.y) << c.line;
    EXPECT_EQ(back.pointerId, c.e.pointerId) << c.line;
    EXPECT_EQ(back.text, c.e.text) << c.line;
  }
}

TEST(InputScript, ABadLineIsNamedWithWhatIsWrong) {
  const std::string good = R"({"t":1.0,"ev":"down","x":1,"y":2})";
  struct Case {
    std::string line;
    std::string says;
  };
  const Case cases[] = {
      {"{\"t\":1.0,\"ev\":\"down\"", "not a JSON object"},
      {"[1,2]", "not a JSON object"},
      {R"({"t":1e400,"ev":"down","x":1,"y":2})", "a number out of range"},
      {R"({"t":NaN,"ev":"down","x":1,"y":2})", "not valid JSON at byte"},
      {"{\"t\":2,\"ev\":\"text\",\"text\":\"" + std::string(5000, 'a') + "\"}", "longer than 4096 bytes"},
      {R"({"ev":"down","x":1,"y":2})", "\"t\""},
      {R"({"t":-1,"ev":"down","x":1,"y":2})", "\"t\""},
      {R"({"t":"2","ev":"down","x":1,"y":2})", "\"t\""},
      {R"({"t":2})", "no \"ev\""},
      {R"({"t":2,"ev":"tap","x":1,"y":2})", "unknown \"ev\" \"tap\""},
      {R"({"t":2,"ev":"up","x":1})", "\"x\" and \"y\""},
      {R"({"t":2,"ev":"up","x":1,"y":2,"id":-3})", "\"id\""},
      {R"({"t":2,"ev":"key","key":"F1"})", "\"WheelDown\" or a capital letter"},
      {R"({"t":2,"ev":"text"})", "\"text\""},
      {R"({"t":0.5,"ev":"down","x":1,"y":2})", "time goes back"},
  };
  for (const Case& c : cases) {
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.Parse(good + "\n\n" + c.line + "\n" + good + "\n", "in.jsonl", error)) << c.line;
    EXPECT_EQ(error.rfind("in.jsonl line 3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  InputScript s;
  std::string error;
  EXPECT_TRUE(s.Parse(good + "\r\n  \n" + good, "in.jsonl", error)) << error;
  EXPECT_EQ(s.Events().size(), 2u);
  EXPECT_FALSE(s.Load("/nonexistent/in.jsonl", error));
  EXPECT_NE(error.find("/nonexistent/in.jsonl"), std::string::npos);
}

TEST(InputRecorder, ReplacesOnlyAnEarlierRecordOrAnEmptyFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("coinche_record_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string earlier = (dir / "earlier.jsonl").string(), store = (dir / "prefs.sqlite").string(),
                    fresh = (dir / "fresh.jsonl").string();
  std::ofstream(earlier) << R"({"t":1.0,"ev":"key","key":"Escape"})" << "\n";
  std::ofstream(store, std::ios::binary) << "SQLite format 3" << std::string(100, '\0');
  std::string error;
  {
    InputRecorder r;
    EXPECT_FALSE(r.Open(store, error));
    EXPECT_NE(error.find("it is not an input record"), std::string::npos) << error;
  }
  EXPECT_EQ(std::filesystem::file_size(store), 115u) << "the store is left whole";
  for (const std::string& ok : {earlier, fresh}) {
    InputRecorder r;
    error.clear();
    EXPECT_TRUE(r.Open(ok, error)) << error;
    EXPECT_EQ(std::filesystem::file_size(ok), 0u);
  }
  std::filesystem::remove_all(dir);
}

// A scene whose button counts clicks by frame, with a behaviour that taps it
// from inside a frame, as the autoplayer does, at chosen frames.
struct InFrameTapper : Behaviour {
  std::vector<uint64_t> frames;
  Node* target = nullptr;
  void Update() override {
    for (uint64_t f : frames)
      if (GetWorld().clock.Frame() == f) GetWorld().input.Tap(target);
  }
};

struct Scene {
  World w;
  std::vector<uint64_t> clickFrames;
  std::vector<InputEvent> seen;
  Node* button = nullptr;
  InFrameTapper* tapper = nullptr;
  Scene() {
    button = w.CreateNode("Button");
    button->size = {100, 100};
    button->localPosition = {300.25f, 200, 0};
    button->Add<Image>();
    button->Add<Button>()->onClick = [this] { clickFrames.push_back(w.clock.Frame()); };
    tapper = w.CreateNode("Tapper")->Add<InFrameTapper>();
    tapper->target = button;
    w.input.onEvent = [this](const InputEvent& e) { seen.push_back(e); };
  }
};

TEST(InputScript, APlaybackPutsEveryEventIntoTheFrameItWasRecordedIn) {
  // Recorded: taps from outside the frame loop (a window's events, a test's)
  // and from inside frames, over a long run so that the clock's sums grow.
  Scene rec;
  rec.tapper->frames = {3, 4, 9000, 216001};
  std::vector<uint64_t> outsideAfter = {0, 1, 1, 500, 215999};
  uint64_t frame = 0;
  for (uint64_t f : outsideAfter) {
    for (; frame < f; ++frame) rec.w.Step(1.0 / 60);
    rec.w.input.Tap(rec.button);
  }
  for (; frame < 216010; ++frame) rec.w.Step(1.0 / 60);
  // A tap from inside a frame (an autoplayer's) lands at the start of the next, as a finger's would.
  ASSERT_EQ(rec.clickFrames, (std::vector<uint64_t>{0, 1, 1, 4, 5, 500, 9001, 215999, 216002}));
  // An event from outside a frame is handled by the next and carries its time.
  ASSERT_EQ(rec.seen.size(), 18u);
  EXPECT_EQ(rec.seen[0].t, 1.0 / 60);
  EXPECT_EQ(rec.seen[6].t, rec.seen[7].t) << "an in-frame tap of frame 3";

  std::string text;
  for (const InputEvent& e : rec.seen) text += InputLine(e) + "\n";
  InputScript script;
  std::string error;
  ASSERT_TRUE(script.Parse(text, "rec", error)) << error;

  Scene play;
  script.Attach(play.w);
  for (uint64_t f = 0; f < 216010; ++f) play.w.Step(1.0 / 60);
  EXPECT_TRUE(script.Done());
  // A tap from inside a frame comes back in the frame that handled it, at
  // its start as when it was recorded; one from between frames too, before
  // its updates. The same input is recorded again, line for line.
  EXPECT_EQ(play.clickFrames, (std::vector<uint64_t>{1, 2, 2, 4, 5, 501, 9001, 216000, 216002}));
  std::string again;
  for (const InputEvent& e : play.seen) again += InputLine(e) + "\n";
  EXPECT_EQ(again, text);
}

TEST(InputScript, AHandWrittenTimeGoesToTheFirstFrameThatReachesIt) {
  Scene play;
  InputScript script;
  std::string error;
  // 0.05 is frame 3 (0.05000000000000000277 after three sixtieths);
  // 0.0504 falls within the tolerance of frame 3, 0.0506 not.
  ASSERT_TRUE(script.Parse(R"({"t":0.0504,"ev":"down","x":300.25,"y":200})"
                           "\n"
                           R"({"t":0.0504,"ev":"up","x":300.25,"y":200})"
                           "\n"
                           R"({"t":0.0506,"ev":"down","x":300.25,"y":200})"
                           "\n"
                           R"({"t":0.0506,"ev":"up","x":300.25,"y":200})",
                           "hand", error))
      << error;
  script.Attach(play.w);
  for (int f = 0; f < 10; ++f) play.w.Step(1.0 / 60);
  EXPECT_EQ(play.clickFrames, (std::vector<uint64_t>{3, 4}));
}

}  // namespace
}  // namespace eng
