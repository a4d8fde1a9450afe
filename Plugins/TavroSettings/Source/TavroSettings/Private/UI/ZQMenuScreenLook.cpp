// The menu screen's look and shape: the style parts and layout parameters it reads from the theme,
// the widget tree, the bound metrics that place the panel, the fitting of a long title, and the
// painters of the panel and of the title's divider rule.
#include "UI/SZQMenuScreen.h"

#include "Engine/LocalPlayer.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQBackdrop.h"
#include "UI/SZQPaintBox.h"
#include "UI/SZQScaleRoot.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQColor.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintMarks.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQRuntimeLook.h"
#include "UI/ZQStyleKey.h"
#include "UI/SZQScreenHost.h"
#include "Styling/SlateBrush.h"
#include "UI/ZQUISettings.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"
#include "ZQEasing.h"

namespace
{
	const FName MenuScreenPausePart(TEXT("pause"));
	const FName MenuScreenPauseTitlePart(TEXT("pause.title"));
	const FName MenuScreenPauseItemPart(TEXT("pause.item"));
	const FName MenuScreenMainPart(TEXT("mainmenu"));
	const FName MenuScreenMainTitlePart(TEXT("mainmenu.title"));
	const FName MenuScreenMainItemPart(TEXT("mainmenu.item"));
	const FName MenuScreenLogoPart(TEXT("mainmenu.logo"));

	// T over U, alphas clamped to 0..1.
	FLinearColor MenuScreenCompositeOver(const FLinearColor& Top, const FLinearColor& Under)
	{
		const float TopAlpha = FMath::Clamp(Top.A, 0.0f, 1.0f);
		const float UnderAlpha = FMath::Clamp(Under.A, 0.0f, 1.0f);
		// Half over half gives 0.5 * 0.5 + 0.5 = 0.75.
		const float Alpha = (1.0f - TopAlpha) * UnderAlpha + TopAlpha;
		// Guards the division by Alpha in Channel.
		if (Alpha <= 0.0001f)
		{
			return FLinearColor::Transparent;
		}
		// The weighted sum is divided by the result's alpha to give a plain, not premultiplied,
		// colour. A top channel of 1 over 0, both at alpha 0.5, gives 0.5 / 0.75, about 0.67.
		const auto Channel = [&](float T, float U) { return (U * UnderAlpha * (1.0f - TopAlpha) + T * TopAlpha) / Alpha; };
		return FLinearColor(Channel(Top.R, Under.R), Channel(Top.G, Under.G), Channel(Top.B, Under.B), Alpha);
	}

	// The words of a text split at whitespace, empty ones dropped.
	void SplitMenuTitleWords(const FString& Text, TArray<FString>& OutWords)
	{
		OutWords.Reset();
		FString Word;
		for (const TCHAR Character : Text)
		{
			if (FChar::IsWhitespace(Character))
			{
				if (!Word.IsEmpty())
				{
					OutWords.Add(MoveTemp(Word));
					// The move leaves Word unspecified in principle, so it is emptied before the
					// next word is gathered.
					Word.Reset();
				}
			}
			else
			{
				Word.AppendChar(Character);
			}
		}
		// The last word has no whitespace after it to push it out of the loop.
		if (!Word.IsEmpty())
		{
			OutWords.Add(MoveTemp(Word));
		}
	}

	// True as soon as one character lies in the listed ranges, which hold scripts such as Thai,
	// Khmer, Chinese, Japanese and Korean that can break inside a run. The range up to 0xDFFF also
	// takes in UTF-16 surrogates, so with 16-bit characters a surrogate pair counts too.
	bool WrapsWithoutSpaces(const FString& Word)
	{
		for (const TCHAR Character : Word)
		{
			const uint32 C = uint32(Character);
			if ((C >= 0x0E00 && C <= 0x0FFF) || (C >= 0x1000 && C <= 0x109F) || (C >= 0x1780 && C <= 0x17FF) || (C >= 0x2E80 && C <= 0x9FFF) ||
				(C >= 0xA960 && C <= 0xA97F) || (C >= 0xAC00 && C <= 0xDFFF) || (C >= 0xF900 && C <= 0xFAFF) || (C >= 0xFF00 && C <= 0xFFEF))
			{
				return true;
			}
		}
		return false;
	}

	float MenuTitleWidth(const FString& Text, const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale)
	{
		return ZQPaint::MeasureText(FText::FromString(Text), Style, Resolver, Scale).X;
	}

	// A text block styled as the painters draw: font, colour, shadow, case, justification, line height.
	void ApplyMenuScreenTextStyle(STextBlock& Block, const FZQTextStyle& Style, const FZQFontResolver& Resolver, float LineHeight)
	{
		// The font is made at scale 1 because Slate applies the layout scale to the block itself.
		Block.SetFont(ZQPaint::MakeFont(Style, Resolver, 1.0f));
		Block.SetColorAndOpacity(FSlateColor(Style.Color));
		Block.SetShadowOffset(FVector2D(Style.ShadowOffset.X, Style.ShadowOffset.Y));
		Block.SetShadowColorAndOpacity(Style.ShadowColor);
		Block.SetTransformPolicy(Style.bUpper ? ETextTransformPolicy::ToUpper : ETextTransformPolicy::None);
		// 1 is centre, 2 is right and other values fall back to left; TitleJustify uses the same
		// codes.
		Block.SetJustification(Style.Align == 1 ? ETextJustify::Center : Style.Align == 2 ? ETextJustify::Right : ETextJustify::Left);
		Block.SetLineHeightPercentage(LineHeight);
	}

