// The main and pause menu screen: its kinds and initial focus, the item model it keeps across
// frames, the title image and title fitting, the open stagger, restyling on the runtime's events,
// closing with its completions, and bad input that must still give a usable menu.
#include "Engine/Texture2D.h"
#include "ScreensTest.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/ZQMenuSkin.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"
#include "ZQValue.h"

#include <sstream>

namespace
{
	// The test recipe with its main menu's items replaced.
	std::string WithMainItems(const std::string& Items, const std::string& Title = "Tavro Test")
	{
		// Cuts the recipe from the start of its main menu to the start of its pause menu and puts
		// a new main menu in the gap. This needs the main menu to stand before the pause menu, and
		// it drops anything between the two. Items go in as written, so they have to end with a
		// line break before the closing brace.
		std::string Text = ScreensTest::Recipe;
		const size_t Start = Text.find("menu main {");
		const size_t End = Text.find("menu pause {");
		return Text.substr(0, Start) + "menu main {\n  title \"" + Title + "\"\n" + Items + "}\n" + Text.substr(End);
	}

	std::string ManyItems(int32 Count)
	{
		std::ostringstream Items;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// The order equals the index, so the menu lists the items as i0, i1 and so on, and an
			// item's place can be told from its id.
			Items << "  item i" << Index << " \"Item " << Index << "\" {\n    action event \"e" << Index << "\"\n    order " << Index << "\n  }\n";
		}
		return Items.str();
	}
}

// The tests write the theme and the title image to the project settings' default object, which the
// whole process shares. Both are put back before the base fixture tears down.
class FMenuScreenTest : public FScreensTest
{
protected:
	void TearDown() override
	{
		UTavroSettingsProjectSettings* Settings = GetMutableDefault<UTavroSettingsProjectSettings>();
		Settings->TitleImage.Reset();
		Settings->Theme = SavedTheme;
		FScreensTest::TearDown();
	}

	// Initialised when the fixture is constructed, before the test body can change the theme.
	FString SavedTheme = GetDefault<UTavroSettingsProjectSettings>()->Theme;
};

TEST_F(FMenuScreenTest, OnlyThePauseKindMakesAPauseMenuAndOnlyAnEditorTestPauseMenuHasTheMarker)
{
	FZQRuntime& Runtime = StartScreensGame();
	struct FCase
	{
		ETavroScreen Kind;
		bool bTestPause;
		uint8 Expected;
		const char* FirstItem;
		bool bMarker;
	};
	// GetKind gives 2 for a pause menu and 1 for everything else: Dialog and Settings fall back to
	// the main menu. The marker and the tag metadata follow bTestPause alone, so the last row, a
	// main menu made with the flag, has them too.
	const FCase Cases[] = {
		{ETavroScreen::MainMenu, false, 1, "main.play", false},
		{ETavroScreen::PauseMenu, false, 2, "pause.resume", false},
		{ETavroScreen::Dialog, false, 1, "main.play", false},
		{ETavroScreen::Settings, false, 1, "main.play", false},
		{ETavroScreen::PauseMenu, true, 2, "pause.resume", true},
		{ETavroScreen::MainMenu, true, 1, "main.play", true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(int32(Case.Kind));
		FScreenOptions Options;
		Options.Kind = Case.Kind;
		Options.bTestPause = Case.bTestPause;
		const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime, Options);
		EXPECT_EQ(Screen->GetKind(), Case.Expected);
		EXPECT_EQ(ScreensTest::U8(Screen->GetItems()[0].Id.ToString()), Case.FirstItem);
		EXPECT_EQ(Screen->GetTestMark().IsValid(), Case.bMarker);
		EXPECT_EQ(Screen->GetMetaData<FTagMetaData>().IsValid(), Case.bTestPause);
	}
}

