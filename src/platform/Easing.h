// Easing curves: the Penner set, linear and spring. Every curve maps 0 to 0
// and 1 to 1.
#pragma once
#include <string_view>

namespace eng {

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  Spring,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::Spring) + 1;

float Evaluate(Ease ease, float t);
std::string_view EaseName(Ease ease);

}  // namespace eng
