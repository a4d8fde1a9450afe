// Easing curves by name, and the colour maths of contrast checks.
#include "ZQEasing.h"

#include <cmath>

namespace zq
{

// Shapes animation progress with a numbered curve, and measures the contrast of two colours from
// their linear luminance. Ease settles both ends before it looks at the curve, so the formulas see
// only values strictly between 0 and 1. The name list is built once, on first use, and shared by
// later callers.
const std::vector<std::string>& EasingNames()
{
    static const std::vector<std::string> names(std::begin(kEasingNames), std::end(kEasingNames));
    return names;
}

float Ease(std::uint8_t easing, float t)
{
    // Written as a negated test so that NaN also gives 0.
    if (!(t > 0.0f))
    {
        return 0.0f;
    }
    if (t >= 1.0f)
    {
        return 1.0f;
    }
    const float u = 1.0f - t;
    switch (static_cast<Easing>(easing))
    {
    case Easing::Linear:
        return t;
    case Easing::InQuad:
        return t * t;
    case Easing::OutQuad:
        return 1.0f - u * u;
    case Easing::InOutQuad:
        // The halves meet at t = 0.5, where both formulas give 0.5.
        return t < 0.5f ? (t + t) * t : 1.0f - (u + u) * u;
    case Easing::InCubic:
        return t * t * t;
    case Easing::OutCubic:
        return 1.0f - u * u * u;
    case Easing::InOutCubic:
        return t < 0.5f ? t * t * (4.0f * t) : 1.0f - u * u * (4.0f * u);
    case Easing::OutQuart:
        return 1.0f - u * u * u * u;
    case Easing::OutQuint:
        return 1.0f - u * u * u * u * u;
    case Easing::OutExpo:
        // Just below t = 1 this is about 0.99902 (1 - 2^-10); the early return above closes the
        // remaining gap.
        return 1.0f - std::exp2(-10.0f * t);
    case Easing::InOutSine:
        return 0.5f - std::cos(3.1415927f * t) * 0.5f;
    case Easing::OutBack:
    {
        const float s = t - 1.0f;
        // Overshoots before it settles: t = 0.5 gives about 1.088, so callers must accept results
        // above 1.
        return (s * 2.70158f + 1.70158f) * s * s + 1.0f;
    }
    case Easing::Spring:
    {
        // A fixed critically damped response, scaled so that it reaches 1 at t = 1.
        const float x = 9.23f * t;
        return (1.0f - std::exp(-x) * (x + 1.0f)) * 1.0010041f;
    }
    case Easing::Count:
        break;
    }
    // A number that names no curve behaves as linear.
    return t;
}

double SrgbToLinear(float channel)
{
    double c = std::isnan(channel) ? 0.0 : static_cast<double>(channel);
    c = c < 0.0 ? 0.0 : c > 1.0 ? 1.0 : c;
    if (c > 0.04045)
    {
        // The constants are 1/1.055 and 0.055/1.055; the straight part below uses 1/12.92.
        return std::pow(c * 0.9478672985781991 + 0.05213270142180095, 2.4);
    }
    return c * 0.07739938080495357;
}

float ContrastRatio(const ThemeColor& a, const ThemeColor& b)
{
    const auto luminance = [](const ThemeColor& c) {
        return 0.2126 * SrgbToLinear(c.R) + 0.7152 * SrgbToLinear(c.G) + 0.0722 * SrgbToLinear(c.B);
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    const double hi = la > lb ? la : lb;
    const double lo = la > lb ? lb : la;
    return static_cast<float>((hi + 0.05) / (lo + 0.05));
}

bool ListContains(const std::vector<std::string>& list, const std::string& text)
{
    for (const std::string& entry : list)
    {
        if (entry == text)
        {
            return true;
        }
    }
    return false;
}

} // namespace zq
