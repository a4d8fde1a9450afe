// The view of one row: the value shown and its text, the options and the one selected, why the row
// cannot be changed (in order), the lines of unavailable options, flags, costs and the preview image
// and whether a page whose choices list nothing is shown.
#include "DriverTestSupport.h"
#include "Misc/Paths.h"
#include "RecipeFolderFixture.h"
#include "RuntimeTestFixtures.h"
#include "Views/ZQPageViews.h"
#include "Views/ZQSettingViews.h"
#include "ZQCompile.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// A driver that gives a reason when one is set and may ask for a restart.
	class FViewDriver final : public FZQSettingDriver
	{
	public:
		// The reason and the restart answer are fixed here for the driver's lifetime, so a test
		// picks its case by the driver name a recipe row binds to.
		FViewDriver(const TCHAR* InKey, const TCHAR* InReason, bool bInRestart) : Key(InKey), Reason(InReason), bRestart(bInRestart) {}

		FName GetKey() const override { return Key; }
		// An empty Reason yields an empty text, which stands for "no objection": test.lock and
		// test.restart rely on it, while test.busy disables its rows.
		FText GetUnavailableReason(const FZQDriverContext&) const override { return FText::FromString(Reason); }
		// Gives back an empty value instead of a setting; the rows bound to these drivers are
		// still expected to read Off unless a lock or a force rule says otherwise.
		zq::Value Read(const FZQDriverContext&) const override { return zq::Value(); }
		bool Apply(const FZQDriverContext&, const zq::Value&) override { return true; }
		bool RequiresRestart(const FZQDriverContext&, const zq::Value&) const override { return bRestart; }

		FName Key;
		FString Reason;
		bool bRestart = false;
	};

	// Each row isolates one case, and the expected strings below depend on these defaults. The
	// force rules fire because v.flag defaults to true. Conditions on game.never are expected to
	// fail, which disables the gated rows and options. v.wide starts at 40, between the 0 and the
	// 100 that the presets set, so neither of them matches. Changing one default can therefore
	// alter the views of other rows.
	const char* const ViewRecipe = R"(page v "Views" {
  toggle flag "Flag" {
    desc "Turns it on."
    keywords "Switch, Lever"
    default true
    note "Takes effect at once." when v.flag
    note "Never shown." when game.never
    cost gpu minor vram moderate cpu major
    advanced
    icon "bolt"
    preview brightness
  }
  toggle bare
  slider wide "Wide" {
    range 0 .. 100
    default 40
  }
  slider unit "Unit" {
    range 0 .. 1
    default 0.25
    format percent
  }
  choice level "Level" {
    desc "How much."
    options {
      low "Low"
      mid "Mid" {
        enabled when game.never else "Needs more memory."
      }
      high "High" {
        enabled when game.never else "Needs more memory."
      }
      max "Max" {
        enabled when game.never else "Not on this machine."
      }
    }
    default low
  }
  choice preset "Preset" {
    options {
      low "Low" {
        set v.wide 0
      }
      high "High" {
        set v.wide 100
      }
      custom "Custom"
    }
    fallback custom
  }
  toggle gated "Gated" {
    enabled when game.never else "Turn the flag on first."
  }
  toggle forced "Forced" {
    force true when v.flag
  }
  toggle told "Told" {
    force true when v.flag "The flag sets it."
  }
  toggle shared "Shared" {
    scope machine
    force true when v.flag "The flag sets it."
  }
  toggle busy "Busy" {
    bind driver test.busy
  }
  toggle busy_gated "Busy gated" {
    bind driver test.busy
    enabled when game.never else "Gated first."
  }
  toggle locked "Locked"
  toggle locked_driver "Locked driver" {
    bind driver test.lock
  }
  toggle pending "Pending" {
    apply pending
  }
  toggle restart "Restart" {
    bind driver test.restart
  }
  button go "Go" {
    action open_page v
    confirm "Leave this page?"
  }
  info about "About" {
    value from test.about
  }
  choice empty "Empty" {
    options from test.empty
  }
}
page hollow "Hollow" {
  choice nothing "Nothing" {
    options from test.empty
  }
}
page full "Full" {
  choice something "Something" {
    options from test.some
  }
}
)";

	// "<value text> #<selected index> enabled|disabled (<reason>) «<description>»".
	std::string DescribeView(const FZQSettingView& View)
	{
		// The joined "disabled (...)" text is a temporary FString that lives until the end of this
		// full expression, so its character pointer is still valid inside Printf. Storing that
		// pointer in a local first would leave it dangling. The quotes around the description keep
		// an empty one visible as «».
		return U8(FString::Printf(TEXT("%s #%d %s «%s»"), *View.ValueText.ToString(), View.SelectedIndex,
			View.bEnabled ? TEXT("enabled") : *(TEXT("disabled (") + View.DisabledReason.ToString() + TEXT(")")), *View.Description.ToString()));
	}

	// "changed pending restart own advanced" as set, then "costs g/v/c", "preview <kind>", "icon <name>".
	std::string DescribeFlags(const FZQSettingView& View)
	{
		TArray<FString> Words;
		// The order of this table is the order of the words in the expected strings. The last
		// entry, "other", marks a value set by another player.
		const TPair<bool, const TCHAR*> Flags[] = {{View.bChanged, TEXT("changed")}, {View.bPending, TEXT("pending")}, {View.bRestartRequired, TEXT("restart")},
			{View.bPerPlayer, TEXT("own")}, {View.bAdvanced, TEXT("advanced")}, {View.bSetByOtherPlayer, TEXT("other")}};
		for (const TPair<bool, const TCHAR*>& Flag : Flags)
		{
			if (Flag.Key)
			{
				Words.Add(Flag.Value);
			}
		}
		// Going through int8 first makes a byte of 255 print as -1, the number the tests expect
		// for a row without a cost line.
		Words.Add(FString::Printf(TEXT("costs %d/%d/%d"), int32(int8(View.CostGpu)), int32(int8(View.CostVram)), int32(int8(View.CostCpu))));
		if (!View.PreviewKind.IsNone())
		{
			Words.Add(TEXT("preview ") + View.PreviewKind.ToString());
		}
		if (!View.Icon.IsNone())
		{
			Words.Add(TEXT("icon ") + View.Icon.ToString());
		}
		return U8(FString::Join(Words, TEXT(" ")));
	}

	// Builds one option by hand. Its enabled state is derived from the reason, so an empty reason
	// means available and the two cannot disagree. The label doubles as the id, and Group and Mode
	// stay empty for an option that belongs to no provider.
	FZQOptionView Option(const TCHAR* Label, const TCHAR* Reason, const TCHAR* Group = TEXT(""), const TCHAR* Mode = TEXT(""), bool bFallback = false)
	{
		FZQOptionView View;
		View.Id = Label;
		View.Label = FText::FromString(Label);
		View.bEnabled = FString(Reason).IsEmpty();
		View.Reason = FText::FromString(Reason);
		View.GroupLabel = FText::FromString(Group);
		View.ModeLabel = FText::FromString(Mode);
		View.bFallback = bFallback;
		return View;
	}
}

