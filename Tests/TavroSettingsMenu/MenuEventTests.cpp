// How the settings menu follows the runtime: events rebuild the rows once on the next frame, rows
// keep their focus, records and expanded sections across rebuilds and reloads, records are pruned,
// requests are taken for the menu's own player, the keep-display question counts down, and the menu
// facts and screen updates follow the layout.
#include "AllocationCounter.h"
#include "Engine/GameInstance.h"
#include "SettingsMenuTest.h"
#include "UI/SZQToastStack.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/Text/STextBlock.h"

using MenuTest::U8;

namespace
{
	// The recipe after a reload: video gains a row above "mode" and loses "bright"; audio is gone.
	const char* const ReloadedRecipe = R"(zqset 1
page video "Video" {
  section basics "Basics" {
    toggle vsync "Vertical Sync"
    toggle tear "Tearing"
    choice mode "Mode" {
      options {
        a "A"
        b "B"
      }
      default a
    }
    toggle hdr "HDR" {
      advanced
    }
  }
  section plain {
    toggle grain "Grain"
  }
}
page hud "HUD" {
  toggle hints "Hints"
}
)";

	// Gives INDEX_NONE when no row has the id. The caller hands the result straight to FocusRow,
	// so it has to name a row that is built at that moment.
	int32 RowIndexOf(const FZQMenuCore& Core, const TCHAR* Id)
	{
		return Core.Rows.IndexOfByPredicate([Id](const FZQMenuRow& Row) { return Row.Id == Id; });
	}
}

// Adds nothing to its base; it exists so that the tests below run under a suite name of their own.
class FMenuEventTest : public FSettingsMenuTest
{
};

// Each case lets a new menu settle for one frame, notes BuildGeneration, fires its events and
// compares the generation twice: at once, where it must not have moved, and after two more frames,
// where it must have grown by the expected count.
TEST_F(FMenuEventTest, EventsOfOneFrameRebuildTheRowsOnceOnTheNextFrameAndOtherPlayersEventsAreIgnored)
{
	FZQRuntime& Runtime = StartGameWithRecipe(2, MenuTest::Recipe);
	ULocalPlayer* const First = GetLocalPlayer(0);
	ULocalPlayer* const Second = GetLocalPlayer(1);
	struct FCase
	{
		const char* Name;
		// The menu's player.
		ULocalPlayer* MenuPlayer;
		TFunction<void()> Events;
		int32 Rebuilds;
	};
	// A null player matches in both directions: an event of no player reaches a player's menu, and
	// a menu of no player listens to a player's event. Only two different players keep an event
	// out, as when Second's event meets First's menu and gives 0.
	const FCase Cases[] = {
		{"two setting events", nullptr,
			[&] {
				Runtime.OnSettingChanged().Broadcast(TEXT("video.vsync"), nullptr);
				Runtime.OnSettingChanged().Broadcast(TEXT("video.mode"), nullptr);
			},
			1},
		{"a value set through the runtime", First, [&] { Runtime.SetSettingValue(TEXT("video.vsync"), zq::Value::FromBool(true), false, First); }, 1},
		{"values changed and a setting event", First,
			[&] {
				// Two different delegates fire within one frame here, so the expected 1 shows that
				// they share one pending rebuild instead of each asking for its own.
				Runtime.OnValuesChanged().Broadcast();
				Runtime.OnSettingChanged().Broadcast(TEXT("video.vsync"), First);
			},
			1},
		{"another player's event", First, [&] { Runtime.OnSettingChanged().Broadcast(TEXT("video.vsync"), Second); }, 0},
		{"an event of no player for a player's menu", Second, [&] { Runtime.OnSettingChanged().Broadcast(TEXT("video.vsync"), nullptr); }, 1},
		{"a player's event for a menu of no player", nullptr, [&] { Runtime.OnSettingChanged().Broadcast(TEXT("video.vsync"), Second); }, 1},
		{"nothing", First, [] {}, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, Case.MenuPlayer);
		Frame(*Menu);
		const FZQMenuCore& Core = CoreOf(*Menu);
		const int64 Before = Core.BuildGeneration;
		Case.Events();
		EXPECT_EQ(Core.BuildGeneration, Before) << "events only ask";
		// The first frame does the rebuild and the second shows that the request was used up. A
		// request left standing would make the difference 2 instead of 1.
		Frame(*Menu);
		Frame(*Menu);
		EXPECT_EQ(Core.BuildGeneration - Before, Case.Rebuilds);
	}
}

