// The rebind button's Slate chip: text fitting over whole characters, its size with and without a
// theme, clicks by mouse and accept key, the capture pulse and its repaint, and a picture of the
// chip idle, capturing and disabled.
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformTime.h"
#include "Input/Events.h"
#include "StandIn/CoreStandIn.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQSkinRegistry.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQUISettings.h"
#include "UMG/ZQRebindButton.h"
#include "WidgetTestSupport.h"
#include "Widgets/SBoxPanel.h"

using namespace WidgetTest;

namespace
{
	// The base theme's key caps, with a disabled look of their own.
	const char* const ChipRecipe = R"(zqset 1
theme chips "Chips" extends base {
  style keycap {
    disabled {
      opacity 0.4
      color muted
    }
  }
}
)";

	// Walks the UTF-16 units and returns true at the first half of a pair that stands alone.
	// U+1F3AE is stored as D83C DFAE: those two together pass, while D83C followed by the ellipsis
	// 2026, or DFAE with no high half before it, is reported. An empty text gives false.
	bool HasLoneSurrogate(const FString& Text)
	{
		for (int32 Index = 0; Index < Text.Len(); ++Index)
		{
			const TCHAR Char = Text[Index];
			if (Char >= 0xD800 && Char <= 0xDBFF)
			{
				// The length is tested first, so a high half in last place is reported without
				// reading past the end.
				if (Index + 1 >= Text.Len() || Text[Index + 1] < 0xDC00 || Text[Index + 1] > 0xDFFF)
				{
					return true;
				}
				// Steps over the low half just checked. Without this the next pass would meet it
				// on its own and report a good pair as broken.
				++Index;
			}
			else if (Char >= 0xDC00 && Char <= 0xDFFF)
			{
				return true;
			}
		}
		return false;
	}

	// One event serves for press, release and cursor query: the current and last positions are
	// equal, so it carries no movement, and the position is in desktop space, not the chip's own.
	FPointerEvent LeftButton(const FVector2D& Position)
	{
		return FPointerEvent(0, Position, Position, {EKeys::LeftMouseButton}, EKeys::LeftMouseButton, 0.0f, FModifierKeysState());
	}

	// The character and key codes are zero, so a handler can tell the key only by its FKey.
	FKeyEvent KeyPress(const FKey& Key, bool bRepeat = false)
	{
		return FKeyEvent(Key, FModifierKeysState(), 0, bRepeat, 0, 0);
	}

	// Takes the highest tint alpha among the box and rounded box elements, or 0 when there are
	// none. Text and other elements are left out, so an opaque label cannot hide a change in the
	// fill.
	float MaxBoxAlpha(const FSlateWindowElementList& Elements)
	{
		float Alpha = 0.0f;
		for (int32 Index = 0; Index < Elements.Num(); ++Index)
		{
			const FSlateDrawElement& Element = Elements.GetElement(Index);
			if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_Box || Element.GetElementType() == FSlateDrawElement::EElementType::ET_RoundedBox)
			{
				Alpha = FMath::Max(Alpha, Element.Tint.A);
			}
		}
		return Alpha;
	}
}

class FRebindChipTest : public FWidgetTest
{
protected:
	// Writes the recipe before the game starts and then asks the registry for the theme by its id.
	// The checks here do not stop the test, because a fatal gtest assertion cannot be used in a
	// function that returns a value; callers must assert the returned pointer themselves.
	TSharedPtr<FZQMenuSkin> StartThemed()
	{
		WriteProjectFile(TEXT("Config/TavroSettings/chips.zqset"), UTF8_TO_TCHAR(ChipRecipe));
		StartGame(1);
		FZQRuntime& Runtime = RequireEngineRuntime();
		const TSharedPtr<FZQMenuSkin> Skin = FZQSkinRegistry::FindOrCreate(Runtime, TEXT("chips"));
		EXPECT_TRUE(Skin && Skin->HasTheme());
		// The check above does not end the function, so a null skin has to be handled here too.
		EXPECT_EQ(Skin ? Skin->GetThemeId() : FString(), FString(TEXT("chips")));
		return Skin;
	}

