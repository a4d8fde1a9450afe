// The accessibility and language drivers on the stand-in's Slate renderer, safe zone, interface
// settings, engine and cultures: colour vision with its strength, subtitles, the menus' two flags,
// UI scale, safe zone, screen profile, the culture list and switch, and what Detach gives back.
#include "CoreGlobals.h"
#include "Drivers/ZQAccessibilityDrivers.h"
#include "Drivers/ZQBuiltinDrivers.h"
#include "Drivers/ZQSettingDriver.h"
#include "Engine/Engine.h"
#include "Engine/UserInterfaceSettings.h"
#include "Framework/Application/SlateApplication.h"
#include "Internationalization/Internationalization.h"
#include "Misc/ConfigCacheIni.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/SlateCoreStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "Widgets/Layout/SSafeZone.h"
#include "ZQModel.h"

#include <limits>

namespace
{
	const char* const AccessRecipe = "page access \"Accessibility\" {\n"
									 "  choice vision \"Colour vision\" {\n    bind driver access.colorblind\n    default off\n"
									 "    options {\n      off \"Off\"\n      deuteranopia \"D\"\n      protanopia \"P\"\n      tritanopia \"T\"\n    }\n  }\n"
									 "  slider strength \"Strength\" {\n    bind driver access.colorblind_strength\n    range 0 .. 1\n    default 1\n  }\n"
									 "  toggle subtitles \"Subtitles\" {\n    bind driver access.subtitles\n  }\n"
									 "  toggle motion \"Reduce motion\" {\n    bind driver access.reduce_motion\n  }\n"
									 "  toggle contrast \"High contrast\" {\n    bind driver access.high_contrast\n  }\n"
									 "  slider scale \"UI scale\" {\n    bind driver display.ui_scale\n    range 0.5 .. 3\n    default 1\n  }\n"
									 "  slider safe \"Safe zone\" {\n    bind driver display.safe_zone\n    range 0.5 .. 1\n    default 1\n  }\n"
									 "  choice screen \"Screen\" {\n    bind driver display.screen_profile\n    default auto\n"
									 "    options {\n      auto \"Auto\"\n      tv \"TV\"\n    }\n  }\n"
									 "  choice language \"Language\" {\n    bind driver locale.culture\n    options from cultures\n  }\n"
									 "}\n";

	// What the renderer was last told, independent of what a driver remembers. Needs
	// FSlateApplication::Create to have run.
	StandIn::FColorVisionState RendererState()
	{
		return StandIn::GetColorVisionState(*FSlateApplication::Get().GetRenderer());
	}

	// One string per option, its id and its quoted label, so that a whole list can be compared at
	// once, order included.
	TArray<FString> OptionRows(const TArray<FZQDriverOption>& Options)
	{
		TArray<FString> Rows;
		for (const FZQDriverOption& Option : Options)
		{
			Rows.Add(Option.Id + TEXT(" \"") + Option.Label.ToString() + TEXT("\""));
		}
		return Rows;
	}
}

class FTavroAccessibilityDriverTest : public FTavroRuntimeTest
{
protected:
	static TSharedRef<FZQRuntime> StartRuntime(const FZQRuntimeOptions& Options = FZQRuntimeOptions())
	{
		TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
		// A runtime with its own storage folder gets the accessibility drivers registered here,
		// ahead of the recipe whose settings are bound to them and ahead of Start.
		if (Options.StorageFolder.Len() > 0)
		{
			ZQBuiltinDrivers::RegisterAccessibility(*Runtime);
		}
		// An EXPECT and not an ASSERT, because a fatal assertion returns without a value and this
		// function has to return the runtime.
		EXPECT_TRUE(UseRecipe(*Runtime, AccessRecipe));
		Runtime->Start();
		return Runtime;
	}
};

TEST_F(FTavroAccessibilityDriverTest, SeverityIsHalfOfTwentyTimesTheStrengthRoundedToEven)
{
	struct FCase
	{
		float Strength;
		int32 Severity;
	};
	// The results are ten times the strength, rounded to the nearest whole number with halves
	// going up: 0.74 gives 7.4 and so 7, 0.025 gives 0.25 and so 0. The halves are the telling
	// cases: 0.05 gives 0.5 and so 1, where rounding 0.5 itself to even would give 0; 0.15 gives
	// 1.5 and so 2.
	const FCase Cases[] = {{1.0f, 10}, {0.5f, 5}, {0.05f, 1}, {0.3f, 3}, {0.15f, 2}, {0.74f, 7}, {0.025f, 0}, {0.0f, 0}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Strength);
		EXPECT_EQ(FZQColorVision::SeverityOf(Case.Strength), Case.Severity);
	}
}

