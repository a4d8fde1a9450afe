// The text block: its lines broken at "\n" and, with a wrap width, greedily at spaces; measured by
// the renderer's font measure and painted one text element per line.

#include "Widgets/Text/STextBlock.h"

#include "Fonts/FontMeasure.h"
#include "Rendering/DrawElements.h"
#include "Styling/CoreStyle.h"
#include "Styling/WidgetStyle.h"

namespace
{
	// The size of text in one font when no font is given, as the engine's normal text style has it.
	constexpr float DefaultFontSize = 9.0f;

	// The width of text with its letter spacing, in Slate units at a layout scale.
	float SpacedWidth(FStringView Text, const FSlateFontInfo& FontInfo, float LayoutScale)
	{
		// The measure works at the layout scale, so the result is divided back: 120 at scale 2 is
		// 60 Slate units, which can be compared with the wrap width.
		return FSlateFontMeasure::MeasureSpacedWidth(Text, FontInfo, LayoutScale) / LayoutScale;
	}
}

void STextBlock::Construct(const FArguments& InArgs)
{
	BoundText = InArgs._Text;
	Font = InArgs._Font.IsSet() ? InArgs._Font : TAttribute<FSlateFontInfo>(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), DefaultFontSize));
	ColorAndOpacity = InArgs._ColorAndOpacity;
	ShadowOffset = InArgs._ShadowOffset;
	ShadowColorAndOpacity = InArgs._ShadowColorAndOpacity;
	WrapTextAt = InArgs._WrapTextAt;
	AutoWrapText = InArgs._AutoWrapText;
	Justification = InArgs._Justification;
	LineHeightPercentage = InArgs._LineHeightPercentage;
	TransformPolicy = InArgs._TransformPolicy;
}

// Reads the attribute again on each call and returns a reference to CachedText, so a later call
// can change the text that an earlier caller still refers to.
const FText& STextBlock::GetText() const
{
	CachedText = BoundText.Get(FText());
	return CachedText;
}

