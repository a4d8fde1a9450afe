/*
 * Implements rounding, interpolation, global random numbers and colour conversion. The random
 * functions draw from two process-wide streams behind one mutex, and the range helpers are built
 * on FRand, so they advance the same stream as Rand. Colours pass between 8-bit and float form
 * through a decoding table one way and a gamma curve plus a quantising step the other. HSV colours
 * reuse FLinearColor, with hue in degrees in R, saturation in G and value in B. The string parsers
 * fill the colour even when they report failure.
 */
#include "Math/Color.h"
#include "Math/RandomStream.h"
#include "Math/UnrealMathUtility.h"

#include <cmath>
#include <mutex>

namespace
{
	// Both streams start from seed 0, so the sequences repeat from run to run until RandInit or
	// SRandInit is called. Reseeding one leaves the other untouched.
	struct FGlobalRandom
	{
		std::mutex Mutex;
		FRandomStream Rand{0};
		FRandomStream SRand{0};
	};

	FGlobalRandom& GetGlobalRandom()
	{
		static FGlobalRandom Random;
		return Random;
	}

	template <typename T>
	T RoundHalfToEvenImpl(T F)
	{
		const T Floor = std::floor(F);
		const T Diff = F - Floor;
		if (Diff > T(0.5))
		{
			return Floor + T(1);
		}
		if (Diff < T(0.5))
		{
			return Floor;
		}
		// Only an exact half gets here, and the even neighbour wins: 2.5 gives 2 and 3.5 gives 4.
		// For -2.5 the floor is -3, whose remainder is not zero, so the result is -2.
		return std::fmod(Floor, T(2)) == T(0) ? Floor : Floor + T(1);
	}

	// Rounds to the nearest whole number; an exact half goes away from zero or towards it.
	template <typename T>
	T RoundHalfImpl(T F, bool bHalfAwayFromZero)
	{
		const T Truncated = std::trunc(F);
		const T Diff = std::fabs(F - Truncated);
		// The two modes differ only at an exact half: -2.5 truncates to -2 with a difference of
		// 0.5, giving -3 away from zero and -2 towards it.
		const bool bAway = bHalfAwayFromZero ? Diff >= T(0.5) : Diff > T(0.5);
		return bAway ? Truncated + (F < T(0) ? T(-1) : T(1)) : Truncated;
	}
}

float FMath::RoundHalfToEven(float F)
{
	return RoundHalfToEvenImpl(F);
}
double FMath::RoundHalfToEven(double F)
{
	return RoundHalfToEvenImpl(F);
}
float FMath::RoundHalfFromZero(float F)
{
	return RoundHalfImpl(F, true);
}
double FMath::RoundHalfFromZero(double F)
{
	return RoundHalfImpl(F, true);
}
float FMath::RoundHalfToZero(float F)
{
	return RoundHalfImpl(F, false);
}
double FMath::RoundHalfToZero(double F)
{
	return RoundHalfImpl(F, false);
}

float FMath::FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
{
	// A speed of zero or less means no smoothing, so the value jumps straight to the target.
	if (InterpSpeed <= 0.0f)
	{
		return Target;
	}
	const float Dist = Target - Current;
	if (Dist * Dist < UE_SMALL_NUMBER)
	{
		return Target;
	}
	// Moves by a share of the remaining distance, so the motion slows as it closes in: from 0 to
	// 10 with a delta of 0.1 and speed 5 the share is 0.5 and the result 5. The clamp stops a long
	// frame from overshooting.
	const float DeltaMove = Dist * Clamp(DeltaTime * InterpSpeed, 0.0f, 1.0f);
	return Current + DeltaMove;
}

float FMath::FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed)
{
	const float Dist = Target - Current;
	if (Dist * Dist < UE_SMALL_NUMBER)
	{
		return Target;
	}
	const float Step = InterpSpeed * DeltaTime;
	// The step is a fixed distance rather than a share, and a last short distance is taken whole
	// so the target is not passed. Unlike FInterpTo, a speed of zero leaves the value where it is.
	return Current + Clamp(Dist, -Step, Step);
}

