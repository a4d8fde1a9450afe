// Engine values read as defaults, the saved values applied at start (presets first, engine-saved
// values left alone, machine-offered choices checked), the re-read after a resolution change, the
// first-launch quality and the benchmark.
#include "DriverTestSupport.h"
#include "Engine/Engine.h"
#include "GameFramework/GameUserSettings.h"
#include "Misc/CoreDelegates.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/GameUserSettingsStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "RuntimeTestFixtures.h"
#include "ZQModel.h"
#include "ZQStore.h"
#include "ZQText.h"

namespace
{
	// A driver that writes every Apply as "<setting id> <value>" into a journal shared by the
	// drivers of a test, and answers Read with its engine value.
	class FEngineValueDriver final : public FZQSettingDriver
	{
	public:
		FEngineValueDriver(const TCHAR* InKey, TArray<FString>& InJournal) : Key(InKey), Journal(InJournal) {}

		FName GetKey() const override { return Key; }
		bool IsPerPlayer() const override { return bPerPlayer; }
		bool IsEngineSaved() const override { return bEngineSaved; }
		bool IsAvailable(const FZQDriverContext&) const override { return bAvailable; }
		bool NeedsReapply(const FZQDriverContext&, const zq::Value&) const override { return bNeedsReapply; }
		zq::Value Read(const FZQDriverContext& Context) const override
		{
			Readers.Add(FCountingDriver::PlayerName(Context.Player));
			return EngineValue;
		}
		bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
		{
			Journal.Add(ZQText::ToFString(Context.Setting->id + " " + Value.ToText()));
			if (bRefuse)
			{
				return false;
			}
			EngineValue = Value;
			return true;
		}
		void GetOptions(const FZQDriverContext&, TArray<FZQDriverOption>& OutOptions) const override { OutOptions.Append(Options); }

		FName Key;
		TArray<FString>& Journal;
		bool bPerPlayer = false;
		bool bEngineSaved = false;
		bool bAvailable = true;
		bool bNeedsReapply = false;
		bool bRefuse = false;
		zq::Value EngineValue;
		TArray<FZQDriverOption> Options;
		mutable TArray<FString> Readers;
	};

	// "q.shadows" comes before the preset "q.quality" that sets it; "q.mode" is engine-saved;
	// "q.res" offers the machine's own options; "q.wait" holds a pending value, "q.shown" awaits
	// confirmation.
	const char* const StartupRecipe = R"(page q "Q" {
  slider shadows "Shadows" {
    bind driver test.shared
    range 0 .. 3
  }
  choice quality "Quality" {
    bind driver test.preset
    options {
      low "Low" {
        set q.shadows 0
      }
      high "High" {
        set q.shadows 3
      }
      custom "Custom"
    }
    fallback custom
  }
  slider mode "Mode" {
    bind driver test.saved
    range 0 .. 3
  }
  choice res "Resolution" {
    bind driver test.res
    options from resolutions
  }
  slider given "Given" {
    bind driver test.shared
    range 0 .. 3
    default 2
  }
  slider player "Player" {
    bind driver test.player
    range 0 .. 3
  }
  slider wait "Wait" {
    bind driver test.other
    range 0 .. 3
    apply pending
  }
  slider shown "Shown" {
    bind driver test.other
    range 0 .. 3
    apply confirm
  }
}
)";

	FZQDriverOption ResolutionOption(const TCHAR* Id, bool bAvailable = true)
	{
		FZQDriverOption Option;
		Option.Id = Id;
		Option.Label = FText::FromString(Id);
		Option.bAvailable = bAvailable;
		return Option;
	}

	zq::Value StartupNumber(double Number)
	{
		return zq::Value::FromNumber(Number);
	}
}

class FTavroStartupValueTest : public FTavroRuntimeTest
{
protected:
	// A one-player game whose runtime uses the start-up recipe over the six test drivers; the
	// engine reads 1 everywhere and offers two resolutions, 1280x720 in force.
	FZQRuntime& StartRuntime()
	{
		StartGame(1);
		FZQRuntime& Runtime = RequireEngineRuntime();
		for (const TCHAR* Key : {TEXT("test.shared"), TEXT("test.preset"), TEXT("test.saved"), TEXT("test.res"), TEXT("test.player"), TEXT("test.other")})
		{
			const TSharedRef<FEngineValueDriver> Driver = MakeShared<FEngineValueDriver>(Key, Journal);
			Driver->EngineValue = StartupNumber(1);
			Drivers.Add(FName(Key), Driver);
			Runtime.RegisterDriver(Driver);
		}
		Driver("test.saved").bEngineSaved = true;
		Driver("test.player").bPerPlayer = true;
		Driver("test.preset").EngineValue = zq::Value::FromString("custom");
		Driver("test.res").EngineValue = zq::Value::FromString("1280x720");
		Driver("test.res").Options = {ResolutionOption(TEXT("1280x720")), ResolutionOption(TEXT("1920x1080")), ResolutionOption(TEXT("3840x2160"), false)};
		EXPECT_TRUE(UseRecipe(Runtime, StartupRecipe));
		return Runtime;
	}

