// The menus' colour functions: sRGB decoding, fades with transparent ends, linear-light mixing and
// the worst-case contrast of translucent colours.
#pragma once

#include "CoreMinimal.h"

namespace ZQColor
{
	// The channels and alpha clamped to 0..1, then red, green and blue decoded with the sRGB
	// transfer function (IEC 61966-2-1); alpha is kept.
	FLinearColor SRGBToLinear(const FLinearColor& Color);
	// Red, green and blue as sRGB-encoded channels decoded to linear light; alpha copied.
	FLinearColor FromGamma(float R, float G, float B, float A);
	// The same transfer function without the clamp, for effect colours that may run past 1.
	FLinearColor SRGBToLinearUnclamped(const FLinearColor& Color);

	// One sRGB channel of each colour decoded to linear light, mixed at T, clamped to 0..1 and
	// encoded back to sRGB.
	float MixSRGB(float A, float B, float T);

	// One linear channel, A * T + B * (1 - T); with bPerceptual both are encoded to sRGB first, mixed,
	// clamped to 0..1 and decoded back.
	float BlendChannel(float A, float B, float T, bool bPerceptual);

	// The WCAG contrast ratio of two linear colours by their luminance, channels clamped to 0..1:
	// 1 for equal luminances, 21 for white against black.
	float ContrastRatio(const FLinearColor& A, const FLinearColor& B);

	// A to B at T (A at or below 0, B at or above 1). A transparent end takes the other end's colour,
	// so a fade in or out keeps its hue instead of passing through black.
	FLinearColor Lerp(const FLinearColor& A, const FLinearColor& B, float T);

	// The lowest contrast ratio of the foreground over the background over any grey, blended both
	// in sRGB and in linear light: 1 for equal colours, 21 at most.
	float MinContrast(const FLinearColor& Foreground, const FLinearColor& Background);
}
