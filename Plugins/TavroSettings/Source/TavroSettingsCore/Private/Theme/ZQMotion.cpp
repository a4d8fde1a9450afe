// The springs, ramps and approaches that animate menu values frame by frame.
#include "ZQMotion.h"

#include <algorithm>
#include <cmath>

namespace zq
{

namespace
{

// Moves values toward a target by the time a frame took. Spring keeps position and velocity
// between frames and splits a frame into short substeps, Ramp keeps a progress between 0 and 1,
// and Approach keeps nothing, so its caller stores the result. All three deal with a non-finite
// current value before doing any arithmetic on it.
constexpr float kMaxStepSeconds = 1.0f;
// The largest float below 240, so that a frame a rounding error above k/240 s still takes k
// substeps (1/60 s takes 4), and one second takes 240.
constexpr float kSubstepsPerSecond = 239.99998f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kFourPiSquared = 39.47842f;
constexpr float kSettlePosition = 1e-5f;
constexpr float kSettleVelocity = 1e-4f;

} // namespace

void Spring::Step(float dt, float frequency, float dampingRatio, bool noOvershoot)
{
    const auto snap = [this] {
        position = target;
        velocity = 0.0f;
    };

    // Comes before the dt test, so a broken spring recovers even on a frame of zero length.
    if (!std::isfinite(position) || !std::isfinite(velocity))
    {
        if (!std::isfinite(target))
        {
            target = 0.0f;
        }
        snap();
        return;
    }
    if (!(dt > 0.0f) || !std::isfinite(target))
    {
        return;
    }
    // Without a usable frequency there is no motion to compute, so the value jumps to its target.
    if (!(frequency > 0.0f) || !std::isfinite(frequency))
    {
        snap();
        return;
    }

    // A 3 s hitch advances the spring by 1 s, which also caps the loops below at 240 substeps.
    dt = std::min(dt, kMaxStepSeconds);
    const int substeps = std::max(1, int(std::ceil(dt * kSubstepsPerSecond)));
    const float h = dt / float(substeps);

    const float omega = frequency * kTwoPi;
    const float omegaSquared = frequency * frequency * kFourPiSquared;
    float damping = (dampingRatio > 0.0f && std::isfinite(dampingRatio)) ? dampingRatio : 0.0f;
    if (noOvershoot)
    {
        damping = std::max(damping, 1.0f);
    }

    // Semi-implicit Euler gains energy once omega * h passes 1; the implicit form stays stable.
    if (noOvershoot || omega * h > 1.0f)
    {
        // Solves for the velocity at the end of the substep, which puts the spring and damping
        // terms into the divisor. With h = 1/240 s, frequencies above about 38 take this branch
        // even when overshoot is allowed.
        const float pull = omega * h * omega;
        const float divisor = 1.0f + (omegaSquared * h + 2.0f * damping * omega) * h;
        for (int i = 0; i < substeps; ++i)
        {
            velocity = (velocity + pull * (target - position)) / divisor;
            position = position + velocity * h;
        }
    }
    else
    {
        for (int i = 0; i < substeps; ++i)
        {
            const float acceleration = omegaSquared * (target - position) - 2.0f * damping * omega * velocity;
            velocity = velocity + acceleration * h;
            position = position + velocity * h;
        }
    }

    if (!std::isfinite(position) || !std::isfinite(velocity))
    {
        snap();
        return;
    }
    // The tolerance grows with the target: at 1000 the position must be within 0.01. Velocity is
    // tested too, so a spring passing quickly through its target is not stopped there.
    const float scale = std::max(std::fabs(target), 1.0f);
    if (std::fabs(position - target) < kSettlePosition * scale &&
        std::fabs(velocity) < kSettleVelocity * scale)
    {
        snap();
    }
}

void Ramp::Advance(float dt, bool rising, float riseTime, float fallTime)
{
    if (!std::isfinite(progress))
    {
        progress = rising ? 1.0f : 0.0f;
    }
    if (!(dt > 0.0f))
    {
        return;
    }
    if (rising)
    {
        progress = riseTime > 0.0f ? progress + dt / riseTime : 1.0f;
    }
    else
    {
        progress = fallTime > 0.0f ? progress - dt / fallTime : 0.0f;
    }
    if (!(progress > 0.0f))
    {
        progress = 0.0f;
    }
    else if (progress > 1.0f)
    {
        progress = 1.0f;
    }
}

// Closes a share of the gap that depends on rate * dt alone, so two half frames land where one
// whole frame does, up to rounding. With rate 10 and dt 0.1 the share is about 63%.
float Approach(float current, float target, float rate, float dt)
{
    if (!std::isfinite(current))
    {
        return target;
    }
    if (!(rate > 0.0f) || !(dt > 0.0f))
    {
        return current;
    }
    if (std::isinf(rate) || std::isinf(dt))
    {
        return target;
    }
    return current + (target - current) * (1.0f - std::exp(-rate * dt));
}

} // namespace zq
