// The settings list on the stand-in: the rows a page gives, widgets reused by row id and class,
// the Up and Down chain, focus kept on its row across rebuilds and page changes, rows updated in
// place, and key-binding rows of two key slots.
#include "Components/HorizontalBoxSlot.h"
#include "Types/NavigationMetaData.h"
#include "UObject/UObjectIterator.h"
#include "UmgKeyBindingTest.h"

using namespace UmgTest;

// Shows a settings list to the first player and checks it by what can be read back: the order of
// row ids, the widget behind each id, the focused row and the state of the controls. A test starts
// its game first, because the list needs the game's player controller and the pages its runtime
// compiled. MakeList then creates, fills and paints the list, and the test acts on it by setting
// values through the runtime, giving rows focus or sending keys and clicks through Slate. Widget
// pointers taken before a change are compared with those after it, which tells a row updated in
// place from one made anew.
class FUmgSettingsListTest : public FUmgKeyBindingTest
{
protected:
	// A list of the page for the first player, with rows for every kind but Info, headers and key
	// cells; the settings can be changed before it is shown.
	UTavroSettingsList* MakeList(const TCHAR* Page, TFunction<void(UTavroSettingsList&)> Setup = nullptr)
	{
		UTavroSettingsList* List = CreateWidget<UTavroSettingsList>(GetPlayerController(0), ListBlueprint());
		if (!List)
		{
			// The ASSERT macros need a function that returns void, so this one records the failure
			// and hands back null for the caller to check.
			ADD_FAILURE() << "no list";
			return nullptr;
		}
		// Nothing here asks for a build, yet the rows are there when MakeList returns, so the page
		// and the classes have to be set before the list is shown.
		List->PageId = Page;
		List->RowClasses.Add(ETavroSettingKind::Toggle, ToggleBlueprint());
		List->RowClasses.Add(ETavroSettingKind::Slider, SliderBlueprint());
		List->RowClasses.Add(ETavroSettingKind::Choice, ChoiceBlueprint());
		List->RowClasses.Add(ETavroSettingKind::Button, ActionBlueprint());
		List->SectionHeaderClass = HeaderBlueprint();
		List->KeyBindingRowClass = CellBlueprint();
		if (Setup)
		{
			// Runs after the defaults are filled in, so a test can also take one away, such as the
			// header class or the slider's row class.
			Setup(*List);
		}
		List->AddToViewport();
		PaintFrame();
		return List;
	}

	// Joins the ids with spaces, so one string comparison checks both which rows exist and their
	// order, and a failure prints the whole list. Page "other" gives "section:other.only
	// other.alone".
	static FString RowOrder(const UTavroSettingsList& List)
	{
		return FString::Join(List.GetRowOrder(), TEXT(" "));
	}

	// The row whose focus target has the first player's focus; empty when none has it.
	FString FocusedRow(const UTavroSettingsList& List)
	{
		// Asks the controls themselves for user focus instead of the list's GetFocusedRowId, so
		// the answer doesn't depend on what the list believes. Rows without a focus target, such
		// as headers, are passed over.
		for (const FString& Id : List.GetRowOrder())
		{
			UWidget* Target = ZQUIFocusTarget(List.FindRowWidget(Id));
			if (Target && Target->HasUserFocus(GetPlayerController(0)))
			{
				return Id;
			}
		}
		return FString();
	}

	void FocusRow(const UTavroSettingsList& List, const TCHAR* RowId)
	{
		UWidget* Target = ZQUIFocusTarget(List.FindRowWidget(RowId));
		// A failed ASSERT leaves only this helper; the calling test runs on with focus where it
		// was.
		ASSERT_NE(Target, nullptr) << TCHAR_TO_UTF8(RowId);
		Target->SetUserFocus(GetPlayerController(0));
		PaintFrame();
	}

	// The control that takes a row's focus, as the list finds it.
	static UWidget* ZQUIFocusTarget(UWidget* Row)
	{
		// The casts sort the three kinds of focusable row. A null Row fails each of them and ends
		// in the null at the bottom, so callers can pass a lookup's result straight in.
		if (UTavroSettingWidget* Setting = Cast<UTavroSettingWidget>(Row))
		{
			return Setting->GetFocusTarget();
		}
		if (UTavroKeyBindingWidget* Cell = Cast<UTavroKeyBindingWidget>(Row))
		{
			return Cell->KeyButton;
		}
		// A binding row of two key slots is a box of cells, so the search goes into its first
		// child and ends at the KeyButton of slot 0. An empty panel has no target.
		if (UPanelWidget* Panel = Cast<UPanelWidget>(Row); Panel && Panel->GetChildrenCount() > 0)
		{
			return ZQUIFocusTarget(Panel->GetChildAt(0));
		}
		return nullptr;
	}

