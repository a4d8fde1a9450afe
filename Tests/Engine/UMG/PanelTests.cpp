// Panels as a list fills them: children added, moved between panels, removed and cleared, with
// the Slate panel following; a horizontal box slot's size rule and alignment reaching Slate.

#include "Blueprint/WidgetTree.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBox.h"
#include "UMGGameTest.h"
#include "UMGTestWidgets.h"
#include "Widgets/SBoxPanel.h"

// Checks that a UMG box panel and the Slate panel behind it stay in step. One test runs a chain of
// adds, moves and removals on a vertical box holding a horizontal one, and compares both after
// each step through Describe. The other adds cells to a horizontal box and reads size rule, size
// value and alignment back from the matching Slate slots. Both show the widget first, so the
// changes act on live Slate panels.
class FPanelTest : public FUMGGameTest
{
protected:
	// "name,name" for the UMG children; "n" for the Slate panel's slots.
	static FString Describe(const UPanelWidget* Panel)
	{
		TArray<FString> Names;
		for (const UWidget* Child : Panel->GetAllChildren())
		{
			// A child whose parent pointer disagrees with the panel listing it changes the string,
			// so the plain comparison catches that too.
			Names.Add(Child->GetName() + (Child->GetParent() == Panel ? TEXT("") : TEXT("(wrong parent)")));
		}
		const TSharedPtr<SWidget> Slate = Panel->GetCachedWidget();
		// A panel without a Slate widget gives -1, which tells it apart from an empty one, 0. The
		// static cast is unchecked, so only box panels may be passed in.
		const int32 SlateSlots = Slate.IsValid() ? StaticCastSharedPtr<SBoxPanel>(Slate)->NumSlots() : -1;
		return FString::Printf(TEXT("%s; %d"), *FString::Join(Names, TEXT(",")), SlateSlots);
	}
};

TEST_F(FPanelTest, ChildrenComeAndGoInTheUMGPanelAndItsSlatePanelAlike)
{
	StartGame();
	UClass* Class = DefineWidgetBlueprint(UTestRowWidget::StaticClass(), TEXT("WBP_Panels"), [](UWidgetTree& Tree) {
		UVerticalBox* Outer = Tree.ConstructWidget<UVerticalBox>(UVerticalBox::StaticClass(), TEXT("Rows"));
		Outer->AddChild(Tree.ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("Cells")));
		Tree.RootWidget = Outer;
	});
	UTestRowWidget* List = ShowForPlayer<UTestRowWidget>(Class);
	UVerticalBox* Rows = List->WidgetTree->FindWidget<UVerticalBox>(TEXT("Rows"));
	UHorizontalBox* Cells = List->WidgetTree->FindWidget<UHorizontalBox>(TEXT("Cells"));
	ASSERT_TRUE(Rows && Cells);
	UTextBlock* A = List->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("A"));
	UTextBlock* B = List->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass(), TEXT("B"));

	struct FStep
	{
		const TCHAR* Name;
		TFunction<void()> Act;
		const TCHAR* Rows;
		const TCHAR* Cells;
	};
	// The steps build on each other, so their order is fixed. Adding A to the cells also takes it
	// out of the rows: their Slate slots fall from 3 to 2 as the cells' rise to 1. In the last
	// step the rows hold Cells and A; index 0 removes Cells, while index 5 is out of range and
	// must return false.
	const FStep Steps[] = {
		{TEXT("add two rows"), [&] { Rows->AddChild(A); Rows->AddChild(B); }, TEXT("Cells,A,B; 3"), TEXT("; 0")},
		{TEXT("a row moved into the cells"), [&] { Cells->AddChild(A); }, TEXT("Cells,B; 2"), TEXT("A; 1")},
		{TEXT("a child removed from its parent"), [&] { B->RemoveFromParent(); }, TEXT("Cells; 1"), TEXT("A; 1")},
		{TEXT("a child that is not there"), [&] { EXPECT_FALSE(Rows->RemoveChild(B)); }, TEXT("Cells; 1"), TEXT("A; 1")},
		{TEXT("cells cleared"), [&] { Cells->AddChild(B); Cells->ClearChildren(); }, TEXT("Cells; 1"), TEXT("; 0")},
		{TEXT("removed by index"), [&] { Rows->AddChild(A); EXPECT_TRUE(Rows->RemoveChildAt(0)); EXPECT_FALSE(Rows->RemoveChildAt(5)); }, TEXT("A; 1"), TEXT("; 0")},
	};
	for (const FStep& Step : Steps)
	{
		Step.Act();
		EXPECT_FSTREQ(Describe(Rows), Step.Rows) << TCHAR_TO_UTF8(Step.Name);
		// After leaving the rows the cells still expect 0 slots and not -1, so their Slate panel
		// must outlast the removal.
		EXPECT_FSTREQ(Describe(Cells), Step.Cells) << TCHAR_TO_UTF8(Step.Name);
	}
	EXPECT_EQ(Cells->GetParent(), nullptr);
	EXPECT_EQ(A->GetParent(), Rows);
	EXPECT_EQ(Rows->GetChildIndex(A), 0);
}

