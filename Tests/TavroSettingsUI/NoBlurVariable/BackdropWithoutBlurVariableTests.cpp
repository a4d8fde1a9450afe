// The backdrop in a process without Slate.AllowBackgroundBlurWidgets: the missing switch counts as
// allowing blur, and the first grain brushes of the process are numbered 1 and 2.
#include "EngineTestHarness.h"
#include "Brushes/SlateDynamicImageBrush.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/IConsoleManager.h"
#include "Rendering/DrawElements.h"
#include "StandIn/SlateCoreStandIn.h"
#include "UI/SZQBackdrop.h"

class FZQBackdropWithoutBlurVariableTest : public FEngineTest
{
};

TEST_F(FZQBackdropWithoutBlurVariableTest, AMissingSwitchAllowsBlurAndTheFirstGrainsAreNumberedOneAndTwo)
{
	IConsoleManager::Get().UnregisterConsoleObject(TEXT("Slate.AllowBackgroundBlurWidgets"), false);
	ASSERT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("Slate.AllowBackgroundBlurWidgets")), nullptr);
	FSlateApplication::Create();

	FZQBackdropStyle Style;
	Style.Blur = 6.0f;
	Style.Fallback = FLinearColor(1.0f, 0.0f, 0.0f, 0.9f);
	Style.Noise = 1.0f;
	const auto Make = [&Style] {
		const TSharedRef<SZQBackdrop> Backdrop = MakeShared<SZQBackdrop>();
		Backdrop->Construct(SZQBackdrop::FArguments());
		Backdrop->SetStyle(Style);
		return Backdrop;
	};
	const TSharedRef<SZQBackdrop> First = Make();
	const TSharedRef<SZQBackdrop> Second = Make();
	ASSERT_TRUE(First->GetGrainBrush().IsValid());
	EXPECT_FSTREQ(First->GetGrainBrush()->GetResourceName().GetPlainNameString(), TEXT("TavroSettings.Grain"));
	EXPECT_EQ(First->GetGrainBrush()->GetResourceName().GetNumber(), 1);
	EXPECT_EQ(Second->GetGrainBrush()->GetResourceName().GetNumber(), 2);

	// Blur and no fallback: the first element is the engine's blur pass.
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*First, FVector2D(400.0, 300.0), 1.0f, Elements);
	ASSERT_GE(Elements.Num(), 2);
	EXPECT_EQ(Elements.GetElement(0).GetElementType(), FSlateDrawElement::EElementType::ET_PostProcessPass);
	EXPECT_FLOAT_EQ(Elements.GetElement(0).PostProcessParams.Y, 2.0f);
	// Opaque still paints the fallback.
	First->SetOpaque(true);
	StandIn::LayOutAndPaint(*First, FVector2D(400.0, 300.0), 1.0f, Elements);
	ASSERT_GE(Elements.Num(), 1);
	EXPECT_EQ(Elements.GetElement(0).GetElementType(), FSlateDrawElement::EElementType::ET_Box);
	EXPECT_EQ(Elements.GetElement(0).Tint, Style.Fallback);
}
