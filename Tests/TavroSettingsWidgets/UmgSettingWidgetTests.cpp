// The UMG setting widgets on the stand-in: toggles, sliders and choices placed by hand write the
// player's changes, put refused ones back and handle the arrow and accept keys; a widget collapses
// with its setting and follows the runtime for its own player, a garbage collection deferring it
// to the next tick; styled texts follow a style switch.
#include "Runtime/ZQRuntime.h"
#include "StandIn/ObjectStandIn.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQUI.h"
#include "UI/ZQUIWidgets.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "UmgWidgetTestSupport.h"
#include "ZQValue.h"

using namespace UmgTest;

namespace
{
	bool BoolOf(FZQRuntime& Runtime, const TCHAR* Id, ULocalPlayer* Player = nullptr)
	{
		return Runtime.GetSettingValueForPlayer(Id, Player).IsTruthy();
	}

	double NumberOf(FZQRuntime& Runtime, const TCHAR* Id, ULocalPlayer* Player = nullptr)
	{
		return Runtime.GetSettingValueForPlayer(Id, Player).ToNumber();
	}

	FString StringOf(FZQRuntime& Runtime, const TCHAR* Id)
	{
		return ZQText::ToFString(Runtime.GetSettingValueForPlayer(Id, nullptr).ToText());
	}
}

