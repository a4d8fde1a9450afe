// The standard controls under the player's mouse and keys: the events they fire with their
// values, enabled and disabled; the navigation rules a list of rows is linked by; their look.

#include "Blueprint/WidgetTree.h"
#include "Components/Button.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Engine/GameViewportClient.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateSoftwareRenderer.h"
#include "StandIn/SlateStandIn.h"
#include "UMGGameTest.h"
#include "UMGTestWidgets.h"
#include "Widgets/SWindow.h"

// Plays mouse, key and gamepad input on the standard controls and compares what was logged,
// focused or painted with tables of expected values. DefineRow builds the class used by the event,
// draw element and screenshot tests; the navigation test builds its own list and rows. Input
// helpers come from the base fixture, and the row's Log and Keys collect what came back. The game
// must be started and a widget shown before input is sent, and a frame painted before draw
// elements are read.
class FControlTest : public FUMGGameTest
{
protected:
	// A row of a label, a check box, a slider from 0 to 100, a combo box of three options and a
	// button with a text, one under the other.
	UClass* DefineRow()
	{
		// The names must match the UTestRowWidget members, since the tests reach the controls
		// through them; a control under another name would leave its member null.
		return DefineWidgetBlueprint(UTestRowWidget::StaticClass(), TEXT("WBP_ControlRow"), [](UWidgetTree& Tree) {
			UVerticalBox* Box = Tree.ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Box"));
			UTextBlock* Label = Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("LabelText"));
			Label->SetText(FText::FromString(TEXT("Subtitles")));
			Box->AddChild(Label);
			Box->AddChild(Tree.ConstructWidget<UCheckBox>(UCheckBox::StaticClass(), TEXT("CheckBox")));
			USlider* Slider = Tree.ConstructWidget<USlider>(USlider::StaticClass(), TEXT("Slider"));
			// With this maximum a position across the slider reads directly as a value: a press a
			// quarter of the way along gives 25.
			Slider->SetMaxValue(100.0f);
			Box->AddChild(Slider);
			UComboBoxString* Combo = Tree.ConstructWidget<UComboBoxString>(UComboBoxString::StaticClass(), TEXT("ComboBox"));
			// Order matters: the options get the indices 0, 1 and 2, so index 1 is Medium and the
			// last row of the open list is High.
			for (const TCHAR* Option : {TEXT("Low"), TEXT("Medium"), TEXT("High")})
			{
				Combo->AddOption(Option);
			}
			Box->AddChild(Combo);
			UButton* Button = Tree.ConstructWidget<UButton>(UButton::StaticClass(), TEXT("Button"));
			UTextBlock* Caption = Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("Caption"));
			Caption->SetText(FText::FromString(TEXT("Apply")));
			Button->SetContent(Caption);
			Box->AddChild(Button);
			Tree.RootWidget = Box;
		});
	}

	void Focus(UWidget* Control) { Control->SetUserFocus(GetPlayerController()); }

	// The fraction of a control's height at the middle of row Index of Rows equal rows.
	static FVector2D RowOf(int32 Index, int32 Rows) { return FVector2D(0.5, (Index + 0.5) / Rows); }
};

