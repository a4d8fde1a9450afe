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

	// One linear channel of Top laid over Bottom at Alpha, mixed as sRGB-encoded values or in linear light.
	float BlendContrastChannel(float Bottom, float Top, float Alpha, bool bEncoded)
	{
		if (!bEncoded)
		{
			return (1.0f - Alpha) * Bottom + Alpha * Top;
		}
		const float Mixed = (1.0f - Alpha) * EncodeSRGBChannel(ClampColorChannel(Bottom)) + Alpha * EncodeSRGBChannel(ClampColorChannel(Top));
		return DecodeSRGBChannel(ClampColorChannel(Mixed));
	}

	FLinearColor BlendContrastLayer(const FLinearColor& Bottom, const FLinearColor& Top, bool bEncoded)
	{
		const float Alpha = ClampColorChannel(Top.A);
		return FLinearColor(BlendContrastChannel(Bottom.R, Top.R, Alpha, bEncoded), BlendContrastChannel(Bottom.G, Top.G, Alpha, bEncoded), BlendContrastChannel(Bottom.B, Top.B, Alpha, bEncoded), 1.0f);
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
				const float UnderLuminance = ContrastLuminance(Under);
				const float OverLuminance = ContrastLuminance(Over);
				const float Ratio = (FMath::Max(UnderLuminance, OverLuminance) + 0.05f) / (FMath::Min(UnderLuminance, OverLuminance) + 0.05f);
				Worst = FMath::Min(Worst, Ratio);
			}
		}
		return Worst;
	}
}
