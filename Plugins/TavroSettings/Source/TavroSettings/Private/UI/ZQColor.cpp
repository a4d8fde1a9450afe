// The menus' colour functions: sRGB decoding, fades with transparent ends, linear-light mixing and
// the worst-case contrast of translucent colours.
#include "UI/ZQColor.h"

#include <cmath>

namespace
{
	constexpr float FadeTransparentAlpha = 0.001f;
	constexpr int32 ContrastGreySteps = 32;

	float DecodeSRGBChannel(float Encoded)
	{
		return Encoded <= 0.04045f ? Encoded / 12.92f : std::pow((Encoded + 0.055f) / 1.055f, 2.4f);
	}

	float EncodeSRGBChannel(float Linear)
	{
		return Linear <= 0.0031308f ? Linear * 12.92f : 1.055f * std::pow(Linear, 1.0f / 2.4f) - 0.055f;
	}

	float ClampColorChannel(float Value)
	{
		return FMath::Clamp(Value, 0.0f, 1.0f);
	}

	// Top laid over Bottom at Top's alpha, each channel mixed as sRGB-encoded values or in linear light.
	FLinearColor BlendContrastLayer(const FLinearColor& Bottom, const FLinearColor& Top, bool bEncoded)
	{
		const float Alpha = ClampColorChannel(Top.A);
		return FLinearColor(ZQColor::BlendChannel(Top.R, Bottom.R, Alpha, bEncoded), ZQColor::BlendChannel(Top.G, Bottom.G, Alpha, bEncoded),
			ZQColor::BlendChannel(Top.B, Bottom.B, Alpha, bEncoded), 1.0f);
	}

	float ContrastLuminance(const FLinearColor& Color)
	{
		return 0.2126f * ClampColorChannel(Color.R) + 0.7152f * ClampColorChannel(Color.G) + 0.0722f * ClampColorChannel(Color.B);
	}
}

namespace ZQColor
{
	FLinearColor SRGBToLinear(const FLinearColor& Color)
	{
		return FLinearColor(DecodeSRGBChannel(ClampColorChannel(Color.R)), DecodeSRGBChannel(ClampColorChannel(Color.G)), DecodeSRGBChannel(ClampColorChannel(Color.B)), ClampColorChannel(Color.A));
	}

	FLinearColor FromGamma(float R, float G, float B, float A)
	{
		return FLinearColor(DecodeSRGBChannel(R), DecodeSRGBChannel(G), DecodeSRGBChannel(B), A);
	}

	FLinearColor SRGBToLinearUnclamped(const FLinearColor& Color)
	{
		return FLinearColor(DecodeSRGBChannel(Color.R), DecodeSRGBChannel(Color.G), DecodeSRGBChannel(Color.B), Color.A);
	}

	float MixSRGB(float A, float B, float T)
	{
		const float LinearA = DecodeSRGBChannel(ClampColorChannel(A));
		const float LinearB = DecodeSRGBChannel(ClampColorChannel(B));
		return EncodeSRGBChannel(ClampColorChannel(LinearA + (LinearB - LinearA) * T));
	}

	float BlendChannel(float A, float B, float T, bool bPerceptual)
	{
		if (!bPerceptual)
		{
			return A * T + B * (1.0f - T);
		}
		const float Mixed = EncodeSRGBChannel(ClampColorChannel(A)) * T + EncodeSRGBChannel(ClampColorChannel(B)) * (1.0f - T);
		return DecodeSRGBChannel(ClampColorChannel(Mixed));
	}

	float ContrastRatio(const FLinearColor& A, const FLinearColor& B)
	{
		const float LuminanceA = ContrastLuminance(A);
		const float LuminanceB = ContrastLuminance(B);
		return (FMath::Max(LuminanceA, LuminanceB) + 0.05f) / (FMath::Min(LuminanceA, LuminanceB) + 0.05f);
	}

	FLinearColor Lerp(const FLinearColor& A, const FLinearColor& B, float T)
	{
		if (T <= 0.0f)
		{
			return A;
		}
		if (T >= 1.0f)
		{
			return B;
		}
		FLinearColor From = A;
		FLinearColor To = B;
		if (A.A > FadeTransparentAlpha && B.A <= FadeTransparentAlpha)
		{
			To = A.CopyWithNewOpacity(0.0f);
		}
		else if (A.A <= FadeTransparentAlpha)
		{
			From = B.CopyWithNewOpacity(0.0f);
		}
		return From + (To - From) * T;
	}

	float MinContrast(const FLinearColor& Foreground, const FLinearColor& Background)
	{
		float Worst = 21.0f;
		for (int32 Step = 0; Step <= ContrastGreySteps; ++Step)
		{
			const float Grey = DecodeSRGBChannel(float(Step) / float(ContrastGreySteps));
			const FLinearColor GreyColor(Grey, Grey, Grey, 1.0f);
			for (const bool bEncoded : {true, false})
			{
				const FLinearColor Under = BlendContrastLayer(GreyColor, Background, bEncoded);
				const FLinearColor Over = BlendContrastLayer(Under, Foreground, bEncoded);
				Worst = FMath::Min(Worst, ContrastRatio(Under, Over));
			}
		}
		return Worst;
	}
}