// Fixture for the tests on the engine's runtime. StartViews has to run before View, because View
// looks its setting up in the model of the recipe that StartViews loads.
class FTavroSettingViewTest : public FTavroRuntimeTest
{
protected:
	// Starts a game with that many local players and loads ViewRecipe. Drivers and providers are
	// registered before the recipe is used, so the test.* names it binds to already exist. The
	// load is checked with EXPECT because the fatal ASSERT macros cannot be used in a function
	// that returns a value.
	FZQRuntime& StartViews(int32 NumPlayers = 1)
	{
		StartGame(NumPlayers);
		FZQRuntime& Runtime = RequireEngineRuntime();
		Runtime.RegisterDriver(MakeShared<FViewDriver>(TEXT("test.busy"), TEXT("Busy right now."), false));
		Runtime.RegisterDriver(MakeShared<FViewDriver>(TEXT("test.lock"), TEXT(""), false));
		Runtime.RegisterDriver(MakeShared<FViewDriver>(TEXT("test.restart"), TEXT(""), true));
		Runtime.RegisterValueProvider(FName(TEXT("test.about")), [](IZQRuntimeServices&) { return FText::FromString(TEXT("Version 2")); });
		// Leaves the output array untouched, so a choice fed by it has no options at all.
		Runtime.RegisterOptionsProvider(FName(TEXT("test.empty")), [](IZQRuntimeServices&, const zq::Setting&, TArray<FZQDriverOption>&) {});
		// Lists a single option with nothing but an id, which is enough for the page "full" to
		// count as having something to show.
		Runtime.RegisterOptionsProvider(FName(TEXT("test.some")), [](IZQRuntimeServices&, const zq::Setting&, TArray<FZQDriverOption>& Out) {
			FZQDriverOption& Row = Out.AddDefaulted_GetRef();
			Row.Id = TEXT("one");
		});
		EXPECT_TRUE(UseRecipe(Runtime, ViewRecipe));
		return Runtime;
	}

