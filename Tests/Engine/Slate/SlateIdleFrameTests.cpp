// An idle Slate frame allocates nothing once it has run: the plugin ticks every frame with several
// users, processors and a deep focus path, and lays out and paints the same tree again.

#include "AllocationCounter.h"
#include "EngineTestHarness.h"
#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/SlateApplication.h"
#include "SlateTestWidgets.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateStandIn.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SWindow.h"

namespace
{
	class FTickingProcessor : public IInputProcessor
	{
	public:
		void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override { ++NumTicks; }
		int32 NumTicks = 0;
	};
}

class FSlateIdleFrameTest : public FEngineTest
{
};

TEST_F(FSlateIdleFrameTest, AnIdleFrameWithUsersProcessorsAndADeepFocusPathAllocatesNothingAfterTheFirst)
{
	FSlateApplication& Application = FSlateApplication::Create().Get();
	for (int32 UserIndex = 1; UserIndex < 4; ++UserIndex)
	{
		Application.RegisterNewUser(UserIndex);
	}
	TArray<TSharedRef<FTickingProcessor>> Processors;
	for (int32 Index = 0; Index < 6; ++Index)
	{
		Processors.Add(MakeShared<FTickingProcessor>());
		Application.RegisterInputPreProcessor(Processors.Last(), Index % 2 ? EInputPreProcessorType::Game : EInputPreProcessorType::PreGame);
	}
	int32 PreTicks = 0;
	Application.OnPreTick().AddLambda([&PreTicks](float) { ++PreTicks; });

	// A window and seven widgets inside each other: a focus path eight deep.
	const TSharedRef<TArray<FString>> Log = MakeShared<TArray<FString>>();
	TSharedRef<SWidget> Innermost = SNew(SRecordingWidget, Log).Name(TEXT("7"));
	TSharedRef<SWidget> Outer = Innermost;
	for (int32 Depth = 6; Depth >= 1; --Depth)
	{
		Outer = SNew(SRecordingWidget, Log).Name(FString::FromInt(Depth))[Outer];
	}
	const TSharedRef<SWindow> Window = SNew(SWindow)[Outer];
	for (int32 UserIndex = 0; UserIndex < 4; ++UserIndex)
	{
		ASSERT_TRUE(Application.SetUserFocus(UserIndex, Innermost));
	}

	{
		// The counter sees allocations (the replacement is in use).
		const FAllocationCounter Probe;
		::operator delete(::operator new(16));
		ASSERT_EQ(Probe.GetCount(), 1);
	}

	Application.Tick();
	int64 NumAllocations = 0;
	{
		const FAllocationCounter Counter;
		Application.Tick();
		Application.Tick();
		NumAllocations = Counter.GetCount();
	}

	EXPECT_EQ(NumAllocations, 0);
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
		for (int32 Row = 0; Row < 12 && NumWidgets + 2 <= 500; ++Row)
		{
			TSharedRef<SWidget> Leaf = SNew(STestBox).Size(FVector2D(10.0 + Row, 4.0)).Color(FLinearColor(1.0f, 1.0f, 1.0f, 0.5f));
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
