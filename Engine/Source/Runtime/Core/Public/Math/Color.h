// Mirrors the engine's Math/Color.h: FLinearColor, FColor.
#pragma once

#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

// Holds colours in two forms and converts between them: FLinearColor keeps four floats for
// arithmetic, and FColor keeps four bytes for storage, packing and hex text. A byte colour becomes
// linear through the converting constructor or a From function, is added, scaled or blended there,
// and goes back to bytes through ToFColor or one of the Quantize functions. The float operators
// don't clamp, so values may leave 0 to 1 until GetClamped is called. FColor is declared ahead of
// its definition because the signatures of FLinearColor name it.
struct FColor;

enum class EGammaSpace : uint8
{
	Linear,
	Pow22,
	sRGB,
	Invalid
};

// A colour in linear space with floating-point channels.
struct FLinearColor
{
	float R = 0.0f;
	float G = 0.0f;
	float B = 0.0f;
	float A = 0.0f;

	constexpr FLinearColor() = default;
	// The body is empty, so the member defaults apply and the result is the same all-zero colour
	// as the default constructor gives.
	explicit constexpr FLinearColor(EForceInit) {}
	// Alpha defaults to opaque here but to 0 in the default constructor: FLinearColor(0, 0, 0) is
	// opaque black, FLinearColor() is transparent black.
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	// Converts an 8-bit sRGB colour to linear space.
	FLinearColor(const FColor& Color);

	static FLinearColor FromSRGBColor(const FColor& Color);
	static FLinearColor FromPow22Color(const FColor& Color);
	// Converts the 8-bit channel value of an sRGB colour to linear space, by the engine's table.
	static float SRGBToLinear(uint8 Channel);

	// To 8-bit; with bSRGB the channels are first converted to sRGB.
	FColor ToFColor(const bool bSRGB) const;
	FColor ToFColorSRGB() const;
	FColor QuantizeRound() const;
	FColor Quantize() const;

	FLinearColor LinearRGBToHSV() const;
	FLinearColor HSVToLinearRGB() const;
	static FLinearColor MakeFromHSV8(uint8 H, uint8 S, uint8 V);
	static FLinearColor LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress);

	// The arithmetic operators treat alpha like the other channels: adding two opaque colours
	// gives A = 2, and scaling one by 0.5 gives A = 0.5. Use CopyWithNewOpacity to set alpha back
	// afterwards.
	constexpr FLinearColor operator+(const FLinearColor& C) const { return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A); }
	constexpr FLinearColor operator-(const FLinearColor& C) const { return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A); }
	constexpr FLinearColor operator*(const FLinearColor& C) const { return FLinearColor(R * C.R, G * C.G, B * C.B, A * C.A); }
	constexpr FLinearColor operator*(float Scalar) const { return FLinearColor(R * Scalar, G * Scalar, B * Scalar, A * Scalar); }
	constexpr FLinearColor operator/(float Scalar) const { return FLinearColor(R / Scalar, G / Scalar, B / Scalar, A / Scalar); }
	FLinearColor& operator+=(const FLinearColor& C) { R += C.R; G += C.G; B += C.B; A += C.A; return *this; }
	FLinearColor& operator*=(const FLinearColor& C) { R *= C.R; G *= C.G; B *= C.B; A *= C.A; return *this; }
	FLinearColor& operator*=(float Scalar) { R *= Scalar; G *= Scalar; B *= Scalar; A *= Scalar; return *this; }
	// Exact comparison, so two results that differ only by rounding are unequal; Equals takes a
	// tolerance.
	constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	// Indexes 0, 1 and 2 pick R, G and B; every other value, negative ones included, picks A.
	float& Component(int32 Index) { return Index == 0 ? R : (Index == 1 ? G : (Index == 2 ? B : A)); }
	float Component(int32 Index) const { return Index == 0 ? R : (Index == 1 ? G : (Index == 2 ? B : A)); }

	// The comparison is strict, so a Tolerance of 0 makes even identical colours unequal. Alpha
	// has to match too.
	bool Equals(const FLinearColor& C, float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(R - C.R) < Tolerance && FMath::Abs(G - C.G) < Tolerance && FMath::Abs(B - C.B) < Tolerance && FMath::Abs(A - C.A) < Tolerance;
	}
	FLinearColor CopyWithNewOpacity(float NewOpacity) const { return FLinearColor(R, G, B, NewOpacity); }
	// Alpha is clamped to the same limits as the colour channels.
	FLinearColor GetClamped(float InMin = 0.0f, float InMax = 1.0f) const
	{
		return FLinearColor(FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax), FMath::Clamp(A, InMin, InMax));
	}
	FLinearColor Desaturate(float Desaturation) const;
	// The weights add up to 1, so a grey keeps its own value; pure red gives 0.3. Alpha has no
	// part in it.
	float ComputeLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
	// Repeats the sum of ComputeLuminance, so a change to the weights has to be made in both to
	// keep them equal.
	float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
	// Alpha counts as well: an opaque colour whose other channels are at most 1 returns 1. The
	// same holds for GetMin.
	float GetMax() const { return FMath::Max(FMath::Max(FMath::Max(R, G), B), A); }
	float GetMin() const { return FMath::Min(FMath::Min(FMath::Min(R, G), B), A); }
	// Compares squares with 1e-4, so each channel must be within about 0.01 of zero, on either
	// side. Alpha is ignored.
	bool IsAlmostBlack() const { return R * R < UE_KINDA_SMALL_NUMBER && G * G < UE_KINDA_SMALL_NUMBER && B * B < UE_KINDA_SMALL_NUMBER; }
	FString ToString() const;
	bool InitFromString(const FString& Source);

	// Euclidean distance over four channels, so opaque and transparent black are 1 apart.
	static float Dist(const FLinearColor& V1, const FLinearColor& V2)
	{
		return FMath::Sqrt(FMath::Square(V2.R - V1.R) + FMath::Square(V2.G - V1.G) + FMath::Square(V2.B - V1.B) + FMath::Square(V2.A - V1.A));
	}

	friend constexpr FLinearColor operator*(float Scalar, const FLinearColor& Color) { return Color * Scalar; }
	friend uint32 GetTypeHash(const FLinearColor& Color)
	{
		return HashCombine(HashCombine(GetTypeHash(Color.R), GetTypeHash(Color.G)), HashCombine(GetTypeHash(Color.B), GetTypeHash(Color.A)));
	}

	static const FLinearColor White;
	static const FLinearColor Gray;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;
};

