// Mirrors the engine's HAL/PlatformProcess.h: FPlatformProcess.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

struct FPlatformProcess
{
	// The folder of the executable, under the stand-in's root ("<root>/Binaries/Win64/").
	static const TCHAR* BaseDir();
	static const TCHAR* UserDir();
	static const TCHAR* UserSettingsDir();
	static const TCHAR* UserTempDir();
	static const TCHAR* ExecutableName(bool bRemoveExtension = true);
	static uint32 GetCurrentProcessId();
	static uint32 GetCurrentCoreNumber() { return 0; }
	// Does not wait: the virtual clock moves only when the test harness moves it.
	static void Sleep(float Seconds);
	static void SleepNoStats(float Seconds) { Sleep(Seconds); }
	// Opens nothing: the address (with the parameters after a space) is recorded for tests
	// (StandIn::GetLaunchedURLs), and Error, when given, is emptied.
	static void LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error);
};
