// An idle Slate frame allocates nothing once it has run: the plugin ticks every frame with several
// users, processors and a deep focus path, and lays out, paints and hit-tests the same tree again,
// its text, clips, blur, images and meshes included.

#include "AllocationCounter.h"
#include "Brushes/SlateDynamicImageBrush.h"
#include "Brushes/SlateRoundedBoxBrush.h"
#include "EngineTestHarness.h"
#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/SlateApplication.h"
#include "Rendering/SlateRenderer.h"
#include "SlateTestWidgets.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateStandIn.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBackgroundBlur.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	// Counts its ticks, so the test can tell that processors really ran in the frames whose
	// allocations were measured.
	class FTickingProcessor : public IInputProcessor
	{
	public:
		void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override { ++NumTicks; }
		int32 NumTicks = 0;
	};

	// A leaf that paints a quad of custom vertices from buffers it keeps, as the plugin's meshes do.
	class SMeshLeaf : public SLeafWidget
	{
	public:
		SLATE_BEGIN_ARGS(SMeshLeaf) {}
		SLATE_END_ARGS()

		void Construct(const FArguments&)
		{
			// Two triangles, 0-1-2 and 0-2-3, that share the diagonal from the first corner to the
			// third. They rely on OnPaint adding the corners in order around the quad.
			Indices = {0, 1, 2, 0, 2, 3};
			White = FCoreStyle::Get().GetBrush(TEXT("WhiteBrush"));
		}

	protected:
		FVector2D ComputeDesiredSize(float) const override { return FVector2D(40.0, 20.0); }
		int32 OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle&,
			bool) const override
		{
			const FSlateRenderTransform& Transform = AllottedGeometry.GetAccumulatedRenderTransform();
			// Reset drops the vertices but keeps the array's memory, so adding four again
			// allocates nothing from the second paint on. Giving the memory back here would make
			// every frame allocate.
			Vertices.Reset();
			for (const FVector2f Corner : {FVector2f(0.0f, 0.0f), FVector2f(40.0f, 0.0f), FVector2f(40.0f, 20.0f), FVector2f(0.0f, 20.0f)})
			{
				Vertices.Add(FSlateVertex::Make(Transform, Corner, FVector2f(0.0f, 0.0f), FColor(255, 255, 255, 128)));
			}
			// Looked up on every paint, so the lookup itself is part of what the idle frame must
			// do without allocating.
			const FSlateResourceHandle Handle = FSlateApplication::Get().GetRenderer()->GetResourceHandle(*White);
			FSlateDrawElement::MakeCustomVerts(OutDrawElements, LayerId, Handle, Vertices, Indices, nullptr, 0, 0);
			return LayerId + 1;
		}

	private:
		// Kept between paints for its memory, and mutable because OnPaint is const.
		mutable TArray<FSlateVertex> Vertices;
		TArray<SlateIndex> Indices;
		const FSlateBrush* White = nullptr;
	};
}

class FSlateIdleFrameTest : public FEngineTest
{
};