	// Binds a widget attribute to the screen through the shared link instead of the screen itself.
	// Widgets can outlive the screen: once the link's Screen is null the attribute yields Default,
	// and the captured reference keeps the link alive for that test.
	template <typename T, typename FunctionType>
	TAttribute<T> BindToScreen(const TSharedRef<FZQMenuScreenLink>& Link, FunctionType Function, T Default)
	{
		return TAttribute<T>::CreateLambda([Link, Function, Default]() { return Link->Screen ? T(Function(*Link->Screen)) : Default; });
	}
}

// ---- The title rule ----

FZQTitleRule FZQTitleRule::Read(const FZQMenuSkin& Skin, FName Part)
{
	FZQTitleRule Rule;
	if (!Skin.HasTheme() || Part.IsNone() || !Skin.HasStyleValue(Part, "rule"))
	{
		return Rule;
	}
	const FZQBorderSide Side = Skin.GetStyleBorder(Part, "rule", FZQBorderSide());
	// The self-comparison is false just for NaN, which Clamp would not reliably remove; such a
	// width becomes 0.
	Rule.Thickness = Side.Width == Side.Width ? FMath::Clamp(Side.Width, 0.0f, 16.0f) : 0.0f;
	Rule.Fill = Side.Fill;
	// 0 stands for a rule as wide as the space it is drawn in, as Draw reads it.
	Rule.Width = Skin.GetNumber(Part, "rule_width", 0.0f);
	Rule.Mark = Skin.IsStyleWord(Part, "rule_mark", "diamond", "none") ? 1 : Skin.IsStyleWord(Part, "rule_mark", "dot", "none") ? 2 : 0;
	return Rule;
}

float FZQTitleRule::GetSpacing() const
{
	if (!IsVisible())
	{
		return 0.0f;
	}
	// Draw sizes the mark by the same formula, so change both together. Thickness 2 with a mark
	// gives max(8, 10) = 10 and a spacing of 38; without a mark it gives 30.
	const float MarkSize = Mark != 0 ? FMath::Max(4.0f * Thickness, 10.0f) : 0.0f;
	return FMath::Max(Thickness, MarkSize) + 28.0f;
}

int32 FZQTitleRule::Draw(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, int32 Justify,
	float Opacity, float Progress) const
{
	const float Grown = FMath::Clamp(Progress, 0.0f, 1.0f);
	if (!IsVisible() || Opacity <= 0.001f || Size.X <= 0.0f || Grown <= 0.001f)
	{
		return Layer;
	}
	// A themed width that is zero or doesn't fit gives way to the full width.
	const float Length = Width > 0.0f && Width < Size.X ? Width : Size.X;
	const float Drawn = Grown * Length;
	float RuleStart = Position.X;
	float BarStart = Position.X;
	// RuleStart is where the finished rule begins and BarStart where the part grown so far begins.
	// Centred in 400 with Length 200 and half grown, the rule starts at 100 and the 100 wide bar
	// at 150, so it spreads from the middle. A right-justified bar keeps its right end fixed and
	// grows leftwards.
	if (Justify == 1)
	{
		RuleStart = Position.X + (Size.X - Length) * 0.5f;
		BarStart = RuleStart + (Length - Drawn) * 0.5f;
	}
	else if (Justify == 2)
	{
		RuleStart = Position.X + Size.X - Length;
		BarStart = Position.X + Size.X - Drawn;
	}
	// Thin rules are drawn at least one unit high.
	const float BarHeight = FMath::Max(Thickness, 1.0f);
	const float BarY = Position.Y + (Size.Y - BarHeight) * 0.5f;
	ZQPaint::FillRect(Elements, Layer, Geometry, FVector2f(BarStart, BarY), FVector2f(Drawn, BarHeight), Fill, FVector4f(0.0f, 0.0f, 0.0f, 0.0f), Opacity);
	if (Mark != 0)
	{
		// The mark sits at the point the bar grows from, so it stays still during the animation.
		const float CentreX = Justify == 1 ? RuleStart + Length * 0.5f : Justify == 2 ? RuleStart + Length : RuleStart;
		FLinearColor Color = Fill.GetAverageColor();
		// On a gradient the mark takes the stop at its own end of the rule. For a centred rule
		// that is index Num / 2, so the second of either two or three stops.
		if (Fill.Kind == FZQFill::KindGradient && Fill.Stops.Num() > 0)
		{
			Color = Justify == 1 ? Fill.Stops[Fill.Stops.Num() / 2] : Justify == 2 ? Fill.Stops.Last() : Fill.Stops[0];
		}
		else if (Fill.Kind == FZQFill::KindSolid)
		{
			Color = Fill.Color;
		}
		// The mark doesn't grow with the bar; it fades in by the same progress.
		Color.A *= FMath::Clamp(Grown * Opacity, 0.0f, 1.0f);
		const float MarkSize = FMath::Max(4.0f * Thickness, 10.0f);
		const FVector2f Centre(CentreX, BarY + BarHeight * 0.5f);
		if (Mark == 2)
		{
			ZQPaint::DrawCircle(Elements, Layer + 1, Geometry, Centre, 0.4f * MarkSize, Color, 0.0f, FLinearColor::Transparent);
		}
		else
		{
			ZQPaint::DrawDiamond(Elements, Layer + 1, Geometry, Centre, MarkSize, Color);
		}
	}
	// Two layers are claimed whether or not there is a mark, so what follows lands on the same
	// layer in both cases.
	return Layer + 2;
}

