// The detail pane's preview widget: its construction, its desired size by kind and its painting of
// the brightness calibration, the subtitle sample, the colour-blind swatches and image previews.
#include "UI/SZQPreview.h"

#include "Brushes/SlateImageBrush.h"
#include "Brushes/SlateVectorImageBrush.h"
#include "Layout/Clipping.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "Runtime/ZQRuntime.h"
#include "Styling/WidgetStyle.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQColor.h"
#include "UI/ZQIcons.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQPreview.h"

namespace
{
	// Each kind name is a function-local static, built on first use, so the per-frame comparisons
	// in OnPaint do not look the string up again.
	const FName& BrightnessKind()
	{
		static const FName Kind(TEXT("brightness"));
		return Kind;
	}
	const FName& SubtitlesKind()
	{
		static const FName Kind(TEXT("subtitles"));
		return Kind;
	}
	const FName& ColorBlindKind()
	{
		static const FName Kind(TEXT("colorblind"));
		return Kind;
	}
	const FName& ImageKind()
	{
		static const FName Kind(TEXT("image"));
		return Kind;
	}

	// Sets nothing but the corners; the caller fills in background and border.
	FZQBoxStyle PreviewRoundedBox(float Radius)
	{
		FZQBoxStyle Box;
		for (float& Corner : Box.Radius)
		{
			Corner = Radius;
		}
		return Box;
	}

	FLinearColor PreviewWithAlpha(FLinearColor Color, float Alpha)
	{
		Color.A = Alpha;
		return Color;
	}
}

void SZQPreview::Construct(const FArguments& InArgs)
{
	Runtime = InArgs._Runtime;
	PreviewKind = InArgs._PreviewKind;
	PreviewArg = InArgs._PreviewArg;
	FontResolver = InArgs._FontResolver;
	TextStyle = InArgs._TextStyle;
	Accent = InArgs._Accent;
	SetCanTick(false);
	// The painters read the runtime and the bound attributes themselves, and nothing here
	// invalidates the widget when those change. Without volatility a cached paint could keep
	// showing an old sample.
	ForceVolatile(true);
}

// Depends on the kind alone, not on the sample's text or image, so a larger subtitle size does not
// move the layout around the preview; the painters fit themselves into the area they get.
FVector2D SZQPreview::ComputeDesiredSize(float) const
{
	const FName Kind = PreviewKind.Get(NAME_None);
	const double Height = Kind == BrightnessKind() ? 210.0 : Kind == SubtitlesKind() ? 160.0 : Kind == ColorBlindKind() ? 96.0 : Kind == ImageKind() ? 248.0 : 160.0;
	return FVector2D(440.0, Height);
}

int32 SZQPreview::OnPaint(const FPaintArgs&, const FGeometry& AllottedGeometry, const FSlateRect&, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool) const
{
	const FVector2f Size(AllottedGeometry.GetLocalSize());
	// The painters are not handed the widget style, so the inherited opacity goes to them as an
	// argument.
	const float Opacity = InWidgetStyle.GetColorAndOpacityTint().A;
	// Returns before the clip is pushed, so that each push below meets its pop.
	if (Size.X <= 4.0f || Size.Y <= 4.0f || Opacity <= 0.001f)
	{
		return LayerId;
	}
	const FName Kind = PreviewKind.Get(NAME_None);
	OutDrawElements.PushClip(FSlateClippingZone(AllottedGeometry));
	int32 Next = LayerId;
	if (Kind == BrightnessKind())
	{
		Next = PaintBrightness(AllottedGeometry, OutDrawElements, LayerId, Opacity);
	}
	else if (Kind == SubtitlesKind())
	{
		Next = PaintSubtitles(AllottedGeometry, OutDrawElements, LayerId, Opacity);
	}
	else if (Kind == ColorBlindKind())
	{
		Next = PaintColorBlind(AllottedGeometry, OutDrawElements, LayerId, Opacity);
	}
	else if (Kind == ImageKind())
	{
		Next = PaintImage(AllottedGeometry, OutDrawElements, LayerId, Opacity);
	}
	OutDrawElements.PopClip();
	return Next;
}

