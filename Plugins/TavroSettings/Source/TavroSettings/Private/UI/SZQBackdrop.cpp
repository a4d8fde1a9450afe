// The backdrop widget: its blur child, the fallback colour, the effects mesh and the film grain.
#include "UI/SZQBackdrop.h"

#include "Brushes/SlateDynamicImageBrush.h"
#include "HAL/IConsoleManager.h"
#include "Layout/Clipping.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"
#include "UI/ZQMeshBuilder.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQPaintShapes.h"
#include "Widgets/Layout/SBackgroundBlur.h"

#include <cstring>

namespace
{
	constexpr int32 GrainSize = 128;
	// Each ring is a polygon of 64 corners, 5.625 degrees apart, and two neighbouring rings are
	// joined by 128 triangles.
	constexpr int32 RingVertices = 64;

	// Grain brushes made in this process; each takes the next number, so no two share a resource name.
	int32 NumGrainBrushes = 0;

	// Slate's switch for blur widgets, looked up once; absent counts as allowed.
	bool AreBlurWidgetsAllowed()
	{
		// Only the pointer is kept, and its value is read on each call, so a switch changed at run
		// time takes effect. A variable missing at the first call stays missing.
		static IConsoleVariable* const Variable = IConsoleManager::Get().FindConsoleVariable(TEXT("Slate.AllowBackgroundBlurWidgets"));
		return !Variable || Variable->GetInt() != 0;
	}

	FLinearColor WithBackdropAlpha(FLinearColor Color, float Alpha)
	{
		Color.A = Alpha;
		return Color;
	}

	// A quad from the top-left to the bottom-right corner.
	void AddBackdropQuad(FZQMeshBuilder& Mesh, const FVector2f& TopLeft, const FVector2f& BottomRight, const FLinearColor& Color)
	{
		const int32 A = Mesh.AddVertex(TopLeft, Color);
		const int32 B = Mesh.AddVertex(FVector2f(BottomRight.X, TopLeft.Y), Color);
		const int32 C = Mesh.AddVertex(BottomRight, Color);
		const int32 D = Mesh.AddVertex(FVector2f(TopLeft.X, BottomRight.Y), Color);
		Mesh.AddTriangle(A, B, C);
		Mesh.AddTriangle(A, C, D);
	}
}

// Builds concentric elliptical rings, each at Radii times its stop, and lets the vertex colours
// blend between them. Alphas multiply the colour's own alpha. Without bFillCentre the area inside
// the first ring stays empty.
void ZQBackdrop::AddRadialGradient(FZQMeshBuilder& Mesh, const FVector2f& Centre, const FVector2f& Radii, const FLinearColor& Color, TArrayView<const float> Stops,
	TArrayView<const float> Alphas, bool bFillCentre)
{
	// The shorter list decides, and surplus entries of the other are ignored. With no stops
	// nothing is added.
	const int32 NumStops = FMath::Min(Stops.Num(), Alphas.Num());
	int32 CentreIndex = INDEX_NONE;
	int32 PreviousRing = INDEX_NONE;
	if (bFillCentre && NumStops > 0)
	{
		CentreIndex = Mesh.AddVertex(Centre, WithBackdropAlpha(Color, Color.A * Alphas[0]));
	}
	for (int32 Stop = 0; Stop < NumStops; ++Stop)
	{
		const FLinearColor RingColor = WithBackdropAlpha(Color, FMath::Clamp(Alphas[Stop] * Color.A, 0.0f, 1.0f));
		const int32 Ring = Mesh.Vertices.Num();
		for (int32 J = 0; J < RingVertices; ++J)
		{
			const float Angle = 2.0f * UE_PI * static_cast<float>(J) / static_cast<float>(RingVertices);
			Mesh.AddVertex(Centre + FVector2f(FMath::Cos(Angle) * Radii.X, FMath::Sin(Angle) * Radii.Y) * Stops[Stop], RingColor);
		}
		for (int32 J = 0; J < RingVertices; ++J)
		{
			// The last vertex joins back to the first (63 to 0), which closes the ring.
			const int32 Next = (J + 1) % RingVertices;
			if (PreviousRing != INDEX_NONE)
			{
				// A ring's vertices lie next to each other in the mesh, so base index plus J finds
				// the matching corner on both rings. Two triangles fill the gap between them.
				Mesh.AddTriangle(PreviousRing + J, Ring + J, Ring + Next);
				Mesh.AddTriangle(PreviousRing + J, Ring + Next, PreviousRing + Next);
			}
			else if (CentreIndex != INDEX_NONE)
			{
				Mesh.AddTriangle(CentreIndex, Ring + J, Ring + Next);
			}
		}
		PreviousRing = Ring;
	}
}

