// Scene view extensions as the post-processing drivers use them: made through NewExtension they
// are registered while referenced, take part only in frames they are active for, in priority
// order, and change the final post-process settings of the views they set up.

#include "Engine/Engine.h"
#include "EngineTestHarness.h"
#include "SceneView.h"
#include "SceneViewExtension.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/SceneViewStandIn.h"
#include "UnrealClient.h"

namespace
{
	// Halves bloom in game views that are not scene captures, when the frame has a viewport.
	class FHalfBloomExtension : public FSceneViewExtensionBase
	{
	public:
		// NewExtension supplies the FAutoRegister argument itself; the tests pass only the journal
		// and the priority. The journal is held as a raw pointer and must outlive the extension.
		FHalfBloomExtension(const FAutoRegister& AutoRegister, TArray<FString>* InJournal, int32 InPriority = 0)
			: FSceneViewExtensionBase(AutoRegister), Journal(InJournal), Priority(InPriority)
		{
		}

		void SetupViewFamily(FSceneViewFamily&) override { Journal->Add(FString::Printf(TEXT("family %d"), Priority)); }
		void SetupView(FSceneViewFamily& Family, FSceneView& View) override
		{
			// The suffix appears only when the view points at a different family, so a wrong link
			// makes the journal comparison fail.
			Journal->Add(FString::Printf(TEXT("view %d%s"), Priority, View.Family == &Family ? TEXT("") : TEXT(" of another family")));
			if (View.bIsGameView && !View.bIsSceneCapture)
			{
				// Multiplying rather than assigning lets several extensions stack, which the test
				// with two of them relies on.
				View.FinalPostProcessSettings.BloomIntensity *= 0.5f;
			}
		}
		void BeginRenderViewFamily(FSceneViewFamily&) override { Journal->Add(FString::Printf(TEXT("begin %d"), Priority)); }
		int32 GetPriority() const override { return Priority; }

	protected:
		// A context built without a viewport turns the extension off for that frame, so none of
		// its callbacks should write to the journal.
		bool IsActiveThisFrame_Internal(const FSceneViewExtensionContext& Context) const override { return Context.Viewport != nullptr; }

	private:
		TArray<FString>* Journal;
		int32 Priority;
	};

	// Adds nothing to the base: the tests need just an address that makes Context.Viewport
	// non-null.
	class FTestViewport : public FViewport
	{
	};
}

class FSceneViewExtensionTest : public FEngineTest
{
protected:
	// View 0 keeps its defaults and view 1 is marked as a scene capture, giving one view that the
	// extension changes and one that it must leave alone.
	static StandIn::FSceneFrame MakeFrame()
	{
		StandIn::FSceneFrame Frame;
		Frame.Views.AddDefaulted(2);
		Frame.Views[1].bIsSceneCapture = true;
		return Frame;
	}

	TArray<FString> Journal;
	FTestViewport Viewport;
};

TEST_F(FSceneViewExtensionTest, ExtensionsStayRegisteredWhileReferencedAndOnlyUntilTheWorldResets)
{
	TSharedPtr<FHalfBloomExtension, ESPMode::ThreadSafe> Extension = FSceneViewExtensions::NewExtension<FHalfBloomExtension>(&Journal);
	EXPECT_EQ(StandIn::GetNumSceneViewExtensions(), 1);
	// This was the test's one strong reference, so a count of 0 shows that registration alone does
	// not keep an extension alive.
	Extension.Reset();
	EXPECT_EQ(StandIn::GetNumSceneViewExtensions(), 0);

	// Here the reference is still held when the world resets, so the count drops because of the
	// reset and not because the object died.
	const TSharedRef<FHalfBloomExtension, ESPMode::ThreadSafe> Kept = FSceneViewExtensions::NewExtension<FHalfBloomExtension>(&Journal);
	StandIn::ResetWorld();
	EXPECT_EQ(StandIn::GetNumSceneViewExtensions(), 0);
	StandIn::FSceneFrame Frame = MakeFrame();
	EXPECT_EQ(StandIn::RenderFrame(Frame, FSceneViewExtensionContext(&Viewport)), 0);
}

TEST_F(FSceneViewExtensionTest, AFrameRunsTheActiveExtensionsByPriorityOverTheFamilyThenEachView)
{
	// The lower priority is registered first, so running 5 before 1 cannot come from registration
	// order.
	const auto Low = FSceneViewExtensions::NewExtension<FHalfBloomExtension>(&Journal, 1);
	const auto High = FSceneViewExtensions::NewExtension<FHalfBloomExtension>(&Journal, 5);
	StandIn::FSceneFrame Frame = MakeFrame();

	EXPECT_EQ(StandIn::RenderFrame(Frame, FSceneViewExtensionContext(&Viewport)), 2);
	// Each stage runs through both extensions before the next begins: family once, then view for
	// each of the two views, then begin once.
	EXPECT_EQ(Journal, (TArray<FString>{TEXT("family 5"), TEXT("family 1"), TEXT("view 5"), TEXT("view 1"), TEXT("view 5"), TEXT("view 1"), TEXT("begin 5"), TEXT("begin 1")}));
	EXPECT_EQ(Frame.Family.Views.Num(), 2);
	// Two halvings give 0.675 * 0.5 * 0.5 = 0.16875. Halving a float is exact here, so the
	// comparison needs no tolerance.
	EXPECT_EQ(Frame.Views[0].FinalPostProcessSettings.BloomIntensity, 0.675f * 0.25f) << "both extensions halve the game view";
	EXPECT_EQ(Frame.Views[1].FinalPostProcessSettings.BloomIntensity, 0.675f) << "the scene capture is left alone";

	Journal.Reset();
	StandIn::FSceneFrame Offscreen = MakeFrame();
	EXPECT_EQ(StandIn::RenderFrame(Offscreen, FSceneViewExtensionContext()), 0) << "without a viewport neither is active";
	EXPECT_TRUE(Journal.IsEmpty());
	EXPECT_EQ(Offscreen.Views[0].FinalPostProcessSettings.BloomIntensity, 0.675f);
}

TEST_F(FSceneViewExtensionTest, TheEngineGathersTheExtensionsActiveForAContextByPriority)
{
	const auto Low = FSceneViewExtensions::NewExtension<FHalfBloomExtension>(&Journal, 1);
	StandIn::StartEngine();
	ASSERT_TRUE(GEngine->ViewExtensions.IsValid());
	// Made after the engine started, so the gathered list must include extensions registered later
	// as well as the earlier one.
	const auto High = FSceneViewExtensions::NewExtension<FHalfBloomExtension>(&Journal, 5);

	const struct
	{
		FSceneViewExtensionContext Context;
		TArray<int32> Priorities;
	} Cases[] = {
		{FSceneViewExtensionContext(&Viewport), {5, 1}},
		{FSceneViewExtensionContext(), {}},
	};
	for (const auto& Case : Cases)
	{
		TArray<int32> Priorities;
		// The gathered order is compared as it comes, without sorting, so it must already run from
		// high priority to low.
		for (const FSceneViewExtensionRef& Extension : GEngine->ViewExtensions->GatherActiveExtensions(Case.Context))
		{
			Priorities.Add(Extension->GetPriority());
		}
		EXPECT_EQ(Priorities, Case.Priorities) << "with a viewport: " << (Case.Context.Viewport != nullptr);
	}
}