void FMath::RandInit(int32 Seed)
{
	FGlobalRandom& Random = GetGlobalRandom();
	std::lock_guard<std::mutex> Lock(Random.Mutex);
	Random.Rand.Initialize(Seed);
}

void FMath::SRandInit(int32 Seed)
{
	FGlobalRandom& Random = GetGlobalRandom();
	std::lock_guard<std::mutex> Lock(Random.Mutex);
	Random.SRand.Initialize(Seed);
}

int32 FMath::Rand()
{
	FGlobalRandom& Random = GetGlobalRandom();
	std::lock_guard<std::mutex> Lock(Random.Mutex);
	// The mask keeps the low 15 bits, so the result lies in 0 to 32767.
	return int32(Random.Rand.GetUnsignedInt() & 0x7fff);
}

float FMath::FRand()
{
	FGlobalRandom& Random = GetGlobalRandom();
	std::lock_guard<std::mutex> Lock(Random.Mutex);
	return Random.Rand.GetFraction();
}

float FMath::SRand()
{
	FGlobalRandom& Random = GetGlobalRandom();
	std::lock_guard<std::mutex> Lock(Random.Mutex);
	return Random.SRand.GetFraction();
}

int32 FMath::RandHelper(int32 A)
{
	// Min keeps the result below A even if the float product rounds up to A. A count of zero or
	// less gives 0 without drawing from the stream.
	return A > 0 ? Min(TruncToInt(FRand() * float(A)), A - 1) : 0;
}

int32 FMath::RandRange(int32 MinValue, int32 MaxValue)
{
	// Both ends are included: for 0 and 1 the helper gets a count of 2 and returns 0 or 1. If
	// MaxValue is below MinValue, the result is MinValue.
	return MinValue + RandHelper(MaxValue - MinValue + 1);
}

float FMath::FRandRange(float MinValue, float MaxValue)
{
	return MinValue + (MaxValue - MinValue) * FRand();
}

double FMath::FRandRange(double MinValue, double MaxValue)
{
	return MinValue + (MaxValue - MinValue) * double(FRand());
}

bool FMath::RandBool()
{
	return RandRange(0, 1) == 1;
}

void FRandomStream::GenerateNewSeed()
{
	// The seed comes from the global stream, so this advances it and RandInit makes the new seed
	// repeatable.
	Initialize(FMath::Rand());
}

namespace
{
	float LinearToSRGB(float Linear)
	{
		Linear = FMath::Clamp(Linear, 0.0f, 1.0f);
		// The curve is straight near black and a power above that; linear 0.5 encodes to about
		// 0.735.
		return Linear <= 0.0031308f ? Linear * 12.92f : std::pow(Linear, 1.0f / 2.4f) * 1.055f - 0.055f;
	}

	struct FSRGBTable
	{
		FSRGBTable()
		{
			for (int32 Index = 0; Index < 256; ++Index)
			{
				const double C = Index / 255.0;
				Values[Index] = float(C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4));
			}
		}
		float Values[256];
	};

	const FSRGBTable& GetSRGBTable()
	{
		// Built on the first call, so colours converted during static initialisation elsewhere
		// still find a filled table.
		static const FSRGBTable Table;
		return Table;
	}

	uint8 QuantizeChannel(float Value)
	{
		// Scaling by just under 256 gives the 256 levels nearly equal shares of the range while
		// 1.0 still lands on 255. An input of 0.5 gives 127.
		return uint8(FMath::Clamp(FMath::FloorToInt(Value * 255.999f), 0, 255));
	}
}