TArray<uint8> ZQBackdrop::MakeGrainPixels()
{
	TArray<uint8> Pixels;
	Pixels.SetNumUninitialized(GrainSize * GrainSize * 4);
	// The start value is fixed, so every call gives the same grain.
	uint32 State = 0x5A515347u;
	for (int32 Pixel = 0; Pixel < GrainSize * GrainSize; ++Pixel)
	{
		State = State * 196314165u + 907633515u;
		// The top 23 bits as the mantissa of a float in 1..2, less 1: a fraction in 0..1.
		const uint32 Bits = 0x3F800000u | (State >> 9);
		float One;
		std::memcpy(&One, &Bits, sizeof(One));
		const float V = One - 1.0f;
		// The shade is black or white and the alpha grows with the distance from the middle: 0.25
		// gives black and 0.75 white, both with alpha 127 (0.25 * 510, cut to a whole number),
		// while 0 gives black at 255.
		const uint8 Shade = V > 0.5f ? 255 : 0;
		const uint8 Alpha = static_cast<uint8>(FMath::Min(FMath::Abs(V - 0.5f) * 510.0f, 255.0f));
		uint8* Bgra = &Pixels[Pixel * 4];
		Bgra[0] = Shade;
		Bgra[1] = Shade;
		Bgra[2] = Shade;
		Bgra[3] = Alpha;
	}
	return Pixels;
}

SZQBackdrop::SZQBackdrop() = default;

SZQBackdrop::~SZQBackdrop()
{
	// The child slot lets the blur go with the widget.
	BlurWidget.Reset();
	GrainBrush.Reset();
	Amount = TAttribute<float>();
}

void SZQBackdrop::Construct(const FArguments& InArgs)
{
	Amount = InArgs._Amount;
	SetCanTick(false);
	// Amount is an attribute that can change without a call to this widget. Being volatile, the
	// widget is painted anew instead of from a cache, so OnPaint reads the current value.
	ForceVolatile(true);
	Invalidate(EInvalidateWidgetReason::PaintAndVolatility);
	// The blur child belongs to this widget, so a strong pointer in its lambda would form a cycle
	// that keeps both alive.
	const TWeakPtr<SZQBackdrop> WeakThis = StaticCastSharedRef<SZQBackdrop>(AsShared());
	BlurWidget = SNew(SBackgroundBlur)
					 .Padding(FMargin(0.0f))
					 .bApplyAlphaToBlur(true)
					 .BlurStrength_Lambda([WeakThis]() {
						 const TSharedPtr<SZQBackdrop> Backdrop = WeakThis.Pin();
						 return Backdrop ? Backdrop->GetBlurStrength() : 0.0f;
					 });
	ChildSlot[BlurWidget.ToSharedRef()];
}

void SZQBackdrop::SetStyle(const FZQBackdropStyle& InStyle)
{
	Style = InStyle;
	// The brush is made at the first style that asks for noise and then kept, even when a later
	// style has none, so changing styles does not build the pixels again.
	if (Style.Noise > 0.0f && !GrainBrush)
	{
		++NumGrainBrushes;
		GrainBrush = FSlateDynamicImageBrush::CreateWithImageData(FName(TEXT("TavroSettings.Grain"), NumGrainBrushes), FVector2D(GrainSize, GrainSize),
			ZQBackdrop::MakeGrainPixels(), FLinearColor::White, ESlateBrushTileType::Both, ESlateBrushImageType::FullColor);
	}
	Invalidate(EInvalidateWidgetReason::Paint);
}

