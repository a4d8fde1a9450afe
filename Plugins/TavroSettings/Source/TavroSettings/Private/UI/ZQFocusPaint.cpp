// The focus decoration of part "focus": ring, bar, underline or corner brackets around the focused
// item, the light sweep across a row and the end markers beside it.
#include "Layout/Clipping.h"
#include "Layout/Geometry.h"
#include "Rendering/DrawElements.h"
#include "UI/ZQBoxPaint.h"
#include "UI/ZQFill.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQPaintMarks.h"
#include "UI/ZQPaintShapes.h"
#include "UI/ZQTextPaint.h"
#include "UI/ZQThemeValues.h"

namespace
{
	// The sweep's fill as last made from a skin's focus style, kept under the skin's look revision
	// so that the band crossing an idle menu makes its stops once, not every frame.
	struct FFocusSweepFill
	{
		uint32 LookRevision = 0;
		const zq::ThemeValue* Source = nullptr;
		bool bMade = false;
		FZQFill Fill;
	};

	// The fill of the sweep value, or null when the value is not a fill.
	const FZQFill* FindFocusSweepFill(const FZQMenuSkin& Skin, const zq::ThemeValue* Value)
	{
		// Painting runs on one thread at a time; each thread that paints keeps its own.
		thread_local FFocusSweepFill Kept;
		if (Kept.Source != Value || Kept.LookRevision != Skin.GetLookRevision())
		{
			Kept.Source = Value;
			Kept.LookRevision = Skin.GetLookRevision();
			Kept.bMade = ZQThemeValues::ToFill(Value, Kept.Fill);
		}
		return Kept.bMade ? &Kept.Fill : nullptr;
	}
}

