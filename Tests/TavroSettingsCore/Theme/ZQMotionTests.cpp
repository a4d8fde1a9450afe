// Tests of springs, ramps and approaches, frame by frame.
#include "ZQMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

// Drives zq::Spring, zq::Ramp and zq::Approach with chosen frame times and compares the state they
// end in. The spring tests move from exact states per frame through damaged input, overlong frames
// and settling to runs of many frames. The ramp and approach tables concentrate on guards and on
// landing exactly on the end value. Most comparisons are exact float equality, so merely
// reordering the arithmetic can fail a test although the motion looks the same.
constexpr float kFloatNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kFloatInf = std::numeric_limits<float>::infinity();
// The nearest float lies slightly above 1/60. Rounding 240 * kFrame up in exact arithmetic would
// therefore give five substeps, while the first spring run expects four.
constexpr float kFrame = 1.0f / 60.0f;

struct SpringFrame
{
    // Used only to label a failure. The spring is stepped once per entry, so the entries must be
    // consecutive and start at frame 1.
    int frame;
    float position;
    float velocity;
};

struct SpringRun
{
    const char* name;
    float dt;
    float frequency;
    float damping;
    bool noOvershoot;
    std::vector<SpringFrame> frames; // from position 0, velocity 0, target 1
};

// Every frame's state is the exact float result of the substep formulas.
TEST(Spring, StepsMatchTheSubstepFormulasExactly)
{
    // Hex floats state every bit of the result. In the first run omega is 2 * pi * 2 = 12.566 and
    // a substep lasts 1/240 s. From rest, the first substep raises the velocity to omega * omega /
    // 240 = 0.658 and then moves the position by 0.658 / 240 = 0.00274. The position uses the
    // velocity just updated; swapping the two changes every value here. After four substeps the
    // velocity is about 2.415, the first frame's entry.
    const SpringRun runs[] = {
        // 1/60 s is 4 substeps; 5 would give 0x1.9631bap-6 after the first frame.
        {"semi-implicit Euler", kFrame, 2.0f, 0.5f, false,
         {{1, 0x1.a87fa8p-6f, 0x1.352628p+1f},
          {2, 0x1.60e222p-4f, 0x1.10fc64p+2f},
          {3, 0x1.5f8b2cp-3f, 0x1.65734ep+2f},
          {4, 0x1.18a44ap-2f, 0x1.9b206cp+2f}}},
        // One float above 3/240 s: three substeps, where a factor of exactly 240 would give four.
        {"three substeps just above 3/240 s", 0x1.99999cp-7f, 2.0f, 0.5f, false,
         {{1, 0x1.039e8p-6f, 0x1.dd8784p+0f}}},
        {"one second in 240 substeps, then settled", 1.0f, 2.0f, 0.5f, false,
         {{1, 0x1.003afcp+0f, -0x1.7d3b0ep-6f}, {2, 1.0f, 0.0f}}},
        // omega * h is about 1.31 here, so the implicit form is used without the flag.
        {"stiff spring integrates implicitly", kFrame, 50.0f, 0.2f, false,
         {{1, 0x1.18949p+0f, -0x1.fefbbcp-1f},
          {2, 0x1.fb48fp-1f, 0x1.85e972p-3f},
          {3, 0x1.0039d2p+0f, -0x1.be1932p-6f},
          {4, 0x1.fff4eep-1f, 0x1.c63382p-9f}}},
        {"no overshoot treats damping 0.3 as 1", kFrame, 3.0f, 0.3f, true,
         {{1, 0x1.76873cp-5f, 0x1.03afd8p+2f},
          {2, 0x1.15e23ep-3f, 0x1.7fd3aap+2f},
          {3, 0x1.f313d8p-3f, 0x1.a97b8cp+2f},
          {4, 0x1.6ab0cep-2f, 0x1.a340aap+2f}}},
    };
    for (const SpringRun& run : runs)
    {
        SCOPED_TRACE(run.name);
        zq::Spring spring{0.0f, 0.0f, 1.0f};
        for (const SpringFrame& expected : run.frames)
        {
            SCOPED_TRACE(expected.frame);
            // The same spring is carried through all entries, so a wrong first frame makes the
            // later ones fail too.
            spring.Step(run.dt, run.frequency, run.damping, run.noOvershoot);
            EXPECT_EQ(spring.position, expected.position);
            EXPECT_EQ(spring.velocity, expected.velocity);
            EXPECT_EQ(spring.target, 1.0f);
        }
    }
}

// Holds the full state before and after one step. Damping is 0.5 without the no-overshoot flag in
// all rows.
struct SpringCase
{
    const char* name;
    zq::Spring before;
    float dt;
    float frequency;
    zq::Spring after;
};

