// The input prompt on the stand-in's UMG: its size and text sizes, the unbound key, the family it
// shows for pad and keyboard keys, its measure with and without a label, its paint without a
// runtime, what refreshes it, and a picture of prompts in every family.
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "InputAction.h"
#include "Styling/CoreStyle.h"
#include "TavroInputPrompt.h"
#include "TavroSettingsLibrary.h"
#include "TavroSettingsSubsystem.h"
#include "UMG/ZQInputPrompt.h"
#include "WidgetTestSupport.h"
#include "Widgets/SBoxPanel.h"

using namespace WidgetTest;

namespace
{
	// A glyph-family setting and another one.
	const char* const PromptRecipe = R"(zqset 1
theme dark "Dark" {
  palette { bg #101418; line #2A3038; ink #FFFFFF }
}
page c "Controls" {
  choice glyphs "Button Prompts" {
    bind driver input.glyphs
    options {
      auto "Automatic"
      keyboard "Keyboard and Mouse"
      xbox "Xbox"
      playstation "PlayStation"
      nintendo "Nintendo"
      generic "Generic Gamepad"
    }
    default auto
  }
  toggle other "Other" {
    default false
  }
}
)";

	int32 CountElements(const FSlateWindowElementList& Elements)
	{
		return Elements.Num();
	}
}

// Shared by the tests here: it builds prompts from properties set in code and reaches the Slate
// widget underneath. A test that needs an action, a label or another flag builds its prompt
// itself, in the same order: properties first, then TakeWidget.
class FInputPromptTest : public FWidgetTest
{
protected:
	// A prompt made in the outer (a local player for the player's prompt), built.
	static UTavroInputPrompt* MakePrompt(UObject* Outer, const FKey& Key, ETavroGlyphFamily Family = ETavroGlyphFamily::Auto, float Size = 32.0f)
	{
		// With no outer the prompt lives in the transient package and so has no local player to
		// take a glyph family from.
		UTavroInputPrompt* Prompt = NewObject<UTavroInputPrompt>(Outer ? Outer : GetTransientPackage());
		Prompt->Key = Key;
		Prompt->Family = Family;
		Prompt->Size = Size;
		// The build comes last because it reads the properties. A value written into one
		// afterwards stays out of the Slate widget until something refreshes the prompt.
		Prompt->TakeWidget();
		return Prompt;
	}

	static SZQInputPrompt& SlateOf(UTavroInputPrompt& Prompt)
	{
		// The pointer is dereferenced unchecked, so the prompt must have been built with
		// TakeWidget first.
		return *Prompt.GetPromptWidget();
	}

	static FVector2D DesiredSize(UTavroInputPrompt& Prompt)
	{
		SZQInputPrompt& Slate = SlateOf(Prompt);
		// GetDesiredSize returns only what the last prepass stored, so the prepass has to run
		// first. At scale 1 the result is in plain Slate units.
		Slate.SlatePrepass(1.0f);
		return Slate.GetDesiredSize();
	}
};

TEST_F(FInputPromptTest, SizeIsClampedAndTextSizesFollowIt)
{
	struct FCase
	{
		float Size;
		float Drawn;
		float TextSize;
	};
	// Sizes are held between 8 and 256, and both texts are 0.5625 of the size after clamping: 300
	// becomes 256 and gives 144, 4 becomes 8 and gives 4.5, and 32 stays and gives 18.
	const FCase Cases[] = {{300.0f, 256.0f, 144.0f}, {4.0f, 8.0f, 4.5f}, {32.0f, 32.0f, 18.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Size);
		UTavroInputPrompt* Prompt = MakePrompt(nullptr, EKeys::A, ETavroGlyphFamily::Auto, Case.Size);
		const FZQInputPromptStyle& Style = SlateOf(*Prompt).GetStyle();
		EXPECT_FLOAT_EQ(Style.Size, Case.Drawn);
		EXPECT_FLOAT_EQ(Style.KeycapText.Size, Case.TextSize);
		EXPECT_FLOAT_EQ(Style.LabelText.Size, Case.TextSize);
		EXPECT_FALSE(Style.KeycapText.bUpper);
		// The height is the glyph's when there is no label.
		EXPECT_FLOAT_EQ(float(DesiredSize(*Prompt).Y), Case.Drawn);
	}
}

