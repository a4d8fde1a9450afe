// The settings menu as it is built: with and without a runtime or a player, the page it opens on,
// the input method it starts on, its widget tree and the rows it makes of a page.
#include "Input/ZQInputService.h"
#include "SettingsMenuTest.h"
#include "StandIn/SlateStandIn.h"
#include "UI/SZQToastStack.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SScaleBox.h"
#include "UI/SZQScaleRoot.h"

using MenuTest::U8;

// An empty subclass of the shared fixture: it gives these tests a suite name of their own and adds
// no state or setup.
class FMenuConstructionTest : public FSettingsMenuTest
{
};

// One runtime and one player serve the whole table, and a case decides whether its menu is given
// them. Read together, the rows give the order in which the opening page is chosen: a known page
// asked for, then a known page from menu.last_page, then the recipe's first page, video. An
// unknown id falls through without an error.
TEST_F(FMenuConstructionTest, TheMenuBuildsWithAndWithoutARuntimeOrAPlayerAndOpensOnItsPage)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, MenuTest::Recipe);
	ULocalPlayer* const Player = GetLocalPlayer(0);
	struct FCase
	{
		const char* Name;
		bool bRuntime;
		bool bPlayer;
		const TCHAR* InitialPage;
		// menu.last_page, or none.
		const char* LastPage;
		// Page, rows and toast owner in one string, so that a failure prints all three at once.
		// The star marks the focused row; in the video page that is video.vsync, since the heading
		// before it takes no focus.
		std::string Expected;
	};
	const FCase Cases[] = {
		{"no runtime", false, false, TEXT(""), nullptr, "page '' rows [] toasts own"},
		{"no runtime, a player", false, true, TEXT("audio"), nullptr, "page 'audio' rows [] toasts player"},
		{"the first page", true, false, TEXT(""), nullptr,
			"page 'video' rows [section:video.basics video.vsync* video.bright video.mode advanced:video.basics video.grain] toasts own"},
		{"the page asked for", true, true, TEXT("audio"), nullptr, "page 'audio' rows [audio.volume*] toasts player"},
		{"the last page shown", true, true, TEXT(""), "hud", "page 'hud' rows [hud.hints*] toasts player"},
		{"the page asked for over the last page", true, false, TEXT("audio"), "hud", "page 'audio' rows [audio.volume*] toasts own"},
		{"an unknown page", true, false, TEXT("nope"), nullptr,
			"page 'video' rows [section:video.basics video.vsync* video.bright video.mode advanced:video.basics video.grain] toasts own"},
		{"an unknown last page", true, false, TEXT(""), "nope",
			"page 'video' rows [section:video.basics video.vsync* video.bright video.mode advanced:video.basics video.grain] toasts own"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The fact is written before the menu is made, because the menu picks its page while it
		// opens. A case without a last page writes an empty value over the one before it, as the
		// runtime outlives the cases and "hud" would otherwise still stand.
		Runtime.SetFactValue(TEXT("menu.last_page"), Case.LastPage ? zq::Value::FromString(Case.LastPage) : zq::Value());
		FMenuOptions Options;
		Options.InitialPage = Case.InitialPage;
		// Without a runtime the id asked for is kept as given: the second case expects page
		// 'audio' with no rows, not a fallback to another page.
		const TSharedRef<SZQMenu> Menu = MakeMenu(Case.bRuntime ? &Runtime : nullptr, Case.bPlayer ? Player : nullptr, Options);
		Frame(*Menu);
		const FZQMenuCore& Core = CoreOf(*Menu);
		// The core holds a toast stack of its own in the cases without a player. With a player the
		// pointer is expected to be null, also when there is no runtime.
		const std::string Toasts = Core.ToastStack ? "own" : "player";
		EXPECT_EQ("page '" + U8(Core.CurrentPageId) + "' rows [" + DescribeRows(Core) + "] toasts " + Toasts, Case.Expected);
		// The tree is built whatever the menu has.
		EXPECT_TRUE(Core.DetailArea.IsValid() && Core.DetailTitle.IsValid() && Core.PagePaint.IsValid() && Core.Backdrop.IsValid() && Core.ModalHost.IsValid());
	}
}