const FLinearColor FLinearColor::White(1.0f, 1.0f, 1.0f);
// Half intensity in linear terms, so ToFColor with bSRGB set turns it into 188 rather than a
// middle byte value.
const FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
const FLinearColor FLinearColor::Black(0.0f, 0.0f, 0.0f);
const FLinearColor FLinearColor::Transparent(0.0f, 0.0f, 0.0f, 0.0f);
const FLinearColor FLinearColor::Red(1.0f, 0.0f, 0.0f);
const FLinearColor FLinearColor::Green(0.0f, 1.0f, 0.0f);
const FLinearColor FLinearColor::Blue(0.0f, 0.0f, 1.0f);
const FLinearColor FLinearColor::Yellow(1.0f, 1.0f, 0.0f);

const FColor FColor::White(255, 255, 255);
const FColor FColor::Black(0, 0, 0);
const FColor FColor::Transparent(0, 0, 0, 0);
const FColor FColor::Red(255, 0, 0);
const FColor FColor::Green(0, 255, 0);
const FColor FColor::Blue(0, 0, 255);
const FColor FColor::Yellow(255, 255, 0);

float FLinearColor::SRGBToLinear(uint8 Channel)
{
	return GetSRGBTable().Values[Channel];
}

// Alpha is coverage rather than light, so it is only scaled and skips the sRGB table.
FLinearColor::FLinearColor(const FColor& Color)
	: R(SRGBToLinear(Color.R)), G(SRGBToLinear(Color.G)), B(SRGBToLinear(Color.B)), A(Color.A / 255.0f)
{
}

FLinearColor FLinearColor::FromSRGBColor(const FColor& Color)
{
	return FLinearColor(Color);
}

FLinearColor FLinearColor::FromPow22Color(const FColor& Color)
{
	return FLinearColor(std::pow(Color.R / 255.0f, 2.2f), std::pow(Color.G / 255.0f, 2.2f), std::pow(Color.B / 255.0f, 2.2f), Color.A / 255.0f);
}

FColor FLinearColor::ToFColor(const bool bSRGB) const
{
	const float FloatR = bSRGB ? LinearToSRGB(R) : FMath::Clamp(R, 0.0f, 1.0f);
	const float FloatG = bSRGB ? LinearToSRGB(G) : FMath::Clamp(G, 0.0f, 1.0f);
	const float FloatB = bSRGB ? LinearToSRGB(B) : FMath::Clamp(B, 0.0f, 1.0f);
	const float FloatA = FMath::Clamp(A, 0.0f, 1.0f);
	return FColor(QuantizeChannel(FloatR), QuantizeChannel(FloatG), QuantizeChannel(FloatB), QuantizeChannel(FloatA));
}

FColor FLinearColor::ToFColorSRGB() const
{
	// Rounds to the nearest level where ToFColor takes the floor, so an encoded 0.5 becomes 128
	// here and 127 there.
	const auto Round = [](float Value) { return uint8(FMath::Clamp(FMath::RoundToInt(Value * 255.0f), 0, 255)); };
	return FColor(Round(LinearToSRGB(R)), Round(LinearToSRGB(G)), Round(LinearToSRGB(B)), Round(FMath::Clamp(A, 0.0f, 1.0f)));
}

FColor FLinearColor::QuantizeRound() const
{
	const auto Round = [](float Value) { return uint8(FMath::Clamp(FMath::RoundToInt(Value * 255.0f), 0, 255)); };
	return FColor(Round(R), Round(G), Round(B), Round(A));
}

FColor FLinearColor::Quantize() const
{
	// Drops the fraction, so 0.5 gives 127 where QuantizeRound gives 128. Neither applies a gamma
	// curve.
	const auto Truncate = [](float Value) { return uint8(FMath::Clamp(FMath::TruncToInt(Value * 255.0f), 0, 255)); };
	return FColor(Truncate(R), Truncate(G), Truncate(B), Truncate(A));
}