	// The chip's delegate holds a reference to the counter, so the counter must still exist
	// whenever a click can arrive.
	static TSharedRef<SZQRebindButton> MakeChip(int32& Clicks)
	{
		return SNew(SZQRebindButton).OnClicked(FSimpleDelegate::CreateLambda([&Clicks]() { ++Clicks; }));
	}
};

TEST_F(FRebindChipTest, FittedTextEndsInAnEllipsisAndNeverSplitsACharacter)
{
	// The stand-in's measure: each code point advances half the font size, 20 × 0.75 / 2 = 7.5.
	FZQTextStyle Style;
	const FZQFontResolver Resolver = &ZQUI::DefaultFontResolver;
	struct FCase
	{
		const TCHAR* Text;
		float Width;
		const TCHAR* Fitted;
	};
	// At 7.5 a character, 52.5 holds seven: "Left S" and the ellipsis. 45 holds six, which would
	// be "Left " and the ellipsis before the space is dropped. A width of 0 returns the text
	// uncut, and at 3 the ellipsis stays although it is wider than the room. With pairs counted as
	// one, 30 holds four characters and 29 only three.
	const FCase Cases[] = {
		{TEXT("Jump"), 100.0f, TEXT("Jump")},
		{TEXT("Jump"), 0.0f, TEXT("Jump")},
		{TEXT("Left Shift"), 52.5f, TEXT("Left S\u2026")},
		// The space before the cut goes.
		{TEXT("Left Shift"), 45.0f, TEXT("Left\u2026")},
		{TEXT("Left Shift"), 10.0f, TEXT("\u2026")},
		{TEXT("Left Shift"), 3.0f, TEXT("\u2026")},
		// U+1F3AE, outside the Basic Multilingual Plane: two UTF-16 units, one character.
		{TEXT("AB\U0001F3AE\U0001F3AECD"), 30.0f, TEXT("AB\U0001F3AE\u2026")},
		{TEXT("AB\U0001F3AE\U0001F3AECD"), 29.0f, TEXT("AB\u2026")},
		{TEXT("\U0001F3AE\U0001F3AE\U0001F3AE\U0001F3AE"), 22.5f, TEXT("\U0001F3AE\U0001F3AE\u2026")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(FString::Printf(TEXT("%s at %g"), Case.Text, Case.Width)));
		EXPECT_EQ(SZQRebindButton::FitText(FText::FromString(Case.Text), Style, Resolver, Case.Width).ToString(), FString(Case.Fitted));
	}
	// At every width a text of paired characters is cut between characters only.
	const FText Pairs = FText::FromString(TEXT("x\U0001F3AE\U0001F3AEy\U0001F3AE z\U0001F3AE"));
	// Starts above zero because a width of 0 cuts nothing. The text has eight characters and takes
	// 60, so the sweep runs from the bare ellipsis to the whole text; steps of 0.5 are exact in
	// binary and do not drift.
	for (float Width = 0.5f; Width < 80.0f; Width += 0.5f)
	{
		EXPECT_FALSE(HasLoneSurrogate(SZQRebindButton::FitText(Pairs, Style, Resolver, Width).ToString())) << Width;
	}
	// A style that asks for capitals fits the capitals.
	Style.bUpper = true;
	// The returned text is itself in capitals, so what was measured is also what the caller gets.
	EXPECT_EQ(SZQRebindButton::FitText(FText::FromString(TEXT("esc")), Style, Resolver, 100.0f).ToString(), FString(TEXT("ESC")));
}