void SZQBackdrop::SetOpaque(bool bInOpaque)
{
	if (bOpaque != bInOpaque)
	{
		bOpaque = bInOpaque;
		Invalidate(EInvalidateWidgetReason::Paint);
	}
}

float SZQBackdrop::GetBlurStrength() const
{
	// Written as a negated comparison, so that a NaN blur also counts as none. An opaque backdrop
	// needs no blur, as the fallback colour covers it.
	if (!(Style.Blur > 0.0f) || bOpaque)
	{
		return 0.0f;
	}
	const float Scale = FMath::Max(GetPaintSpaceGeometry().GetAccumulatedLayoutTransformScale(), 0.01f);
	// The strength follows the fade and the layout scale: blur 12 at amount 0.5 and scale 2 gives
	// 0.5 * 2 * 12 / 3 = 4.
	return FMath::Clamp(Amount.Get(1.0f), 0.0f, 1.0f) * Scale * Style.Blur / 3.0f;
}

// The fallback colour stands in for a blur that the style asks for but that will not show. A style
// without blur gets none, even when opaque.
bool SZQBackdrop::PaintsFallback() const
{
	if (!(Style.Blur > 0.0f))
	{
		return false;
	}
	return bOpaque || !AreBlurWidgetsAllowed() || !BlurWidget || BlurWidget->IsUsingLowQualityFallbackBrush();
}

