// The runtime's screen record: computed from what the screen adapter detects and the project's
// screen settings, reported, and announced when it changes.
#include "Runtime/ZQRuntime.h"

#include "Screen/ZQScreenAdapter.h"
#include "Screen/ZQScreenInfo.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <cmath>

// Combines what the adapter detects, the player's chosen profile and the project's screen settings
// into one record, then stores and announces it. UpdateScreen gathers the inputs and hands the
// record to ApplyScreenInfo, which compares it with the stored one and raises the revision when
// they differ. Commandlets and runtimes with a storage folder take a reference record, so the
// adapter is not asked there.
void FZQRuntime::UpdateScreen()
{
	const UTavroSettingsProjectSettings* ProjectSettings = Options.bIgnoreProject ? nullptr : GetDefault<UTavroSettingsProjectSettings>();
	const FZQScreenSettings Settings = FZQScreenSettings::FromProject(ProjectSettings).Clamped();
	if (Options.bCommandlet || HasStorageFolder())
	{
		ApplyScreenInfo(ZQScreen::MakeReferenceScreenInfo(Settings));
		return;
	}
	FZQDetectedScreen Detected = ScreenAdapter->Detect();
	for (const zq::Setting& Setting : GetModel().settings)
	{
		if (Setting.bind.kind == 1 && Setting.bind.name == "display.screen_profile")
		{
			const zq::Value Profile = SharedValues.Store->GetCurrentValue(Setting.id);
			if (Profile.kind == zq::ValueKind::String)
			{
				bool bRecognised = false;
				Detected.PlayerProfile = ZQScreen::ParseProfileWord(ZQText::ToFString(Profile.text), bRecognised);
			}
			// The first setting bound to this name ends the search, even when its value is not a
			// string and the detected profile stays as it was.
			break;
		}
	}
	Detected.UiScale = UiScale;
	ApplyScreenInfo(ZQScreen::MakeScreenInfo(Detected, Settings));
}

void FZQRuntime::ApplyScreenInfo(const FTavroScreenInfo& Info)
{
	const bool bSame = ZQScreen::Equals(Screen, Info);
	bLastScreenApplyChanged = !bSame;
	// The first call goes on even with an equal record, so the facts are updated and the record is
	// logged once.
	if (bSame && bScreenReported)
	{
		return;
	}
	const FTavroScreenInfo Previous = Screen;
	Screen = Info;
	Screen.Revision = bSame ? Previous.Revision : Previous.Revision + 1;
	UpdateScreenFacts();
	if (!Options.bCommandlet)
	{
		UE_LOG(LogTavroSettings, Log, TEXT("Screen: %s (%s), viewport %dx%d, OS scale %.2f (%s), menu scale %.2f%s, room %dx%d units, capped %s"), ZQScreen::ProfileWord(Screen.Profile),
			*Screen.Reason, Screen.ViewportPixels.X, Screen.ViewportPixels.Y, Screen.OsScale, Screen.bOsScaleKnown ? TEXT("known") : TEXT("unknown"), Screen.MenuScale,
			Screen.bAdaptive ? TEXT("") : TEXT(" (project DPI scale, adaptation off)"), int32(std::floor(Screen.LayoutSize.X + 0.5)), int32(std::floor(Screen.LayoutSize.Y + 0.5)),
			Screen.bCapped ? TEXT("yes") : TEXT("no"));
	}
	// Reported once: an equal record later, after a minor change too, says nothing new.
	bScreenReported = true;
	if (!bSame)
	{
		OnScreenChanged().Broadcast();
		// A new profile also counts as a change of values; a resize within the same profile raises
		// the screen event alone.
		if (Previous.Profile != Screen.Profile)
		{
			OnValuesChanged().Broadcast();
		}
	}
}
