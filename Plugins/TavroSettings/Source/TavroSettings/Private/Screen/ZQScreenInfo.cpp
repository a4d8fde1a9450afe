// The screen computation: profile words, the screen type a detection points to, and the screen
// record with its menu scale, layout size and safe margins.
#include "Screen/ZQScreenInfo.h"

#include "GenericPlatform/GenericApplication.h"
#include "TavroSettingsProjectSettings.h"

#include <cmath>
#include <limits>

namespace
{
	// The height the menus are designed for, and the smallest layout they may get.
	constexpr double DesignHeight = 1080.0;
	constexpr double MinLayoutWidth = 720.0;
	constexpr double MinLayoutHeight = 405.0;
	// This floor applies to the wanted scale only. The later fit to the smallest layout may still
	// go below it: 400x300 pixels end at 0.55.
	constexpr double MinMenuScale = 0.6666667;

	// The bound is inclusive, and a NaN on either side counts as not near.
	bool Near(double A, double B, double Tolerance)
	{
		return std::abs(A - B) <= Tolerance;
	}

	// Used ahead of a clamp, because a clamp's comparisons cannot be relied on to remove a NaN.
	double FiniteOr(double Value, double Fallback)
	{
		return std::isfinite(Value) ? Value : Fallback;
	}

	// The wanted scale of a handheld: the UI scale between 1 and 2 blends the handheld scale into 2.
	double HandheldWantedScale(double FillScale, double InterfaceSize, double HandheldScale)
	{
		if (InterfaceSize <= 1.0)
		{
			return FillScale * InterfaceSize * HandheldScale;
		}
		if (InterfaceSize < 2.0)
		{
			// Continuous at both ends: with a handheld scale of 1.2, size 1 gives 1.2, size 1.5
			// gives 0.5 * 0.8 + 1.2 = 1.6 and size 2 gives 2. The handheld enlargement fades out
			// instead of multiplying on top of a large interface size.
			return FillScale * ((InterfaceSize - 1.0) * (2.0 - HandheldScale) + HandheldScale);
		}
		return FillScale * InterfaceSize;
	}
}

// Values are copied as they stand. MakeScreenInfo does not clamp its settings either, so Clamped
// has to be applied in between when they may be out of range.
FZQScreenSettings FZQScreenSettings::FromProject(const UTavroSettingsProjectSettings* ProjectSettings)
{
	FZQScreenSettings Settings;
	if (ProjectSettings)
	{
		Settings.bAdaptMenuToScreen = ProjectSettings->bAdaptMenuToScreen;
		Settings.ScreenProfile = ProjectSettings->ScreenProfile;
		Settings.MinMenuHeightOnMonitors = ProjectSettings->MinMenuHeightOnMonitors;
		Settings.MaxMenuHeightOnMonitors = ProjectSettings->MaxMenuHeightOnMonitors;
		Settings.TVMenuScale = ProjectSettings->TVMenuScale;
		Settings.HandheldMenuScale = ProjectSettings->HandheldMenuScale;
		Settings.bOpaqueBackdropOnHandhelds = ProjectSettings->bOpaqueBackdropOnHandhelds;
		Settings.bDetailsOnDemand = ProjectSettings->bDetailsOnDemand;
	}
	return Settings;
}

FZQScreenSettings FZQScreenSettings::Clamped() const
{
	FZQScreenSettings Result = *this;
	Result.MinMenuHeightOnMonitors = FMath::Clamp(MinMenuHeightOnMonitors, 720, 1440);
	// Zero or less means no maximum. Otherwise the already clamped minimum wins over a lower
	// maximum: 1440 and 1200 become 1440 and 1440, so this line must follow the one above.
	Result.MaxMenuHeightOnMonitors = MaxMenuHeightOnMonitors > 0 ? FMath::Max(FMath::Clamp(MaxMenuHeightOnMonitors, 1080, 4320), Result.MinMenuHeightOnMonitors) : 0;
	// A NaN or infinite scale falls back to the built-in default rather than to an end of the
	// range.
	Result.TVMenuScale = std::isfinite(TVMenuScale) ? FMath::Clamp(TVMenuScale, 1.0f, 2.0f) : 1.45f;
	Result.HandheldMenuScale = std::isfinite(HandheldMenuScale) ? FMath::Clamp(HandheldMenuScale, 1.0f, 1.5f) : 1.2f;
	return Result;
}