TEST_F(FTavroAccessibilityDriverTest, ColourVisionAndStrengthFollowEachOthersSettingAndDetachRestoresNormalVision)
{
	FSlateApplication::Create();
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	struct FStep
	{
		const char* SettingId;
		zq::Value Value;
		// The store holds a valid value before the driver applies it, as the runtime's apply path does.
		bool bStored;
		EColorVisionDeficiency Type;
		int32 Severity;
		const char* Word;
		double Strength;
	};
	// The steps build on one another and cannot be reordered. The third applies 1.7 without
	// storing it: it is held to 1.0, severity 10, while the store keeps 0.3. The next vision step
	// takes the strength from the store again, so 0.3 is read back, and severity is 3 once a
	// deficiency is chosen.
	const FStep Steps[] = {
		// A strength while colour vision is off changes no colours.
		{"access.strength", zq::Value::FromNumber(0.3), true, EColorVisionDeficiency::NormalVision, 0, "off", 0.3},
		{"access.vision", zq::Value::FromString("protanopia"), true, EColorVisionDeficiency::Protanope, 3, "protanopia", 0.3},
		{"access.strength", zq::Value::FromNumber(1.7), false, EColorVisionDeficiency::Protanope, 10, "protanopia", 1.0},
		// The words are exact; anything else is off. The strength comes from its setting again.
		{"access.vision", zq::Value::FromString("Protanopia"), false, EColorVisionDeficiency::NormalVision, 0, "off", 0.3},
		{"access.vision", zq::Value::FromString("purple"), false, EColorVisionDeficiency::NormalVision, 0, "off", 0.3},
		{"access.vision", zq::Value::FromString("tritanopia"), true, EColorVisionDeficiency::Tritanope, 3, "tritanopia", 0.3},
		{"access.vision", zq::Value::FromString("deuteranopia"), true, EColorVisionDeficiency::Deuteranope, 3, "deuteranopia", 0.3},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Value.ToText());
		if (Step.bStored)
		{
			Runtime->GetSharedStore()->SetValue(Step.SettingId, Step.Value, true);
		}
		EXPECT_TRUE(ApplySetting(*Runtime, Step.SettingId, Step.Value));
		const StandIn::FColorVisionState State = RendererState();
		EXPECT_EQ(State.Type, Step.Type);
		EXPECT_EQ(State.Severity, Step.Severity);
		// Correction stays switched on even with normal vision, where severity 0 leaves nothing to
		// correct.
		EXPECT_TRUE(State.bCorrectDeficiency);
		EXPECT_FALSE(State.bShowCorrectionWithDeficiency);
		EXPECT_EQ(ReadSetting(*Runtime, "access.vision").text, Step.Word);
		EXPECT_NEAR(ReadSetting(*Runtime, "access.strength").number, Step.Strength, 1e-6);
	}

	// Shutting down detaches the drivers. The last step left the renderer at Deuteranope with
	// severity 3, so the normal vision below must come from the detach.
	Runtime->Shutdown();
	EXPECT_EQ(RendererState().Type, EColorVisionDeficiency::NormalVision);
	EXPECT_EQ(RendererState().Severity, 0);
	EXPECT_TRUE(RendererState().bCorrectDeficiency);
}