// Splits the area into a black picture and a caption strip below it. At 440 by 210 the strip is
// min(58.8, 48) = 48 high and the picture 162; the symbols are min(88, 81) = 81 in size, centred
// at x = 88, 220 and 352.
int32 SZQPreview::PaintBrightness(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity) const
{
	static const FName Icon(TEXT("brightness"));
	const FVector2f Size(Geometry.GetLocalSize());
	const float Caption = FMath::Min(0.28f * Size.Y, 48.0f);
	const float PictureHeight = Size.Y - Caption;
	ZQPaint::FillRect(Elements, Layer, Geometry, FVector2f(0.0f, 0.0f), FVector2f(Size.X, PictureHeight), FZQFill::MakeSolid(FLinearColor::Black), FVector4f(6.0f, 6.0f, 6.0f, 6.0f),
		Opacity);

	// Each symbol's grey is raised to the player's gamma: the darkest stays barely visible only
	// at the right brightness.
	const float Gamma = ZQPreview::GetBrightnessGamma(Runtime.Get());
	const float Symbol = FMath::Min(0.2f * Size.X, PictureHeight * 0.5f);
	const bool bIcon = ZQIcons::GetIconBrush(Icon, Symbol) != nullptr;
	// Rising from left to right, so that the left symbol is the darkest, as the caption says.
	const float Levels[3] = {0.035f, 0.085f, 0.22f};
	for (int32 Index = 0; Index < 3; ++Index)
	{
		// With levels below 1, a gamma above 1 darkens and one below 1 lightens: 0.035 becomes
		// about 0.0012 at gamma 2 and about 0.187 at 0.5.
		const float Grey = FMath::Pow(Levels[Index], Gamma);
		const FLinearColor Color = ZQColor::FromGamma(Grey, Grey, Grey, Opacity);
		const FVector2f Centre((0.2f + 0.3f * float(Index)) * Size.X, PictureHeight * 0.5f);
		if (bIcon)
		{
			// The icon is placed by its top-left corner and the diamond by its centre, hence the
			// half symbol taken off here. In both cases the opacity travels in the colour's alpha.
			ZQPaint::DrawIcon(Elements, Layer + 1, Geometry, Icon, Centre - FVector2f(Symbol * 0.5f, Symbol * 0.5f), Symbol, Color);
		}
		else
		{
			ZQPaint::DrawDiamond(Elements, Layer + 1, Geometry, Centre, Symbol, Color);
		}
	}

	FZQTextStyle CaptionStyle = TextStyle;
	CaptionStyle.Align = 1;
	const FZQRuntime* Source = Runtime.Get();
	// Without a runtime the built-in English text is shown. The captured plain pointer lasts
	// through the call because the widget itself shares ownership of the runtime.
	const auto PreviewText = [Source](const TCHAR* Key, const TCHAR* Default) { return Source ? Source->GetText(Key, Default) : FText::FromString(Default); };
	const FText Text = PreviewText(TEXT("preview.brightness"), TEXT("Adjust until the left symbol is barely visible"));
	ZQPaint::DrawText(Elements, Layer + 1, Geometry, FVector2f(0.0f, PictureHeight), FVector2f(Size.X, Caption), Text, CaptionStyle, FontResolver, 1.0f, Opacity);
	return Layer + 2;
}

// Works on widths measured at scale 1 and multiplies them by the scale. For example, at scale 1
// and width 440 there are 408 units available. With a prefix of 60, a space of 5 and words of 200,
// 150 and 100, the first line holds 260; adding the second word would make 415, so it opens a new
// line, which ends at 150 + 5 + 100 = 255.
SZQPreview::FSubtitleLayout SZQPreview::LayOutSubtitles(const FSubtitleMeasures& Measures, float Scale, float Width)
{
	FSubtitleLayout Layout;
	Layout.Scale = Scale;
	Layout.LineHeight = 1.1f * Scale * Measures.TextHeight;
	// Keeps 16 units free on either side of a centred line, enough for the backing that
	// PaintSubtitles extends 10 units past the text. The floor of 40 keeps a very narrow widget
	// from giving a zero or negative width.
	const float Available = FMath::Max(Width - 32.0f, 40.0f);
	FSubtitleLine Line;
	Line.Width = Scale * Measures.PrefixWidth;
	for (int32 Index = 0; Index < Measures.WordWidths.Num(); ++Index)
	{
		const float Word = Scale * Measures.WordWidths[Index];
		// The first word of a line is taken whatever its width, so an overlong word gets a line of
		// its own. No space is added after the prefix, whose default format already ends in one.
		if (Line.NumWords == 0)
		{
			Line.Width += Word;
		}
		else if (Line.Width + Scale * Measures.SpaceWidth + Word <= Available)
		{
			Line.Width += Scale * Measures.SpaceWidth + Word;
		}
		else
		{
			Layout.Lines.Add(Line);
			// A fresh line starts without the prefix width, which belongs to the first line alone.
			Line = FSubtitleLine();
			Line.FirstWord = Index;
			Line.Width = Word;
		}
		++Line.NumWords;
	}
	// Closes the last line. With no words it still adds one line holding the prefix, so a layout
	// has at least one line.
	Layout.Lines.Add(Line);
	return Layout;
}