	void SetValue(FZQRuntime& Runtime, const TCHAR* Id, const zq::Value& Value)
	{
		// The true applies the value at once. With false, as the pending step of the last test
		// passes it, a setting marked "apply pending" is held until the player applies it.
		Runtime.SetSettingValue(Id, Value, true, GetLocalPlayer(0));
		PaintFrame();
	}
};

TEST_F(FUmgSettingsListTest, APageGivesOneRowPerSettingWithAClassAndHeadersOnlyForSectionsWithRows)
{
	StartUmgGame();
	struct FCase
	{
		const char* Name;
		bool bShowAdvanced;
		bool bHeaders;
		bool bSliders;
		const TCHAR* Rows;
	};
	// umg.gated is in each of these lists because it is visible when umg.master is on, and
	// umg.master defaults to true. The ids stand in the order of the recipe, each header right
	// before its section's rows.
	const FCase Cases[] = {
		{"everything", true, true, true, TEXT("section:umg.main umg.master umg.gated umg.level umg.mode umg.size umg.go section:umg.deep umg.buried")},
		{"no advanced rows: the section of only advanced rows has no header", false, true, true,
			TEXT("section:umg.main umg.master umg.gated umg.level umg.mode umg.size umg.go")},
		{"no header class", true, false, true, TEXT("umg.master umg.gated umg.level umg.mode umg.size umg.go umg.buried")},
		{"no slider class: no slider rows", true, true, false, TEXT("section:umg.main umg.master umg.gated umg.mode umg.size umg.go section:umg.deep umg.buried")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Capturing the case by reference is fine, as MakeList calls the function before it
		// returns and doesn't keep it.
		UTavroSettingsList* List = MakeList(TEXT("umg"), [&Case](UTavroSettingsList& Made) {
			Made.bShowAdvanced = Case.bShowAdvanced;
			if (!Case.bHeaders)
			{
				Made.SectionHeaderClass = nullptr;
			}
			if (!Case.bSliders)
			{
				Made.RowClasses.Remove(ETavroSettingKind::Slider);
			}
		});
		ASSERT_NE(List, nullptr);
		EXPECT_EQ(RowOrder(*List), FString(Case.Rows));
		// The panel must hold one child per id, headers included; a widget left behind or an id
		// without a widget would make the two counts differ.
		EXPECT_EQ(List->Rows->GetChildrenCount(), List->GetRowOrder().Num());
		// Takes this list off the screen before the next case adds its own.
		List->RemoveFromParent();
	}
	UTavroSettingsList* List = MakeList(TEXT("umg"));
	// Rows are the list's: they show the runtime's values and find a header or setting by id.
	UTavroToggleSettingWidget* Master = Cast<UTavroToggleSettingWidget>(List->FindRow(TEXT("umg.master")));
	ASSERT_NE(Master, nullptr);
	EXPECT_TRUE(Master->CheckBox->IsChecked());
	EXPECT_EQ(TextOf(Master->LabelText), FString(TEXT("Master")));
	// FindRow answers with setting widgets only, so a header's id gives null there, while
	// FindRowWidget finds the widget of either kind of row.
	EXPECT_EQ(List->FindRow(TEXT("section:umg.main")), nullptr);
	UTavroSectionHeaderWidget* Header = Cast<UTavroSectionHeaderWidget>(List->FindRowWidget(TEXT("section:umg.main")));
	ASSERT_NE(Header, nullptr);
	EXPECT_EQ(TextOf(Header->LabelText), FString(TEXT("Main")));
	// A page that does not exist gives no rows.
	List->SetPage(TEXT("nowhere"));
	// The rows of the page before must go too, not just the new ones fail to appear.
	EXPECT_EQ(List->Rows->GetChildrenCount(), 0);
	EXPECT_EQ(List->GetPageIdOptions().Num(), 8);
}

TEST_F(FUmgSettingsListTest, ValueChangesUpdateInPlaceAndAHiddenRowRebuildsKeepingFocus)
{
	FZQRuntime& Runtime = StartUmgGame();
	UTavroSettingsList* List = MakeList(TEXT("umg"));
	ASSERT_NE(List, nullptr);
	// The widgets of the first build by row id. The map is not renewed between steps, so each
	// later comparison is with that first build and not with the step before.
	const TMap<FString, UWidget*> Before = [List] {
		TMap<FString, UWidget*> Map;
		for (const FString& Id : List->GetRowOrder())
		{
			Map.Add(Id, List->FindRowWidget(Id));
		}
		return Map;
	}();
	const auto Reused = [List, &Before] {
		TArray<FString> Ids;
		for (const FString& Id : List->GetRowOrder())
		{
			// FindRef gives null for an id the first build didn't have, so such a row isn't
			// counted as reused.
			if (Before.FindRef(Id) == List->FindRowWidget(Id))
			{
				Ids.Add(Id);
			}
		}
		return FString::Join(Ids, TEXT(" "));
	};
	// Nine rows, umg.buried among them, since a list shows advanced rows unless told otherwise.
	// Hiding umg.gated leaves eight.
	const FString All = RowOrder(*List);

	struct FStep
	{
		const char* Name;
		const TCHAR* Focus;  // the row given focus first
		const TCHAR* Id;
		zq::Value Value;
		const TCHAR* Rows;
		const TCHAR* Reused;  // the rows whose widget is the one of the first build
		const TCHAR* Focused;
	};
	const TCHAR* const WithoutGated = TEXT("section:umg.main umg.master umg.level umg.mode umg.size umg.go section:umg.deep umg.buried");
	// The steps share one list and build on each other: the third can bring umg.gated back only
	// because the second hid it. Its new widget is not the one in Before, so the rows are all nine
	// but the reused ones still lack umg.gated.
	const FStep Steps[] = {
		// The set of rows stays: every widget stays, the value shows.
		{"a value that hides nothing", TEXT("umg.level"), TEXT("umg.size"), zq::Value::FromString("l"), *All, *All, TEXT("umg.level")},
		// umg.gated goes: the list rebuilds, the other rows keep their widgets and the focused
		// row keeps focus.
		{"a value that hides another row", TEXT("umg.level"), TEXT("umg.master"), zq::Value::FromBool(false), WithoutGated, WithoutGated, TEXT("umg.level")},
		{"it comes back, made anew", TEXT("umg.level"), TEXT("umg.master"), zq::Value::FromBool(true), *All, WithoutGated, TEXT("umg.level")},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		FocusRow(*List, Step.Focus);
		SetValue(Runtime, Step.Id, Step.Value);
		EXPECT_EQ(RowOrder(*List), FString(Step.Rows));
		EXPECT_EQ(Reused(), FString(Step.Reused));
		EXPECT_EQ(FocusedRow(*List), FString(Step.Focused));
	}
	UTavroChoiceSettingWidget* Size = Cast<UTavroChoiceSettingWidget>(List->FindRow(TEXT("umg.size")));
	ASSERT_NE(Size, nullptr);
	// The first step set the option id "l", whose label is "Large". The combo box was updated in
	// place and still shows it after the two rebuilds that followed.
	EXPECT_EQ(Size->ComboBox->GetSelectedOption(), FString(TEXT("Large")));

	// The focused row itself goes: focus goes to the nearest focusable row at or above its old
	// place in the new rows, the row that took its place.
	FocusRow(*List, TEXT("umg.gated"));
	EXPECT_EQ(List->GetFocusedRowId(), FString(TEXT("umg.gated")));
	SetValue(Runtime, TEXT("umg.master"), zq::Value::FromBool(false));
	// Counted from 0 with the header first, umg.gated stood at index 2. Once it is gone, index 2
	// is umg.level, which can take focus, so the search ends there.
	EXPECT_EQ(FocusedRow(*List), FString(TEXT("umg.level")));
	// The last row goes: its old place is past the end, the row above it takes focus.
	SetValue(Runtime, TEXT("umg.master"), zq::Value::FromBool(true));
	List->bShowAdvanced = true;
	FocusRow(*List, TEXT("umg.buried"));
	List->bShowAdvanced = false;
	// Setting the flag directly doesn't change the rows here, so the test asks for the rebuild
	// itself.
	List->Rebuild();
	// umg.buried stood at index 8. Its section's header goes with it, which leaves seven rows, so
	// the nearest one above is the last, umg.go at index 6.
	EXPECT_EQ(FocusedRow(*List), FString(TEXT("umg.go")));
}

TEST_F(FUmgSettingsListTest, UpAndDownChainTheRowsAndLeaveTheListAtBothEnds)
{
	StartUmgGame();
	UTavroSettingsList* List = MakeList(TEXT("umg"));
	ASSERT_NE(List, nullptr);
	struct FStep
	{
		const char* Name;
		FKey Key;
		const TCHAR* Focused;
	};
	// Each step starts from the row the step before left focused, so their order matters. The
	// first starts from umg.master, given focus below.
	const FStep Steps[] = {
		{"down from the first row", EKeys::Down, TEXT("umg.gated")},
		{"down", EKeys::Down, TEXT("umg.level")},
		{"down", EKeys::Down, TEXT("umg.mode")},
		{"down", EKeys::Down, TEXT("umg.size")},
		{"down", EKeys::Down, TEXT("umg.go")},
		// The header between has no focus target: the link skips it.
		{"down over the header", EKeys::Down, TEXT("umg.buried")},
		{"up over the header", EKeys::Up, TEXT("umg.go")},
	};
	FocusRow(*List, TEXT("umg.master"));
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		StandIn::SendKeyDown(Step.Key);
		StandIn::SendKeyUp(Step.Key);
		PaintFrame();
		EXPECT_EQ(FocusedRow(*List), FString(Step.Focused));
	}
	// Each row's rules as the list wrote them into its Slate widget: "up/down", an explicit rule as
	// the row it leads to, "escape" otherwise; the header has no focus target and only escapes.
	const auto RuleOf = [List](const FNavigationMetaData& Rules, EUINavigation Direction) -> FString {
		if (Rules.GetBoundaryRule(Direction) != EUINavigationRule::Explicit)
		{
			return Rules.GetBoundaryRule(Direction) == EUINavigationRule::Escape ? TEXT("escape") : TEXT("other");
		}
		const TSharedPtr<SWidget> Recipient = Rules.GetFocusRecipient(Direction).Pin();
		for (const FString& Id : List->GetRowOrder())
		{
			// An explicit rule leads to the Slate widget of a row's control, such as its check
			// box, and not to the row itself. The id is therefore found by comparing the recipient
			// with each row's focus target.
			UWidget* Target = ZQUIFocusTarget(List->FindRowWidget(Id));
			if (Target && Target->GetCachedWidget() == Recipient)
			{
				return Id;
			}
		}
		// Reached when the rule leads to something that is no row's target; the mark then shows up
		// in the joined string and fails the comparison.
		return TEXT("?");
	};
	TArray<FString> Rules;
	for (const FString& Id : List->GetRowOrder())
	{
		const TSharedPtr<SWidget> Slate = List->FindRowWidget(Id)->GetCachedWidget();
		// The rules are read from the row's own Slate widget, not from the control that holds
		// focus. A row without any prints "none", which keeps it apart from one whose rules both
		// escape.
		const TSharedPtr<FNavigationMetaData> Meta = Slate ? Slate->GetMetaData<FNavigationMetaData>() : nullptr;
		Rules.Add(Meta ? Id + TEXT(" ") + RuleOf(*Meta, EUINavigation::Up) + TEXT("/") + RuleOf(*Meta, EUINavigation::Down) : Id + TEXT(" none"));
	}
	// Escape at the top of umg.master and at the bottom of umg.buried is what lets focus leave the
	// list. umg.go and umg.buried point at each other across the header between them.
	EXPECT_EQ(FString::Join(Rules, TEXT(", ")), FString(TEXT("section:umg.main escape/escape, umg.master escape/umg.gated, umg.gated umg.master/umg.level, "
															 "umg.level umg.gated/umg.mode, umg.mode umg.level/umg.size, umg.size umg.mode/umg.go, "
															 "umg.go umg.size/umg.buried, section:umg.deep escape/escape, umg.buried umg.go/escape")));
}