	// Builds the view of one row with the same two locks on every call. One is keyed by setting id
	// and the other by driver name, and their values are written "on" and "true" to cover both
	// spellings. Other rows match neither key and are unaffected. An unknown id fails the test and
	// returns a default view instead of dereferencing null.
	FZQSettingView View(FZQRuntime& Runtime, const char* Id, ULocalPlayer* Player = nullptr)
	{
		TMap<FString, FZQLockedSetting> Locked;
		Locked.Add(TEXT("v.locked"), FZQLockedSetting{TEXT("on"), FText::FromString(TEXT("Locked by the upscaler."))});
		Locked.Add(TEXT("test.lock"), FZQLockedSetting{TEXT("true"), FText::FromString(TEXT("Owned by the upscaler."))});
		const zq::Setting* Setting = Runtime.GetModel().FindSetting(Id);
		EXPECT_NE(Setting, nullptr) << Id;
		return Setting ? Runtime.BuildSettingView(*Setting, Locked, Runtime.GetPlayerContext(Player)) : FZQSettingView();
	}
};

TEST_F(FTavroSettingViewTest, EachRowShowsItsValueTextOptionsAndTheFirstReasonThatDisablesIt)
{
	FZQRuntime& Runtime = StartViews();
	struct FCase
	{
		const char* Id;
		const char* View;
	};
	// Rows that are not choices have a selected index of -1. For choices the index counts from 0,
	// so the third preset, custom, is #2. v.flag's description joins its desc with the one note
	// whose condition holds, and v.unit shows 0.25 as 25% because of its format. A button has no
	// value text, so the line of v.go begins with a space.
	const FCase Cases[] = {
		{"v.flag", "On #-1 enabled «Turns it on. Takes effect at once.»"},
		{"v.bare", "Off #-1 enabled «»"},
		{"v.wide", "40 #-1 enabled «»"},
		{"v.unit", "25% #-1 enabled «»"},
		// Options that share a reason make one line, in the order of their first option.
		{"v.level", "Low #0 enabled «How much. Mid, High: Needs more memory. Max: Not on this machine.»"},
		// The preset's targets match no option: the fallback is the option the store reports.
		{"v.preset", "Custom #2 enabled «»"},
		{"v.gated", "Off #-1 disabled (Turn the flag on first.) «»"},
		// A force rule shows its value, and its reason or the framework's.
		{"v.forced", "On #-1 disabled (Set by another setting.) «»"},
		{"v.told", "On #-1 disabled (The flag sets it.) «»"},
		// The driver's reason only disables a row the setting's own state left enabled.
		{"v.busy", "Off #-1 disabled (Busy right now.) «»"},
		{"v.busy_gated", "Off #-1 disabled (Gated first.) «»"},
		// A lock shows its value and reason, found by the setting's id or its driver's name.
		{"v.locked", "On #-1 disabled (Locked by the upscaler.) «»"},
		{"v.locked_driver", "On #-1 disabled (Owned by the upscaler.) «»"},
		{"v.go", " #-1 enabled «»"},
		{"v.about", "Version 2 #-1 enabled «»"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Id);
		EXPECT_EQ(DescribeView(View(Runtime, Case.Id)), Case.View);
	}

	const FZQSettingView Flag = View(Runtime, "v.flag");
	EXPECT_EQ(Flag.Kind, 0);
	EXPECT_TRUE(Flag.bValue);
	// The search text is lower case and joins label, desc and keywords. The note "Takes effect at
	// once." is part of the description but not of this text.
	EXPECT_EQ(U8(Flag.SearchText.ToString()), "flag turns it on. switch, lever");
	// Works on a copy so the model keeps its label. With an empty label the view falls back to the
	// setting's full id.
	zq::Setting Unlabelled = *Runtime.GetModel().FindSetting("v.bare");
	Unlabelled.label = zq::Text();
	EXPECT_EQ(U8(Runtime.BuildSettingView(Unlabelled, {}, Runtime.GetPlayerContext(nullptr)).Label.ToString()), "v.bare");
	const FZQSettingView Go = View(Runtime, "v.go");
	EXPECT_EQ(U8(Go.Action), "open_page");
	EXPECT_EQ(U8(Go.ConfirmText.ToString()), "Leave this page?");
	// Both options are disabled, yet they keep their places 1 and 3 in the list: unavailable
	// options are shown with a reason, not removed.
	EXPECT_EQ(U8(FString::Join(TArray<FString>{View(Runtime, "v.level").Options[1].Id, View(Runtime, "v.level").Options[3].Id}, TEXT(","))), "mid,max");
}

