// Mirrors the engine's Math/UnrealMathUtility.h: FMath.
#pragma once

#include "HAL/Platform.h"

#include <cmath>
#include <type_traits>

// Supplies mathematical constants as macros and a struct of static functions for scalar maths.
// Many functions are thin wrappers over the C++ standard library, overloaded for float and double
// so that the argument type picks the precision. The range helpers build on each other:
// GetRangePct turns a value into a fraction, Clamp limits it and Lerp maps it to the output range.
// The random functions at the end share one process-wide stream, so their results depend on the
// calls made before.
#define UE_PI (3.1415926535897932f)
// Has no f suffix and so is a double, whereas UE_PI is a float; using UE_PI in double arithmetic
// keeps only float precision.
#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_HALF_PI (1.57079632679f)
#define UE_TWO_PI (6.28318530717f)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define UE_FLOAT_NORMAL_THRESH (0.0001f)
// The short names are macros too, so an identifier spelled PI in any file that includes this
// header is replaced.
#define PI UE_PI
#define SMALL_NUMBER UE_SMALL_NUMBER
#define KINDA_SMALL_NUMBER UE_KINDA_SMALL_NUMBER
#define BIG_NUMBER UE_BIG_NUMBER

struct FMath
{
	// Both arguments must have the same type, or T has to be given explicitly. If either is NaN
	// the comparison fails and B is returned; Max behaves the same way.
	template <typename T>
	static constexpr T Min(T A, T B) { return A <= B ? A : B; }
	template <typename T>
	static constexpr T Max(T A, T B) { return A >= B ? A : B; }
	template <typename T>
	static constexpr T Min3(T A, T B, T C) { return Min(Min(A, B), C); }
	template <typename T>
	static constexpr T Max3(T A, T B, T C) { return Max(Max(A, B), C); }
	// Expects MinValue <= MaxValue. The lower limit is tested first, so with reversed limits 10
	// and 0 a 5 gives 10 and a 20 gives 0. A NaN X fails both tests and comes out as MaxValue.
	template <typename T>
	static constexpr T Clamp(T X, T MinValue, T MaxValue) { return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue); }
	// The lowest value of a signed integer type has no positive counterpart, so for int32 it must
	// not be passed.
	template <typename T>
	static constexpr T Abs(T A) { return A < T(0) ? -A : A; }
	template <typename T>
	static constexpr T Sign(T A) { return A > T(0) ? T(1) : (A < T(0) ? T(-1) : T(0)); }
	template <typename T>
	static constexpr T Square(T A) { return A * A; }
	template <typename T>
	static constexpr T Cube(T A) { return A * A * A; }
	// Alpha isn't clamped, so Lerp(10.0f, 20.0f, 1.5f) gives 25. For an integer T the cast drops
	// the fraction: Lerp(0, 3, 0.5f) gives 1.
	template <typename T, typename U>
	static constexpr T Lerp(const T& A, const T& B, const U& Alpha) { return T(A + Alpha * (B - A)); }
	// Value & (Value - 1) clears the lowest set bit, which leaves 0 if there was only one: 8 & 7
	// is 0, but 6 & 5 is 4. Zero would pass that test, so it is excluded first.
	template <typename T>
	static constexpr bool IsPowerOfTwo(T Value) { return Value > 0 && (Value & (Value - 1)) == 0; }
	// Meant for integers with a Dividend of at least 0 and a positive Divisor: 10 by 4 becomes 13
	// / 4 = 3. The sum before the division must fit in T.
	template <typename T>
	static constexpr T DivideAndRoundUp(T Dividend, T Divisor) { return (Dividend + Divisor - 1) / Divisor; }
	template <typename T>
	static constexpr T DivideAndRoundDown(T Dividend, T Divisor) { return Dividend / Divisor; }

	// Cuts towards zero: 2.9 gives 2 and -2.9 gives -2. The value must fit in int32, as casting
	// NaN or a value out of range is undefined; the floor, ceiling and rounding versions have the
	// same limit.
	static int32 TruncToInt(float F) { return static_cast<int32>(F); }
	static int32 TruncToInt(double F) { return static_cast<int32>(F); }
	static int32 TruncToInt32(float F) { return static_cast<int32>(F); }
	static int32 TruncToInt32(double F) { return static_cast<int32>(F); }
	static int64 TruncToInt64(double F) { return static_cast<int64>(F); }
	static float TruncToFloat(float F) { return std::trunc(F); }
	static double TruncToDouble(double F) { return std::trunc(F); }
	// Differs from TruncToInt below zero: -2.1 gives -3 here and -2 there.
	static int32 FloorToInt(float F) { return static_cast<int32>(std::floor(F)); }
	static int32 FloorToInt(double F) { return static_cast<int32>(std::floor(F)); }
	static int32 FloorToInt32(float F) { return FloorToInt(F); }
	static int32 FloorToInt32(double F) { return FloorToInt(F); }
	static int64 FloorToInt64(double F) { return static_cast<int64>(std::floor(F)); }
	static float FloorToFloat(float F) { return std::floor(F); }
	static double FloorToDouble(double F) { return std::floor(F); }
	static float Floor(float F) { return std::floor(F); }
	static double Floor(double F) { return std::floor(F); }
	static int32 CeilToInt(float F) { return static_cast<int32>(std::ceil(F)); }
	static int32 CeilToInt(double F) { return static_cast<int32>(std::ceil(F)); }
	static int32 CeilToInt32(float F) { return CeilToInt(F); }
	static int32 CeilToInt32(double F) { return CeilToInt(F); }
	static int64 CeilToInt64(double F) { return static_cast<int64>(std::ceil(F)); }
	static float CeilToFloat(float F) { return std::ceil(F); }
	static double CeilToDouble(double F) { return std::ceil(F); }
	// Halves round up (towards positive infinity), as the engine's RoundToInt does.
	static int32 RoundToInt(float F) { return FloorToInt(F + 0.5f); }
	// Adds a half and takes the floor: 2.5 gives 3, and -2.5 gives floor(-2.0) = -2.
	static int32 RoundToInt(double F) { return FloorToInt(F + 0.5); }
	static int32 RoundToInt32(float F) { return RoundToInt(F); }
	static int32 RoundToInt32(double F) { return RoundToInt(F); }
	static int64 RoundToInt64(double F) { return FloorToInt64(F + 0.5); }
	static float RoundToFloat(float F) { return FloorToFloat(F + 0.5f); }
	static double RoundToDouble(double F) { return FloorToDouble(F + 0.5); }
	static float RoundHalfToEven(float F);
	static double RoundHalfToEven(double F);
	static float RoundHalfFromZero(float F);
	static double RoundHalfFromZero(double F);
	static float RoundHalfToZero(float F);
	static double RoundHalfToZero(double F);
	// Moves away from zero whatever the fraction: 1.1 gives 2 and -1.1 gives -2.
	static float RoundFromZero(float F) { return F < 0.0f ? FloorToFloat(F) : CeilToFloat(F); }
	static double RoundFromZero(double F) { return F < 0.0 ? FloorToDouble(F) : CeilToDouble(F); }
	static float RoundToZero(float F) { return TruncToFloat(F); }
	static double RoundToZero(double F) { return TruncToDouble(F); }
	static float RoundToNegativeInfinity(float F) { return FloorToFloat(F); }
	static double RoundToNegativeInfinity(double F) { return FloorToDouble(F); }
	static float RoundToPositiveInfinity(float F) { return CeilToFloat(F); }
	static double RoundToPositiveInfinity(double F) { return CeilToDouble(F); }
	// Measured from the floor, so it isn't negative for finite input: -1.25 gives 0.75, while
	// Fractional, measured from the truncated value, gives -0.25.
	static float Frac(float F) { return F - FloorToFloat(F); }
	static double Frac(double F) { return F - FloorToDouble(F); }
	static float Fractional(float F) { return F - TruncToFloat(F); }
	static double Fractional(double F) { return F - TruncToDouble(F); }
	// A zero divisor gives 0, where std::fmod would return NaN. Otherwise the result takes the
	// sign of X: Fmod(-5, 3) is -2.
	static float Fmod(float X, float Y) { return Y == 0.0f ? 0.0f : std::fmod(X, Y); }
	static double Fmod(double X, double Y) { return Y == 0.0 ? 0.0 : std::fmod(X, Y); }

	// A negative input gives NaN.
	static float Sqrt(float F) { return std::sqrt(F); }
	static double Sqrt(double F) { return std::sqrt(F); }
	// Needs a positive input: 0 gives infinity and a negative value NaN.
	static float InvSqrt(float F) { return 1.0f / std::sqrt(F); }
	static double InvSqrt(double F) { return 1.0 / std::sqrt(F); }
	static float Pow(float A, float B) { return std::pow(A, B); }
	static double Pow(double A, double B) { return std::pow(A, B); }
	static float Exp(float F) { return std::exp(F); }
	static double Exp(double F) { return std::exp(F); }
	static float Exp2(float F) { return std::exp2(F); }
	static double Exp2(double F) { return std::exp2(F); }
	static float Loge(float F) { return std::log(F); }
	static double Loge(double F) { return std::log(F); }
	static float Log2(float F) { return std::log2(F); }
	static double Log2(double F) { return std::log2(F); }
	// Change of base by natural logarithms: base 2 and value 8 give about 3. A Base of 1 makes the
	// divisor 0.
	static float LogX(float Base, float F) { return std::log(F) / std::log(Base); }
	static double LogX(double Base, double F) { return std::log(F) / std::log(Base); }
	static float Sin(float F) { return std::sin(F); }
	static double Sin(double F) { return std::sin(F); }
	static float Cos(float F) { return std::cos(F); }
	static double Cos(double F) { return std::cos(F); }
	static float Tan(float F) { return std::tan(F); }
	static double Tan(double F) { return std::tan(F); }
	// Input outside -1 to 1 gives NaN here and in Acos, so clamp a value that rounding may have
	// pushed just past 1.
	static float Asin(float F) { return std::asin(F); }
	static double Asin(double F) { return std::asin(F); }
	static float Acos(float F) { return std::acos(F); }
	static double Acos(double F) { return std::acos(F); }
	static float Atan(float F) { return std::atan(F); }
	static double Atan(double F) { return std::atan(F); }
	// Y comes first. The signs of both arguments pick the quadrant: (1, -1) gives three quarters
	// of pi, while Atan(-1) gives minus a quarter.
	static float Atan2(float Y, float X) { return std::atan2(Y, X); }
	static double Atan2(double Y, double X) { return std::atan2(Y, X); }
	// Both pointers are written unconditionally, so each must point to a float.
	static void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}
	// T must be a floating-point type: with int32 the factor would be 3 / 180, which is 0. The
	// constant is converted to T first, so float input is computed in float.
	template <typename T>
	static constexpr T DegreesToRadians(T Degrees) { return Degrees * (T(UE_DOUBLE_PI) / T(180)); }
	template <typename T>
	static constexpr T RadiansToDegrees(T Radians) { return Radians * (T(180) / T(UE_DOUBLE_PI)); }

	static bool IsNaN(float F) { return std::isnan(F); }
	static bool IsNaN(double F) { return std::isnan(F); }
	static bool IsFinite(float F) { return std::isfinite(F); }
	static bool IsFinite(double F) { return std::isfinite(F); }
	// Reads the sign bit, because -0.0 < 0.0 is false and a comparison couldn't detect negative
	// zero.
	static bool IsNegativeOrNegativeZero(double F) { return std::signbit(F); }
	// The tolerance is absolute and inclusive. The float default of 1e-8 is finer than the spacing
	// of floats near 1, so there it accepts only equal values; pass a larger one for such sizes.
	static bool IsNearlyEqual(float A, float B, float Tolerance = UE_SMALL_NUMBER) { return Abs(A - B) <= Tolerance; }
	static bool IsNearlyEqual(double A, double B, double Tolerance = UE_DOUBLE_SMALL_NUMBER) { return Abs(A - B) <= Tolerance; }
	static bool IsNearlyZero(float Value, float Tolerance = UE_SMALL_NUMBER) { return Abs(Value) <= Tolerance; }
	static bool IsNearlyZero(double Value, double Tolerance = UE_DOUBLE_SMALL_NUMBER) { return Abs(Value) <= Tolerance; }
	// The upper limit is excluded, as suits an index against a count: 5 is not within 0 to 5,
	// though IsWithinInclusive accepts it.
	template <typename T>
	static constexpr bool IsWithin(T Value, T MinValue, T MaxValue) { return Value >= MinValue && Value < MaxValue; }
	template <typename T>
	static constexpr bool IsWithinInclusive(T Value, T MinValue, T MaxValue) { return Value >= MinValue && Value <= MaxValue; }

	template <typename T>
	static T GetRangePct(T MinValue, T MaxValue, T Value)
	{
		const T Divisor = MaxValue - MinValue;
		// A range of zero length acts as a step, 0 below it and 1 from it upwards, which avoids
		// dividing by zero. Otherwise the fraction is unclamped, and reversed ends work: from 20
		// to 10, the value 15 gives -5 / -10 = 0.5.
		return Divisor == T(0) ? (Value >= MaxValue ? T(1) : T(0)) : (Value - MinValue) / Divisor;
	}
	template <typename T>
	static T GetMappedRangeValueClamped(T InMin, T InMax, T OutMin, T OutMax, T Value)
	{
		// Clamping the fraction and not the result lets the output range run downwards: mapping
		// 0..10 to 100..0, the value 12 has its fraction cut from 1.2 to 1 and gives 0.
		const T Pct = Clamp(GetRangePct(InMin, InMax, Value), T(0), T(1));
		return Lerp(OutMin, OutMax, Pct);
	}
	template <typename T>
	static T GetMappedRangeValueUnclamped(T InMin, T InMax, T OutMin, T OutMax, T Value)
	{
		// Values outside the input range are extrapolated: mapping 0..10 to 0..100, the value 12
		// gives 120.
		return Lerp(OutMin, OutMax, GetRangePct(InMin, InMax, Value));
	}
	static float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed);
	static float FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed);
	template <typename T>
	static T SmoothStep(T A, T B, T X)
	{
		if (X < A)
		{
			return T(0);
		}
		// Together with the test above, this settles every ordinary X when A equals B, so the
		// division below never gets a zero divisor from it.
		if (X >= B)
		{
			return T(1);
		}
		const T Fraction = (X - A) / (B - A);
		// The cubic 3t^2 - 2t^3 is flat at both ends, so the curve joins 0 and 1 without a kink: a
		// quarter of the way gives 0.0625 * 2.5 = 0.15625.
		return Fraction * Fraction * (T(3) - T(2) * Fraction);
	}
	template <typename T>
	static T Wrap(T X, T MinValue, T MaxValue)
	{
		const T Size = MaxValue - MinValue;
		// Adding or subtracting a zero Size would never bring the value into range, so the loops
		// below could run forever.
		if (Size == T(0))
		{
			return MaxValue;
		}
		T EndVal = X;
		// Steps by whole ranges, so the time grows with the distance of X from the range. MaxValue
		// must be above MinValue for the steps to lead towards it.
		while (EndVal < MinValue)
		{
			EndVal += Size;
		}
		// Both ends are allowed results: with 0 to 360, 370 gives 10, but 360 stays 360 and isn't
		// turned into 0.
		while (EndVal > MaxValue)
		{
			EndVal -= Size;
		}
		return EndVal;
	}

	// The process-wide random stream; seeded by SRandInit / RandInit (the test harness reseeds it).
	static void RandInit(int32 Seed);
	static void SRandInit(int32 Seed);
	static int32 Rand();
	static float FRand();
	static float SRand();
	static int32 RandHelper(int32 A);
	static int32 RandRange(int32 Min, int32 Max);
	static float FRandRange(float Min, float Max);
	static double FRandRange(double Min, double Max);
	static bool RandBool();
};