TEST_F(FUmgSettingsListTest, SetPageKeepsFocusForTheSamePageAndAnActionRowOpensItsPage)
{
	StartUmgGame();
	UTavroSettingsList* List = MakeList(TEXT("umg"));
	ASSERT_NE(List, nullptr);
	FocusRow(*List, TEXT("umg.size"));
	// The same page in other letter case. Focus staying on umg.size, which is not the first
	// focusable row, shows that the list didn't treat it as a new page.
	List->SetPage(TEXT("UMG"));
	EXPECT_EQ(FocusedRow(*List), FString(TEXT("umg.size")));
	// Another page: focus goes to its first focusable row.
	List->SetPage(TEXT("other"));
	EXPECT_EQ(RowOrder(*List), FString(TEXT("section:other.only other.alone")));
	EXPECT_EQ(FocusedRow(*List), FString(TEXT("other.alone")));
	// The action row of "umg" opens page "other" in its list.
	List->SetPage(TEXT("umg"));
	UTavroActionSettingWidget* Go = Cast<UTavroActionSettingWidget>(List->FindRow(TEXT("umg.go")));
	ASSERT_NE(Go, nullptr);
	// The recipe gives this button "action open_page other". The page change takes the button's
	// row out of the list, so only the list is read after the click.
	Click(Go->Button);
	EXPECT_EQ(List->PageId, FString(TEXT("other")));
	EXPECT_EQ(RowOrder(*List), FString(TEXT("section:other.only other.alone")));
}