// ---- Text fitting ----

namespace ZQTextFit
{
	// Estimates the wrapped line count by filling lines greedily word by word. Fill is the width
	// used on the current line.
	int32 CountLines(const FText& Text, const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale, float Width)
	{
		TArray<FString> Words;
		SplitMenuTitleWords(Text.ToString(), Words);
		if (Words.Num() == 0 || Width <= 1.0f)
		{
			return 1;
		}
		// The space is measured between two letters, as the difference between the two strings, so
		// it doesn't depend on how a lone space is measured.
		const float Space = MenuTitleWidth(TEXT("a a"), Style, Resolver, Scale) - MenuTitleWidth(TEXT("aa"), Style, Resolver, Scale);
		int32 Lines = 1;
		float Fill = 0.0f;
		for (const FString& Word : Words)
		{
			const float WordWidth = MenuTitleWidth(Word, Style, Resolver, Scale);
			// A word wider than the line is counted as cut into pieces. At Width 100 a word of 250
			// makes 3 pieces: on an empty line that adds 2 lines and leaves 50 in use on the last.
			const int32 Pieces = FMath::Max(FMath::CeilToInt32(WordWidth / Width), 1);
			if (Fill <= 0.0f)
			{
				Lines += Pieces - 1;
				Fill = WordWidth - float(Pieces - 1) * Width;
			}
			else if (Width < Fill + Space + WordWidth)
			{
				Lines += Pieces;
				Fill = WordWidth - float(Pieces - 1) * Width;
			}
			else
			{
				Fill += Space + WordWidth;
			}
		}
		return Lines;
	}

	// Tells whether wrapping can keep the words whole. Words in scripts that break between
	// characters pass at any width, and so does a text with no words.
	bool WordsFit(const FText& Text, const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale, float Width)
	{
		TArray<FString> Words;
		SplitMenuTitleWords(Text.ToString(), Words);
		for (const FString& Word : Words)
		{
			if (!WrapsWithoutSpaces(Word) && MenuTitleWidth(Word, Style, Resolver, Scale) > Width)
			{
				return false;
			}
		}
		return true;
	}
}

// ---- Styles and layout parameters ----

void SZQMenuScreen::ResolveStyles(bool bAllowFade)
{
	// Cached item styles belong to the look being replaced, so they go before any of the returns
	// below.
	ItemStyleCache.Reset();
	if (!Runtime)
	{
		Skin->Reset();
		return;
	}
	bReduceMotion = ZQUI::GetBoolSetting(Runtime.Get(), TEXT("access.reduce_motion"));
	const bool bOldHighContrast = bHighContrast;
	bHighContrast = ZQUI::GetBoolSetting(Runtime.Get(), TEXT("access.high_contrast"));
	bOpaqueBackdrop = Runtime->GetScreen().bOpaqueBackdrop;
	const FString OldThemeId = Skin->GetThemeId();
	// A cross-fade needs an old palette to start from and an unchanged contrast setting. The
	// palette has to be captured here, as Build replaces it.
	const bool bCapture = bAllowFade && ZQRuntimeLook::IsHosted(*Runtime) && Skin->HasTheme() && bOldHighContrast == bHighContrast;
	const FZQPalette Captured = bCapture ? Skin->CapturePalette() : FZQPalette();
	// When the build fails, the font resolver, parts and layout parameters stay as they were.
	if (!Skin->Build(*Runtime, ThemeId, bHighContrast))
	{
		return;
	}
	// The theme id can be compared only after the build. A change of values within one theme
	// fades; a switch to another theme shows at once.
	if (bCapture && Skin->GetThemeId().Equals(OldThemeId, ESearchCase::IgnoreCase))
	{
		Skin->BeginCrossFade(Captured, Skin->GetValueAnimSeconds());
	}
	FontResolver = Skin->MakeFontResolver();
	if (!bMuteSounds)
	{
		Sounds->Rebuild(Runtime.Get(), Skin->GetResolvedTheme(), true);
	}
	// A pause screen prefers the pause parts and falls back to the main menu's. Each part is
	// chosen separately, so a theme may style just the pause title. Without either, the title uses
	// the common title part and the other two stay None, which later code tests.
	const bool bPause = Kind == 2;
	ScreenPart = bPause && Skin->HasPart("pause") ? MenuScreenPausePart : Skin->HasPart("mainmenu") ? MenuScreenMainPart : NAME_None;
	TitlePart = bPause && Skin->HasPart("pause.title") ? MenuScreenPauseTitlePart
		: Skin->HasPart("mainmenu.title")            ? MenuScreenMainTitlePart
													 : FZQStyleParts::Get().Title;
	ItemPart = bPause && Skin->HasPart("pause.item") ? MenuScreenPauseItemPart : Skin->HasPart("mainmenu.item") ? MenuScreenMainItemPart : NAME_None;
	DangerColor = Skin->GetColor("danger", FLinearColor(1.0f, 0.2f, 0.16f, 1.0f));
	// LayoutItems reads the parts, the danger colour and the reduced motion flag, so it must come
	// after them.
	LayoutItems();
	// FitTitle clears this flag; until then the title's scale and the squeeze still belong to the
	// old styles.
	bLayoutDirty = true;
	bFocusYValid = false;
}