TEST_F(FUmgWidgetTest, AToggleWritesItsValueAndAPlayerWhoMayNotChangeItGetsTheCheckBoxBack)
{
	FZQRuntime& Runtime = StartUmgGame(2);
	UClass* Class = ToggleBlueprint();
	ASSERT_NE(Class, nullptr);
	struct FCase
	{
		const char* Name;
		const TCHAR* SettingId;
		int32 Player;
		const TCHAR* Label;
		bool bWritten;  // the click reaches the runtime
	};
	const FCase Cases[] = {
		{"subtitles for the first player", TEXT("access.subtitles"), 0, TEXT("Subtitles"), true},
		// Shared values: other players may only read them (the project's default).
		{"subtitles for the second player", TEXT("access.subtitles"), 1, TEXT("Subtitles"), false},
		{"the first player's own value", TEXT("umg.master"), 0, TEXT("Master"), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UTavroToggleSettingWidget* Widget = Show<UTavroToggleSettingWidget>(Class, Case.SettingId, Case.Player);
		ASSERT_TRUE(Widget && Widget->CheckBox);
		ULocalPlayer* Player = GetLocalPlayer(Case.Player);
		const bool bBefore = BoolOf(Runtime, Case.SettingId, Player);
		EXPECT_EQ(Widget->CheckBox->IsChecked(), bBefore);
		EXPECT_EQ(TextOf(Widget->LabelText), FString(Case.Label));
		Click(Widget->CheckBox);
		EXPECT_EQ(BoolOf(Runtime, Case.SettingId, Player), Case.bWritten ? !bBefore : bBefore);
		EXPECT_EQ(Widget->CheckBox->IsChecked(), BoolOf(Runtime, Case.SettingId, Player));
		Widget->RemoveFromParent();
	}
}

TEST_F(FUmgWidgetTest, ArrowAndAcceptKeysOnToggleSliderAndChoiceRows)
{
	FZQRuntime& Runtime = StartUmgGame(1);
	UTavroToggleSettingWidget* Toggle = Show<UTavroToggleSettingWidget>(ToggleBlueprint(), TEXT("umg.master"));
	UTavroSliderSettingWidget* Slider = Show<UTavroSliderSettingWidget>(SliderBlueprint(), TEXT("umg.level"));
	UTavroChoiceSettingWidget* Choice = Show<UTavroChoiceSettingWidget>(ChoiceBlueprint(), TEXT("umg.size"));
	ASSERT_TRUE(Toggle && Slider && Choice && Slider->Slider);
	// No step in the recipe: 5 % of the range.
	EXPECT_FLOAT_EQ(Slider->Slider->GetStepSize(), 0.5f);
	for (UUserWidget* Row : {static_cast<UUserWidget*>(Toggle), static_cast<UUserWidget*>(Slider), static_cast<UUserWidget*>(Choice)})
	{
		Row->SetIsFocusable(true);
	}
	const auto Values = [&Runtime] {
		return FString::Printf(TEXT("%s %g %s"), BoolOf(Runtime, TEXT("umg.master")) ? TEXT("on") : TEXT("off"), NumberOf(Runtime, TEXT("umg.level")),
			*StringOf(Runtime, TEXT("umg.size")));
	};
	struct FStep
	{
		const char* Name;
		UUserWidget* Row;
		FKey Key;
		bool bRepeat;
		bool bHandled;
		const TCHAR* Values;  // toggle, slider, choice afterwards
	};
	const FStep Steps[] = {
		{"right on a toggle already on", Toggle, EKeys::Right, false, true, TEXT("on 5 m")},
		{"left turns it off", Toggle, EKeys::Gamepad_DPad_Left, false, true, TEXT("off 5 m")},
		{"a held left changes nothing more", Toggle, EKeys::Left, true, true, TEXT("off 5 m")},
		{"accept toggles", Toggle, EKeys::Enter, false, true, TEXT("on 5 m")},
		{"a held accept toggles once", Toggle, EKeys::Enter, true, false, TEXT("on 5 m")},
		{"right steps the slider", Slider, EKeys::Right, false, true, TEXT("on 5.5 m")},
		{"a held right steps again", Slider, EKeys::Right, true, true, TEXT("on 6 m")},
		{"the stick steps back", Slider, EKeys::Gamepad_LeftStick_Left, false, true, TEXT("on 5.5 m")},
		{"accept on a slider is left to its parents", Slider, EKeys::Enter, false, false, TEXT("on 5.5 m")},
		{"right steps the choice", Choice, EKeys::Right, false, true, TEXT("on 5.5 l")},
		{"left steps it back", Choice, EKeys::Left, false, true, TEXT("on 5.5 m")},
		{"accept steps it forward", Choice, EKeys::SpaceBar, false, true, TEXT("on 5.5 l")},
		{"other keys are not the row's", Choice, EKeys::K, false, false, TEXT("on 5.5 l")},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		EXPECT_EQ(SendRowKey(Step.Row, Step.Key, Step.bRepeat), Step.bHandled);
		EXPECT_EQ(Values(), FString(Step.Values));
	}
	// The slider's thumb follows the runtime through the widget's subscription.
	EXPECT_FLOAT_EQ(Slider->Slider->GetValue(), 5.5f);
	// Step with no direction steps forward.
	Slider->Step(0);
	EXPECT_EQ(Values(), FString(TEXT("on 6 l")));
}

TEST_F(FUmgWidgetTest, AChoiceListsItsHeldDisabledOptionAndASelectionByCodeWritesNothing)
{
	FZQRuntime& Runtime = StartUmgGame(1);
	struct FCase
	{
		const TCHAR* SettingId;
		const TCHAR* Options;  // the combo box's entries, the selected one in brackets
		bool bArrows;
	};
	const FCase Cases[] = {
		// "mid" is disabled but held: listed and selected; "high", disabled, is left out; one
		// enabled option leaves nothing to step to.
		{TEXT("umg.mode"), TEXT("Low [Mid]"), false},
		{TEXT("umg.size"), TEXT("Small [Medium] Large"), true},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.SettingId));
		UTavroChoiceSettingWidget* Widget = Show<UTavroChoiceSettingWidget>(ChoiceBlueprint(), Case.SettingId);
		ASSERT_TRUE(Widget && Widget->ComboBox && Widget->PrevButton && Widget->NextButton);
		TArray<FString> Entries;
		for (int32 Index = 0; Index < Widget->ComboBox->GetOptionCount(); ++Index)
		{
			const FString Label = Widget->ComboBox->GetOptionAtIndex(Index);
			Entries.Add(Index == Widget->ComboBox->GetSelectedIndex() ? TEXT("[") + Label + TEXT("]") : Label);
		}
		EXPECT_EQ(FString::Join(Entries, TEXT(" ")), FString(Case.Options));
		EXPECT_EQ(Widget->PrevButton->GetIsEnabled(), Case.bArrows);
		EXPECT_EQ(Widget->NextButton->GetIsEnabled(), Case.bArrows);
		EXPECT_EQ(Widget->GetFocusTarget(), Widget->ComboBox);
		Widget->RemoveFromParent();
	}

	UTavroChoiceSettingWidget* Size = Show<UTavroChoiceSettingWidget>(ChoiceBlueprint(), TEXT("umg.size"));
	ASSERT_TRUE(Size && Size->ComboBox);
	// By code: the box's own Direct event, which the widget leaves alone.
	Size->ComboBox->SetSelectedIndex(0);
	EXPECT_EQ(StringOf(Runtime, TEXT("umg.size")), FString(TEXT("m")));
	// By the player: the option id behind the picked entry is written, and the entries stay.
	Size->ComboBox->OnSelectionChanged.Broadcast(TEXT("Small"), ESelectInfo::OnMouseClick);
	EXPECT_EQ(StringOf(Runtime, TEXT("umg.size")), FString(TEXT("s")));
	EXPECT_EQ(Size->ComboBox->GetOptionCount(), 3);
	// The arrows step the value.
	Click(Size->NextButton);
	EXPECT_EQ(StringOf(Runtime, TEXT("umg.size")), FString(TEXT("m")));
	Click(Size->PrevButton);
	EXPECT_EQ(StringOf(Runtime, TEXT("umg.size")), FString(TEXT("s")));
	EXPECT_EQ(Size->ComboBox->GetSelectedIndex(), 0);
}