	FEngineValueDriver& Driver(const char* Key) { return *Drivers.FindChecked(FName(Key)); }

	std::string TakeJournal()
	{
		const FString Joined = FString::Join(Journal, TEXT(", "));
		Journal.Reset();
		return U8(Joined);
	}

	TArray<FString> Journal;
	TMap<FName, TSharedRef<FEngineValueDriver>> Drivers;
};

// The engine's values become the defaults of settings the recipe gives none, once per setting.
TEST_F(FTavroStartupValueTest, EngineValuesAreReadOnceAsDefaultsWhereTheRecipeGivesNone)
{
	FZQRuntime& Runtime = StartRuntime();
	Driver("test.shared").EngineValue = StartupNumber(3);
	Driver("test.player").EngineValue = StartupNumber(2);
	Runtime.ReadEngineValues(FName(TEXT("TEST.SHARED")));
	// Only the named driver's settings were read; the recipe's default of q.given wins.
	EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "q.shadows"), "saved none, current 3, pending none");
	EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "q.given"), "saved none, current 2, pending none");
	EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "q.player"), "saved none, current 0, pending none");
	EXPECT_EQ(CountLogLines(TEXT("1 defaults read from the engine.")), 1) << U8(DescribeLog());

	Driver("test.shared").EngineValue = StartupNumber(0);
	Runtime.ReadEngineValues();
	const struct
	{
		const char* Id;
		std::string Entry;
	} Cases[] = {
		// Read once: the engine's later change does not reach the default.
		{"q.shadows", "saved none, current 3, pending none"},
		{"q.given", "saved none, current 2, pending none"},
		{"q.player", "saved none, current 2, pending none"},
		{"q.quality", "saved none, current custom, pending none"},
		{"q.mode", "saved none, current 1, pending none"},
		{"q.res", "saved none, current 1280x720, pending none"},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), Case.Id), Case.Entry) << Case.Id;
	}
	// The per-player driver was read for the player of the shared values.
	EXPECT_EQ(U8(FString::Join(Driver("test.player").Readers, TEXT(","))), "p0");
	EXPECT_EQ(Runtime.GetEngineDefaults().count("q.given"), 0u);
	EXPECT_EQ(CountLogLines(TEXT("6 defaults read from the engine.")), 1) << U8(DescribeLog());
	EXPECT_TRUE(TakeJournal().empty());
}

// The start-up application: presets before their targets, engine-saved values the engine holds
// already left alone unless the driver asks, machine-offered choices only when offered.
TEST_F(FTavroStartupValueTest, SavedValuesAreAppliedPresetsFirstAndOnlyWhereTheyShould)
{
	const struct
	{
		const char* Name;
		double EngineMode;
		bool bNeedsReapply;
		const char* SavedRes;
		std::string Journal;
		int32 Applied;
		std::string ResEntry;
		std::string ModeEntry;
	} Cases[] = {
		{"engine holds the saved mode", 2, false, "1920x1080", "q.quality high, q.shadows 3, q.res 1920x1080", 3,
			"saved 1920x1080, current 1920x1080, pending none", "saved 2, current 2, pending none"},
		{"engine mode differs", 1, false, "1920x1080", "q.quality high, q.shadows 3, q.mode 2, q.res 1920x1080", 4,
			"saved 1920x1080, current 1920x1080, pending none", "saved 2, current 2, pending none"},
		{"driver needs a reapply", 2, true, "1280x720", "q.quality high, q.shadows 3, q.mode 2, q.res 1280x720", 4,
			"saved 1280x720, current 1280x720, pending none", "saved 2, current 2, pending none"},
		// Hand-edited: the machine does not offer it; the engine's value is current, the choice stays saved.
		{"resolution not offered", 2, false, "7680x4320", "q.quality high, q.shadows 3", 2,
			"saved 7680x4320, current 1280x720, pending none", "saved 2, current 2, pending none"},
		{"resolution offered but unavailable", 2, false, "3840x2160", "q.quality high, q.shadows 3", 2,
			"saved 3840x2160, current 1280x720, pending none", "saved 2, current 2, pending none"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FZQRuntime& Runtime = StartRuntime();
		Driver("test.saved").EngineValue = StartupNumber(Case.EngineMode);
		Driver("test.saved").bNeedsReapply = Case.bNeedsReapply;
		Runtime.GetSharedStore()->SetValue("q.shadows", StartupNumber(3), true);
		Runtime.GetSharedStore()->SetValue("q.quality", zq::Value::FromString("high"), true);
		Runtime.GetSharedStore()->SetValue("q.mode", StartupNumber(2), true);
		Runtime.GetSharedStore()->SetValue("q.res", zq::Value::FromString(Case.SavedRes), true);
		ClearLog();
		Runtime.ApplySavedValues(EZQChangeOrigin::Startup);
		EXPECT_EQ(TakeJournal(), Case.Journal);
		EXPECT_EQ(CountLogLines(FString::Printf(TEXT("%d saved settings applied."), Case.Applied)), 1) << U8(DescribeLog());
		EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "q.res"), Case.ResEntry);
		EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "q.mode"), Case.ModeEntry);
		const FString NotOffered = FString::Printf(TEXT("q.res: the saved value %hs is not offered here; it is not applied."), Case.SavedRes);
		EXPECT_EQ(CountLogLines(NotOffered), Case.Journal.find("q.res") == std::string::npos ? 1 : 0) << U8(DescribeLog());
		EXPECT_FALSE(Runtime.GetSavedDocuments().IsDirty());
		StopGame();
	}
}

