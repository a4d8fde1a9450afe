// The FPS counter's modes, the smoothing of the frame times it shows and its text.
#include "UI/ZQFpsDisplay.h"

#include "Runtime/IZQRuntimeServices.h"

#include <cmath>

namespace
{
	const TCHAR* const ModeNames[] = {TEXT("off"), TEXT("fps"), TEXT("fps_ms")};
	static_assert(UE_ARRAY_COUNT(ModeNames) == static_cast<int32>(EZQFpsMode::FpsMs) + 1, "one name per mode");

	constexpr double UpdatePeriodSeconds = 0.25;
	// A gap this long drops the remainder, so that a long frame updates the text only once.
	constexpr double UpdateResetSeconds = 0.5;

	FText FormatFpsNumber(double Value, int32 FractionalDigits)
	{
		FNumberFormattingOptions Options;
		Options.UseGrouping = false;
		Options.RoundingMode = HalfFromZero;
		Options.MinimumFractionalDigits = FractionalDigits;
		Options.MaximumFractionalDigits = FractionalDigits;
		return FText::AsNumber(Value > 0.0 ? Value : 0.0, &Options);
	}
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
	AverageSeconds = 0.0;
	SinceUpdate = 0.0;
	bValid = false;
}

bool FZQFpsSmoother::AddFrame(double DeltaSeconds)
{
	if (!(DeltaSeconds > 0.0))
	{
		return false;
	}
	if (!bValid)
	{
		AverageSeconds = DeltaSeconds;
		SinceUpdate = 0.0;
		bValid = true;
		return true;
	}
	// A steady frame rate repeats its frame time: the weight is worked out once for it.
	if (DeltaSeconds != KeepDeltaSeconds)
	{
		KeepDeltaSeconds = DeltaSeconds;
		KeepWeight = std::exp(-2.0 * DeltaSeconds);
	}
	const double Keep = KeepWeight;
	AverageSeconds += (1.0 - Keep) * (DeltaSeconds - AverageSeconds);
	SinceUpdate += DeltaSeconds;
	if (SinceUpdate < UpdatePeriodSeconds)
	{
		return false;
	}
	SinceUpdate = SinceUpdate >= UpdateResetSeconds ? 0.0 : SinceUpdate - UpdatePeriodSeconds;
	return true;
}

FText ZQFpsText::Format(const IZQRuntimeServices* Runtime, EZQFpsMode Mode, double Fps, double FrameMs)
{
	if (Mode == EZQFpsMode::Off)
	{
		return FText::GetEmpty();
	}
	const auto Pattern = [Runtime](const TCHAR* Key, const TCHAR* Default) { return Runtime ? Runtime->GetText(Key, Default) : FText::FromString(Default); };
	if (Mode == EZQFpsMode::Fps)
	{
		return FText::Format(Pattern(TEXT("fps_label"), TEXT("{0} FPS")), FormatFpsNumber(Fps, 0));
	}
	return FText::Format(Pattern(TEXT("fps_counter_frame_time"), TEXT("{0} FPS \u00B7 {1} ms")), FormatFpsNumber(Fps, 0), FormatFpsNumber(FrameMs, 1));
}