TEST_F(FInputPromptTest, AnUnboundActionHiddenWhenUnboundTakesNoSpaceAndPaintsNothing)
{
	// No mapping context holds this action, so no key can be found for it, and the shown key is
	// invalid in both cases below.
	UInputAction* Unbound = NewObject<UInputAction>(GetTransientPackage(), TEXT("IA_Unbound"));
	struct FCase
	{
		bool bHide;
		bool bPaints;
	};
	for (const FCase& Case : {FCase{true, false}, FCase{false, true}})
	{
		SCOPED_TRACE(Case.bHide);
		UTavroInputPrompt* Prompt = NewObject<UTavroInputPrompt>(GetTransientPackage());
		Prompt->Action = Unbound;
		Prompt->bHideWhenUnbound = Case.bHide;
		Prompt->Label = FText::FromString(TEXT("Jump"));
		Prompt->TakeWidget();
		EXPECT_FALSE(Prompt->GetShownKey().IsValid());
		const FVector2D Size = DesiredSize(*Prompt);
		// A new list for each case, so that the elements of one case are not counted in the next.
		FSlateWindowElementList Elements;
		Paint(SlateOf(*Prompt), Elements, FVector2D(200.0, 40.0));
		if (Case.bPaints)
		{
			// The glyph painter draws the empty key cap, then the label.
			EXPECT_GT(Size.X, 32.0);
			// A lower bound, since the key cap itself may take more than one element.
			EXPECT_GE(CountElements(Elements), 2);
		}
		else
		{
			EXPECT_EQ(Size, FVector2D(0.0, 0.0));
			EXPECT_EQ(CountElements(Elements), 0);
		}
	}
}

TEST_F(FInputPromptTest, APadKeyShowsThePlayersPadFamilyAndAKeyboardKeyItsOwn)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, PromptRecipe);
	(void)Runtime;
	ULocalPlayer* Player = GetLocalPlayer(0);
	APlayerController* Controller = GetPlayerController(0);
	// Setting is the option written to the player's glyph setting, and Family is what the prompt
	// itself asks for. Auto and Controller both leave the choice of pad to the player, as the
	// nintendo row shows for Controller.
	struct FCase
	{
		const TCHAR* Setting;
		FKey Key;
		ETavroGlyphFamily Family;
		ETavroGlyphFamily Shown;
		// The same family as the Slate widget numbers it: 0 keyboard and mouse, 1 Xbox, 2
		// PlayStation, 3 Nintendo, 4 generic.
		uint8 Index;
	};
	const FCase Cases[] = {
		{TEXT("auto"), EKeys::Gamepad_FaceButton_Bottom, ETavroGlyphFamily::Auto, ETavroGlyphFamily::Xbox, 1},
		{TEXT("playstation"), EKeys::Gamepad_FaceButton_Bottom, ETavroGlyphFamily::Auto, ETavroGlyphFamily::PlayStation, 2},
		{TEXT("nintendo"), EKeys::Gamepad_FaceButton_Right, ETavroGlyphFamily::Controller, ETavroGlyphFamily::Nintendo, 3},
		{TEXT("generic"), EKeys::Gamepad_FaceButton_Bottom, ETavroGlyphFamily::Auto, ETavroGlyphFamily::Generic, 4},
		// A family named on the prompt wins over the player's.
		{TEXT("playstation"), EKeys::Gamepad_FaceButton_Bottom, ETavroGlyphFamily::Xbox, ETavroGlyphFamily::Xbox, 1},
		// A keyboard key takes the family its glyph resolves to: the keyboard's for a key with a
		// keyboard glyph, the one asked for by a key that has none.
		{TEXT("playstation"), EKeys::SpaceBar, ETavroGlyphFamily::Xbox, ETavroGlyphFamily::KeyboardMouse, 0},
		{TEXT("playstation"), EKeys::A, ETavroGlyphFamily::Xbox, ETavroGlyphFamily::Xbox, 1},
		{TEXT("xbox"), EKeys::SpaceBar, ETavroGlyphFamily::Auto, ETavroGlyphFamily::KeyboardMouse, 0},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Key.ToString() + TEXT(" ") + Case.Setting));
		// Written before the prompt is made, so that the build already resolves against it. A
		// failed write ends the test, as the checks below would otherwise run against the previous
		// row's setting.
		ASSERT_TRUE(UTavroSettingsLibrary::SetSettingString(Player, TEXT("c.glyphs"), Case.Setting, Controller));
		UTavroInputPrompt* Prompt = MakePrompt(Player, Case.Key, Case.Family);
		EXPECT_EQ(Prompt->GetShownKey(), Case.Key);
		EXPECT_EQ(Prompt->GetShownFamily(), Case.Shown);
		EXPECT_EQ(SlateOf(*Prompt).GetFamily(), Case.Index);
		// A released prompt no longer follows the setting, so the prompts of earlier rows do not
		// react to the writes of later ones.
		Prompt->ReleaseSlateResources(true);
	}
}