// In the expected text a star marks the focused item and (off) a disabled one. The first case
// skips a destructive item for a usable one. In the second nothing is both enabled and harmless,
// so the focus takes the first item that is not destructive, although it is disabled. In the third
// all are destructive and index 0 is left.
TEST_F(FMenuScreenTest, InitialFocusIsTheFirstUsableItemElseTheFirstSafeOneElseTheFirst)
{
	FZQRuntime& Runtime = StartScreensGame();
	// Disables the items that are enabled when game.online, which the second case needs.
	Runtime.SetFactValue(TEXT("game.online"), zq::Value::FromBool(false));
	struct FCase
	{
		const char* Items;
		const char* Expected;
	};
	const FCase Cases[] = {
		{"  item a \"A\" {\n    action quit\n    destructive\n  }\n  item b \"B\" {\n    action play\n  }\n", "main.a main.b*"},
		{"  item b \"B\" {\n    action quit\n    destructive\n  }\n"
		 "  item a \"A\" {\n    action play\n    enabled when game.online else \"No.\"\n  }\n"
		 "  item c \"C\" {\n    action play\n    enabled when game.online else \"No.\"\n  }\n",
			"main.b main.a(off)* main.c(off)"},
		{"  item a \"A\" {\n    action quit\n    destructive\n  }\n  item b \"B\" {\n    action quit\n    destructive\n  }\n", "main.a* main.b"},
		{"", ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Expected);
		ASSERT_TRUE(UseScreensRecipe(Runtime, WithMainItems(Case.Items)));
		const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime);
		EXPECT_EQ(DescribeItems(*Screen), Case.Expected);
		// This adds a check for the empty menu only, whose text has no star to show the focus: the
		// index must be 0 there. For the other cases the star above has already told.
		EXPECT_EQ(Screen->GetFocusIndex(), std::string(Case.Expected).empty() ? 0 : Screen->GetFocusIndex());
	}
}

// One screen is used throughout, and each case starts from the focus the previous one left.
// Reordering or dropping a case changes where the next one begins.
TEST_F(FMenuScreenTest, FocusFollowsItsItemByIdAndUnchangedItemsKeepEveryAnimation)
{
	FZQRuntime& Runtime = StartScreensGame();
	Runtime.SetFactValue(TEXT("game.online"), zq::Value::FromBool(true));
	const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime);
	Frames(*Screen, 2);
	EXPECT_EQ(DescribeItems(*Screen), "main.play* main.difficulty main.online main.quit");

	// Unchanged items: the focus weights go on gliding instead of snapping.
	Screen->MoveFocus(1);
	Frames(*Screen, 1);
	// A weight strictly between 0 and 1 means that the glide is under way. If the idle frame that
	// follows rebuilt the items, the weight would jump to an end value and not merely grow.
	const float Gliding = Screen->GetFocusWeights()[1];
	EXPECT_GT(Gliding, 0.0f);
	EXPECT_LT(Gliding, 1.0f);
	Frames(*Screen, 1);
	EXPECT_GT(Screen->GetFocusWeights()[1], Gliding);
	EXPECT_LT(Screen->GetFocusWeights()[1], 1.0f);

	struct FCase
	{
		const char* Action;
		const char* Expected;
	};
	const FCase Cases[] = {
		// An item appears before the focused one: focus moves with Online to its new index.
		{"focus online, show extra", "main.play main.difficulty main.online* main.extra main.quit"},
		// The focused item goes: the same index holds Quit, which is destructive, so focus starts over.
		{"focus extra, hide extra", "main.play* main.difficulty main.online main.quit"},
		// The focused item goes and the same index is safe: focus stays at the index.
		{"focus difficulty, disable online, drop difficulty", "main.play main.online(off)* main.quit"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Action);
		const std::string Action = Case.Action;
		if (Action == "focus online, show extra")
		{
			// The glide above left the focus on Difficulty at index 1, so one step reaches Online
			// at index 2. Extra then appears at index 3, and Online keeps the focus.
			Screen->MoveFocus(1);
			Runtime.SetFactValue(TEXT("game.extra"), zq::Value::FromBool(true));
		}
		else if (Action == "focus extra, hide extra")
		{
			// Moves from Online at index 2 to Extra at index 3.
			Screen->MoveFocus(1);
			// Lets the screen run a frame with Extra focused before it is hidden. Index 3 then
			// holds Quit, so the focus goes back to the first usable item, Play.
			Frames(*Screen, 1);
			Runtime.SetFactValue(TEXT("game.extra"), zq::Value::FromBool(false));
		}
		else
		{
			// Moves from Play to Difficulty at index 1, the item that the new recipe leaves out.
			Screen->MoveFocus(1);
			ASSERT_TRUE(UseScreensRecipe(Runtime, WithMainItems("  item play \"Play\" {\n    action play\n  }\n"
														 "  item online \"Online\" {\n    action event \"online\"\n    enabled when game.online else \"No.\"\n  }\n"
														 "  item quit \"Quit\" {\n    action quit\n    destructive\n  }\n")));
			// Set before the next frame, so that frame sees both the new recipe and a disabled
			// Online. Index 1 now holds Online, and being disabled does not cost it the focus;
			// only a destructive item does that.
			Runtime.SetFactValue(TEXT("game.online"), zq::Value::FromBool(false));
		}
		Frames(*Screen, 1);
		EXPECT_EQ(DescribeItems(*Screen), Case.Expected);
	}
}

