// Mirrors the engine's HAL/PlatformMisc.h: FPlatformMisc.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

// Platform queries. Answers come from the stand-in's state (see StandIn/CoreStandIn.h), never from
// the machine the tests run on.
struct FPlatformMisc
{
	static FString GetEnvironmentVariable(const TCHAR* VariableName);
	static void SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value);
	static FString GetPrimaryGPUBrand();
	static FString GetCPUBrand() { return TEXT("Stand-in CPU"); }
	static FString GetCPUVendor() { return TEXT("StandIn"); }
	static FString GetDeviceMakeAndModel() { return TEXT("StandIn|Desktop"); }
	static FString GetOSVersion() { return TEXT("10.0.19045.1.256.64bit"); }
	// True on a gaming handheld; the engine decides once at startup, the stand-in answers what a
	// test set with StandIn::SetHandheldDevice.
	static bool IsDeviceGamingHandheld();
	static int32 NumberOfCores() { return 8; }
	static int32 NumberOfCoresIncludingHyperthreads() { return 16; }
	static bool IsDebuggerPresent() { return false; }
	static void RequestExit(bool bForce, const TCHAR* CallSite = nullptr);
	static void LowLevelOutputDebugString(const TCHAR* Message);
	static const TCHAR* GetDefaultPathSeparator() { return TEXT("/"); }
	static bool SupportsMultithreading() { return true; }
};