TEST(Spring, RepairsSnapsAndRefusals)
{
    // Repair comes before the checks of dt: {NaN, 2, 4} with a NaN dt still ends at {4, 0, 4},
    // while a finite state with the same dt is left untouched. A non-finite position or velocity
    // puts the spring at rest on its target, and a NaN target paired with a NaN position becomes
    // 0. A frequency that is zero, negative or not finite means a jump to the target, not a
    // refusal.
    const SpringCase cases[] = {
        {"NaN position and target end at 0, even at dt 0", {kFloatNaN, 0.0f, kFloatNaN}, 0.0f, 2.0f, {0.0f, 0.0f, 0.0f}},
        {"infinite velocity lands on a finite target", {1.0f, kFloatInf, 3.0f}, kFrame, 2.0f, {3.0f, 0.0f, 3.0f}},
        {"NaN position with a NaN dt", {kFloatNaN, 2.0f, 4.0f}, kFloatNaN, 2.0f, {4.0f, 0.0f, 4.0f}},
        {"dt 0 changes nothing", {0.25f, 1.5f, 1.0f}, 0.0f, 2.0f, {0.25f, 1.5f, 1.0f}},
        {"negative dt changes nothing", {0.25f, 1.5f, 1.0f}, -kFrame, 2.0f, {0.25f, 1.5f, 1.0f}},
        {"NaN dt changes nothing", {0.25f, 1.5f, 1.0f}, kFloatNaN, 2.0f, {0.25f, 1.5f, 1.0f}},
        {"non-finite target is left alone", {0.25f, 1.5f, kFloatInf}, kFrame, 2.0f, {0.25f, 1.5f, kFloatInf}},
        {"frequency 0 jumps to the target", {0.25f, 1.5f, 1.0f}, kFrame, 0.0f, {1.0f, 0.0f, 1.0f}},
        {"negative frequency jumps to the target", {0.25f, 1.5f, 1.0f}, kFrame, -3.0f, {1.0f, 0.0f, 1.0f}},
        {"infinite frequency jumps to the target", {0.25f, 1.5f, 1.0f}, kFrame, kFloatInf, {1.0f, 0.0f, 1.0f}},
        {"NaN frequency jumps to the target", {0.25f, 1.5f, 1.0f}, kFrame, kFloatNaN, {1.0f, 0.0f, 1.0f}},
        // Only the end state is tested: the values overflow long before the step ends.
        {"an overflowing step snaps to the target", {-3e38f, 3e38f, 3e38f}, 1.0f, 1e6f, {3e38f, 0.0f, 3e38f}},
    };
    for (const SpringCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        zq::Spring spring = c.before;
        spring.Step(c.dt, c.frequency, 0.5f, false);
        if (std::isinf(c.after.target))
        {
            EXPECT_TRUE(std::isinf(spring.target));
        }
        else
        {
            EXPECT_EQ(spring.target, c.after.target);
        }
        // NaN never equals anything, so an exact match also proves that a NaN was replaced.
        EXPECT_EQ(spring.position, c.after.position);
        EXPECT_EQ(spring.velocity, c.after.velocity);
    }
}

TEST(Spring, LongFramesAreClampedToOneSecond)
{
    // Infinity is treated as a long frame and clamped, unlike NaN, which leaves a finite spring
    // unchanged.
    for (const float dt : {5.0f, 1.0001f, kFloatInf})
    {
        SCOPED_TRACE(dt);
        zq::Spring clamped{0.0f, 0.0f, 1.0f};
        zq::Spring oneSecond{0.0f, 0.0f, 1.0f};
        // This spring is soft enough to be still swinging after a second, with about exp(-0.2 *
        // 4.4) = 0.41 of its amplitude left. A step of five seconds would end somewhere else, so
        // equality shows the clamp at work.
        clamped.Step(dt, 0.7f, 0.2f, false);
        oneSecond.Step(1.0f, 0.7f, 0.2f, false);
        EXPECT_EQ(clamped.position, oneSecond.position);
        EXPECT_EQ(clamped.velocity, oneSecond.velocity);
    }
}

struct SettleCase
{
    float target;
    float offset;
    float velocity;
    bool settles;
};

