// User widgets: a Widget Blueprint's controls bound by name, handlers bound once that run on the
// player's actions only, the life of the Slate widget, and the owners CreateWidget takes.

#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/Button.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Slate/SObjectWidget.h"
#include "UMGGameTest.h"
#include "UMGTestWidgets.h"

// Follows a user widget from creation to teardown: controls found by name, events logged for input
// and for changes by code, construct and destruct counts as the Slate widget comes and goes, and
// the player a new widget belongs to. DefineRow supplies the class for these tests; its tree has
// one control of the wrong type and lacks another. The row's counters and Log build up through a
// test, so the expected values depend on the order of the steps.
class FUserWidgetTest : public FUMGGameTest
{
protected:
	// A row with a label, a check box, a text block where the slider would be, and a combo box
	// with three options; no button.
	UClass* DefineRow()
	{
		return DefineWidgetBlueprint(UTestRowWidget::StaticClass(), TEXT("WBP_TestRow"), [](UWidgetTree& Tree) {
			UVerticalBox* Box = Tree.ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Box"));
			Box->AddChild(Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("LabelText")));
			Box->AddChild(Tree.ConstructWidget<UCheckBox>(UCheckBox::StaticClass(), TEXT("CheckBox")));
			// It has the slider member's name but another type, so binding must leave that member
			// null. The button, missing altogether, is the other way to stay unbound.
			Box->AddChild(Tree.ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("Slider")));
			UComboBoxString* Combo = Tree.ConstructWidget<UComboBoxString>(UComboBoxString::StaticClass(), TEXT("ComboBox"));
			for (const TCHAR* Option : {TEXT("Low"), TEXT("Medium"), TEXT("High")})
			{
				Combo->AddOption(Option);
			}
			Box->AddChild(Combo);
			Tree.RootWidget = Box;
		});
	}
};

TEST_F(FUserWidgetTest, AWidgetBlueprintBindsItsControlsByNameAndItsHandlersRunOnThePlayersActionsOnly)
{
	StartGame();
	UTestRowWidget* Row = ShowForPlayer<UTestRowWidget>(DefineRow());
	ASSERT_NE(Row, nullptr);
	EXPECT_EQ(Row->NumInitialized, 1);

	struct FBinding
	{
		const TCHAR* Property;
		UWidget* Bound;
		const TCHAR* Expected;
	};
	const FBinding Bindings[] = {
		{TEXT("LabelText"), Row->LabelText, TEXT("LabelText")},
		{TEXT("CheckBox"), Row->CheckBox, TEXT("CheckBox")},
		{TEXT("Slider"), Row->Slider, TEXT("none (a text block of that name)")},
		{TEXT("ComboBox"), Row->ComboBox, TEXT("ComboBox")},
		{TEXT("Button"), Row->Button, TEXT("none (missing)")},
	};
	for (const FBinding& Binding : Bindings)
	{
		const FString Expected = Binding.Expected;
		// A bound control reports its name. An unbound one echoes the expected text if that begins
		// with "none", so the reason in brackets is free text; otherwise it reads "none" and the
		// comparison fails.
		EXPECT_FSTREQ(Binding.Bound ? Binding.Bound->GetName() : Expected.StartsWith(TEXT("none")) ? Expected : FString(TEXT("none")), Expected) << TCHAR_TO_UTF8(Binding.Property);
	}
	ASSERT_NE(Row->CheckBox, nullptr);
	ASSERT_NE(Row->ComboBox, nullptr);
	Click(Row->CheckBox);
	EXPECT_EQ(Row->Log, TArray<FString>({TEXT("CheckBox true")}));
	Row->Log.Empty();

	// Changes by code fire nothing, but a combo box selection that moves the index: once, Direct.
	Row->CheckBox->SetIsChecked(true);
	// Only this call moves the index, from none to 1. The next repeats it, Medium already is index
	// 1, and 7 is past the three options, so the log holds a single entry.
	Row->ComboBox->SetSelectedIndex(1);
	Row->ComboBox->SetSelectedIndex(1);
	Row->ComboBox->SetSelectedOption(TEXT("Medium"));
	Row->ComboBox->SetSelectedIndex(7);
	EXPECT_EQ(Row->Log, TArray<FString>({TEXT("ComboBox Medium Direct")}));
	Row->ComboBox->ClearOptions();
	EXPECT_EQ(Row->ComboBox->GetSelectedIndex(), INDEX_NONE);
	EXPECT_EQ(Row->Log.Num(), 1) << "clearing the options fires nothing";

	// Built again, the widget binds again; each handler still runs once per action.
	Row->ReleaseSlateResources(true);
	Row->AddToViewport();
	// The first construct came with ShowForPlayer, the second with the AddToViewport above.
	EXPECT_EQ(Row->NumConstructs, 2);
	Row->Log.Empty();
	// The box was checked before the rebuild, so logging false means its state survived. A handler
	// bound twice would log two entries.
	Click(Row->CheckBox);
	EXPECT_EQ(Row->Log, TArray<FString>({TEXT("CheckBox false")}));
	EXPECT_FALSE(Row->CheckBox->IsChecked());
}