TEST_F(FPanelTest, AHorizontalBoxSlotsSizeRuleAndAlignmentReachItsSlateSlot)
{
	StartGame();
	UClass* Class = DefineWidgetBlueprint(UTestRowWidget::StaticClass(), TEXT("WBP_Cells"), [](UWidgetTree& Tree) {
		Tree.RootWidget = Tree.ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), TEXT("Cells"));
	});
	UTestRowWidget* Row = ShowForPlayer<UTestRowWidget>(Class);
	UHorizontalBox* Cells = Cast<UHorizontalBox>(Row->WidgetTree->RootWidget);
	struct FCase
	{
		const TCHAR* Name;
		ESlateSizeRule::Type Rule;
		EVerticalAlignment VAlign;
		const TCHAR* Slate;
	};
	const FCase Cases[] = {
		{TEXT("first cell"), ESlateSizeRule::Fill, VAlign_Center, TEXT("stretch 1 valign 2")},
		{TEXT("second cell"), ESlateSizeRule::Automatic, VAlign_Center, TEXT("auto 1 valign 2")},
		{TEXT("a default cell"), ESlateSizeRule::Automatic, VAlign_Fill, TEXT("auto 1 valign 0")},
	};
	// Index serves as both case and slot number, since each pass appends exactly one cell.
	for (int32 Index = 0; Index < static_cast<int32>(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		const FCase& Case = Cases[Index];
		UHorizontalBoxSlot* Slot = Cells->AddChildToHorizontalBox(Row->WidgetTree->ConstructWidget<UTextBlock>());
		ASSERT_NE(Slot, nullptr);
		// VAlign_Fill marks the case that calls no setter, so it checks what a new slot starts
		// with.
		if (Case.VAlign != VAlign_Fill)
		{
			FSlateChildSize Size(Case.Rule);
			Size.Value = 1.0f;
			Slot->SetSize(Size);
			Slot->SetVerticalAlignment(Case.VAlign);
		}
		const SBoxPanel::FSlot& SlateSlot = StaticCastSharedPtr<SBoxPanel>(Cells->GetCachedWidget())->GetSlot(Index);
		// The alignment prints as the enum's number, where 2 is centre and 0 is fill; %g turns 1.0
		// into 1.
		EXPECT_FSTREQ(FString::Printf(TEXT("%s %g valign %d"), SlateSlot.GetSizeRule() == SBoxPanel::SizeRule_Stretch ? TEXT("stretch") : TEXT("auto"), SlateSlot.GetSizeValue(),
						  static_cast<int32>(SlateSlot.GetVerticalAlignment())),
			Case.Slate)
			<< TCHAR_TO_UTF8(Case.Name);
	}
}