int32 FZQDisplayList::FindMonitorAt(const FVector2D& Point) const
{
	const int32 Holding = Monitors.IndexOfByPredicate([&Point](const FMonitorInfo& Monitor) {
		const FPlatformRect& Rect = Monitor.DisplayRect;
		// Right and bottom edges are excluded, so with two monitors meeting at X = 1920 that point
		// belongs to the right one only.
		return Point.X >= Rect.Left && Point.X < Rect.Right && Point.Y >= Rect.Top && Point.Y < Rect.Bottom;
	});
	if (Holding != INDEX_NONE)
	{
		return Holding;
	}
	const int32 Primary = Monitors.FindLastByPredicate([](const FMonitorInfo& Monitor) { return Monitor.bIsPrimary; });
	if (Primary != INDEX_NONE)
	{
		return Primary;
	}
	return Monitors.Num() > 0 ? 0 : INDEX_NONE;
}

namespace ZQScreen
{
	ETavroScreenProfile ParseProfileWord(const FString& Text, bool& bRecognised)
	{
		const FString Word = Text.TrimStartAndEnd();
		bRecognised = true;
		if (Word.Equals(TEXT("desktop"), ESearchCase::IgnoreCase) || Word.Equals(TEXT("monitor"), ESearchCase::IgnoreCase))
		{
			return ETavroScreenProfile::Desktop;
		}
		if (Word.Equals(TEXT("handheld"), ESearchCase::IgnoreCase))
		{
			return ETavroScreenProfile::Handheld;
		}
		if (Word.Equals(TEXT("tv"), ESearchCase::IgnoreCase))
		{
			return ETavroScreenProfile::TV;
		}
		bRecognised = Word.IsEmpty() || Word.Equals(TEXT("auto"), ESearchCase::IgnoreCase) || Word.Equals(TEXT("automatic"), ESearchCase::IgnoreCase);
		return ETavroScreenProfile::Auto;
	}

	// Each word is one that ParseProfileWord reads back as the same profile, so keep the two in
	// step.
	const TCHAR* ProfileWord(ETavroScreenProfile Profile)
	{
		switch (Profile)
		{
		case ETavroScreenProfile::Desktop:
			return TEXT("desktop");
		case ETavroScreenProfile::Handheld:
			return TEXT("handheld");
		case ETavroScreenProfile::TV:
			return TEXT("tv");
		default:
			return TEXT("auto");
		}
	}

	bool Equals(const FTavroScreenInfo& A, const FTavroScreenInfo& B)
	{
		constexpr double ScaleTolerance = 0.001;
		constexpr double UnitTolerance = 0.5;
		// Discrete fields and the pixel size must match exactly, while scales and layout units may
		// differ by rounding. A field added to the record needs a term here, or a change in it
		// alone goes unnoticed.
		return A.Profile == B.Profile && A.Source == B.Source && A.Reason.Equals(B.Reason, ESearchCase::CaseSensitive) && A.ViewportPixels == B.ViewportPixels
			&& A.bOsScaleKnown == B.bOsScaleKnown && Near(A.OsScale, B.OsScale, ScaleTolerance) && Near(A.PixelsPerScaledPixel, B.PixelsPerScaledPixel, ScaleTolerance)
			&& Near(A.FillScale, B.FillScale, ScaleTolerance) && Near(A.BaseScale, B.BaseScale, ScaleTolerance) && Near(A.InterfaceSize, B.InterfaceSize, ScaleTolerance)
			&& Near(A.MenuScale, B.MenuScale, ScaleTolerance) && Near(A.LayoutSize.X, B.LayoutSize.X, UnitTolerance) && Near(A.LayoutSize.Y, B.LayoutSize.Y, UnitTolerance)
			&& Near(A.StageMax.X, B.StageMax.X, UnitTolerance) && Near(A.StageMax.Y, B.StageMax.Y, UnitTolerance) && Near(A.SafeMargin.Left, B.SafeMargin.Left, UnitTolerance)
			&& Near(A.SafeMargin.Top, B.SafeMargin.Top, UnitTolerance) && Near(A.SafeMargin.Right, B.SafeMargin.Right, UnitTolerance)
			&& Near(A.SafeMargin.Bottom, B.SafeMargin.Bottom, UnitTolerance) && A.bAdaptive == B.bAdaptive && A.bCapped == B.bCapped && A.bOpaqueBackdrop == B.bOpaqueBackdrop
			&& A.bDetailsOnDemand == B.bDetailsOnDemand;
	}

