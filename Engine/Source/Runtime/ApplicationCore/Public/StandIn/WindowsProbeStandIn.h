// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// The answers of the stand-in's Windows calls (Windows/WindowsHWrapper.h), for tests. Engine-side
// code never includes this header. A fresh world has user32.dll with all its functions, a
// per-monitor DPI-aware thread, one primary monitor "\\.\DISPLAY1" at 0,0 1920x1080 at 60 Hz and one
// active display path of that source over HDMI.

#include "CoreMinimal.h"
#include "GenericPlatform/GenericApplication.h"

namespace StandIn
{
	struct FWindowsMonitor
	{
		FString DeviceName;
		FPlatformRect Rect;
		FPlatformRect WorkArea;
		bool bPrimary = false;
		// The current mode's frequency, as EnumDisplaySettingsW reports it (0 or 1: the hardware's default).
		uint32 RefreshRate = 60;
	};

	struct FWindowsDisplayPath
	{
		// The source's GDI device name ("\\.\DISPLAY1").
		FString SourceName;
		uint32 OutputTechnology = 5;
	};

	struct FWindowsProbe
	{
		bool bHasUser32 = true;
		// GetThreadDpiAwarenessContext and GetAwarenessFromDpiAwarenessContext exist (Windows 10 1607 on).
		bool bHasDpiAwarenessFunctions = true;
		int32 ThreadDpiAwareness = 2;
		TArray<FWindowsMonitor> Monitors;
		TArray<FWindowsDisplayPath> ActivePaths;
		bool bMonitorInfoFails = false;
		bool bDisplayConfigFails = false;
		bool bDeviceInfoFails = false;
		bool bDisplaySettingsFail = false;

		// How often GetProcAddress was asked, so that "looked up once" can be checked.
		int32 NumProcAddressLookups = 0;
	};

	// The probe the calls answer from; change it in place.
	FWindowsProbe& GetWindowsProbe();
}
