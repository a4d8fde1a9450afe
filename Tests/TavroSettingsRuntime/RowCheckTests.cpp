// The checks between the model and the drivers: which settings become rows for which player, the
// option rows of a choice from the recipe, an option source or the driver, the text of an info
// row, and a missing driver, options source or value source, each reported once.
#include "DriverTestSupport.h"
#include "Engine/GameInstance.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/EngineStandIn.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// A driver whose availability, options and engine value the test sets; it remembers the player
	// of the last availability question.
	class FRowDriver final : public FZQSettingDriver
	{
	public:
		FRowDriver(const TCHAR* InKey, bool bInPerPlayer) : Key(InKey), bPerPlayer(bInPerPlayer) {}

		FName GetKey() const override { return Key; }
		bool IsPerPlayer() const override { return bPerPlayer; }
		bool IsAvailable(const FZQDriverContext& Context) const override
		{
			AskedFor = Context.Player;
			return bAvailable;
		}
		zq::Value Read(const FZQDriverContext&) const override { return EngineValue; }
		bool Apply(const FZQDriverContext&, const zq::Value&) override { return true; }
		void GetOptions(const FZQDriverContext&, TArray<FZQDriverOption>& OutOptions) const override { OutOptions.Append(Options); }

		FName Key;
		bool bPerPlayer = false;
		bool bAvailable = true;
		zq::Value EngineValue;
		TArray<FZQDriverOption> Options;
		mutable ULocalPlayer* AskedFor = nullptr;
	};

	FZQDriverOption Row(const TCHAR* Id, const TCHAR* Label, bool bAvailable = true, const TCHAR* Reason = TEXT(""))
	{
		FZQDriverOption Option;
		Option.Id = Id;
		Option.Label = FText::FromString(Label);
		Option.bAvailable = bAvailable;
		Option.Reason = FText::FromString(Reason);
		return Option;
	}

	// "id 'Label'" per row, with " off (reason)" for a row that cannot be chosen and " fallback".
	std::string DescribeOptions(const TArray<FZQOptionView>& Options)
	{
		TArray<FString> Rows;
		for (const FZQOptionView& Option : Options)
		{
			FString Text = Option.Id + TEXT(" '") + Option.Label.ToString() + TEXT("'");
			if (!Option.bEnabled)
			{
				Text += TEXT(" off (") + Option.Reason.ToString() + TEXT(")");
			}
			if (Option.bFallback)
			{
				Text += TEXT(" fallback");
			}
			Rows.Add(Text);
		}
		return U8(FString::Join(Rows, TEXT(", ")));
	}

	const char* const RowRecipe = R"(page r "Rows" {
  toggle plain "Plain"
  toggle hidden "Hidden"
  toggle optional "Optional" {
    optin
  }
  toggle wanted "Wanted" {
    optin
  }
  toggle invisible "Invisible" {
    visible when game.never
  }
  toggle machine "Machine" {
    scope machine
  }
  toggle shared "Shared" {
    bind driver test.shared
  }
  toggle own "Own" {
    bind driver test.player
  }
  toggle gone "Gone" {
    bind driver test.gone
  }
  button export "Export" {
    action export_settings
  }
  button go "Go" {
    action open_page r
  }
  choice mixed "Mixed" {
    options {
      a "Alpha"
      b "Beta" {
        enabled when game.never else "Not in this build."
      }
    }
    options from test.source
  }
  choice fallback "Fallback" {
    options from test.nowhere
    bind driver test.shared
  }
  choice lost "Lost" {
    options from test.lost
  }
  choice preset "Preset" {
    options {
      low "Low" {
        set r.plain false
      }
      custom "Custom"
    }
    fallback custom
  }
  info told "Told" {
    value from test.told
  }
  info untold "Untold" {
    value from test.untold
  }
}
hide r.hidden
enable r.wanted
)";
}

