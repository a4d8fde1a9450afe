// Easing curves by name and their values.
#pragma once

#include "ZQTheme.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace zq
{

enum class Easing : std::uint8_t
{
    Linear = 0,
    InQuad = 1,
    OutQuad = 2,
    InOutQuad = 3,
    InCubic = 4,
    OutCubic = 5,
    InOutCubic = 6,
    OutQuart = 7,
    OutQuint = 8,
    OutExpo = 9,
    InOutSine = 10,
    OutBack = 11,
    Spring = 12,
    Count = 13,
};

// The theme language's words for the curves, index by index.
inline constexpr const char* kEasingNames[] = {
    "linear",    "in_quad",   "out_quad", "in_out_quad", "in_cubic",    "out_cubic", "in_out_cubic",
    "out_quart", "out_quint", "out_expo", "in_out_sine", "out_back",    "spring",
};
static_assert(std::size(kEasingNames) == static_cast<std::size_t>(Easing::Count));

const std::vector<std::string>& EasingNames();

// The eased progress, in single precision: 0 up to t = 0, 1 from t = 1; a value outside the
// table eases linearly. out_back overshoots on its way and neither it nor spring is clamped.
float Ease(std::uint8_t easing, float t);
inline float Ease(Easing easing, float t)
{
    return Ease(static_cast<std::uint8_t>(easing), t);
}

// The linear value of an sRGB-encoded channel, clamped to 0..1 first.
double SrgbToLinear(float channel);
// The WCAG 2 contrast ratio of two colours, 1 to 21; alpha is ignored.
float ContrastRatio(const ThemeColor& a, const ThemeColor& b);

bool ListContains(const std::vector<std::string>& list, const std::string& text);

} // namespace zq