// The sources are weighed in order. The facts give a first method, the device recorded for a
// second player can change it, and the controller id is compared with Slate's keyboard and mouse
// users. For example, the gamepad fact with a recorded keyboard ends as the keyboard (1), but a
// mouse start with a recorded keyboard stays the mouse (0).
TEST_F(FMenuConstructionTest, TheMenuStartsOnTheInputMethodOfItsFactsItsPlayersDeviceAndItsSlateUser)
{
	FZQRuntime& Runtime = StartGameWithRecipe(2, MenuTest::Recipe);
	ULocalPlayer* const Second = GetLocalPlayer(1);
	// What to record before the menu is made. These are not the numbers SetUserDevice takes: the
	// loop passes 1 for GamepadDevice and 0 for KeyboardDevice, and makes no call for NoDevice.
	enum EDevice : uint8
	{
		NoDevice,
		KeyboardDevice,
		GamepadDevice,
	};
	struct FCase
	{
		const char* Name;
		bool bRuntime;
		// input.keyboard, input.gamepad.
		bool bKeyboardFact;
		bool bGamepadFact;
		// The menu's player: -1 none, else its index.
		int32 PlayerIndex;
		// What the input service last recorded for the second player's platform user.
		EDevice Recorded;
		// With -1 the cases leave the Slate user out of the choice. Controller 1 against keyboard
		// user 0 and mouse user 0 starts on the gamepad, while controller 1 with mouse user 1
		// stays on the mouse.
		int32 ControllerId;
		int32 KeyboardUser;
		int32 MouseUser;
		// The expected tracker method: 0 is the mouse, 1 the keyboard, 2 the gamepad.
		uint8 Method;
	};
	const FCase Cases[] = {
		{"no facts: the mouse", true, false, false, -1, NoDevice, -1, 0, 0, 0},
		{"keyboard fact", true, true, false, -1, NoDevice, -1, 0, 0, 1},
		{"gamepad fact over the keyboard's", true, true, true, -1, NoDevice, -1, 0, 0, 2},
		{"no runtime reads no fact", false, true, true, -1, NoDevice, -1, 0, 0, 0},
		{"the keyboard's user", true, false, false, -1, NoDevice, 0, 0, 0, 0},
		{"another user than the keyboard's and the mouse's", true, false, false, -1, NoDevice, 1, 0, 0, 2},
		{"the mouse's user, not the keyboard's", true, false, false, -1, NoDevice, 1, 0, 1, 0},
		{"a second player's gamepad", true, false, false, 1, GamepadDevice, -1, 0, 0, 2},
		{"a second player's keyboard turns a gamepad start into the keyboard", true, false, true, 1, KeyboardDevice, -1, 0, 0, 1},
		{"a second player's keyboard keeps the mouse", true, false, false, 1, KeyboardDevice, -1, 0, 0, 0},
		{"a second player without a recorded device keeps the facts", true, false, true, 1, NoDevice, -1, 0, 0, 2},
		{"the first player's recorded device is not asked", true, false, true, 0, KeyboardDevice, -1, 0, 0, 2},
	};
	FZQInputService& Input = Runtime.GetInputService();
	// Two ids are used up per case, 10 and 11 for the first, 12 and 13 for the second, so a device
	// recorded in one case cannot be found in the next.
	int32 NextUser = 10;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The facts are written even for the case whose menu gets no runtime: both are true there
		// and the mouse is still expected, which shows that they were not read.
		Runtime.SetFactValue(TEXT("input.keyboard"), zq::Value::FromBool(Case.bKeyboardFact));
		Runtime.SetFactValue(TEXT("input.gamepad"), zq::Value::FromBool(Case.bGamepadFact));
		ULocalPlayer* const Player = Case.PlayerIndex >= 0 ? GetLocalPlayer(Case.PlayerIndex) : nullptr;
		// Each case's players are platform users nothing was recorded for yet.
		for (ULocalPlayer* const Each : {GetLocalPlayer(0), Second})
		{
			Each->SetPlatformUserId(FPlatformUserId::CreateFromInternalId(NextUser++));
			// The device is recorded for both players, not just the second. The last case depends
			// on it: player 0 has a keyboard on record, yet the gamepad of the facts stays.
			if (Case.Recorded != NoDevice)
			{
				Input.SetUserDevice(Each->GetPlatformUserId().GetInternalId(), Case.Recorded == GamepadDevice ? 1 : 0, 3);
			}
		}
		StandIn::SetKeyboardUser(Case.KeyboardUser);
		StandIn::SetMouseUser(Case.MouseUser);
		FMenuOptions Options;
		Options.ControllerId = Case.ControllerId;
		const TSharedRef<SZQMenu> Menu = MakeMenu(Case.bRuntime ? &Runtime : nullptr, Player, Options);
		EXPECT_EQ(CoreOf(*Menu).DeviceTracker.Method, Case.Method);
	}
	// The Slate users are set outside the menu and would outlast it, so they go back to 0 whatever
	// the last row of the table used.
	StandIn::SetKeyboardUser(0);
	StandIn::SetMouseUser(0);
}

