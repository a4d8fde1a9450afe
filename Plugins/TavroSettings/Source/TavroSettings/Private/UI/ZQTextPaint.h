// The text primitives of the menu painters: fonts from text styles, measuring, shaping with letter
// spacing, and drawing with case, outline, shadow, alignment and opacity.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/ShapedTextFwd.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/PaintGeometry.h"
#include "Misc/Optional.h"
#include "Templates/Function.h"
#include "UI/ZQStyleRecords.h"

class FSlateWindowElementList;
struct FGeometry;

// Turns a text style's font role into a Slate font at a paint scale. An unbound resolver is allowed
// everywhere: the engine's default font stands in.
using FZQFontResolver = TFunction<FSlateFontInfo(const FZQTextStyle&, float)>;

namespace ZQPaint
{
	// The text as shown: upper-cased when the style asks for it.
	FText ApplyCase(const FText& Text, const FZQTextStyle& Style);
	// The resolver's font, with the style's tracking and outline where the resolver set none.
	FSlateFontInfo MakeFont(const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale);
	// The text shaped in the font at the scale, from the process-wide cache; null without a
	// renderer, for an empty text or when shaping gives no glyph.
	FShapedGlyphSequencePtr GetShapedText(const FString& Text, const FSlateFontInfo& Font, float Scale);
	// The font measure service's size at scale 1, letter spacing left out; (0, 0) without a renderer.
	FVector2f MeasureString(const FText& Text, const FSlateFontInfo& Font);
	// The size the text takes in the style, letter spacing included, in layout units.
	FVector2f MeasureText(const FText& Text, const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale);
	// Draws the text aligned in the box (left, centre or right; always centred vertically, never
	// clipped), its shadow first on the same layer.
	void DrawText(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size, const FText& Text,
		const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale, float Opacity);
}

// A text made ready to draw in a style at a geometry's pixel scale: the font, the text as shown,
// its shaped run and size. A painter that draws the same text each frame keeps one and repeats
// only the draw, which matches DrawText's exactly.
struct FZQPreparedText
{
	FZQTextStyle Style;
	FSlateFontInfo Font;
	FString Shown;
	TOptional<FShapedGlyphSequenceRef> Shaped;
	FVector2f Measured = FVector2f(0.0f, 0.0f);
	float Scale = 1.0f;
	float PixelScale = 0.0f;
	uint32 FontGeneration = 0;
	bool bReady = false;
};

namespace ZQPaint
{
	void PrepareText(FZQPreparedText& Out, const FGeometry& Geometry, const FText& Text, const FZQTextStyle& Style, const FZQFontResolver& Resolver, float Scale);
	// Whether a prepared text still draws as DrawText would at the geometry: the same pixel scale,
	// the process-wide fonts kept and its shaped run's font face still loaded.
	bool IsPreparedTextCurrent(const FZQPreparedText& Prepared, const FGeometry& Geometry);
	void DrawPreparedText(FSlateWindowElementList& Elements, int32 Layer, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size,
		const FZQPreparedText& Prepared, float Opacity);

	// The paint geometry of a child rectangle of the widget.
	FPaintGeometry OffsetGeometry(const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size);
}
