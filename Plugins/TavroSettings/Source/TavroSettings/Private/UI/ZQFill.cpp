// The fills of the menu painters and their border sides: made from a theme's fills, their
// visibility and mean colour, and their blends between two looks.
#include "UI/ZQFill.h"

#include "UI/ZQColor.h"
#include "ZQTheme.h"

#include <cmath>

namespace
{
	// Converts theme fills to linear paints, blends two looks of a fill or border side, and works
	// out the colours a stack of layers can show behind text. Both theme entry points share one
	// conversion that differs in clamping and in how a gradient's single colour is chosen.
	// Blending samples both fills at the same positions, so gradients with different stop counts,
	// or a gradient and a solid, can mix. Visibility is judged by alpha against one threshold,
	// which also decides how border sides fade and which layers are composited.
	constexpr float FillVisibleAlpha = 0.001f;

	FLinearColor StopColor(const zq::ThemeColor& Color, bool bClamped)
	{
		const FLinearColor Written(Color.R, Color.G, Color.B, Color.A);
		return bClamped ? ZQColor::SRGBToLinear(Written) : ZQColor::SRGBToLinearUnclamped(Written);
	}

	FLinearColor MeanColor(const TArray<FLinearColor>& Colors)
	{
		FLinearColor Sum(0.0f, 0.0f, 0.0f, 0.0f);
		for (const FLinearColor& Color : Colors)
		{
			Sum = Sum + Color;
		}
		return Colors.Num() > 0 ? Sum / float(Colors.Num()) : FLinearColor::Transparent;
	}

	FZQFill FillFromTheme(const zq::ThemeFill& Fill, bool bEffect)
	{
		FZQFill Result;
		if (Fill.Kind == zq::ThemeFillKind::Solid)
		{
			return FZQFill::MakeSolid(StopColor(Fill.Color, !bEffect));
		}
		if (Fill.Kind != zq::ThemeFillKind::Gradient)
		{
			return Result;
		}
		for (const zq::ThemeColor& Stop : Fill.Stops)
		{
			Result.Stops.Add(StopColor(Stop, !bEffect));
		}
		if (Result.Stops.Num() == 1)
		{
			return FZQFill::MakeSolid(Result.Stops[0]);
		}
		// A style's gradient must leave here because Stops[0] is read below; an effect gradient
		// without stops continues and gets the transparent mean, so it counts as invisible.
		if (Result.Stops.Num() == 0 && !bEffect)
		{
			return FZQFill();
		}
		Result.Kind = FZQFill::KindGradient;
		Result.Angle = Fill.Angle;
		Result.Color = bEffect ? MeanColor(Result.Stops) : Result.Stops[0];
		return Result;
	}

	bool IsGradient(const FZQFill& Fill)
	{
		// Stricter than the kind alone: FillColorAt reads two neighbouring stops and needs at
		// least that many.
		return Fill.Kind == FZQFill::KindGradient && Fill.Stops.Num() > 1;
	}

	// The gradient's colour at P (0..1 along it); a fill that is no gradient gives its colour.
	FLinearColor FillColorAt(const FZQFill& Fill, float P)
	{
		if (!IsGradient(Fill))
		{
			return Fill.Kind == FZQFill::KindNone ? FLinearColor::Transparent : Fill.Color;
		}
		const int32 Count = Fill.Stops.Num();
		const float Q = P * float(Count - 1);
		// The cap keeps K + 1 a valid index at the end: with 3 stops, P = 1 gives Q = 2, K = 1 and
		// a fraction of 1, which is the last stop.
		const int32 K = FMath::Min(FMath::FloorToInt(Q), Count - 2);
		return ZQColor::Lerp(Fill.Stops[K], Fill.Stops[K + 1], Q - float(K));
	}

	// The fill with every alpha at 0, the fade end of a side that appears or disappears.
	FZQFill FadedOut(const FZQFill& Fill)
	{
		FZQFill Result = Fill;
		// The colour channels stay as they are, so the faded end keeps the fill's own hue.
		Result.Color.A = 0.0f;
		for (FLinearColor& Stop : Result.Stops)
		{
			Stop.A = 0.0f;
		}
		return Result;
	}
}

FZQFill FZQFill::FromThemeFill(const zq::ThemeFill& Fill)
{
	return FillFromTheme(Fill, false);
}

FZQFill FZQFill::FromEffectFill(const zq::ThemeFill& Fill)
{
	return FillFromTheme(Fill, true);
}

FZQFill FZQFill::MakeSolid(const FLinearColor& InColor)
{
	FZQFill Fill;
	Fill.Kind = KindSolid;
	Fill.Color = InColor;
	return Fill;
}

bool FZQFill::IsVisible() const
{
	switch (Kind)
	{
	case KindSolid:
		return Color.A > FillVisibleAlpha;
	case KindGradient:
		if (Stops.Num() == 0)
		{
			return Color.A > FillVisibleAlpha;
		}
		return Stops.ContainsByPredicate([](const FLinearColor& Stop) { return Stop.A > FillVisibleAlpha; });
	default:
		return false;
	}
}