TEST_F(FTavroAccessibilityDriverTest, StrengthReadsTheStoredValueUntilColourVisionIsAppliedAndHostsLeaveTheRendererAlone)
{
	FSlateApplication::Create();
	FZQRuntimeOptions Host;
	// The folder is what makes this runtime a host in these tests; StartRuntime then registers the
	// drivers for it.
	Host.StorageFolder = TEXT("Host");
	const TSharedRef<FZQRuntime> Runtime = StartRuntime(Host);
	Runtime->GetSharedStore()->SetValue("access.strength", zq::Value::FromNumber(0.4), true);
	// No vision was applied yet, so the stored double comes back as it is. The tolerance is tight
	// enough to tell: 0.4 passed through a float would already be off by about 6e-9.
	EXPECT_NEAR(ReadSetting(*Runtime, "access.strength").number, 0.4, 1e-9);

	// The values are kept, the renderer is not told.
	Runtime->GetSharedStore()->SetValue("access.vision", zq::Value::FromString("tritanopia"), true);
	EXPECT_TRUE(ApplySetting(*Runtime, "access.vision", zq::Value::FromString("tritanopia")));
	Runtime->GetSharedStore()->SetValue("access.strength", zq::Value::FromNumber(0.6), true);
	EXPECT_TRUE(ApplySetting(*Runtime, "access.strength", zq::Value::FromNumber(0.6)));
	EXPECT_EQ(ReadSetting(*Runtime, "access.vision").text, "tritanopia");
	EXPECT_NEAR(ReadSetting(*Runtime, "access.strength").number, 0.6, 1e-6);
	// Counts from the creation of the renderer, so neither the start nor the two applied values
	// may have reached it.
	EXPECT_EQ(RendererState().NumCalls, 0);
}

TEST_F(FTavroAccessibilityDriverTest, SubtitlesSetTheEnginesFlagAndTheMenuFlagsBecomeFacts)
{
	// Made without StartRuntime, because the first read has to happen before there is an engine,
	// and the start only after StartGame has created one.
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	ASSERT_TRUE(UseRecipe(*Runtime, AccessRecipe));
	// Without an engine subtitles read as on.
	EXPECT_TRUE(ReadSetting(*Runtime, "access.subtitles").boolean);
	// Put in the store before Start, as a value saved by an earlier session would be.
	Runtime->GetSharedStore()->SetValue("access.contrast", zq::Value::FromBool(true), true);
	StartGame(1);
	// The start applies the saved flag; the tick after it keeps it.
	Runtime->Start();
	EXPECT_TRUE(Runtime->GetFacts().FindRef(TEXT("access.high_contrast")).boolean);
	Tick();
	EXPECT_TRUE(Runtime->GetFacts().FindRef(TEXT("access.high_contrast")).boolean);
	EXPECT_TRUE(ReadSetting(*Runtime, "access.contrast").boolean);

	struct FCase
	{
		const char* SettingId;
		zq::Value Value;
		bool bSubtitles;
		bool bReduceMotion;
		bool bHighContrast;
	};
	// Each case changes one flag and expects the other two as the case before left them; high
	// contrast begins as true from the store. The third case passes a number to a toggle, and 0.0
	// counts as false.
	const FCase Cases[] = {
		{"access.subtitles", zq::Value::FromBool(false), false, false, true},
		{"access.motion", zq::Value::FromBool(true), false, true, true},
		{"access.contrast", zq::Value::FromNumber(0.0), false, true, false},
		{"access.subtitles", zq::Value::FromBool(true), true, true, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.SettingId);
		EXPECT_TRUE(ApplySetting(*Runtime, Case.SettingId, Case.Value));
		EXPECT_EQ(bool(GEngine->bSubtitlesEnabled), Case.bSubtitles);
		EXPECT_EQ(ReadSetting(*Runtime, "access.subtitles").boolean, Case.bSubtitles);
		EXPECT_EQ(ReadSetting(*Runtime, "access.motion").boolean, Case.bReduceMotion);
		EXPECT_EQ(ReadSetting(*Runtime, "access.contrast").boolean, Case.bHighContrast);
		EXPECT_EQ(Runtime->GetFacts().FindRef(TEXT("access.reduce_motion")).boolean, Case.bReduceMotion);
		EXPECT_EQ(Runtime->GetFacts().FindRef(TEXT("access.high_contrast")).boolean, Case.bHighContrast);
	}
}