TEST_F(FMenuScreenTest, TheTitleImageReplacesTheTitleAndKeepsItsAspectWithinThePanel)
{
	FZQRuntime& Runtime = StartScreensGame();
	UTavroSettingsProjectSettings* Settings = GetMutableDefault<UTavroSettingsProjectSettings>();
	UTexture2D* Logo = NewObject<UTexture2D>();
	TArray<FColor> Pixels;
	// Only the size matters here, 1024 by 256 and so 4:1; the pixels stay zero.
	Pixels.SetNumZeroed(1024 * 256);
	ASSERT_TRUE(StandIn::SetTexturePixels(*Logo, 1024, 256, Pixels));
	struct FCase
	{
		const char* Name;
		TSoftObjectPtr<UTexture2D> Image;
		ETavroScreen Kind;
		float TitleScale;
		bool bLogo;
		FVector2D Size;
	};
	// At half scale the logo is 240 wide, half of the fitted 480 and not half of the wanted 640,
	// which would be 320. The heights are a quarter of the widths, 120 and 60. A pause menu shows
	// no logo even when one is set, and a path that does not load is treated like no image.
	const FCase Cases[] = {
		// The inner panel width (560 - 2 x 40) is under 640: the logo shrinks to it, aspect kept.
		{"main", TSoftObjectPtr<UTexture2D>(Logo), ETavroScreen::MainMenu, 1.0f, true, FVector2D(480.0, 120.0)},
		{"main at half scale", TSoftObjectPtr<UTexture2D>(Logo), ETavroScreen::MainMenu, 0.5f, true, FVector2D(240.0, 60.0)},
		{"pause", TSoftObjectPtr<UTexture2D>(Logo), ETavroScreen::PauseMenu, 1.0f, false, FVector2D(0.0, 0.0)},
		{"missing texture", TSoftObjectPtr<UTexture2D>(FSoftObjectPath(TEXT("/Game/UI/Missing.Missing"))), ETavroScreen::MainMenu, 1.0f, false, FVector2D(0.0, 0.0)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Settings->TitleImage = Case.Image;
		FScreenOptions Options;
		Options.Kind = Case.Kind;
		Options.TitleScale = Case.TitleScale;
		const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime, Options);
		Frames(*Screen, 2);
		EXPECT_EQ(Screen->GetTitleBrush().IsValid(), Case.bLogo);
		// Exactly one of the two exists: the title text is made only when no logo takes its place.
		EXPECT_EQ(Screen->GetTitleText().IsValid(), !Case.bLogo);
		EXPECT_NEAR(Screen->GetLogoSize().X, Case.Size.X, 0.01);
		EXPECT_NEAR(Screen->GetLogoSize().Y, Case.Size.Y, 0.01);
		// A logo that shows stands in for the main menu's title; one that cannot load leaves it.
		EXPECT_EQ(ScreensTest::U8(Screen->GetTitle().ToString()), Case.bLogo ? "" : Case.Kind == ETavroScreen::PauseMenu ? "Paused" : "Tavro Test");
	}
}