TEST_F(FSlateIdleFrameTest, AnIdleFrameWithUsersProcessorsAndADeepFocusPathAllocatesNothingAfterTheFirst)
{
	FSlateApplication& Application = FSlateApplication::Create().Get();
	// Registers users 1 to 3 only. User 0 needs no registration, as the focus loop below expects
	// it to take focus like the others.
	for (int32 UserIndex = 1; UserIndex < 4; ++UserIndex)
	{
		Application.RegisterNewUser(UserIndex);
	}
	TArray<TSharedRef<FTickingProcessor>> Processors;
	for (int32 Index = 0; Index < 6; ++Index)
	{
		Processors.Add(MakeShared<FTickingProcessor>());
		// Odd indices go to Game and even ones to PreGame, which gives three processors of each
		// type.
		Application.RegisterInputPreProcessor(Processors.Last(), Index % 2 ? EInputPreProcessorType::Game : EInputPreProcessorType::PreGame);
	}
	int32 PreTicks = 0;
	Application.OnPreTick().AddLambda([&PreTicks](float) { ++PreTicks; });

	// A window and seven widgets inside each other: a focus path eight deep.
	const TSharedRef<TArray<FString>> Log = MakeShared<TArray<FString>>();
	TSharedRef<SWidget> Innermost = SNew(SRecordingWidget, Log).Name(TEXT("7"));
	TSharedRef<SWidget> Outer = Innermost;
	// Builds from the inside out: 6 wraps the innermost widget 7, then 5 wraps 6, until 1 is the
	// outermost.
	for (int32 Depth = 6; Depth >= 1; --Depth)
	{
		Outer = SNew(SRecordingWidget, Log).Name(FString::FromInt(Depth))[Outer];
	}
	const TSharedRef<SWindow> Window = SNew(SWindow)[Outer];
	for (int32 UserIndex = 0; UserIndex < 4; ++UserIndex)
	{
		// Every user focuses the innermost widget, so four focus paths of full depth are in place
		// during the measured ticks.
		ASSERT_TRUE(Application.SetUserFocus(UserIndex, Innermost));
	}

	{
		// The counter sees allocations (the replacement is in use).
		const FAllocationCounter Probe;
		::operator delete(::operator new(16));
		// Exactly one, since the matching delete adds nothing to the count. The operators are
		// called directly because a compiler may leave out the allocation of an unused new
		// expression. Without this check, a counter that sees nothing would let the test pass.
		ASSERT_EQ(Probe.GetCount(), 1);
	}

	// An uncounted tick first, in which memory that is kept between frames may be allocated.
	Application.Tick();
	int64 NumAllocations = 0;
	{
		const FAllocationCounter Counter;
		Application.Tick();
		Application.Tick();
		// Copied out while the counter is alive, so the checks below, which may allocate
		// themselves, run outside the measurement.
		NumAllocations = Counter.GetCount();
	}

	EXPECT_EQ(NumAllocations, 0);
	// One warm-up tick and two counted ones make 3.
	EXPECT_EQ(PreTicks, 3);
	EXPECT_EQ(Processors[5]->NumTicks, 3);
}

TEST_F(FSlateIdleFrameTest, LayingOutAndPaintingAnUnchangedTreeOf500WidgetsAllocatesNothingAfterTheFirstFrame)
{
	FSlateApplication& Application = FSlateApplication::Create().Get();
	// Overlays five deep with boxes, recording widgets and clip-free nesting: 500 widgets in all.
	const TSharedRef<TArray<FString>> Log = MakeShared<TArray<FString>>();
	TSharedRef<SOverlay> Root = SNew(SOverlay);
	int32 NumWidgets = 1;
	for (int32 Column = 0; Column < 20 && NumWidgets < 500; ++Column)
	{
		TSharedRef<SOverlay> Group = SNew(SOverlay);
		++NumWidgets;
		// The inner limit asks for room for two widgets, as each row adds a recorder and a leaf. A
		// full column adds 1 + 12 * 2 = 25, so 19 columns reach 476. The last column then stops
		// after 11 rows, at 499.
		for (int32 Row = 0; Row < 12 && NumWidgets + 2 <= 500; ++Row)
		{
			TSharedRef<SWidget> Leaf = SNew(STestBox).Size(FVector2D(10.0 + Row, 4.0)).Color(FLinearColor(1.0f, 1.0f, 1.0f, 0.5f));
			// The padding grows with the row and the alignment alternates, so the rows of a group
			// get different geometry.
			Group->AddSlot().HAlign(Row % 2 ? HAlign_Left : HAlign_Center).Padding(FMargin(static_cast<float>(Row)))[SNew(SRecordingWidget, Log)[Leaf]];
			NumWidgets += 2;
		}
		Root->AddSlot()[Group];
	}
	ASSERT_GE(NumWidgets, 490);
	const TSharedRef<SWindow> Window = SNew(SWindow).ClientSize(FVector2D(1920.0, 1080.0))[Root];
	Application.AddWindow(Window);

	Application.Tick();
	Application.Tick();
	// Taken before the measurement and compared after it, so that a frame which skipped painting
	// could not pass as one that allocates nothing. The bound of 200 below rules out a tree that
	// hardly paints at all.
	const int32 NumElements = StandIn::GetLastDrawElements(*Window)->Num();
	int64 NumAllocations = 0;
	{
		const FAllocationCounter Counter;
		Application.Tick();
		Application.Tick();
		NumAllocations = Counter.GetCount();
	}

	EXPECT_EQ(NumAllocations, 0);
	EXPECT_EQ(StandIn::GetLastDrawElements(*Window)->Num(), NumElements);
	EXPECT_GT(NumElements, 200);
}