TEST_F(FTavroAccessibilityDriverTest, UiScaleScalesTheEnginesScaleFoundAtAttachAndTheMenusFollowEvenForAHost)
{
	FSlateApplication::Create();
	UUserInterfaceSettings* Settings = GetMutableDefault<UUserInterfaceSettings>();
	// Set before the runtime starts, since the driver takes the scale it finds when it attaches as
	// its base. A base other than 1 shows that the setting multiplies the scale and does not
	// replace it.
	Settings->ApplicationScale = 1.25f;
	struct FCase
	{
		double Value;
		float Scale;
	};
	// Values are held to 0.5 .. 3 and a NaN counts as 1: 4.0 becomes 3.0 and gives an engine scale
	// of 1.25 * 3 = 3.75, while 0.2 becomes 0.5 and gives 0.625. Each product starts from 1.25
	// again and not from the case before, or the scales would pile up.
	const FCase Cases[] = {{4.0, 3.0f}, {0.2, 0.5f}, {1.5, 1.5f}, {std::numeric_limits<double>::quiet_NaN(), 1.0f}};
	{
		const TSharedRef<FZQRuntime> Runtime = StartRuntime();
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Value);
			// Taken before the value is applied, as other work may have invalidated the widgets
			// already. Each new scale must invalidate them exactly once.
			const int32 Invalidations = StandIn::GetNumInvalidateAllWidgets(FSlateApplication::Get());
			EXPECT_TRUE(ApplySetting(*Runtime, "access.scale", zq::Value::FromNumber(Case.Value)));
			EXPECT_EQ(Settings->ApplicationScale, 1.25f * Case.Scale);
			EXPECT_EQ(Runtime->GetScreenUiScale(), Case.Scale);
			EXPECT_EQ(ReadSetting(*Runtime, "access.scale").number, double(Case.Scale));
			EXPECT_EQ(StandIn::GetNumInvalidateAllWidgets(FSlateApplication::Get()), Invalidations + 1);
		}
		Runtime->Shutdown();
		// Detaching gives back the scale found at attach, which also leaves the host part below
		// its starting value of 1.25.
		EXPECT_EQ(Settings->ApplicationScale, 1.25f);
	}

	FZQRuntimeOptions Host;
	Host.StorageFolder = TEXT("Host");
	const TSharedRef<FZQRuntime> Runtime = StartRuntime(Host);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value);
		EXPECT_TRUE(ApplySetting(*Runtime, "access.scale", zq::Value::FromNumber(Case.Value)));
		// The engine's scale belongs to the whole process, so a host leaves it alone, while its
		// own menus still get the held value.
		EXPECT_EQ(Settings->ApplicationScale, 1.25f);
		EXPECT_EQ(Runtime->GetScreenUiScale(), Case.Scale);
	}
}

TEST_F(FTavroAccessibilityDriverTest, SafeZoneSetsAMarginOnEverySideAndTheWholeScreenRestoresTheGlobalScale)
{
	FSlateApplication::Create();
	// Set before the runtime starts, as this is the value the driver has to give back later.
	SSafeZone::SetGlobalSafeZoneScale(0.8f);
	// A safe zone the game set before reads back as its share of the screen.
	FSlateApplication::Get().SetCustomSafeZone(FMargin(0.2f));
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	// A margin of 0.2 reads as 1 - 0.2 = 0.8 although no setting was applied yet.
	EXPECT_NEAR(ReadSetting(*Runtime, "access.safe").number, 0.8, 1e-6);

	struct FCase
	{
		double Value;
		bool bCustom;
		float Margin;
		float GlobalScale;
		double Read;
	};
	// The margin is 1 minus the held value: 0.9 gives 0.1, and 0.3 is held to 0.5 and gives 0.5.
	// While a custom zone is set the global scale is 1, so that the two do not shrink the screen
	// twice. 0.999 already counts as the whole screen: the zone is dropped and the global 0.8
	// returns, yet the value reads back as 0.999. The 0.95 between the two whole-screen cases
	// checks the change in both directions.
	const FCase Cases[] = {
		{0.9, true, 0.1f, 1.0f, 0.9},
		{0.3, true, 0.5f, 1.0f, 0.5},
		{0.999, false, 0.0f, 0.8f, 0.999},
		{0.95, true, 0.05f, 1.0f, 0.95},
		{1.2, false, 0.0f, 0.8f, 1.0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value);
		EXPECT_TRUE(ApplySetting(*Runtime, "access.safe", zq::Value::FromNumber(Case.Value)));
		EXPECT_EQ(FSlateApplication::Get().IsCustomSafeZoneSet(), Case.bCustom);
		if (Case.bCustom)
		{
			const FMargin& Margin = FSlateApplication::Get().GetCustomSafeZone();
			EXPECT_NEAR(Margin.Left, Case.Margin, 1e-6);
			EXPECT_NEAR(Margin.Top, Case.Margin, 1e-6);
			EXPECT_NEAR(Margin.Right, Case.Margin, 1e-6);
			EXPECT_NEAR(Margin.Bottom, Case.Margin, 1e-6);
		}
		EXPECT_EQ(SSafeZone::GetGlobalSafeZoneScale(), TOptional<float>(Case.GlobalScale));
		EXPECT_NEAR(ReadSetting(*Runtime, "access.safe").number, Case.Read, 1e-6);
	}

	// The last case left no custom zone, so one is set again to give Shutdown something to undo.
	EXPECT_TRUE(ApplySetting(*Runtime, "access.safe", zq::Value::FromNumber(0.7)));
	Runtime->Shutdown();
	EXPECT_FALSE(FSlateApplication::Get().IsCustomSafeZoneSet());
	EXPECT_EQ(SSafeZone::GetGlobalSafeZoneScale(), TOptional<float>(0.8f));
}

