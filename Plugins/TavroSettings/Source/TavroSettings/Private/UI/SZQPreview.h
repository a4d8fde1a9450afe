// The preview of a setting in the detail pane: a brightness calibration, a subtitle sample, a
// colour-blind sample or an image. A leaf widget that repaints every frame from its attributes.
#pragma once

#include "CoreMinimal.h"
#include "Layout/SlateRect.h"
#include "Misc/Attribute.h"
#include "UI/ZQStyleRecords.h"
#include "UI/ZQTextPaint.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

class FZQRuntime;
struct FSlateBrush;

class SZQPreview : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SZQPreview)
		: _Accent(FLinearColor::White)
	{
	}
	SLATE_ARGUMENT(TSharedPtr<FZQRuntime>, Runtime)
	// "brightness", "subtitles", "colorblind", "image" or another kind.
	SLATE_ATTRIBUTE(FName, PreviewKind)
	SLATE_ATTRIBUTE(FString, PreviewArg)
	SLATE_ARGUMENT(FZQFontResolver, FontResolver)
	// Role "body", size 20, opaque white, no case change, tracking or shadow, left-aligned.
	SLATE_ARGUMENT(FZQTextStyle, TextStyle)
	SLATE_ARGUMENT(FLinearColor, Accent)
	SLATE_END_ARGS()

	// Takes the arguments; the widget does not tick and is volatile.
	void Construct(const FArguments& InArgs);

	FName GetPreviewKind() const { return PreviewKind.Get(NAME_None); }
	FString GetPreviewArg() const { return PreviewArg.Get(FString()); }
	const FZQTextStyle& GetTextStyle() const { return TextStyle; }
	const FLinearColor& GetAccent() const { return Accent; }
	const TSharedPtr<FZQRuntime>& GetRuntime() const { return Runtime; }
	bool HasFontResolver() const { return bool(FontResolver); }

	// The subtitle sample's words at scale 1: each word, a space, the speaker prefix, a line.
	struct FSubtitleMeasures
	{
		TArray<float, TInlineAllocator<16>> WordWidths;
		float SpaceWidth = 0.0f;
		float PrefixWidth = 0.0f;
		float TextHeight = 0.0f;
	};
	// A line of the sample: its words and its width at the layout's scale, the prefix included on
	// the first line.
	struct FSubtitleLine
	{
		int32 FirstWord = 0;
		int32 NumWords = 0;
		float Width = 0.0f;
	};
	struct FSubtitleLayout
	{
		float Scale = 1.0f;
		float LineHeight = 0.0f;
		TArray<FSubtitleLine, TInlineAllocator<4>> Lines;
	};
	// The words set greedily into lines of the preview's width at the scale; the first line starts
	// after the prefix.
	static FSubtitleLayout LayOutSubtitles(const FSubtitleMeasures& Measures, float Scale, float Width);
	// The layout at 1, shrunk by tenths (at most 16 times, never below 0.3) while it takes more
	// than two lines or does not fit the height.
	static FSubtitleLayout FitSubtitles(const FSubtitleMeasures& Measures, const FVector2f& Size);
	// The side of each of the six colour-blind swatches.
	static float GetSwatchSize(const FVector2f& Size);
	// The rectangle an image of that pixel size takes: the full width, or the full height when
	// that would be taller, centred.
	static FSlateRect FitImage(const FVector2f& Size, float PixelWidth, float PixelHeight);

	// The subtitle sample's layout as last painted; for tests.
	const FSubtitleLayout& GetLastSubtitleLayout() const { return LastSubtitleLayout; }

protected:
	// 440 wide; 210 high for "brightness", 160 for "subtitles", 96 for "colorblind", 248 for
	// "image" and 160 for any other kind.
	FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
	// Draws the kind's sample from the values in effect, clipped to the widget; any other kind,
	// an area of 4 or less a side or an opacity of 0.001 or less draws nothing.
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	int32 PaintBrightness(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity) const;
	int32 PaintSubtitles(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity) const;
	int32 PaintColorBlind(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity) const;
	int32 PaintImage(const FGeometry& Geometry, FSlateWindowElementList& Elements, int32 Layer, float Opacity) const;

	TSharedPtr<FZQRuntime> Runtime;
	TAttribute<FName> PreviewKind;
	TAttribute<FString> PreviewArg;
	FZQFontResolver FontResolver;
	FZQTextStyle TextStyle;
	FLinearColor Accent = FLinearColor::White;
	mutable FSubtitleLayout LastSubtitleLayout;
	mutable TSharedPtr<FSlateBrush> ImageBrush;
	mutable FString ImageBrushPath;
};