// A tiny frame barely moves the spring, so the tolerances decide alone.
TEST(Spring, SettlesWithinTolerancesScaledByTheTarget)
{
    // The rows bracket each limit from both sides. They fit 1e-5 for the position and 1e-4 for the
    // velocity, each multiplied by the larger of 1 and |target|. At 1000 that is 0.01, so an
    // offset of 0.009 settles and 0.02 does not. At 0.5 the limit does not shrink, or 9e-6 would
    // fail. The last row shows that a negative target counts by its size.
    const SettleCase cases[] = {
        {0.5f, 9e-6f, 0.0f, true},    {0.5f, 2e-5f, 0.0f, false},    {0.5f, 0.0f, 9e-5f, true},
        {0.5f, 0.0f, 2e-4f, false},   {1000.0f, 0.009f, 0.0f, true}, {1000.0f, 0.02f, 0.0f, false},
        {1000.0f, 0.0f, 0.09f, true}, {1000.0f, 0.0f, 0.2f, false},  {-1000.0f, -0.009f, 0.09f, true},
    };
    for (const SettleCase& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "target " << c.target << " offset " << c.offset << " velocity " << c.velocity);
        // Floats near 1000 are about 6e-5 apart, so an offset of 0.009 or 0.02 stays on its side
        // of the limit after this addition.
        zq::Spring spring{c.target + c.offset, c.velocity, c.target};
        spring.Step(1e-4f, 1.0f, 1.0f, false);
        if (c.settles)
        {
            EXPECT_EQ(spring.position, c.target);
            EXPECT_EQ(spring.velocity, 0.0f);
        }
        else
        {
            // Position and velocity are tested together because the position alone may equal the
            // target. At 0.5 a velocity of 2e-4 moves it by only 2e-8, which is lost in rounding.
            EXPECT_FALSE(spring.position == c.target && spring.velocity == 0.0f);
        }
    }
}

struct CourseCase
{
    const char* name;
    float frequency;
    float damping;
    bool noOvershoot;
};

// Over many frames a spring must reach its target exactly, and with no-overshoot never pass it.
TEST(Spring, ReachesTheTargetWithoutBlowingUp)
{
    const CourseCase cases[] = {
        {"stiff, lightly damped", 50.0f, 0.05f, false},
        {"undamped soft spring stays bounded", 1.0f, 0.0f, false},
        {"no overshoot", 3.0f, 0.3f, true},
        {"no overshoot, very stiff", 400.0f, 0.0f, true},
    };
    for (const CourseCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        zq::Spring spring{0.0f, 0.0f, 1.0f};
        float highest = 0.0f;
        // 600 frames are ten seconds, time enough for the damped cases to come to rest.
        for (int frame = 0; frame < 600; ++frame)
        {
            spring.Step(kFrame, c.frequency, c.damping, c.noOvershoot);
            ASSERT_TRUE(std::isfinite(spring.position));
            // Without damping the ideal spring swings between 0 and 2. The bound of 3 leaves room
            // for integration error but catches a growing swing.
            ASSERT_LT(std::fabs(spring.position), 3.0f);
            highest = std::max(highest, spring.position);
        }
        // An undamped spring has nothing to bring it to rest, so only its bounds are checked. With
        // the flag, low damping is raised, and even the row with damping 0 must settle.
        if (c.damping > 0.0f || c.noOvershoot)
        {
            EXPECT_EQ(spring.position, 1.0f);
            EXPECT_EQ(spring.velocity, 0.0f);
        }
        if (c.noOvershoot)
        {
            // Equality is allowed, since the spring has to land on 1 itself.
            EXPECT_LE(highest, 1.0f);
        }
    }
}

struct RampCase
{
    const char* name;
    float progress;
    float dt;
    bool rising;
    float riseTime;
    float fallTime;
    float expected;
};