TEST_F(FMenuEventTest, RowsKeepTheirFocusRecordsAndExpandedSectionsAcrossRebuildsAndReloads)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, MenuTest::Recipe);
	const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr);
	Frame(*Menu);
	FZQMenuCore& Core = CoreOf(*Menu);
	// The focus goes to a row other than the first, and the section's advanced part is opened
	// below. Both differ from a new menu's state, so a rebuild that fell back to its defaults
	// would show in the row text.
	Core.FocusRow(RowIndexOf(Core, TEXT("video.mode")), true, false, false, true);
	Core.ExpandedSections.Add(TEXT("video.basics"));
	// A field only the painters write: the rebuilds must carry it over.
	Core.FindOrAddValueState(TEXT("video.mode")).TrackLeft = 123.0f;
	Runtime.OnValuesChanged().Broadcast();
	Frame(*Menu);
	// The star marks the focused row and the plus an open advanced part. video.hdr is listed
	// because its section is expanded, so its presence checks the expansion a second time.
	EXPECT_EQ(DescribeRows(Core), "section:video.basics video.vsync video.bright video.mode* advanced:video.basics+ video.hdr video.grain");

	// The new recipe has to be in place before the broadcast, because the rebuild on the next
	// frame reads it. Without it the remaining checks mean nothing, hence the assertion.
	ASSERT_TRUE(UseRecipe(Runtime, ReloadedRecipe, true));
	Runtime.OnRecipesReloaded().Broadcast();
	Frame(*Menu);
	EXPECT_EQ(DescribeRows(Core), "section:video.basics video.vsync video.tear video.mode* advanced:video.basics+ video.hdr video.grain");
	// FindOrAddValueState makes a new record when the id has none, so the lookup alone proves
	// nothing. The 123 does: a record made afresh would not hold it.
	EXPECT_EQ(Core.FindOrAddValueState(TEXT("video.mode")).TrackLeft, 123.0f);
	EXPECT_EQ(U8(Core.CurrentPageId), "video");
}

// The open page is lost by id, so its old index picks the successor: audio stood at index 1, and
// index 1 of the reloaded list is hud. When the index lies past the end of the new list, the last
// page is taken.
TEST_F(FMenuEventTest, AReloadThatRemovesTheCurrentPageShowsThePageAtItsIndex)
{
	struct FCase
	{
		const TCHAR* OpenPage;
		const char* Reloaded;
		std::string Expected;
	};
	const FCase Cases[] = {
		// audio was the second page: hud is the second now.
		{TEXT("audio"), ReloadedRecipe, "hud: hud.hints*"},
		// hud stays, at a new index.
		{TEXT("hud"), ReloadedRecipe, "hud: hud.hints*"},
		// The last page went: the last page now.
		{TEXT("hud"), "zqset 1\npage video \"Video\" {\n  toggle vsync \"Vertical Sync\"\n}\n", "video: video.vsync*"},
		// No pages at all.
		{TEXT("audio"), "zqset 1\n", ": "},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Expected);
		// The reload replaces the runtime's recipe, so each case starts a game of its own with the
		// full set of pages again.
		FZQRuntime& Runtime = StartGameWithRecipe(1, MenuTest::Recipe);
		MenuTest::FMenuOptions Options;
		Options.InitialPage = Case.OpenPage;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr, Options);
		Frame(*Menu);
		ASSERT_TRUE(UseRecipe(Runtime, Case.Reloaded, true));
		Runtime.OnRecipesReloaded().Broadcast();
		Frame(*Menu);
		const FZQMenuCore& Core = CoreOf(*Menu);
		// With no pages left, the page id and the row list are both empty, so the text shrinks to
		// the separator alone.
		EXPECT_EQ(U8(Core.CurrentPageId) + ": " + DescribeRows(Core), Case.Expected);
		// The tabs' animation records must stay in step with the page list, also when a reload
		// shortens it or leaves it empty.
		EXPECT_EQ(Core.TabRamps.Num(), Core.PageList.Pages.Num());
		// Menu is still referenced at this point and is let go only at the end of the iteration,
		// so the menu's teardown has to cope with a game that has already stopped.
		StopGame();
	}
}

