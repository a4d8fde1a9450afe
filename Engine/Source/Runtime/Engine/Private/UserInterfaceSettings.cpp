/*
 * Turns a viewport size into a scale for the user interface. The scale rule picks a side to look
 * up on a curve of size and scale keys, or fits the design size, and ApplicationScale multiplies
 * the result.
 */
#include "Engine/UserInterfaceSettings.h"

UUserInterfaceSettings::UUserInterfaceSettings(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	UIScaleCurveKeys = {FVector2D(480.0, 0.444), FVector2D(720.0, 0.666), FVector2D(1080.0, 1.0), FVector2D(8640.0, 8.0)};
}

namespace
{
	// Linear between keys and flat beyond both ends. Keys must be sorted by ascending X; without
	// keys the scale is 1.
	float EvaluateCurve(const TArray<FVector2D>& Keys, float X)
	{
		if (Keys.Num() == 0)
		{
			return 1.0f;
		}
		if (X <= Keys[0].X)
		{
			return float(Keys[0].Y);
		}
		for (int32 Index = 1; Index < Keys.Num(); ++Index)
		{
			const FVector2D& Low = Keys[Index - 1];
			const FVector2D& High = Keys[Index];
			if (X <= High.X)
			{
				// For X = 900 between the default keys at 720 and 1080, Alpha is 0.5 and the scale
				// 0.833.
				const double Alpha = High.X > Low.X ? (X - Low.X) / (High.X - Low.X) : 1.0;
				return float(Low.Y + (High.Y - Low.Y) * Alpha);
			}
		}
		return float(Keys.Last().Y);
	}
}

float UUserInterfaceSettings::GetDPIScaleBasedOnSize(FIntPoint Size) const
{
	float Scale = 1.0f;
	switch (UIScaleRule)
	{
	case EUIScalingRule::ShortestSide: Scale = EvaluateCurve(UIScaleCurveKeys, float(FMath::Min(Size.X, Size.Y))); break;
	case EUIScalingRule::LongestSide: Scale = EvaluateCurve(UIScaleCurveKeys, float(FMath::Max(Size.X, Size.Y))); break;
	case EUIScalingRule::Horizontal: Scale = EvaluateCurve(UIScaleCurveKeys, float(Size.X)); break;
	case EUIScalingRule::Vertical: Scale = EvaluateCurve(UIScaleCurveKeys, float(Size.Y)); break;
	case EUIScalingRule::ScaleToFit:
		if (DesignScreenSize.X > 0 && DesignScreenSize.Y > 0)
		{
			// The tighter axis decides: a 1280 by 1080 viewport for a 1920 by 1080 design gives
			// min(0.667, 1) = 0.667.
			Scale = FMath::Min(float(Size.X) / float(DesignScreenSize.X), float(Size.Y) / float(DesignScreenSize.Y));
		}
		break;
	case EUIScalingRule::Custom: break;
	}
	// The floor keeps the scale above zero, even for an empty viewport.
	return FMath::Max(Scale * ApplicationScale, 0.01f);
}