// Each case runs with the controls enabled and again disabled. Disabled, the log must stay empty,
// so the table holds only the enabled results.
TEST_F(FControlTest, EachControlFiresItsEventsOnThePlayersActionsWhileEnabled)
{
	StartGame();
	UClass* RowClass = DefineRow();
	struct FCase
	{
		const TCHAR* Name;
		TFunction<void(UTestRowWidget&)> Act;
		TArray<FString> Enabled;
		// The keys the row's own key handler saw, enabled.
		TArray<FString> RowKeys;
	};
	// A press on the button released over the check box expects an empty log: the button needs
	// both halves of a click, and the check box must not toggle on a release whose press began
	// elsewhere.
	const FCase Cases[] = {
		{TEXT("button: press and release over it"), [this](UTestRowWidget& Row) { Click(Row.Button); }, {TEXT("Button")}, {}},
		{TEXT("button: release outside it"), [this](UTestRowWidget& Row) { Press(Row.Button); Release(PointOf(Row.CheckBox)); }, {}, {}},
		{TEXT("button: accept while focused"), [this](UTestRowWidget& Row) { Focus(Row.Button); TapKey(EKeys::Enter); }, {TEXT("Button")}, {}},
		{TEXT("button: the accept key held"),
			[this](UTestRowWidget& Row) {
				Focus(Row.Button);
				// One repeat comes before the tap and one after it; both must be ignored, so only
				// the tap leaves an entry.
				RepeatKey(EKeys::Enter);
				TapKey(EKeys::Enter);
				RepeatKey(EKeys::Enter);
			},
			{TEXT("Button")}, {}},
		{TEXT("check box: two clicks"), [this](UTestRowWidget& Row) { Click(Row.CheckBox); Click(Row.CheckBox); }, {TEXT("CheckBox true"), TEXT("CheckBox false")}, {}},
		{TEXT("check box: release outside it"), [this](UTestRowWidget& Row) { Press(Row.CheckBox); Release(PointOf(Row.Button)); }, {}, {}},
		{TEXT("check box: accept and its repeat"),
			[this](UTestRowWidget& Row) {
				Focus(Row.CheckBox);
				TapKey(EKeys::Enter);
				RepeatKey(EKeys::Enter);
			},
			{TEXT("CheckBox true")}, {}},
		{TEXT("slider: a drag across it"),
			[this](UTestRowWidget& Row) {
				// The press logs 25 and the first move 50. The second move changes only the
				// height, so the value stays and nothing is logged. The release at 0.75 logs 75,
				// and the last move comes too late for the slider to follow.
				Press(Row.Slider, FVector2D(0.25, 0.5));
				MoveTo(PointOf(Row.Slider, FVector2D(0.5, 0.5)));
				MoveTo(PointOf(Row.Slider, FVector2D(0.5, 0.9)));
				Release(PointOf(Row.Slider, FVector2D(0.75, 0.5)));
				MoveTo(PointOf(Row.Slider, FVector2D(0.1, 0.5)));
			},
			{TEXT("Slider 25"), TEXT("Slider 50"), TEXT("Slider 75")}, {}},
		{TEXT("slider: a drag past its end"), [this](UTestRowWidget& Row) { Press(Row.Slider, FVector2D(0.5, 0.5)); Release(PointOf(Row.Slider, FVector2D(1.5, 0.5))); },
			{TEXT("Slider 50"), TEXT("Slider 100")}, {}},
		{TEXT("slider: keys go to the row"), [this](UTestRowWidget& Row) { Focus(Row.Slider); TapKey(EKeys::Right); RepeatKey(EKeys::Right); }, {},
			{TEXT("Right"), TEXT("Right repeat")}},
		{TEXT("combo box: a click opens it, a click picks an option"),
			[this](UTestRowWidget& Row) {
				Click(Row.ComboBox);
				// The same action runs in the disabled pass, where the click must leave the list
				// closed, hence the comparison with the enabled flag.
				EXPECT_EQ(Row.ComboBox->IsOpen(), Row.ComboBox->GetIsEnabled());
				// RowOf(3, 4) is (0.5, 3.5 / 4) = (0.5, 0.875). The open box counts as four rows,
				// its own frame at 0 and the options at 1 to 3, so this lands on High.
				Click(Row.ComboBox, RowOf(3, 4));
			},
			{TEXT("ComboBox High OnMouseClick")}, {}},
		{TEXT("combo box: accept opens it, Down twice and accept pick"),
			[this](UTestRowWidget& Row) {
				Focus(Row.ComboBox);
				// Nothing is selected at first, so the three Downs land on Low, Medium and High in
				// turn. The single log entry means that moving fires nothing and the closing Enter
				// commits.
				for (const FKey& Key : {EKeys::Enter, EKeys::Down, EKeys::Down, EKeys::Down, EKeys::Enter})
				{
					TapKey(Key);
				}
			},
			{TEXT("ComboBox High OnKeyPress")}, {}},
		{TEXT("combo box: Up on the first option stays there"),
			[this](UTestRowWidget& Row) {
				Focus(Row.ComboBox);
				// Down lands on Low; both Ups must leave it there, neither wrapping to High nor
				// clearing the choice.
				for (const FKey& Key : {EKeys::Enter, EKeys::Down, EKeys::Up, EKeys::Up, EKeys::Enter})
				{
					TapKey(Key);
				}
			},
			{TEXT("ComboBox Low OnKeyPress")}, {}},
	};
	for (const bool bEnabled : {true, false})
	{
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s%s"), Case.Name, bEnabled ? TEXT("") : TEXT(", disabled"))));
			// A new row for each case keeps checked state, selection and log from leaking into the
			// next.
			UTestRowWidget* Row = ShowForPlayer<UTestRowWidget>(RowClass);
			ASSERT_NE(Row, nullptr);
			for (UWidget* Control : TArray<UWidget*>({Row->CheckBox, Row->Slider, Row->ComboBox, Row->Button}))
			{
				Control->SetIsEnabled(bEnabled);
			}
			Case.Act(*Row);
			EXPECT_EQ(Row->Log, bEnabled ? Case.Enabled : TArray<FString>());
			if (bEnabled)
			{
				EXPECT_EQ(Row->Keys, Case.RowKeys);
			}
			Row->RemoveFromParent();
		}
	}
}