TEST_F(FTavroSettingViewTest, PageViewsCarryEachRowsSearchTextUnlessBuiltWithoutThem)
{
	FZQRuntime& Runtime = StartViews();
	const FZQPageView With = Runtime.BuildPageView(TEXT("v"), nullptr);
	const FZQPageView Without = Runtime.BuildPageView(TEXT("v"), nullptr, false);
	// Without this check an empty page would let the loops below pass without comparing anything.
	ASSERT_FALSE(With.Sections.IsEmpty());
	ASSERT_EQ(With.Sections.Num(), Without.Sections.Num());
	int32 Searched = 0;
	for (int32 Section = 0; Section < With.Sections.Num(); ++Section)
	{
		const TArray<FZQSettingView>& Rows = With.Sections[Section].Rows;
		// Has to be fatal, since the loop indexes both row arrays with one counter.
		ASSERT_EQ(Rows.Num(), Without.Sections[Section].Rows.Num());
		for (int32 Index = 0; Index < Rows.Num(); ++Index)
		{
			const FZQSettingView& Row = Rows[Index];
			const FZQSettingView& Bare = Without.Sections[Section].Rows[Index];
			SCOPED_TRACE(U8(Row.Id));
			// The row's own view and the page's give one search text; without them only it is left out.
			EXPECT_EQ(U8(Row.SearchText.ToString()), U8(View(Runtime, TCHAR_TO_UTF8(*Row.Id)).SearchText.ToString()));
			EXPECT_EQ(U8(Bare.SearchText.ToString()), "");
			// Joins the four texts so that one comparison covers them and a failure prints the
			// whole row.
			EXPECT_EQ(U8(Bare.Id + TEXT(" ") + Bare.Label.ToString() + TEXT(" ") + Bare.Description.ToString() + TEXT(" ") + Bare.ValueText.ToString()),
				U8(Row.Id + TEXT(" ") + Row.Label.ToString() + TEXT(" ") + Row.Description.ToString() + TEXT(" ") + Row.ValueText.ToString()));
			Searched += Row.SearchText.IsEmpty() ? 0 : 1;
		}
	}
	// Guards against a page on which both sides of the search text comparison are empty, which
	// would match row by row and prove nothing.
	EXPECT_GT(Searched, 10);
}

