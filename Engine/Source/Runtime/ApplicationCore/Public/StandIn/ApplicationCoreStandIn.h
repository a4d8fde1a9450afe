// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// State of the stand-in's platform application, for tests. Reset with the world.

#include "CoreMinimal.h"
#include "GenericPlatform/GenericApplication.h"

namespace StandIn
{
	// The system's display scale, answered for points on monitors without a DPI of their own
	// (FMonitorInfo::DPI 0, as the stand-in makes them); a monitor with one answers DPI / 96.
	void SetDPIScaleFactor(float Scale);
	void SetHighDPIAwarenessEnabled(bool bEnabled);

	// Display metrics as FDisplayMetrics::RebuildDisplayMetrics reports them. The world starts
	// with MakeDefaultMonitor alone: primary, 1920 x 1080, work area 1920 x 1040, handle number 1.
	void SetDisplayMetrics(const FDisplayMetrics& Metrics);
	// Metrics made from monitors: primary size and work area from the first primary monitor (else
	// the first), the virtual rectangle around them all, both paddings as given.
	void SetMonitors(const TArray<FMonitorInfo>& Monitors, const FVector4& TitleSafePadding = FVector4());
	FDisplayMetrics GetDisplayMetrics();
	FMonitorInfo MakeDefaultMonitor();
	// The native handle of the stand-in's monitor of that number (a fake HMONITOR).
	void* MakeMonitorHandle(int32 Number);
	// A monitor with a native size of its rectangle, a work area 40 pixels shorter (a task bar),
	// the native handle of its number and the name "\\.\DISPLAY<HandleNumber>".
	FMonitorInfo MakeMonitorInfo(const FString& ID, const FString& FriendlyName, const FPlatformRect& DisplayRect, bool bPrimary, int32 HandleNumber);
}
