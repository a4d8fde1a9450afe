// The input-method tracker's start and its pointer-travel ring.
#include "UI/ZQInputDeviceTracker.h"

#include "HAL/PlatformMisc.h"
#include "ZQEngineCompat.h"

void FZQInputDeviceTracker::Init(uint8 DefaultMethod)
{
	const bool bSteamDeck = FPlatformMisc::GetEnvironmentVariable(TEXT("SteamDeck")) == TEXT("1") || ZQEngineCompat::IsRunningOnSteamDeck();
	Method = bSteamDeck ? 2 : DefaultMethod;
	Reset();
	AxisArmed.Empty();
}

void FZQInputDeviceTracker::Reset()
{
	for (int32 Bucket = 0; Bucket < 16; ++Bucket)
	{
		TravelSums[Bucket] = 0.0f;
		TravelTicks[Bucket] = -1;
	}
}