TEST_F(FTavroAccessibilityDriverTest, TheScreenProfileIsThePlayersOnlyWhereTheProjectAdaptsAndFixesNone)
{
	UTavroSettingsProjectSettings* ProjectSettings = GetMutableDefault<UTavroSettingsProjectSettings>();
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	struct FCase
	{
		bool bAdapt;
		ETavroScreenProfile Profile;
		bool bAvailable;
	};
	// The player may choose only in the first case. In the second the project has fixed the
	// profile to TV, and in the third the menus do not adapt to the screen, so a choice would have
	// no effect.
	const FCase Cases[] = {
		{true, ETavroScreenProfile::Auto, true},
		{true, ETavroScreenProfile::TV, false},
		{false, ETavroScreenProfile::Auto, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int32(Case.Profile));
		// Changed while the runtime is running: availability is worked out from the project
		// settings at each question, not once at the start.
		ProjectSettings->bAdaptMenuToScreen = Case.bAdapt;
		ProjectSettings->ScreenProfile = Case.Profile;
		EXPECT_EQ(SettingDriver(*Runtime, "access.screen").IsAvailable(SettingContext(*Runtime, "access.screen")), Case.bAvailable);
	}
	// These settings are a shared default object, so the values changed by the loop would
	// otherwise last beyond this test.
	ProjectSettings->bAdaptMenuToScreen = true;
	ProjectSettings->ScreenProfile = ETavroScreenProfile::Auto;

	EXPECT_EQ(ReadSetting(*Runtime, "access.screen").text, "auto");
	Runtime->GetSharedStore()->SetValue("access.screen", zq::Value::FromString("tv"), true);
	// Read straight from the store, before any value was applied to the driver.
	EXPECT_EQ(ReadSetting(*Runtime, "access.screen").text, "tv");
	EXPECT_TRUE(ApplySetting(*Runtime, "access.screen", zq::Value::FromString("tv")));
}