TEST_F(FInputPromptTest, TheLabelAddsItsGapAndWidthOnlyWhenShownAndNotEmpty)
{
	struct FCase
	{
		const TCHAR* Label;
		bool bShow;
		bool bWider;
	};
	// The first two rows each lack one of the two conditions, an empty text and then a hidden
	// label; only the third meets both.
	const FCase Cases[] = {{TEXT(""), true, false}, {TEXT("Jump"), false, false}, {TEXT("Jump"), true, true}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Label));
		UTavroInputPrompt* Prompt = NewObject<UTavroInputPrompt>(GetTransientPackage());
		Prompt->Key = EKeys::SpaceBar;
		Prompt->Label = FText::FromString(Case.Label);
		Prompt->bShowLabel = Case.bShow;
		Prompt->TakeWidget();
		SZQInputPrompt& Slate = SlateOf(*Prompt);
		const float Glyph = Slate.GetGlyphWidth();
		// The widths below are compared with this one, so a glyph of no width would let the narrow
		// cases pass with nothing measured.
		ASSERT_GT(Glyph, 0.0f);
		const double Width = DesiredSize(*Prompt).X;
		if (Case.bWider)
		{
			// The stand-in's measure: 4 code points at half the font size (18 × 0.75) each, after a
			// gap of max(0.3 × 32, 4).
			EXPECT_NEAR(Width, Glyph + 9.6 + 4 * 6.75, 0.01);
		}
		else
		{
			// Exactly the glyph's width: a label that is not drawn must not leave its gap of 9.6
			// behind either.
			EXPECT_FLOAT_EQ(float(Width), Glyph);
		}
	}
}