// Two conditions must hold together before a record is dropped: more than 512 records in all, and
// a row last built more than eight builds ago. The cases sit on both limits: 512 records survive
// 20 builds, and 513 survive 8 builds but not 9.
TEST_F(FMenuEventTest, RecordsPastFiveHundredAndTwelveLoseThoseOfRowsNotBuiltForEightBuilds)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, MenuTest::Recipe);
	struct FCase
	{
		// Records in all, the rows' own among them.
		int32 Records;
		int32 Builds;
		// Records left: all of them, or only the rows' own.
		bool bPruned;
	};
	const FCase Cases[] = {
		{512, 20, false},
		{513, 8, false},
		{513, 9, true},
		{900, 9, true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::to_string(Case.Records) + " records, " + std::to_string(Case.Builds) + " builds");
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr);
		FZQMenuCore& Core = CoreOf(*Menu);
		// No frame has run yet, so these records come from making the menu alone. The count is
		// pinned at five because the totals in the cases include them: for 513 the loop adds 508
		// more, gone.5 to gone.512.
		const int32 Own = Core.ValueStates.Num();
		ASSERT_EQ(Own, 5);
		for (int32 Index = Own; Index < Case.Records; ++Index)
		{
			// Stamping the record with the current generation makes it look as if its row had just
			// been built, so its age starts at zero and equals the number of builds done below.
			Core.FindOrAddValueState(FString::Printf(TEXT("gone.%d"), Index)).LastBuild = Core.BuildGeneration;
		}
		for (int32 Build = 0; Build < Case.Builds; ++Build)
		{
			Core.BuildRows(true);
		}
		// Pruning does not stop once the count is back at 512. Every stale record goes, which
		// leaves the five whose rows each build renews.
		EXPECT_EQ(Core.ValueStates.Num(), Case.bPruned ? Own : Case.Records);
		EXPECT_TRUE(Core.ValueStates.Contains(TEXT("video.vsync")));
	}
}

