// Callback painting clipped to a band, with faded ends in strips.
#include "UI/ZQEdgeFade.h"

#include "Layout/Clipping.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "UI/ZQTextPaint.h"

namespace ZQPaint
{
	// Splits a rectangle along one axis into a full-opacity middle and runs of thin bands at both
	// ends, then calls the same painter for each band that has area and enough opacity. Each call
	// sits between its own clip push and pop, so the painter can draw all its content every time
	// and only the band's part shows. Middle and strips do not overlap, which keeps translucent
	// content from being drawn twice.
	void PaintWithEdgeFade(FSlateWindowElementList& Elements, const FGeometry& Geometry, const FZQMenuRect& Rect, bool bVertical, float StartFade, float EndFade,
		FZQBandPainter Painter)
	{
		const float Length = bVertical ? Rect.H : Rect.W;
		// The negated test also turns away a NaN length.
		if (!(Length > 0.0f))
		{
			return;
		}
		// The caps leave the middle at least a fifth: a length of 100 with fades of 60 and 10
		// gives 40, 10 and a middle of 50.
		const float Start = FMath::Clamp(StartFade, 0.0f, 0.4f * Length);
		const float End = FMath::Clamp(EndFade, 0.0f, 0.4f * Length);
		FZQMenuRect Middle = Rect;
		if (bVertical)
		{
			Middle.Y += Start;
			Middle.H = FMath::Max(Rect.H - Start - End, 0.0f);
		}
		else
		{
			Middle.X += Start;
			Middle.W = FMath::Max(Rect.W - Start - End, 0.0f);
		}
		PaintClippedBand(Elements, Geometry, Middle, 1.0f, Painter);
		PaintFadeStrips(Elements, Geometry, Rect, bVertical, true, Start, Painter);
		PaintFadeStrips(Elements, Geometry, Rect, bVertical, false, End, Painter);
	}

	void PaintClippedBand(FSlateWindowElementList& Elements, const FGeometry& Geometry, const FZQMenuRect& Band, float Opacity, FZQBandPainter Painter)
	{
		if (!Band.HasArea() || !(Opacity > 0.001f))
		{
			return;
		}
		Elements.PushClip(FSlateClippingZone(OffsetGeometry(Geometry, FVector2f(Band.X, Band.Y), FVector2f(Band.W, Band.H))));
		Painter(Band, Opacity);
		Elements.PopClip();
	}

	void PushClipRect(FSlateWindowElementList& Elements, const FGeometry& Geometry, const FZQMenuRect& Rect)
	{
		Elements.PushClip(FSlateClippingZone(OffsetGeometry(Geometry, FVector2f(Rect.X, Rect.Y), FVector2f(FMath::Max(Rect.W, 0.0f), FMath::Max(Rect.H, 0.0f)))));
	}

	int32 CountFadeStrips(float Fade)
	{
		// A fade of 10 gives 3 strips, 3 gives 2 by the lower bound, and 100 gives 16 instead of
		// 25.
		return Fade >= 1.0f ? FMath::Clamp(FMath::CeilToInt32(Fade / 4.0f), 2, 16) : 0;
	}

	void PaintFadeStrips(FSlateWindowElementList& Elements, const FGeometry& Geometry, const FZQMenuRect& Rect, bool bVertical, bool bAtStart, float Fade,
		FZQBandPainter Painter)
	{
		const int32 Count = CountFadeStrips(Fade);
		for (int32 Strip = 0; Strip < Count; ++Strip)
		{
			const float Near = Fade * float(Strip) / float(Count);
			const float Far = Fade * float(Strip + 1) / float(Count);
			const float U = (float(Strip) + 0.5f) / float(Count);
			FZQMenuRect Band = Rect;
			if (bVertical)
			{
				Band.Y = bAtStart ? Rect.Y + Near : Rect.Bottom() - Far;
				Band.H = Far - Near;
			}
			else
			{
				Band.X = bAtStart ? Rect.X + Near : Rect.Right() - Far;
				Band.W = Far - Near;
			}
			// Smoothstep at the strip's centre: 4 strips get opacities of about 0.04, 0.32, 0.68
			// and 0.96.
			PaintClippedBand(Elements, Geometry, Band, U * U * (3.0f - 2.0f * U), Painter);
		}
	}
}