TEST_F(FTavroSettingViewTest, SlidersPlaceTheirValueInTheirRange)
{
	FZQRuntime& Runtime = StartViews();
	const zq::Setting& Wide = *Runtime.GetModel().FindSetting("v.wide");
	struct FCase
	{
		const char* Name;
		bool bRange;
		double Min;
		double Max;
		double Step;
		double Value;
		double ShownStep;
		double Fraction;
	};
	// Without a step of its own a slider shows a twentieth of its range: 100 / 20 = 5 and 1 / 20 =
	// 0.05. The fraction is (value - min) / (max - min), so 40 in 0 .. 100 gives 0.4. A range of 3
	// .. 3 has no width and is expected to give 0 for both, not a division by zero. The value 4 in
	// 0 .. 1 is held at 1. A slider without a range is placed in 0 .. 1.
	const FCase Cases[] = {
		{"inside", true, 0, 100, 0, 40, 5, 0.4},
		{"with its step", true, 0, 10, 2, 4, 2, 0.4},
		{"a range of one value", true, 3, 3, 0, 3, 0, 0},
		{"without a range", false, 0, 0, 0, 0.5, 0.05, 0.5},
		{"above the range", true, 0, 1, 0, 4, 0.05, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A fresh copy for each case leaves the model alone. It keeps the id v.wide, which the
		// lock below is keyed by.
		zq::Setting Slider = Wide;
		Slider.hasRange = Case.bRange;
		Slider.min = Case.Min;
		Slider.max = Case.Max;
		Slider.step = Case.Step;
		// Cleared because cases use values and steps such as 0.5 and 0.05, which a whole-number
		// slider could not represent.
		Slider.wholeNumbers = false;
		TMap<FString, FZQLockedSetting> Locked;
		// A lock's value is what the view shows, so this feeds in any number without writing to
		// the store, even 4 for a range that ends at 1.
		Locked.Add(TEXT("v.wide"), FZQLockedSetting{ZQText::ToFString(zq::FormatNumber(Case.Value)), FText::FromString(TEXT("Locked."))});
		const FZQSettingView View = Runtime.BuildSettingView(Slider, Locked, Runtime.GetPlayerContext(nullptr));
		EXPECT_DOUBLE_EQ(View.Step, Case.ShownStep);
		EXPECT_DOUBLE_EQ(View.Fraction, Case.Fraction);
		EXPECT_DOUBLE_EQ(View.Min, Case.bRange ? Case.Min : 0.0);
		EXPECT_DOUBLE_EQ(View.Max, Case.bRange ? Case.Max : 1.0);
	}
}

TEST_F(FTavroSettingViewTest, FlagsCostsAndPreviewsComeFromTheStoreTheDriverAndTheRecipe)
{
	FZQRuntime& Runtime = StartViews(2);
	// Both writes are fatal on failure because the expected flags depend on them: v.wide goes from
	// 40 to 60, and v.pending, declared with "apply pending", is switched on.
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("v.wide"), zq::Value::FromNumber(60), true, nullptr), 1);
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("v.pending"), zq::Value::FromBool(true), false, nullptr), 2);
	struct FCase
	{
		const char* Id;
		const char* Flags;
	};
	// The cost levels minor, moderate and major come out as 1, 2 and 3, in the order GPU, VRAM,
	// CPU. The word "own" is absent for v.shared, which has machine scope, and for v.restart,
	// which is bound to a driver; both are shared between players. v.shared also shows that a
	// value set by a force rule does not count as changed.
	const FCase Cases[] = {
		{"v.flag", "own advanced costs 1/2/3 preview brightness icon bolt"},
		{"v.wide", "changed own costs -1/-1/-1"},
		{"v.pending", "changed pending own costs -1/-1/-1"},
		{"v.restart", "restart costs -1/-1/-1"},
		{"v.shared", "costs -1/-1/-1"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Id);
		EXPECT_EQ(DescribeFlags(View(Runtime, Case.Id)), Case.Flags);
	}
}

TEST_F(FTavroSettingViewTest, ASecondPlayerSeesSharedValuesSetByPlayerOneOverEveryOtherReason)
{
	FZQRuntime& Runtime = StartViews(2);
	struct FCase
	{
		const char* Id;
		int32 Player;
		const char* View;
	};
	// Players are indexed from 0, so index 1 is the second player and "Player 1" in the reason is
	// index 0. For the second player the shared rows swap their force or driver reason for "Set by
	// Player 1", but the value itself stays the same: v.shared still reads On.
	const FCase Cases[] = {
		{"v.shared", 0, "On #-1 disabled (The flag sets it.) «»"},
		{"v.shared", 1, "On #-1 disabled (Set by Player 1) «»"},
		{"v.busy", 1, "Off #-1 disabled (Set by Player 1) «»"},
		// The player's own values keep their own reasons.
		{"v.told", 1, "On #-1 disabled (The flag sets it.) «»"},
		{"v.bare", 1, "Off #-1 enabled «»"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Id) + " player " + std::to_string(Case.Player));
		const FZQSettingView Row = View(Runtime, Case.Id, GetLocalPlayer(Case.Player));
		EXPECT_EQ(DescribeView(Row), Case.View);
		// The expected flag is read off the expected text, so the table needs no further column.
		// It works as long as no other reason in it mentions "Player 1".
		EXPECT_EQ(Row.bSetByOtherPlayer, FString(Case.View).Contains(TEXT("Player 1")));
	}
}

TEST_F(FTavroSettingViewTest, AChoiceWithoutOptionsHidesItsPage)
{
	FZQRuntime& Runtime = StartViews();
	const TMap<FString, FZQLockedSetting> Locked;
	const FZQPlayerContext Context = Runtime.GetPlayerContext(nullptr);
	// The pages hollow and full differ in their options provider alone, so the two results show
	// that the empty list is what hides a page. Page v also holds an empty choice, v.empty, but
	// stays visible through its other rows.
	EXPECT_FALSE(Runtime.PageHasVisibleSetting(*Runtime.GetModel().FindPage("hollow"), Context, Locked));
	EXPECT_TRUE(Runtime.PageHasVisibleSetting(*Runtime.GetModel().FindPage("full"), Context, Locked));
	EXPECT_TRUE(Runtime.PageHasVisibleSetting(*Runtime.GetModel().FindPage("v"), Context, Locked));
	FZQPageList List;
	// The page list has to agree with the direct checks above: hollow is dropped and the others
	// keep the recipe's order.
	Runtime.BuildPages(List, nullptr);
	TArray<FString> Ids;
	for (const FZQPageView& Page : List.Pages)
	{
		Ids.Add(Page.Id);
	}
	EXPECT_EQ(U8(FString::Join(Ids, TEXT(","))), "v,full");
}