TEST_F(FUmgSettingsListTest, BindingRowsOfTwoKeySlotsAreBoxesOfTwoCellsAndSharedActionsAreLocked)
{
	StartBindingGame(1, true);
	UTavroSettingsList* List = MakeList(TEXT("controls"));
	ASSERT_NE(List, nullptr);
	TArray<FString> Bindings;
	for (const FString& Id : List->GetRowOrder())
	{
		// Keeps only the keyboard's binding rows; the page's other rows have ids with another
		// beginning.
		if (Id.StartsWith(TEXT("binding:controls.keyboard")))
		{
			Bindings.Add(Id);
		}
	}
	// Pause (locked), then Jump of each context and Fire.
	ASSERT_EQ(Bindings.Num(), 4) << TCHAR_TO_UTF8(*RowOrder(*List));
	struct FCase
	{
		const TCHAR* Label;
		bool bEnabled;
	};
	// Three labels stand for four rows, since Jump has a row in each of two contexts.
	const FCase Cases[] = {
		{TEXT("Pause Menu"), false},
		// Jump is bound by two rows: neither may be changed here.
		{TEXT("Jump"), false},
		{TEXT("Fire"), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Label));
		UHorizontalBox* Box = nullptr;
		for (const FString& Id : Bindings)
		{
			UHorizontalBox* Candidate = Cast<UHorizontalBox>(List->FindRowWidget(Id));
			UTavroKeyBindingWidget* First = Candidate ? Cast<UTavroKeyBindingWidget>(Candidate->GetChildAt(0)) : nullptr;
			// The search doesn't stop at a match, so for Jump the later of its two rows is the one
			// checked.
			if (First && TextOf(First->LabelText) == Case.Label)
			{
				Box = Candidate;
			}
		}
		ASSERT_NE(Box, nullptr);
		ASSERT_EQ(Box->GetChildrenCount(), 2);
		UTavroKeyBindingWidget* First = Cast<UTavroKeyBindingWidget>(Box->GetChildAt(0));
		UTavroKeyBindingWidget* Second = Cast<UTavroKeyBindingWidget>(Box->GetChildAt(1));
		ASSERT_TRUE(First && Second);
		EXPECT_EQ(First->KeySlot, 0);
		EXPECT_EQ(Second->KeySlot, 1);
		// Only the first cell shows the label, so the action's name appears once per row and not
		// once per key slot.
		EXPECT_NE(First->LabelText->GetVisibility(), ESlateVisibility::Collapsed);
		EXPECT_EQ(Second->LabelText->GetVisibility(), ESlateVisibility::Collapsed);
		const UHorizontalBoxSlot* FirstSlot = Cast<UHorizontalBoxSlot>(First->Slot);
		const UHorizontalBoxSlot* SecondSlot = Cast<UHorizontalBoxSlot>(Second->Slot);
		ASSERT_TRUE(FirstSlot && SecondSlot);
		// Fill gives the labelled cell the width that is left over, while Automatic keeps the
		// second cell at the size it needs.
		EXPECT_EQ(FirstSlot->GetSize().SizeRule, ESlateSizeRule::Fill);
		EXPECT_EQ(SecondSlot->GetSize().SizeRule, ESlateSizeRule::Automatic);
		EXPECT_EQ(FirstSlot->GetVerticalAlignment(), VAlign_Center);
		EXPECT_EQ(First->KeyButton->GetIsEnabled(), Case.bEnabled);
		EXPECT_EQ(Second->KeyButton->GetIsEnabled(), Case.bEnabled);
		// Key cells are not setting widgets, so FindRow gives null for a binding row's id just as
		// it does for a header's.
		EXPECT_EQ(List->FindRow(First->GetRowId()), nullptr);
	}
	// A bindings change updates the cells in place.
	const TArray<FString> Order = List->GetRowOrder();
	UWidget* FireRow = nullptr;
	for (const FString& Id : Bindings)
	{
		UHorizontalBox* Box = Cast<UHorizontalBox>(List->FindRowWidget(Id));
		if (Box && TextOf(Cast<UTavroKeyBindingWidget>(Box->GetChildAt(0))->LabelText) == TEXT("Fire"))
		{
			FireRow = Box;
		}
	}
	ASSERT_NE(FireRow, nullptr);
	UTavroKeyBindingWidget* FireCell = Cast<UTavroKeyBindingWidget>(Cast<UHorizontalBox>(FireRow)->GetChildAt(0));
	// From here the cell waits for a key, and the next key pressed becomes its binding. Without
	// the capture, F would be an ordinary key press.
	ASSERT_TRUE(FireCell->BeginCapture());
	PaintFrame();
	StandIn::SendKeyDown(EKeys::F);
	StandIn::SendKeyUp(EKeys::F);
	PaintFrame();
	EXPECT_EQ(List->GetRowOrder(), Order);
	// The cell's row id names the whole box, so the lookup goes from the id to the box and back to
	// its first child. Getting the same pointer means that the cell was updated and not replaced.
	EXPECT_EQ(Cast<UTavroKeyBindingWidget>(Cast<UHorizontalBox>(List->FindRowWidget(FireCell->GetRowId()))->GetChildAt(0)), FireCell);
	EXPECT_EQ(FireCell->GetKey(), EKeys::F);
}