void SZQMenuScreen::LayoutItems()
{
	// Everything is set back to defaults first, so a theme that lacks a value, or no theme at all,
	// doesn't inherit the previous one's. PanelHAlign is 1 left, 2 centre, 3 right; PanelVAlign is
	// 1 top, 2 centre, 3 bottom.
	PanelHAlign = 1;
	PanelVAlign = 2;
	TitleJustify = 0;
	TitleRule = FZQTitleRule();
	TitleGap = 28.0f;
	bShowIndex = false;
	bFramed = false;
	MutedColor = FLinearColor::White;
	AccentColor = FLinearColor::White;
	OpenDistance = 14.0f;
	OpenScale = 1.0f;
	Stagger = 0.02f;
	StaggerCap = 10;
	OpenEasing = 5;
	bDangerReadable = true;
	if (!Skin->HasTheme())
	{
		return;
	}
	const FZQMenuSkin& Look = *Skin;
	if (!ScreenPart.IsNone())
	{
		PanelHAlign = Look.IsStyleWord(ScreenPart, "align", "center", "left") ? 2 : Look.IsStyleWord(ScreenPart, "align", "right", "left") ? 3 : 1;
		PanelVAlign = Look.IsStyleWord(ScreenPart, "valign", "top", "center") ? 1 : Look.IsStyleWord(ScreenPart, "valign", "bottom", "center") ? 3 : 2;
	}
	// A title without its own alignment follows the panel, whose codes are one higher: centre 2
	// becomes 1 and right 3 becomes 2.
	TitleJustify = Look.HasStyleValue(TitlePart, "align") ? Look.GetTextStyle(TitlePart).Align : PanelHAlign == 2 ? 1 : PanelHAlign == 3 ? 2 : 0;
	TitleRule = FZQTitleRule::Read(Look, TitlePart);
	TitleGap = FMath::Clamp(Look.GetNumber(TitlePart, "gap", 28.0f), 0.0f, 160.0f);
	bShowIndex = !ItemPart.IsNone() && Look.GetStyleBool(ItemPart, "index", false);
	bFramed = Look.GetLayoutKind().Equals(TEXT("frame"), ESearchCase::IgnoreCase) && !ScreenPart.IsNone() && Look.GetBoxStyle(ScreenPart).IsVisible();
	MutedColor = Look.GetColor("muted", FLinearColor(0.4f, 0.4f, 0.4f, 1.0f));
	AccentColor = Look.GetColor("accent", MutedColor);
	// Reduced motion takes away the travel, the scaling and the stagger by giving them their
	// resting values. The theme's numbers are clamped otherwise.
	OpenDistance = bReduceMotion ? 0.0f : FMath::Clamp(Look.GetParam("open_distance", 14.0f), 0.0f, 48.0f);
	OpenScale = bReduceMotion ? 1.0f : FMath::Clamp(Look.GetParam("open_scale", 1.0f), 0.9f, 1.0f);
	Stagger = bReduceMotion ? 0.0f : FMath::Clamp(Look.GetMotionSeconds("stagger", 0.02f), 0.0f, 0.05f);
	StaggerCap = FMath::Clamp(FMath::RoundToInt32(Look.GetParam("stagger_cap", 10.0f)), 0, 20);
	const zq::ThemeMotion OpenMotion = Look.GetMotion("open", 0.25f, uint8(zq::Easing::OutCubic));
	// The screen_open motion falls back to the theme's open motion, and that to OutCubic.
	const uint8 Easing = Look.GetMotion("screen_open", OpenMotion.Duration, OpenMotion.Easing).Easing;
	// The listed easings, and values past the end of the enum, are not used for opening and become
	// OutCubic.
	const bool bReplaced = Easing == uint8(zq::Easing::Linear) || Easing == uint8(zq::Easing::InQuad) || Easing == uint8(zq::Easing::InCubic) ||
		Easing == uint8(zq::Easing::OutBack) || Easing == uint8(zq::Easing::Spring) || Easing >= uint8(zq::Easing::Count);
	OpenEasing = bReplaced ? uint8(zq::Easing::OutCubic) : Easing;

	// This picks the dim the same way ApplyBackdropStyle does. Keep the two alike, or the contrast
	// below is judged against a backdrop that isn't drawn.
	FZQFill Dim = FZQBackdropStyle::Read(Look.GetResolvedTheme()).Dim;
	if (!ScreenPart.IsNone() && Look.HasStyleValue(ScreenPart, "dim"))
	{
		Dim = Look.GetStyleFill(ScreenPart, "dim", Dim);
	}
	const FName RowPart = ItemPart.IsNone() ? FZQStyleParts::Get().Row : ItemPart;
	const FLinearColor Row = Look.GetBoxStyle(RowPart).Background.GetAverageColor();
	const FLinearColor Focus = GetFocusBoxStyle(0, 0.0f).Background.GetAverageColor();
	// Builds the colour behind a focused item from the bottom up: dim, then row, then focus box.
	// Fills are reduced to their average colour, so the readability flag is an estimate for
	// gradients.
	const FLinearColor Behind = MenuScreenCompositeOver(Focus, MenuScreenCompositeOver(Row, Dim.GetAverageColor()));
	bDangerReadable = ZQColor::MinContrast(DangerColor, Behind) >= 4.5f;
}