class FTavroRowCheckTest : public FTavroRuntimeTest
{
protected:
	// A game of two local players whose runtime holds the recipe over a shared driver test.shared
	// and a per-player driver test.player, with an options provider test.source and a value
	// provider test.told.
	FZQRuntime& StartRows()
	{
		StartGame(2);
		FZQRuntime& Runtime = RequireEngineRuntime();
		Shared = MakeShared<FRowDriver>(TEXT("test.shared"), false);
		Player = MakeShared<FRowDriver>(TEXT("test.player"), true);
		Shared->Options = {Row(TEXT("x"), TEXT("Ex")), Row(TEXT("y"), TEXT(""), false, TEXT("Not here."))};
		Runtime.RegisterDriver(Shared.ToSharedRef());
		Runtime.RegisterDriver(Player.ToSharedRef());
		Runtime.RegisterOptionsProvider(FName(TEXT("test.source")), [](IZQRuntimeServices&, const zq::Setting&, TArray<FZQDriverOption>& Out) {
			Out.Add(Row(TEXT("b"), TEXT("Provider's Beta")));
			Out.Add(Row(TEXT("A"), TEXT("Big A")));
			Out.Add(Row(TEXT("c"), TEXT("Gamma"), false, TEXT("Needs a newer GPU.")));
		});
		Runtime.RegisterValueProvider(FName(TEXT("test.told")), [](IZQRuntimeServices&) { return FText::FromString(TEXT("Version 1.2")); });
		EXPECT_TRUE(UseRecipe(Runtime, RowRecipe));
		return Runtime;
	}

	bool Shown(FZQRuntime& Runtime, const char* Id, ULocalPlayer* LocalPlayer)
	{
		const zq::Setting* Setting = Runtime.GetModel().FindSetting(Id);
		EXPECT_NE(Setting, nullptr) << Id;
		return Setting && Runtime.BindDriver(*Setting, Runtime.GetPlayerContext(LocalPlayer));
	}

	TSharedPtr<FRowDriver> Shared;
	TSharedPtr<FRowDriver> Player;
};

TEST_F(FTavroRowCheckTest, ASettingBecomesARowByTheFirstRuleThatDecides)
{
	FZQRuntime& Runtime = StartRows();
	struct FCase
	{
		const char* Id;
		bool bShared;
		// Player 2 while shared values are hidden from it.
		bool bHiddenShared;
	};
	const FCase Cases[] = {
		{"r.plain", true, true},
		{"r.hidden", false, false},
		{"r.optional", false, false},
		{"r.wanted", true, true},
		{"r.invisible", false, false},
		// A machine value is never the player's own: hidden from a player who may not see shared values.
		{"r.machine", true, false},
		{"r.shared", true, false},
		{"r.own", true, true},
		{"r.gone", false, false},
		// A button that acts on shared values is hidden too; one that opens a page is not.
		{"r.export", true, false},
		{"r.go", true, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Id);
		Runtime.GetMutableOptions().SharedSettingsAccess = ETavroSharedSettingsAccess::ReadOnly;
		EXPECT_EQ(Shown(Runtime, Case.Id, nullptr), Case.bShared);
		Runtime.GetMutableOptions().SharedSettingsAccess = ETavroSharedSettingsAccess::Hidden;
		EXPECT_EQ(Shown(Runtime, Case.Id, GetLocalPlayer(1)), Case.bHiddenShared);
	}

	// The driver decides last; a per-player driver is asked for the player, a shared one for none.
	Runtime.GetMutableOptions().SharedSettingsAccess = ETavroSharedSettingsAccess::ReadOnly;
	Shared->bAvailable = false;
	EXPECT_FALSE(Shown(Runtime, "r.shared", GetLocalPlayer(1)));
	EXPECT_EQ(Shared->AskedFor, nullptr);
	EXPECT_TRUE(Shown(Runtime, "r.own", GetLocalPlayer(1)));
	EXPECT_EQ(Player->AskedFor, GetLocalPlayer(1));
}

