// Tests of the easing curves and the colour maths.
#include "ZQEasing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zq
{
namespace
{

// Checks Ease at its ends, at points that can be worked out by hand and along a fine sweep, then
// sRGB decoding, contrast ratios and list lookup. Much of it concerns input outside the normal
// range: t beyond 0 to 1, NaN, a curve number past the table and colour channels above 1.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Kinds 0 to 12 are the named curves. 13 is the first past the table and must still keep both
    // ends.
    for (std::uint8_t kind = 0; kind <= 13; ++kind)
    {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(Ease(kind, 0.0f), 0.0f);
        EXPECT_EQ(Ease(kind, -0.5f), 0.0f);
        EXPECT_EQ(Ease(kind, nan), 0.0f);
        EXPECT_EQ(Ease(kind, 1.0f), 1.0f);
        EXPECT_EQ(Ease(kind, 2.0f), 1.0f);
    }
}

TEST(Easing, CurvesAtTheirKnownPoints)
{
    struct Case
    {
        Easing easing;
        float t;
        float expected;
        float tolerance;
    };
    // Tolerance 0 demands the exact float, possible where the result is a short binary fraction:
    // OutExpo at 0.5 is 1 - 2^-5 = 0.96875. The sine, back and spring curves round, so they get a
    // margin.
    const Case cases[] = {
        {Easing::Linear, 0.25f, 0.25f, 0.0f},
        {Easing::InQuad, 0.5f, 0.25f, 0.0f},
        {Easing::OutQuad, 0.5f, 0.75f, 0.0f},
        {Easing::InOutQuad, 0.25f, 0.125f, 0.0f},
        {Easing::InOutQuad, 0.5f, 0.5f, 0.0f},
        {Easing::InOutQuad, 0.75f, 0.875f, 0.0f},
        {Easing::InCubic, 0.5f, 0.125f, 0.0f},
        {Easing::OutCubic, 0.5f, 0.875f, 0.0f},
        {Easing::InOutCubic, 0.25f, 0.0625f, 0.0f},
        {Easing::InOutCubic, 0.5f, 0.5f, 0.0f},
        {Easing::OutQuart, 0.5f, 0.9375f, 0.0f},
        {Easing::OutQuint, 0.5f, 0.96875f, 0.0f},
        {Easing::OutExpo, 0.5f, 0.96875f, 0.0f},
        {Easing::InOutSine, 0.5f, 0.5f, 1e-7f},
        {Easing::InOutSine, 0.25f, 0.14644661f, 1e-7f},
        {Easing::OutBack, 0.5f, 1.0876975f, 1e-7f},
        {Easing::Spring, 0.5f, 0.94535f, 1e-5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(kEasingNames[static_cast<int>(c.easing)] + std::string(" at ") + std::to_string(c.t));
        EXPECT_NEAR(Ease(c.easing, c.t), c.expected, c.tolerance);
    }
}

TEST(Easing, OutBackOvershootsAndSpringDoesNot)
{
    float backPeak = 0.0f;
    float backPeakAt = 0.0f;
    float springMax = 0.0f;
    // Only interior points, 0.001 to 0.999: at t = 1 every curve returns exactly 1, and the strict
    // check on springMax would fail.
    for (int i = 1; i < 1000; ++i)
    {
        const float t = static_cast<float>(i) / 1000.0f;
        if (Ease(Easing::OutBack, t) > backPeak)
        {
            backPeak = Ease(Easing::OutBack, t);
            backPeakAt = t;
        }
        springMax = std::max(springMax, Ease(Easing::Spring, t));
    }
    EXPECT_NEAR(backPeak, 1.1f, 0.01f);
    EXPECT_NEAR(backPeakAt, 0.58f, 0.01f);
    EXPECT_LT(springMax, 1.0f);
    EXPECT_EQ(Ease(13, 0.3f), 0.3f); // outside the table: linear
    EXPECT_EQ(EasingNames().size(), 13u);
    EXPECT_EQ(EasingNames()[12], "spring");
}

TEST(ColourMaths, SrgbDecodingAndContrast)
{
    EXPECT_EQ(SrgbToLinear(0.0f), 0.0);
    EXPECT_EQ(SrgbToLinear(1.0f), 1.0);
    // Values above 1 count as 1; negative ones and NaN count as 0.
    EXPECT_EQ(SrgbToLinear(2.0f), 1.0);
    EXPECT_EQ(SrgbToLinear(-1.0f), 0.0);
    EXPECT_EQ(SrgbToLinear(std::numeric_limits<float>::quiet_NaN()), 0.0);
    EXPECT_NEAR(SrgbToLinear(0.5f), 0.21404114, 1e-8);
    EXPECT_NEAR(SrgbToLinear(0.04f), 0.04 / 12.92, 1e-9); // below the knee: linear

    const ThemeColor black{0.0f, 0.0f, 0.0f, 1.0f};
    // Alpha 0 on purpose: the ratio below is still (1 + 0.05) / (0 + 0.05) = 21, so alpha plays no
    // part.
    const ThemeColor white{1.0f, 1.0f, 1.0f, 0.0f};
    const ThemeColor grey{118.0f / 255.0f, 118.0f / 255.0f, 118.0f / 255.0f, 1.0f};
    EXPECT_EQ(ContrastRatio(black, white), 21.0f);
    EXPECT_EQ(ContrastRatio(white, black), 21.0f);
    EXPECT_EQ(ContrastRatio(grey, grey), 1.0f);
    // Channels above 1 are clamped, which makes this colour plain white.
    EXPECT_EQ(ContrastRatio(ThemeColor{3.0f, 2.0f, 9.0f, 1.0f}, black), 21.0f);
    EXPECT_NEAR(ContrastRatio(grey, white), 4.54f, 0.005f); // #767676 on white, just above 4.5
}

TEST(ColourMaths, ListContains)
{
    EXPECT_FALSE(ListContains({}, ""));
    EXPECT_TRUE(ListContains({"a", "b"}, "b"));
    // The match is case-sensitive.
    EXPECT_FALSE(ListContains({"a", "b"}, "B"));
}

} // namespace
} // namespace zq
