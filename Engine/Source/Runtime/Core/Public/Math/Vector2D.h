// Mirrors the engine's Math/Vector2D.h: UE::Math::TVector2.
#pragma once

#include "Containers/UnrealString.h"
#include "Math/IntPoint.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

namespace UE::Math
{
	// Two-component counterpart for planar positions and sizes, zero by default, with arithmetic
	// against both another vector and a scalar. Lengths and distances come from sums of squares,
	// and the squared forms skip the root. Normalize overwrites the vector with what GetSafeNormal
	// returns, so both treat short vectors alike. Conversion from integer points is implicit,
	// while conversion between component types must be spelled out.
	template <typename T>
	struct TVector2
	{
		using FReal = T;

		T X = T(0);
		T Y = T(0);

		constexpr TVector2() = default;
		constexpr TVector2(T InX, T InY) : X(InX), Y(InY) {}
		explicit constexpr TVector2(T InF) : X(InF), Y(InF) {}
		// Ignores its argument; the member initializers already make both components zero.
		explicit constexpr TVector2(EForceInit) {}
		constexpr TVector2(FIntPoint Point) : X(T(Point.X)), Y(T(Point.Y)) {}
		// Limited to a different component type, leaving same-type copies to the implicit copy
		// constructor. Explicit because going from double to float can lose precision.
		template <typename U>
			requires(!std::is_same_v<T, U>)
		explicit constexpr TVector2(const TVector2<U>& Other) : X(T(Other.X)), Y(T(Other.Y))
		{
		}

		static const TVector2 ZeroVector;
		static const TVector2 UnitVector;
		// Returns a fresh value that can be used in constant expressions, which ZeroVector, being
		// const but not constexpr, can't.
		static constexpr TVector2 Zero() { return TVector2(); }
		static constexpr TVector2 One() { return TVector2(T(1), T(1)); }

		constexpr TVector2 operator+(const TVector2& V) const { return TVector2(X + V.X, Y + V.Y); }
		constexpr TVector2 operator-(const TVector2& V) const { return TVector2(X - V.X, Y - V.Y); }
		constexpr TVector2 operator*(const TVector2& V) const { return TVector2(X * V.X, Y * V.Y); }
		// Divides axis by axis, so both components of V must be non-zero for a finite result.
		constexpr TVector2 operator/(const TVector2& V) const { return TVector2(X / V.X, Y / V.Y); }
		constexpr TVector2 operator*(T Scale) const { return TVector2(X * Scale, Y * Scale); }
		constexpr TVector2 operator/(T Scale) const { return TVector2(X / Scale, Y / Scale); }
		constexpr TVector2 operator+(T A) const { return TVector2(X + A, Y + A); }
		constexpr TVector2 operator-(T A) const { return TVector2(X - A, Y - A); }
		constexpr TVector2 operator-() const { return TVector2(-X, -Y); }
		TVector2& operator+=(const TVector2& V) { X += V.X; Y += V.Y; return *this; }
		TVector2& operator-=(const TVector2& V) { X -= V.X; Y -= V.Y; return *this; }
		TVector2& operator*=(const TVector2& V) { X *= V.X; Y *= V.Y; return *this; }
		TVector2& operator/=(const TVector2& V) { X /= V.X; Y /= V.Y; return *this; }
		TVector2& operator*=(T Scale) { X *= Scale; Y *= Scale; return *this; }
		// The by-value Scale keeps its old value while X is written: dividing (2, 6) by its own X
		// gives (1, 3).
		TVector2& operator/=(T Scale) { X /= Scale; Y /= Scale; return *this; }
		constexpr bool operator==(const TVector2& V) const { return X == V.X && Y == V.Y; }
		// Only 0 selects X; every other index yields Y, with no range check. The reference lets
		// callers write through it.
		T& operator[](int32 Index) { return Index == 0 ? X : Y; }
		T operator[](int32 Index) const { return Index == 0 ? X : Y; }