TEST(FZQSettingViewLines, UnavailableOptionsAreNamedOncePerReasonWithTheirProvidersModes)
{
	// In the first pattern {0} is the list of names and {1} the reason; in the second {0} is the
	// provider and {1} its modes. Plain patterns make the expected lines independent of the game's
	// own texts.
	const FText Unavailable = FText::FromString(TEXT("{0}: {1}"));
	const FText Modes = FText::FromString(TEXT("{0} {1}"));
	struct FCase
	{
		const char* Name;
		TArray<FZQOptionView> Options;
		const char* Lines;
	};
	// Options in a provider group are named by group and mode, not by their label, so "dq" appears
	// in no line. An available mode still counts: "fp" has no reason, but it makes FSR list its
	// two blocked modes instead of standing alone. In the last case DLSS has just one mode and it
	// is blocked, so it is named alone, while XeSS has "xb" available and is named with Quality.
	// Their shared reason comes before Native's because "dq" is the first option.
	const FCase Cases[] = {
		{"two labels, one reason", {Option(TEXT("Low"), TEXT("")), Option(TEXT("Mid"), TEXT("Too slow.")), Option(TEXT("High"), TEXT("Too slow."))}, "Mid, High: Too slow."},
		{"a label once, letter case ignored", {Option(TEXT("High"), TEXT("Too slow.")), Option(TEXT("HIGH"), TEXT("Too slow."))}, "High: Too slow."},
		{"fallbacks and options without a reason say nothing", {Option(TEXT("Custom"), TEXT("Pick one."), TEXT(""), TEXT(""), true), Option(TEXT("Odd"), TEXT(""))}, ""},
		{"every mode of a provider: the provider alone",
			{Option(TEXT("off"), TEXT("")), Option(TEXT("dq"), TEXT("No RTX GPU."), TEXT("DLSS"), TEXT("Quality")), Option(TEXT("db"), TEXT("No RTX GPU."), TEXT("DLSS"), TEXT("Balanced"))},
			"DLSS: No RTX GPU."},
		{"some modes: the provider with them",
			{Option(TEXT("fq"), TEXT("Needs 4 GB."), TEXT("FSR"), TEXT("Quality")), Option(TEXT("fb"), TEXT("Needs 4 GB."), TEXT("FSR"), TEXT("Balanced")),
				Option(TEXT("fp"), TEXT(""), TEXT("FSR"), TEXT("Performance"))},
			"FSR Quality, Balanced: Needs 4 GB."},
		{"reasons in the order of their first option",
			{Option(TEXT("dq"), TEXT("No RTX GPU."), TEXT("DLSS"), TEXT("Quality")), Option(TEXT("Native"), TEXT("Not here.")),
				Option(TEXT("xq"), TEXT("No RTX GPU."), TEXT("XeSS"), TEXT("Quality")), Option(TEXT("xb"), TEXT(""), TEXT("XeSS"), TEXT("Balanced"))},
			"DLSS, XeSS Quality: No RTX GPU. | Native: Not here."},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		TArray<FString> Lines;
		for (const FText& Line : ZQSettingViews::DescribeUnavailableOptions(Case.Options, Unavailable, Modes))
		{
			Lines.Add(Line.ToString());
		}
		// Joining the lines checks their number and order at once; no lines at all gives an empty
		// string.
		EXPECT_EQ(U8(FString::Join(Lines, TEXT(" | "))), Case.Lines);
	}
}

