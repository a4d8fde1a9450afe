// Widget declarations and attributes as the plugin writes them: named arguments, attributes from
// values, lambdas and bound getters, events, default slots, exposing the new widget, the base
// arguments, and overlays with their slots.

#include "EngineTestHarness.h"
#include "SlateTestWidgets.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SOverlay.h"

namespace
{
	// Returns a value, so the test can tell that its own handler ran and what it answered.
	DECLARE_DELEGATE_RetVal(int32, FOnAsked);

	// Takes one of each kind of declaration and copies them into public fields, so the tests can
	// read what arrived. Construct also has a required argument, which is passed in the
	// parentheses of SNew or SAssignNew rather than by name.
	class SDeclared : public SCompoundWidget
	{
	public:
		// Count alone gets a default, 3; the attribute, the event and the content slot stay unset
		// unless the declaration names them.
		SLATE_BEGIN_ARGS(SDeclared)
			: _Count(3)
		{
		}
		SLATE_ARGUMENT(int32, Count)
		SLATE_ATTRIBUTE(TOptional<float>, Width)
		SLATE_EVENT(FOnAsked, OnAsked)
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_END_ARGS()

		void Construct(const FArguments& InArgs, const FString& InRequired)
		{
			Required = InRequired;
			Count = InArgs._Count;
			// Copies the attribute itself, not its current value, so a bound getter is still
			// called on later reads.
			Width = InArgs._Width;
			OnAsked = InArgs._OnAsked;
			// Putting the content in the child slot is what makes this widget its parent.
			ChildSlot[InArgs._Content.Widget];
		}

		FString Required;
		int32 Count = 0;
		TAttribute<TOptional<float>> Width;
		FOnAsked OnAsked;
	};

	// Owned by a shared pointer, as binding one of its methods to an attribute through a shared
	// reference requires.
	class FWidthSource : public TSharedFromThis<FWidthSource>
	{
	public:
		TOptional<float> GetWidth() const { return Width; }
		float Width = 0.0f;
	};
}

class FSlateDeclarationTest : public FEngineTest
{
};

TEST_F(FSlateDeclarationTest, NamedArgumentsAttributesEventsAndSlotsReachTheWidget)
{
	float LambdaWidth = 10.0f;
	TSharedPtr<STestLeaf> Leaf;
	TSharedPtr<SDeclared> Exposed;
	// The new widget is both returned and stored in Exposed. The bracketed content is built by a
	// nested SAssignNew, which fills Leaf in the same expression.
	const TSharedRef<SDeclared> Widget = SAssignNew(Exposed, SDeclared, FString(TEXT("required")))
											 .Count(7)
											 .Width_Lambda([&LambdaWidth] { return TOptional<float>(LambdaWidth); })
											 .OnAsked_Lambda([] { return 42; })
											 .Visibility(EVisibility::HitTestInvisible)
											 .Tag(TEXT("Row"))
											 .ForceVolatile(true)
											 .AddMetaData<FTagMetaData>(FName(TEXT("TavroSettings.TestPause")))[SAssignNew(Leaf, STestLeaf)];

	EXPECT_EQ(Exposed, Widget);
	EXPECT_FSTREQ(Widget->Required, TEXT("required"));
	EXPECT_EQ(Widget->Count, 7);
	EXPECT_TRUE(Widget->Width.IsBound());
	// Changed after construction: the lambda holds the variable by reference, so reading 20 and
	// not 10 shows that the getter runs at read time.
	LambdaWidth = 20.0f;
	EXPECT_EQ(Widget->Width.Get(), TOptional<float>(20.0f)) << "a bound attribute reads its getter each time";
	EXPECT_EQ(Widget->OnAsked.Execute(), 42);
	EXPECT_EQ(Widget->GetVisibility(), EVisibility::HitTestInvisible);
	EXPECT_EQ(Widget->GetTag(), FName(TEXT("Row")));
	EXPECT_TRUE(Widget->IsVolatile());
	EXPECT_FSTREQ(Widget->GetTypeAsString(), TEXT("SDeclared"));
	EXPECT_EQ(Widget->GetMetaData<FTagMetaData>()->Tag, FName(TEXT("TavroSettings.TestPause")));
	// The leaf was given as slot content, so this check covers the path from the bracketed
	// argument through Construct to the child slot.
	EXPECT_EQ(Leaf->GetParentWidget(), Widget);

	// Required arguments cannot be left out, so an empty string is passed while each named
	// argument keeps its default.
	const TSharedRef<SDeclared> Defaults = SNew(SDeclared, FString());
	EXPECT_EQ(Defaults->Count, 3);
	EXPECT_FALSE(Defaults->Width.IsSet());
	EXPECT_FALSE(Defaults->OnAsked.IsBound());
	EXPECT_EQ(Defaults->GetVisibility(), EVisibility::Visible);
	EXPECT_FALSE(Defaults->IsVolatile());
	// Without content the child is the shared null widget rather than a missing child.
	EXPECT_EQ(Defaults->GetChildren()->GetChildAt(0), SNullWidget::NullWidget);
	EXPECT_FALSE(SNullWidget::NullWidget->GetParentWidget().IsValid()) << "the null widget is never anyone's child";
}