void SZQMenuScreen::ApplyBackdropStyle()
{
	// Does nothing until the backdrop widget exists; BuildContent calls it again once it does.
	if (!Backdrop || !Skin->HasTheme())
	{
		return;
	}
	FZQBackdropStyle Style = FZQBackdropStyle::Read(Skin->GetResolvedTheme());
	if (!ScreenPart.IsNone() && Skin->HasStyleValue(ScreenPart, "dim"))
	{
		Style.Dim = Skin->GetStyleFill(ScreenPart, "dim", Style.Dim);
	}
	Backdrop->SetStyle(Style);
}

void SZQMenuScreen::ApplyTextStyles()
{
	if (!Skin->HasTheme())
	{
		return;
	}
	if (TitleText)
	{
		FZQTextStyle Style = Skin->GetTextStyle(TitlePart);
		Style.Align = TitleJustify;
		// Rounds to the nearest whole size, at least 1, as FitTitle does when measuring, so the
		// text is drawn at the size that was fitted. A size of 48 at 0.95 is 45.6 and becomes 46.
		Style.Size = FMath::Max(1.0f, FMath::FloorToFloat(Style.Size * TitleFitScale + 0.5f));
		ApplyMenuScreenTextStyle(*TitleText, Style, FontResolver, 1.0f);
	}
	if (NoteText)
	{
		FZQTextStyle Style = Skin->GetTextStyle(FZQStyleParts::Get().DetailReason);
		Style.Align = TitleJustify;
		ApplyMenuScreenTextStyle(*NoteText, Style, FontResolver, 1.2f);
	}
}

// ---- The widget tree ----

