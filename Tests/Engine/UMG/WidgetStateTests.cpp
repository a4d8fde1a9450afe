// A widget's state reaching its Slate widget: visibility, enabled state, a text block's look, a
// slider's range, a user widget's focusable flag, and navigation rules set before or after the
// Slate widgets were made.

#include "Blueprint/WidgetTree.h"
#include "Components/Button.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Engine/GameViewportClient.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateStandIn.h"
#include "Styling/CoreStyle.h"
#include "UMGGameTest.h"
#include "UMGTestWidgets.h"
#include "Widgets/SWindow.h"

// Sets properties on UMG widgets and reads the outcome from the Slate side, from the last painted
// frame or from where focus lands. The state test takes one label through visibility, enabling and
// look, then releases and rebuilds it. The focus test tries a row before and after it is made
// focusable, and the navigation test presses Down from the same button under different rules.
// DescribePaintedTexts paints before it reads, so its result includes changes made just before the
// call.
class FWidgetStateTest : public FUMGGameTest
{
protected:
	// The text elements of the last frame: "TEXT size 18 (R=1,G=0,B=0,A=1)".
	TArray<FString> DescribePaintedTexts()
	{
		PaintFrame();
		TArray<FString> Texts;
		const FSlateWindowElementList* Elements = StandIn::GetLastDrawElements(*GetViewportClient()->GetWindow());
		// With no element list the loop body never runs and the result is empty.
		for (int32 Index = 0; Elements && Index < Elements->Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements->GetElement(Index);
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text)
			{
				Texts.Add(FString::Printf(TEXT("%s size %g %s"), *Element.Text, Element.FontInfo.Size, *Element.Tint.ToString()));
			}
		}
		return Texts;
	}
};

TEST_F(FWidgetStateTest, VisibilityEnabledStateAndATextBlocksLookReachTheSlateWidget)
{
	StartGame();
	UClass* Class = DefineWidgetBlueprint(UTestRowWidget::StaticClass(), TEXT("WBP_State"), [](UWidgetTree& Tree) {
		UVerticalBox* Box = Tree.ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Box"));
		UTextBlock* Label = Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("LabelText"));
		Label->SetText(FText::FromString(TEXT("Subtitles")));
		Box->AddChild(Label);
		Box->AddChild(Tree.ConstructWidget<USlider>(USlider::StaticClass(), TEXT("Slider")));
		Tree.RootWidget = Box;
	});
	UTestRowWidget* Row = ShowForPlayer<UTestRowWidget>(Class);
	UTextBlock* Label = Row->LabelText;
	// Held through the visibility and enabled checks, so the changes must reach this existing
	// Slate widget and not a new one.
	const TSharedPtr<SWidget> Slate = Label->GetCachedWidget();
	ASSERT_TRUE(Slate.IsValid());
	EXPECT_EQ(Row->GetCachedWidget()->GetVisibility(), EVisibility::SelfHitTestInvisible) << "a user widget's default";

	struct FVisibilityCase
	{
		ESlateVisibility Set;
		EVisibility Slate;
	};
	const FVisibilityCase Visibilities[] = {
		{ESlateVisibility::Collapsed, EVisibility::Collapsed},
		{ESlateVisibility::Hidden, EVisibility::Hidden},
		{ESlateVisibility::HitTestInvisible, EVisibility::HitTestInvisible},
		{ESlateVisibility::SelfHitTestInvisible, EVisibility::SelfHitTestInvisible},
		{ESlateVisibility::Visible, EVisibility::Visible},
	};
	// Visible comes last, which leaves the label showing for the painted text checks further down.
	for (const FVisibilityCase& Case : Visibilities)
	{
		Label->SetVisibility(Case.Set);
		EXPECT_EQ(Slate->GetVisibility(), Case.Slate) << TCHAR_TO_UTF8(*Case.Slate.ToString());
		// Each value is converted back too, so the mapping is checked in both directions.
		EXPECT_EQ(UWidget::ConvertRuntimeToSerializedVisibility(Case.Slate), Case.Set);
	}
	Label->SetIsEnabled(false);
	EXPECT_FALSE(Slate->IsEnabled());
	Label->SetIsEnabled(true);

	EXPECT_EQ(DescribePaintedTexts(), TArray<FString>({TEXT("Subtitles size 24 (R=1.000000,G=1.000000,B=1.000000,A=1.000000)")}));
	Label->SetFont(FCoreStyle::GetDefaultFontStyle("Bold", 18.0f));
	Label->SetColorAndOpacity(FSlateColor(FLinearColor(1.0f, 0.0f, 0.0f, 1.0f)));
	Label->SetTextTransformPolicy(ETextTransformPolicy::ToUpper);
	EXPECT_EQ(DescribePaintedTexts(), TArray<FString>({TEXT("SUBTITLES size 18 (R=1.000000,G=0.000000,B=0.000000,A=1.000000)")}));
	// Made again, the Slate widget starts from the widget's properties.
	Row->ReleaseSlateResources(true);
	Row->RemoveFromParent();
	Row->AddToViewport();
	// The label was released and shown again, so size 18, red and upper case must come from what
	// the text block itself kept.
	EXPECT_EQ(DescribePaintedTexts(), TArray<FString>({TEXT("SUBTITLES size 18 (R=1.000000,G=0.000000,B=0.000000,A=1.000000)")}));

	// SetValue keeps to the range.
	USlider* Slider = Row->Slider;
	Slider->SetMinValue(10.0f);
	Slider->SetMaxValue(20.0f);
	// Each pair is the value given and the value kept: in the range 10 to 20, 25 becomes 20 and -5
	// becomes 10.
	const TPair<float, float> Values[] = {{15.0f, 15.0f}, {25.0f, 20.0f}, {-5.0f, 10.0f}};
	for (const TPair<float, float>& Value : Values)
	{
		Slider->SetValue(Value.Key);
		EXPECT_EQ(Slider->GetValue(), Value.Value) << Value.Key;
	}
	EXPECT_EQ(Row->Log, TArray<FString>()) << "code changes fire nothing";
}

