/*
 * Keeps one process-wide set of display metrics in memory and answers display queries from it
 * instead of asking the platform. Setters replace the whole set under a mutex, and
 * RebuildDisplayMetrics copies it out, so a caller holds a snapshot that later changes do not
 * reach. SetMonitors derives the desktop bounds and primary sizes from a monitor list before
 * storing them. A static object installs a default monitor at startup and registers the same step
 * as a world reset. Safe-zone padding from the console variables is applied only to the object on
 * which ApplyDefaultSafeZones is called.
 */
#include "GenericPlatform/GenericApplication.h"

#include "HAL/IConsoleManager.h"
#include "StandIn/ApplicationCoreStandIn.h"
#include "StandIn/CoreStandIn.h"

#include <mutex>

namespace
{
	TAutoConsoleVariable<float> CVarDebugTitleSafeZoneRatio(TEXT("r.DebugSafeZone.TitleRatio"), 1.0f,
		TEXT("The part of the screen (0..1) that counts as title safe when testing layouts; 1 keeps the platform's."));
	TAutoConsoleVariable<float> CVarDebugActionSafeZoneRatio(TEXT("r.DebugActionZone.ActionRatio"), 1.0f,
		TEXT("The part of the screen (0..1) that counts as action safe when testing layouts; 1 keeps the platform's."));

	// The native size comes from the display rectangle, not the work area: the default monitor is
	// 1080 high although its work area ends at 1040.
	FMonitorInfo MakeMonitor(const TCHAR* Name, const TCHAR* FriendlyName, const TCHAR* ID, const FPlatformRect& DisplayRect, const FPlatformRect& WorkArea, bool bPrimary, void* NativeHandle)
	{
		FMonitorInfo Monitor;
		Monitor.Name = Name;
		Monitor.FriendlyName = FriendlyName;
		Monitor.ID = ID;
		Monitor.NativeWidth = DisplayRect.Right - DisplayRect.Left;
		Monitor.NativeHeight = DisplayRect.Bottom - DisplayRect.Top;
		Monitor.MaxResolution = FIntPoint(Monitor.NativeWidth, Monitor.NativeHeight);
		Monitor.DisplayRect = DisplayRect;
		Monitor.WorkArea = WorkArea;
		Monitor.bIsPrimary = bPrimary;
		// No DPI of its own: the system scale (StandIn::SetDPIScaleFactor) answers for it.
		Monitor.DPI = 0;
		Monitor.NativeHandle = NativeHandle;
		return Monitor;
	}

	// Mutex guards Metrics; code that touches Metrics must hold it.
	struct FDisplayState
	{
		std::mutex Mutex;
		FDisplayMetrics Metrics;
	};

	FDisplayState& GetDisplayState()
	{
		// Built on first use, so it is ready even when the static reset object below needs it
		// during static initialisation.
		static FDisplayState State;
		return State;
	}

	void ResetDisplayMetrics()
	{
		StandIn::SetMonitors({StandIn::MakeDefaultMonitor()});
	}

	// Its constructor runs during static initialisation, so the default monitor is in place
	// without an explicit setup call.
	struct FDisplayMetricsReset
	{
		FDisplayMetricsReset()
		{
			ResetDisplayMetrics();
			StandIn::RegisterWorldReset(TEXT("ApplicationCore.DisplayMetrics"), 10, &ResetDisplayMetrics);
		}
	};
	const FDisplayMetricsReset DisplayMetricsReset;
}

void GenericApplication::GetInitialDisplayMetrics(FDisplayMetrics& OutDisplayMetrics) const
{
	FDisplayMetrics::RebuildDisplayMetrics(OutDisplayMetrics);
}

void FDisplayMetrics::RebuildDisplayMetrics(FDisplayMetrics& OutDisplayMetrics)
{
	FDisplayState& State = GetDisplayState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	OutDisplayMetrics = State.Metrics;
}

// Right and bottom edges are exclusive: with monitors spanning 0..1920 and 1920..3840, X = 1920
// belongs to the second. The first match wins, and a point outside every monitor gets the primary
// work area.
FPlatformRect FDisplayMetrics::GetMonitorWorkAreaFromPoint(const FVector2D& Point) const
{
	for (const FMonitorInfo& Monitor : MonitorInfo)
	{
		const FPlatformRect& Rect = Monitor.DisplayRect;
		if (Point.X >= Rect.Left && Point.X < Rect.Right && Point.Y >= Rect.Top && Point.Y < Rect.Bottom)
		{
			return Monitor.WorkArea;
		}
	}
	return PrimaryDisplayWorkAreaRect;
}

float FDisplayMetrics::GetDebugTitleSafeZoneRatio()
{
	return CVarDebugTitleSafeZoneRatio.GetValueOnGameThread();
}

float FDisplayMetrics::GetDebugActionSafeZoneRatio()
{
	return CVarDebugActionSafeZoneRatio.GetValueOnGameThread();
}