		T operator|(const TVector2& V) const { return X * V.X + Y * V.Y; }
		// Yields a scalar, the signed area spanned by the two vectors: (1, 0) ^ (0, 1) is 1, and
		// the swapped order gives -1.
		T operator^(const TVector2& V) const { return X * V.Y - Y * V.X; }
		static T DotProduct(const TVector2& A, const TVector2& B) { return A | B; }
		static T CrossProduct(const TVector2& A, const TVector2& B) { return A ^ B; }
		// Enough for comparing distances, as it spares the root. From (1, 2) to (4, 6) it is 9 +
		// 16 = 25, where Distance returns 5.
		static T DistSquared(const TVector2& A, const TVector2& B) { return FMath::Square(B.X - A.X) + FMath::Square(B.Y - A.Y); }
		static T Distance(const TVector2& A, const TVector2& B) { return FMath::Sqrt(DistSquared(A, B)); }
		static TVector2 Max(const TVector2& A, const TVector2& B) { return TVector2(FMath::Max(A.X, B.X), FMath::Max(A.Y, B.Y)); }
		static TVector2 Min(const TVector2& A, const TVector2& B) { return TVector2(FMath::Min(A.X, B.X), FMath::Min(A.Y, B.Y)); }
		// Each axis is limited by its own bounds, so clamping can change the vector's direction.
		// MinValue should not exceed MaxValue on either axis.
		static TVector2 Clamp(const TVector2& V, const TVector2& MinValue, const TVector2& MaxValue)
		{
			return TVector2(FMath::Clamp(V.X, MinValue.X, MaxValue.X), FMath::Clamp(V.Y, MinValue.Y, MaxValue.Y));
		}

		bool Equals(const TVector2& V, T Tolerance = T(UE_KINDA_SMALL_NUMBER)) const { return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance; }
		T GetMax() const { return FMath::Max(X, Y); }
		// Compares magnitudes and drops the sign: (-5, 3) gives 5, while GetMax gives 3.
		T GetAbsMax() const { return FMath::Max(FMath::Abs(X), FMath::Abs(Y)); }
		T GetMin() const { return FMath::Min(X, Y); }
		T Size() const { return FMath::Sqrt(X * X + Y * Y); }
		T Length() const { return Size(); }
		T SizeSquared() const { return X * X + Y * Y; }
		T SquaredLength() const { return SizeSquared(); }
		TVector2 GetSafeNormal(T Tolerance = T(UE_SMALL_NUMBER)) const
		{
			const T SquareSum = X * X + Y * Y;
			// Tests the squared length, so a length of 0.1 is compared as 0.01. This also keeps a
			// zero vector away from the division below.
			if (SquareSum > Tolerance)
			{
				const T Scale = T(1) / FMath::Sqrt(SquareSum);
				return TVector2(X * Scale, Y * Scale);
			}
			return TVector2();
		}
		// Gives no sign of failure: a vector too short for the tolerance becomes zero, so callers
		// that care must test for that afterwards.
		void Normalize(T Tolerance = T(UE_SMALL_NUMBER)) { *this = GetSafeNormal(Tolerance); }
		bool IsNearlyZero(T Tolerance = T(UE_KINDA_SMALL_NUMBER)) const { return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance; }
		bool IsZero() const { return X == T(0) && Y == T(0); }
		TVector2 GetAbs() const { return TVector2(FMath::Abs(X), FMath::Abs(Y)); }
		// Rounds through an integer but returns T components, so (1.2, 2.7) becomes (1.0, 3.0);
		// IntPoint does the same rounding and keeps integers.
		TVector2 RoundToVector() const { return TVector2(T(FMath::RoundToInt(X)), T(FMath::RoundToInt(Y))); }
		TVector2 ClampAxes(T MinAxisVal, T MaxAxisVal) const { return TVector2(FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal)); }
		FIntPoint IntPoint() const { return FIntPoint(FMath::RoundToInt(X), FMath::RoundToInt(Y)); }
		FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), double(X), double(Y)); }
		// True for infinities as well as NaN, since it asks whether either component is not
		// finite.
		bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }

		friend constexpr TVector2 operator*(T Scale, const TVector2& V) { return V * Scale; }
		friend uint32 GetTypeHash(const TVector2& V) { return HashCombine(GetTypeHash(V.X), GetTypeHash(V.Y)); }
	};

	// Being templates, these definitions can sit in a header that many source files include.
	template <typename T>
	inline const TVector2<T> TVector2<T>::ZeroVector(T(0), T(0));
	template <typename T>
	inline const TVector2<T> TVector2<T>::UnitVector(T(1), T(1));
}

using FVector2D = UE::Math::TVector2<double>;
using FVector2f = UE::Math::TVector2<float>;
using FDeprecateSlateVector2D = FVector2D;
