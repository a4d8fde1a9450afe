// Slate's two console variables unregistered, as a test of the plugin may do to see how it copes
// without them: found by nothing from then on, still readable through a pointer looked up before,
// and Slate itself keeps blurring and hit-testing per user by its own values.

#include "EngineTestHarness.h"
#include "HAL/IConsoleManager.h"
#include "Input/HittestGrid.h"
#include "Rendering/DrawElements.h"
#include "SlateTestWidgets.h"
#include "StandIn/SlateCoreStandIn.h"
#include "Widgets/Layout/SBackgroundBlur.h"
#include "../SlateTestText.h"

class FSlateUnregisteredVariablesTest : public FEngineTest
{
};

TEST_F(FSlateUnregisteredVariablesTest, UnregisteredSlateVariablesAreFoundByNothingAndStayReadableThroughAnEarlierPointer)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Value;
	};
	const FCase Cases[] = {
		{TEXT("Slate.AllowBackgroundBlurWidgets"), TEXT("1")},
		{TEXT("Slate.AllowPerUserHitTesting"), TEXT("true")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Ascii(Case.Name));
		IConsoleVariable* LookedUpOnce = Manager.FindConsoleVariable(Case.Name);
		ASSERT_NE(LookedUpOnce, nullptr);
		Manager.UnregisterConsoleObject(Case.Name, false);
		EXPECT_EQ(Manager.FindConsoleVariable(Case.Name), nullptr);
		EXPECT_TRUE(LookedUpOnce->TestFlags(ECVF_Unregistered));
		EXPECT_FSTREQ(LookedUpOnce->GetString(), Case.Value);
		StandIn::ResetWorld();
		EXPECT_EQ(Manager.FindConsoleVariable(Case.Name), nullptr) << "a new world does not bring it back";
	}

	// The blur still blurs and an area painted for user 1 still answers only user 1.
	const TSharedRef<SBackgroundBlur> Blur = SNew(SBackgroundBlur).BlurStrength(2.0f)[SNew(STestBox)];
	EXPECT_FALSE(Blur->IsUsingLowQualityFallbackBrush());
	FSlateWindowElementList Elements;
	FHittestGrid Grid;
	Grid.SetUserIndex(1);
	StandIn::LayOutAndPaint(*Blur, FGeometry::MakeRoot(FVector2D(40.0, 40.0), FSlateLayoutTransform()), Elements, Grid);
	ASSERT_EQ(Elements.Num(), 2);
	EXPECT_EQ(Elements.GetElement(0).GetElementType(), FSlateDrawElement::EElementType::ET_PostProcessPass);
	EXPECT_EQ(StandIn::FindWidgetUnder(Grid, FVector2D(20.0, 20.0), 0), nullptr);
	EXPECT_NE(StandIn::FindWidgetUnder(Grid, FVector2D(20.0, 20.0), 1), nullptr);
}