TSharedRef<SWidget> SZQMenuScreen::BuildContent()
{
	UnbindPainters();
	// A new link is made for each tree, after the old painters are unbound, so callbacks held by
	// an earlier tree don't reach the screen through this one.
	PaintLink = MakeShared<FZQMenuScreenLink>();
	PaintLink->Screen = this;
	const TSharedRef<FZQMenuScreenLink> Link = PaintLink.ToSharedRef();
	// Turns a painting member function into a paint callback. With the screen gone it draws
	// nothing and hands back the layer it was given.
	const auto Painter = [Link](int32 (SZQMenuScreen::*Paint)(const FGeometry&, FSlateWindowElementList&, int32) const) {
		return [Link, Paint](const FGeometry& Geometry, const FSlateRect&, FSlateWindowElementList& Elements, int32 LayerId) {
			return Link->Screen ? (Link->Screen->*Paint)(Geometry, Elements, LayerId) : LayerId;
		};
	};
	const auto Sizer = [Link](FVector2D (SZQMenuScreen::*Size)() const) {
		return [Link, Size](float) { return Link->Screen ? (Link->Screen->*Size)() : FVector2D(0.0, 0.0); };
	};

	// Alignments are plain values copied into the slots, unlike the bound attributes below, so a
	// theme that changes them needs the tree built again.
	const EHorizontalAlignment PanelH = PanelHAlign == 2 ? HAlign_Center : PanelHAlign == 3 ? HAlign_Right : HAlign_Left;
	const EVerticalAlignment PanelV = PanelVAlign == 1 ? VAlign_Top : PanelVAlign == 3 ? VAlign_Bottom : VAlign_Center;
	const EHorizontalAlignment TitleH = TitleJustify == 1 ? HAlign_Center : TitleJustify == 2 ? HAlign_Right : HAlign_Left;

	// Stays null when a logo is shown; ApplyTextStyles and FitTitle use that to skip the text.
	TitleText.Reset();
	const TSharedRef<SVerticalBox> Column = SNew(SVerticalBox);
	// A logo brush takes the title's place, even when there is title text.
	if (TitleBrush)
	{
		TitleWidget = SNew(SBox)
			.WidthOverride(BindToScreen<FOptionalSize>(Link, [](const SZQMenuScreen& Screen) { return FOptionalSize(float(Screen.GetLogoSize().X)); }, FOptionalSize(0.0f)))
			.HeightOverride(BindToScreen<FOptionalSize>(Link, [](const SZQMenuScreen& Screen) { return FOptionalSize(float(Screen.GetLogoSize().Y)); }, FOptionalSize(0.0f)))
			[
				SNew(SImage).Image(TitleBrush.Get())
			];
		Column->AddSlot().AutoHeight().HAlign(TitleH)[TitleWidget.ToSharedRef()];
	}
	else
	{
		SAssignNew(TitleText, STextBlock)
			.Text(BindToScreen<FText>(Link, [](const SZQMenuScreen& Screen) { return Screen.Title; }, FText::GetEmpty()))
			.Visibility(BindToScreen<EVisibility>(Link, [](const SZQMenuScreen& Screen) { return Screen.Title.IsEmpty() ? EVisibility::Collapsed : EVisibility::HitTestInvisible; },
				EVisibility::Collapsed))
			.WrapTextAt(BindToScreen<float>(Link, [](const SZQMenuScreen& Screen) { return Screen.GetTextWrapWidth(); }, 0.0f));
		TitleWidget = TitleText;
		Column->AddSlot().AutoHeight()[TitleText.ToSharedRef()];
	}
	Column->AddSlot().AutoHeight()[SAssignNew(RulePainter, SZQPaintBox).OnPaint(Painter(&SZQMenuScreen::PaintRule)).OnDesiredSize(Sizer(&SZQMenuScreen::GetRuleDesiredSize))];
	// The gap above the items closes when there is neither a logo nor a title to set apart.
	Column->AddSlot()
		.AutoHeight()
		.Padding(BindToScreen<FMargin>(Link, [](const SZQMenuScreen& Screen) { return FMargin(0.0f, !Screen.TitleBrush && Screen.Title.IsEmpty() ? 0.0f : Screen.TitleGap, 0.0f, 0.0f); },
			FMargin()))
		[
			SAssignNew(ItemsPainter, SZQPaintBox).OnPaint(Painter(&SZQMenuScreen::PaintItem)).OnDesiredSize(Sizer(&SZQMenuScreen::GetItemsDesiredSize))
		];
	Column->AddSlot()
		.AutoHeight()
		.Padding(0.0f, 16.0f, 0.0f, 0.0f)
		[
			SAssignNew(NoteText, STextBlock)
				.Text(BindToScreen<FText>(Link, [](const SZQMenuScreen& Screen) { return Screen.GetNoteText(); }, FText::GetEmpty()))
				.Visibility(BindToScreen<EVisibility>(Link, [](const SZQMenuScreen& Screen) { return Screen.GetNoteVisibility(); }, EVisibility::Collapsed))
				.WrapTextAt(BindToScreen<float>(Link, [](const SZQMenuScreen& Screen) { return Screen.GetTextWrapWidth(); }, 0.0f))
		];

	// Later slots draw on top: the backdrop lies lowest, then the panel, then the test mark.
	const TSharedRef<SOverlay> Root = SNew(SOverlay);
	Root->AddSlot()
	[
		SAssignNew(Backdrop, SZQBackdrop)
			.Visibility(EVisibility::HitTestInvisible)
			.Amount(BindToScreen<float>(Link, [](const SZQMenuScreen& Screen) {
				// The closing factor multiplies the opening amount, so a screen closed while still
				// opening fades from where it stands. Fully open and half closed gives 1 * (1 -
				// 0.25) = 0.75.
				float Amount = zq::Ease(zq::Easing::OutCubic, Screen.OpenProgress);
				if (Screen.bClosing)
				{
					Amount *= 1.0f - zq::Ease(zq::Easing::InQuad, Screen.CloseProgress);
				}
				return Amount;
			}, 0.0f))
	];
	Root->AddSlot()
		.HAlign(PanelH)
		.VAlign(PanelV)
		.Padding(BindToScreen<FMargin>(Link, [](const SZQMenuScreen& Screen) { return Screen.GetMargins(); }, FMargin()))
	[
		SAssignNew(PanelBox, SBox)
			.WidthOverride(BindToScreen<FOptionalSize>(Link, [](const SZQMenuScreen& Screen) { return FOptionalSize(Screen.GetPanelWidth()); }, FOptionalSize(280.0f)))
		[
			SNew(SOverlay)
			+ SOverlay::Slot()[SAssignNew(PanelPainter, SZQPaintBox).OnPaint(Painter(&SZQMenuScreen::PaintPanel))]
			+ SOverlay::Slot().Padding(BindToScreen<FMargin>(Link, [](const SZQMenuScreen& Screen) { return Screen.GetPanelPadding(); }, FMargin()))[Column]
		]
	];
	// Render scaling then works from the panel's middle and not its top left corner.
	PanelBox->SetRenderTransformPivot(FVector2D(0.5, 0.5));
	// A rebuild without the test pause must not keep the earlier tree's mark.
	TestMark.Reset();
	if (bTestPause)
	{
		Root->AddSlot()
			.HAlign(HAlign_Right)
			.VAlign(VAlign_Top)
			.Padding(BindToScreen<FMargin>(Link, [](const SZQMenuScreen& Screen) { return Screen.GetSafeInsets() + FMargin(0.0f, 24.0f, 24.0f, 0.0f); }, FMargin()))
		[
			SAssignNew(TestMark, SZQPaintBox)
				.Visibility(EVisibility::HitTestInvisible)
				.OnPaint(Painter(&SZQMenuScreen::PaintTestMark))
				.OnDesiredSize(Sizer(&SZQMenuScreen::GetTestMarkSize))
		];
	}

	// Both calls skip widgets that don't exist, so they have to follow the construction above.
	ApplyTextStyles();
	ApplyBackdropStyle();
	Backdrop->SetOpaque(bOpaqueBackdrop);
	bLayoutDirty = true;
	return Root;
}

// ---- Bound metrics ----

FMargin SZQMenuScreen::GetSafeInsets() const
{
	return ZQScreens::GetPlayerSafeInsets(Runtime.Get(), Player.Get());
}