// Makes one setter per attribute. The second argument names the member, which for Text differs
// from the setter's name. Each setter asks for a new layout, the colour ones included.
#define STEXTBLOCK_SETTER(Name, Member, Type) \
	void STextBlock::Set##Name(TAttribute<Type> In##Name) \
	{ \
		Member = MoveTemp(In##Name); \
		Invalidate(EInvalidateWidgetReason::Layout); \
	}
STEXTBLOCK_SETTER(Text, BoundText, FText)
STEXTBLOCK_SETTER(Font, Font, FSlateFontInfo)
STEXTBLOCK_SETTER(ColorAndOpacity, ColorAndOpacity, FSlateColor)
STEXTBLOCK_SETTER(ShadowOffset, ShadowOffset, FVector2D)
STEXTBLOCK_SETTER(ShadowColorAndOpacity, ShadowColorAndOpacity, FLinearColor)
STEXTBLOCK_SETTER(WrapTextAt, WrapTextAt, float)
STEXTBLOCK_SETTER(AutoWrapText, AutoWrapText, bool)
STEXTBLOCK_SETTER(Justification, Justification, ETextJustify::Type)
STEXTBLOCK_SETTER(LineHeightPercentage, LineHeightPercentage, float)
STEXTBLOCK_SETTER(TransformPolicy, TransformPolicy, ETextTransformPolicy)
#undef STEXTBLOCK_SETTER

float STextBlock::GetWrapWidth() const
{
	const float Fixed = WrapTextAt.Get(0.0f);
	// Automatic wrapping uses the width recorded by the last OnPaint, so a change of width reaches
	// the lines at a later measure.
	const float Automatic = AutoWrapText.Get(false) ? LastAllottedWidth : 0.0f;
	if (Fixed > 0.0f && Automatic > 0.0f)
	{
		// The narrower limit wins: a fixed 200 in an allotted 150 wraps at 150. With only one
		// limit above zero that one is used, and a result of zero turns wrapping off.
		return FMath::Min(Fixed, Automatic);
	}
	return Fixed > 0.0f ? Fixed : Automatic;
}

void STextBlock::LayOutLines(float LayoutScale) const
{
	const FSlateFontInfo FontInfo = Font.Get(FSlateFontInfo());
	const FString& Source = GetText().ToString();
	const ETextTransformPolicy Policy = TransformPolicy.Get(ETextTransformPolicy::None);
	const float WrapWidth = GetWrapWidth();
	// The lines depend on these five inputs only, so when none has changed the earlier result is
	// kept. The text is compared with case because FString's plain comparison ignores it, and a
	// change from "abc" to "ABC" would otherwise keep the old lines.
	if (LaidOutScale == LayoutScale && LaidOutWrapWidth == WrapWidth && LaidOutPolicy == Policy && LaidOutFont == FontInfo
		&& LaidOutSource.Equals(Source, ESearchCase::CaseSensitive))
	{
		return;
	}
	LaidOutSource = Source;
	LaidOutFont = FontInfo;
	LaidOutWrapWidth = WrapWidth;
	LaidOutScale = LayoutScale;
	LaidOutPolicy = Policy;
	// The case is changed before measuring, as capitals and small letters can differ in width and
	// so break at other places.
	switch (Policy)
	{
	case ETextTransformPolicy::ToUpper:
		DisplayString = Source.ToUpper();
		break;
	case ETextTransformPolicy::ToLower:
		DisplayString = Source.ToLower();
		break;
	default:
		DisplayString = Source;
		break;
	}
	// A view into DisplayString, which must therefore stay unchanged until all lines have been
	// added.
	const FStringView Text(DisplayString);
	Lines.Reset();
	LineHeight = FSlateFontMeasure::GetLineHeight(FontInfo, LayoutScale) / LayoutScale;
	// Adds the characters from Start up to but not including End, with their width. Equal bounds
	// give an empty line, which still counts in the height.
	auto AddLine = [&](int32 Start, int32 End)
	{
		const FStringView LineText = Text.Mid(Start, End - Start);
		Lines.Add(FLine{FString(LineText), SpacedWidth(LineText, FontInfo, LayoutScale)});
	};

	int32 ParagraphStart = 0;
	// One paragraph per turn. Empty text gives one empty line, and "a\n" gives two, the second one
	// empty.
	while (true)
	{
		int32 ParagraphEnd = ParagraphStart;
		while (ParagraphEnd < Text.Len() && Text[ParagraphEnd] != TEXT('\n'))
		{
			++ParagraphEnd;
		}
		if (WrapWidth <= 0.0f)
		{
			AddLine(ParagraphStart, ParagraphEnd);
		}
		else
		{
			// Greedy: each word joins the line while the line still fits; the space at a break is dropped.
			int32 LineStart = ParagraphStart;
			int32 LineEnd = ParagraphStart;
			int32 WordStart = ParagraphStart;
			while (true)
			{
				int32 WordEnd = WordStart;
				while (WordEnd < ParagraphEnd && Text[WordEnd] != TEXT(' '))
				{
					++WordEnd;
				}
				// The first word of a line is accepted at any width, so a word wider than the
				// limit overflows and is not split. Otherwise the line is measured as a whole,
				// spaces included. At 10 units per character and a limit of 50, "aa bb cc" breaks
				// into "aa bb" and "cc".
				if (WordStart == LineStart || SpacedWidth(Text.Mid(LineStart, WordEnd - LineStart), FontInfo, LayoutScale) <= WrapWidth)
				{
					LineEnd = WordEnd;
				}
				else
				{
					AddLine(LineStart, LineEnd);
					LineStart = WordStart;
					LineEnd = WordEnd;
				}
				if (WordEnd >= ParagraphEnd)
				{
					break;
				}
				// Steps over one space only, so two spaces in a row yield an empty word between
				// them.
				WordStart = WordEnd + 1;
			}
			// The line still open at the paragraph's end has not been added by the loop.
			AddLine(LineStart, LineEnd);
		}
		if (ParagraphEnd >= Text.Len())
		{
			break;
		}
		// Skips the line break itself, which belongs to neither paragraph.
		ParagraphStart = ParagraphEnd + 1;
	}
}

FVector2D STextBlock::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
	// A scale of zero or less is replaced by 1, since the measures are divided by it.
	LayOutLines(LayoutScaleMultiplier > 0.0f ? LayoutScaleMultiplier : 1.0f);
	float Widest = 0.0f;
	for (const FLine& Line : Lines)
	{
		Widest = FMath::Max(Widest, Line.Width);
	}
	const FVector2D Shadow = ShadowOffset.Get(FVector2D(0.0, 0.0));
	// The shadow widens the block by its offset in either direction, hence the absolute values.
	// Two lines of height 12 at a line height factor of 1.5, with a shadow 1 down, need 2 * 12 *
	// 1.5 + 1 = 37.
	return FVector2D(Widest + FMath::Abs(Shadow.X), static_cast<double>(Lines.Num()) * LineHeight * LineHeightPercentage.Get(1.0f) + FMath::Abs(Shadow.Y));
}