void FDisplayMetrics::ApplyDefaultSafeZones()
{
	const auto PadByRatio = [this](float Ratio, FVector4& Padding) {
		// A ratio of 1 or more leaves the existing padding as it is.
		if (Ratio < 1.0f)
		{
			// The unsafe part is halved because it is split between opposite sides. A ratio of 0.9
			// on 1920x1080 gives about 96 left and right and 54 top and bottom. The clamp limits a
			// negative ratio to half the screen per side.
			const float Margin = FMath::Clamp(1.0f - Ratio, 0.0f, 1.0f) * 0.5f;
			const double Horizontal = double(PrimaryDisplayWidth) * Margin;
			const double Vertical = double(PrimaryDisplayHeight) * Margin;
			Padding = FVector4(Horizontal, Vertical, Horizontal, Vertical);
		}
	};
	PadByRatio(GetDebugTitleSafeZoneRatio(), TitleSafePaddingSize);
	PadByRatio(GetDebugActionSafeZoneRatio(), ActionSafePaddingSize);
}

FMonitorInfo StandIn::MakeDefaultMonitor()
{
	return MakeMonitor(TEXT("\\\\.\\DISPLAY1"), TEXT("Stand-in Display"), TEXT("MONITOR\\STD0001\\{00000000-0000-0000-0000-000000000001}\\0001"),
		FPlatformRect(0, 0, 1920, 1080), FPlatformRect(0, 0, 1920, 1040), true, StandIn::MakeMonitorHandle(1));
}

// The number itself becomes the pointer value, so the handle only identifies a monitor and must
// not be dereferenced.
void* StandIn::MakeMonitorHandle(int32 Number)
{
	return reinterpret_cast<void*>(static_cast<UPTRINT>(Number));
}

FMonitorInfo StandIn::MakeMonitorInfo(const FString& ID, const FString& FriendlyName, const FPlatformRect& DisplayRect, bool bPrimary, int32 HandleNumber)
{
	// Takes 40 off the bottom, so a 1920x1080 display at the origin gets the same work area as the
	// default monitor.
	const FPlatformRect WorkArea(DisplayRect.Left, DisplayRect.Top, DisplayRect.Right, DisplayRect.Bottom - 40);
	const FString Name = FString::Printf(TEXT("\\\\.\\DISPLAY%d"), HandleNumber);
	return MakeMonitor(*Name, *FriendlyName, *ID, DisplayRect, WorkArea, bPrimary, MakeMonitorHandle(HandleNumber));
}

void StandIn::SetDisplayMetrics(const FDisplayMetrics& Metrics)
{
	FDisplayState& State = GetDisplayState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	State.Metrics = Metrics;
}

// Starts from fresh metrics, so nothing of the previous set survives. The one padding argument
// serves both the title and action zones.
void StandIn::SetMonitors(const TArray<FMonitorInfo>& Monitors, const FVector4& TitleSafePadding)
{
	FDisplayMetrics Metrics;
	Metrics.MonitorInfo = Monitors;
	Metrics.TitleSafePaddingSize = TitleSafePadding;
	Metrics.ActionSafePaddingSize = TitleSafePadding;
	bool bFirst = true;
	for (const FMonitorInfo& Monitor : Monitors)
	{
		const FPlatformRect& Rect = Monitor.DisplayRect;
		FPlatformRect& Virtual = Metrics.VirtualDisplayRect;
		// The first monitor seeds the union, so the rectangle's initial value never takes part.
		// Displays at 0..1920 and 1920..3840 give a width of 3840.
		Virtual = bFirst ? Rect : FPlatformRect(FMath::Min(Virtual.Left, Rect.Left), FMath::Min(Virtual.Top, Rect.Top), FMath::Max(Virtual.Right, Rect.Right), FMath::Max(Virtual.Bottom, Rect.Bottom));
		bFirst = false;
	}
	// The primary monitor gives the primary sizes; without one the first monitor does.
	const FMonitorInfo* Primary = Monitors.FindByPredicate([](const FMonitorInfo& Monitor) { return Monitor.bIsPrimary; });
	// An empty list leaves this null, and the primary fields then keep their initial values.
	Primary = Primary ? Primary : (Monitors.Num() > 0 ? &Monitors[0] : nullptr);
	if (Primary)
	{
		Metrics.PrimaryDisplayWidth = Primary->DisplayRect.Right - Primary->DisplayRect.Left;
		Metrics.PrimaryDisplayHeight = Primary->DisplayRect.Bottom - Primary->DisplayRect.Top;
		Metrics.PrimaryDisplayWorkAreaRect = Primary->WorkArea;
	}
	// The mutex is taken only inside this call; std::mutex is not recursive, so it must not be
	// held here already.
	SetDisplayMetrics(Metrics);
}

FDisplayMetrics StandIn::GetDisplayMetrics()
{
	FDisplayMetrics Metrics;
	FDisplayMetrics::RebuildDisplayMetrics(Metrics);
	return Metrics;
}