// Places the panel inside a centred stage of at most 16:9 within the safe insets, so on a very
// wide view it doesn't sit at the far edges.
FMargin SZQMenuScreen::GetMargins() const
{
	const FLookMetrics& Metrics = GetLookMetrics();
	const float Margin = Metrics.Margin;
	const float Small = Metrics.MarginMin;
	const FTavroScreenInfo* Screen = Runtime ? &Runtime->GetScreen() : nullptr;
	const bool bAdaptive = Screen && Screen->bAdaptive;
	// Either a small view or an adaptive handheld profile is enough to switch to the smaller
	// margin.
	const bool bSmallRoom = ViewSize.X < 1280.0 || ViewSize.Y < 720.0 || (bAdaptive && Screen->Profile == ETavroScreenProfile::Handheld);
	// The largest float means no stage limit; the real limit applies just to an adaptive screen
	// with both sides at least 1.
	float StageW = TNumericLimits<float>::Max();
	float StageH = TNumericLimits<float>::Max();
	if (bAdaptive && Screen->StageMax.X >= 1.0 && Screen->StageMax.Y >= 1.0)
	{
		StageW = float(Screen->StageMax.X);
		StageH = float(Screen->StageMax.Y);
	}
	const FMargin Insets = GetSafeInsets();
	const float FreeW = FMath::Max(float(ViewSize.X) - Insets.Left - Insets.Right, 1.0f);
	const float FreeH = FMath::Max(float(ViewSize.Y) - Insets.Top - Insets.Bottom, 1.0f);
	const float SH = FMath::Min(FreeH, StageH);
	// For a 3440 by 1440 view without insets or stage limit, SH is 1440 and SW 2560, so X is the
	// margin plus 440 and Y the margin alone. A view narrower than 16:9 keeps its full width and
	// height.
	const float SW = FMath::Min(FMath::Min(SH * 16.0f / 9.0f, FreeW), StageW);
	const float M = bSmallRoom ? FMath::Min(Margin, Small) : Margin;
	const float X = M + (FreeW - SW) * 0.5f;
	const float Y = M + (FreeH - SH) * 0.5f;
	return FMargin(X + Insets.Left, Y + Insets.Top, X + Insets.Right, Y + Insets.Bottom);
}

FMargin SZQMenuScreen::GetPanelPadding() const
{
	if (!Skin->HasTheme() || ScreenPart.IsNone())
	{
		return FMargin();
	}
	FMargin Padding = GetLookMetrics().PanelPadding;
	const float Vertical = Padding.Top + Padding.Bottom;
	if (Squeeze > 0.0f && Vertical > 0.0f)
	{
		// Squeeze is the height FitTitle found missing. The padding gives way to it, but not below
		// 32 in total, or its own total if that is smaller. Padding of 40 and 40 with a squeeze of
		// 60 keeps max(20, 32) = 32, so 16 at each end; the sides stay as they are.
		const float Kept = FMath::Max(Vertical - Squeeze, FMath::Min(Vertical, 32.0f));
		Padding.Top *= Kept / Vertical;
		Padding.Bottom *= Kept / Vertical;
	}
	return Padding;
}

float SZQMenuScreen::GetPanelWidth() const
{
	float Base = Kind == 2 ? 520.0f : 560.0f;
	if (Skin->HasTheme() && !ScreenPart.IsNone())
	{
		const float Width = GetLookMetrics().PanelBoxWidth;
		if (Width > 0.0f)
		{
			Base = Width;
		}
	}
	const FMargin Padding = GetPanelPadding();
	const FMargin Margins = GetMargins();
	// Wide items can push the panel beyond its themed width, up to the room between the margins.
	const float Wanted = FMath::Max(Padding.Left + ContentWidth + Padding.Right, Base);
	// The floor of 280 wins over the margins, so in a very narrow view the panel may reach into
	// them.
	const float Room = FMath::Max(float(ViewSize.X) - Margins.Left - Margins.Right, 280.0f);
	return FMath::Max(FMath::Min(Room, Wanted), 280.0f);
}

float SZQMenuScreen::GetTextWrapWidth() const
{
	const FMargin Padding = GetPanelPadding();
	return FMath::Max(GetPanelWidth() - Padding.Left - Padding.Right, 40.0f);
}

FVector2D SZQMenuScreen::GetLogoSize() const
{
	if (!TitleBrush)
	{
		return FVector2D(0.0, 0.0);
	}
	float Height = 160.0f;
	if (Skin->HasTheme() && Skin->HasPart("mainmenu.logo"))
	{
		const float Themed = Skin->GetBoxStyle(MenuScreenLogoPart).Height;
		if (Themed > 0.0f)
		{
			Height = Themed;
		}
	}
	const FVector2D Image = TitleBrush->GetImageSize();
	// An image without a height is treated as square.
	const float Aspect = Image.Y > 0.0 ? float(Image.X / Image.Y) : 1.0f;
	float Width = Height * Aspect;
	const float Inner = GetTextWrapWidth();
	// A logo too wide for the panel shrinks in both directions. At 600 by 160 with 480 to spare it
	// becomes 480 by 128.
	if (Width > Inner)
	{
		Height *= Inner / Width;
		Width = Inner;
	}
	// A framed panel ignores TitleScale, as FitTitle does for text.
	const float Factor = bFramed ? 1.0f : TitleScale;
	return FVector2D(Width * Factor, Height * Factor);
}

FText SZQMenuScreen::GetNoteText() const
{
	// The note follows the focus: it gives the reason for a disabled item, and is empty for an
	// enabled one or an invalid index, which collapses the block.
	return Items.IsValidIndex(FocusIndex) && !Items[FocusIndex].bEnabled ? Items[FocusIndex].DisabledReason : FText::GetEmpty();
}

EVisibility SZQMenuScreen::GetNoteVisibility() const
{
	return GetNoteText().IsEmpty() ? EVisibility::Collapsed : EVisibility::HitTestInvisible;
}

FVector2D SZQMenuScreen::GetRuleDesiredSize() const
{
	if ((!TitleBrush && Title.IsEmpty()) || !TitleRule.IsVisible())
	{
		return FVector2D(0.0, 0.0);
	}
	// The slot stretches the painter across the column, so the width of 1 is nominal and just the
	// height matters.
	return FVector2D(1.0, TitleRule.GetSpacing());
}

// ---- Title fitting ----

