// The screen computation: what the adapter detects, the project's screen settings, the screen
// profile with its reason and the menu scale that follow from them.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsScreenTypes.h"

class UTavroSettingsProjectSettings;
struct FMonitorInfo;

// The project's screen settings as the computation takes them.
struct FZQScreenSettings
{
	bool bAdaptMenuToScreen = true;
	ETavroScreenProfile ScreenProfile = ETavroScreenProfile::Auto;
	int32 MinMenuHeightOnMonitors = 1080;
	// 0: no maximum.
	int32 MaxMenuHeightOnMonitors = 1440;
	float TVMenuScale = 1.45f;
	float HandheldMenuScale = 1.2f;
	bool bOpaqueBackdropOnHandhelds = true;
	bool bDetailsOnDemand = true;

	// The project's values; the built-in ones without project settings.
	static FZQScreenSettings FromProject(const UTavroSettingsProjectSettings* ProjectSettings);
	// Heights and scales brought into the ranges the computation supports.
	FZQScreenSettings Clamped() const;
};

// What the adapter detects about the screen the menus are shown on.
struct FZQDetectedScreen
{
	FIntPoint ViewportPixels = FIntPoint(1920, 1080);
	bool bExclusiveFullscreen = false;
	// Native height and display-rectangle height of the monitor under the window; 0 when unknown.
	int32 NativeHeight = 0;
	int32 DisplayHeight = 0;
	float OsScale = 1.0f;
	bool bOsScaleKnown = false;
	// 0 desktop, 1 console, 2 mobile.
	uint8 PlatformKind = 0;
	bool bSteamDeckGpu = false;
	bool bSteamDeckEnv = false;
	bool bSteamTenfootEnv = false;
	bool bHandheldDevice = false;
	// 0 unknown, 1 built-in panel, 2 external display.
	uint8 DisplayKind = 0;
	int32 DisplayCount = 1;
	ETavroScreenProfile OverrideProfile = ETavroScreenProfile::Auto;
	ETavroScreenProfile PlayerProfile = ETavroScreenProfile::Auto;
	float UiScale = 1.0f;
	// Safe-zone margins as fractions.
	float SafeLeft = 0.0f;
	float SafeTop = 0.0f;
	float SafeRight = 0.0f;
	float SafeBottom = 0.0f;
	float ProjectDpiScale = 1.0f;
};

// The monitors of the display metrics, looked up by desktop point.
struct FZQDisplayList
{
	const TArray<FMonitorInfo>& Monitors;

	// The monitor whose rectangle holds the point, else the last primary one, else 0; -1 without monitors.
	int32 FindMonitorAt(const FVector2D& Point) const;
};

namespace ZQScreen
{
	// "desktop", "monitor", "handheld", "tv", and "auto", "automatic" or nothing for Auto, ignoring
	// case and surrounding white space; any other text is Auto and not recognised.
	ETavroScreenProfile ParseProfileWord(const FString& Text, bool& bRecognised);
	// "desktop", "handheld", "tv", else "auto".
	const TCHAR* ProfileWord(ETavroScreenProfile Profile);
	// The records alike for the menus: the revision is not compared.
	bool Equals(const FTavroScreenInfo& A, const FTavroScreenInfo& B);
	// The profile the detection points to (never Auto), with the reason.
	ETavroScreenProfile DetectScreenType(const FZQDetectedScreen& Detected, FString& OutReason);
	// The profile in force, its source and the menu scale; the revision stays 0.
	FTavroScreenInfo MakeScreenInfo(const FZQDetectedScreen& Detected, const FZQScreenSettings& Settings);
	// The reference record of a runtime that serves no game screen.
	FTavroScreenInfo MakeReferenceScreenInfo(const FZQScreenSettings& Settings);
}