	// The first matching rule wins, so the order of the checks is part of the result: platform
	// first, then Steam Deck, other handhelds, the Steam TV mode and finally the desktop default.
	ETavroScreenProfile DetectScreenType(const FZQDetectedScreen& Detected, FString& OutReason)
	{
		if (Detected.PlatformKind == 1)
		{
			OutReason = TEXT("console");
			return ETavroScreenProfile::TV;
		}
		if (Detected.PlatformKind == 2)
		{
			OutReason = TEXT("mobile platform");
			return ETavroScreenProfile::Handheld;
		}
		// The smaller of the known heights decides: a 1080-line viewport on an 800-line display
		// counts as 800. With neither known, Lines keeps the maximum value and fails each "at most
		// 800" test below.
		int32 Lines = std::numeric_limits<int32>::max();
		for (const int32 Height : {Detected.ViewportPixels.Y, Detected.DisplayHeight})
		{
			if (Height > 0)
			{
				Lines = FMath::Min(Lines, Height);
			}
		}
		constexpr int32 HandheldLines = 800;
		if (Detected.bSteamDeckGpu)
		{
			const bool bBuiltIn = Lines <= HandheldLines;
			OutReason = bBuiltIn ? TEXT("Steam Deck, built-in display") : TEXT("Steam Deck, external display");
			return bBuiltIn ? ETavroScreenProfile::Handheld : ETavroScreenProfile::TV;
		}
		// Unlike the GPU match, the environment variable settles nothing on a taller screen; the
		// later rules then decide. Lines is a real height here, since the unknown value is far
		// above 800.
		if (Detected.bSteamDeckEnv && Lines <= HandheldLines)
		{
			OutReason = FString::Printf(TEXT("SteamDeck=1, %d lines"), Lines);
			return ETavroScreenProfile::Handheld;
		}
		if (Detected.bHandheldDevice && Detected.DisplayKind == 1)
		{
			OutReason = TEXT("handheld PC, built-in display");
			return ETavroScreenProfile::Handheld;
		}
		// An unknown display kind is taken as the built-in panel only when there is no second
		// display it could be confused with.
		if (Detected.bHandheldDevice && Detected.DisplayKind == 0 && Detected.DisplayCount <= 1)
		{
			OutReason = TEXT("handheld PC, single display");
			return ETavroScreenProfile::Handheld;
		}
		// Checked after the built-in handheld cases, so a handheld played on its own panel stays
		// Handheld even with this variable set.
		if (Detected.bSteamTenfootEnv)
		{
			OutReason = TEXT("SteamTenfoot=1");
			return ETavroScreenProfile::TV;
		}
		if (Detected.bHandheldDevice)
		{
			OutReason = Detected.DisplayKind == 2 ? TEXT("handheld PC, external display") : TEXT("handheld PC, several displays");
		}
		else
		{
			OutReason = TEXT("default");
		}
		return ETavroScreenProfile::Desktop;
	}