TEST(Ramp, AdvancesAndClamps)
{
    // The first two rows use binary fractions, so the sums are exact: 0.25 + 0.0625 / 0.25 = 0.5
    // and 0.75 - 0.0625 / 0.125 = 0.25. A non-finite progress takes the end value of the current
    // direction, even at dt 0. A rise or fall time that is zero, negative or NaN jumps to that
    // end.
    const RampCase cases[] = {
        {"rises by dt / rise time", 0.25f, 0.0625f, true, 0.25f, 1.0f, 0.5f},
        {"falls by dt / fall time", 0.75f, 0.0625f, false, 1.0f, 0.125f, 0.25f},
        {"a frame past 1 ends at exactly 1", 0.9f, 0.0625f, true, 0.25f, 1.0f, 1.0f},
        {"a frame past 0 ends at exactly 0", 0.1f, 0.0625f, false, 1.0f, 0.25f, 0.0f},
        {"rise time 0 jumps to 1", 0.1f, 0.001f, true, 0.0f, 1.0f, 1.0f},
        {"negative rise time jumps to 1", 0.1f, 0.001f, true, -1.0f, 1.0f, 1.0f},
        {"NaN rise time jumps to 1", 0.1f, 0.001f, true, kFloatNaN, 1.0f, 1.0f},
        {"fall time 0 jumps to 0", 0.9f, 0.001f, false, 1.0f, 0.0f, 0.0f},
        {"NaN progress rising becomes 1", kFloatNaN, 0.0f, true, 0.25f, 0.25f, 1.0f},
        {"NaN progress falling becomes 0", kFloatNaN, 0.0f, false, 0.25f, 0.25f, 0.0f},
        {"infinite progress falling moves on from 0", kFloatInf, 0.0625f, false, 0.25f, 0.25f, 0.0f},
        {"dt 0 changes nothing", 0.3f, 0.0f, true, 0.25f, 0.25f, 0.3f},
        {"negative dt changes nothing", 0.3f, -0.5f, true, 0.25f, 0.25f, 0.3f},
        {"NaN dt changes nothing", 0.3f, kFloatNaN, false, 0.25f, 0.25f, 0.3f},
        {"an infinite frame rises to 1", 0.3f, kFloatInf, true, 0.25f, 0.25f, 1.0f},
    };
    for (const RampCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        zq::Ramp ramp{c.progress};
        ramp.Advance(c.dt, c.rising, c.riseTime, c.fallTime);
        EXPECT_EQ(ramp.progress, c.expected);
    }
}

TEST(Ramp, RiseOfPointTwoSecondsAtSixtyFramesPerSecond)
{
    zq::Ramp ramp;
    int frames = 0;
    // The cap on frames ends the loop if the ramp ever stops advancing, so a defect shows as a
    // failed check instead of a hang.
    while (ramp.progress < 1.0f && frames < 100)
    {
        const float before = ramp.progress;
        ramp.Advance(kFrame, true, 0.2f, 0.2f);
        ++frames;
        // The last frame is cut off at 1 and so is shorter than 1/12; only the full steps are
        // measured.
        if (ramp.progress < 1.0f)
        {
            EXPECT_FLOAT_EQ(ramp.progress - before, kFrame / 0.2f);
        }
    }
    EXPECT_EQ(ramp.progress, 1.0f);
    EXPECT_EQ(frames, 13); // twelve float steps of 1/12 end just below 1
}

struct ApproachCase
{
    const char* name;
    float current;
    float target;
    float rate;
    float dt;
    float expected;
};

TEST(Approach, GuardsAndExactEnds)
{
    // A non-finite current value is replaced by the target. A rate or dt that is NaN or not above
    // 0 keeps the current value, whereas an infinite one counts as arrival. Results are compared
    // exactly, so arriving means the target itself and not a value close to it.
    const ApproachCase cases[] = {
        {"NaN current gives the target", kFloatNaN, 2.0f, 4.0f, kFrame, 2.0f},
        {"infinite current gives the target", -kFloatInf, 2.0f, 4.0f, kFrame, 2.0f},
        {"rate 0 keeps the current value", 0.5f, 2.0f, 0.0f, kFrame, 0.5f},
        {"negative rate keeps the current value", 0.5f, 2.0f, -4.0f, kFrame, 0.5f},
        {"NaN rate keeps the current value", 0.5f, 2.0f, kFloatNaN, kFrame, 0.5f},
        {"dt 0 keeps the current value", 0.5f, 2.0f, 4.0f, 0.0f, 0.5f},
        {"NaN dt keeps the current value", 0.5f, 2.0f, 4.0f, kFloatNaN, 0.5f},
        {"infinite rate lands on the target", 0.5f, 2.0f, kFloatInf, kFrame, 2.0f},
        {"infinite dt lands on the target", 0.5f, 2.0f, 4.0f, kFloatInf, 2.0f},
        {"at the target it stays there", 2.0f, 2.0f, 4.0f, kFrame, 2.0f},
    };
    for (const ApproachCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zq::Approach(c.current, c.target, c.rate, c.dt), c.expected);
    }
}

TEST(Approach, MovesTheExponentialShareOfTheWay)
{
    // 1 - exp(-(4 / 0.03) / 60): about 89 percent.
    EXPECT_NEAR(zq::Approach(0.0f, 1.0f, 4.0f / 0.03f, kFrame), 0.891632f, 1e-6f);
    // The same share applies downwards: exp(-2.2222) = 0.108368 of the distance 10 remains. The
    // tolerance is ten times wider because the distance is.
    EXPECT_NEAR(zq::Approach(10.0f, 0.0f, 4.0f / 0.03f, kFrame), 1.08368f, 1e-5f);
}

} // namespace