// A value the engine refuses at start leaves the engine's own value current and the saved one saved.
TEST_F(FTavroStartupValueTest, ARefusedSavedValueKeepsTheEngineValueWithoutSavingIt)
{
	FZQRuntime& Runtime = StartRuntime();
	Driver("test.shared").bRefuse = true;
	Driver("test.shared").EngineValue = StartupNumber(1);
	Runtime.GetSharedStore()->SetValue("q.shadows", StartupNumber(3), true);
	Runtime.ApplySavedValues(EZQChangeOrigin::Startup);
	EXPECT_EQ(TakeJournal(), "q.shadows 3");
	EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "q.shadows"), "saved 3, current 1, pending none");
	EXPECT_EQ(CountLogLines(TEXT("q.shadows: the engine kept 1.")), 1) << U8(DescribeLog());
}

// A resolution change re-reads the engine on the next tick, once, and leaves values that wait alone.
TEST_F(FTavroStartupValueTest, AResolutionChangeRereadsTheEngineOnTheNextTick)
{
	FZQRuntime& Runtime = StartRuntime();
	// The key-binding set-up's re-apply of the players, and its announcement, run on the first tick.
	Tick(0.0f);
	Runtime.ReadEngineValues();
	EXPECT_EQ(Runtime.SetSharedValue(TEXT("q.wait"), StartupNumber(2), false), 2);
	Runtime.SetSharedValue(TEXT("q.shown"), StartupNumber(2), false);
	ASSERT_EQ(U8(FString::Join(Runtime.GetDisplayConfirmation().SettingIds, TEXT(","))), "q.shown");
	Runtime.GetSharedStore()->SetValue("q.res", zq::Value::FromString("1920x1080"), true);
	TakeJournal();
	const FValueEventLog Events(Runtime);

	Driver("test.res").EngineValue = zq::Value::FromString("1280x720");
	Driver("test.shared").EngineValue = StartupNumber(3);
	Driver("test.other").EngineValue = StartupNumber(0);
	FCoreDelegates::OnSystemResolutionChanged.Broadcast(1280, 720);
	FCoreDelegates::OnSystemResolutionChanged.Broadcast(1280, 720);
	EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "q.res"), "saved 1920x1080, current 1920x1080, pending none");
	Tick(0.0f);

	const struct
	{
		const char* Id;
		std::string Entry;
	} Cases[] = {
		// The engine's values become current; the saved resolution stays saved for the next start.
		{"q.res", "saved 1920x1080, current 1280x720, pending none"},
		{"q.shadows", "saved none, current 3, pending none"},
		// A recipe default is read back like any other value.
		{"q.given", "saved none, current 3, pending none"},
		{"q.wait", "saved none, current 1, pending 2"},
		{"q.shown", "saved none, current 2, pending none"},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), Case.Id), Case.Entry) << Case.Id;
	}
	// Shadows at 3 is what the preset's high level sets, so the preset is announced too.
	EXPECT_EQ(U8(Events.Joined()), "q.quality -, q.shadows -, q.res -, q.given -");
	EXPECT_EQ(Events.ValuesChanged, 1);
	EXPECT_TRUE(TakeJournal().empty());

	Tick(0.0f);
	EXPECT_EQ(Events.ValuesChanged, 1);
}

