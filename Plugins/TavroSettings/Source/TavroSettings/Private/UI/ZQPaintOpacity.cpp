// The opacity Slate hands down to the paint box that is painting.
#include "UI/ZQPaintOpacity.h"

namespace
{
	// Paint runs on the game thread, one paint box at a time; nested boxes restore it.
	float GInheritedPaintOpacity = 1.0f;
}

float ZQPaint::GetInheritedOpacity()
{
	return GInheritedPaintOpacity;
}

FLinearColor ZQPaint::WithInheritedOpacity(const FLinearColor& Color)
{
	FLinearColor Out = Color;
	Out.A *= GInheritedPaintOpacity;
	return Out;
}

ZQPaint::FInheritedOpacityScope::FInheritedOpacityScope(float Opacity) : Previous(GInheritedPaintOpacity)
{
	GInheritedPaintOpacity = FMath::Clamp(FMath::IsFinite(Opacity) ? Opacity : 1.0f, 0.0f, 1.0f);
}

ZQPaint::FInheritedOpacityScope::~FInheritedOpacityScope()
{
	GInheritedPaintOpacity = Previous;
}
