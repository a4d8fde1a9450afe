// The FPS counter's modes and the smoothing of the frame times it shows.
#pragma once

#include "CoreMinimal.h"

enum class EZQFpsMode : uint8
{
	Off,
	Fps,
	FpsMs,
};

namespace ZQFpsDisplay
{
	// "off", "fps", "fps_ms", ignoring case; false for any other name.
	bool Parse(const FString& Name, EZQFpsMode& OutMode);
	// "off" for any value that is no mode.
	const TCHAR* ToName(EZQFpsMode Mode);
}

// Smooths frame times exponentially and reports a new value every quarter of a second.
class FZQFpsSmoother
{
public:
	void Reset();
	// True when the frame completes a report period: GetFps and GetFrameMilliseconds changed.
	bool AddFrame(double DeltaSeconds);
	double GetFps() const { return SmoothedSeconds > 0.0 ? 1.0 / SmoothedSeconds : 0.0; }
	double GetFrameMilliseconds() const { return SmoothedSeconds * 1000.0; }

private:
	double SmoothedSeconds = 0.0;
	double SinceReport = 0.0;
};