int32 FZQMenuSkin::DrawFocus(FSlateWindowElementList& OutDrawElements, int32 LayerId, const FGeometry& Geometry, const FVector2f& Position, const FVector2f& Size,
	float Opacity, bool bControl, double TimeSeconds, bool bReducedMotion) const
{
	if (!HasTheme() || !(Opacity > 0.001f) || !(Size.X > 0.0f) || !(Size.Y > 0.0f))
	{
		return LayerId;
	}
	const FName Part = FZQStyleParts::Get().Focus;
	const FZQCachedStyle& Style = FindOrResolve(Part, EZQStyleState::None);
	const FZQBoxStyle& PartBox = GetBoxStyle(Part);
	const zq::ThemeValue* Kind = Style.Find("kind");
	const float Thickness = ZQThemeValues::ToNumber(Style.Find("width"), 3.0f);

	FLinearColor Color = FLinearColor::Transparent;
	if (!ZQThemeValues::ToColor(Style.Find("color"), Color) || !(Color.A > 0.0f))
	{
		Color = PartBox.Border.Width > 0.0f && PartBox.Border.Fill.IsVisible() ? PartBox.Border.Fill.GetAverageColor() : GetColor("accent", FLinearColor::White);
	}
	const FLinearColor Solid = Color;
	Color.A *= FMath::Clamp(Opacity, 0.0f, 1.0f);

	int32 Layer = LayerId;
	const zq::ThemeValue* SweepValue = Style.Find("sweep");
	if (!bControl && !bReducedMotion && SweepValue)
	{
		const zq::ThemeMotion Motion = GetMotion("sweep", 2.6f, 5);
		const double Period = FMath::Max(double(Motion.Duration), 0.6);
		const float SweepWidth = ZQThemeValues::ToNumber(Style.Find("sweep_width"), 160.0f);
		// The band crosses during the first 45 % of every period.
		const float Phase = float(FMath::Fmod(FMath::Max(TimeSeconds, 0.0), Period) / Period) / 0.45f;
		const FZQFill* Sweep = Phase < 1.0f ? FindFocusSweepFill(*this, SweepValue) : nullptr;
		if (Sweep && Sweep->IsVisible())
		{
			OutDrawElements.PushClip(FSlateClippingZone(ZQPaint::OffsetGeometry(Geometry, Position, Size)));
			ZQPaint::FillRect(OutDrawElements, Layer, Geometry, FVector2f(Position.X - SweepWidth + (SweepWidth + Size.X) * Phase, Position.Y), FVector2f(SweepWidth, Size.Y),
				*Sweep, FVector4f(0.0f, 0.0f, 0.0f, 0.0f), Opacity);
			OutDrawElements.PopClip();
			++Layer;
		}
	}

	const float T = FMath::Max(Thickness, 2.0f);
	const float X = Position.X;
	const float Y = Position.Y;
	const FZQFill Bar = FZQFill::MakeSolid(Color);
	const FVector4f Square(0.0f, 0.0f, 0.0f, 0.0f);
	float RingInset = -1.0f;
	if (ZQThemeValues::IsWord(Kind, "brackets", "fill"))
	{
		const float Inflate = bControl ? 6.0f : 0.0f;
		ZQPaint::DrawCornerBrackets(OutDrawElements, Layer, Geometry, FVector2f(X - Inflate, Y - Inflate), FVector2f(Size.X + 2.0f * Inflate, Size.Y + 2.0f * Inflate),
			ZQThemeValues::ToNumber(Style.Find("length"), 14.0f), T, Color);
	}
	else if (ZQThemeValues::IsWord(Kind, "bar", "fill"))
	{
		const bool bUnder = bControl;
		ZQPaint::FillRect(OutDrawElements, Layer, Geometry, bUnder ? FVector2f(X, Y + Size.Y + 4.0f) : FVector2f(X, Y), bUnder ? FVector2f(Size.X, T) : FVector2f(T, Size.Y),
			Bar, Square, 1.0f);
	}
	else if (ZQThemeValues::IsWord(Kind, "underline", "fill"))
	{
		ZQPaint::FillRect(OutDrawElements, Layer, Geometry, bControl ? FVector2f(X, Y + Size.Y + 4.0f) : FVector2f(X, Y + Size.Y - T), FVector2f(Size.X, T), Bar, Square, 1.0f);
	}
	else if (ZQThemeValues::IsWord(Kind, "ring", "fill"))
	{
		RingInset = bControl ? 4.0f : 3.0f;
	}
	else if (bControl)
	{
		// Other kinds leave a row to its own focus state; a control still needs a mark.
		RingInset = 4.0f;
	}

	if (RingInset >= 0.0f)
	{
		FZQBoxStyle Ring;
		Ring.Border.Width = T;
		Ring.Border.Fill = PartBox.Border.Fill.Kind == FZQFill::KindGradient ? PartBox.Border.Fill : FZQFill::MakeSolid(Solid);
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			Ring.Radius[Corner] = PartBox.Radius[Corner] + RingInset;
		}
		Ring.Chamfer = PartBox.Chamfer > 0.0f ? PartBox.Chamfer + 0.5f * RingInset : 0.0f;
		Ring.CornerMask = PartBox.CornerMask;
		// The border lies inside the grown rectangle, so a gap of the inset stays round the item.
		const float Grow = RingInset + T;
		ZQPaint::DrawBox(OutDrawElements, Layer, Geometry, FVector2f(X - Grow, Y - Grow), FVector2f(Size.X + 2.0f * Grow, Size.Y + 2.0f * Grow), Ring, Opacity);
	}

	const zq::ThemeValue* Ends = Style.Find("ends");
	if (!bControl && !ZQThemeValues::IsWord(Ends, "none", "none"))
	{
		const float E = ZQThemeValues::ToNumber(Style.Find("ends_size"), 10.0f);
		const FVector2f Points[2] = {FVector2f(X - 0.9f * E, Y + 0.5f * Size.Y), FVector2f(X + Size.X + 0.9f * E, Y + 0.5f * Size.Y)};
		for (const FVector2f& Point : Points)
		{
			if (ZQThemeValues::IsWord(Ends, "dot", "none"))
			{
				ZQPaint::DrawCircle(OutDrawElements, Layer + 1, Geometry, Point, 0.35f * E, Color, 0.0f, FLinearColor::Transparent);
			}
			else
			{
				ZQPaint::DrawDiamond(OutDrawElements, Layer + 1, Geometry, Point, E, Color);
			}
		}
	}
	return Layer + 2;
}
