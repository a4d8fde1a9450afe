// Mirrors the engine's UnrealEngine.h: FSystemResolution, GetMinYResolutionForUI.
#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/GenericWindow.h"

// The resolution and window mode the game's window was last asked for.
struct ENGINE_API FSystemResolution
{
	int32 ResX = 0;
	int32 ResY = 0;
	EWindowMode::Type WindowMode = EWindowMode::WindowedFullscreen;

	// Takes the request; the engine's window follows it (raising the system-resolution change).
	static void RequestResolutionChange(int32 InResX, int32 InResY, EWindowMode::Type InWindowMode);
};

extern ENGINE_API FSystemResolution GSystemResolution;

// The smallest vertical resolution the UI is laid out for: r.MinYResolutionForUI, clamped to 200..8192.
ENGINE_API int32 GetMinYResolutionForUI();
