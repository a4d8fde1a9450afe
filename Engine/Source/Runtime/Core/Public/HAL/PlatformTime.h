// Mirrors the engine's HAL/PlatformTime.h: FPlatformTime.
#pragma once

#include "HAL/Platform.h"

// Time of the platform, read from the stand-in's virtual clock (see StandIn::SetClock).
struct FPlatformTime
{
	static double Seconds();
	// Cycles count microseconds of the virtual clock.
	static uint32 Cycles();
	static uint64 Cycles64();
	static double GetSecondsPerCycle() { return 1e-6; }
	static double GetSecondsPerCycle64() { return 1e-6; }
	static double ToMilliseconds(uint32 Cycles) { return Cycles * 1e-3; }
	static double ToMilliseconds64(uint64 Cycles) { return double(Cycles) * 1e-3; }
	static double ToSeconds(uint32 Cycles) { return Cycles * 1e-6; }
	static double ToSeconds64(uint64 Cycles) { return double(Cycles) * 1e-6; }
	static void SystemTime(int32& Year, int32& Month, int32& DayOfWeek, int32& Day, int32& Hour, int32& Min, int32& Sec, int32& MSec);
	static void UtcTime(int32& Year, int32& Month, int32& DayOfWeek, int32& Day, int32& Hour, int32& Min, int32& Sec, int32& MSec);
};