// The request is posted before the menu exists, so it waits in the runtime until the new menu
// finds it. A taken request leaves the kind empty there; one meant for somebody else stays.
TEST_F(FMenuEventTest, RequestsAreTakenForTheMenusOwnPlayerOnly)
{
	FZQRuntime& Runtime = StartGameWithRecipe(3, MenuTest::Recipe);
	ULocalPlayer* const First = GetLocalPlayer(0);
	ULocalPlayer* const Second = GetLocalPlayer(1);
	ULocalPlayer* const Leaving = GetLocalPlayer(2);
	struct FCase
	{
		const char* Name;
		const char* Kind;
		// The menu's player and the request's: -1 none, 0 the first, 1 the second, 2 one that left.
		int32 MenuFor;
		int32 For;
		const TCHAR* Argument;
		const TCHAR* Message;
		// The page shown after, the focused row, the request left in the runtime, the toasts on the menu's own stack.
		std::string Expected;
	};
	// Matching is stricter here than for setting events: a request for no player is taken by a
	// player's menu, but a menu of no player leaves a player's request alone. A request that is
	// taken is used up even when it names an unknown page or a setting that is not shown. The case
	// with the leaving player must stay last, because it removes that player for good and the raw
	// pointer may not be used afterwards.
	const FCase Cases[] = {
		{"open a page for no player", "open_page", 0, -1, TEXT("hud"), TEXT(""), "page hud, focus hud.hints, left none, toasts -"},
		{"open a page for the menu's player", "open_page", 0, 0, TEXT("audio"), TEXT(""), "page audio, focus audio.volume, left none, toasts -"},
		{"an unknown page", "open_page", 0, 0, TEXT("nope"), TEXT(""), "page video, focus video.vsync, left none, toasts -"},
		{"another player's page", "open_page", 0, 1, TEXT("hud"), TEXT(""), "page video, focus video.vsync, left open_page, toasts -"},
		{"a player's page for a menu of no player", "open_page", -1, 0, TEXT("hud"), TEXT(""), "page video, focus video.vsync, left open_page, toasts 0"},
		{"a message", "message", -1, -1, TEXT(""), TEXT("Saved."), "page video, focus video.vsync, left none, toasts 1"},
		{"an empty message", "message", -1, -1, TEXT(""), TEXT(""), "page video, focus video.vsync, left none, toasts 0"},
		{"a kind the menu does not know", "shake", -1, -1, TEXT(""), TEXT(""), "page video, focus video.vsync, left none, toasts 0"},
		{"calibrate a shown setting", "calibrate_brightness", 0, 0, TEXT("video.mode"), TEXT(""), "page video, focus video.mode, left none, toasts -"},
		{"calibrate a setting not shown", "calibrate_brightness", 0, 0, TEXT("hud.hints"), TEXT(""), "page video, focus video.vsync, left none, toasts -"},
		{"a page for a player who left", "open_page", 0, 2, TEXT("hud"), TEXT(""), "page video, focus video.vsync, left none, toasts -"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ULocalPlayer* const Players[] = {First, Second, Leaving};
		Runtime.PostMenuRequest(FName(Case.Kind), Case.For < 0 ? nullptr : Players[Case.For], Case.Argument, FText::FromString(Case.Message));
		if (Case.For == 2)
		{
			// The player leaves only after the request was posted, so the request names someone
			// who is gone. The collection that follows lets the player object really be freed, not
			// merely taken off the game's list.
			ASSERT_TRUE(GetGameInstance()->RemoveLocalPlayer(Leaving));
			CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
		}
		// Each menu starts on the first page, not on the page the last case's menu remembered.
		MenuTest::FMenuOptions Options;
		Options.InitialPage = TEXT("video");
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, Case.MenuFor < 0 ? nullptr : Players[Case.MenuFor], Options);
		const FZQMenuCore& Core = CoreOf(*Menu);
		Frame(*Menu);
		const FName Left = Runtime.GetMenuRequest().Kind;
		// Live and queued toasts are added up, so a message counts whether or not it is on screen
		// yet. The dash stands for a menu without a stack of its own, which in these cases is each
		// menu made for a player.
		const std::string Toasts = Core.ToastStack ? std::to_string(Core.ToastStack->GetLive().Num() + Core.ToastStack->GetQueue().Num()) : std::string("-");
		EXPECT_EQ("page " + U8(Core.CurrentPageId) + ", focus " + U8(Core.FocusedRowId) + ", left " + (Left.IsNone() ? std::string("none") : U8(Left.ToString())) + ", toasts " + Toasts, Case.Expected);
		// A request that this case's menu left alone would otherwise be waiting for the next
		// case's menu and change its result.
		Runtime.ClearMenuRequest();
	}
}