TEST_F(FWidgetStateTest, AUserWidgetTakesFocusOnlyWhenFocusable)
{
	StartGame();
	UClass* Class = DefineWidgetBlueprint(UTestRowWidget::StaticClass(), TEXT("WBP_Focus"), [](UWidgetTree& Tree) {
		Tree.RootWidget = Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("LabelText"));
	});
	UTestRowWidget* Row = ShowForPlayer<UTestRowWidget>(Class);
	APlayerController* Player = GetPlayerController();
	Row->SetUserFocus(Player);
	EXPECT_FALSE(Row->HasUserFocus(Player)) << "not focusable by default";
	// Set while the row is already on screen, the flag must take effect without a rebuild.
	Row->SetIsFocusable(true);
	Row->SetUserFocus(Player);
	EXPECT_TRUE(Row->HasUserFocus(Player));
	EXPECT_FALSE(Row->HasUserFocusedDescendants(Player)) << "the widget itself has it";
	// The refused attempt must not count, so the one successful focus gives 1.
	EXPECT_EQ(Row->NumAddedToFocusPath, 1);
	TapKey(EKeys::Left);
	EXPECT_EQ(Row->Keys, TArray<FString>({TEXT("Left")}));
	Row->SetDesiredFocusWidget(Row->LabelText);
	EXPECT_EQ(Row->GetDesiredFocusTarget(), Row->LabelText);
}

TEST_F(FWidgetStateTest, NavigationRulesReachSlateWhenSetAndWhenBuiltAndATargetWithoutASlateWidgetEscapes)
{
	StartGame();
	// A list of a header, a first row and a footer, whose own Down rule leads to the footer: what
	// escapes from the first row ends there.
	enum class ERule : uint8
	{
		Escape,
		Stop,
		ExplicitToUnbuilt,
		ExplicitToHeaderBeforeBuilt,
	};
	// The builder captures this by reference and reads it when it fills a tree, so the loop must
	// set it before each ShowForPlayer, and it must live as long as the class is used.
	ERule Rule = ERule::Escape;
	UClass* Class = DefineWidgetBlueprint(UTestRowWidget::StaticClass(), TEXT("WBP_Nav"), [&Rule](UWidgetTree& Tree) {
		UVerticalBox* Box = Tree.ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Rows"));
		UButton* Header = Tree.ConstructWidget<UButton>(UButton::StaticClass(), TEXT("Header"));
		UButton* First = Tree.ConstructWidget<UButton>(UButton::StaticClass(), TEXT("First"));
		Box->AddChild(Header);
		Box->AddChild(First);
		Box->AddChild(Tree.ConstructWidget<UButton>(UButton::StaticClass(), TEXT("Footer")));
		if (Rule == ERule::ExplicitToHeaderBeforeBuilt)
		{
			// Header sits above First, so this rule, and not the layout, is what makes Down lead
			// there.
			First->SetNavigationRuleExplicit(EUINavigation::Down, Header);
		}
		Tree.RootWidget = Box;
	});
	struct FCase
	{
		ERule Rule;
		const TCHAR* Name;
		const TCHAR* Focused;
	};
	const FCase Cases[] = {
		{ERule::Escape, TEXT("escape"), TEXT("Footer")},
		{ERule::Stop, TEXT("stop"), TEXT("First")},
		{ERule::ExplicitToUnbuilt, TEXT("explicit to a widget without a Slate widget"), TEXT("Footer")},
		{ERule::ExplicitToHeaderBeforeBuilt, TEXT("explicit to the header, set before the Slate widgets were made"), TEXT("Header")},
	};
	for (const FCase& Case : Cases)
	{
		Rule = Case.Rule;
		UTestRowWidget* List = ShowForPlayer<UTestRowWidget>(Class);
		UWidgetTree& Tree = *List->WidgetTree;
		UButton* First = Tree.FindWidget<UButton>(TEXT("First"));
		// An escape hands Down from First to the list, whose own rule sends it to Footer. Under
		// Stop the list's rule is not used and focus stays on First.
		List->SetNavigationRuleExplicit(EUINavigation::Down, Tree.FindWidget(TEXT("Footer")));
		if (Case.Rule == ERule::Escape || Case.Rule == ERule::Stop)
		{
			First->SetNavigationRuleBase(EUINavigation::Down, Case.Rule == ERule::Stop ? EUINavigationRule::Stop : EUINavigationRule::Escape);
		}
		else if (Case.Rule == ERule::ExplicitToUnbuilt)
		{
			// The new button belongs to the tree but is in no panel, so it has no Slate widget.
			// The rule must then act as an escape, and focus ends on Footer.
			First->SetNavigationRuleExplicit(EUINavigation::Down, Tree.ConstructWidget<UButton>(UButton::StaticClass(), TEXT("Unbuilt")));
		}
		First->SetUserFocus(GetPlayerController());
		TapKey(EKeys::Down);
		FString Focused = TEXT("none");
		for (const TCHAR* Name : {TEXT("Header"), TEXT("First"), TEXT("Footer")})
		{
			// The earlier answer is kept unless this button has focus, so "none" remains when
			// focus is on none of the three.
			Focused = Tree.FindWidget(Name)->HasUserFocus(GetPlayerController()) ? FString(Name) : Focused;
		}
		EXPECT_FSTREQ(Focused, Case.Focused) << TCHAR_TO_UTF8(Case.Name);
		// Removed so that the next case starts with only its own list on screen.
		List->RemoveFromParent();
	}
}