FLinearColor FLinearColor::LinearRGBToHSV() const
{
	const float RGBMin = FMath::Min3(R, G, B);
	const float RGBMax = FMath::Max3(R, G, B);
	const float RGBRange = RGBMax - RGBMin;
	// Greys have no hue and get 0, which also avoids dividing by a zero range. When red is largest
	// the angle can be negative, so a full turn is added: (1, 0, 0.5) gives -30 and then 330.
	const float Hue = RGBMax == RGBMin ? 0.0f
		: RGBMax == R ? std::fmod((((G - B) / RGBRange) * 60.0f) + 360.0f, 360.0f)
		: RGBMax == G ? (((B - R) / RGBRange) * 60.0f) + 120.0f
		: (((R - G) / RGBRange) * 60.0f) + 240.0f;
	const float Saturation = RGBMax == 0.0f ? 0.0f : RGBRange / RGBMax;
	return FLinearColor(Hue, Saturation, RGBMax, A);
}

FLinearColor FLinearColor::HSVToLinearRGB() const
{
	const float Hue = R;
	const float Saturation = G;
	const float Value = B;
	const float HDiv60 = Hue / 60.0f;
	const float HDiv60Floor = std::floor(HDiv60);
	const float HDiv60Fraction = HDiv60 - HDiv60Floor;
	// The entries are the largest channel, the smallest, one falling across the 60-degree sector
	// and one rising. Hue 330 with full saturation and value has fraction 0.5 and gives 1, 0, 0.5,
	// 0.5; sector 5 picks entries 0, 1 and 2, which is (1, 0, 0.5) again.
	const float RGBValues[4] = {Value, Value * (1.0f - Saturation), Value * (1.0f - (HDiv60Fraction * Saturation)), Value * (1.0f - ((1.0f - HDiv60Fraction) * Saturation))};
	static const uint32 RGBSwizzle[6][3] = {{0, 3, 1}, {2, 0, 1}, {1, 0, 3}, {1, 2, 0}, {3, 1, 0}, {0, 1, 2}};
	// The modulo sends a hue of 360 back to the first sector. The unsigned cast needs a hue that
	// is not negative.
	const uint32 SwizzleIndex = uint32(HDiv60Floor) % 6;
	return FLinearColor(RGBValues[RGBSwizzle[SwizzleIndex][0]], RGBValues[RGBSwizzle[SwizzleIndex][1]], RGBValues[RGBSwizzle[SwizzleIndex][2]], A);
}

FLinearColor FLinearColor::MakeFromHSV8(uint8 H, uint8 S, uint8 V)
{
	return FLinearColor(H * 360.0f / 255.0f, S / 255.0f, V / 255.0f).HSVToLinearRGB();
}

FLinearColor FLinearColor::LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress)
{
	const FLinearColor FromHSV = From.LinearRGBToHSV();
	const FLinearColor ToHSV = To.LinearRGBToHSV();
	float FromHue = FromHSV.R;
	float ToHue = ToHSV.R;
	// Takes the shorter way round the hue circle: from 350 to 10 the target becomes 370, and
	// halfway is 360, which wraps to 0.
	if (FMath::Abs(FromHue - ToHue) > 180.0f)
	{
		if (ToHue > FromHue)
		{
			FromHue += 360.0f;
		}
		else
		{
			ToHue += 360.0f;
		}
	}
	float NewHue = FMath::Lerp(FromHue, ToHue, Progress);
	NewHue = std::fmod(NewHue, 360.0f);
	// Progress outside 0 to 1 can push the hue below zero, which HSVToLinearRGB cannot take.
	if (NewHue < 0.0f)
	{
		NewHue += 360.0f;
	}
	const float NewSaturation = FMath::Lerp(FromHSV.G, ToHSV.G, Progress);
	const float NewValue = FMath::Lerp(FromHSV.B, ToHSV.B, Progress);
	FLinearColor Interpolated = FLinearColor(NewHue, NewSaturation, NewValue).HSVToLinearRGB();
	Interpolated.A = FMath::Lerp(From.A, To.A, Progress);
	return Interpolated;
}