namespace
{
	// "g.quality" is the quality preset: its options set "g.shadows", bound to render.scalability.
	const char* const FirstLaunchRecipe = R"(page g "G" {
  slider shadows "Shadows" {
    bind driver render.scalability
    range 0 .. 4
  }
  choice quality "Quality" {
    options {
      low "Low" {
        set g.shadows 0
      }
      high "High" {
        set g.shadows 3
      }
      custom "Custom"
    }
    fallback custom
  }
}
)";

	// Puts the project's first-launch settings back as they were.
	class FFirstLaunchSettingsGuard
	{
	public:
		FFirstLaunchSettingsGuard()
			: Settings(GetMutableDefault<UTavroSettingsProjectSettings>()), Level(Settings->FirstLaunchQuality),
			  HandheldLevel(Settings->FirstLaunchQualityOnHandhelds), bOnHandhelds(Settings->bFirstLaunchQualityOnHandhelds)
		{
		}
		~FFirstLaunchSettingsGuard()
		{
			Settings->FirstLaunchQuality = Level;
			Settings->FirstLaunchQualityOnHandhelds = HandheldLevel;
			Settings->bFirstLaunchQualityOnHandhelds = bOnHandhelds;
		}
		FFirstLaunchSettingsGuard(const FFirstLaunchSettingsGuard&) = delete;
		FFirstLaunchSettingsGuard& operator=(const FFirstLaunchSettingsGuard&) = delete;

		UTavroSettingsProjectSettings* Settings;

	private:
		ETavroFirstLaunchQuality Level;
		ETavroFirstLaunchQuality HandheldLevel;
		bool bOnHandhelds;
	};
}

// The first launch sets the project's level (the handheld one on handhelds) or runs the benchmark,
// and makes the result saved; a start with saved quality values does nothing.
TEST_F(FTavroStartupValueTest, TheFirstLaunchChoosesTheProjectsQualityOnce)
{
	using EQuality = ETavroFirstLaunchQuality;
	const struct
	{
		const char* Name;
		EQuality Level;
		EQuality HandheldLevel;
		bool bOnHandhelds;
		const char* PlatformTag;
		bool bSavedBefore;
		std::string Journal;
		std::string Log;
		std::string Shadows;
		int32 Benchmarks;
	} Cases[] = {
		{"engine level", EQuality::Engine, EQuality::Low, true, "", false, "", "", "saved none, current 1, pending none", 0},
		{"fixed level", EQuality::High, EQuality::Low, true, "", false, "g.shadows 3", "First launch: g.quality high.", "saved 3, current 3, pending none", 0},
		{"level the preset lacks", EQuality::Medium, EQuality::Low, false, "", false, "", "First Launch Quality: g.quality has no level 'medium'.", "saved none, current 1, pending none", 0},
		{"steam deck", EQuality::High, EQuality::Low, true, "steamdeck", false, "g.shadows 0", "First launch: g.quality low.", "saved 0, current 0, pending none", 0},
		{"handheld, handheld level off", EQuality::High, EQuality::Low, false, "handheld", false, "g.shadows 3", "First launch: g.quality high.", "saved 3, current 3, pending none", 0},
		// The stand-in's benchmark leaves the engine at 2, which becomes current and saved.
		{"auto-detect", EQuality::AutoDetect, EQuality::Low, false, "", false, "", "First launch: Auto-Detect quality.", "saved 2, current 2, pending none", 1},
		{"second start", EQuality::High, EQuality::Low, true, "", true, "", "", "saved 2, current 2, pending none", 0},
	};
	const FFirstLaunchSettingsGuard Guard;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Guard.Settings->FirstLaunchQuality = Case.Level;
		Guard.Settings->FirstLaunchQualityOnHandhelds = Case.HandheldLevel;
		Guard.Settings->bFirstLaunchQualityOnHandhelds = Case.bOnHandhelds;
		StartGame(1);
		FZQRuntime& Runtime = RequireEngineRuntime();
		const TSharedRef<FEngineValueDriver> Scalability = MakeShared<FEngineValueDriver>(TEXT("render.scalability"), Journal);
		Runtime.RegisterDriver(Scalability);
		ASSERT_TRUE(UseRecipe(Runtime, FirstLaunchRecipe));
		Runtime.GetSharedStore()->SetValue("g.shadows", StartupNumber(Case.bSavedBefore ? 2 : 1), Case.bSavedBefore);
		Scalability->EngineValue = StartupNumber(2);
		Runtime.GetFacts().SetPlatformTags({Case.PlatformTag});
		UGameUserSettings* GameUserSettings = GEngine->GetGameUserSettings();
		StandIn::ClearGameUserSettingsCalls(GameUserSettings);
		ClearLog();
		// The start already chose a level in the shipped preset; only this call's applies count.
		Journal.Reset();

		Runtime.ApplyFirstLaunchQuality();
		EXPECT_EQ(TakeJournal(), Case.Journal);
		EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "g.shadows"), Case.Shadows);
		const TArray<FString> Messages = GetLogMessages(FName(TEXT("LogTavroSettings")));
		EXPECT_EQ(Messages.Num() > 0 ? U8(Messages[0]) : std::string(), Case.Log) << U8(DescribeLog());
		const StandIn::FGameUserSettingsCalls Calls = StandIn::GetGameUserSettingsCalls(GameUserSettings);
		EXPECT_EQ(Calls.RunHardwareBenchmark, Case.Benchmarks);
		EXPECT_EQ(Calls.ApplyHardwareBenchmarkResults, Case.Benchmarks);
		if (Case.Benchmarks > 0)
		{
			EXPECT_EQ(Calls.BenchmarkWorkScale, 10);
			EXPECT_EQ(Calls.BenchmarkCPUMultiplier, 1.0f);
			EXPECT_EQ(Calls.BenchmarkGPUMultiplier, 1.0f);
		}
		// A start with the values now saved is no first launch.
		Journal.Reset();
		Runtime.ApplyFirstLaunchQuality();
		EXPECT_EQ(TakeJournal(), "");
		StopGame();
	}
}