// Paints the lines as the last ComputeDesiredSize left them and does no layout of its own, so
// measuring has to come first.
int32 STextBlock::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	LastAllottedWidth = static_cast<float>(AllottedGeometry.GetLocalSize().X);
	const FSlateFontInfo FontInfo = Font.Get(FSlateFontInfo());
	const ESlateDrawEffect DrawEffects = bParentEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
	const FLinearColor Tint = ColorAndOpacity.Get(FSlateColor::UseForeground()).GetColor(InWidgetStyle) * InWidgetStyle.GetColorAndOpacityTint();
	const FVector2D Shadow = ShadowOffset.Get(FVector2D(0.0, 0.0));
	const FLinearColor ShadowTint = ShadowColorAndOpacity.Get(FLinearColor::Black) * InWidgetStyle.GetColorAndOpacityTint();
	// A shadow with no offset or no opacity is skipped, which saves one element per line and one
	// layer.
	const bool bShadow = !Shadow.IsZero() && ShadowTint.A > 0.0f;
	// The text goes one layer above its shadow. This layer is also what is returned, so the caller
	// knows the highest one used.
	const int32 TextLayer = bShadow ? LayerId + 1 : LayerId;
	const float LineAdvance = LineHeight * LineHeightPercentage.Get(1.0f);
	for (int32 Index = 0; Index < Lines.Num(); ++Index)
	{
		const FLine& Line = Lines[Index];
		// The room left beside the line. A 60 wide line in a 100 wide box leaves 40, so Center
		// starts at 20 and Right at 40. A line wider than the box makes it negative, and centred
		// text then sticks out on both sides.
		const float Space = static_cast<float>(AllottedGeometry.GetLocalSize().X) - Line.Width;
		float X = 0.0f;
		switch (Justification.Get(ETextJustify::Left))
		{
		case ETextJustify::Center:
			X = Space / 2.0f;
			break;
		case ETextJustify::Right:
			X = Space;
			break;
		default:
			break;
		}
		const FVector2D Position(X, LineAdvance * static_cast<float>(Index));
		const FVector2D Size(Line.Width, LineHeight);
		if (bShadow)
		{
			FSlateDrawElement::MakeText(OutDrawElements, static_cast<uint32>(LayerId), AllottedGeometry.ToPaintGeometry(Size, FSlateLayoutTransform(Position + Shadow)), Line.Text,
				FontInfo, DrawEffects, ShadowTint);
		}
		FSlateDrawElement::MakeText(OutDrawElements, static_cast<uint32>(TextLayer), AllottedGeometry.ToPaintGeometry(Size, FSlateLayoutTransform(Position)), Line.Text, FontInfo,
			DrawEffects, Tint);
	}
	return TextLayer;
}
