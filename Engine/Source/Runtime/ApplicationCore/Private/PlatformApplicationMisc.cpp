/*
 * Answers display scale, DPI awareness and clipboard queries from state that tests can set. The
 * scale and awareness live in two atomics here, written by the StandIn setters and put back to
 * their defaults by a registered reset; monitors and clipboard text come from other StandIn state.
 */
#include "HAL/PlatformApplicationMisc.h"

#include "GenericPlatform/GenericApplication.h"
#include "StandIn/ApplicationCoreStandIn.h"
#include "StandIn/CoreStandIn.h"

#include <atomic>

namespace
{
	std::atomic<float> DPIScaleFactor{1.0f};
	std::atomic<bool> bHighDPIAwarenessEnabled{true};

	struct FApplicationCoreReset
	{
		FApplicationCoreReset()
		{
			StandIn::RegisterWorldReset(TEXT("ApplicationCore"), 10, []() {
				DPIScaleFactor = 1.0f;
				bHighDPIAwarenessEnabled = true;
			});
		}
	};
	const FApplicationCoreReset ApplicationCoreReset;
}

float FPlatformApplicationMisc::GetDPIScaleFactorAtPoint(float X, float Y)
{
	// The monitor that holds the point answers with its own DPI; elsewhere, or on a monitor
	// without one, the scale a test set.
	FDisplayMetrics Metrics;
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	for (const FMonitorInfo& Monitor : Metrics.MonitorInfo)
	{
		const FPlatformRect& Rect = Monitor.DisplayRect;
		// Excluding the right and bottom edges gives a shared border to one monitor: between
		// 0..1920 and 1920..3840, X = 1920 belongs to the second.
		if (X >= float(Rect.Left) && X < float(Rect.Right) && Y >= float(Rect.Top) && Y < float(Rect.Bottom))
		{
			// A DPI of 144 gives 1.5, while a DPI of 0 falls back to the set scale.
			return Monitor.DPI > 0 ? float(Monitor.DPI) / 96.0f : DPIScaleFactor.load();
		}
	}
	return DPIScaleFactor.load();
}

bool FPlatformApplicationMisc::IsHighDPIAwarenessEnabled()
{
	return bHighDPIAwarenessEnabled.load();
}

void FPlatformApplicationMisc::SetHighDPIMode()
{
}

void FPlatformApplicationMisc::ClipboardCopy(const TCHAR* Str)
{
	// A null string is stored as empty text.
	StandIn::SetClipboard(Str ? Str : TEXT(""));
}

void FPlatformApplicationMisc::ClipboardPaste(FString& Dest)
{
	Dest = StandIn::GetClipboard();
}

void StandIn::SetDPIScaleFactor(float Scale)
{
	DPIScaleFactor = Scale;
}

void StandIn::SetHighDPIAwarenessEnabled(bool bEnabled)
{
	bHighDPIAwarenessEnabled = bEnabled;
}