TEST_F(FMenuScreenTest, ALongTitleShrinksInStepsButNeverBelowItsFloor)
{
	FZQRuntime& Runtime = StartScreensGame();
	struct FCase
	{
		const char* Title;
		float TitleScale;
		float Expected;
	};
	// The steps run 1.0, 0.95, 0.9 and so on, so 0.55 is the ninth step down. The longer title
	// would need still less but stops at 36 / 72 = 0.5. In the last case the short title fits at
	// once, and the result is simply the scale that was asked for.
	const FCase Cases[] = {
		{"Tavro Test", 1.0f, 1.0f},
		// Three lines at 72 units in a 480-unit column: it shrinks by steps of 5 % until two lines fit.
		{"The Unexpectedly Long Chronicle Of The Seventh Lighthouse Keeper", 1.0f, 0.55f},
		// Too long even at half its size: it stops at the floor, clamp(36 / 72, 0.4, 1).
		{"The Unexpectedly Long And Winding Chronicle Of The Seventh Lighthouse Keeper Of The Northern Isles", 1.0f, 0.5f},
		{"Tavro Test", 0.5f, 0.5f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Title);
		ASSERT_TRUE(UseScreensRecipe(Runtime, WithMainItems("  item play \"Play\" {\n    action play\n  }\n", Case.Title)));
		FScreenOptions Options;
		Options.TitleScale = Case.TitleScale;
		const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime, Options);
		Frames(*Screen, 2);
		// The tolerance takes up float rounding over repeated steps and is far smaller than one
		// step of 0.05.
		EXPECT_NEAR(Screen->GetTitleFitScale(), Case.Expected, 1e-4f);
	}
}

// Fifteen items occupy elements 2 to 16, so the cap of 10 falls inside the list: items 0 to 7 come
// in one after another, and items 8 to 14 start together.
TEST_F(FMenuScreenTest, ItemsStaggerInUntilTheCapAfterWhichTheyStartTogether)
{
	FZQRuntime& Runtime = StartScreensGame();
	ASSERT_TRUE(UseScreensRecipe(Runtime, WithMainItems(ManyItems(15))));
	const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime);
	EXPECT_EQ(Screen->GetStaggerCap(), 10);
	Screen->Open();
	Frames(*Screen, 10);
	// Guards the comparisons below: once the opening is over all progress values are 1 and no
	// order could be seen.
	ASSERT_LT(Screen->GetOpenProgress(), 1.0f);
	// Element k is item k - 2; from the cap on, elements start together.
	EXPECT_GT(Screen->GetStaggerProgress(2), Screen->GetStaggerProgress(9));
	EXPECT_GT(Screen->GetStaggerProgress(9), Screen->GetStaggerProgress(10));
	// Elements 10 and 16 are items 8 and 14, the first and the last of the group that starts
	// together.
	EXPECT_EQ(Screen->GetStaggerProgress(10), Screen->GetStaggerProgress(16));
	Frames(*Screen, 30);
	EXPECT_EQ(Screen->GetStaggerProgress(16), 1.0f);
}