// Fixture for preview paths: RuntimeWithPreviews compiles a small recipe from memory, and
// PreviewOf reads back the path that the view hands on for one of its rows.
class FTavroPreviewImageTest : public FTavroRecipeFolderTest
{
protected:
	// The runtime over a recipe compiled from that file, whose settings name those preview images.
	TSharedRef<FZQRuntime> RuntimeWithPreviews(const FString& RecipeFile, const TArray<FString>& Images)
	{
		const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
		std::string Text = "page p \"P\" {\n";
		for (int32 Index = 0; Index < Images.Num(); ++Index)
		{
			// Image number 0 becomes the toggle t0 on page p, whose id p.t0 PreviewOf rebuilds.
			// The path is put between the quotes as it is, so a case must already carry any
			// escaping the recipe text needs.
			Text += "  toggle t" + std::to_string(Index) + " \"T\" {\n    preview image \"" + U8(Images[Index]) + "\"\n  }\n";
		}
		Text += "}\n";
		zq::SourceSet Sources;
		// The text is compiled under the given file name, and that name is what relative image
		// paths are resolved against.
		Sources.sources.push_back({U8(RecipeFile), Text});
		zq::Compilation Compilation;
		EXPECT_TRUE(Sources.Compile(Compilation, zq::CompileOptions()));
		// The compilation is moved into the runtime and must not be used here afterwards.
		Runtime->UseCompilation(MoveTemp(Compilation), false);
		return Runtime;
	}

	FString PreviewOf(FZQRuntime& Runtime, int32 Index)
	{
		const zq::Setting* Setting = Runtime.GetModel().FindSetting("p.t" + std::to_string(Index));
		EXPECT_NE(Setting, nullptr);
		// An image that was refused gives an empty string, and so does a missing setting; the
		// check above tells the two apart.
		return Setting ? Runtime.BuildSettingView(*Setting, {}, Runtime.GetPlayerContext(nullptr)).PreviewImage : FString();
	}
};

TEST_F(FTavroPreviewImageTest, APreviewImageIsFoundBesideItsRecipeAndOnlyInsideTheReadableFolders)
{
	// The counts at the end cover all cases together, so the log is emptied once here and not
	// inside the loop.
	ClearLog();
	struct FCase
	{
		const char* Name;
		FString RecipeFile;
		FString Image;
		// Empty: the image is not handed on.
		FString Expected;
	};
	const FString Outside = GetRootDir() + TEXT("Elsewhere/shot.png");
	// A relative image starts from the recipe's own folder, except for the plugin recipe in
	// catalog/, where it starts from the resources folder above. Dot-dot segments are resolved
	// before the folder check: img/../img/b.png becomes img/b.png and is accepted, while a path
	// that climbs out is refused.
	const FCase Cases[] = {
		{"beside a plugin recipe: in the resources folder", ResourcesDir() + TEXT("catalog/menu.zqset"), TEXT("shots/gamma.png"), ResourcesDir() + TEXT("shots/gamma.png")},
		{"beside a project recipe", ProjectRecipeDir() + TEXT("menu.zqset"), TEXT("img/fov.png"), ProjectRecipeDir() + TEXT("img/fov.png")},
		{"an absolute path inside", ProjectRecipeDir() + TEXT("menu.zqset"), ProjectRecipeDir() + TEXT("img/a.png"), ProjectRecipeDir() + TEXT("img/a.png")},
		{"dot-dot segments that stay inside", ProjectRecipeDir() + TEXT("menu.zqset"), TEXT("img/../img/b.png"), ProjectRecipeDir() + TEXT("img/b.png")},
		{"dot-dot segments that leave", ProjectRecipeDir() + TEXT("menu.zqset"), TEXT("../../../../../../../../etc/passwd"), TEXT("")},
		{"an absolute path outside", ProjectRecipeDir() + TEXT("menu.zqset"), Outside, TEXT("")},
		{"the project's Saved folder", ProjectRecipeDir() + TEXT("menu.zqset"), FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()) + TEXT("x.png"), TEXT("")},
		{"a share", ProjectRecipeDir() + TEXT("menu.zqset"), TEXT("//server/share/x.png"), TEXT("")},
		{"a device path", ProjectRecipeDir() + TEXT("menu.zqset"), TEXT("\\\\\\\\?\\\\C:\\\\x.png"), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The same image is given to two settings, so that asking for the second one would reveal
		// a repeated report. Each case has its own runtime.
		const TSharedRef<FZQRuntime> Runtime = RuntimeWithPreviews(Case.RecipeFile, {Case.Image, Case.Image});
		EXPECT_EQ(U8(Relative(PreviewOf(*Runtime, 0))), U8(Relative(Case.Expected)));
		// Called for its effect on the log; the path was already compared for the first setting.
		PreviewOf(*Runtime, 1);
	}
	// Each path outside is reported once.
	const auto Message = [](const FString& Path) { return TEXT("The file '") + Path + TEXT("' lies outside the plugin and project folders; it is not read."); };
	EXPECT_EQ(CountLogLines(Message(Outside)), 1) << U8(DescribeLog());
	EXPECT_EQ(CountLogLines(Message(TEXT("//server/share/x.png"))), 1);
	// Five cases expect an empty path: the climbing dot-dot path, the absolute path outside, the
	// Saved folder, the share and the device path. Each was asked for twice, so a report per
	// request would count 10.
	EXPECT_EQ(CountLogLinesContaining(TEXT("lies outside the plugin and project folders")), 5);
}

