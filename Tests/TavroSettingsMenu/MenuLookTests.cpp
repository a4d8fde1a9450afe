// The settings menu's look: the theme chosen with its fallbacks, the high-contrast variant, the
// palette cross-fade only in an editor-hosted runtime, the look handed to the sounds, backdrop and
// the six text blocks; opacity baking, sRGB colours and the menu request reset.
#include "Rendering/DrawElements.h"
#include "SettingsMenuTest.h"
#include "StandIn/SlateCoreStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/SZQBackdrop.h"
#include "UI/ZQColor.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQStyleRecords.h"
#include "Widgets/Text/STextBlock.h"

#include <string>

namespace
{
	// Builds a whole recipe with one theme block per id, in the order given; that order matters,
	// because the first block is the last resort of the theme fallback. The themes differ only in
	// id and in whether they have a variant, and one accent serves them all.
	std::string LookRecipe(const std::vector<std::string>& Themes, const char* Accent = "#FF0000")
	{
		std::string Text = "zqset 1\n";
		for (const std::string& Id : Themes)
		{
			Text += "theme " + Id + " \"" + Id + "\" {\n  layout tabs { }\n  palette { accent " + Accent + "; text #C0C0C0 }\n";
			if (Id == "contrast" || Id == "noir")
			{
				// Only these two ids get a high-contrast variant. It lifts the text from #C0C0C0
				// to #FFFFFF, which is the difference the contrast test reads.
				Text += "  variant high_contrast {\n    palette { text #FFFFFF; accent #FFFF00 }\n  }\n";
			}
			Text += "  backdrop { blur 6 }\n";
			Text += "  style detail.title { size 30; color accent }\n  style detail.reason { size 17 }\n  style detail.body { size 19; color text }\n";
			Text += "  style modal.title { size 26 }\n  style modal.body { size 18 }\n}\n";
		}
		Text += "page video \"Video\" {\n  toggle vsync \"Vertical Sync\"\n}\n";
		return Text;
	}
}

class FMenuLookTest : public FSettingsMenuTest
{
protected:
	// Replaces Menu with a new one for the first player and ticks two frames before handing out
	// its core. Call Use first, since Runtime is null until then, and drop the returned reference
	// before the next Open.
	FZQMenuCore& Open(const TCHAR* Theme)
	{
		MenuTest::FMenuOptions Options;
		Options.ThemeId = Theme;
		Menu = MakeMenu(Runtime, GetLocalPlayer(0), Options);
		Frame(*Menu);
		Frame(*Menu);
		return CoreOf(*Menu);
	}

	// The first call starts a game for one player; later calls swap the recipe inside the same
	// running game. Options set on the runtime therefore carry over from one case to the next
	// within a test.
	void Use(const std::string& Recipe)
	{
		if (!Runtime)
		{
			Runtime = &StartGameWithRecipe(1, Recipe);
		}
		else
		{
			UseRecipe(*Runtime, Recipe);
		}
		Runtime->GetRecipes().ResetStyleSet();
	}

	FZQRuntime* Runtime = nullptr;
	TSharedPtr<SZQMenu> Menu;
};

TEST_F(FMenuLookTest, AThemeIdThatNamesNoThemeFallsBackToNoirThenBaseThenTheFirst)
{
	struct FCase
	{
		std::vector<std::string> Themes;
		const TCHAR* Asked;
		const TCHAR* ProjectTheme;
		const char* Shown;
	};
	// With "missing" asked, {alpha, noir, base} gives noir, {alpha, base} gives base and {alpha,
	// beta} gives alpha, the first. The project theme decides when the asked id is empty, and it
	// then goes ahead of noir.
	const FCase Cases[] = {
		{{"alpha", "noir", "base"}, TEXT("alpha"), TEXT(""), "alpha"},
		{{"alpha", "noir", "base"}, TEXT("missing"), TEXT(""), "noir"},
		{{"alpha", "noir", "base"}, TEXT(""), TEXT(""), "noir"},
		{{"alpha", "noir", "base"}, TEXT(""), TEXT("base"), "base"},
		{{"alpha", "base"}, TEXT("missing"), TEXT(""), "base"},
		{{"alpha", "beta"}, TEXT("missing"), TEXT(""), "alpha"},
		{{"alpha", "beta"}, TEXT(""), TEXT("beta"), "beta"},
	};
	// This is the class default object, shared by the whole process, so a theme written here would
	// reach later tests if it were not put back.
	UTavroSettingsProjectSettings* Settings = GetMutableDefault<UTavroSettingsProjectSettings>();
	const FString Kept = Settings->Theme;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Asked) + " / project " + MenuTest::U8(Case.ProjectTheme));
		Settings->Theme = Case.ProjectTheme;
		Use(LookRecipe(Case.Themes));
		const FZQMenuCore& Core = Open(Case.Asked);
		ASSERT_TRUE(Core.Skin->HasTheme());
		EXPECT_EQ(MenuTest::U8(Core.Skin->GetThemeId()), Case.Shown);
	}
	Settings->Theme = Kept;
}