TEST_F(FMenuScreenTest, TheRuntimesEventsRestyleInPlaceOrRebuildTheTree)
{
	FZQRuntime& Runtime = StartScreensGame();
	UTavroSettingsProjectSettings* Settings = GetMutableDefault<UTavroSettingsProjectSettings>();
	Settings->Theme = TEXT("tabs_look");
	FScreenOptions Options;
	// An empty theme id makes the screen follow the project's theme, which the cases change
	// through the settings.
	Options.ThemeId = FString();
	const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime, Options);
	Frames(*Screen, 2);
	ASSERT_EQ(Screen->GetPanelHAlign(), 1);
	struct FCase
	{
		const char* Event;
		int32 Rebuilds;
		int32 HAlign;
	};
	// The cases build on each other: the right-aligned theme stays in force after the second one,
	// which is why the later rows expect 3. A rebuild is counted only when the event brings a
	// change that the tree depends on, or when the recipes were reloaded.
	const FCase Cases[] = {
		{"look, same theme", 0, 1},
		{"look, a right-aligned theme", 1, 3},
		{"recipes reloaded", 1, 3},
		{"values, nothing of the look", 0, 3},
		{"values, reduced motion", 1, 3},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Event);
		// The revision counts rebuilds over the screen's whole life, so each case looks at the
		// difference.
		const int32 Before = Screen->GetContentRevision();
		const std::string Event = Case.Event;
		if (Event == "look, a right-aligned theme")
		{
			Settings->Theme = TEXT("rail_look");
		}
		// True when the name begins with look. Both such cases send the same event; only the theme
		// set just before tells them apart.
		if (Event.rfind("look", 0) == 0)
		{
			Runtime.OnChanged().Broadcast();
		}
		else if (Event == "recipes reloaded")
		{
			Runtime.OnRecipesReloaded().Broadcast();
		}
		else
		{
			if (Event == "values, reduced motion")
			{
				Runtime.SetFactValue(TEXT("access.reduce_motion"), zq::Value::FromBool(true));
			}
			// The last two cases both send this event. Only the one that has turned on reduced
			// motion may rebuild, so the event alone must not be taken as a reason.
			Runtime.OnValuesChanged().Broadcast();
		}
		Frames(*Screen, 1);
		EXPECT_EQ(Screen->GetContentRevision() - Before, Case.Rebuilds);
		EXPECT_EQ(Screen->GetPanelHAlign(), Case.HAlign);
	}
	// Reduced motion caps the opening and stops the stagger.
	EXPECT_LE(Screen->GetOpenDuration(), 0.1f);
	EXPECT_EQ(Screen->GetStagger(), 0.0f);
}

// A second Close during the closing animation adds its completion to the first, and both run in
// order when the animation ends. Completions that have run are dropped, so a Close after that runs
// only its own.
TEST_F(FMenuScreenTest, CloseChainsASecondCompletionAndANewCloseRunsOnlyItsOwn)
{
	FZQRuntime& Runtime = StartScreensGame();
	const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime);
	Screen->Open();
	Frames(*Screen, 30);
	TArray<FString> Calls;
	Screen->Close([&Calls]() { Calls.Add(TEXT("first")); });
	// Two frames leave the closing unfinished, so the second call really meets a waiting
	// completion. The count of 0 below confirms that nothing has run yet.
	Frames(*Screen, 2);
	Screen->Close([&Calls]() { Calls.Add(TEXT("second")); });
	EXPECT_EQ(Calls.Num(), 0);
	Frames(*Screen, 30);
	EXPECT_EQ(ScreensTest::U8(FString::Join(Calls, TEXT(" "))), "first second");
	EXPECT_EQ(Screen->GetCloseProgress(), 1.0f);

	Calls.Reset();
	Screen->Close([&Calls]() { Calls.Add(TEXT("third")); });
	Frames(*Screen, 30);
	EXPECT_EQ(ScreensTest::U8(FString::Join(Calls, TEXT(" "))), "third");

	// A screen destroyed while a completion waits drops it uncalled.
	Calls.Reset();
	{
		const TSharedRef<SZQMenuScreen> Doomed = MakeScreen(&Runtime);
		Doomed->Close([&Calls]() { Calls.Add(TEXT("never")); });
	}
	EXPECT_EQ(Calls.Num(), 0);
}