namespace
{
	// An empty GroupId puts the setting outside any group; a key-binding page with groups lists
	// such a setting under "Common".
	FZQSettingView MakeView(const TCHAR* Id, const TCHAR* GroupId = TEXT(""), const TCHAR* GroupLabel = TEXT(""), bool bAdvanced = false)
	{
		FZQSettingView View;
		View.Id = Id;
		View.GroupId = GroupId;
		View.GroupLabel = FText::FromString(GroupLabel);
		View.bAdvanced = bAdvanced;
		return View;
	}

	// An empty label gives a section without a heading row, and empty Rows give a section that
	// leaves no row at all.
	FZQSectionView MakeSection(const TCHAR* Id, const TCHAR* Label, TArray<FZQSettingView> Rows, bool bAdvanced = false)
	{
		FZQSectionView Section;
		Section.Id = Id;
		Section.Label = FText::FromString(Label);
		Section.Rows = MoveTemp(Rows);
		Section.bAdvanced = bAdvanced;
		return Section;
	}

	// The rows as ids, headings with their label in brackets, the focused row marked with "*".
	std::string DescribeLabelledRows(const FZQMenuCore& Core)
	{
		TArray<FString> Parts;
		for (int32 Index = 0; Index < Core.Rows.Num(); ++Index)
		{
			const FZQMenuRow& Row = Core.Rows[Index];
			// A row without a label prints as its bare id, which keeps setting rows such as "x"
			// apart from headings such as "section:a[Basics]".
			const FString Label = Row.Label.IsEmpty() ? FString() : TEXT("[") + Row.Label.ToString() + TEXT("]");
			Parts.Add(Row.Id + Label + (Index == Core.FocusedRow ? TEXT("*") : TEXT("")));
		}
		return MenuTest::U8(FString::Join(Parts, TEXT(" ")));
	}
}

// The page is filled in by hand and BuildRows is called directly, so no runtime is needed. In the
// first case x and y are listed, the advanced setting between them is held back, and its toggle
// follows y. Headings are passed over when the first focus is chosen, so an advanced section that
// is still closed has its toggle focused.
TEST_F(FMenuConstructionTest, APageBecomesHeadingsSettingRowsAndAdvancedTogglesInOrder)
{
	struct FCase
	{
		const char* Name;
		bool bBindings;
		int32 Slots;
		// Labels for groups by id. The binding case shows three sources of a group heading: this
		// list (g1 gives Moves), the setting's own GroupLabel (G1 gives Jumps) and, with neither,
		// the id itself (fly). A heading is not repeated while the group stays the same, as with a
		// and b.
		TArray<FZQLabeledId> Groups;
		TArray<FZQSectionView> Sections;
		// The sections whose advanced settings are open. The case passes "A" for section "a",
		// because FString keys in a TSet compare without regard to case.
		TArray<FString> Expanded;
		std::string Expected;
	};
	const FCase Cases[] = {
		{"sections with and without labels, an empty one, advanced settings", false, 1, {},
			{MakeSection(TEXT("a"), TEXT("Basics"), {MakeView(TEXT("x")), MakeView(TEXT("adv"), TEXT(""), TEXT(""), true), MakeView(TEXT("y"))}),
				MakeSection(TEXT("empty"), TEXT("Nothing"), {}), MakeSection(TEXT("b"), TEXT(""), {MakeView(TEXT("z"))})},
			{}, "section:a[Basics] x* y advanced:a[Show Advanced] z"},
		{"an expanded section lists its advanced settings after the toggle", false, 1, {},
			{MakeSection(TEXT("a"), TEXT("Basics"), {MakeView(TEXT("x")), MakeView(TEXT("adv"), TEXT(""), TEXT(""), true)})}, {TEXT("A")},
			"section:a[Basics] x* advanced:a[Hide Advanced] adv"},
		{"an advanced section", false, 1, {}, {MakeSection(TEXT("deep"), TEXT("Deep"), {MakeView(TEXT("p")), MakeView(TEXT("q"))}, true)}, {},
			"section:deep[Deep] advanced:deep[Show Advanced]*"},
		{"groups of a key-binding page", true, 2, {{TEXT("g1"), FText::FromString(TEXT("Moves"))}},
			{MakeSection(TEXT("s1"), TEXT("Walk"), {MakeView(TEXT("a"), TEXT("g1"))}), MakeSection(TEXT("s2"), TEXT(""), {MakeView(TEXT("b"), TEXT("g1"))}),
				MakeSection(TEXT("s3"), TEXT(""), {MakeView(TEXT("c"))}), MakeSection(TEXT("s4"), TEXT(""), {MakeView(TEXT("d"), TEXT("G1"), TEXT("Jumps"))}),
				MakeSection(TEXT("s5"), TEXT(""), {MakeView(TEXT("e"), TEXT("fly"))})},
			{}, "columns group:g1[Moves] section:s1[Walk] a* b group:[Common] c group:G1[Jumps] d group:fly[fly] e"},
		{"one key slot and no groups: no columns header, no group rows", true, 1, {}, {MakeSection(TEXT("s"), TEXT(""), {MakeView(TEXT("a"))})}, {}, "a*"},
		{"a key-binding page without rows", true, 2, {}, {MakeSection(TEXT("s"), TEXT("Walk"), {})}, {}, "columns"},
		{"no sections", false, 1, {}, {}, {}, ""},
	};
	const TSharedRef<SZQMenu> Menu = MakeMenu(nullptr, nullptr);
	FZQMenuCore& Core = CoreOf(*Menu);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Core.CurrentPage = FZQPageView();
		Core.CurrentPage.bBindings = Case.bBindings;
		Core.CurrentPage.Slots = Case.Slots;
		Core.CurrentPage.Groups = Case.Groups;
		Core.CurrentPage.Sections = Case.Sections;
		Core.ExpandedSections = TSet<FString>(Case.Expanded);
		// Without an earlier focus, the star in Expected shows the row BuildRows picks by itself.
		Core.FocusedRow = -1;
		Core.FocusedRowId.Reset();
		Core.BuildRows(false);
		EXPECT_EQ(DescribeLabelledRows(Core), Case.Expected);
		// The index and the id of the focus must agree. Where no row can take the focus, as with
		// "columns" alone, the index is not valid and the id must be empty.
		EXPECT_EQ(U8(Core.FocusedRowId), Core.Rows.IsValidIndex(Core.FocusedRow) ? U8(Core.Rows[Core.FocusedRow].Id) : std::string());
	}
}

