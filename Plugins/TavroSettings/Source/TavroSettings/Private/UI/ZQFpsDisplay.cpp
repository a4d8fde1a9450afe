// The FPS counter's modes and the smoothing of the frame times it shows.
#include "UI/ZQFpsDisplay.h"

namespace
{
	const TCHAR* const ModeNames[] = {TEXT("off"), TEXT("fps"), TEXT("fps_ms")};
	static_assert(UE_ARRAY_COUNT(ModeNames) == static_cast<int32>(EZQFpsMode::FpsMs) + 1, "one name per mode");

	// The weight of the newest frame; about the last ten frames count.
	constexpr double SmoothingWeight = 0.1;
	constexpr double ReportPeriodSeconds = 0.25;
}

namespace ZQFpsDisplay
{
	bool Parse(const FString& Name, EZQFpsMode& OutMode)
	{
		for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(ModeNames)); ++Index)
		{
			if (Name.Equals(ModeNames[Index], ESearchCase::IgnoreCase))
			{
				OutMode = static_cast<EZQFpsMode>(Index);
				return true;
			}
		}
		return false;
	}

	const TCHAR* ToName(EZQFpsMode Mode)
	{
		// A value from outside the enum (a cast, a corrupt byte) reads as off, never past the table.
		const int32 Index = static_cast<int32>(Mode);
		return Index >= 0 && Index < int32(UE_ARRAY_COUNT(ModeNames)) ? ModeNames[Index] : ModeNames[0];
	}
}

void FZQFpsSmoother::Reset()
{
	SmoothedSeconds = 0.0;
	SinceReport = 0.0;
}

bool FZQFpsSmoother::AddFrame(double DeltaSeconds)
{
	if (!(DeltaSeconds > 0.0))
	{
		return false;
	}
	SmoothedSeconds = SmoothedSeconds > 0.0 ? SmoothedSeconds + (DeltaSeconds - SmoothedSeconds) * SmoothingWeight : DeltaSeconds;
	SinceReport += DeltaSeconds;
	if (SinceReport < ReportPeriodSeconds)
	{
		return false;
	}
	SinceReport = 0.0;
	return true;
}
