// Engine calls the plugin needs that the engine's API reference does not document for every
// release, each written on documented calls only.
#pragma once

#include "CoreMinimal.h"

struct FDisplayMetrics;
struct FMonitorInfo;

namespace ZQEngineCompat
{
	// Stands in for UGameUserSettings::GetDisplayID/GetDisplayIndex: the monitor that holds the
	// game window's position; INDEX_NONE without a window or when no monitor holds it.
	int32 FindWindowMonitorIndex(const FDisplayMetrics& Metrics);
	// Stands in for UGameUserSettings::SetDisplayProperties: moves the game window to the monitor's
	// work area (its display rectangle when the work area is empty), so the next
	// ApplyResolutionSettings puts the game there. False without a game window.
	bool MoveGameWindowToMonitor(const FMonitorInfo& Monitor);

	// Stands in for UGameUserSettings::Get/SetHDRPaperWhiteNits: the user interface's luminance in
	// HDR output (r.HDR.UI.Luminance); 0 when the variable is missing.
	float GetHDRPaperWhiteNits();
	void SetHDRPaperWhiteNits(float Nits);

	// Stands in for the platform's current refresh rate of the desktop (FPlatformMisc's, not
	// documented for every release): 0 when it cannot be read.
	int32 GetPlatformRefreshRate();

	// Stands in for the engine's convenient windowed resolutions (UKismetSystemLibrary): the usual
	// window sizes, smallest first.
	void GetConvenientWindowedResolutions(TArray<FIntPoint>& OutResolutions);
}
