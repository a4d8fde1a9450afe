// The FPS counter's modes, the smoothing of the frame times it shows and its text.
#pragma once

#include "CoreMinimal.h"

class IZQRuntimeServices;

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

// Averages frame times with a time constant of half a second and lets the shown text change at
// most four times a second.
class FZQFpsSmoother
{
public:
	void Reset();
	// True when the display should be updated now: the first frame, then once a quarter of a
	// second has gathered (a remainder below half a second carries over).
	bool AddFrame(double DeltaSeconds);
	// 0 until a frame came in or while the average is not positive.
	double GetFps() const { return bValid && AverageSeconds > 0.0 ? 1.0 / AverageSeconds : 0.0; }
	double GetFrameMilliseconds() const { return bValid ? AverageSeconds * 1000.0 : 0.0; }
	// A frame came in since the last reset.
	bool HasSample() const { return bValid; }

private:
	double AverageSeconds = 0.0;
	double SinceUpdate = 0.0;
	// The weight the average keeps for a frame of KeepDeltaSeconds.
	double KeepDeltaSeconds = 0.0;
	double KeepWeight = 1.0;
	bool bValid = false;
};

namespace ZQFpsText
{
	// The counter's line in the player's language: "60 FPS", or "60 FPS · 16.8 ms" for FpsMs
	// (the runtime's texts "fps_label" and "fps_counter_frame_time" when a runtime is given); empty
	// when off.
	FText Format(const IZQRuntimeServices* Runtime, EZQFpsMode Mode, double Fps, double FrameMs);
}