TEST_F(FTavroSettingViewTest, TheImageQualityResolverLocksAndOwnsRowsOfItsSelectedTechnologies)
{
	StartGame(1);
	FZQRuntime& Runtime = RequireEngineRuntime();
	// The option ids dlss, taa and dlssfg equal the provider names, which ties a selected option
	// to what its provider owns or implies. "off" names no provider, so selecting it brings no
	// lock. This recipe replaces ViewRecipe, which is why StartViews is not used.
	ASSERT_TRUE(UseRecipe(Runtime, R"(provider dlss "DLSS" {
  kind upscaler
  owns g.sharp "DLSS sharpens the picture itself."
}
provider taa "TAA" {
  kind upscaler
}
provider dlssfg "DLSS Frame Generation" {
  kind framegen
  implies g.boost true "Frame generation needs the boost."
}
page g "Graphics" {
  choice upscaler "Upscaler" {
    bind driver render.upscaler
    options {
      dlss "DLSS"
      taa "TAA"
    }
    default taa
  }
  choice framegen "Frame generation" {
    bind driver render.frame_generation
    options {
      off "Off"
      dlssfg "DLSS FG"
    }
    default off
  }
  slider sharp "Sharpness" {
    range 0 .. 1
    default 0
  }
  toggle boost "Boost" {
    default false
  }
}
)"));
	struct FStep
	{
		const char* Id;
		const char* Value;
		// The views of g.sharp and g.boost after the step.
		const char* Sharp;
		const char* Boost;
	};
	// The steps build on each other, so their order matters. After the third, both technologies
	// are selected and both rows are locked. Going back to taa then frees g.sharp alone, because
	// dlssfg is still selected and keeps g.boost locked until the last step.
	const FStep Steps[] = {
		{"g.upscaler", "taa", "0 #-1 enabled «»", "Off #-1 enabled «»"},
		{"g.upscaler", "dlss", "0 #-1 disabled (DLSS sharpens the picture itself.) «»", "Off #-1 enabled «»"},
		// The lock shows the value the technology needs, not the stored one, with its reason.
		{"g.framegen", "dlssfg", "0 #-1 disabled (DLSS sharpens the picture itself.) «»", "On #-1 disabled (Frame generation needs the boost.) «»"},
		{"g.upscaler", "taa", "0 #-1 enabled «»", "On #-1 disabled (Frame generation needs the boost.) «»"},
		{"g.framegen", "off", "0 #-1 enabled «»", "Off #-1 enabled «»"},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(std::string(Step.Id) + " " + Step.Value);
		Runtime.SetSettingValue(ZQText::ToFString(Step.Id), zq::Value::FromString(Step.Value), true, nullptr);
		// Stops the test if the store did not take the value, as the views compared below would
		// then belong to another selection.
		ASSERT_EQ(Runtime.GetSharedStore()->GetPendingOrCurrentValue(Step.Id).ToText(), Step.Value);
		// Fetched again after every step, because the locks follow the current selection and an
		// earlier map would describe the previous one.
		const TMap<FString, FZQLockedSetting> Locked = Runtime.GetLockedSettings();
		const FZQPlayerContext Context = Runtime.GetPlayerContext(nullptr);
		EXPECT_EQ(DescribeView(Runtime.BuildSettingView(*Runtime.GetModel().FindSetting("g.sharp"), Locked, Context)), Step.Sharp);
		EXPECT_EQ(DescribeView(Runtime.BuildSettingView(*Runtime.GetModel().FindSetting("g.boost"), Locked, Context)), Step.Boost);
	}
	// The view showed On while frame generation was selected, but the stored value stays false:
	// the lock changes what is shown and does not write to the setting.
	EXPECT_FALSE(Runtime.GetSharedStore()->GetPendingOrCurrentValue("g.boost").IsTruthy());
}
