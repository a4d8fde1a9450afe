// The names of quality levels, as the rendering facts and the first-launch quality give them.
#include "Project/ZQQuality.h"

#include "TavroSettingsProjectSettings.h"

namespace ZQQuality
{
	FString LevelName(int32 Level, int32 Count)
	{
		// The top level is tested before the table, so a short scale ends in "cinematic" too: with
		// a count of 3 the names are "low", "medium", "cinematic". With a count of 7, level 4 is
		// past the table and becomes "level4".
		if (Level >= Count - 1)
		{
			return TEXT("cinematic");
		}
		const TCHAR* const Names[] = {TEXT("low"), TEXT("medium"), TEXT("high"), TEXT("epic")};
		return Level >= 0 && Level < int32(UE_ARRAY_COUNT(Names)) ? FString(Names[Level]) : FString::Printf(TEXT("level%d"), Level);
	}

	FString FirstLaunchLevelName(const UTavroSettingsProjectSettings* Settings, bool bHandheld)
	{
		if (Settings == nullptr)
		{
			return FString();
		}
		// The handheld choice needs both a handheld and the project's switch for it; otherwise the
		// general choice applies.
		const ETavroFirstLaunchQuality Quality =
			bHandheld && Settings->bFirstLaunchQualityOnHandhelds ? Settings->FirstLaunchQualityOnHandhelds : Settings->FirstLaunchQuality;
		switch (Quality)
		{
		case ETavroFirstLaunchQuality::Low:
			return TEXT("low");
		case ETavroFirstLaunchQuality::Medium:
			return TEXT("medium");
		case ETavroFirstLaunchQuality::High:
			return TEXT("high");
		case ETavroFirstLaunchQuality::Epic:
			return TEXT("epic");
		case ETavroFirstLaunchQuality::Cinematic:
			return TEXT("cinematic");
		case ETavroFirstLaunchQuality::AutoDetect:
			return TEXT("auto");
		default:
			// A value outside the listed ones reads as empty, the same answer as for missing
			// settings.
			return FString();
		}
	}
}
