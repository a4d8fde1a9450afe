// The platform's answers as tests set them: a gaming handheld is what a test says, whatever the
// GPU is called; an address to open is recorded, and the unattended flag follows its switch.

#include "EngineTestHarness.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "Misc/App.h"
#include "Misc/CommandLine.h"
#include "StandIn/CoreStandIn.h"

// Adds nothing to FEngineTest; it only gives these tests a suite name of their own.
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
	// The first three rows change the GPU name and leave the flag off, and the last turns it on,
	// so the name has no say in the answer.
	const FCase Cases[] = {
		{"a desktop GPU", TEXT("NVIDIA GeForce RTX 4070"), false, false},
		{"the Steam Deck's GPU name alone", TEXT("AMD Custom APU 0405"), false, false},
		{"the Steam Deck OLED's GPU name alone", TEXT("AMD Custom APU 0932 (RADV VANGOGH)"), false, false},
		{"set by the test", TEXT("AMD Radeon 780M"), true, true},
	};
	for (const FCase& Case : Cases)
	{
		StandIn::SetPrimaryGPUBrand(Case.GpuBrand);
		// The flag is set on each pass, even to false, so that no row inherits the state of the
		// one before it.
		StandIn::SetHandheldDevice(Case.bHandheldSet);
		EXPECT_EQ(FPlatformMisc::IsDeviceGamingHandheld(), Case.bHandheld) << Case.Name;
		EXPECT_FSTREQ(FPlatformMisc::GetPrimaryGPUBrand(), Case.GpuBrand) << Case.Name;
	}
}

TEST_F(FPlatformTest, LaunchingAnAddressRecordsItAndTheUnattendedSwitchIsRead)
{
	// Starts non-empty, so the check for an empty string below shows that LaunchURL cleared it.
	FString Error = TEXT("stale");
	FPlatformProcess::LaunchURL(TEXT("https://www.example.com/page"), nullptr, &Error);
	// Parameters are recorded after the address with one space between, and a null error pointer
	// is accepted. The first call passes null parameters and gets no trailing space.
	FPlatformProcess::LaunchURL(TEXT("https://www.example.com/"), TEXT("a=1"), nullptr);
	EXPECT_EQ(StandIn::GetLaunchedURLs(), TArray<FString>({TEXT("https://www.example.com/page"), TEXT("https://www.example.com/ a=1")}));
	EXPECT_TRUE(Error.IsEmpty());

	const struct
	{
		const TCHAR* CommandLine;
		bool bSet;
		// True when the switch stands as a whole word in either case, or when the flag is set. A
		// longer word that merely begins with the switch does not count.
		bool bUnattended;
	} Cases[] = {
		{TEXT(""), false, false},
		{TEXT("-unattended"), false, true},
		{TEXT("Map -Unattended -nosound"), false, true},
		{TEXT("-unattendedly"), false, false},
		{TEXT(""), true, true},
	};
	for (const auto& Case : Cases)
	{
		FCommandLine::Set(Case.CommandLine);
		StandIn::SetUnattended(Case.bSet);
		EXPECT_EQ(FApp::IsUnattended(), Case.bUnattended) << TCHAR_TO_UTF8(Case.CommandLine);
	}
	StandIn::SetUnattended(false);
	FCommandLine::Set(TEXT(""));
}
