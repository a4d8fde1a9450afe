// The platform's answers as tests set them: a gaming handheld is what a test says, whatever the
// GPU is called.

#include "EngineTestHarness.h"
#include "HAL/PlatformMisc.h"
#include "StandIn/CoreStandIn.h"

class FPlatformTest : public FEngineTest
{
};

TEST_F(FPlatformTest, TheHandheldQueryFollowsOnlyWhatATestSets)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* GpuBrand;
		bool bHandheldSet;
		bool bHandheld;
	};
	const FCase Cases[] = {
		{"a desktop GPU", TEXT("NVIDIA GeForce RTX 4070"), false, false},
		{"the Steam Deck's GPU name alone", TEXT("AMD Custom APU 0405"), false, false},
		{"the Steam Deck OLED's GPU name alone", TEXT("AMD Custom APU 0932 (RADV VANGOGH)"), false, false},
		{"set by the test", TEXT("AMD Radeon 780M"), true, true},
	};
	for (const FCase& Case : Cases)
	{
		StandIn::SetPrimaryGPUBrand(Case.GpuBrand);
		StandIn::SetHandheldDevice(Case.bHandheldSet);
		EXPECT_EQ(FPlatformMisc::IsDeviceGamingHandheld(), Case.bHandheld) << Case.Name;
		EXPECT_FSTREQ(FPlatformMisc::GetPrimaryGPUBrand(), Case.GpuBrand) << Case.Name;
	}
}
