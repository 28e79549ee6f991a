// The rating prompt: five stars to light and a button that opens the game's
// store page. Pressing it is remembered, so the prompt does not come back.
#pragma once
#include <array>
#include <ctime>
#include <string>

#include "platform/Node.h"
#include "platform/Widgets.h"
#include "platform/Single.h"

class RateUs : public eng::Single<RateUs> {
 public:
  static RateUs* Inst;
  std::array<eng::Image*, 5> star{};
  std::array<eng::Color, 2> _clr{eng::Color{1.f, 0.78f, 0.18f, 1.f},
                                 eng::Color{0.3f, 0.33f, 0.32f, 1.f}};
  eng::FadingGroup* _blurBG = nullptr;
  eng::Button* submitButton = nullptr;
  eng::Button* closeButton = nullptr;

  void Start() override;

  // Lights stars 0 to `star` and puts the others out.
  void OnStarClick(int star);
  void OnrateUsClick(const std::string& str);

 private:
  bool closing_ = false;
};

namespace coinche {
// "MM/dd/yyyy HH:mm:ss" of a local time.
std::string FormatLocalDateTime(std::time_t t);
// Opens the rating prompt over `parent` (the dashboard's canvas) and puts it
// on the screen stack; a second open while one is up does nothing.
void OpenRateUs(eng::Node* parent);
}  // namespace coinche
