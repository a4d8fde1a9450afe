// Motion maths: springs, durations and their samples.
#pragma once

namespace zq
{

// A damped spring that follows its target. The caller writes the target and calls Step once a
// frame; a state that is no longer finite is repaired rather than propagated.
struct Spring
{
    float position = 0.0f;
    float velocity = 0.0f; // units per second
    float target = 0.0f;

    // dt in seconds (at most one second is simulated), frequency in hertz. With noOvershoot the
    // damping ratio counts as at least 1.
    void Step(float dt, float frequency, float dampingRatio, bool noOvershoot);
};

// Linear progress from 0 to 1 with separate rise and fall times, in seconds.
struct Ramp
{
    float progress = 0.0f;

    void Advance(float dt, bool rising, float riseTime, float fallTime);
};

// Exponential approach of `current` toward `target` at `rate` per second over dt seconds.
float Approach(float current, float target, float rate, float dt);

} // namespace zq