TEST_F(FControlTest, RowsLinkedByExplicitRulesMoveFocusAlongTheDPadAndTheLastRowEscapes)
{
	StartGame();
	UClass* RowClass = DefineWidgetBlueprint(UTestRowWidget::StaticClass(), TEXT("WBP_ListRow"), [](UWidgetTree& Tree) {
		Tree.RootWidget = Tree.ConstructWidget<UButton>(UButton::StaticClass(), TEXT("Button"));
	});
	UClass* ListClass = DefineWidgetBlueprint(UTestRowWidget::StaticClass(), TEXT("WBP_List"), [](UWidgetTree& Tree) {
		Tree.RootWidget = Tree.ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Rows"));
	});
	UTestRowWidget* List = ShowForPlayer<UTestRowWidget>(ListClass);
	UVerticalBox* RowsBox = List->WidgetTree->FindWidget<UVerticalBox>(TEXT("Rows"));
	ASSERT_NE(RowsBox, nullptr);

	// As a list fills itself: each row's Up and Down escape, then neighbours link to each
	// other's focus target.
	TArray<UTestRowWidget*> Rows;
	for (int32 Index = 0; Index < 3; ++Index)
	{
		UTestRowWidget* Row = CreateWidget<UTestRowWidget>(List, RowClass);
		RowsBox->AddChild(Row);
		// Both sides start as escape. The linking loop replaces the rule on the inner sides, which
		// leaves escape on the first row's Up and the last row's Down.
		Row->SetNavigationRuleBase(EUINavigation::Up, EUINavigationRule::Escape);
		Row->SetNavigationRuleBase(EUINavigation::Down, EUINavigationRule::Escape);
		Rows.Add(Row);
	}
	for (int32 Index = 1; Index < Rows.Num(); ++Index)
	{
		// The rule sits on the row, but its target is the neighbour's button, because the button
		// is what takes focus.
		Rows[Index - 1]->SetNavigationRuleExplicit(EUINavigation::Down, Rows[Index]->Button);
		Rows[Index]->SetNavigationRuleExplicit(EUINavigation::Up, Rows[Index - 1]->Button);
	}
	EXPECT_EQ(Rows[0]->GetOwningPlayer(), GetPlayerController()) << "rows made by the list are its player's";
	Rows[0]->Button->SetUserFocus(GetPlayerController());
	EXPECT_EQ(Rows[0]->NumAddedToFocusPath, 1);

	auto FocusedRow = [&]() -> int32 {
		return Rows.IndexOfByPredicate([this](const UTestRowWidget* Row) { return Row->Button->HasUserFocus(GetPlayerController()); });
	};
	struct FStep
	{
		const TCHAR* Key;
		int32 FocusedRow;
	};
	// Focus starts on row 0. The third Down escapes from the last row, finds no rule further up to
	// catch it and leaves focus on 2; the last Up does the same on 0.
	const FStep Steps[] = {
		{TEXT("Gamepad_DPad_Down"), 1},
		{TEXT("Gamepad_DPad_Down"), 2},
		{TEXT("Gamepad_DPad_Down"), 2},
		{TEXT("Gamepad_DPad_Up"), 1},
		{TEXT("Gamepad_DPad_Up"), 0},
		{TEXT("Gamepad_DPad_Up"), 0},
	};
	for (const FStep& Step : Steps)
	{
		PaintFrame();
		StandIn::SendGamepadKeyDown(FInputDeviceId::CreateFromInternalId(0), FKey(Step.Key));
		StandIn::SendGamepadKeyUp(FInputDeviceId::CreateFromInternalId(0), FKey(Step.Key));
		EXPECT_EQ(FocusedRow(), Step.FocusedRow) << TCHAR_TO_UTF8(Step.Key);
	}
	EXPECT_TRUE(List->HasUserFocusedDescendants(GetPlayerController()));
	// Row 1 is entered twice, on the way down from row 0 and on the way back from row 2.
	EXPECT_EQ(Rows[1]->NumAddedToFocusPath, 2);
}