TEST_F(FUmgSettingsListTest, AValuesChangedEventOnAPageOf200RowsMakesAndRemovesNoWidget)
{
	// Page "big": ten sections of ten toggles and ten sliders.
	FString Recipe = TEXT("zqset 1\npage big \"Big\" {\n");
	for (int32 Section = 0; Section < 10; ++Section)
	{
		Recipe += FString::Printf(TEXT("  section s%d \"Section %d\" {\n"), Section, Section);
		// Even numbers make toggles and odd ones sliders: in section 3, row 4 is big.t3_4 and row
		// 5 is big.v3_5. That is twenty rows in each of ten sections, 200 in all.
		for (int32 Row = 0; Row < 20; ++Row)
		{
			Recipe += Row % 2 == 0 ? FString::Printf(TEXT("    toggle t%d_%d \"Toggle %d\"\n"), Section, Row, Row)
								   : FString::Printf(TEXT("    slider v%d_%d \"Slider %d\" {\n      range 0 .. 1\n      default 0.5\n    }\n"), Section, Row, Row);
		}
		Recipe += TEXT("  }\n");
	}
	// Written before the game starts, so that the runtime finds the page when it compiles the
	// recipes.
	WriteProjectFile(TEXT("Config/TavroSettings/big.zqset"), Recipe + TEXT("}\n"));
	FZQRuntime& Runtime = StartUmgGame();
	// Without a header class the list holds settings only; the ten headers would make it 210 rows.
	UTavroSettingsList* List = MakeList(TEXT("big"), [](UTavroSettingsList& Made) { Made.SectionHeaderClass = nullptr; });
	ASSERT_NE(List, nullptr);
	ASSERT_EQ(List->GetRowOrder().Num(), 200);
	const auto Census = [List] {
		int32 Widgets = 0;
		// Counts the user widgets that exist anywhere, not just those in the list, so one that was
		// made and then dropped would still raise the number until it is garbage collected.
		for (TObjectIterator<UUserWidget> It; It; ++It)
		{
			++Widgets;
		}
		return Widgets;
	};
	const int32 Before = Census();
	// Holds the children's pointers and order as well, which shows a row swapped for a new one
	// even if the count came out the same.
	const TArray<UWidget*> Children = List->Rows->GetAllChildren();
	UTavroSliderSettingWidget* Slider = Cast<UTavroSliderSettingWidget>(List->FindRow(TEXT("big.v3_5")));
	ASSERT_NE(Slider, nullptr);

	// The event alone, and a value change that sends it.
	Runtime.OnValuesChanged().Broadcast();
	Runtime.SetSettingValue(TEXT("big.v3_5"), zq::Value::FromNumber(0.25), true, GetLocalPlayer(0));
	PaintFrame();
	EXPECT_EQ(Census(), Before);
	EXPECT_EQ(List->Rows->GetAllChildren(), Children);
	EXPECT_FLOAT_EQ(Slider->Slider->GetValue(), 0.25f);
}