TEST_F(FTavroAccessibilityDriverTest, TheCultureListComesFromTheGamesCulturesElseFromTheProjectsCatalogs)
{
	// The three catalogs differ in where the culture comes from. francais.po is listed as "fr", so
	// the Language header wins over the file name. pt_BR.po has no such header, so its file name
	// is used, with the underscore turned into a hyphen: "pt-BR". English is in the expected list
	// although it has no catalog here.
	WriteProjectFile(TEXT("Config/TavroSettings/loc/de.po"), TEXT("msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\nmsgctxt \"ui:ok\"\nmsgid \"OK\"\nmsgstr \"OK\"\n"));
	WriteProjectFile(TEXT("Config/TavroSettings/loc/francais.po"), TEXT("msgid \"\"\nmsgstr \"\"\n\"Language: fr\\n\"\n"));
	WriteProjectFile(TEXT("Config/TavroSettings/loc/pt_BR.po"), TEXT("msgid \"\"\nmsgstr \"\"\n"));
	struct FCase
	{
		const char* Name;
		TArray<FString> GameCultures;
		TArray<FString> Options;
		bool bSwitch;
	};
	// The game's own cultures replace the catalogs entirely, even if there is only one. The list
	// is sorted, and a repeat is found regardless of case: fr, de, FR, xx becomes de, fr, xx. A
	// single culture leaves nothing to switch to, so the fact is false.
	const FCase Cases[] = {
		{"catalogs", {},
			{TEXT("de \"Deutsch\""), TEXT("en \"English\""), TEXT("fr \"Français\""), TEXT("pt-BR \"Português (Brasil)\"")}, true},
		{"game cultures, repeats dropped", {TEXT("fr"), TEXT("de"), TEXT("FR"), TEXT("xx")},
			{TEXT("de \"Deutsch\""), TEXT("fr \"Français\""), TEXT("xx \"Xx\"")}, true},
		{"one game culture", {TEXT("en")}, {TEXT("en \"English\"")}, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StandIn::SetLocalizedCultureNames(Case.GameCultures);
		const TSharedRef<FZQRuntime> Runtime = StartRuntime();
		TArray<FZQDriverOption> Options;
		SettingDriver(*Runtime, "access.language").GetOptions(SettingContext(*Runtime, "access.language"), Options);
		EXPECT_EQ(OptionRows(Options), Case.Options);
		EXPECT_EQ(Runtime->GetFacts().FindRef(TEXT("cap.culture_switch")).boolean, Case.bSwitch);
		TArray<FZQDriverOption> Provided;
		// The recipe's "options from cultures" goes through this named provider, which has to give
		// the same list as the driver itself.
		Runtime->GetDriverRegistry().GetOptionsProviders().FindChecked(FName(TEXT("cultures")))(*Runtime, *SettingContext(*Runtime, "access.language").Setting, Provided);
		EXPECT_EQ(OptionRows(Provided), Case.Options);
	}
}

TEST_F(FTavroAccessibilityDriverTest, TheCurrentCultureReadsAsTheListedCultureItFallsBackTo)
{
	StandIn::SetLocalizedCultureNames({TEXT("en"), TEXT("de")});
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	struct FCase
	{
		const TCHAR* Current;
		const char* Read;
	};
	// An unlisted culture reads as its listed parent: de-DE as "de", en-GB as "en". French is not
	// in the list at all, so fr-FR reads as itself.
	const FCase Cases[] = {{TEXT("de-DE"), "de"}, {TEXT("de"), "de"}, {TEXT("fr-FR"), "fr-FR"}, {TEXT("en-GB"), "en"}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Current));
		// Switched in the engine and not through the setting, so the read has to follow the
		// current culture and not a value the driver kept.
		ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(Case.Current));
		EXPECT_EQ(ReadSetting(*Runtime, "access.language").text, Case.Read);
	}
}

TEST_F(FTavroAccessibilityDriverTest, SwitchingTheCultureSavesItAndRefusesOneTheEngineLacks)
{
	StandIn::SetLocalizedCultureNames({TEXT("en"), TEXT("de"), TEXT("fr")});
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	int32 ValuesChanged = 0;
	Runtime->OnValuesChanged().AddLambda([&ValuesChanged]() { ++ValuesChanged; });
	struct FCase
	{
		const char* Value;
		bool bAnswer;
		const TCHAR* Current;
		const TCHAR* Saved;
		int32 Messages;
	};
	// The culture carries over from case to case: "DE" is already in use only because the first
	// case switched to "de". The last case shows that a culture need not be in the list: "fr-FR"
	// is taken although only "fr" is listed.
	const FCase Cases[] = {
		{"de", true, TEXT("de"), TEXT("de"), 0},
		// The culture in use, or no name: the engine is not touched.
		{"DE", true, TEXT("de"), TEXT("untouched"), 0},
		{"", true, TEXT("de"), TEXT("untouched"), 0},
		{"xx-Nowhere", false, TEXT("de"), TEXT("untouched"), 1},
		{"fr-FR", true, TEXT("fr-FR"), TEXT("fr-FR"), 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value);
		ClearLog();
		ValuesChanged = 0;
		// A marker that is no culture's name. If it is still there after the apply, the driver did
		// not save anything.
		GConfig->SetString(TEXT("Internationalization"), TEXT("Culture"), TEXT("untouched"), GGameUserSettingsIni);
		EXPECT_EQ(ApplySetting(*Runtime, "access.language", zq::Value::FromString(Case.Value)), Case.bAnswer);
		EXPECT_FSTREQ(FInternationalization::Get().GetCurrentCulture()->GetName(), FString(Case.Current));
		FString Saved;
		GConfig->GetString(TEXT("Internationalization"), TEXT("Culture"), Saved, GGameUserSettingsIni);
		EXPECT_FSTREQ(Saved, FString(Case.Saved));
		EXPECT_EQ(CountLogLines(FString::Printf(TEXT("Culture '%s' is not available."), UTF8_TO_TCHAR(Case.Value))), Case.Messages);
		// The menus fetch their texts again only after a switch.
		EXPECT_EQ(ValuesChanged > 0, Case.bAnswer && FString(Case.Saved) != TEXT("untouched"));
		ValuesChanged = 0;
	}
}