TEST_F(FMenuLookTest, HighContrastTakesTheThemesVariantAndATurnOfTheContrastNeverFades)
{
	Use(LookRecipe({"contrast", "plain"}));
	// This flag is how these tests get an editor-hosted runtime. Fades are possible then, so the
	// absence of one below comes from the contrast turn and not from the host.
	Runtime->GetMutableOptions().bCommandlet = true;
	struct FCase
	{
		const TCHAR* Theme;
		bool bVariant;
	};
	const FCase Cases[] = {{TEXT("contrast"), true}, {TEXT("plain"), false}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(MenuTest::U8(Case.Theme));
		FZQMenuCore& Core = Open(Case.Theme);
		EXPECT_FALSE(Core.Skin->IsHighContrastVariant());
		Core.bHighContrast = true;
		Core.ApplyLook(true);
		EXPECT_EQ(Core.Skin->IsHighContrastVariant(), Case.bVariant);
		EXPECT_EQ(Core.Skin->GetVariantName(), Case.bVariant ? "high_contrast" : "");
		EXPECT_FALSE(Core.Skin->IsCrossFading());
		const FLinearColor Text = Core.Skin->GetColor("text", FLinearColor::Black);
		// The variant's #FFFFFF gives 1.0. The plain theme has no variant and keeps #C0, 192 / 255
		// or about 0.753, which FromGamma turns into the linear value that the skin returns.
		const float Channel = Case.bVariant ? 1.0f : float(0xC0) / 255.0f;
		EXPECT_TRUE(Text.Equals(ZQColor::FromGamma(Channel, Channel, Channel, 1.0f), 0.002f));
	}
}

