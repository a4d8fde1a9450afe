// Mirrors the engine's Math/RandomStream.h: FRandomStream.
#pragma once

#include "HAL/Platform.h"
#include "Math/UnrealMathUtility.h"

#include <cstring>

// A seedable stream of pseudo-random numbers; the same seed gives the same sequence.
struct FRandomStream
{
	FRandomStream() = default;
	FRandomStream(int32 InSeed) { Initialize(InSeed); }

	void Initialize(int32 InSeed)
	{
		InitialSeed = InSeed;
		Seed = static_cast<uint32>(InSeed);
	}
	// Rewinds to the start of the sequence. It can be const because Seed is mutable.
	void Reset() const { Seed = static_cast<uint32>(InitialSeed); }
	int32 GetInitialSeed() const { return InitialSeed; }
	int32 GetCurrentSeed() const { return static_cast<int32>(Seed); }
	void GenerateNewSeed();

	// In [0, 1).
	float GetFraction() const
	{
		MutateSeed();
		// The top 23 bits of Seed become the mantissa under the exponent of 1.0, giving a float in
		// [1, 2). A Seed of 0x80000000 gives 0x3FC00000, which is 1.5, so the result is 0.5.
		const uint32 Bits = 0x3F800000U | (Seed >> 9);
		float Result;
		// Copies the bit pattern; a pointer cast would break the aliasing rules.
		std::memcpy(&Result, &Bits, sizeof(Result));
		return Result - 1.0f;
	}
	uint32 GetUnsignedInt() const
	{
		MutateSeed();
		return Seed;
	}
	float FRand() const { return GetFraction(); }
	// Gives 0 to A - 1. The Min covers a product that float rounding lifts to A. An A of 0 or less
	// returns 0 without advancing the stream.
	int32 RandHelper(int32 A) const { return A > 0 ? FMath::Min(FMath::TruncToInt(GetFraction() * float(A)), A - 1) : 0; }
	// Both ends are included: for 1 to 6 the helper gets 6 and returns 0 to 5.
	int32 RandRange(int32 Min, int32 Max) const { return Min + RandHelper(Max - Min + 1); }
	float FRandRange(float Min, float Max) const { return Min + (Max - Min) * FRand(); }

private:
	// A linear congruential step; unsigned overflow wraps modulo 2^32, which the sequence depends
	// on.
	void MutateSeed() const { Seed = (Seed * 196314165U) + 907633515U; }

	int32 InitialSeed = 0;
	mutable uint32 Seed = 0;
};