TEST_F(FRebindChipTest, SizeIsFixedWithoutAThemeAndGrowsWithItsContentWithOne)
{
	int32 Clicks = 0;
	const TSharedRef<SZQRebindButton> Chip = MakeChip(Clicks);
	// The desired size is worked out by the prepass, so it has to run before each reading, here
	// and after each new view below.
	Chip->SlatePrepass(1.0f);
	EXPECT_EQ(Chip->GetDesiredSize(), FVector2D(104.0, 40.0));

	const TSharedPtr<FZQMenuSkin> Skin = StartThemed();
	ASSERT_TRUE(Skin.IsValid());
	const FName Keycap = FZQStyleParts::Get().Keycap;
	const FMargin Padding = Skin->GetBoxStyle(Keycap).Padding;
	const FZQFontResolver Resolver = Skin->MakeFontResolver();
	struct FCase
	{
		const TCHAR* Unbound;
		bool bCapturing;
		uint32 State;
		const TCHAR* Measured;
	};
	// The views leave the key unset, so the unbound text is what gets measured. While capturing,
	// the ellipsis is measured in its place, and a long unbound text no longer widens the chip.
	const FCase Cases[] = {
		{TEXT("Unbound"), false, EZQStyleState::Empty, TEXT("Unbound")},
		{TEXT("Not bound to any key at all"), false, EZQStyleState::Empty, TEXT("Not bound to any key at all")},
		{TEXT("Not bound to any key at all"), true, EZQStyleState::Capture, TEXT("\u2026")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Unbound));
		FZQRebindButtonView View;
		View.UnboundText = FText::FromString(Case.Unbound);
		View.bCapturing = Case.bCapturing;
		// The same chip goes through all the cases, so a size left over from the view before would
		// show as a wrong width.
		Chip->SetView(Skin, View);
		Chip->SlatePrepass(1.0f);
		const float Content = ZQPaint::MeasureText(FText::FromString(Case.Measured), Skin->GetTextStyle(Keycap, Case.State), Resolver, 1.0f).X;
		// Each side counts its padding or 6, whichever is larger, then 4 more is added, and 104 is
		// the floor. With a padding of 4 a side, content 60 wide gives 60 + 6 + 6 + 4 = 76 and so
		// 104, while content 200 wide gives 216.
		const float Width = FMath::Max(104.0f, Content + FMath::Max(Padding.Left, 6.0f) + FMath::Max(Padding.Right, 6.0f) + 4.0f);
		EXPECT_FLOAT_EQ(float(Chip->GetDesiredSize().X), Width);
		EXPECT_FLOAT_EQ(float(Chip->GetDesiredSize().Y), 40.0f);
	}
}