TEST_F(FMenuScreenTest, TheTitleScaleArgumentIsClampedToATenthUpToOne)
{
	FZQRuntime& Runtime = StartScreensGame();
	// Each pair is the argument and the scale it becomes. Zero and negative values give 0.1, so
	// the title never shrinks to nothing, and 5 comes down to 1.
	const float Cases[][2] = {{0.0f, 0.1f}, {5.0f, 1.0f}, {0.5f, 0.5f}, {-3.0f, 0.1f}};
	for (const auto& Case : Cases)
	{
		FScreenOptions Options;
		Options.TitleScale = Case[0];
		EXPECT_FLOAT_EQ(MakeScreen(&Runtime, Options)->GetTitleScale(), Case[1]) << Case[0];
	}
}

TEST_F(FMenuScreenTest, BadInputStillGivesAUsableMenu)
{
	FZQRuntime& Runtime = StartScreensGame();
	struct FCase
	{
		const char* Name;
		std::string Items;
		int32 Count;
	};
	// A single word with no place to break, so wrapping cannot bring it within the panel's width.
	const std::string LongLabel(2000, 'W');
	const FCase Cases[] = {
		{"no items", "", 0},
		{"forty items", ManyItems(40), 40},
		{"a label of 2000 characters", "  item long \"" + LongLabel + "\" {\n    action play\n  }\n  item next \"Next\" {\n    action play\n  }\n", 2},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(UseScreensRecipe(Runtime, WithMainItems(Case.Items)));
		const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime);
		Screen->Open();
		Frames(*Screen, 30);
		// The image is not used; the point is that such a menu gets through drawing as well as
		// layout.
		Render(nullptr);
		ASSERT_EQ(Screen->GetItems().Num(), Case.Count);
		// Down and Enter count as handled even in an empty menu, so they do not pass on to
		// whatever lies behind it.
		EXPECT_TRUE(Screen->OnKeyDown(RootGeometry(), ScreensTest::Key(EKeys::Down)).IsEventHandled());
		EXPECT_TRUE(Screen->OnKeyDown(RootGeometry(), ScreensTest::Key(EKeys::Enter)).IsEventHandled());
		// Down moves from index 0 to 1 when there are at least two items. Enter then activates
		// item 1, which is main.next or main.i1, and an empty menu activates nothing.
		EXPECT_EQ(Screen->GetFocusIndex(), Case.Count >= 2 ? 1 : 0);
		EXPECT_EQ(TakeJournal(), Case.Count == 0 ? "" : Case.Count == 2 ? "activate main.next" : "activate main.i1");
		// The panel never grows past the room it is given.
		EXPECT_LE(Screen->GetPanelWidth(), float(Pixels.X));
	}
}

TEST_F(FMenuScreenTest, FocusForUserGivesTheScreenThatUsersFocusAndTakesItAgainOnTheNextFrame)
{
	FZQRuntime& Runtime = StartScreensGame();
	FSlateApplication& App = FSlateApplication::Get();
	App.RegisterNewUser(1);
	const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime);
	// Slate can focus only a widget it can reach through a window, so the screen is placed in one
	// before it asks for the focus.
	const TSharedRef<SWindow> Window = SNew(SWindow).ClientSize(Pixels)[Screen];
	App.AddWindow(Window);
	App.Tick();
	// Focuses at once and also leaves one retry for the next frame. The test takes the focus away
	// twice to show that there is only one.
	Screen->FocusForUser(1);
	EXPECT_EQ(App.GetUserFocusedWidget(1), TSharedPtr<SWidget>(Screen));
	EXPECT_NE(App.GetUserFocusedWidget(0), TSharedPtr<SWidget>(Screen)) << "the other user's focus stays";
	// Something takes the focus before the next frame: the screen takes it back once.
	App.ClearUserFocus(1);
	App.Tick();
	EXPECT_EQ(App.GetUserFocusedWidget(1), TSharedPtr<SWidget>(Screen));
	App.ClearUserFocus(1);
	App.Tick();
	// The retry is used up, so the screen no longer fights for a focus that was taken from it
	// later.
	EXPECT_FALSE(App.GetUserFocusedWidget(1).IsValid());
	// The Slate application is shared by the whole process, so the window must not stay behind for
	// later tests.
	App.DestroyWindowImmediately(Window);
}
