// Mirrors the engine's HAL/PlatformProperties.h: FPlatformProperties.
#pragma once

#include "HAL/Platform.h"

struct FPlatformProperties
{
	// The platform the program was built for: "Windows" unless a test says otherwise.
	static const TCHAR* PlatformName();
	static const TCHAR* IniPlatformName() { return PlatformName(); }
	static bool IsGameOnly() { return true; }
	static bool HasEditorOnlyData() { return false; }
	static bool RequiresCookedData() { return true; }
	static bool SupportsWindowedMode() { return true; }
	static bool IsServerOnly() { return false; }
	static bool IsClientOnly() { return false; }
};