TEST_F(FRebindChipTest, ItClicksOnAPressReleasedInsideOrAnAcceptKeyWhileEnabledAndIdle)
{
	// The chip sits at (100, 100) on the desktop, so Inside is (50, 20) in its own space and
	// Outside is (200, 20), past its width of 104. Reading an event position as local would put
	// Inside off the chip and fail the first case.
	const FGeometry Geometry = FGeometry::MakeRoot(FVector2D(104.0, 40.0), FSlateLayoutTransform(FVector2D(100.0, 100.0)));
	const FVector2D Inside(150.0, 120.0);
	const FVector2D Outside(300.0, 120.0);
	struct FCase
	{
		const char* Name;
		bool bEnabled;
		bool bCapturing;
		TFunction<void(SZQRebindButton&)> Input;
		int32 Clicks;
	};
	const FCase Cases[] = {
		{"pressed and released inside", true, false, [&](SZQRebindButton& Chip) {
			 EXPECT_TRUE(Chip.OnMouseButtonDown(Geometry, LeftButton(Inside)).IsEventHandled());
			 EXPECT_TRUE(Chip.IsPressed());
			 EXPECT_TRUE(Chip.OnMouseButtonUp(Geometry, LeftButton(Inside)).IsEventHandled());
		 }, 1},
		{"pressed inside, dragged out and released", true, false, [&](SZQRebindButton& Chip) {
			 Chip.OnMouseButtonDown(Geometry, LeftButton(Inside));
			 // The release is handled although it falls outside, since the chip still holds the
			 // press and has to end it; only the click is withheld.
			 EXPECT_TRUE(Chip.OnMouseButtonUp(Geometry, LeftButton(Outside)).IsEventHandled());
			 EXPECT_FALSE(Chip.IsPressed());
		 }, 0},
		{"released without a press", true, false, [&](SZQRebindButton& Chip) { EXPECT_FALSE(Chip.OnMouseButtonUp(Geometry, LeftButton(Inside)).IsEventHandled()); }, 0},
		{"press lost to another captor", true, false, [&](SZQRebindButton& Chip) {
			 Chip.OnMouseButtonDown(Geometry, LeftButton(Inside));
			 // Losing the capture drops the press, so the release that follows, though inside,
			 // finds nothing to complete.
			 Chip.OnMouseCaptureLost(FCaptureLostEvent(0, 0));
			 Chip.OnMouseButtonUp(Geometry, LeftButton(Inside));
		 }, 0},
		{"pressed while disabled", false, false, [&](SZQRebindButton& Chip) {
			 EXPECT_FALSE(Chip.OnMouseButtonDown(Geometry, LeftButton(Inside)).IsEventHandled());
			 Chip.OnMouseButtonUp(Geometry, LeftButton(Inside));
		 }, 0},
		{"pressed while capturing", true, true, [&](SZQRebindButton& Chip) {
			 // Capturing refuses the press itself, so the release after it cannot click either.
			 EXPECT_FALSE(Chip.OnMouseButtonDown(Geometry, LeftButton(Inside)).IsEventHandled());
			 Chip.OnMouseButtonUp(Geometry, LeftButton(Inside));
		 }, 0},
		{"enter", true, false, [&](SZQRebindButton& Chip) { EXPECT_TRUE(Chip.OnKeyDown(Geometry, KeyPress(EKeys::Enter)).IsEventHandled()); }, 1},
		{"pad accept", true, false, [&](SZQRebindButton& Chip) { Chip.OnKeyDown(Geometry, KeyPress(EKeys::Gamepad_FaceButton_Bottom)); }, 1},
		{"enter repeated", true, false, [&](SZQRebindButton& Chip) { EXPECT_FALSE(Chip.OnKeyDown(Geometry, KeyPress(EKeys::Enter, true)).IsEventHandled()); }, 0},
		{"escape", true, false, [&](SZQRebindButton& Chip) { EXPECT_FALSE(Chip.OnKeyDown(Geometry, KeyPress(EKeys::Escape)).IsEventHandled()); }, 0},
		{"enter while disabled", false, false, [&](SZQRebindButton& Chip) { Chip.OnKeyDown(Geometry, KeyPress(EKeys::Enter)); }, 0},
		{"enter while capturing", true, true, [&](SZQRebindButton& Chip) { Chip.OnKeyDown(Geometry, KeyPress(EKeys::Enter)); }, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		int32 Clicks = 0;
		// A new chip for each case keeps a press or a view from reaching the next one.
		const TSharedRef<SZQRebindButton> Chip = MakeChip(Clicks);
		FZQRebindButtonView View;
		View.bEnabled = Case.bEnabled;
		View.bCapturing = Case.bCapturing;
		// No skin is passed: input has to work the same without a theme.
		Chip->SetView(nullptr, View);
		Case.Input(*Chip);
		EXPECT_EQ(Clicks, Case.Clicks);
		// Focus and the cursor reply follow the enabled flag alone. A chip that is capturing
		// refuses clicks but still takes focus.
		EXPECT_EQ(Chip->SupportsKeyboardFocus(), Case.bEnabled);
		EXPECT_EQ(Chip->OnCursorQuery(Geometry, LeftButton(Inside)).IsEventHandled(), Case.bEnabled);
	}

	// Disabling a pressed chip lets go of the press.
	int32 Clicks = 0;
	const TSharedRef<SZQRebindButton> Chip = MakeChip(Clicks);
	Chip->OnMouseButtonDown(Geometry, LeftButton(Inside));
	FZQRebindButtonView Disabled;
	Disabled.bEnabled = false;
	Chip->SetView(nullptr, Disabled);
	EXPECT_FALSE(Chip->IsPressed());
}

TEST_F(FRebindChipTest, TheCapturePulsesAndRepaintsEveryFrameOnlyWithoutReducedMotion)
{
	const TSharedPtr<FZQMenuSkin> Skin = StartThemed();
	ASSERT_TRUE(Skin.IsValid());
	struct FCase
	{
		bool bCapturing;
		bool bReduceMotion;
		bool bPulse;
	};
	// The pulse needs both capturing and motion allowed; the last case shows that allowing motion
	// is not enough on an idle chip.
	const FCase Cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "capturing " << Case.bCapturing << " reduce motion " << Case.bReduceMotion);
		int32 Clicks = 0;
		const TSharedRef<SZQRebindButton> Chip = MakeChip(Clicks);
		FZQRebindButtonView View;
		View.Key = EKeys::SpaceBar;
		View.bCapturing = Case.bCapturing;
		View.bReduceMotion = Case.bReduceMotion;
		Chip->SetView(Skin, View);
		// Slate repaints a volatile widget each frame instead of reusing its cached drawing. The
		// pulse depends on the clock and not on a change of view, so it would stand still without
		// this.
		EXPECT_EQ(Chip->IsVolatile(), Case.bPulse);
		TArray<float> Alphas;
		// With three moments, two that happen to fall on equal alphas do not hide the pulse.
		for (const double Time : {0.0, 0.3, 0.6})
		{
			// The clock is set by hand, so the frames are 0.3 seconds apart however fast the test
			// runs.
			StandIn::SetClock(1200.0 + Time);
			// A new list for each frame, or the maximum would include boxes of earlier frames.
			FSlateWindowElementList Elements;
			Paint(*Chip, Elements, FVector2D(140.0, 40.0));
			Alphas.Add(MaxBoxAlpha(Elements));
		}
		// The chip's fill changes between frames only while it pulses.
		const float Spread = FMath::Max3(Alphas[0], Alphas[1], Alphas[2]) - FMath::Min3(Alphas[0], Alphas[1], Alphas[2]);
		EXPECT_EQ(Spread > 0.01f, Case.bPulse) << Alphas[0] << " " << Alphas[1] << " " << Alphas[2];
	}
}