// The runtime holds the countdown and the menu only shows it: the question opens on a frame after
// the confirmation starts and closes on the frame after it is cleared.
TEST_F(FMenuEventTest, TheKeepDisplayQuestionOpensForAPlayerWhoMayEditSharedValuesAndCountsWholeSeconds)
{
	FZQRuntime& Runtime = StartGameWithRecipe(2, MenuTest::Recipe);
	struct FCase
	{
		const char* Name;
		// -1 no player.
		int32 PlayerIndex;
		bool bOpens;
	};
	const FCase Cases[] = {
		{"no player", -1, true},
		{"the first player", 0, true},
		{"a second player with shared values read-only", 1, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, Case.PlayerIndex < 0 ? nullptr : GetLocalPlayer(Case.PlayerIndex));
		FZQMenuCore& Core = CoreOf(*Menu);
		Frame(*Menu);
		Runtime.StartDisplayConfirmation({"video.vsync"});
		// The length is read from the runtime, not assumed. It must exceed 3 s so that three
		// different whole seconds can be shown before the time runs out.
		const float Total = Runtime.GetDisplayConfirmation().SecondsTotal;
		ASSERT_GT(Total, 3.0f);
		// The bodies shown, and how often they changed, over frames of 0.2 s for 2.1 s.
		TArray<FString> Bodies;
		for (int32 Step = 0; Step < 11; ++Step)
		{
			// One frame of 1/60 s and ten of 0.2 s come to about 2.017 s, just past the second
			// whole second. From a total of 10 s, the time left falls to 9.98, then 8.98 and at
			// last 7.98, which rounded up reads 10, 9 and 8.
			Frame(*Menu, FVector2D(1920.0, 1080.0), 1.0f, Step == 0 ? 1.0f / 60.0f : 0.2f);
			// The body is read before it is known whether the question opened, so the text widget
			// has to exist in the case that opens nothing, too.
			const FString Body = Core.ModalBody->GetText().ToString();
			// Only a change from the last body is added, so a repeated text costs nothing, while a
			// number that jumped back would appear as an extra entry.
			if (Bodies.IsEmpty() || !Bodies.Last().Equals(Body))
			{
				Bodies.Add(Body);
			}
		}
		EXPECT_EQ(Core.ModalKind, Case.bOpens ? 1 : 0);
		if (Case.bOpens)
		{
			const int32 Whole = FMath::CeilToInt(Total);
			const TArray<FString> Expected = {FString::Printf(TEXT("Reverting in %d s"), Whole), FString::Printf(TEXT("Reverting in %d s"), Whole - 1),
				FString::Printf(TEXT("Reverting in %d s"), Whole - 2)};
			EXPECT_EQ(U8(FString::Join(Bodies, TEXT(" | "))), U8(FString::Join(Expected, TEXT(" | "))));
			EXPECT_EQ(U8(Core.ModalTitle->GetText().ToString()), "Keep these display settings?");
			EXPECT_EQ(Core.ModalFocusedButton, 1) << "Revert has the focus";
		}
		Runtime.ClearDisplayConfirmation();
		Frame(*Menu);
		EXPECT_EQ(Core.ModalKind, 0) << "closed once nothing waits";
	}
}

// The facts are read from the runtime, where recipes would see them, after each of two frames of
// different size and once more after the menu is gone.
TEST_F(FMenuEventTest, MenuFactsFollowRelayoutsAndAreSetBackOnTeardown)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, MenuTest::Recipe);
	const auto Facts = [&Runtime] {
		return std::string("compact ") + (Runtime.ResolveFact("menu.compact").IsTruthy() ? "on" : "off") + ", detail on demand " +
			(Runtime.ResolveFact("menu.detail_on_demand").IsTruthy() ? "on" : "off");
	};
	struct FCase
	{
		const char* Name;
		bool bFixedDesign;
		// Window pixels of two frames, one after the other.
		FVector2D First;
		FVector2D Second;
		std::string AfterFirst;
		std::string AfterSecond;
		// Layout sizes of the second frame.
		std::string SecondLayout;
	};
	const FCase Cases[] = {
		// Too few rows fit beside the compact layout's band: its details come on demand.
		{"a wide menu turns compact", false, FVector2D(1920.0, 1080.0), FVector2D(800.0, 600.0), "compact off, detail on demand off", "compact on, detail on demand on",
			"800x600"},
		{"a compact menu turns wide", false, FVector2D(800.0, 500.0), FVector2D(1600.0, 900.0), "compact on, detail on demand on", "compact off, detail on demand off",
			"1600x900"},
		{"a fixed design publishes nothing", true, FVector2D(800.0, 500.0), FVector2D(1600.0, 900.0), "compact off, detail on demand off", "compact off, detail on demand off",
			"1920x1080"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		{
			MenuTest::FMenuOptions Options;
			Options.bFixedDesign = Case.bFixedDesign;
			// This is the only reference the test holds, and the block around it ends before the
			// last check, so the menu's teardown has already run when the facts are read again.
			const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr, Options);
			const FZQMenuCore& Core = CoreOf(*Menu);
			Frame(*Menu, Case.First);
			EXPECT_EQ(Facts(), Case.AfterFirst);
			Frame(*Menu, Case.Second);
			EXPECT_EQ(Facts(), Case.AfterSecond);
			// A fixed design keeps its 1920x1080 layout whatever the window measures, which is why
			// its case expects that size for a 1600x900 window.
			EXPECT_EQ(std::to_string(int32(Core.Layout.ViewportSize.X)) + "x" + std::to_string(int32(Core.Layout.ViewportSize.Y)), Case.SecondLayout);
		}
		// The first case is the one that tests the teardown: it ends compact with both facts on,
		// so only setting them back can turn them off.
		EXPECT_EQ(Facts(), "compact off, detail on demand off") << "set back when the menu goes";
	}
}