// An 8-bit sRGB colour, laid out B, G, R, A as on the engine's little-endian platforms.
struct FColor
{
	// The order of these fields is the byte order in memory. The initialiser lists below follow
	// it, while the constructor parameters start with red.
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	constexpr FColor() = default;
	explicit constexpr FColor(EForceInit) {}
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
	// Unpacks 0xAARRGGBB, the inverse of ToPackedARGB: 0xFF102030 gives A = 255, R = 16, G = 32, B
	// = 48.
	explicit constexpr FColor(uint32 InColor)
		: B(uint8(InColor & 0xff)), G(uint8((InColor >> 8) & 0xff)), R(uint8((InColor >> 16) & 0xff)), A(uint8((InColor >> 24) & 0xff))
	{
	}

	// "RGB", "RRGGBB" or "RRGGBBAA", with or without a leading "#"; anything else gives transparent black.
	static FColor FromHex(const FString& HexString);
	// "RRGGBBAA".
	FString ToHex() const;
	FString ToString() const;
	bool InitFromString(const FString& Source);
	// Only divides by 255 and applies no sRGB curve, so 128 becomes about 0.502. The FLinearColor
	// constructor is the one that converts.
	FLinearColor ReinterpretAsLinear() const { return FLinearColor(R / 255.0f, G / 255.0f, B / 255.0f, A / 255.0f); }

	// The packed names list the channels from the highest byte to the lowest: opaque red is
	// 0xFFFF0000 here and 0xFF0000FF from ToPackedABGR. Each byte is widened to uint32 first,
	// because a uint8 would be promoted to signed int and a shift by 24 could reach the sign bit.
	constexpr uint32 ToPackedARGB() const { return (uint32(A) << 24) | (uint32(R) << 16) | (uint32(G) << 8) | uint32(B); }
	constexpr uint32 ToPackedABGR() const { return (uint32(A) << 24) | (uint32(B) << 16) | (uint32(G) << 8) | uint32(R); }
	constexpr uint32 ToPackedRGBA() const { return (uint32(R) << 24) | (uint32(G) << 16) | (uint32(B) << 8) | uint32(A); }
	constexpr uint32 ToPackedBGRA() const { return (uint32(B) << 24) | (uint32(G) << 16) | (uint32(R) << 8) | uint32(A); }
	constexpr uint32 DWColor() const { return ToPackedARGB(); }
	FColor WithAlpha(uint8 Alpha) const { return FColor(R, G, B, Alpha); }

	constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	// The packed value holds all four channels, so two different colours never share a hash.
	friend uint32 GetTypeHash(const FColor& Color) { return Color.DWColor(); }

	static const FColor White;
	static const FColor Black;
	static const FColor Transparent;
	static const FColor Red;
	static const FColor Green;
	static const FColor Blue;
	static const FColor Yellow;
};