TEST_F(FUmgWidgetTest, AWidgetCollapsesWithItsConditionAndGetsBackTheVisibilityBlueprintGaveIt)
{
	FZQRuntime& Runtime = StartUmgGame(1);
	struct FCase
	{
		const char* Name;
		bool bCollapseWhenHidden;
		ESlateVisibility Set;       // by Blueprint while shown
		ESlateVisibility Hidden;    // once the condition is false
		ESlateVisibility Restored;  // once it is true again
	};
	const FCase Cases[] = {
		{"visible set by Blueprint", true, ESlateVisibility::Visible, ESlateVisibility::Collapsed, ESlateVisibility::Visible},
		{"hidden set by Blueprint", true, ESlateVisibility::Hidden, ESlateVisibility::Collapsed, ESlateVisibility::Hidden},
		{"not collapsing", false, ESlateVisibility::Visible, ESlateVisibility::Visible, ESlateVisibility::Visible},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UTavroToggleSettingWidget* Widget = CreateWidget<UTavroToggleSettingWidget>(GetPlayerController(0), ToggleBlueprint());
		ASSERT_NE(Widget, nullptr);
		Widget->SettingId = TEXT("umg.gated");
		Widget->bCollapseWhenHidden = Case.bCollapseWhenHidden;
		Widget->AddToViewport();
		Widget->SetVisibility(Case.Set);
		Runtime.SetSettingValue(TEXT("umg.master"), zq::Value::FromBool(false), true, nullptr);
		EXPECT_EQ(Widget->GetVisibility(), Case.Hidden);
		EXPECT_FALSE(Widget->GetInfo().bVisible);
		Runtime.SetSettingValue(TEXT("umg.master"), zq::Value::FromBool(true), true, nullptr);
		EXPECT_EQ(Widget->GetVisibility(), Case.Restored);
		Widget->RemoveFromParent();
	}
	// An id the model does not declare shows the default description and never collapses.
	UTavroToggleSettingWidget* Unknown = Show<UTavroToggleSettingWidget>(ToggleBlueprint(), TEXT("umg.nothing"));
	ASSERT_NE(Unknown, nullptr);
	EXPECT_NE(Unknown->GetVisibility(), ESlateVisibility::Collapsed);
	EXPECT_EQ(TextOf(Unknown->LabelText), FString(TEXT("")));
	EXPECT_FALSE(Unknown->SetValue(FTavroSettingsValue()));
}