TEST_F(FRebindChipTest, PictureOfTheChipIdleCapturingAndDisabled)
{
	const TSharedPtr<FZQMenuSkin> Skin = StartThemed();
	ASSERT_TRUE(Skin.IsValid());
	// A fixed clock holds the capture pulse at one point, so the picture and its brightness do not
	// depend on when the test runs.
	StandIn::SetClock(1000.0);
	struct FCase
	{
		bool bCapturing;
		bool bEnabled;
		FKey Key;
		uint8 Family;
	};
	// Idle, capturing and disabled, then a pad button drawn as its icon.
	const FCase Cases[] = {{false, true, EKeys::LeftShift, 0}, {true, true, EKeys::LeftShift, 0}, {false, false, EKeys::LeftShift, 0},
		{false, true, EKeys::Gamepad_FaceButton_Bottom, 2}};
	const TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
	TArray<TSharedRef<SZQRebindButton>> Chips;
	int32 Clicks = 0;
	for (const FCase& Case : Cases)
	{
		const TSharedRef<SZQRebindButton> Chip = MakeChip(Clicks);
		FZQRebindButtonView View;
		View.Key = Case.Key;
		View.Family = Case.Family;
		View.bCapturing = Case.bCapturing;
		View.bEnabled = Case.bEnabled;
		Chip->SetView(Skin, View);
		Chips.Add(Chip);
		// The left padding keeps a strip of clear colour between chips. At the least width, four
		// chips take 4 × (32 + 104) = 544 of the 600 pixels.
		Row->AddSlot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(32.0f, 0.0f, 0.0f, 0.0f))[Chip];
	}
	FSlateWindowElementList Elements;
	Paint(*Row, Elements, FVector2D(600.0, 100.0));
	StandIn::FRenderedImage Image;
	StandIn::FRenderOptions Options;
	Options.ClearColor = FLinearColor(0.02f, 0.025f, 0.035f, 1.0f);
	ASSERT_TRUE(StandIn::RenderFrame(Elements, 600, 100, Options, Image));
	// Written ahead of the brightness checks, so the picture is there to look at when one of them
	// fails.
	ASSERT_TRUE(StandIn::WritePng(ProjectWidgetPicture(TEXT("rebind-buttons.png")), Image.Width, Image.Height, Image.Pixels));

	// The mean brightness of each chip's area.
	TArray<double> Brightness;
	for (const TSharedRef<SZQRebindButton>& Chip : Chips)
	{
		// This geometry is the one stored by the last paint, so it can be read only after the row
		// has been painted.
		const FGeometry& Geometry = Chip->GetPaintSpaceGeometry();
		const FVector2D TopLeft = Geometry.LocalToAbsolute(FVector2D(0.0, 0.0));
		const FVector2D Size = Geometry.GetLocalSize();
		double Sum = 0.0;
		int32 Count = 0;
		for (int32 Y = int32(TopLeft.Y); Y < int32(TopLeft.Y + Size.Y); ++Y)
		{
			for (int32 X = int32(TopLeft.X); X < int32(TopLeft.X + Size.X); ++X)
			{
				const FColor Pixel = Image.GetPixel(X, Y);
				// Adds three channels of 0 to 255, so a pixel counts up to 765. The margins of 2.0
				// below are on that scale.
				Sum += Pixel.R + Pixel.G + Pixel.B;
				++Count;
			}
		}
		Brightness.Add(Count > 0 ? Sum / Count : 0.0);
	}
	ASSERT_EQ(Brightness.Num(), 4);
	// The indices follow the order of the cases: 0 idle, 1 capturing, 2 disabled. The pad chip at
	// 3 is drawn for the picture and not compared.
	EXPECT_LT(Brightness[2], Brightness[0] - 2.0) << "disabled is dimmer than idle";
	// The absolute difference lets a capturing chip be either brighter or darker than the others.
	EXPECT_GT(FMath::Abs(Brightness[1] - Brightness[0]), 2.0) << "capturing differs from idle";
	EXPECT_GT(FMath::Abs(Brightness[1] - Brightness[2]), 2.0) << "capturing differs from disabled";
}