TEST_F(FUserWidgetTest, TheSlateWidgetIsConstructedWhenMadeAndDestructedOnceWhenItGoes)
{
	StartGame();
	UTestRowWidget* Row = CreateWidget<UTestRowWidget>(GetPlayerController(), DefineRow());
	ASSERT_NE(Row, nullptr);
	TSharedPtr<SWidget> Holder;
	// Weak, so that remembering the last Slate widget does not keep it alive; a strong pointer
	// would hold back the destruct in the third step.
	TWeakPtr<SWidget> Previous;
	struct FStep
	{
		const TCHAR* Name;
		TFunction<void()> Act;
		int32 Constructs;
		int32 Destructs;
		bool bNewSlateWidget;
	};
	// The counts run on from step to step. A second TakeWidget returns the widget already held,
	// and dropping the last holder destructs it. ReleaseSlateResources destructs while Holder
	// still has the widget, so the later drop must not count again and destructs stay at 2.
	const FStep Steps[] = {
		{TEXT("the first TakeWidget"), [&] { Holder = Row->TakeWidget(); }, 1, 0, true},
		{TEXT("a second TakeWidget"), [&] { Holder = Row->TakeWidget(); }, 1, 0, false},
		{TEXT("the last holder drops it"), [&] { Holder.Reset(); }, 1, 1, false},
		{TEXT("a rebuild"), [&] { Holder = Row->TakeWidget(); }, 2, 1, true},
		{TEXT("ReleaseSlateResources while held"), [&] { Row->ReleaseSlateResources(true); }, 2, 2, false},
		{TEXT("the holder then drops it"), [&] { Holder.Reset(); }, 2, 2, false},
		{TEXT("on the viewport"), [&] { Holder.Reset(); Row->AddToViewport(); }, 3, 2, true},
		{TEXT("RemoveFromParent"), [&] { Row->RemoveFromParent(); }, 3, 3, false},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Step.Name));
		Step.Act();
		EXPECT_EQ(Row->NumConstructs, Step.Constructs);
		EXPECT_EQ(Row->NumPreConstructs, Step.Constructs) << "pre-construct runs before each construct";
		EXPECT_EQ(Row->NumDestructs, Step.Destructs);
		// This strong pointer ends with the loop pass; kept longer, it would stop the next step's
		// drop from being the last.
		const TSharedPtr<SWidget> Current = Row->GetCachedWidget();
		// Pin gives null once the old widget is gone, so a rebuilt one counts as new; the same
		// widget still alive does not.
		EXPECT_EQ(Current.IsValid() && Current != Previous.Pin(), Step.bNewSlateWidget);
		if (Current.IsValid())
		{
			Previous = Current;
		}
		if (Current.IsValid())
		{
			EXPECT_EQ(StaticCastSharedPtr<SObjectWidget>(Current)->GetWidgetObject(), Row);
		}
	}
	EXPECT_FALSE(Row->IsInViewport());
	EXPECT_EQ(Row->GetVisibility(), ESlateVisibility::SelfHitTestInvisible);
}

TEST_F(FUserWidgetTest, CreateWidgetTakesItsPlayersFromItsOwner)
{
	StartGame(2);
	UClass* Row = DefineRow();
	APlayerController* Second = GetPlayerController(1);
	UTestRowWidget* OwnerWidget = CreateWidget<UTestRowWidget>(Second, Row);
	ASSERT_NE(OwnerWidget, nullptr);
	UTestRowWidget* ForGame = CreateWidget<UTestRowWidget>(GetGameInstance(), Row);
	UTestRowWidget* Later = CreateWidget<UTestRowWidget>(GetGameInstance(), Row);
	ASSERT_NE(Later, nullptr);
	Later->SetOwningLocalPlayer(GetLocalPlayer(0));

	auto Describe = [this](const UUserWidget* Widget) -> FString {
		if (!Widget)
		{
			return TEXT("none");
		}
		const int32 ControllerIndex = Widget->GetOwningPlayer() == GetPlayerController(0) ? 0 : Widget->GetOwningPlayer() == GetPlayerController(1) ? 1 : -1;
		const int32 PlayerIndex = Widget->GetOwningLocalPlayer() ? Widget->GetOwningLocalPlayer()->GetLocalPlayerIndex() : -1;
		return FString::Printf(TEXT("controller %d, player %d"), ControllerIndex, PlayerIndex);
	};
	struct FCase
	{
		const TCHAR* Owner;
		UUserWidget* Widget;
		const TCHAR* Expected;
	};
	// A widget passes its player on to the widgets it creates. The game instance brings no player
	// until SetOwningLocalPlayer names one, from which the controller then follows. A null class,
	// an abstract class and a null owner give no widget. The cast gives the null owner a type,
	// which a bare nullptr lacks.
	const FCase Cases[] = {
		{TEXT("the second controller"), OwnerWidget, TEXT("controller 1, player 1")},
		{TEXT("the game instance"), ForGame, TEXT("controller -1, player -1")},
		{TEXT("the game instance, then the first local player"), Later, TEXT("controller 0, player 0")},
		{TEXT("a widget of the second player"), CreateWidget<UTestRowWidget>(OwnerWidget, Row), TEXT("controller 1, player 1")},
		{TEXT("a null class"), CreateWidget<UTestRowWidget>(Second, nullptr), TEXT("none")},
		{TEXT("an abstract class"), CreateWidget<UTestRowWidget>(Second, UTestRowWidget::StaticClass()), TEXT("none")},
		{TEXT("a null owner"), CreateWidget<UTestRowWidget>(static_cast<APlayerController*>(nullptr), Row), TEXT("none")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FSTREQ(Describe(Case.Widget), Case.Expected) << TCHAR_TO_UTF8(Case.Owner);
	}
	// The table tries the abstract class once, so exactly one line is expected.
	EXPECT_EQ(CountLogLines(TEXT("CreateWidget: class TestRowWidget is abstract")), 1);
	// A widget owned by a widget lives in its owner's tree; its controls are in its own.
	const UUserWidget* Inner = CreateWidget<UTestRowWidget>(OwnerWidget, Row);
	EXPECT_EQ(Inner->GetOuter(), OwnerWidget->WidgetTree);
	EXPECT_EQ(Inner->GetOwningPlayer(), Second);
}