TEST_F(FInputPromptTest, WithoutARuntimeItDrawsWithTheEngineDefaultFont)
{
	// A runtime left running could supply a font of its own, and the comparison with the engine's
	// default would then mean nothing.
	ASSERT_EQ(UTavroSettingsSubsystem::GetStartedRuntime(), nullptr);
	UTavroInputPrompt* Prompt = NewObject<UTavroInputPrompt>(GetTransientPackage());
	Prompt->Key = EKeys::Enter;
	Prompt->Label = FText::FromString(TEXT("Accept"));
	Prompt->TakeWidget();
	const FZQInputPromptStyle& Style = SlateOf(*Prompt).GetStyle();
	// The resolver is called directly below, so the test stops here if none was set.
	ASSERT_TRUE(static_cast<bool>(Style.FontResolver));
	FZQTextStyle Text;
	Text.Size = 20.0f;
	const FSlateFontInfo Font = Style.FontResolver(Text, 2.0f);
	// Size 20 at scale 2 is 40 Slate units, and the factor of 0.75 to font points makes that 30.
	const FSlateFontInfo Default = FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 30.0f);
	EXPECT_EQ(Font.TypefaceFontName, FName(TEXT("Regular")));
	EXPECT_FLOAT_EQ(float(Font.Size), float(Default.Size));
	EXPECT_EQ(Font.FontObject, Default.FontObject);
	FSlateWindowElementList Elements;
	Paint(SlateOf(*Prompt), Elements, FVector2D(240.0, 40.0));
	int32 Texts = 0;
	for (int32 Index = 0; Index < Elements.Num(); ++Index)
	{
		const FSlateDrawElement& Element = Elements.GetElement(Index);
		// Text can reach the element list shaped or plain, so both types count. Other elements are
		// skipped, as their font says nothing.
		if (Element.GetElementType() == FSlateDrawElement::EElementType::ET_ShapedText || Element.GetElementType() == FSlateDrawElement::EElementType::ET_Text)
		{
			++Texts;
			EXPECT_EQ(Element.FontInfo.TypefaceFontName, FName(TEXT("Regular")));
		}
	}
	// The key cap's label and the prompt's label.
	EXPECT_EQ(Texts, 2);
}

TEST_F(FInputPromptTest, OnlyAChangeOfTheGlyphSettingRefreshesIt)
{
	StartGameWithRecipe(1, PromptRecipe);
	ULocalPlayer* Player = GetLocalPlayer(0);
	APlayerController* Controller = GetPlayerController(0);
	UTavroInputPrompt* Prompt = MakePrompt(Player, EKeys::Gamepad_FaceButton_Bottom);
	// The recipe's default, auto, gives Xbox here, so the later change to Nintendo is a visible
	// one.
	ASSERT_EQ(Prompt->GetShownFamily(), ETavroGlyphFamily::Xbox);
	// A label written straight into the property shows only once something refreshes the prompt.
	Prompt->Label = FText::FromString(TEXT("Jump"));
	struct FCase
	{
		const TCHAR* Setting;
		const TCHAR* Value;
		const TCHAR* Shown;
	};
	// The order matters. The unrelated setting goes first, while the label is still waiting; after
	// the glyph row has refreshed the prompt, the label would show whatever the other setting did.
	const FCase Cases[] = {
		{TEXT("c.other"), TEXT("true"), TEXT("")},
		{TEXT("c.glyphs"), TEXT("nintendo"), TEXT("Jump")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Setting));
		ASSERT_TRUE(UTavroSettingsLibrary::SetSettingString(Player, Case.Setting, Case.Value, Controller));
		// Reads the label held by the Slate style, not the property, which already says "Jump" in
		// both rows.
		EXPECT_EQ(SlateOf(*Prompt).GetStyle().Label.ToString(), FString(Case.Shown));
	}
	EXPECT_EQ(Prompt->GetShownFamily(), ETavroGlyphFamily::Nintendo);

	// Released, it follows nothing; built again, it follows the player once more.
	Prompt->ReleaseSlateResources(true);
	Prompt->Label = FText::FromString(TEXT("Run"));
	// This change falls while the prompt is released: it keeps Nintendo, the last family it
	// resolved, and picks up Generic only when it is built again.
	ASSERT_TRUE(UTavroSettingsLibrary::SetSettingString(Player, TEXT("c.glyphs"), TEXT("generic"), Controller));
	EXPECT_EQ(Prompt->GetShownFamily(), ETavroGlyphFamily::Nintendo);
	Prompt->TakeWidget();
	EXPECT_EQ(Prompt->GetShownFamily(), ETavroGlyphFamily::Generic);
	// The build alone would explain Generic above. A further change, with no build after it, shows
	// that the prompt is following the setting again.
	ASSERT_TRUE(UTavroSettingsLibrary::SetSettingString(Player, TEXT("c.glyphs"), TEXT("playstation"), Controller));
	EXPECT_EQ(Prompt->GetShownFamily(), ETavroGlyphFamily::PlayStation);
}