TEST_F(FUmgWidgetTest, AStandaloneWidgetFollowsChangesForItsPlayerAndDefersThemDuringGarbageCollection)
{
	FZQRuntime& Runtime = StartUmgGame(2);
	ULocalPlayer* First = GetLocalPlayer(0);
	ULocalPlayer* Second = GetLocalPlayer(1);
	UTavroSliderSettingWidget* Widget = Show<UTavroSliderSettingWidget>(SliderBlueprint(), TEXT("umg.level"), 0);
	ASSERT_TRUE(Widget && Widget->Slider);
	ASSERT_TRUE(Runtime.GetPerPlayerIds().count("umg.level"));
	// The first frames load the saved values; the steps start from a settled game.
	TickFrames(2);
	struct FStep
	{
		const char* Name;
		ULocalPlayer* Player;  // whose value another UI changes
		double Value;
		bool bCollecting;
		int32 Refreshes;  // how many times the widget refreshed
		float Shown;
	};
	const FStep Steps[] = {
		// The values-changed event still reaches the widget, which reads its own player's value.
		{"the second player's own value", Second, 9.0, false, 1, 5.0f},
		{"the widget's player's value", First, 7.0, false, 2, 7.0f},
		{"during a collection: not yet", First, 3.0, true, 0, 7.0f},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		const int32 Before = RefreshesOf(Widget);
		StandIn::SetGarbageCollecting(Step.bCollecting);
		Runtime.SetSettingValue(TEXT("umg.level"), zq::Value::FromNumber(Step.Value), true, Step.Player);
		StandIn::SetGarbageCollecting(false);
		EXPECT_EQ(RefreshesOf(Widget) - Before, Step.Refreshes);
		EXPECT_FLOAT_EQ(Widget->Slider->GetValue(), Step.Shown);
	}
	// The next tick brings the deferred change, once.
	const int32 Before = RefreshesOf(Widget);
	Tick();
	EXPECT_EQ(RefreshesOf(Widget), Before + 1);
	Tick();
	EXPECT_EQ(RefreshesOf(Widget), Before + 1);
	EXPECT_FLOAT_EQ(Widget->Slider->GetValue(), 3.0f);
	EXPECT_DOUBLE_EQ(NumberOf(Runtime, TEXT("umg.level"), Second), 9.0);

	// Removed, it follows nothing more.
	Widget->RemoveFromParent();
	PaintFrame();
	const int32 Removed = RefreshesOf(Widget);
	Runtime.SetSettingValue(TEXT("umg.level"), zq::Value::FromNumber(1.0), true, First);
	EXPECT_EQ(RefreshesOf(Widget), Removed);
}