TEST_F(FSlateDeclarationTest, AttributesHoldAValueAGetterOrNothing)
{
	const TSharedRef<FWidthSource> Source = MakeShared<FWidthSource>();
	Source->Width = 4.0f;
	struct FCase
	{
		const char* What;
		TAttribute<TOptional<float>> Attribute;
		bool bSet;
		bool bBound;
		TOptional<float> Value;
	};
	// Set and bound are separate: a plain value is set but not bound, while a lambda or a method
	// is both. The unset attribute returns a default-constructed value, here an empty optional.
	const FCase Cases[] = {
		{"unset", TAttribute<TOptional<float>>(), false, false, TOptional<float>()},
		{"a value", TAttribute<TOptional<float>>(TOptional<float>(2.0f)), true, false, TOptional<float>(2.0f)},
		{"a lambda", TAttribute<TOptional<float>>::CreateLambda([] { return TOptional<float>(3.0f); }), true, true, TOptional<float>(3.0f)},
		{"a bound getter", TAttribute<TOptional<float>>(Source, &FWidthSource::GetWidth), true, true, TOptional<float>(4.0f)},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Attribute.IsSet(), Case.bSet) << Case.What;
		EXPECT_EQ(Case.Attribute.IsBound(), Case.bBound) << Case.What;
		EXPECT_EQ(Case.Attribute.Get(), Case.Value) << Case.What;
	}
	TAttribute<TOptional<float>> Weak(Source, &FWidthSource::GetWidth);
	// The fallback of 9 is ignored because the getter is bound and its source still alive, so the
	// result is the source's 4.
	EXPECT_EQ(Weak.Get(TOptional<float>(9.0f)), TOptional<float>(4.0f));
}

TEST_F(FSlateDeclarationTest, OverlaySlotsKeepZOrderAlignmentPaddingAndTheirChildsParent)
{
	const TSharedRef<STestLeaf> A = SNew(STestLeaf);
	const TSharedRef<STestLeaf> B = SNew(STestLeaf);
	const TSharedRef<STestLeaf> C = SNew(STestLeaf);
	const TSharedRef<STestLeaf> D = SNew(STestLeaf);
	// Filled by Expose while the overlay is declared. It points at a slot the overlay owns, so it
	// is used below only before A's slot is removed.
	SOverlay::FOverlaySlot* ExposedSlot = nullptr;
	const TSharedRef<SOverlay> Overlay = SNew(SOverlay) + SOverlay::Slot().ZOrder(5).HAlign(HAlign_Center).VAlign(VAlign_Bottom).Padding(FMargin(4.0f)).Expose(ExposedSlot)[A];
	Overlay->AddSlot(1)[B];
	Overlay->AddSlot(5)[C];
	// With no order given, the slot goes above the highest one present: 5 + 1 = 6.
	Overlay->AddSlot()[D];

	struct FSlotCase
	{
		TSharedRef<STestLeaf> Widget;
		int32 ZOrder;
	};
	// Slots are sorted by z-order, not by insertion: B was added second but comes first with 1. A
	// and C share 5 and keep the order in which they were added.
	const FSlotCase Expected[] = {{B, 1}, {A, 5}, {C, 5}, {D, 6}};
	ASSERT_EQ(Overlay->GetNumWidgets(), 4);
	for (int32 Index = 0; Index < 4; ++Index)
	{
		EXPECT_EQ(Overlay->GetSlot(Index).GetWidget(), Expected[Index].Widget) << Index;
		EXPECT_EQ(Overlay->GetSlot(Index).GetZOrder(), Expected[Index].ZOrder) << Index;
		EXPECT_EQ(Expected[Index].Widget->GetParentWidget(), Overlay) << Index;
	}
	ASSERT_NE(ExposedSlot, nullptr);
	EXPECT_EQ(ExposedSlot->GetWidget(), A);
	EXPECT_EQ(ExposedSlot->GetHorizontalAlignment(), HAlign_Center);
	EXPECT_EQ(ExposedSlot->GetVerticalAlignment(), VAlign_Bottom);
	EXPECT_EQ(ExposedSlot->GetPadding(), FMargin(4.0f));
	EXPECT_EQ(Overlay->GetChildren()->Num(), 4);

	// Removes by widget, and the result tells whether a slot held it.
	EXPECT_TRUE(Overlay->RemoveSlot(A));
	EXPECT_FALSE(Overlay->RemoveSlot(A)) << "not found the second time";
	EXPECT_FALSE(A->GetParentWidget().IsValid());
	// Removes by z-order. A, the other slot at 5, is already gone, so this takes out C.
	Overlay->RemoveSlot(5);
	EXPECT_FALSE(C->GetParentWidget().IsValid());
	// B and D are still there at this point; clearing must also detach them, which is checked on
	// B.
	Overlay->ClearChildren();
	EXPECT_EQ(Overlay->GetNumWidgets(), 0);
	EXPECT_FALSE(B->GetParentWidget().IsValid());
}