FLinearColor FZQFill::GetAverageColor() const
{
	if (Kind == KindNone)
	{
		return FLinearColor::Transparent;
	}
	return Kind == KindGradient && Stops.Num() > 0 ? MeanColor(Stops) : Color;
}

FZQFill FZQFill::Lerp(const FZQFill& A, const FZQFill& B, float T)
{
	// Both ends return their input whole, so a finished blend keeps its exact kind and stops, and
	// a T beyond 0..1 does not extrapolate.
	if (T <= 0.0f)
	{
		return A;
	}
	if (T >= 1.0f)
	{
		return B;
	}
	const bool bGradientA = IsGradient(A);
	const bool bGradientB = IsGradient(B);
	if (!bGradientA && !bGradientB)
	{
		if (A.Kind == KindNone && B.Kind == KindNone)
		{
			return FZQFill();
		}
		// A fill of no kind enters as transparent through GetAverageColor, so a solid blended with
		// nothing fades.
		return MakeSolid(ZQColor::Lerp(A.GetAverageColor(), B.GetAverageColor(), T));
	}

	// Two gradients of 3 and 5 stops are sampled at 5 positions; a gradient against a solid keeps
	// its own stop count.
	const int32 Count = bGradientA && bGradientB ? FMath::Max(A.Stops.Num(), B.Stops.Num()) : FMath::Max((bGradientA ? A : B).Stops.Num(), 2);
	const float Base = bGradientA ? A.Angle : B.Angle;
	// The angle turns the short way round: from 350 to 10 the remainder is -340, which becomes 20,
	// so halfway lies at 360. With a single gradient both terms are its angle and nothing turns.
	float Turn = std::fmod((bGradientB ? B.Angle : A.Angle) - Base, 360.0f);
	Turn = Turn < 0.0f ? Turn + 360.0f : Turn;
	Turn = Turn > 180.0f ? Turn - 360.0f : Turn;

	FZQFill Result;
	Result.Kind = KindGradient;
	Result.Angle = Base + Turn * T;
	Result.Stops.Reserve(Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const float P = Count < 2 ? 0.0f : FMath::Clamp(float(Index) / float(Count - 1), 0.0f, 1.0f);
		Result.Stops.Add(ZQColor::Lerp(FillColorAt(A, P), FillColorAt(B, P), T));
	}
	Result.Color = MeanColor(Result.Stops);
	return Result;
}

bool FZQBorderSide::IsVisible() const
{
	return Width > 0.0f && Fill.IsVisible();
}

FZQBorderSide FZQBorderSide::Lerp(const FZQBorderSide& A, const FZQBorderSide& B, float T)
{
	FZQBorderSide Result;
	Result.Width = A.Width + (B.Width - A.Width) * T;
	const bool bVisibleA = A.IsVisible();
	const bool bVisibleB = B.IsVisible();
	// An invisible side may still carry a fill of another colour, for instance at width 0; fading
	// the visible side's own fill keeps that colour out of the transition.
	if (bVisibleB && !bVisibleA)
	{
		Result.Fill = FZQFill::Lerp(FadedOut(B.Fill), B.Fill, T);
	}
	else if (bVisibleA && !bVisibleB)
	{
		Result.Fill = FZQFill::Lerp(A.Fill, FadedOut(A.Fill), T);
	}
	else
	{
		Result.Fill = FZQFill::Lerp(A.Fill, B.Fill, T);
	}
	return Result;
}

void FZQBackdropColors::Composite(const FZQFill& Fill, float Opacity)
{
	if (!Fill.IsVisible() || !(Opacity > 0.001f))
	{
		return;
	}
	const bool bStops = Fill.Kind == FZQFill::KindGradient && Fill.Stops.Num() > 0;
	const int32 FillCount = bStops ? Fill.Stops.Num() : 1;
	TArray<FLinearColor, TInlineAllocator<8>> Mixed;
	// The count multiplies: 2 kept colours under a gradient of 3 stops become 6. An empty list
	// stays empty, so a base colour must be in Colors before the first layer.
	Mixed.Reserve(Colors.Num() * FillCount);
	for (const FLinearColor& Back : Colors)
	{
		for (int32 Index = 0; Index < FillCount; ++Index)
		{
			const FLinearColor& Front = bStops ? Fill.Stops[Index] : Fill.Color;
			// Effect colours are not clamped, so the weight is held to 0..1 here. A weight of 0.25
			// with 0.4 over 0.8 gives 0.7.
			const float Weight = FMath::Clamp(Opacity * Front.A, 0.0f, 1.0f);
			Mixed.Add(FLinearColor(Weight * Front.R + (1.0f - Weight) * Back.R, Weight * Front.G + (1.0f - Weight) * Back.G, Weight * Front.B + (1.0f - Weight) * Back.B, 1.0f));
		}
	}
	Colors = MoveTemp(Mixed);
}