TEST_F(FTavroRowCheckTest, AMissingDriverHidesItsRowAndIsReportedOncePerName)
{
	ClearLog();
	FZQRuntime& Runtime = StartRows();
	for (int32 Pass = 0; Pass < 3; ++Pass)
	{
		EXPECT_FALSE(Shown(Runtime, "r.gone", nullptr));
	}
	EXPECT_EQ(CountLogLines(TEXT("r.gone: no driver 'test.gone' in this adapter; the setting is hidden.")), 1) << U8(DescribeLog());
	EXPECT_TRUE(Runtime.HasNotice(TEXT("DRIVER:Test.Gone")));

	// Without the generic drivers, console-variable and reflected bindings name their kind.
	FZQRuntimeOptions Options;
	Options.StorageFolder = TEXT("Host");
	const TSharedRef<FZQRuntime> Bare = MakeRuntime(Options);
	ASSERT_TRUE(UseRecipe(*Bare, "page b {\n  toggle c \"C\" {\n    bind cvar r.Test\n  }\n  toggle f \"F\" {\n    bind reflect \"/Script/Engine.GameUserSettings\" get IsVSyncEnabled set SetVSyncEnabled\n  }\n}\n"));
	for (const char* Id : {"b.c", "b.f", "b.c"})
	{
		EXPECT_FALSE(Bare->BindDriver(*Bare->GetModel().FindSetting(Id), Bare->GetPlayerContext(nullptr)));
	}
	EXPECT_EQ(CountLogLines(TEXT("b.c: no driver 'cvar' in this adapter; the setting is hidden.")), 1) << U8(DescribeLog());
	EXPECT_EQ(CountLogLines(TEXT("b.f: no driver 'reflect' in this adapter; the setting is hidden.")), 1);
}

TEST_F(FTavroRowCheckTest, OptionsComeFromTheRecipeThenTheSourceThenTheDriver)
{
	ClearLog();
	FZQRuntime& Runtime = StartRows();
	struct FCase
	{
		const char* Id;
		const char* Options;
	};
	const FCase Cases[] = {
		// Recipe options first; a source row whose id a recipe option has is dropped (ids compare
		// with case).
		{"r.mixed", "a 'Alpha', b 'Beta' off (Not in this build.), A 'Big A', c 'Gamma' off (Needs a newer GPU.)"},
		// A source no provider serves falls back to the driver, without a word.
		{"r.fallback", "x 'Ex', y 'y' off (Not here.)"},
		{"r.lost", ""},
		{"r.preset", "low 'Low', custom 'Custom' fallback"},
	};
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Id);
			EXPECT_EQ(DescribeOptions(Runtime.BuildSettingOptions(*Runtime.GetModel().FindSetting(Case.Id), *Runtime.GetSharedStore())), Case.Options);
		}
	}
	// A choice with neither options nor a source (as drivers' own settings are) lists its driver's.
	zq::Setting Listed = *Runtime.GetModel().FindSetting("r.fallback");
	Listed.optionSource = zq::ModelText();
	EXPECT_EQ(DescribeOptions(Runtime.BuildSettingOptions(Listed, *Runtime.GetSharedStore())), "x 'Ex', y 'y' off (Not here.)");
	EXPECT_EQ(CountLogLines(TEXT("r.lost: no option source 'test.lost' in this adapter.")), 1) << U8(DescribeLog());
	EXPECT_EQ(CountLogLinesContaining(TEXT("test.nowhere")), 0);
	EXPECT_TRUE(Runtime.HasNotice(TEXT("options:test.lost")));
	EXPECT_FALSE(Runtime.HasNotice(TEXT("options:test.nowhere")));
}