TEST_F(FMenuLookTest, ASameLookPaletteChangeFadesOnlyInAnEditorHostedRuntime)
{
	struct FCase
	{
		const char* Name;
		bool bHosted;
		const TCHAR* Theme;
		bool bFades;
	};
	const FCase Cases[] = {
		{"editor-hosted, same theme", true, TEXT("alpha"), true},
		{"packaged game, same theme", false, TEXT("alpha"), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Use(LookRecipe({"alpha", "beta"}));
		// Set in every case, because the runtime lives on through the loop and the second case
		// would otherwise inherit true from the first.
		Runtime->GetMutableOptions().bCommandlet = Case.bHosted;
		FZQMenuCore& Core = Open(Case.Theme);
		const FLinearColor Before = Core.Skin->GetColor("accent", FLinearColor::Black);
		// As an edited recipe's reload announces itself.
		Use(LookRecipe({"alpha", "beta"}, "#00FF00"));
		// Swapping the recipe is not enough by itself: this broadcast tells the open menu, and the
		// single frame after it is too short to finish a fade.
		Runtime->OnRecipesReloaded().Broadcast();
		Frame(*Menu);
		EXPECT_EQ(Core.Skin->IsCrossFading(), Case.bFades);
		const FLinearColor Shown = Core.Skin->GetColor("accent", FLinearColor::Black);
		const FLinearColor After = ZQColor::FromGamma(0.0f, 1.0f, 0.0f, 1.0f);
		if (Case.bFades)
		{
			EXPECT_FALSE(Shown.Equals(After, 0.002f));
			// The fade lasts the value motion, 0.1 to 0.2 s.
			for (int32 Step = 0; Step < 15; ++Step)
			{
				Frame(*Menu);
			}
			EXPECT_FALSE(Core.Skin->IsCrossFading());
		}
		EXPECT_TRUE(Core.Skin->GetColor("accent", FLinearColor::Black).Equals(After, 0.002f));
		// Guards the test itself: the accent really went from red to green, so the comparisons
		// above could not have passed on an unchanged palette.
		EXPECT_FALSE(Before.Equals(After, 0.002f));
	}
	// Another theme switches at once, hosted or not.
	Use(LookRecipe({"alpha", "beta"}));
	// The last case left the flag false. It goes back to true, the setting in which the same-theme
	// change above did fade.
	Runtime->GetMutableOptions().bCommandlet = true;
	FZQMenuCore& Core = Open(TEXT("alpha"));
	Core.ThemeId = TEXT("beta");
	Core.ApplyLook(true);
	EXPECT_EQ(MenuTest::U8(Core.Skin->GetThemeId()), "beta");
	EXPECT_FALSE(Core.Skin->IsCrossFading());
}

TEST_F(FMenuLookTest, TheLookGoesOnToTheBackdropTheSoundsAndTheSixTextBlocks)
{
	Use(LookRecipe({"alpha"}));
	FZQMenuCore& Core = Open(TEXT("alpha"));
	ASSERT_TRUE(Core.Backdrop.IsValid());
	EXPECT_FLOAT_EQ(Core.Backdrop->GetStyle().Blur, 6.0f);
	EXPECT_TRUE(Core.Sounds.Signature.IsEmpty()) << "a muted menu builds no sounds";
	// Clearing the flag is followed by ApplyLook, and the signature is filled once that has run.
	Core.bMuteSounds = false;
	Core.ApplyLook(false);
	EXPECT_FALSE(Core.Sounds.Signature.IsEmpty());
	EXPECT_TRUE(Core.bLookChanged);

	const FZQStyleParts& Parts = FZQStyleParts::Get();
	struct FCase
	{
		const char* Name;
		TSharedPtr<STextBlock> Block;
		FName Part;
		float LineHeight;
	};
	// The badge and the reason share one style part, yet expect different pitches, 1.1 and 1.2.
	// The line height therefore belongs to the block and cannot be read from the style.
	const FCase Cases[] = {
		{"detail title", Core.DetailTitle, Parts.DetailTitle, 1.05f},
		{"detail badge", Core.DetailReasonPrefix, Parts.DetailReason, 1.1f},
		{"detail reason", Core.DetailReason, Parts.DetailReason, 1.2f},
		{"detail description", Core.DetailDescription, Parts.DetailBody, 1.25f},
		{"modal title", Core.ModalTitle, Parts.ModalTitle, 1.05f},
		{"modal body", Core.ModalBody, Parts.ModalBody, 1.25f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ASSERT_TRUE(Case.Block.IsValid());
		const FZQTextStyle& Style = Core.Skin->GetTextStyle(Case.Part);
		// Two equal lines with wrapping off must give exactly two draw elements, whose distance is
		// the line pitch. A wrap would add elements and stop the test at the count.
		Case.Block->SetText(FText::FromString(TEXT("Ag\nAg")));
		Case.Block->SetWrapTextAt(0.0f);
		FSlateWindowElementList Elements;
		StandIn::LayOutAndPaint(*Case.Block, FVector2D(600.0, 300.0), 1.0f, Elements);
		ASSERT_EQ(Elements.Num(), 2);
		const FSlateDrawElement& First = Elements.GetElement(0);
		const FSlateDrawElement& Second = Elements.GetElement(1);
		EXPECT_EQ(First.FontInfo.Size, Core.Skin->GetFont(Style, 1.0f).Size);
		EXPECT_TRUE(First.Tint.Equals(Style.Color, 0.002f));
		// The line pitch is the font's line height at the block's percentage.
		FZQTextStyle Single = Style;
		// Upper-casing is turned off in a copy, so "Ag" is measured as written. If one line
		// measured 40 units, the detail title at 1.05 would need 42 between its lines.
		Single.bUpper = false;
		const float Line = Core.MeasureTextBlock(FText::FromString(TEXT("Ag")), Single, 1.0f, 0.0f);
		EXPECT_NEAR(Second.GetPosition().Y - First.GetPosition().Y, Case.LineHeight * Line, 0.05f);
	}
}

TEST(ZQBoxStyleTest, BakingFoldsAnOpacityBelowOneIntoEveryAlpha)
{
	struct FCase
	{
		float Opacity;
		float Factor;
	};
	// The factor is the opacity clamped to 0..1: 1.2 acts as 1 and -0.5 as 0. At 0.5 the
	// background's alpha goes from 0.8 to 0.4.
	const FCase Cases[] = {{0.5f, 0.5f}, {1.0f, 1.0f}, {1.2f, 1.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Opacity);
		FZQBoxStyle Style;
		Style.Background = FZQFill::MakeSolid(FLinearColor(1.0f, 0.0f, 0.0f, 0.8f));
		Style.Border.Width = 1.0f;
		// A gradient keeps its colours in stops, so each stop's alpha must be scaled: 1.0 and 0.6
		// become 0.5 and 0.3 at half opacity.
		Style.Border.Fill.Kind = FZQFill::KindGradient;
		Style.Border.Fill.Stops = {FLinearColor(1.0f, 1.0f, 1.0f, 1.0f), FLinearColor(0.0f, 0.0f, 0.0f, 0.6f)};
		Style.BorderLeft.Fill = FZQFill::MakeSolid(FLinearColor(0.0f, 1.0f, 0.0f, 1.0f));
		Style.BorderBottom.Fill = FZQFill::MakeSolid(FLinearColor(0.0f, 0.0f, 1.0f, 0.4f));
		Style.ShadowColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.5f);
		Style.GlowColor = FLinearColor(1.0f, 1.0f, 0.0f, 0.25f);
		Style.Opacity = Case.Opacity;
		Style.BakeOpacity();
		// A folded opacity is set to 1, so that drawing does not apply it a second time. Values of
		// 1 and above stay as they were: 1.2 remains 1.2.
		EXPECT_FLOAT_EQ(Style.Opacity, Case.Opacity >= 1.0f ? Case.Opacity : 1.0f);
		EXPECT_FLOAT_EQ(Style.Background.Color.A, 0.8f * Case.Factor);
		EXPECT_FLOAT_EQ(Style.Border.Fill.Stops[0].A, 1.0f * Case.Factor);
		EXPECT_FLOAT_EQ(Style.Border.Fill.Stops[1].A, 0.6f * Case.Factor);
		EXPECT_FLOAT_EQ(Style.BorderLeft.Fill.Color.A, 1.0f * Case.Factor);
		EXPECT_FLOAT_EQ(Style.BorderBottom.Fill.Color.A, 0.4f * Case.Factor);
		EXPECT_FLOAT_EQ(Style.ShadowColor.A, 0.5f * Case.Factor);
		EXPECT_FLOAT_EQ(Style.GlowColor.A, 0.25f * Case.Factor);
		// Colours keep their channels.
		EXPECT_FLOAT_EQ(Style.Background.Color.R, 1.0f);
	}
}

TEST(ZQColorTest, FromGammaDecodesRedGreenAndBlueAndKeepsAlpha)
{
	struct FCase
	{
		float In;
		float Out;
	};
	// 0.04045 is where the sRGB curve changes from its straight part, a division by 12.92, to its
	// power part; 0.5 lies on the power part. The ends 0 and 1 map to themselves.
	const FCase Cases[] = {{0.0f, 0.0f}, {0.04045f, 0.04045f / 12.92f}, {0.5f, 0.21404114f}, {1.0f, 1.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.In);
		const FLinearColor Colour = ZQColor::FromGamma(Case.In, Case.In, Case.In, 0.5f);
		EXPECT_NEAR(Colour.R, Case.Out, 1e-6f);
		EXPECT_NEAR(Colour.G, Case.Out, 1e-6f);
		EXPECT_NEAR(Colour.B, Case.Out, 1e-6f);
		// Alpha goes in as 0.5 and must come out as 0.5; decoded like a colour it would be about
		// 0.214.
		EXPECT_FLOAT_EQ(Colour.A, 0.5f);
	}
	EXPECT_FLOAT_EQ(ZQColor::FromGamma(1.0f, 0.0f, 0.0f, 0.25f).A, 0.25f);
}

TEST_F(FMenuLookTest, ClearingTheMenuRequestLeavesNoKindPageMessageOrPlayer)
{
	Use(LookRecipe({"alpha"}));
	Runtime->PostMenuRequest(FName(TEXT("open_page")), GetLocalPlayer(0), TEXT("video"), FText::FromString(TEXT("Hello")));
	// Proves that the post was taken; without it, a request that was empty from the start would
	// pass the checks below.
	ASSERT_FALSE(Runtime->GetMenuRequest().Kind.IsNone());
	Runtime->ClearMenuRequest();
	const FZQMenuRequest& Request = Runtime->GetMenuRequest();
	EXPECT_TRUE(Request.Kind.IsNone());
	EXPECT_TRUE(Request.Argument.IsEmpty());
	EXPECT_TRUE(Request.Message.IsEmpty());
	EXPECT_FALSE(Request.Player.IsValid());
}
