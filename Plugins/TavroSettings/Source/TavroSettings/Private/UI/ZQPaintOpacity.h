// The opacity Slate hands down to the paint box that is painting: every paint primitive multiplies
// its colours by it, so a painted box fades with the widgets around it.
#pragma once

#include "CoreMinimal.h"

namespace ZQPaint
{
	// 1 outside a paint box's paint.
	float GetInheritedOpacity();
	// The colour with its alpha times the inherited opacity.
	FLinearColor WithInheritedOpacity(const FLinearColor& Color);

	// Sets the inherited opacity for one paint and puts the previous one back; game thread only.
	class FInheritedOpacityScope
	{
	public:
		explicit FInheritedOpacityScope(float Opacity);
		~FInheritedOpacityScope();
		FInheritedOpacityScope(const FInheritedOpacityScope&) = delete;
		FInheritedOpacityScope& operator=(const FInheritedOpacityScope&) = delete;

	private:
		float Previous;
	};
}