TEST_F(FUmgWidgetTest, StyledTextsTakeTheSkinsPartsAndFollowAStyleSwitch)
{
	FZQRuntime& Runtime = StartUmgGame(1, TEXT("plain"));
	const auto Make = [this](UClass* Class, bool bStyle) {
		UTavroSettingWidget* Widget = CreateWidget<UTavroSettingWidget>(GetPlayerController(0), Class);
		Widget->SettingId = TEXT("umg.master");
		Widget->bUseStyle = bStyle;
		Widget->AddToViewport();
		return Widget;
	};
	UTavroSettingWidget* Styled = Make(ToggleBlueprint(), true);
	UTavroSettingWidget* Plain = Make(ToggleBlueprint(), false);
	UTavroSectionHeaderWidget* Header = CreateWidget<UTavroSectionHeaderWidget>(GetPlayerController(0), HeaderBlueprint());
	ASSERT_TRUE(Styled && Plain && Header);
	Header->bUseStyle = true;
	Header->AddToViewport();

	const auto Expect = [](const TCHAR* Look) {
		const TSharedPtr<FZQMenuSkin> Skin = ZQUI::GetWidgetSkin();
		EXPECT_TRUE(Skin.IsValid()) << TCHAR_TO_UTF8(Look);
		return Skin;
	};
	for (const TCHAR* Look : {TEXT("plain"), TEXT("warm")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Look));
		if (FCString::Strcmp(Look, TEXT("warm")) == 0)
		{
			ProjectSettings().Theme = Look;
			Runtime.ReloadRecipes();
		}
		const TSharedPtr<FZQMenuSkin> Skin = Expect(Look);
		ASSERT_TRUE(Skin.IsValid());
		struct FPart
		{
			UTextBlock* Text;
			const TCHAR* Part;
		};
		// A header placed by hand is styled when it is made; the list restyles its own.
		const bool bFirst = FCString::Strcmp(Look, TEXT("plain")) == 0;
		const FPart Parts[] = {{Styled->LabelText, TEXT("row.label")}, {Styled->ValueText, TEXT("row.value")}, {Styled->ReasonText, TEXT("detail.reason")},
			{bFirst ? Header->LabelText.Get() : nullptr, TEXT("section")}};
		for (const FPart& Part : Parts)
		{
			if (!Part.Text)
			{
				continue;
			}
			SCOPED_TRACE(TCHAR_TO_UTF8(Part.Part));
			const FZQTextStyle& Style = Skin->GetTextStyle(FName(Part.Part));
			EXPECT_EQ(Part.Text->GetColorAndOpacity().GetSpecifiedColor(), Style.Color);
			EXPECT_EQ(Part.Text->GetFont().Size, Skin->GetFont(Style, 1.0f).Size);
			EXPECT_EQ(Part.Text->GetTextTransformPolicy(), Style.bUpper ? ETextTransformPolicy::ToUpper : ETextTransformPolicy::None);
		}
		// Without bUseStyle the texts keep their own look.
		EXPECT_EQ(Plain->LabelText->GetColorAndOpacity().GetSpecifiedColor(), FLinearColor::White);
	}
	// The two looks differ where the test reads them.
	ProjectSettings().Theme = TEXT("plain");
	Runtime.ReloadRecipes();
	const FLinearColor PlainInk = Styled->LabelText->GetColorAndOpacity().GetSpecifiedColor();
	ProjectSettings().Theme = TEXT("warm");
	Runtime.ReloadRecipes();
	EXPECT_NE(Styled->LabelText->GetColorAndOpacity().GetSpecifiedColor(), PlainInk);
}

TEST_F(FUmgWidgetTest, ConfirmedSettingsAndActionsAskThePlayerThroughTheDialogs)
{
	FZQRuntime& Runtime = StartUmgGame(1);
	TickFrames(2);
	UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(GetLocalPlayer(0));
	ASSERT_NE(Subsystem, nullptr);
	UTavroSliderSettingWidget* Scale = Show<UTavroSliderSettingWidget>(SliderBlueprint(), TEXT("conf.scale"));
	UTavroActionSettingWidget* Wipe = Show<UTavroActionSettingWidget>(ActionBlueprint(), TEXT("conf.wipe"));
	ASSERT_TRUE(Scale && Wipe);
	Runtime.SetSettingValue(TEXT("umg.level"), zq::Value::FromNumber(9.0), true, nullptr);

	// A step of the Confirm slider waits for the player's answer in the keep-display dialog.
	Scale->Step(1);
	EXPECT_TRUE(Runtime.GetDisplayConfirmation().bWaiting);
	const int32 KeepDialog = ZQUI::GetKeepDisplayState().DialogId;
	EXPECT_NE(KeepDialog, -1);
	EXPECT_TRUE(Subsystem->IsDialogOpen(KeepDialog));
	Subsystem->FinishDialog(KeepDialog, FName(TEXT("keep")));
	EXPECT_FALSE(Runtime.GetDisplayConfirmation().bWaiting);
	EXPECT_DOUBLE_EQ(NumberOf(Runtime, TEXT("conf.scale")), 0.3);

	// The button asks first; the reset runs only once the player confirms.
	Click(Wipe->Button);
	EXPECT_DOUBLE_EQ(NumberOf(Runtime, TEXT("umg.level")), 9.0);
	int32 Asked = -1;
	for (int32 Id = 1; Id < 10; ++Id)
	{
		Asked = Subsystem->IsDialogOpen(Id) ? Id : Asked;
	}
	ASSERT_NE(Asked, -1);
	Subsystem->FinishDialog(Asked, FName(TEXT("confirm")));
	EXPECT_DOUBLE_EQ(NumberOf(Runtime, TEXT("umg.level")), 5.0);
	ZQUI::GetKeepDisplayState().Reset();
}