// A screen update is asked for through a ticker that runs once, so the test counts the core
// ticker's entries before and after a single menu tick.
TEST_F(FMenuEventTest, APixelSizeChangeAsksTheRuntimeForOneScreenUpdate)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, MenuTest::Recipe);
	struct FCase
	{
		const char* Name;
		bool bFixedDesign;
		// Window pixels and layout scale of the frame after one at 1920 x 1080, scale 1.
		FVector2D Pixels;
		float Scale;
		int32 Updates;
	};
	const FCase Cases[] = {
		{"the same size", false, FVector2D(1920.0, 1080.0), 1.0f, 0},
		{"a third of a pixel", false, FVector2D(1920.3, 1080.0), 1.0f, 0},
		{"a pixel wider", false, FVector2D(1921.0, 1080.0), 1.0f, 1},
		{"the same pixels at another scale", false, FVector2D(1920.0, 1080.0), 2.0f, 0},
		{"a new size with a fixed design", true, FVector2D(1280.0, 720.0), 1.0f, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		MenuTest::FMenuOptions Options;
		Options.bFixedDesign = Case.bFixedDesign;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr, Options);
		Frame(*Menu);
		// The first frame's request runs on this tick.
		Tick(1.0f / 60.0f);
		const int32 Before = FTSTicker::GetCoreTicker().GetNumTickers();
		// The local size is the pixel size divided by the scale, so the geometry multiplies back
		// to the pixels of the case: 1920 at scale 2 is 960 units wide and still covers 1920
		// pixels.
		const FGeometry Geometry = FGeometry::MakeRoot(Case.Pixels / double(Case.Scale), FSlateLayoutTransform(Case.Scale));
		// Only the widget is ticked here, not the core ticker, so a request it makes is still
		// waiting when the entries are counted.
		Menu->Tick(Geometry, FApp::GetCurrentTime() + 0.02, 0.02f);
		EXPECT_EQ(FTSTicker::GetCoreTicker().GetNumTickers() - Before, Case.Updates);
		// A request runs once and goes.
		Tick(1.0f / 60.0f);
		EXPECT_EQ(FTSTicker::GetCoreTicker().GetNumTickers(), Before);
	}
}

TEST_F(FMenuEventTest, AnIdleFrameAfterTheFirstMakesNoHeapAllocation)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, MenuTest::Recipe);
	for (const bool bFixedDesign : {false, true})
	{
		SCOPED_TRACE(bFixedDesign ? "fixed design" : "scaled to the screen");
		MenuTest::FMenuOptions Options;
		Options.bFixedDesign = bFixedDesign;
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr, Options);
		// The first frame asks for a screen update; the screen it brings is laid out on the next.
		Frame(*Menu);
		Frame(*Menu);
		Frame(*Menu);
		// The size matches the earlier frames, so nothing has to be laid out again. It is built
		// outside the counted part, as is everything else the ticks need.
		const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(1920.0, 1080.0), FSlateLayoutTransform(1.0f));
		int64_t Allocations = 0;
		// The counts of 30 ticks are added up while the time passed in rises from 0.02 to 0.6 s
		// ahead of the app's, so an allocation made only now and then is caught as well.
		for (int32 Index = 1; Index <= 30; ++Index)
		{
			const FAllocationCounter Counter;
			Menu->Tick(Geometry, FApp::GetCurrentTime() + 0.02 * Index, 0.02f);
			Allocations += Counter.GetCount();
		}
		EXPECT_EQ(Allocations, 0);
	}
}

