// The software renderer: each kind of draw element rasterized into 8-bit sRGB pixels, cut to the
// clip zones in force, in layer order.

#include "StandIn/SlateSoftwareRenderer.h"

#include "Application/SlateApplicationBase.h"
#include "Engine/Texture2D.h"
#include "Fonts/FontCache.h"
#include "Rendering/DrawElements.h"
#include "Rendering/SlateRenderer.h"
#include "Templates/Casts.h"
#include "StandIn/SlateCoreStandIn.h"
#include "StandIn/SlateFontStandIn.h"
#include "StandIn/TextureStandIn.h"

#ifndef TAVRO_WITH_RSVG
// A build that doesn't set the macro gets 0, which leaves out the librsvg header and makes
// DrawVector draw a plain outline in place of the image.
#define TAVRO_WITH_RSVG 0
#endif
#if TAVRO_WITH_RSVG
#include <librsvg/rsvg.h>
#endif

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
	using FElement = FSlateDrawElement;

	// A colour as 0..1 sRGB channels with alpha.
	struct FSrgb
	{
		float R = 0.0f;
		float G = 0.0f;
		float B = 0.0f;
		float A = 0.0f;

		// Dividing by 255 maps 0..255 onto 0..1 with alpha left straight, not premultiplied. Blend
		// relies on that, since it applies the alpha itself.
		static FSrgb FromColor(const FColor& Color) { return {Color.R / 255.0f, Color.G / 255.0f, Color.B / 255.0f, Color.A / 255.0f}; }
		// Goes through 8-bit sRGB first, so that a linear colour is rounded just as a stored pixel
		// would be and all later mixing happens on sRGB values.
		static FSrgb FromLinear(const FLinearColor& Color) { return FromColor(Color.ToFColorSRGB()); }
		// T is not clamped here; callers pass a fraction between two neighbouring texels, rows or
		// gradient stops.
		FSrgb Lerp(const FSrgb& To, float T) const { return {R + (To.R - R) * T, G + (To.G - G) * T, B + (To.B - B) * T, A + (To.A - A) * T}; }
		FSrgb Times(const FSrgb& Other) const { return {R * Other.R, G * Other.G, B * Other.B, A * Other.A}; }
	};

	// Whole-pixel bounds, right and bottom exclusive.
	struct FPixelRect
	{
		int32 Left = 0;
		int32 Top = 0;
		int32 Right = 0;
		int32 Bottom = 0;

		// Intersecting two rectangles that don't meet gives a right edge left of the left edge, or
		// a bottom above the top, so the test is for less-or-equal and not for equality alone.
		bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
		FPixelRect Intersect(const FPixelRect& Other) const
		{
			return {FMath::Max(Left, Other.Left), FMath::Max(Top, Other.Top), FMath::Min(Right, Other.Right), FMath::Min(Bottom, Other.Bottom)};
		}
		// The pixels a float rectangle touches.
		static FPixelRect Covering(double X0, double Y0, double X1, double Y1)
		{
			// Rounds outward: an extent from 2.25 to 6.5 becomes pixels 2 up to but not including
			// 7. The partly covered pixels at both ends are then weighted by Overlap or a similar
			// coverage.
			return {static_cast<int32>(std::floor(X0)), static_cast<int32>(std::floor(Y0)), static_cast<int32>(std::ceil(X1)), static_cast<int32>(std::ceil(Y1))};
		}
	};

	// Source-over of one colour at full coverage, as a table per channel: what each 8-bit value
	// under it becomes, so that the inside of a shape costs four lookups per pixel.
	struct FBlendTable
	{
		uint8 R[256];
		uint8 G[256];
		uint8 B[256];
		uint8 A[256];

		// The mixing function comes in as a parameter because FRasterizer is declared further down
		// and keeps Mix private; its own methods can still hand it over.
		template <typename MixType>
		FBlendTable(const FSrgb& Color, MixType Mix)
		{
			for (int32 Under = 0; Under < 256; ++Under)
			{
				R[Under] = Mix(static_cast<uint8>(Under), Color.R, Color.A);
				G[Under] = Mix(static_cast<uint8>(Under), Color.G, Color.A);
				B[Under] = Mix(static_cast<uint8>(Under), Color.B, Color.A);
				// Alpha is mixed towards 1.0, not towards the colour's alpha, because that alpha
				// already serves as the weight. Blend does the same, so a pixel filled from the
				// table equals one blended at full coverage.
				A[Under] = Mix(static_cast<uint8>(Under), 1.0f, Color.A);
			}
		}
		void Apply(FColor& Pixel) const
		{
			Pixel = FColor(R[Pixel.R], G[Pixel.G], B[Pixel.B], A[Pixel.A]);
		}
	};

	// The length of [A0, A1] inside [B0, B1].
	double Overlap(double A0, double A1, double B0, double B1)
	{
		// Intervals that don't meet give a negative difference, which becomes 0. With a pixel as
		// one interval the result is the covered share of it: [2, 3] inside [2.25, 6.5] gives
		// 0.75.
		return FMath::Max(0.0, FMath::Min(A1, B1) - FMath::Max(A0, B0));
	}

	// Paints one element at a time into an image it refers to but doesn't own. Draw sets Clip for
	// the element and then picks the method for its kind; those methods limit their loops with
	// Bounded, which is what keeps pixel indices inside the image.
	class FRasterizer
	{
	public:
		FRasterizer(StandIn::FRenderedImage& InImage, const FVector2D& InOrigin) : Image(InImage), Origin(InOrigin) {}

		void Draw(const FSlateWindowElementList& Elements, const FElement& Element);

	private:
		// Source-over in sRGB: the colour's alpha times the coverage.
		void Blend(int32 X, int32 Y, const FSrgb& Color, float Coverage)
		{
			// Coverage above 1 is cut here, while zero or negative coverage ends in the early
			// return below. X and Y are not checked, so callers must stay inside Clip.
			const float Alpha = Color.A * FMath::Min(Coverage, 1.0f);
			if (Alpha <= 0.0f)
			{
				return;
			}
			FColor& Pixel = Image.Pixels[Y * Image.Width + X];
			Pixel.R = Mix(Pixel.R, Color.R, Alpha);
			Pixel.G = Mix(Pixel.G, Color.G, Alpha);
			Pixel.B = Mix(Pixel.B, Color.B, Alpha);
			Pixel.A = Mix(Pixel.A, 1.0f, Alpha);
		}
		// Under + (Over - Under) x Alpha, rounded half up, over 8-bit channels.
		static uint8 Mix(uint8 Under, float Over, float Alpha)
		{
			const float Under255 = static_cast<float>(Under);
			// The clamp comes before the 0.5 is added, so the largest value is 255.5, which
			// truncates to 255 and can't wrap round. Example: Under 100, Over 1.0 and Alpha 0.5
			// give 177.5, stored as 178.
			return static_cast<uint8>(FMath::Clamp(Under255 + (Over * 255.0f - Under255) * Alpha, 0.0f, 255.0f) + 0.5f);
		}

		// The element's local rectangle in frame pixels (the bounds of its transformed corners).
		void GetRect(const FElement& Element, double& X0, double& Y0, double& X1, double& Y1) const
		{
			// Subtracting Origin turns window coordinates into image coordinates, so that the
			// point at Origin lands on pixel 0, 0.
			const FVector2D A = Element.GetRenderTransform().TransformPoint(FVector2D(0.0, 0.0)) - Origin;
			const FVector2D B = Element.GetRenderTransform().TransformPoint(Element.GetLocalSize()) - Origin;
			// Ordering the two corners keeps X0 <= X1 and Y0 <= Y1 even when the transform mirrors
			// the element.
			X0 = FMath::Min(A.X, B.X);
			Y0 = FMath::Min(A.Y, B.Y);
			X1 = FMath::Max(A.X, B.X);
			Y1 = FMath::Max(A.Y, B.Y);
		}
		double GetPixelScale(const FElement& Element) const
		{
			// Measures how long one local unit along X becomes in pixels. The result scales radii,
			// outline widths, tile sizes and gradient positions on both axes.
			const FVector2D Unit = Element.GetRenderTransform().TransformVector(FVector2D(1.0, 0.0));
			return Unit.Size();
		}
		// Any rectangle used to index the image has to pass through here, because Clip is never
		// larger than the image.
		FPixelRect Bounded(const FPixelRect& Rect) const { return Rect.Intersect(Clip); }

		void DrawBox(const FElement& Element);
		void DrawRoundedBox(const FElement& Element, const FVector4& Radii, double Scale, const FSrgb& Fill, const FSrgb& Outline, double OutlineWidth);
		void DrawImage(const FElement& Element, TArrayView<const FColor> Pixels, int32 SourceWidth, int32 SourceHeight, bool bBgra, TArrayView<const uint8> Bytes);
		void DrawVector(const FElement& Element, const FString& File);
		void DrawGradient(const FElement& Element);
		void DrawLines(const FElement& Element);
		void DrawCustomVerts(const FElement& Element);
		void DrawText(const FElement& Element, const FShapedGlyphSequence& Sequence, const FSrgb& Tint, const FSrgb& OutlineTint, float OutlineSize);
		void DrawBlur(const FElement& Element);

		StandIn::FRenderedImage& Image;
		FVector2D Origin;
		// Valid only during one Draw call, which rebuilds it from the whole image before cutting
		// it down.
		FPixelRect Clip;
	};

	// The signed distance from a point to a rounded rectangle centred at the origin (negative inside);
	// radii are top-left, top-right, bottom-right, bottom-left.
	double RoundedBoxDistance(double X, double Y, double HalfWidth, double HalfHeight, const FVector4& Radii)
	{
		// The signs of X and Y choose the quadrant, and with it the one corner radius that matters
		// for this point; y grows downwards, so a negative Y is the top half.
		const double Radius = X < 0.0 ? (Y < 0.0 ? Radii.X : Radii.W) : (Y < 0.0 ? Radii.Y : Radii.Z);
		const double QX = std::abs(X) - HalfWidth + Radius;
		const double QY = std::abs(Y) - HalfHeight + Radius;
		// The hypot term measures points beyond the corner circle's centre, and the second term
		// those nearer the middle. With half sizes of 10 and a radius of 4, the point (10, 0)
		// gives 4 + 0 - 4 = 0, on the edge, and (10, 10) gives about 5.66 - 4 = 1.66, outside the
		// rounded corner.
		return std::hypot(FMath::Max(QX, 0.0), FMath::Max(QY, 0.0)) + FMath::Min(FMath::Max(QX, QY), 0.0) - Radius;
	}

	// The coverage of a pixel by a rounded rectangle: exact area for straight edges, the distance
	// to the edge around corners.
	float RoundedCoverage(double CenterX, double CenterY, double X0, double Y0, double X1, double Y1, const FVector4& Radii)
	{
		const double HalfWidth = 0.5 * (X1 - X0);
		const double HalfHeight = 0.5 * (Y1 - Y0);
		// A box without width or height covers nothing. DrawRoundedBox relies on this when the
		// outline is so wide that no inner shape is left.
		if (HalfWidth <= 0.0 || HalfHeight <= 0.0)
		{
			return 0.0f;
		}
		const double Distance = RoundedBoxDistance(CenterX - (X0 + HalfWidth), CenterY - (Y0 + HalfHeight), HalfWidth, HalfHeight, Radii);
		const double Area = Overlap(CenterX - 0.5, CenterX + 0.5, X0, X1) * Overlap(CenterY - 0.5, CenterY + 0.5, Y0, Y1);
		// Distance alone overstates shapes thinner than a pixel: a tall strip from 0.4 to 0.6 has
		// distance -0.1 at the pixel centre, which would give 0.6, while its area is 0.2. Taking
		// the smaller keeps 0.2; around a corner the distance is the one that cuts.
		return static_cast<float>(FMath::Min(Area, FMath::Clamp(0.5 - Distance, 0.0, 1.0)));
	}

	// Radii in local units to pixels, each at most half the shorter side.
	FVector4 ScaleRadii(const FVector4& Radii, double Scale, double Width, double Height)
	{
		// Keeps two radii on one side from overlapping: in a box of 100 by 20 a radius of 30
		// becomes 10, which makes the short ends half circles.
		const double Limit = 0.5 * FMath::Min(Width, Height);
		return FVector4(FMath::Clamp(Radii.X * Scale, 0.0, Limit), FMath::Clamp(Radii.Y * Scale, 0.0, Limit), FMath::Clamp(Radii.Z * Scale, 0.0, Limit),
			FMath::Clamp(Radii.W * Scale, 0.0, Limit));
	}

	void FRasterizer::Draw(const FSlateWindowElementList& Elements, const FElement& Element)
	{
		// Clip zones cut at the nearest pixel edge and nest.
		Clip = {0, 0, Image.Width, Image.Height};
		// Without zones the whole image stays open. Each zone can only shrink Clip, so the order
		// in which they come makes no difference.
		for (const FSlateClippingZone& Zone : Elements.GetClipZones(Element))
		{
			const FSlateRect Box = Zone.GetBoundingBox();
			// Edges are rounded to the nearest pixel, unlike Covering, which rounds outward: an
			// edge at 10.4 cuts at 10 and one at 10.5 at 11. A clip edge is therefore always
			// sharp, without partial coverage.
			Clip = Clip.Intersect({static_cast<int32>(std::lround(Box.Left - Origin.X)), static_cast<int32>(std::lround(Box.Top - Origin.Y)),
				static_cast<int32>(std::lround(Box.Right - Origin.X)), static_cast<int32>(std::lround(Box.Bottom - Origin.Y))});
		}
		if (Clip.IsEmpty())
		{
			return;
		}
		// Element types without a case here draw nothing.
		switch (Element.GetElementType())
		{
		case FElement::EElementType::ET_Box:
		case FElement::EElementType::ET_RoundedBox:
			DrawBox(Element);
			break;
		case FElement::EElementType::ET_Gradient:
			DrawGradient(Element);
			break;
		case FElement::EElementType::ET_Line:
			DrawLines(Element);
			break;
		case FElement::EElementType::ET_CustomVerts:
			DrawCustomVerts(Element);
			break;
		case FElement::EElementType::ET_Text:
		{
			// A plain text element carries only its string and font, so it is shaped here at the
			// element's scale. Shaped text arrives with its glyphs and skips this step.
			const FShapedGlyphSequenceRef Sequence = FSlateFontCache().ShapeBidirectionalText(Element.Text, Element.FontInfo, Element.GetScale(),
				TextBiDi::ETextDirection::LeftToRight, ETextShapingMethod::Auto);
			DrawText(Element, *Sequence, FSrgb::FromLinear(Element.Tint), FSrgb::FromLinear(Element.FontInfo.OutlineSettings.OutlineColor),
				static_cast<float>(Element.FontInfo.OutlineSettings.OutlineSize) * Element.GetScale());
			break;
		}
		case FElement::EElementType::ET_ShapedText:
			// An element without a glyph sequence is left out.
			if (Element.ShapedGlyphSequence)
			{
				const FShapedGlyphSequence& Sequence = *Element.ShapedGlyphSequence;
				// The outline has to grow by the scale the glyphs were shaped at, which the first
				// glyph's font data records. With no glyphs, or no font data on the first, the
				// element's own scale stands in.
				const float OutlineScale = Sequence.GetGlyphsToRender().Num() > 0 && Sequence.GetGlyphsToRender()[0].FontFaceData
					? Sequence.GetGlyphsToRender()[0].FontFaceData->FontScale
					: Element.GetScale();
				DrawText(Element, Sequence, FSrgb::FromLinear(Element.Tint), FSrgb::FromLinear(Element.OutlineTint),
					static_cast<float>(Sequence.GetFontOutlineSettings().OutlineSize) * OutlineScale);
			}
			break;
		case FElement::EElementType::ET_PostProcessPass:
			DrawBlur(Element);
			break;
		}
	}

	void FRasterizer::DrawBox(const FElement& Element)
	{
		// The brush is resolved in a fixed order, and the first match ends the search: rounded
		// box, vector image, texture object, named image held by the renderer, PNG file, and last
		// a plain fill with the tint.
		const FSlateBrush& Brush = Element.Brush;
		const FSrgb Tint = FSrgb::FromLinear(Element.Tint);
		// A rounded box uses only the tint and the outline settings; any image in its brush is
		// passed over.
		if (Element.GetElementType() == FElement::EElementType::ET_RoundedBox)
		{
			const double Scale = GetPixelScale(Element);
			const FVector2D Size = Element.GetLocalSize();
			// Both choices are radii in local units. DrawRoundedBox turns them into pixels and
			// limits them through ScaleRadii.
			const FVector4 Radii = Brush.OutlineSettings.RoundingType == ESlateBrushRoundingType::HalfHeightRadius
				? FVector4(0.5 * FMath::Min(Size.X, Size.Y), 0.5 * FMath::Min(Size.X, Size.Y), 0.5 * FMath::Min(Size.X, Size.Y), 0.5 * FMath::Min(Size.X, Size.Y))
				: Brush.OutlineSettings.CornerRadii;
			// The outline keeps its own alpha unless it is told to take the tint's.
			FSrgb Outline = FSrgb::FromLinear(Brush.OutlineSettings.Color.GetSpecifiedColor());
			// With brush transparency on, a tint alpha of 0.5 halves the outline's alpha, so that
			// outline and fill fade together.
			Outline.A *= Brush.OutlineSettings.bUseBrushTransparency ? Tint.A : 1.0f;
			DrawRoundedBox(Element, Radii, Scale, Tint, Outline, Brush.OutlineSettings.Width * Scale);
			return;
		}
		if (Brush.GetImageType() == ESlateBrushImageType::Vector)
		{
			DrawVector(Element, Brush.GetResourceName().ToString());
			return;
		}
		if (const UTexture2D* Texture = Cast<UTexture2D>(Brush.GetResourceObject()))
		{
			DrawImage(Element, StandIn::GetTexturePixels(*Texture), Texture->GetSizeX(), Texture->GetSizeY(), false, {});
			return;
		}
		if (!Brush.GetResourceName().IsNone())
		{
			FIntPoint Size(0, 0);
			const FSlateRenderer* Renderer = FSlateApplicationBase::IsInitialized() ? FSlateApplicationBase::Get().GetRenderer() : nullptr;
			// Needs a live application with a renderer. Without one the view is empty and the name
			// is tried as a PNG path below.
			const TArrayView<const uint8> Bytes = Renderer ? StandIn::GetDynamicImageBytes(*Renderer, Brush.GetResourceName(), Size) : TArrayView<const uint8>();
			if (Bytes.Num() > 0)
			{
				// These bytes come as four per pixel in blue, green, red, alpha order, which the
				// true flag tells DrawImage.
				DrawImage(Element, {}, Size.X, Size.Y, true, Bytes);
				return;
			}
			int32 Width = 0;
			int32 Height = 0;
			TArray<FColor> Pixels;
			if (StandIn::ReadPng(Brush.GetResourceName().ToString(), Width, Height, Pixels))
			{
				DrawImage(Element, Pixels, Width, Height, false, {});
			}
			// An image that cannot be found draws nothing, as a missing texture does.
			return;
		}
		double X0, Y0, X1, Y1;
		GetRect(Element, X0, Y0, X1, Y1);
		const FPixelRect Pixels = Bounded(FPixelRect::Covering(X0, Y0, X1, Y1));
		// The table costs 256 mixes per channel up front and spares the floating-point work on
		// every fully covered pixel.
		const FBlendTable Inside(Tint, &FRasterizer::Mix);
		// The whole pixels of a row between the edges.
		const int32 SpanLeft = FMath::Max(static_cast<int32>(std::ceil(X0)), Pixels.Left);
		// The span holds the pixels whose full width is covered. For X0 = 2.25 and X1 = 6.5 it
		// runs from 3 to 5; pixel 2 gets coverage 0.75 and pixel 6 gets 0.5 through Blend.
		const int32 SpanRight = FMath::Min(static_cast<int32>(std::floor(X1)), Pixels.Right);
		for (int32 Y = Pixels.Top; Y < Pixels.Bottom; ++Y)
		{
			const double CoverY = Overlap(Y, Y + 1.0, Y0, Y1);
			for (int32 X = Pixels.Left; X < Pixels.Right; ++X)
			{
				// Only rows covered over their full height may use the table, since it is built
				// for coverage 1. The top and bottom rows of a box at a fractional position go
				// through Blend pixel by pixel.
				if (CoverY >= 1.0 && X >= SpanLeft && X < SpanRight)
				{
					FColor* Row = &Image.Pixels[Y * Image.Width];
					for (; X < SpanRight; ++X)
					{
						Inside.Apply(Row[X]);
					}
					// The inner loop stops at SpanRight, and the outer loop adds one more.
					// Stepping back here keeps the pixel at SpanRight, often the partly covered
					// right edge, from being skipped.
					--X;
					continue;
				}
				Blend(X, Y, Tint, static_cast<float>(Overlap(X, X + 1.0, X0, X1) * CoverY));
			}
		}
	}

	void FRasterizer::DrawRoundedBox(const FElement& Element, const FVector4& InRadii, double Scale, const FSrgb& Fill, const FSrgb& Outline, double OutlineWidth)
	{
		double X0, Y0, X1, Y1;
		GetRect(Element, X0, Y0, X1, Y1);
		const FVector4 Radii = ScaleRadii(InRadii, Scale, X1 - X0, Y1 - Y0);
		// At most half the shorter side, so that the inset shape can shrink to nothing but not
		// turn inside out.
		const double Inset = FMath::Clamp(OutlineWidth, 0.0, 0.5 * FMath::Min(X1 - X0, Y1 - Y0));
		// An inner corner shares its centre with the outer one, so its radius is smaller by the
		// inset. This keeps the outline equally wide round the bend; a radius below the inset
		// gives a square inner corner.
		const FVector4 InnerRadii(FMath::Max(Radii.X - Inset, 0.0), FMath::Max(Radii.Y - Inset, 0.0), FMath::Max(Radii.Z - Inset, 0.0), FMath::Max(Radii.W - Inset, 0.0));
		const FPixelRect Pixels = Bounded(FPixelRect::Covering(X0, Y0, X1, Y1));
		const FBlendTable Inside(Fill, &FRasterizer::Mix);
		// Pixels wholly inside the outline and clear of the corners take the fill alone.
		const double Band = FMath::Max(FMath::Max(Radii.X, Radii.Y), FMath::Max(Radii.Z, Radii.W)) + Inset;
		for (int32 Y = Pixels.Top; Y < Pixels.Bottom; ++Y)
		{
			const bool bRowInside = Y >= Y0 + Inset && Y + 1.0 <= Y1 - Inset;
			const bool bRowClear = Y >= Y0 + Band && Y + 1.0 <= Y1 - Band;
			for (int32 X = Pixels.Left; X < Pixels.Right; ++X)
			{
				// Being clear of the corners in one direction is enough. For a box from 0 to 100
				// with radius 8 and outline 2, Inset is 2 and Band 10: pixel (50, 5) takes the
				// fill at once, while (5, 5) may touch a corner and has its coverage worked out.
				if (bRowInside && X >= X0 + Inset && X + 1.0 <= X1 - Inset && (bRowClear || (X >= X0 + Band && X + 1.0 <= X1 - Band)))
				{
					Inside.Apply(Image.Pixels[Y * Image.Width + X]);
					continue;
				}
				const float Outer = RoundedCoverage(X + 0.5, Y + 0.5, X0, Y0, X1, Y1, Radii);
				if (Outer <= 0.0f)
				{
					continue;
				}
				// The outline lies inside the edge: the fill covers what the inset shape covers.
				const float Inner = Inset > 0.0 ? RoundedCoverage(X + 0.5, Y + 0.5, X0 + Inset, Y0 + Inset, X1 - Inset, Y1 - Inset, InnerRadii) : Outer;
				// Inner is the part of the pixel within the inset shape; Outer less Inner, used
				// for the outline below, is the part in the ring. Without an outline Inner equals
				// Outer and this is the only blend.
				Blend(X, Y, Fill, Inner);
				if (Inset > 0.0)
				{
					Blend(X, Y, Outline, Outer - Inner);
				}
			}
		}
	}

	// Texels come from Pixels or, when bBgra is set, from Bytes, and the other view is left empty.
	// The chosen one must hold SourceWidth x SourceHeight texels in rows from the top, without
	// padding. Sampling is bilinear and works on sRGB values.
	void FRasterizer::DrawImage(const FElement& Element, TArrayView<const FColor> Pixels, int32 SourceWidth, int32 SourceHeight, bool bBgra, TArrayView<const uint8> Bytes)
	{
		// The wrap below divides by these sizes when tiling and clamps to size - 1 otherwise, so
		// neither may be zero.
		if (SourceWidth <= 0 || SourceHeight <= 0)
		{
			return;
		}
		auto Texel = [&](int32 U, int32 V) -> FSrgb {
			const int32 Index = V * SourceWidth + U;
			if (bBgra)
			{
				return {Bytes[Index * 4 + 2] / 255.0f, Bytes[Index * 4 + 1] / 255.0f, Bytes[Index * 4] / 255.0f, Bytes[Index * 4 + 3] / 255.0f};
			}
			return FSrgb::FromColor(Pixels[Index]);
		};
		double X0, Y0, X1, Y1;
		GetRect(Element, X0, Y0, X1, Y1);
		const double Scale = GetPixelScale(Element);
		const ESlateBrushTileType Tiling = Element.Brush.GetTiling();
		const bool bTileX = Tiling == ESlateBrushTileType::Horizontal || Tiling == ESlateBrushTileType::Both;
		const bool bTileY = Tiling == ESlateBrushTileType::Vertical || Tiling == ESlateBrushTileType::Both;
		// A tiled image repeats at its image size; otherwise it stretches over the box.
		const double TileWidth = bTileX ? FMath::Max(Element.Brush.ImageSize.X * Scale, 1.0) : X1 - X0;
		// A tile is at least one pixel, because the row and column positions are divided by its
		// size.
		const double TileHeight = bTileY ? FMath::Max(Element.Brush.ImageSize.Y * Scale, 1.0) : Y1 - Y0;
		const FSrgb Tint = FSrgb::FromLinear(Element.Tint);
		const FPixelRect Area = Bounded(FPixelRect::Covering(X0, Y0, X1, Y1));
		// The remainder of a negative number is negative in C++, hence the second step: with size
		// 4, index -1 gives -1 + 4 = 3 when tiling, the far edge of the neighbouring tile. Without
		// tiling it is held at 0.
		auto Wrap = [](int32 Value, int32 Size, bool bTile) { return bTile ? ((Value % Size) + Size) % Size : FMath::Clamp(Value, 0, Size - 1); };
		for (int32 Y = Area.Top; Y < Area.Bottom; ++Y)
		{
			const double CoverY = Overlap(Y, Y + 1.0, Y0, Y1);
			double V = (Y + 0.5 - Y0) / TileHeight;
			// Texel centres lie at half positions, so 0.5 comes off. Two texels over four pixels:
			// the second pixel gives 1.5 / 4 x 2 - 0.5 = 0.25, three quarters of texel 0 and one
			// quarter of texel 1. The first gives -0.25, and both its neighbours clamp to texel 0.
			V = (bTileY ? V - std::floor(V) : V) * SourceHeight - 0.5;
			const int32 V0 = static_cast<int32>(std::floor(V));
			const float FracV = static_cast<float>(V - V0);
			for (int32 X = Area.Left; X < Area.Right; ++X)
			{
				double U = (X + 0.5 - X0) / TileWidth;
				U = (bTileX ? U - std::floor(U) : U) * SourceWidth - 0.5;
				const int32 U0 = static_cast<int32>(std::floor(U));
				const float FracU = static_cast<float>(U - U0);
				// Blends the two neighbours along X in the upper texel row; Bottom does the same
				// one row down, and FracV then joins the two.
				const FSrgb Top = Texel(Wrap(U0, SourceWidth, bTileX), Wrap(V0, SourceHeight, bTileY)).Lerp(Texel(Wrap(U0 + 1, SourceWidth, bTileX), Wrap(V0, SourceHeight, bTileY)), FracU);
				const FSrgb Bottom =
					Texel(Wrap(U0, SourceWidth, bTileX), Wrap(V0 + 1, SourceHeight, bTileY)).Lerp(Texel(Wrap(U0 + 1, SourceWidth, bTileX), Wrap(V0 + 1, SourceHeight, bTileY)), FracU);
				// The tint multiplies alpha as well as colour, and the edge overlap softens a box
				// that ends inside a pixel.
				Blend(X, Y, Top.Lerp(Bottom, FracV).Times(Tint), static_cast<float>(Overlap(X, X + 1.0, X0, X1) * CoverY));
			}
		}
	}

	void FRasterizer::DrawVector(const FElement& Element, const FString& File)
	{
		double X0, Y0, X1, Y1;
		GetRect(Element, X0, Y0, X1, Y1);
		const FSrgb Tint = FSrgb::FromLinear(Element.Tint);
#if TAVRO_WITH_RSVG
		const int32 Width = static_cast<int32>(std::lround(X1 - X0));
		const int32 Height = static_cast<int32>(std::lround(Y1 - Y0));
		// A box that rounds to zero pixels either way gets no handle, nor does a file that can't
		// be loaded. Both go on to the outline at the end.
		RsvgHandle* Handle = Width > 0 && Height > 0 ? rsvg_handle_new_from_file(TCHAR_TO_UTF8(*File), nullptr) : nullptr;
		if (Handle)
		{
			cairo_surface_t* Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
			cairo_t* Context = cairo_create(Surface);
			const RsvgRectangle Viewport = {0.0, 0.0, static_cast<double>(Width), static_cast<double>(Height)};
			rsvg_handle_render_document(Handle, Context, &Viewport, nullptr);
			// Cairo may hold back drawing, so the surface has to be flushed before its memory is
			// read directly.
			cairo_surface_flush(Surface);
			const uint8* Data = cairo_image_surface_get_data(Surface);
			// Rows are stepped by the surface's own stride, which Cairo chooses and which may be
			// larger than Width x 4.
			const int32 Stride = cairo_image_surface_get_stride(Surface);
			const int32 Left = static_cast<int32>(std::lround(X0));
			const int32 Top = static_cast<int32>(std::lround(Y0));
			// The image is placed at whole pixels so that each surface pixel maps to one image
			// pixel. Clipping keeps Area within this rectangle, so the offsets from Left and Top
			// stay inside the surface.
			const FPixelRect Area = Bounded({Left, Top, Left + Width, Top + Height});
			for (int32 Y = Area.Top; Y < Area.Bottom; ++Y)
			{
				for (int32 X = Area.Left; X < Area.Right; ++X)
				{
					// Cairo keeps premultiplied native-endian ARGB.
					const uint32 Argb = *reinterpret_cast<const uint32*>(Data + (Y - Top) * Stride + (X - Left) * 4);
					const float Alpha = static_cast<float>(Argb >> 24) / 255.0f;
					// Skips empty pixels and also protects the division by Alpha in the next step.
					if (Alpha > 0.0f)
					{
						// Dividing by alpha undoes the premultiplication, since Blend expects
						// straight colour. Half-transparent white is stored as 0x80808080: each
						// channel is 128/255, and divided by an alpha of 128/255 it is 1.0 again.
						const FSrgb Color = {((Argb >> 16) & 0xFF) / 255.0f / Alpha, ((Argb >> 8) & 0xFF) / 255.0f / Alpha, (Argb & 0xFF) / 255.0f / Alpha, Alpha};
						// Coverage is 1 because the soft edges are already in the alpha that
						// librsvg drew.
						Blend(X, Y, Color.Times(Tint), 1.0f);
					}
				}
			}
			// Data points into the surface, so the surface may only go after the copy loop. The
			// context, surface and handle are each released once here, as the return leaves the
			// function.
			cairo_destroy(Context);
			cairo_surface_destroy(Surface);
			g_object_unref(Handle);
			return;
		}
#else
		(void)File;
#endif
		// Without librsvg (or a file it can read) the brush is drawn as its outline, one pixel wide.
		const FPixelRect Area = Bounded(FPixelRect::Covering(X0, Y0, X1, Y1));
		// Kept unclipped on purpose: the frame is tested against the brush's own edges, so a brush
		// cut by a clip zone shows no false border along the cut.
		const FPixelRect Inner = FPixelRect::Covering(X0, Y0, X1, Y1);
		for (int32 Y = Area.Top; Y < Area.Bottom; ++Y)
		{
			for (int32 X = Area.Left; X < Area.Right; ++X)
			{
				if (X == Inner.Left || X == Inner.Right - 1 || Y == Inner.Top || Y == Inner.Bottom - 1)
				{
					Blend(X, Y, Tint, 1.0f);
				}
			}
		}
	}

	void FRasterizer::DrawGradient(const FElement& Element)
	{
		const TArray<FSlateGradientStop>& Stops = Element.GradientStops;
		if (Stops.IsEmpty())
		{
			return;
		}
		double X0, Y0, X1, Y1;
		GetRect(Element, X0, Y0, X1, Y1);
		const double Scale = GetPixelScale(Element);
		const FVector4 Radii = ScaleRadii(Element.CornerRadius, Scale, X1 - X0, Y1 - Y0);
		// A vertical gradient's stops are vertical lines: its colour runs left to right.
		const bool bAlongX = Element.GradientType == Orient_Vertical;
		TArray<FSrgb> Colors;
		for (const FSlateGradientStop& Stop : Stops)
		{
			Colors.Add(FSrgb::FromLinear(Stop.Color));
		}
		// Takes a position in local units and expects the stops in ascending order. Positions
		// before the first stop or after the last take that stop's colour.
		auto ColorAt = [&](double Local) {
			if (Local <= (bAlongX ? Stops[0].Position.X : Stops[0].Position.Y))
			{
				return Colors[0];
			}
			for (int32 Index = 1; Index < Stops.Num(); ++Index)
			{
				const double From = bAlongX ? Stops[Index - 1].Position.X : Stops[Index - 1].Position.Y;
				const double To = bAlongX ? Stops[Index].Position.X : Stops[Index].Position.Y;
				// The first stop at or beyond the position ends the search. Two stops both at 50
				// make a hard edge: at 50 the earlier colour still holds, and just past it the
				// search moves on to the stop after the pair and mixes from the later colour.
				if (Local <= To)
				{
					return To > From ? Colors[Index - 1].Lerp(Colors[Index], static_cast<float>((Local - From) / (To - From))) : Colors[Index];
				}
			}
			return Colors.Last();
		};
		const FPixelRect Area = Bounded(FPixelRect::Covering(X0, Y0, X1, Y1));
		// Square boxes use exact overlap and skip the corner distance for each pixel.
		const bool bSquare = Radii.X == 0.0 && Radii.Y == 0.0 && Radii.Z == 0.0 && Radii.W == 0.0;
		// The colour of each column (or row) is found once.
		TArray<FSrgb> Ramp;
		// Ramp starts at the clipped area's edge and not at the box's, so every lookup has to
		// subtract RampStart.
		const int32 RampStart = bAlongX ? Area.Left : Area.Top;
		for (int32 Step = RampStart; Step < (bAlongX ? Area.Right : Area.Bottom); ++Step)
		{
			// Samples at the pixel's centre and divides by Scale, because stop positions are in
			// local units. At scale 2, the pixel 20 to the right of X0 reads the colour at 20.5 /
			// 2 = 10.25.
			Ramp.Add(ColorAt((Step + 0.5 - (bAlongX ? X0 : Y0)) / Scale));
		}
		for (int32 Y = Area.Top; Y < Area.Bottom; ++Y)
		{
			const double CoverY = Overlap(Y, Y + 1.0, Y0, Y1);
			for (int32 X = Area.Left; X < Area.Right; ++X)
			{
				const float Cover = bSquare ? static_cast<float>(Overlap(X, X + 1.0, X0, X1) * CoverY) : RoundedCoverage(X + 0.5, Y + 0.5, X0, Y0, X1, Y1, Radii);
				Blend(X, Y, Ramp[(bAlongX ? X : Y) - RampStart], Cover);
			}
		}
	}

	void FRasterizer::DrawLines(const FElement& Element)
	{
		TArray<FVector2D> Points;
		for (const FVector2D& Point : Element.Points)
		{
			Points.Add(Element.GetRenderTransform().TransformPoint(Point) - Origin);
		}
		// The thickness is used as pixels, without the element's scale, and is at least half a
		// pixel so that a very thin line still shows.
		const double HalfWidth = 0.5 * FMath::Max(static_cast<double>(Element.Thickness), 0.5);
		double MinX = Points[0].X, MinY = Points[0].Y, MaxX = MinX, MaxY = MinY;
		for (const FVector2D& Point : Points)
		{
			MinX = FMath::Min(MinX, Point.X);
			MinY = FMath::Min(MinY, Point.Y);
			MaxX = FMath::Max(MaxX, Point.X);
			MaxY = FMath::Max(MaxY, Point.Y);
		}
		const FSrgb Tint = FSrgb::FromLinear(Element.Tint);
		// The extra pixel on each side leaves room for the partly covered pixels along the strip's
		// edges.
		const FPixelRect Area = Bounded(FPixelRect::Covering(MinX - HalfWidth - 1.0, MinY - HalfWidth - 1.0, MaxX + HalfWidth + 1.0, MaxY + HalfWidth + 1.0));
		for (int32 Y = Area.Top; Y < Area.Bottom; ++Y)
		{
			for (int32 X = Area.Left; X < Area.Right; ++X)
			{
				// A pixel's coverage by the widest overlap of its box with any segment's strip,
				// exact for horizontal and vertical segments. Where two segments meet, each runs on
				// by half the width, so that a bend has no notch and a curve no seams.
				float Coverage = 0.0f;
				for (int32 Index = 1; Index < Points.Num(); ++Index)
				{
					// Only inner joints are lengthened. The first segment's start and the last
					// one's end stay where the points are.
					const double Before = Index > 1 ? HalfWidth : 0.0;
					const double After = Index + 1 < Points.Num() ? HalfWidth : 0.0;
					const FVector2D Start = Points[Index - 1];
					const FVector2D Direction = Points[Index] - Start;
					const double Length = Direction.Size();
					// Repeated points have no direction; skipping them avoids a division by zero.
					if (Length <= 0.0)
					{
						continue;
					}
					const FVector2D Along = Direction / Length;
					const FVector2D Offset = FVector2D(X + 0.5, Y + 0.5) - Start;
					// T is the pixel centre's distance along the segment from its start, and D the
					// distance to its side.
					const double T = Offset.X * Along.X + Offset.Y * Along.Y;
					const double D = Offset.X * -Along.Y + Offset.Y * Along.X;
					// A horizontal line at y = 10 with thickness 1 has D = -0.5 in pixel row 9 and
					// 0.5 in row 10, so each row gets half coverage. On y = 10.5 row 10 would get
					// all of it.
					const double Cover = Overlap(D - 0.5, D + 0.5, -HalfWidth, HalfWidth) * Overlap(T - 0.5, T + 0.5, -Before, Length + After);
					// Takes the largest and not the sum, and blends once after the loop, so a
					// translucent line isn't darker where its segments overlap.
					Coverage = FMath::Max(Coverage, static_cast<float>(Cover));
				}
				// Without antialiasing a pixel is painted whole or not at all, with half coverage
				// as the limit.
				Blend(X, Y, Tint, Element.bAntialias ? Coverage : (Coverage >= 0.5f ? 1.0f : 0.0f));
			}
		}
	}

	void FRasterizer::DrawCustomVerts(const FElement& Element)
	{
		const TArray<FSlateVertex>& Vertices = Element.Vertices;
		// Each three indices form one triangle; one or two left over at the end are ignored.
		for (int32 Index = 0; Index + 2 < Element.Indices.Num(); Index += 3)
		{
			const FSlateVertex* Corners[3] = {&Vertices[Element.Indices[Index]], &Vertices[Element.Indices[Index + 1]], &Vertices[Element.Indices[Index + 2]]};
			FVector2D P[3];
			for (int32 Corner = 0; Corner < 3; ++Corner)
			{
				// Vertex positions count as window coordinates already: only Origin is taken off
				// and the element's transform is not applied. The colours are the vertices' own,
				// without the element's tint.
				P[Corner] = FVector2D(Corners[Corner]->Position) - Origin;
			}
			// This is twice the signed area, positive for corners that run clockwise on screen:
			// (0,0), (4,0), (0,4) gives 16. At zero the corners lie on one line and there is
			// nothing to fill.
			double Area = (P[1].X - P[0].X) * (P[2].Y - P[0].Y) - (P[1].Y - P[0].Y) * (P[2].X - P[0].X);
			if (Area == 0.0)
			{
				continue;
			}
			if (Area < 0.0)
			{
				// Swapping two corners turns the triangle clockwise, so the inside tests need only
				// one sign. The vertex pointers are swapped too, or the colours would land on the
				// wrong corners.
				std::swap(P[1], P[2]);
				std::swap(Corners[1], Corners[2]);
				Area = -Area;
			}
			// Edge E runs from P[E] to P[E+1]; a pixel centre on an edge is inside only on a top or left edge.
			auto EdgeValue = [&](int32 E, double X, double Y) {
				const FVector2D& A = P[E];
				const FVector2D& B = P[(E + 1) % 3];
				// Positive on the inner side of edge E. For any point the three edge values add up
				// to Area, so the weights made from them add up to 1.
				return (B.X - A.X) * (Y - A.Y) - (B.Y - A.Y) * (X - A.X);
			};
			// Two triangles that share an edge run along it in opposite directions, so only one of
			// them claims the pixel centres on it. Without this rule a translucent mesh would show
			// seams painted twice or left open.
			auto IsTopLeft = [&](int32 E) {
				const FVector2D Edge = P[(E + 1) % 3] - P[E];
				// In y-down pixels with clockwise-positive area: a top edge runs right, a left edge runs up.
				return (Edge.Y == 0.0 && Edge.X > 0.0) || Edge.Y < 0.0;
			};
			const FPixelRect Bounds = Bounded(FPixelRect::Covering(FMath::Min3(P[0].X, P[1].X, P[2].X), FMath::Min3(P[0].Y, P[1].Y, P[2].Y),
				FMath::Max3(P[0].X, P[1].X, P[2].X), FMath::Max3(P[0].Y, P[1].Y, P[2].Y)));
			const FSrgb Colors[3] = {FSrgb::FromColor(Corners[0]->Color), FSrgb::FromColor(Corners[1]->Color), FSrgb::FromColor(Corners[2]->Color)};
			for (int32 Y = Bounds.Top; Y < Bounds.Bottom; ++Y)
			{
				for (int32 X = Bounds.Left; X < Bounds.Right; ++X)
				{
					// Filled one per edge, and the loop stops at the first edge that fails, so
					// they are complete only when bInside is still true.
					double Weights[3];
					bool bInside = true;
					for (int32 E = 0; E < 3 && bInside; ++E)
					{
						const double Value = EdgeValue(E, X + 0.5, Y + 0.5);
						bInside = Value > 0.0 || (Value == 0.0 && IsTopLeft(E));
						// The weight of the corner opposite edge E.
						Weights[(E + 2) % 3] = Value / Area;
					}
					if (bInside)
					{
						const FSrgb Color = {
							static_cast<float>(Colors[0].R * Weights[0] + Colors[1].R * Weights[1] + Colors[2].R * Weights[2]),
							static_cast<float>(Colors[0].G * Weights[0] + Colors[1].G * Weights[1] + Colors[2].G * Weights[2]),
							static_cast<float>(Colors[0].B * Weights[0] + Colors[1].B * Weights[1] + Colors[2].B * Weights[2]),
							static_cast<float>(Colors[0].A * Weights[0] + Colors[1].A * Weights[1] + Colors[2].A * Weights[2]),
						};
						Blend(X, Y, Color, 1.0f);
					}
				}
			}
		}
	}

	void FRasterizer::DrawText(const FElement& Element, const FShapedGlyphSequence& Sequence, const FSrgb& Tint, const FSrgb& OutlineTint, float OutlineSize)
	{
		double X0, Y0, X1, Y1;
		GetRect(Element, X0, Y0, X1, Y1);
		// The offset is counted from the bottom of the text height: a height of 20 and an offset
		// of -5 put the baseline 15 pixels below Y0. Glyph measures are used as pixels without
		// further scaling.
		const double Baseline = Y0 + Sequence.GetMaxTextHeight() + Sequence.GetTextBaseline();
		// Left and Top are offsets from the pen to the bitmap's upper left corner, with y
		// downwards, so a glyph above the baseline has a negative Top. Clipping only narrows the
		// loop; the coverage index still counts from the bitmap's own corner.
		auto Stamp = [&](const StandIn::FGlyphBitmap& Glyph, int32 PenX, int32 PenY, const FSrgb& Color) {
			const FPixelRect Area = Bounded({PenX + Glyph.Left, PenY + Glyph.Top, PenX + Glyph.Left + Glyph.Width, PenY + Glyph.Top + Glyph.Height});
			for (int32 Y = Area.Top; Y < Area.Bottom; ++Y)
			{
				for (int32 X = Area.Left; X < Area.Right; ++X)
				{
					Blend(X, Y, Color, Glyph.Coverage[(Y - PenY - Glyph.Top) * Glyph.Width + (X - PenX - Glyph.Left)] / 255.0f);
				}
			}
		};
		// The outline of every glyph goes under the fill of every glyph.
		for (const bool bOutline : {true, false})
		{
			// Skips the first pass when the outline has no size or is fully transparent.
			if (bOutline && (OutlineSize <= 0.0f || OutlineTint.A <= 0.0f))
			{
				continue;
			}
			// Both passes start again from the left edge, so outline and fill land on the same
			// pens.
			double Pen = X0;
			for (const FShapedGlyphEntry& Glyph : Sequence.GetGlyphsToRender())
			{
				// Only the drawing position is rounded, while Pen keeps its fraction, so errors
				// don't add up: advances of 7.4 put glyphs at 0, 7 and 15.
				const int32 PenX = static_cast<int32>(std::lround(Pen + Glyph.XOffset));
				const int32 PenY = static_cast<int32>(std::lround(Baseline + Glyph.YOffset));
				const StandIn::FGlyphBitmap* Bitmap = Glyph.bIsVisible ? StandIn::FindGlyphBitmap(Glyph, bOutline ? OutlineSize : 0.0f) : nullptr;
				if (Bitmap)
				{
					Stamp(*Bitmap, PenX, PenY, bOutline ? OutlineTint : Tint);
				}
				else if (!bOutline && !Glyph.FontFaceData && Glyph.XAdvance >= 3.0f)
				{
					// A missing glyph: a hollow box inside its advance, from the baseline up.
					const int32 Width = static_cast<int32>(Glyph.XAdvance) - 2;
					const int32 Height = FMath::Max(static_cast<int32>(0.7f * Sequence.GetMaxTextHeight()), 2);
					StandIn::FGlyphBitmap Box;
					Box.Left = 1;
					// The box stands on the baseline, so its top lies Height pixels above the pen.
					Box.Top = -Height;
					Box.Width = Width;
					Box.Height = Height;
					Box.Coverage.SetNumZeroed(Width * Height);
					for (int32 Y = 0; Y < Height; ++Y)
					{
						for (int32 X = 0; X < Width; ++X)
						{
							Box.Coverage[Y * Width + X] = (X == 0 || Y == 0 || X == Width - 1 || Y == Height - 1) ? 255 : 0;
						}
					}
					Stamp(Box, PenX, PenY, Tint);
				}
				// The pen moves on for glyphs without a bitmap too, which is how spaces keep their
				// width.
				Pen += Glyph.XAdvance;
			}
		}
	}

	// Box sizes of three passes whose sum approximates a Gaussian of sigma.
	void BoxesForGaussian(double Sigma, int32 (&OutSizes)[3])
	{
		const double Ideal = std::sqrt(12.0 * Sigma * Sigma / 3.0 + 1.0);
		int32 Lower = static_cast<int32>(std::floor(Ideal));
		// The size must be odd so that a box has a middle pixel and the blur doesn't shift the
		// picture. An even floor goes down by one.
		Lower -= Lower % 2 == 0 ? 1 : 0;
		const int32 Upper = Lower + 2;
		// Solves for how many of the three passes should use the smaller box to come closest to
		// the wanted variance. For sigma 2, Ideal is about 4.12, so Lower is 3 and Upper 5; this
		// gives -24 / -16 = 1.5, rounded to 2, and the sizes are 3, 3, 5.
		const double IdealLower = (12.0 * Sigma * Sigma - 3.0 * Lower * Lower - 12.0 * Lower - 9.0) / (-4.0 * Lower - 4.0);
		const int32 NumLower = static_cast<int32>(std::lround(IdealLower));
		for (int32 Pass = 0; Pass < 3; ++Pass)
		{
			OutSizes[Pass] = Pass < NumLower ? Lower : Upper;
		}
	}

	void FRasterizer::DrawBlur(const FElement& Element)
	{
		// Works on what the image already holds, so layers drawn earlier are blurred and later
		// ones stay sharp. Sigma is taken in pixels.
		const double Sigma = Element.PostProcessParams.Y;
		if (Sigma <= 0.0)
		{
			return;
		}
		double X0, Y0, X1, Y1;
		GetRect(Element, X0, Y0, X1, Y1);
		const FPixelRect Area = Bounded({static_cast<int32>(std::lround(X0)), static_cast<int32>(std::lround(Y0)), static_cast<int32>(std::lround(X1)), static_cast<int32>(std::lround(Y1))});
		if (Area.IsEmpty())
		{
			return;
		}
		const int32 Width = Area.Right - Area.Left;
		const int32 Height = Area.Bottom - Area.Top;
		// Channels as floats, blurred in place: each pass a running box sum along rows, then columns.
		TArray<float> Channels;
		Channels.SetNumZeroed(Width * Height * 4);
		for (int32 Y = 0; Y < Height; ++Y)
		{
			for (int32 X = 0; X < Width; ++X)
			{
				const FColor& Pixel = Image.Pixels[(Area.Top + Y) * Image.Width + Area.Left + X];
				float* Out = &Channels[(Y * Width + X) * 4];
				Out[0] = Pixel.R;
				Out[1] = Pixel.G;
				Out[2] = Pixel.B;
				Out[3] = Pixel.A;
			}
		}
		TArray<float> Line;
		// Runs one box of 2 x Radius + 1 pixels over every row or every column. The running sum
		// makes the cost per pixel the same for any radius.
		auto BoxPass = [&](int32 Radius, bool bRows) {
			const int32 Count = bRows ? Width : Height;
			const int32 Lines = bRows ? Height : Width;
			Line.SetNumZeroed(Count * 4);
			for (int32 LineIndex = 0; LineIndex < Lines; ++LineIndex)
			{
				auto At = [&](int32 Position) -> float* {
					// Positions past the end repeat the edge pixel. Nothing outside Area is read,
					// so colours beside the blurred region don't bleed in.
					const int32 Clamped = FMath::Clamp(Position, 0, Count - 1);
					return &Channels[(bRows ? LineIndex * Width + Clamped : Clamped * Width + LineIndex) * 4];
				};
				float Sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
				// Fills the window for position 0; from there on it is only shifted.
				for (int32 Position = -Radius; Position <= Radius; ++Position)
				{
					for (int32 C = 0; C < 4; ++C)
					{
						Sum[C] += At(Position)[C];
					}
				}
				const float Norm = 1.0f / static_cast<float>(2 * Radius + 1);
				for (int32 Position = 0; Position < Count; ++Position)
				{
					for (int32 C = 0; C < 4; ++C)
					{
						Line[Position * 4 + C] = Sum[C] * Norm;
						// Moves the window one step: the pixel entering on the right is added and
						// the one leaving on the left taken off. With radius 1, the values 0, 0,
						// 255 give 255 / 3 = 85 at the middle one.
						Sum[C] += At(Position + Radius + 1)[C] - At(Position - Radius)[C];
					}
				}
				// Results are copied back only once the line is finished, because the running sum
				// still needs the unblurred values behind the current position.
				for (int32 Position = 0; Position < Count; ++Position)
				{
					for (int32 C = 0; C < 4; ++C)
					{
						At(Position)[C] = Line[Position * 4 + C];
					}
				}
			}
		};
		int32 Sizes[3];
		BoxesForGaussian(Sigma, Sizes);
		for (const int32 Size : Sizes)
		{
			// Sizes are odd, so this radius is exact; size 1 gives radius 0, and the pass changes
			// nothing.
			BoxPass((Size - 1) / 2, true);
			BoxPass((Size - 1) / 2, false);
		}
		for (int32 Y = 0; Y < Height; ++Y)
		{
			for (int32 X = 0; X < Width; ++X)
			{
				FColor& Pixel = Image.Pixels[(Area.Top + Y) * Image.Width + Area.Left + X];
				const float* In = &Channels[(Y * Width + X) * 4];
				// The running sums can drift slightly past the range in floating point, so the
				// value is clamped before it is rounded to a byte.
				Pixel.R = static_cast<uint8>(std::lround(FMath::Clamp(In[0], 0.0f, 255.0f)));
				Pixel.G = static_cast<uint8>(std::lround(FMath::Clamp(In[1], 0.0f, 255.0f)));
				Pixel.B = static_cast<uint8>(std::lround(FMath::Clamp(In[2], 0.0f, 255.0f)));
				Pixel.A = static_cast<uint8>(std::lround(FMath::Clamp(In[3], 0.0f, 255.0f)));
			}
		}
	}
}

