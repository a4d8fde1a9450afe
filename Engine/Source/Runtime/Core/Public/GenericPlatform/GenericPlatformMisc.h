// Mirrors the engine's GenericPlatform/GenericPlatformMisc.h: LexToString.
#pragma once

#include "HAL/Platform.h"

// How the running program was built.
enum class EBuildConfiguration : uint8
{
	Unknown,
	Debug,
	DebugGame,
	Development,
	Shipping,
	Test
};

// "Debug", "DebugGame", "Development", "Shipping", "Test" or "Unknown".
const TCHAR* LexToString(EBuildConfiguration Configuration);