// Without game user settings the benchmark changes nothing and answers false.
TEST_F(FTavroStartupValueTest, TheBenchmarkWithoutGameUserSettingsChangesNothing)
{
	FZQRuntime& Runtime = StartRuntime();
	Runtime.GetSharedStore()->SetValue("q.shadows", StartupNumber(1), false);
	Driver("test.shared").EngineValue = StartupNumber(3);
	StandIn::SetGameUserSettingsAvailable(false);
	EXPECT_FALSE(Runtime.RunQualityBenchmark());
	StandIn::SetGameUserSettingsAvailable(true);
	EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "q.shadows"), "saved none, current 1, pending none");
	EXPECT_TRUE(Runtime.RunQualityBenchmark());
	EXPECT_EQ(StoreEntryText(*Runtime.GetSharedStore(), "q.shadows"), "saved 3, current 3, pending none");
}

// Saved image-technology settings wait for every module to load, then are applied once.
TEST_F(FTavroStartupValueTest, SavedImageTechnologiesWaitUntilEveryModuleHasLoaded)
{
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	for (const TCHAR* Key : {TEXT("test.shared"), TEXT("render.upscaler")})
	{
		const TSharedRef<FEngineValueDriver> Technology = MakeShared<FEngineValueDriver>(Key, Journal);
		Technology->EngineValue = zq::Value::FromString("plain");
		Runtime->RegisterDriver(Technology);
	}
	ASSERT_TRUE(UseRecipe(*Runtime, R"(page i "I" {
  slider detail "Detail" {
    bind driver test.shared
    range 0 .. 3
  }
  choice upscaler "Upscaler" {
    bind driver render.upscaler
    options {
      plain "Plain"
      sharp "Sharp"
    }
  }
}
)"));
	Runtime->GetSharedStore()->SetValue("i.detail", StartupNumber(2), true);
	Runtime->GetSharedStore()->SetValue("i.upscaler", zq::Value::FromString("sharp"), true);
	StandIn::SetEngineStartupModuleLoadingComplete(false);
	StartGame(1);
	Runtime->Start();
	EXPECT_EQ(TakeJournal(), "i.detail 2");
	FCoreDelegates::OnAllModuleLoadingPhasesComplete.Broadcast();
	FCoreDelegates::OnAllModuleLoadingPhasesComplete.Broadcast();
	EXPECT_EQ(TakeJournal(), "i.upscaler sharp");
	EXPECT_EQ(CountLogLines(TEXT("1 saved image technology settings applied once every plugin was loaded.")), 1) << U8(DescribeLog());
	EXPECT_EQ(StoreEntryText(*Runtime->GetSharedStore(), "i.upscaler"), "saved sharp, current sharp, pending none");
}