// Wraps again at every scale, since smaller words may need fewer lines. At height 160 the margin
// is 12.8; two lines of text height 70 need 154 + 12.8 + 6 = 172.8 at scale 1, which is too much,
// and 138.6 + 18.8 = 157.4 at 0.9, which fits.
SZQPreview::FSubtitleLayout SZQPreview::FitSubtitles(const FSubtitleMeasures& Measures, const FVector2f& Size)
{
	// PaintSubtitles places the lines with the same margin formula; the two have to change
	// together, or the lines drawn are not where they were fitted.
	const float Margin = FMath::Max(0.08f * Size.Y, 10.0f);
	FSubtitleLayout Layout = LayOutSubtitles(Measures, 1.0f, Size.X);
	// Shrinks by tenths until two lines fit above the margin, within 16 steps and never below 0.3.
	for (int32 Step = 0; Step < 16; ++Step)
	{
		const bool bFits = Layout.Lines.Num() <= 2 && float(Layout.Lines.Num()) * Layout.LineHeight + Margin + 6.0f <= Size.Y;
		if (bFits || Layout.Scale <= 0.3f)
		{
			break;
		}
		// Starting from 1, the twelfth shrink reaches the floor (0.9 to the eleventh is about
		// 0.314), and the next pass stops there even if the text still does not fit. OnPaint's
		// clip then cuts what sticks out.
		Layout = LayOutSubtitles(Measures, FMath::Max(Layout.Scale * 0.9f, 0.3f), Size.X);
	}
	return Layout;
}