void SZQMenuScreen::FitTitle()
{
	// The view size and title measured here are recorded before the early return, so they are up
	// to date even when there is no theme to fit with.
	MeasuredViewSize = ViewSize;
	bLayoutDirty = false;
	MeasuredTitle = Title.ToString();
	const float OldFitScale = TitleFitScale;
	const float OldSqueeze = Squeeze;
	// Both go back to neutral before measuring. GetPanelPadding reads Squeeze, so a leftover value
	// would make the available height depend on the previous result.
	TitleFitScale = 1.0f;
	Squeeze = 0.0f;
	if (!Skin->HasTheme() || !FontResolver)
	{
		return;
	}
	const FMargin Margins = GetMargins();
	const FMargin Padding = GetPanelPadding();
	const float Available = float(ViewSize.Y) - Margins.Top - Margins.Bottom - Padding.Top - Padding.Bottom;
	const bool bAnyDisabled = Items.ContainsByPredicate([](const FTavroMenuItemView& Item) { return !Item.bEnabled; });
	// Room for the note is reserved as soon as one item is disabled, wherever the focus is, so the
	// fit still holds when focus reaches that item.
	const float Rest = float(GetRuleDesiredSize().Y) + TitleGap + (bAnyDisabled ? 44.0f : 0.0f) + float(GetItemsDesiredSize().Y);
	float TitleHeight = TitleBrush ? float(GetLogoSize().Y) : 0.0f;
	if (TitleText && !Title.IsEmpty())
	{
		const FZQTextStyle& Style = Skin->GetTextStyle(TitlePart);
		const float Wrap = GetTextWrapWidth();
		// The title may shrink to about size 36, but not below 0.4 of its styled size. Size 72
		// gives 0.5, size 120 gives 0.3 raised to 0.4, and size 36 or less gives 1, which means no
		// shrinking.
		const float MinFactor = FMath::Max(FMath::Clamp(36.0f / FMath::Max(Style.Size, 1.0f), 0.4f, 1.0f), 0.1f);
		const float Layout = bFramed ? 1.0f : TitleScale;
		float G = 1.0f;
		for (;;)
		{
			FZQTextStyle Sized = Style;
			Sized.Size = FMath::Max(FMath::FloorToFloat(Style.Size * G * Layout + 0.5f), 1.0f);
			const FSlateFontInfo Font = FontResolver(Sized, 1.0f);
			// The outline on both sides and the shadow's offset take up width too, so the text is
			// measured against what they leave.
			const float Width = FMath::Max(Wrap - (2.0f * float(Font.OutlineSettings.OutlineSize) + FMath::Abs(Style.ShadowOffset.X)), 1.0f);
			const int32 Lines = ZQTextFit::CountLines(Title, Sized, FontResolver, 1.0f, Width);
			const float LineHeight = ZQPaint::MeasureText(FText::FromString(TEXT("Ag")), Sized, FontResolver, 1.0f).Y;
			TitleHeight = float(Lines) * LineHeight;
			// Stops at the first size that needs at most two lines, splits no word and leaves room
			// for the rest. The smallest factor ends the loop even if the title still doesn't fit;
			// the small tolerance absorbs float error.
			if ((Lines <= 2 && ZQTextFit::WordsFit(Title, Sized, FontResolver, 1.0f, Width) && TitleHeight + Rest <= Available) || G <= MinFactor + 0.001f)
			{
				break;
			}
			// Shrinks by 0.05 at a time, landing exactly on the minimum at the end.
			G = FMath::Max(G - 0.05f, MinFactor);
		}
		TitleFitScale = G * Layout;
	}
	// What the title couldn't give up is left for the panel's padding to absorb. A logo isn't
	// shrunk for height here, so its whole overflow ends up in this value.
	Squeeze = FMath::Max(TitleHeight + Rest - Available, 0.0f);
	// Restyling is skipped when the scale is unchanged, so a repeated fit doesn't touch the text
	// blocks.
	if (FMath::Abs(TitleFitScale - OldFitScale) > 1e-8f)
	{
		ApplyTextStyles();
	}
	if (Squeeze != OldSqueeze && PanelBox)
	{
		// The padding is read through a binding, so the box is told to lay itself out again with
		// the new squeeze.
		PanelBox->Invalidate(EInvalidateWidgetReason::Layout);
	}
}

// ---- Painters ----

int32 SZQMenuScreen::PaintPanel(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 LayerId) const
{
	if (!Skin->HasTheme() || ScreenPart.IsNone())
	{
		return LayerId;
	}
	const FVector2f Size(Geometry.GetLocalSize());
	int32 Layer = ZQPaint::DrawBox(Elements, LayerId, Geometry, FVector2f(0.0f, 0.0f), Size, Skin->GetBoxStyle(ScreenPart), 1.0f);
	if (bFramed)
	{
		// The ornament is drawn over the box, and the higher of the two layers is returned so that
		// later drawing lands above both.
		Layer = FMath::Max(Layer, Skin->DrawOrnament(Elements, Layer, Geometry, FVector2f(0.0f, 0.0f), Size, 1.0f));
	}
	return Layer;
}

int32 SZQMenuScreen::PaintRule(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 LayerId) const
{
	if (!Skin->HasTheme() || !TitleRule.IsVisible())
	{
		return LayerId;
	}
	// The rule grows with the stagger progress for index 1, and draws at its full length once that
	// reaches 1.
	return TitleRule.Draw(Elements, LayerId, Geometry, FVector2f(0.0f, 0.0f), FVector2f(Geometry.GetLocalSize()), TitleJustify, 1.0f, GetStaggerProgress(1));
}