TEST_F(FSlateIdleFrameTest, AnUnchangedTreeOfEveryStockKindPaintsAndHitTestsAgainWithoutAllocating)
{
	FSlateApplication& Application = FSlateApplication::Create().Get();
	TArray<uint8> Grain;
	// 8 x 8 pixels of four bytes are 256 bytes, so Index runs from 0 to 255 and the cast loses
	// nothing.
	for (int32 Index = 0; Index < 8 * 8 * 4; ++Index)
	{
		Grain.Add(static_cast<uint8>(Index));
	}
	const TSharedPtr<FSlateDynamicImageBrush> GrainBrush = FSlateDynamicImageBrush::CreateWithImageData(TEXT("Idle.Grain"), FVector2D(8.0, 8.0), Grain);
	ASSERT_TRUE(GrainBrush.IsValid());
	// The border and the image below receive plain pointers to their brushes, so this one and
	// GrainBrush must stay alive for as long as the window is painted.
	const FSlateRoundedBoxBrush Panel(FLinearColor(0.1f, 0.1f, 0.1f, 0.9f), 6.0f, FLinearColor::White, 1.0f);
	const FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 14.0f);

	// A scroll box (a clip zone) of wrapped text rows over a blur, a bordered image and a mesh.
	TSharedRef<SScrollBox> Rows = SNew(SScrollBox);
	for (int32 Row = 0; Row < 30; ++Row)
	{
		Rows->AddSlot()[SNew(STextBlock).Text(FText::FromString(FString::Printf(TEXT("Option %d with a longer label"), Row))).Font(Font).WrapTextAt(120.0f)];
	}
	const TSharedRef<SWindow> Window = SNew(SWindow).ClientSize(FVector2D(640.0, 360.0))
		[SNew(SOverlay) + SOverlay::Slot()[SNew(SBackgroundBlur).BlurStrength(4.0f)[SNew(STestBox)]] +
			SOverlay::Slot().Padding(FMargin(20.0f))[SNew(SVerticalBox) + SVerticalBox::Slot().FillHeight(1.0f)[SNew(SBorder).BorderImage(&Panel)[Rows]] +
				SVerticalBox::Slot().AutoHeight()[SNew(SHorizontalBox) + SHorizontalBox::Slot().AutoWidth()[SNew(SImage).Image(GrainBrush.Get())] +
					SHorizontalBox::Slot().AutoWidth()[SNew(SMeshLeaf)]]]];
	Application.AddWindow(Window);

	Application.Tick();
	Application.Tick();
	// This reference is read again after the counted ticks, so the window has to refill the same
	// list and not replace it.
	const FSlateWindowElementList& Elements = *StandIn::GetLastDrawElements(*Window);
	const int32 NumElements = Elements.Num();
	const int32 NumAreas = StandIn::GetHitTestAreas(*StandIn::GetLastHittestGrid(*Window)).Num();
	int64 NumAllocations = 0;
	{
		const FAllocationCounter Counter;
		Application.Tick();
		Application.Tick();
		NumAllocations = Counter.GetCount();
	}

	EXPECT_EQ(NumAllocations, 0);
	EXPECT_EQ(Elements.Num(), NumElements);
	EXPECT_EQ(StandIn::GetHitTestAreas(*StandIn::GetLastHittestGrid(*Window)).Num(), NumAreas);
	TSet<int32> Kinds;
	int32 MostClips = 0;
	for (int32 Index = 0; Index < Elements.Num(); ++Index)
	{
		// Gathers the distinct element types, which proves that each kind of drawing took part in
		// the measured frames.
		Kinds.Add(static_cast<int32>(Elements.GetElement(Index).GetElementType()));
		MostClips = FMath::Max(MostClips, Elements.GetClipZones(Elements.GetElement(Index)).Num());
	}
	EXPECT_EQ(Kinds.Num(), 5) << "blur, box, rounded box, text and custom vertices";
	// The scroll box is the only clip, so no element lies in more than one zone, and at least one
	// lies in it.
	EXPECT_EQ(MostClips, 1);
}