// The heading is row 0, so a, b and c are rows 1, 2 and 3. When b goes, c moves up to row 2 and
// takes the focus. When c goes, row 3 no longer exists and the focus falls back to b at row 2.
TEST_F(FMenuConstructionTest, AFocusedRowThatWentGivesTheFocusToTheRowAtItsPlaceOrTheNearestBefore)
{
	struct FCase
	{
		const char* Name;
		TArray<const TCHAR*> Before;
		const TCHAR* Focused;
		TArray<const TCHAR*> After;
		std::string Expected;
	};
	const FCase Cases[] = {
		{"kept by id at a new place", {TEXT("a"), TEXT("b"), TEXT("c")}, TEXT("c"), {TEXT("c"), TEXT("a")}, "section:s c* a"},
		{"the row now at its place", {TEXT("a"), TEXT("b"), TEXT("c")}, TEXT("b"), {TEXT("a"), TEXT("c")}, "section:s a c*"},
		{"the last row went: the nearest before", {TEXT("a"), TEXT("b"), TEXT("c")}, TEXT("c"), {TEXT("a"), TEXT("b")}, "section:s a b*"},
		{"no rows left", {TEXT("a")}, TEXT("a"), {}, ""},
	};
	const TSharedRef<SZQMenu> Menu = MakeMenu(nullptr, nullptr);
	FZQMenuCore& Core = CoreOf(*Menu);
	// Swaps the page and rebuilds the rows without touching the focus, so the result shows what
	// BuildRows does with the old one. An empty list drops the heading too, hence the empty string
	// expected for "no rows left".
	const auto Show = [&Core](const TArray<const TCHAR*>& Ids) {
		TArray<FZQSettingView> Views;
		for (const TCHAR* Id : Ids)
		{
			Views.Add(MakeView(Id));
		}
		Core.CurrentPage = FZQPageView();
		Core.CurrentPage.Sections.Add(MakeSection(TEXT("s"), TEXT("S"), MoveTemp(Views)));
		Core.BuildRows(true);
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Show(Case.Before);
		// The row is looked up by id because the heading shifts the settings by one against the
		// Before list.
		Core.FocusRow(Core.Rows.IndexOfByPredicate([&Case](const FZQMenuRow& Row) { return Row.Id == Case.Focused; }), true, false, false, false);
		Show(Case.After);
		EXPECT_EQ(DescribeRows(Core), Case.Expected);
		EXPECT_EQ(U8(Core.FocusedRowId), Core.Rows.IsValidIndex(Core.FocusedRow) ? U8(Core.Rows[Core.FocusedRow].Id) : std::string());
	}
}