TEST_F(FUmgSettingsListTest, AValuesChangedEventUpdatesExactlyTheRowsThatChangedAsAFreshBuildShowsThem)
{
	// Page "live": rows whose state, marks or description another row's value decides.
	WriteProjectFile(TEXT("Config/TavroSettings/live.zqset"), TEXT(R"(zqset 1
page live "Live" {
  section main "Main" {
    slider volume "Volume" {
      range 0 .. 10
      default 5
    }
    choice preset "Preset" {
      options {
        quiet "Quiet" {
          set live.volume 0
        }
        loud "Loud" {
          set live.volume 10
        }
        custom "Custom"
      }
      fallback custom
    }
    toggle gate "Gate"
    toggle follower "Follower" {
      enabled when live.gate else "Open the gate first."
    }
    toggle hint "Hint"
    toggle noted "Noted" {
      desc "Plain."
      note "Hints are on." when live.hint
    }
    toggle lock "Lock"
    toggle boost "Boost" {
      force true when live.lock "The lock sets it."
    }
    toggle engine "Engine" {
      apply restart
    }
    toggle later "Later" {
      apply pending
    }
    toggle calm "Calm"
  }
}
)"));
	FZQRuntime& Runtime = StartUmgGame();
	UTavroSettingsList* List = MakeList(TEXT("live"), [](UTavroSettingsList& Made) { Made.SectionHeaderClass = nullptr; });
	ASSERT_NE(List, nullptr);
	const TArray<FString> Order = List->GetRowOrder();
	// One row for each setting of the page, without its header. Later steps change values, locks
	// and notes but hide nothing, so this order holds to the end.
	ASSERT_EQ(Order.Num(), 11) << TCHAR_TO_UTF8(*RowOrder(*List));

	// What a row shows: its texts and controls, and the description its OnRefresh was given.
	const auto Describe = [](const UTavroSettingWidget& Row) {
		// The info the row last applied, not a fresh one from the runtime, so a row that missed an
		// update shows its old marks here.
		const FTavroSettingInfo& Info = Row.GetAppliedInfo();
		FString Control;
		if (const UTavroToggleSettingWidget* Toggle = Cast<UTavroToggleSettingWidget>(&Row))
		{
			Control = FString::Printf(TEXT("%s%s"), Toggle->CheckBox->IsChecked() ? TEXT("checked") : TEXT("clear"), Toggle->CheckBox->GetIsEnabled() ? TEXT("") : TEXT(" locked"));
		}
		else if (const UTavroSliderSettingWidget* Slider = Cast<UTavroSliderSettingWidget>(&Row))
		{
			Control = FString::Printf(TEXT("at %g%s"), Slider->Slider->GetValue(), Slider->Slider->GetIsEnabled() ? TEXT("") : TEXT(" locked"));
		}
		else if (const UTavroChoiceSettingWidget* Choice = Cast<UTavroChoiceSettingWidget>(&Row))
		{
			Control = FString::Printf(TEXT("on %s%s"), *Choice->ComboBox->GetSelectedOption(), Choice->ComboBox->GetIsEnabled() ? TEXT("") : TEXT(" locked"));
		}
		return FString::Printf(TEXT("%s: %s, label \"%s\", value \"%s\", reason \"%s\", description \"%s\"%s%s%s%s"), *Row.SettingId, *Control, *TextOf(Row.LabelText),
			*TextOf(Row.ValueText), *TextOf(Row.ReasonText), *Info.Description.ToString(), Info.bEnabled ? TEXT("") : TEXT(", disabled"),
			Info.bChanged ? TEXT(", changed") : TEXT(""), Info.bPending ? TEXT(", pending") : TEXT(""), Info.bRestartRequired ? TEXT(", restart") : TEXT(""));
	};
	const auto Rows = [&Describe](const UTavroSettingsList& Shown) {
		TArray<FString> Lines;
		for (const FString& Id : Shown.GetRowOrder())
		{
			const UTavroSettingWidget* Row = Shown.FindRow(Id);
			Lines.Add(Row ? Describe(*Row) : Id + TEXT(": no setting widget"));
		}
		return FString::Join(Lines, TEXT("\n"));
	};
	// Makes a change to run later. The id and value are kept in the returned function, so building
	// the table of steps sets nothing yet.
	const auto Set = [this, &Runtime](const TCHAR* Id, zq::Value Value) {
		return [this, &Runtime, Id, Value] { SetValue(Runtime, Id, Value); };
	};

	struct FStep
	{
		const char* Name;
		TFunction<void()> Change;
		// The rows given their description again, in row order.
		const TCHAR* Refreshed;
	};
	// The steps add up on one list. Volume 7 matches no preset, just as the default 5 didn't, so
	// live.preset stays on its fallback and only the slider's row is refreshed. "loud" then sets
	// the volume to 10, which refreshes both rows.
	const FStep Steps[] = {
		{"the event with nothing changed", [&Runtime] { Runtime.OnValuesChanged().Broadcast(); }, TEXT("")},
		{"a value", Set(TEXT("live.volume"), zq::Value::FromNumber(7)), TEXT("live.volume")},
		{"a value another row is enabled by", Set(TEXT("live.gate"), zq::Value::FromBool(true)), TEXT("live.gate live.follower")},
		{"a value another row's note reads", Set(TEXT("live.hint"), zq::Value::FromBool(true)), TEXT("live.hint live.noted")},
		{"a preset that sets another setting", Set(TEXT("live.preset"), zq::Value::FromString("loud")), TEXT("live.volume live.preset")},
		{"a value that forces another", Set(TEXT("live.lock"), zq::Value::FromBool(true)), TEXT("live.lock live.boost")},
		{"a value kept until a restart", Set(TEXT("live.engine"), zq::Value::FromBool(true)), TEXT("live.engine")},
		// As a menu sets it: held until the player applies it.
		{"a value kept pending",
			[this, &Runtime] {
				Runtime.SetSettingValue(TEXT("live.later"), zq::Value::FromBool(true), false, GetLocalPlayer(0));
				PaintFrame();
			},
			TEXT("live.later")},
		// Controls moved by code fire nothing and change no value: the next event puts them back.
		{"controls moved without a value changing",
			[List, &Runtime] {
				// Moves the slider from 10 to 2, ticks live.calm and puts the choice on index 0,
				// "Quiet", while the runtime's values stay as they were. The rows must compare
				// their controls too, and not only the settings' info, to notice this.
				Cast<UTavroSliderSettingWidget>(List->FindRow(TEXT("live.volume")))->Slider->SetValue(2.0f);
				Cast<UTavroToggleSettingWidget>(List->FindRow(TEXT("live.calm")))->CheckBox->SetIsChecked(true);
				Cast<UTavroChoiceSettingWidget>(List->FindRow(TEXT("live.preset")))->ComboBox->SetSelectedIndex(0);
				Runtime.OnValuesChanged().Broadcast();
			},
			TEXT("live.volume live.preset live.calm")},
		{"the gate closed again", Set(TEXT("live.gate"), zq::Value::FromBool(false)), TEXT("live.gate live.follower")},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		TMap<FString, int32> Before;
		for (const FString& Id : Order)
		{
			// The counts are kept per widget, so those of the fresh lists made below don't mix
			// with these.
			Before.Add(Id, RefreshesOf(List->FindRow(Id)));
		}
		Step.Change();
		PaintFrame();
		ASSERT_EQ(List->GetRowOrder(), Order);
		TArray<FString> Refreshed;
		for (const FString& Id : Order)
		{
			// Looks only at whether the count moved: a row refreshed twice in one step is listed
			// once.
			if (RefreshesOf(List->FindRow(Id)) != Before.FindRef(Id))
			{
				Refreshed.Add(Id);
			}
		}
		EXPECT_EQ(FString::Join(Refreshed, TEXT(" ")), FString(Step.Refreshed));
		// A list built after the change reads everything anew and so serves as the measure. The
		// check above shows which rows were refreshed; this one shows that the rows left alone had
		// nothing out of date.
		UTavroSettingsList* Fresh = MakeList(TEXT("live"), [](UTavroSettingsList& Made) { Made.SectionHeaderClass = nullptr; });
		ASSERT_NE(Fresh, nullptr);
		EXPECT_EQ(Rows(*List), Rows(*Fresh));
		Fresh->RemoveFromParent();
	}
	// The steps reached every mark a row shows.
	EXPECT_EQ(Rows(*List), FString(TEXT("live.volume: at 10, label \"Volume\", value \"10\", reason \"<none>\", description \"\", changed\n"
										"live.preset: on Loud, label \"Preset\", value \"<none>\", reason \"<none>\", description \"\", changed\n"
										"live.gate: clear, label \"Gate\", value \"Off\", reason \"\", description \"\"\n"
										"live.follower: clear locked, label \"Follower\", value \"Off\", reason \"Open the gate first.\", description \"\", disabled\n"
										"live.hint: checked, label \"Hint\", value \"On\", reason \"\", description \"\", changed\n"
										"live.noted: clear, label \"Noted\", value \"Off\", reason \"\", description \"Plain. Hints are on.\"\n"
										"live.lock: checked, label \"Lock\", value \"On\", reason \"\", description \"\", changed\n"
										"live.boost: checked locked, label \"Boost\", value \"On\", reason \"The lock sets it.\", description \"\", disabled\n"
										"live.engine: checked, label \"Engine\", value \"On\", reason \"\", description \"\", changed, restart\n"
										"live.later: checked, label \"Later\", value \"On\", reason \"\", description \"\", changed, pending\n"
										"live.calm: clear, label \"Calm\", value \"Off\", reason \"\", description \"\"")));
}
