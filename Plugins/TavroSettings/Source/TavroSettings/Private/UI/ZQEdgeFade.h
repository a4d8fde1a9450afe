// Callback painting clipped to a band, with the band's ends faded out in strips: how the rail and
// the row list let their items run softly off their edges.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "UI/ZQMenuLayout.h"

class FSlateWindowElementList;
struct FGeometry;

// Paints everything the area shows; called once per clipped band with the band and its opacity.
using FZQBandPainter = TFunctionRef<void(const FZQMenuRect& Clip, float Opacity)>;

namespace ZQPaint
{
	// The rectangle's middle at full opacity and each faded end (at most 0.4 of the length) in
	// strips growing fainter toward the edge.
	void PaintWithEdgeFade(FSlateWindowElementList& Elements, const FGeometry& Geometry, const FZQMenuRect& Rect, bool bVertical, float StartFade, float EndFade,
		FZQBandPainter Painter);
	// The painter clipped to the band; nothing for an empty band or an opacity of 0.001 or less.
	void PaintClippedBand(FSlateWindowElementList& Elements, const FGeometry& Geometry, const FZQMenuRect& Band, float Opacity, FZQBandPainter Painter);
	// The fade of one end in 2..16 strips, the outermost the faintest; nothing below a size of 1.
	void PaintFadeStrips(FSlateWindowElementList& Elements, const FGeometry& Geometry, const FZQMenuRect& Rect, bool bVertical, bool bAtStart, float Fade,
		FZQBandPainter Painter);
	// Pushes the rectangle of the geometry as a clip zone; the caller pops it after drawing.
	void PushClipRect(FSlateWindowElementList& Elements, const FGeometry& Geometry, const FZQMenuRect& Rect);
	// How many strips a fade of that size is painted in; 0 below 1.
	int32 CountFadeStrips(float Fade);
}