TEST_F(FInputPromptTest, PictureOfPromptsInTheKeyboardAndEveryPadFamily)
{
	constexpr int32 Width = 960;
	constexpr int32 Height = 120;
	struct FCase
	{
		FKey Key;
		ETavroGlyphFamily Family;
		const TCHAR* Label;
	};
	const FCase Cases[] = {
		{EKeys::SpaceBar, ETavroGlyphFamily::KeyboardMouse, TEXT("Jump")},
		{EKeys::Gamepad_FaceButton_Bottom, ETavroGlyphFamily::Xbox, TEXT("Xbox")},
		{EKeys::Gamepad_FaceButton_Bottom, ETavroGlyphFamily::PlayStation, TEXT("PlayStation")},
		{EKeys::Gamepad_FaceButton_Bottom, ETavroGlyphFamily::Nintendo, TEXT("Nintendo")},
		{EKeys::Gamepad_FaceButton_Bottom, ETavroGlyphFamily::Generic, TEXT("Generic")},
	};
	const TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
	TArray<TSharedRef<SZQInputPrompt>> Prompts;
	for (const FCase& Case : Cases)
	{
		// There is no player here, so each row names its family outright. At size 48 the glyphs
		// are large enough to sample by pixel.
		UTavroInputPrompt* Prompt = MakePrompt(nullptr, Case.Key, Case.Family, 48.0f);
		// The prompt is already built, so the label goes through the setter; a plain write to the
		// property would wait for a refresh.
		Prompt->SetLabel(FText::FromString(Case.Label));
		Prompts.Add(Prompt->GetPromptWidget().ToSharedRef());
		Row->AddSlot().AutoWidth().VAlign(VAlign_Center).Padding(FMargin(24.0f, 0.0f, 8.0f, 0.0f))[Prompts.Last()];
	}
	FSlateWindowElementList Elements;
	// Painting also arranges the row and stores each prompt's geometry, which the pixel check
	// below reads back.
	Paint(*Row, Elements, FVector2D(Width, Height));
	StandIn::FRenderedImage Image;
	StandIn::FRenderOptions Options;
	Options.ClearColor = FLinearColor(0.03f, 0.04f, 0.06f, 1.0f);
	ASSERT_TRUE(StandIn::RenderFrame(Elements, Width, Height, Options, Image));
	ASSERT_TRUE(StandIn::WritePng(ProjectWidgetPicture(TEXT("input-prompts.png")), Image.Width, Image.Height, Image.Pixels));
	// Each glyph area holds more than one colour: the glyph is drawn there.
	for (const TSharedRef<SZQInputPrompt>& Prompt : Prompts)
	{
		const FGeometry& Geometry = Prompt->GetPaintSpaceGeometry();
		// The row is painted from the frame's corner, so absolute positions serve directly as
		// pixel positions in the image.
		const FVector2D TopLeft = Geometry.LocalToAbsolute(FVector2D(0.0, 0.0));
		const FVector2D Size = Geometry.GetLocalSize();
		SCOPED_TRACE(U8(Prompt->GetKey().ToString()));
		// Guards the loops below: a collapsed prompt would leave them few pixels or none to look
		// at.
		ASSERT_GT(Size.Y, 40.0);
		TSet<uint32> Colors;
		for (int32 PY = int32(TopLeft.Y); PY < int32(TopLeft.Y + Size.Y); ++PY)
		{
			// Stops at the glyph's width, so that the colours of the label beside it cannot make
			// up for a glyph that was not drawn.
			for (int32 PX = int32(TopLeft.X); PX < int32(TopLeft.X + Prompt->GetGlyphWidth()); ++PX)
			{
				Colors.Add(Image.GetPixel(PX, PY).ToPackedARGB());
			}
		}
		// At least three colours are asked for: the background and one flat fill make two, which
		// is not enough.
		EXPECT_GT(Colors.Num(), 2);
	}
}