TEST_F(FControlTest, EachControlPaintsMoreThanOneColourOverItsArea)
{
	StartGame();
	UTestRowWidget* Row = ShowForPlayer<UTestRowWidget>(DefineRow());
	// These states make the optional parts paint: the check mark, the slider's filled part and the
	// selected text.
	Row->CheckBox->SetIsChecked(true);
	Row->Slider->SetValue(40.0f);
	Row->ComboBox->SetSelectedIndex(1);
	PaintFrame();
	const FSlateWindowElementList* Elements = StandIn::GetLastDrawElements(*GetViewportClient()->GetWindow());
	ASSERT_NE(Elements, nullptr);

	// The colours and texts of the elements drawn inside the control's area.
	auto Describe = [Elements](const UWidget* Control) {
		const FGeometry& Geometry = Control->GetCachedWidget()->GetPaintSpaceGeometry();
		TArray<FString> Colours;
		TArray<FString> Texts;
		for (int32 Index = 0; Index < Elements->Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements->GetElement(Index);
			// An element belongs to the control that contains its centre. The position is already
			// in paint space but the size is local, so it is scaled first: at (100, 50), size 40
			// by 20, scale 2, the centre is (140, 70).
			const FVector2D Centre = Element.GetPosition() + Element.GetLocalSize() * Element.GetScale() * 0.5;
			if (!Geometry.IsUnderLocation(Centre))
			{
				continue;
			}
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text)
			{
				Texts.Add(Element.Text);
			}
			// The tint of a text counts as a colour too, so a text block that draws only its text
			// gives 1.
			Colours.AddUnique(Element.Tint.ToString());
		}
		return FString::Printf(TEXT("%d colours; %s"), Colours.Num(), *FString::Join(Texts, TEXT(", ")));
	};
	struct FCase
	{
		const TCHAR* Name;
		const UWidget* Control;
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{TEXT("text block"), Row->LabelText, TEXT("1 colours; Subtitles")},
		{TEXT("check box with its mark"), Row->CheckBox, TEXT("3 colours; ")},
		{TEXT("slider: track, fill and thumb"), Row->Slider, TEXT("3 colours; ")},
		{TEXT("combo box: frame, selected text and chevron"), Row->ComboBox, TEXT("3 colours; Medium")},
		{TEXT("button: frame and caption"), Row->Button, TEXT("3 colours; Apply")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FSTREQ(Describe(Case.Control), Case.Expected) << TCHAR_TO_UTF8(Case.Name);
	}
}

TEST_F(FControlTest, AScreenshotShowsEachControl)
{
	StartGame();
	UTestRowWidget* Row = ShowForPlayer<UTestRowWidget>(DefineRow());
	Row->CheckBox->SetIsChecked(true);
	Row->Slider->SetValue(40.0f);
	Row->ComboBox->SetSelectedIndex(1);
	PaintFrame();
	const TSharedPtr<SWindow> Window = GetViewportClient()->GetWindow();
	const FSlateWindowElementList* Elements = StandIn::GetLastDrawElements(*Window);
	ASSERT_NE(Elements, nullptr);
	StandIn::FRenderOptions Options;
	Options.Origin = Window->GetPositionInScreen();
	StandIn::FRenderedImage Image;
	const FVector2D Size = Window->GetSizeInScreen();
	ASSERT_TRUE(StandIn::RenderFrame(*Elements, FMath::RoundToInt(Size.X), FMath::RoundToInt(Size.Y), Options, Image));

	// The distinct pixel colours inside each control's painted area: a control that drew nothing
	// would leave the clear colour alone.
	auto CountColours = [&](const UWidget* Control) {
		const FGeometry& Geometry = Control->GetCachedWidget()->GetPaintSpaceGeometry();
		// Geometry is in screen space while the image starts at the window's corner: a control at
		// (110, 60) in a window at (100, 50) begins at pixel (10, 10).
		const FVector2D TopLeft = Geometry.LocalToAbsolute(FVector2D(0.0, 0.0)) - Options.Origin;
		const FVector2D BottomRight = Geometry.LocalToAbsolute(Geometry.GetLocalSize()) - Options.Origin;
		TSet<uint32> Colours;
		// Bounds are rounded outward to take in partly covered edge pixels, then clamped to the
		// image so GetPixel stays in range. A control wholly outside yields 0 colours and fails.
		for (int32 Y = FMath::Max(0, FMath::FloorToInt(TopLeft.Y)); Y < FMath::Min(Image.Height, FMath::CeilToInt(BottomRight.Y)); ++Y)
		{
			for (int32 X = FMath::Max(0, FMath::FloorToInt(TopLeft.X)); X < FMath::Min(Image.Width, FMath::CeilToInt(BottomRight.X)); ++X)
			{
				Colours.Add(Image.GetPixel(X, Y).ToPackedARGB());
			}
		}
		return Colours.Num();
	};
	const TPair<const TCHAR*, const UWidget*> Controls[] = {
		{TEXT("text block"), Row->LabelText},
		{TEXT("check box"), Row->CheckBox},
		{TEXT("slider"), Row->Slider},
		{TEXT("combo box"), Row->ComboBox},
		{TEXT("button"), Row->Button},
	};
	for (const TPair<const TCHAR*, const UWidget*>& Control : Controls)
	{
		EXPECT_GT(CountColours(Control.Value), 1) << TCHAR_TO_UTF8(Control.Key);
	}
}