	FTavroScreenInfo MakeScreenInfo(const FZQDetectedScreen& Detected, const FZQScreenSettings& Settings)
	{
		FTavroScreenInfo Info;
		// Precedence is override, project, player, detection; Auto at one level passes the choice
		// to the next. The player's choice counts only on desktop platforms and only while the
		// menu adapts to the screen.
		if (Detected.OverrideProfile != ETavroScreenProfile::Auto)
		{
			Info.Profile = Detected.OverrideProfile;
			Info.Source = ETavroScreenProfileSource::Override;
			Info.Reason = TEXT("TavroSettings.Screen.Profile");
		}
		else if (Settings.ScreenProfile != ETavroScreenProfile::Auto)
		{
			Info.Profile = Settings.ScreenProfile;
			Info.Source = ETavroScreenProfileSource::Project;
			Info.Reason = TEXT("Project Settings");
		}
		else if (Detected.PlayerProfile != ETavroScreenProfile::Auto && Detected.PlatformKind == 0 && Settings.bAdaptMenuToScreen)
		{
			Info.Profile = Detected.PlayerProfile;
			Info.Source = ETavroScreenProfileSource::Player;
			Info.Reason = TEXT("Screen Type");
		}
		else
		{
			Info.Profile = DetectScreenType(Detected, Info.Reason);
			Info.Source = ETavroScreenProfileSource::Detected;
		}

		// At least one pixel each way, because the height is a divisor below and a minimised
		// window may report zero.
		const int32 Width = FMath::Max(Detected.ViewportPixels.X, 1);
		const int32 Height = FMath::Max(Detected.ViewportPixels.Y, 1);
		Info.ViewportPixels = FIntPoint(Width, Height);
		Info.OsScale = std::isfinite(Detected.OsScale) && Detected.OsScale > 0.0f ? Detected.OsScale : 1.0f;
		Info.bOsScaleKnown = Detected.bOsScaleKnown;
		Info.bAdaptive = Settings.bAdaptMenuToScreen;
		Info.bDetailsOnDemand = Settings.bDetailsOnDemand;

		const double InterfaceSize = FMath::Clamp(FiniteOr(Detected.UiScale, 1.0), 0.5, 3.0);
		const double FillScale = Height / DesignHeight;
		// In exclusive fullscreen the monitor scales the picture: a pixel of ours covers more of its pixels.
		const double MonitorPixelsPerPixel = Detected.bExclusiveFullscreen && Detected.NativeHeight > 0 ? double(Detected.NativeHeight) / Height : 1.0;
		// Example: 1080 rendered lines on a 2160-line monitor give 2 monitor pixels per pixel, so
		// an OS scale of 1.5 becomes 0.75 of our pixels.
		const double PixelsPerScaledPixel = Info.OsScale / FMath::Max(MonitorPixelsPerPixel, 0.01);
		Info.InterfaceSize = float(InterfaceSize);
		Info.FillScale = float(FillScale);
		Info.PixelsPerScaledPixel = float(PixelsPerScaledPixel);

		double MenuScale = FillScale;
		if (Settings.bAdaptMenuToScreen)
		{
			double BaseScale = FillScale;
			double Wanted = 0.0;
			if (Info.Profile == ETavroScreenProfile::Handheld)
			{
				BaseScale = FillScale * Settings.HandheldMenuScale;
				Wanted = HandheldWantedScale(FillScale, InterfaceSize, Settings.HandheldMenuScale);
			}
			else
			{
				if (Info.Profile == ETavroScreenProfile::TV)
				{
					BaseScale = FillScale * Settings.TVMenuScale;
				}
				else if (Info.bOsScaleKnown)
				{
					// On a monitor the menu keeps a physical size between the project's two heights.
					const double AtLeast = Settings.MinMenuHeightOnMonitors * PixelsPerScaledPixel / DesignHeight;
					// The maximum only ever shrinks the menu below filling the height; it never
					// enlarges it.
					const double AtMost = Settings.MaxMenuHeightOnMonitors > 0 ? FMath::Min(FillScale, Settings.MaxMenuHeightOnMonitors * PixelsPerScaledPixel / DesignHeight) : FillScale;
					// The minimum wins. With the default heights and an OS scale of 1, 2160 lines
					// give min(2, 1.333) = 1.333, while a 720-line window gives max(0.667, 1) = 1,
					// larger than its fill scale.
					BaseScale = FMath::Max(AtMost, AtLeast);
				}
				Wanted = InterfaceSize * BaseScale;
			}
			Wanted = FMath::Max(Wanted, MinMenuScale);
			// Scales are rounded to hundredths, but one within 0.1 percent of filling stays exact.
			// At 1440 lines, 1.3333 keeps the layout 1080 units high; rounded to 1.33 it would be
			// about 1082.7 and count as capped.
			MenuScale = Near(Wanted, FillScale, 0.001 * FillScale) ? FillScale : std::floor(Wanted * 100.0 + 0.5) / 100.0;
			// The largest scale at which both layout sides still reach their minimum.
			const double Limit = FMath::Min(Width / MinLayoutWidth, Height / MinLayoutHeight);
			if (Limit < MenuScale)
			{
				// Rounded down, since rounding up would push the layout under its minimum:
				// 1280x720 has a limit of 1.7778, which becomes 1.77 and a layout of about
				// 723x407. The 0.001 keeps a limit that falls just short of a whole hundredth
				// through floating-point error.
				MenuScale = std::floor(Limit * 100.0 + 0.001) / 100.0;
			}
			// A viewport a few pixels wide rounds down to 0 above, and a menu scale must stay
			// positive.
			MenuScale = FMath::Max(MenuScale, 0.01);
			Info.BaseScale = float(BaseScale);
			Info.bOpaqueBackdrop = Info.Profile == ETavroScreenProfile::Handheld && Settings.bOpaqueBackdropOnHandhelds;
		}
		else
		{
			// Without adaptation the project's DPI scale is taken unrounded, and neither the
			// interface size nor the smallest layout affects it.
			MenuScale = std::isfinite(Detected.ProjectDpiScale) && Detected.ProjectDpiScale > 0.0f ? Detected.ProjectDpiScale : FillScale;
			Info.BaseScale = float(MenuScale);
		}
		Info.MenuScale = float(MenuScale);

		// Derived from the stored float rather than the double, so the layout size matches the
		// scale that readers of the record see.
		const double UnitsPerPixel = 1.0 / FMath::Max(double(Info.MenuScale), 0.01);
		Info.LayoutSize = FVector2D(Width * UnitsPerPixel, Height * UnitsPerPixel);
		Info.StageMax = FVector2D(1920.0, 1080.0);
		// Capped means the menu no longer fills the height: 2160 lines at scale 1.33 are about
		// 1624 units, well over 1080. The half unit absorbs rounding.
		Info.bCapped = Height * UnitsPerPixel > DesignHeight + 0.5;
		// Safe-zone fractions refer to half the screen: 0.1 on the left of a 1920-unit layout is
		// 96 units, not 192.
		const double HalfWidth = Info.LayoutSize.X / 2.0;
		const double HalfHeight = Info.LayoutSize.Y / 2.0;
		Info.SafeMargin = FMargin(float(FMath::Clamp(double(Detected.SafeLeft), 0.0, 1.0) * HalfWidth), float(FMath::Clamp(double(Detected.SafeTop), 0.0, 1.0) * HalfHeight),
			float(FMath::Clamp(double(Detected.SafeRight), 0.0, 1.0) * HalfWidth), float(FMath::Clamp(double(Detected.SafeBottom), 0.0, 1.0) * HalfHeight));
		return Info;
	}
}

// No detection runs here; the fields not set below keep the record's own defaults.
FTavroScreenInfo ZQScreen::MakeReferenceScreenInfo(const FZQScreenSettings& Settings)
{
	FTavroScreenInfo Info;
	Info.Profile = ETavroScreenProfile::Desktop;
	Info.Source = ETavroScreenProfileSource::Detected;
	Info.Reason = TEXT("1920x1080 reference");
	Info.bOsScaleKnown = false;
	Info.bDetailsOnDemand = Settings.bDetailsOnDemand;
	return Info;
}
