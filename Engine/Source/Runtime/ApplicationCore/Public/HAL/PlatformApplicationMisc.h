// Mirrors the engine's HAL/PlatformApplicationMisc.h: FPlatformApplicationMisc.
#pragma once

#include "CoreMinimal.h"

// The platform application's queries; answers come from the stand-in's state.
struct FPlatformApplicationMisc
{
	// The system's display scale at a desktop point (1 = 100 %): the DPI of the monitor holding it
	// over 96, else the scale StandIn::SetDPIScaleFactor set.
	static float GetDPIScaleFactorAtPoint(float X, float Y);
	static bool IsHighDPIAwarenessEnabled();
	static void SetHighDPIMode();
	static void ClipboardCopy(const TCHAR* Str);
	static void ClipboardPaste(FString& Dest);
	static bool IsThisApplicationForeground() { return true; }
	static void PumpMessages(bool bFromMainLoop) { (void)bFromMainLoop; }
};