TEST_F(FRebindChipTest, EveryShippedStyleDrawsADisabledChipFainterThanAnIdleOne)
{
	StartGame(1);
	FZQRuntime& Runtime = RequireEngineRuntime();
	// Styles that keep the base key caps and styles that restyle them.
	for (const TCHAR* ThemeId : {TEXT("noir"), TEXT("vanguard"), TEXT("paper"), TEXT("pixel"), TEXT("cozy")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(ThemeId));
		const TSharedPtr<FZQMenuSkin> Skin = FZQSkinRegistry::FindOrCreate(Runtime, ThemeId);
		ASSERT_TRUE(Skin && Skin->HasTheme());
		// How far the chip's pixels stand out from the clear colour, enabled then disabled.
		double Contrast[2] = {0.0, 0.0};
		for (const bool bEnabled : {true, false})
		{
			int32 Clicks = 0;
			const TSharedRef<SZQRebindButton> Chip = MakeChip(Clicks);
			FZQRebindButtonView View;
			View.Key = EKeys::LeftShift;
			View.bEnabled = bEnabled;
			Chip->SetView(Skin, View);
			FSlateWindowElementList Elements;
			Paint(*Chip, Elements, FVector2D(200.0, 60.0));
			StandIn::FRenderedImage Image;
			StandIn::FRenderOptions Options;
			// A mid grey ground lets both light and dark key caps stand out from it.
			Options.ClearColor = FLinearColor(0.5f, 0.5f, 0.5f, 1.0f);
			ASSERT_TRUE(StandIn::RenderFrame(Elements, 200, 60, Options, Image));
			// Reads the ground back from the picture as bytes, which avoids converting the linear
			// clear colour. It relies on the chip leaving the bottom right pixel unpainted.
			const FColor Clear = Image.GetPixel(199, 59);
			double Sum = 0.0;
			for (int32 Y = 0; Y < Image.Height; ++Y)
			{
				for (int32 X = 0; X < Image.Width; ++X)
				{
					const FColor Pixel = Image.GetPixel(X, Y);
					// Absolute differences keep lighter and darker pixels from cancelling out; a
					// pixel equal to the ground adds 0.
					Sum += FMath::Abs(int32(Pixel.R) - Clear.R) + FMath::Abs(int32(Pixel.G) - Clear.G) + FMath::Abs(int32(Pixel.B) - Clear.B);
				}
			}
			Contrast[bEnabled ? 0 : 1] = Sum;
		}
		EXPECT_GT(Contrast[0], 0.0);
		// Disabled has to lose more than a fifth of the contrast: if the enabled chip sums to
		// 100000, the disabled one must stay under 80000.
		EXPECT_LT(Contrast[1], Contrast[0] * 0.8);
	}
}