TEST_F(FTavroRowCheckTest, AnInfoRowShowsItsValueSourceElseItsDriverElseTheStore)
{
	ClearLog();
	FZQRuntime& Runtime = StartRows();
	Shared->EngineValue = zq::Value::FromString("Driver text");
	zq::Setting Driven = *Runtime.GetModel().FindSetting("r.untold");
	Driven.valueSource = zq::ModelText();
	Driven.bind.kind = 1;
	Driven.bind.name = "test.shared";
	zq::Setting Stored = Driven;
	Stored.bind = zq::BindSpec();
	struct FCase
	{
		const char* Name;
		const zq::Setting* Setting;
		const char* Text;
	};
	const FCase Cases[] = {
		{"value provider", Runtime.GetModel().FindSetting("r.told"), "Version 1.2"},
		{"missing provider", Runtime.GetModel().FindSetting("r.untold"), ""},
		{"driver", &Driven, "Driver text"},
		{"store", &Stored, ""},
	};
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			EXPECT_EQ(U8(Runtime.GetSourceValueText(*Case.Setting).ToString()), Case.Text);
		}
	}
	EXPECT_EQ(CountLogLines(TEXT("r.untold: no value source 'test.untold' in this adapter.")), 1) << U8(DescribeLog());
	EXPECT_TRUE(Runtime.HasNotice(TEXT("value:test.untold")));
}

TEST_F(FTavroRowCheckTest, BadNamesFallBackAndAreReportedOnce)
{
	ClearLog();
	FZQRuntime& Runtime = StartRows();
	// A name too long to be an engine name names no provider: no options, no text, one message each.
	const std::string Long(10000, 'n');
	zq::Setting Choice = *Runtime.GetModel().FindSetting("r.lost");
	Choice.optionSource = zq::ModelText(Long);
	zq::Setting Info = *Runtime.GetModel().FindSetting("r.untold");
	Info.valueSource = zq::ModelText(Long);
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		EXPECT_EQ(Runtime.BuildSettingOptions(Choice, *Runtime.GetSharedStore()).Num(), 0);
		EXPECT_TRUE(Runtime.GetSourceValueText(Info).IsEmpty());
	}
	EXPECT_EQ(CountLogLinesContaining(TEXT("r.lost: no option source 'nnnn")), 1) << U8(DescribeLog());
	EXPECT_EQ(CountLogLinesContaining(TEXT("r.untold: no value source 'nnnn")), 1);
	EXPECT_TRUE(Runtime.HasNotice(TEXT("options:") + ZQText::ToFString(Long)));

	// Unknown and empty ids and names find nothing and change nothing.
	for (const TCHAR* Id : {TEXT(""), TEXT("r.none"), TEXT("R.PLAIN")})
	{
		SCOPED_TRACE(U8(Id));
		EXPECT_FALSE(Runtime.GetSettingValue(FString(Id)).IsSet());
		Runtime.StepSettingValue(Id, 1, false, nullptr);
	}
	EXPECT_EQ(Runtime.FindSettingBoundToDriver(""), nullptr);
	EXPECT_EQ(Runtime.FindSettingBoundToDriver(Long), nullptr);
	EXPECT_EQ(ShownValue(*Runtime.GetSettingValue(FString(TEXT("r.plain")))), "false");
}

TEST_F(FTavroRowCheckTest, TheFirstSettingBoundToADriverIsFoundIgnoringCase)
{
	FZQRuntime& Runtime = StartRows();
	struct FCase
	{
		const char* Key;
		const char* Id;
	};
	const FCase Cases[] = {
		{"test.shared", "r.shared"},
		{"TEST.Shared", "r.shared"},
		{"test.player", "r.own"},
		{"test.gone", "r.gone"},
		{"test.none", "none"},
		{"cvar", "none"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Key);
		const zq::Setting* Found = Runtime.FindSettingBoundToDriver(Case.Key);
		EXPECT_EQ(Found ? Found->id.str() : std::string("none"), Case.Id);
		TArray<FString> All;
		for (const zq::Setting* Bound : Runtime.FindSettingsBoundToDriver(FName(Case.Key)))
		{
			All.Add(ZQText::ToFString(Bound->id));
		}
		EXPECT_EQ(Found != nullptr, !All.IsEmpty());
	}
	TArray<FString> Shared;
	for (const zq::Setting* Bound : Runtime.FindSettingsBoundToDriver(FName(TEXT("Test.Shared"))))
	{
		Shared.Add(ZQText::ToFString(Bound->id));
	}
	EXPECT_EQ(U8(FString::Join(Shared, TEXT(","))), "r.shared,r.fallback");
}
