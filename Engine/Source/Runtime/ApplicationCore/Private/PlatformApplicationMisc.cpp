#include "HAL/PlatformApplicationMisc.h"

#include "StandIn/ApplicationCoreStandIn.h"
#include "StandIn/CoreStandIn.h"

#include <atomic>

namespace
{
	std::atomic<float> DPIScaleFactor{1.0f};
	std::atomic<bool> bHighDPIAwarenessEnabled{true};

	struct FApplicationCoreReset
	{
		FApplicationCoreReset()
		{
			StandIn::RegisterWorldReset(TEXT("ApplicationCore"), 10, []() {
				DPIScaleFactor = 1.0f;
				bHighDPIAwarenessEnabled = true;
			});
		}
	};
	const FApplicationCoreReset ApplicationCoreReset;
}

float FPlatformApplicationMisc::GetDPIScaleFactorAtPoint(float X, float Y)
{
	(void)X;
	(void)Y;
	return DPIScaleFactor.load();
}

bool FPlatformApplicationMisc::IsHighDPIAwarenessEnabled()
{
	return bHighDPIAwarenessEnabled.load();
}

void FPlatformApplicationMisc::SetHighDPIMode()
{
}

void FPlatformApplicationMisc::ClipboardCopy(const TCHAR* Str)
{
	StandIn::SetClipboard(Str ? Str : TEXT(""));
}

void FPlatformApplicationMisc::ClipboardPaste(FString& Dest)
{
	Dest = StandIn::GetClipboard();
}

void StandIn::SetDPIScaleFactor(float Scale)
{
	DPIScaleFactor = Scale;
}

void StandIn::SetHighDPIAwarenessEnabled(bool bEnabled)
{
	bHighDPIAwarenessEnabled = bEnabled;
}