// Measures the text at scale 1, lets FitSubtitles choose lines and scale, then draws prefix and
// words separately, because they differ in colour, passing the chosen scale on to each text draw.
int32 SZQPreview::PaintSubtitles(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity) const
{
	const FVector2f Size(Geometry.GetLocalSize());
	FZQBoxStyle Background = PreviewRoundedBox(6.0f);
	Background.Background.Kind = FZQFill::KindGradient;
	Background.Background.Angle = 90.0f;
	Background.Background.Stops = {ZQColor::FromGamma(0.2f, 0.25f, 0.31f, 1.0f), ZQColor::FromGamma(0.09f, 0.11f, 0.14f, 1.0f), ZQColor::FromGamma(0.05f, 0.06f, 0.08f, 1.0f)};
	Background.Background.Color = Background.Background.Stops[1];
	ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(0.0f, 0.0f), Size, Background, Opacity);

	const FZQRuntime* Source = Runtime.Get();
	const auto PreviewText = [Source](const TCHAR* Key, const TCHAR* Default) { return Source ? Source->GetText(Key, Default) : FText::FromString(Default); };
	const FText Speaker = PreviewText(TEXT("preview.subtitle_speaker"), TEXT("Guide"));
	const FText LineText = PreviewText(TEXT("preview.subtitle_line"), TEXT("Stay close, we cross the river at dawn."));
	const FText Prefix = FText::Format(FTextFormat(PreviewText(TEXT("preview.subtitle_speaker_format"), TEXT("{0}: "))), Speaker);

	FZQTextStyle LineStyle = TextStyle;
	LineStyle.Size = ZQPreview::GetSubtitleScale(Source);
	// Set outright, so that the sample does not take case, tracking, shadow or alignment from the
	// pane's text style; whatever is not set here carries over.
	LineStyle.bUpper = false;
	LineStyle.Tracking = 0.0f;
	LineStyle.ShadowOffset = FVector2f(0.0f, 2.0f);
	LineStyle.ShadowColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.85f);
	LineStyle.Align = 0;
	LineStyle.Color = FLinearColor::White;
	FZQTextStyle PrefixStyle = LineStyle;
	// An accent that is practically transparent would hide the speaker, so white stands in.
	PrefixStyle.Color = Accent.A > 0.001f ? Accent : FLinearColor::White;

	TArray<FString> Words;
	LineText.ToString().ParseIntoArrayWS(Words);
	FSubtitleMeasures Measures;
	for (const FString& Word : Words)
	{
		Measures.WordWidths.Add(ZQPaint::MeasureText(FText::FromString(Word), LineStyle, FontResolver, 1.0f).X);
	}
	// The space is measured as the difference between two strings: if "a a" is 30 wide and "aa"
	// 22, a space is 8. The floor keeps it from going negative.
	Measures.SpaceWidth = FMath::Max(ZQPaint::MeasureText(FText::FromString(TEXT("a a")), LineStyle, FontResolver, 1.0f).X
			- ZQPaint::MeasureText(FText::FromString(TEXT("aa")), LineStyle, FontResolver, 1.0f).X,
		0.0f);
	Measures.PrefixWidth = ZQPaint::MeasureText(Prefix, PrefixStyle, FontResolver, 1.0f).X;
	// One height for all lines, from a capital and a descender, so that the spacing does not
	// depend on the wording.
	Measures.TextHeight = ZQPaint::MeasureText(FText::FromString(TEXT("Ag")), LineStyle, FontResolver, 1.0f).Y;
	const FSubtitleLayout Layout = FitSubtitles(Measures, Size);
	LastSubtitleLayout = Layout;

	const float BackOpacity = ZQPreview::GetSubtitleBackgroundOpacity(Source);
	const float Margin = FMath::Max(0.08f * Size.Y, 10.0f);
	const int32 NumLines = Layout.Lines.Num();
	// The lines stand on the bottom margin: at height 160, two lines of 44 begin at 160 - 12.8 -
	// 88 = 59.2.
	const float FirstTop = Size.Y - Margin - float(NumLines) * Layout.LineHeight;
	const float PrefixWidth = Layout.Scale * Measures.PrefixWidth;
	for (int32 LineIndex = 0; LineIndex < NumLines; ++LineIndex)
	{
		const FSubtitleLine& Line = Layout.Lines[LineIndex];
		const float Top = FirstTop + float(LineIndex) * Layout.LineHeight;
		float X = (Size.X - Line.Width) * 0.5f;
		if (BackOpacity > 0.001f)
		{
			// Only the block's outer edges get the extra 3 units. Between lines the backings just
			// meet; overlapping translucent strips would show a darker band.
			const float Above = LineIndex == 0 ? 3.0f : 0.0f;
			const float Below = LineIndex == NumLines - 1 ? 3.0f : 0.0f;
			// Backings go on layer + 3, above the gradient box, and text on layer + 4, so no
			// line's backing covers another line's words.
			ZQPaint::FillRect(Elements, Layer + 3, Geometry, FVector2f(X - 10.0f, Top - Above), FVector2f(Line.Width + 20.0f, Layout.LineHeight + Above + Below),
				FZQFill::MakeSolid(FLinearColor(0.0f, 0.0f, 0.0f, BackOpacity)), FVector4f(4.0f, 4.0f, 4.0f, 4.0f), Opacity);
		}
		float TextWidth = Line.Width;
		if (LineIndex == 0)
		{
			ZQPaint::DrawText(Elements, Layer + 4, Geometry, FVector2f(X, Top), FVector2f(PrefixWidth + 2.0f, Layout.LineHeight), Prefix, PrefixStyle, FontResolver, Layout.Scale, Opacity);
			// The first line's width includes the prefix: of 260 with a prefix of 60, the words
			// start 60 further right and take the remaining 200.
			X += PrefixWidth;
			TextWidth -= PrefixWidth;
		}
		if (Line.NumWords > 0)
		{
			// A view into the word array rather than a copy. The indices stay within it because
			// the layout was made from the widths of these same words, in the same order.
			const FString Joined = FString::Join(TArrayView<const FString>(Words.GetData() + Line.FirstWord, Line.NumWords), TEXT(" "));
			ZQPaint::DrawText(Elements, Layer + 4, Geometry, FVector2f(X, Top), FVector2f(FMath::Max(TextWidth, 1.0f) + 2.0f, Layout.LineHeight), FText::FromString(Joined), LineStyle,
				FontResolver, Layout.Scale, Opacity);
		}
	}
	return Layer + 5;
}