int32 SZQBackdrop::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	const float Opacity = FMath::Clamp(Amount.Get(1.0f), 0.0f, 1.0f) * InWidgetStyle.GetColorAndOpacityTint().A;
	const FVector2f Size(AllottedGeometry.GetLocalSize());
	// This return must stay ahead of PushClip, or the clip would be left on the stack.
	if (!(Opacity > 0.001f) || !(Size.X > 0.0f) || !(Size.Y > 0.0f))
	{
		return LayerId;
	}
	OutDrawElements.PushClip(FSlateClippingZone(AllottedGeometry));
	const FVector2f Origin(0.0f, 0.0f);
	const FVector4f NoRadii(0.0f, 0.0f, 0.0f, 0.0f);
	if (PaintsFallback())
	{
		ZQPaint::FillRect(OutDrawElements, LayerId, AllottedGeometry, Origin, Size, FZQFill::MakeSolid(Style.Fallback), NoRadii, Opacity);
	}
	int32 Layer = LayerId;
	if (ZQPaint::IsVisibleInClip(AllottedGeometry, MyCullingRect))
	{
		// Layer becomes the highest layer the blur child used, so the dim fill and all that
		// follows are drawn above it. With the child culled it stays LayerId.
		Layer = FMath::Max(Layer, SCompoundWidget::OnPaint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId + 1, InWidgetStyle, bParentEnabled));
	}
	ZQPaint::FillRect(OutDrawElements, Layer + 1, AllottedGeometry, Origin, Size, Style.Dim, NoRadii, Opacity);

	// Glows, grid, scan lines and vignette share one mesh.
	FZQTransientMesh Mesh(AllottedGeometry);
	// One unit of the mesh's scale expressed in local units: 0.5 at scale 2. It sets the width of
	// the grid lines and the least thickness of scan lines.
	const float Pixel = 1.0f / Mesh.GetScale();
	for (const FZQGlowLayer& Glow : Style.Glows)
	{
		if (Glow.Color.A > 0.001f)
		{
			static const float Stops[6] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
			float Alphas[6];
			for (int32 Index = 0; Index < 6; ++Index)
			{
				// The factor (1 - stop) brings the glow to exactly 0 at its rim. The bell curve
				// alone would end near 0.05 and show an edge. At stop 0.4 the product is about
				// 0.62 * 0.6 = 0.37.
				Alphas[Index] = FMath::Exp(-3.0f * Stops[Index] * Stops[Index]) * (1.0f - Stops[Index]) * Opacity;
			}
			ZQBackdrop::AddRadialGradient(Mesh, FVector2f(Glow.X * Size.X, Glow.Y * Size.Y), FVector2f(Glow.Radius, Glow.Radius), Glow.Color,
				TArrayView<const float>(Stops, 6), TArrayView<const float>(Alphas, 6), true);
		}
	}
	if (Style.GridSpacing >= 4.0f && Style.GridColor.A > 0.001f)
	{
		// The lines pass through the centre; the step grows with the widget, so a grid holds at most 400 lines a side.
		const FLinearColor Color = WithBackdropAlpha(Style.GridColor, Style.GridColor.A * Opacity);
		// At 1920 x 1080 the least step is 3000 * 0.0025 = 7.5: a spacing of 4 is widened to 7.5,
		// while one of 48 is kept.
		const float Step = FMath::Max((Size.X + Size.Y) * 0.0025f, Style.GridSpacing);
		// The remainder of the half width is the first line that leads to the centre in whole
		// steps: for width 1920 and step 50 it is 10, then 60, 110 and so on to 960.
		for (float X = FMath::Fmod(Size.X * 0.5f, Step); X < Size.X; X += Step)
		{
			AddBackdropQuad(Mesh, FVector2f(X - Pixel * 0.5f, 0.0f), FVector2f(X + Pixel * 0.5f, Size.Y), Color);
		}
		for (float Y = FMath::Fmod(Size.Y * 0.5f, Step); Y < Size.Y; Y += Step)
		{
			AddBackdropQuad(Mesh, FVector2f(0.0f, Y - Pixel * 0.5f), FVector2f(Size.X, Y + Pixel * 0.5f), Color);
		}
	}
	if (Style.ScanlineSpacing >= 2.0f && Style.ScanlineColor.A > 0.001f)
	{
		const FLinearColor Color = WithBackdropAlpha(Style.ScanlineColor, Style.ScanlineColor.A * Opacity);
		// Limits the scan lines to about 720: a height of 2160 raises a spacing of 2 to 3, and at
		// 1080 the spacing of 2 stays.
		const float Period = FMath::Max(Size.Y / 720.0f, Style.ScanlineSpacing);
		const float Thickness = FMath::Max(0.34f * Period, Pixel);
		for (float Y = 0.0f; Y < Size.Y; Y += Period)
		{
			AddBackdropQuad(Mesh, FVector2f(0.0f, Y), FVector2f(Size.X, Y + Thickness), Color);
		}
	}
	if (Style.Vignette > 0.001f)
	{
		static const float Stops[7] = {0.45f, 0.6f, 0.72f, 0.84f, 0.95f, 1.05f, 1.6f};
		float Alphas[7];
		for (int32 Index = 0; Index < 7; ++Index)
		{
			// Maps stops 0.45 to 1.0 onto 0 to 1 (1.8181818 is 1 / 0.55), then eases them with a
			// smoothstep. Stop 0.72 gives S of about 0.49 and a weight near 0.49, and the stops
			// past 1.0 are clamped to full strength.
			const float S = FMath::Clamp((Stops[Index] - 0.45f) * 1.8181818f, 0.0f, 1.0f);
			Alphas[Index] = S * S * (3.0f - 2.0f * S) * Opacity * Style.Vignette;
		}
		// Half the size times the square root of 2 makes the ellipse of stop 1.0 pass through the
		// widget's corners. The rings beyond it cover what the polygon's straight sides leave
		// open, and the clip cuts off the rest.
		const FVector2f Radii = Size * (0.5f * 1.4142135f);
		ZQBackdrop::AddRadialGradient(Mesh, Size * 0.5f, Radii, FLinearColor(0.0f, 0.0f, 0.0f, 1.0f), TArrayView<const float>(Stops, 7), TArrayView<const float>(Alphas, 7),
			false);
	}
	Mesh.Submit(OutDrawElements, Layer + 2);

	if (Style.Noise > 0.001f && GrainBrush)
	{
		// The brush tiles both ways, so the grain repeats over the widget. Noise is scaled down:
		// 0.5 at full opacity draws it with an alpha of 0.06.
		FSlateDrawElement::MakeBox(OutDrawElements, static_cast<uint32>(Layer + 3), AllottedGeometry.ToPaintGeometry(), GrainBrush.Get(), ESlateDrawEffect::None,
			FLinearColor(1.0f, 1.0f, 1.0f, Style.Noise * 0.12f * Opacity));
	}
	OutDrawElements.PopClip();
	// The result is the same with or without grain, and lies one above the grain's layer.
	return Layer + 4;
}