// A change counts as the menu's own when NoteValueChange came before it. The rebuild then keeps
// the old text and control position to animate from; without the note it takes the new value at
// once.
TEST_F(FMenuEventTest, AChangeMadeThroughTheMenuAnimatesAndOneMadeElsewhereShowsAtOnce)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, MenuTest::Recipe);
	struct FCase
	{
		const char* Name;
		const TCHAR* SettingId;
		zq::Value Value;
		// The menu noted the change (with that direction) before asking for it.
		bool bThroughMenu;
		int32 Direction;
		bool bReduceMotion;
		// Text transition started (and its direction), control snapped, marker restarted.
		std::string Expected;
	};
	// The slider's value text does not blend even for a change made through the menu. Reduced
	// motion stops the text blend but leaves the control moving, and the marker restarts in all
	// the cases.
	const FCase Cases[] = {
		{"a toggle changed elsewhere", TEXT("video.vsync"), zq::Value::FromBool(true), false, 1, false, "text blend 1, snapped, marker restarted"},
		{"a toggle changed through the menu", TEXT("video.vsync"), zq::Value::FromBool(true), true, 1, false, "text blend 0 from +1, moving, marker restarted"},
		{"a choice stepped back through the menu", TEXT("video.mode"), zq::Value::FromString("b"), true, -1, false, "text blend 0 from -1, moving, marker restarted"},
		{"a slider changed through the menu", TEXT("video.bright"), zq::Value::FromNumber(0.9), true, 1, false, "text blend 1, moving, marker restarted"},
		{"a toggle with reduced motion", TEXT("video.vsync"), zq::Value::FromBool(true), true, 1, true, "text blend 1, moving, marker restarted"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The cases share one runtime and several set the same toggle to on. Without the reset the
		// later ones would set a value that is already there and change nothing.
		Runtime.ResetAll(nullptr);
		const TSharedRef<SZQMenu> Menu = MakeMenu(&Runtime, nullptr);
		Frame(*Menu);
		FZQMenuCore& Core = CoreOf(*Menu);
		Core.bReduceMotion = Case.bReduceMotion;
		const int32 RowIndex = Core.Rows.IndexOfByPredicate([&Case](const FZQMenuRow& Row) { return Row.Id == Case.SettingId; });
		ASSERT_NE(RowIndex, INDEX_NONE);
		const FText Before = Core.SettingViews[Core.Rows[RowIndex].SettingIndex].ValueText;
		if (Case.bThroughMenu)
		{
			// The note has to come before the value is set, since the rebuild looks for it when it
			// meets the new value.
			Core.NoteValueChange(Core.SettingViews[Core.Rows[RowIndex].SettingIndex], Case.Direction);
		}
		Runtime.SetSettingValue(Case.SettingId, Case.Value, false, nullptr);
		// The rebuild only, without the frame's animation step.
		Core.RefreshCurrentPage();
		const FZQValueState& State = Core.ValueStates.FindChecked(Case.SettingId);
		// A slider's control follows its number and the other kinds follow a position, so the
		// spring to examine depends on the setting.
		const zq::Spring& Control = FString(Case.SettingId) == TEXT("video.bright") ? State.NumberSpring : State.PositionSpring;
		std::string Text = "text blend " + std::to_string(int32(State.ValueTextBlend));
		if (State.ValueTextBlend < 1.0f)
		{
			Text += std::string(" from ") + (State.ValueTextDirection < 0 ? "-1" : "+1");
			EXPECT_TRUE(State.PreviousValueText.EqualTo(Before));
		}
		// No animation step has run since the rebuild, so a control that will animate still stands
		// at its old position. Exact equality therefore tells the two apart without a tolerance.
		Text += Control.position == Control.target ? ", snapped" : ", moving";
		Text += State.MarkerBlend < 1.0f ? ", marker restarted" : ", marker kept";
		EXPECT_EQ(Text, Case.Expected);
	}
	Runtime.ResetAll(nullptr);
}