// Paints over what the image already holds and doesn't clear it. Pixels must already have Width x
// Height entries.
void StandIn::RenderElements(const FSlateWindowElementList& Elements, const FVector2D& Origin, FRenderedImage& InOutImage)
{
	// Layers in ascending order, recording order within one.
	TArray<int32> Order;
	Order.SetNumZeroed(Elements.Num());
	std::iota(Order.GetData(), Order.GetData() + Order.Num(), 0);
	// Sorts indices, so the element list stays as it is. Stability matters: elements on one layer
	// overlap in the order they were recorded.
	std::stable_sort(Order.GetData(), Order.GetData() + Order.Num(),
		[&Elements](int32 A, int32 B) { return Elements.GetElement(A).GetLayer() < Elements.GetElement(B).GetLayer(); });
	FRasterizer Rasterizer(InOutImage, Origin);
	for (const int32 Index : Order)
	{
		Rasterizer.Draw(Elements, Elements.GetElement(Index));
	}
}

// Sizes the image, clears it, lays down the background if one is named, and then draws the
// elements. False means only that the background couldn't be read; the elements are then still
// drawn over the clear colour.
bool StandIn::RenderFrame(const FSlateWindowElementList& Elements, int32 Width, int32 Height, const FRenderOptions& Options, FRenderedImage& OutImage)
{
	// Negative sizes become 0, which gives an empty image in which every element is clipped away.
	OutImage.Width = FMath::Max(Width, 0);
	OutImage.Height = FMath::Max(Height, 0);
	OutImage.Pixels.SetNumZeroed(OutImage.Width * OutImage.Height);
	const FColor Clear = Options.ClearColor.ToFColorSRGB();
	for (FColor& Pixel : OutImage.Pixels)
	{
		Pixel = Clear;
	}
	bool bBackgroundRead = true;
	if (!Options.BackgroundPng.IsEmpty())
	{
		int32 SourceWidth = 0;
		int32 SourceHeight = 0;
		TArray<FColor> Source;
		bBackgroundRead = ReadPng(Options.BackgroundPng, SourceWidth, SourceHeight, Source);
		if (bBackgroundRead)
		{
			// Scaled to the frame by its nearest pixel.
			for (int32 Y = 0; Y < OutImage.Height; ++Y)
			{
				// Samples at the pixel's centre: with 2 source rows on 4 frame rows, rows 0 and 1
				// read source row 0, and rows 2 and 3 read row 1. The minimum holds the index at
				// the last row.
				const int32 V = FMath::Min(static_cast<int32>((Y + 0.5) * SourceHeight / OutImage.Height), SourceHeight - 1);
				for (int32 X = 0; X < OutImage.Width; ++X)
				{
					const int32 U = FMath::Min(static_cast<int32>((X + 0.5) * SourceWidth / OutImage.Width), SourceWidth - 1);
					// Replaces the clear colour, alpha included, and doesn't blend with it.
					OutImage.Pixels[Y * OutImage.Width + X] = Source[V * SourceWidth + U];
				}
			}
		}
	}
	RenderElements(Elements, Options.Origin, OutImage);
	return bBackgroundRead;
}

bool StandIn::CanRenderVectorImages()
{
	// Settled when the code is built. True says that librsvg is compiled in, not that a given file
	// can be read; DrawVector still falls back to the outline for one that can't.
	return TAVRO_WITH_RSVG != 0;
}
