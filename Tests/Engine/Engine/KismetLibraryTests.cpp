// The Blueprint libraries' platform queries: the windowed resolutions convenient on the primary
// display, and the cultures the game has localization data for.

#include "EngineTestHarness.h"
#include "GenericPlatform/GenericApplication.h"
#include "Kismet/KismetInternationalizationLibrary.h"
#include "Kismet/KismetSystemLibrary.h"
#include "StandIn/ApplicationCoreStandIn.h"
#include "StandIn/CoreStandIn.h"

class FKismetLibraryTest : public FEngineTest
{
};

// The sizes have to fit the work area, which is smaller than the monitor's rectangle. The third
// case shows it: the primary is 1280x800, yet 1024x768 is left out while 1280x720 stays, so more
// than 32 rows are taken from its height.
TEST_F(FKismetLibraryTest, ConvenientWindowedResolutionsFitThePrimaryDisplaysWorkArea)
{
	struct FCase
	{
		const char* Name;
		FPlatformRect PrimaryRect;
		bool bPrimaryFirst;
		bool bFound;
		const char* Sizes;
	};
	// The result tells whether a primary display was found, not whether any size fits it. The
	// 640x480 display therefore returns true with an empty list.
	const FCase Cases[] = {
		{"1080p with a task bar", FPlatformRect(0, 0, 1920, 1080), true, true, "800x600 1024x768 1280x720 1280x800 1366x768 1440x900 1600x900"},
		{"1440p", FPlatformRect(0, 0, 2560, 1440), true, true,
			"800x600 1024x768 1280x720 1280x800 1366x768 1440x900 1600x900 1680x1050 1920x1080 1920x1200"},
		{"the primary monitor listed second", FPlatformRect(1920, 0, 3200, 800), false, true, "800x600 1280x720"},
		{"smaller than any usual size", FPlatformRect(0, 0, 640, 480), true, true, ""},
	};
	for (const FCase& Case : Cases)
	{
		const FMonitorInfo Primary = StandIn::MakeMonitorInfo(TEXT("MON-P"), TEXT("Primary"), Case.PrimaryRect, true, 1);
		// The second monitor is 3840x2160, larger than each primary in the table. Picking the
		// monitor by position instead of by its primary flag would give a longer list when the
		// order is swapped.
		const FMonitorInfo Other = StandIn::MakeMonitorInfo(TEXT("MON-O"), TEXT("Other"), FPlatformRect(-3840, 0, 0, 2160), false, 2);
		StandIn::SetMonitors(Case.bPrimaryFirst ? TArray<FMonitorInfo>{Primary, Other} : TArray<FMonitorInfo>{Other, Primary});
		// The array starts with a 1x1 entry so that a call which appends without clearing first
		// would show up as an extra "1x1" in the text.
		TArray<FIntPoint> Resolutions = {FIntPoint(1, 1)};
		EXPECT_EQ(UKismetSystemLibrary::GetConvenientWindowedResolutions(Resolutions), Case.bFound) << Case.Name;
		FString Text;
		for (const FIntPoint& Size : Resolutions)
		{
			Text += FString::Printf(TEXT("%s%dx%d"), Text.IsEmpty() ? TEXT("") : TEXT(" "), Size.X, Size.Y);
		}
		EXPECT_FSTREQ(Text, UTF8_TO_TCHAR(Case.Sizes)) << Case.Name;
	}

	// Default metrics describe no primary display. The call must then return false and still empty
	// the array it was given.
	StandIn::SetDisplayMetrics(FDisplayMetrics());
	TArray<FIntPoint> None = {FIntPoint(1, 1)};
	EXPECT_FALSE(UKismetSystemLibrary::GetConvenientWindowedResolutions(None)) << "without a primary display";
	EXPECT_EQ(None.Num(), 0);
}

TEST_F(FKismetLibraryTest, LocalizedCulturesAreTheOnesTheGameHasDataFor)
{
	EXPECT_EQ(UKismetInternationalizationLibrary::GetLocalizedCultures(ELocalizationLoadFlags::Game).Num(), 0);
	// The names are not in alphabetical order, so the comparison also shows that the list keeps
	// the order in which they were set.
	StandIn::SetLocalizedCultureNames({TEXT("en"), TEXT("de"), TEXT("zh-Hans")});
	const TArray<FString> Expected = {TEXT("en"), TEXT("de"), TEXT("zh-Hans")};
	EXPECT_EQ(UKismetInternationalizationLibrary::GetLocalizedCultures(ELocalizationLoadFlags::Game), Expected);
}