FLinearColor FLinearColor::Desaturate(float Desaturation) const
{
	const float Lum = ComputeLuminance();
	// The grey target has alpha 0, so alpha shrinks along with the colour as Desaturation rises.
	return FMath::Lerp(*this, FLinearColor(Lum, Lum, Lum, 0.0f), Desaturation);
}

FString FLinearColor::ToString() const
{
	return FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), double(R), double(G), double(B), double(A));
}

namespace
{
	bool ReadChannel(const FString& Source, const TCHAR* Key, float& OutValue)
	{
		const int32 Index = Source.Find(Key, ESearchCase::IgnoreCase);
		if (Index == INDEX_NONE)
		{
			return false;
		}
		// Parsing starts right after the key and stops at the first character that is not part of
		// a number. A missing key leaves OutValue as it was.
		OutValue = FCString::Atof(*Source + Index + FCString::Strlen(Key));
		return true;
	}
}

bool FLinearColor::InitFromString(const FString& Source)
{
	R = G = B = 0.0f;
	A = 1.0f;
	// Reading stops at the first missing channel: "R=1,B=1" returns false with R at 1 and both G
	// and B still 0. Alpha is optional and does not affect the result.
	const bool bSuccessful = ReadChannel(Source, TEXT("R="), R) && ReadChannel(Source, TEXT("G="), G) && ReadChannel(Source, TEXT("B="), B);
	ReadChannel(Source, TEXT("A="), A);
	return bSuccessful;
}

FColor FColor::FromHex(const FString& HexString)
{
	const int32 StartIndex = (!HexString.IsEmpty() && HexString[0] == TEXT('#')) ? 1 : 0;
	const int32 Length = HexString.Len() - StartIndex;
	const auto Nibble = [&HexString, StartIndex](int32 Offset) { return FParseHexDigit(HexString[StartIndex + Offset]); };
	if (Length == 3)
	{
		// Each digit is doubled, so F80 means FF8800.
		const uint8 R = Nibble(0);
		const uint8 G = Nibble(1);
		const uint8 B = Nibble(2);
		return FColor(uint8((R << 4) + R), uint8((G << 4) + G), uint8((B << 4) + B), 255);
	}
	if (Length == 6)
	{
		return FColor(uint8((Nibble(0) << 4) + Nibble(1)), uint8((Nibble(2) << 4) + Nibble(3)), uint8((Nibble(4) << 4) + Nibble(5)), 255);
	}
	if (Length == 8)
	{
		// Alpha comes last, the same order ToHex writes. Any length other than 3, 6 or 8 ends in
		// transparent black.
		return FColor(uint8((Nibble(0) << 4) + Nibble(1)), uint8((Nibble(2) << 4) + Nibble(3)), uint8((Nibble(4) << 4) + Nibble(5)), uint8((Nibble(6) << 4) + Nibble(7)));
	}
	return FColor(0, 0, 0, 0);
}

FString FColor::ToHex() const
{
	return FString::Printf(TEXT("%02X%02X%02X%02X"), R, G, B, A);
}

FString FColor::ToString() const
{
	return FString::Printf(TEXT("(R=%i,G=%i,B=%i,A=%i)"), R, G, B, A);
}

bool FColor::InitFromString(const FString& Source)
{
	FLinearColor Parsed;
	const bool bSuccessful = Parsed.InitFromString(Source);
	// Channels are read as byte values rather than fractions, with no gamma step; 300 is clamped
	// to 255.
	R = uint8(FMath::Clamp(FMath::RoundToInt(Parsed.R), 0, 255));
	G = uint8(FMath::Clamp(FMath::RoundToInt(Parsed.G), 0, 255));
	B = uint8(FMath::Clamp(FMath::RoundToInt(Parsed.B), 0, 255));
	A = uint8(FMath::Clamp(FMath::RoundToInt(Parsed.A), 0, 255));
	return bSuccessful;
}