int32 SZQPreview::PaintColorBlind(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity) const
{
	static const FLinearColor Swatches[6] = {ZQColor::FromGamma(0.9f, 0.22f, 0.21f, 1.0f), ZQColor::FromGamma(0.98f, 0.55f, 0.0f, 1.0f), ZQColor::FromGamma(0.99f, 0.85f, 0.21f, 1.0f),
		ZQColor::FromGamma(0.26f, 0.63f, 0.28f, 1.0f), ZQColor::FromGamma(0.12f, 0.53f, 0.9f, 1.0f), ZQColor::FromGamma(0.56f, 0.14f, 0.67f, 1.0f)};
	const FVector2f Size(Geometry.GetLocalSize());
	const float Swatch = GetSwatchSize(Size);
	// The 40 is the five gaps of 8 between six swatches. At 440 by 60 a swatch is 52, so the row
	// starts at (440 - 312 - 40) / 2 = 44.
	const float Left = (Size.X - 6.0f * Swatch - 40.0f) * 0.5f;
	FZQBoxStyle Box = PreviewRoundedBox(6.0f);
	Box.Border.Width = 1.0f;
	Box.Border.Fill = FZQFill::MakeSolid(PreviewWithAlpha(TextStyle.Color, 0.35f));
	int32 Next = Layer;
	for (int32 Index = 0; Index < 6; ++Index)
	{
		Box.Background = FZQFill::MakeSolid(Swatches[Index]);
		// The swatches do not overlap, so they share one starting layer, and the highest layer any
		// of them reports is returned.
		Next = FMath::Max(Next, ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(Left + float(Index) * (Swatch + 8.0f), (Size.Y - Swatch) * 0.5f), FVector2f(Swatch, Swatch), Box, Opacity));
	}
	return Next;
}

// Takes the smaller of what width and height allow: at 440 by 96 that is min(66.7, 88) = 66.7,
// which fills the width. The floor of 4 keeps the side positive in a tiny area.
float SZQPreview::GetSwatchSize(const FVector2f& Size)
{
	return FMath::Max(FMath::Min((Size.X - 40.0f) / 6.0f, Size.Y - 8.0f), 4.0f);
}

// A 1920 by 1080 image in 440 by 248 takes the full width, 247.5 high. A square one would be 440
// high, so it becomes 248 by 248 with its left edge at 96. The floors on pixel height and aspect
// prevent a division by zero.
FSlateRect SZQPreview::FitImage(const FVector2f& Size, float PixelWidth, float PixelHeight)
{
	const float Aspect = PixelWidth / FMath::Max(PixelHeight, 1.0f);
	FVector2f Drawn(Size.X, Size.X / FMath::Max(Aspect, 0.01f));
	if (Drawn.Y > Size.Y)
	{
		Drawn = FVector2f(Aspect * Size.Y, Size.Y);
	}
	const FVector2f TopLeft = (Size - Drawn) * 0.5f;
	return FSlateRect(TopLeft.X, TopLeft.Y, TopLeft.X + Drawn.X, TopLeft.Y + Drawn.Y);
}

int32 SZQPreview::PaintImage(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity) const
{
	const FVector2f Size(Geometry.GetLocalSize());
	const FZQPreviewImage* Image = ZQPreview::LoadGlowTextures(Runtime.Get(), PreviewArg.Get(FString()));
	// With no image to show, a faint outline marks the area instead.
	if (!Image)
	{
		FZQBoxStyle Frame = PreviewRoundedBox(6.0f);
		Frame.Border.Width = 1.0f;
		Frame.Border.Fill = FZQFill::MakeSolid(PreviewWithAlpha(TextStyle.Color, 0.3f));
		return ZQPaint::DrawBox(Elements, Layer, Geometry, FVector2f(0.0f, 0.0f), Size, Frame, Opacity);
	}
	const FSlateRect Drawn = FitImage(Size, Image->Width, Image->Height);
	const FVector2D DrawnSize(Drawn.GetSize());
	// The brush is kept while the file and its size hold, so that a still preview makes none.
	if (!ImageBrush || !ImageBrushPath.Equals(Image->Path, ESearchCase::CaseSensitive) || ImageBrush->ImageSize != DrawnSize)
	{
		// Path and brush are replaced together, since the path is half of the key the next paint
		// compares; the brush's own size is the other half.
		ImageBrushPath = Image->Path;
		ImageBrush = Image->bSvg ? TSharedPtr<FSlateBrush>(MakeShared<FSlateVectorImageBrush>(Image->Path, DrawnSize))
								 : TSharedPtr<FSlateBrush>(MakeShared<FSlateImageBrush>(Image->Path, DrawnSize));
	}
	// The element is given a bare pointer, so the member keeps the brush alive beyond this call.
	// The white tint leaves the image's colours as they are, and its alpha carries the opacity.
	FSlateDrawElement::MakeBox(Elements, uint32(Layer), Geometry.ToPaintGeometry(DrawnSize, FSlateLayoutTransform(FVector2D(Drawn.GetTopLeft()))), ImageBrush.Get(), ESlateDrawEffect::None,
		FLinearColor(1.0f, 1.0f, 1.0f, Opacity));
	return Layer + 1;
}
