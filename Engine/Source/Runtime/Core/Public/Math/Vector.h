// Mirrors the engine's Math/Vector.h: UE::Math::TVector.
#pragma once

#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

namespace UE::Math
{
	// Three-component value type whose default state is zero and whose operators work component by
	// component, except for the products written as | and ^. The named functions are thin layers
	// over those operators: a distance subtracts and then takes Size, and a safe normal builds on
	// SizeSquared and scaling. Tolerance tests compare single axes, while normalization compares
	// the squared length. The shared constants are declared inside the struct and defined after
	// it, once the type is complete.
	template <typename T>
	struct TVector
	{
		using FReal = T;

		T X = T(0);
		T Y = T(0);
		T Z = T(0);

		constexpr TVector() = default;
		constexpr TVector(T InX, T InY, T InZ) : X(InX), Y(InY), Z(InZ) {}
		// Explicit, so a bare number can't silently turn into a vector with three equal
		// components.
		explicit constexpr TVector(T InF) : X(InF), Y(InF), Z(InF) {}
		explicit constexpr TVector(EForceInit) {}

		static const TVector ZeroVector;
		static const TVector OneVector;
		static const TVector UpVector;
		static const TVector ForwardVector;
		static const TVector RightVector;

		constexpr TVector operator+(const TVector& V) const { return TVector(X + V.X, Y + V.Y, Z + V.Z); }
		constexpr TVector operator-(const TVector& V) const { return TVector(X - V.X, Y - V.Y, Z - V.Z); }
		constexpr TVector operator*(const TVector& V) const { return TVector(X * V.X, Y * V.Y, Z * V.Z); }
		constexpr TVector operator*(T Scale) const { return TVector(X * Scale, Y * Scale, Z * Scale); }
		// Divides without testing Scale, so the caller must rule out zero; a floating-point zero
		// would give infinities or NaN.
		constexpr TVector operator/(T Scale) const { return TVector(X / Scale, Y / Scale, Z / Scale); }
		constexpr TVector operator-() const { return TVector(-X, -Y, -Z); }
		TVector& operator+=(const TVector& V) { X += V.X; Y += V.Y; Z += V.Z; return *this; }
		TVector& operator-=(const TVector& V) { X -= V.X; Y -= V.Y; Z -= V.Z; return *this; }
		// Scale is taken by value, so V *= V.X is well defined: (2, 3, 4) becomes (4, 6, 8),
		// although X changes first.
		TVector& operator*=(T Scale) { X *= Scale; Y *= Scale; Z *= Scale; return *this; }
		constexpr bool operator==(const TVector& V) const { return X == V.X && Y == V.Y && Z == V.Z; }
		// Dot product. In C++ | binds more loosely than comparisons and +, so write (A | B) > 0
		// with the parentheses.
		T operator|(const TVector& V) const { return X * V.X + Y * V.Y + Z * V.Z; }
		// Cross product, where operand order sets the sign: ForwardVector ^ RightVector gives (0,
		// 0, 1), which is UpVector, and swapping them gives its negation.
		TVector operator^(const TVector& V) const { return TVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X); }
		static T DotProduct(const TVector& A, const TVector& B) { return A | B; }
		static TVector CrossProduct(const TVector& A, const TVector& B) { return A ^ B; }
		static T Dist(const TVector& A, const TVector& B) { return (B - A).Size(); }
		static T Distance(const TVector& A, const TVector& B) { return Dist(A, B); }
		T Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z); }
		T Length() const { return Size(); }
		T SizeSquared() const { return X * X + Y * Y + Z * Z; }
		bool IsNearlyZero(T Tolerance = T(UE_KINDA_SMALL_NUMBER)) const { return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance; }
		bool IsZero() const { return X == T(0) && Y == T(0) && Z == T(0); }
		bool Equals(const TVector& V, T Tolerance = T(UE_KINDA_SMALL_NUMBER)) const
		{
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
		}
		// Tolerance is compared with the squared length, not the length. At or below it the result
		// is the zero vector, which also avoids dividing by zero; (3, 0, 4) has square sum 25 and
		// becomes (0.6, 0, 0.8).
		TVector GetSafeNormal(T Tolerance = T(UE_SMALL_NUMBER)) const
		{
			const T SquareSum = SizeSquared();
			return SquareSum > Tolerance ? *this * (T(1) / FMath::Sqrt(SquareSum)) : TVector();
		}
		// Keeps three decimals, so 1.23456 prints as 1.235 and the text can't restore the exact
		// value.
		FString ToString() const { return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), double(X), double(Y), double(Z)); }

		friend constexpr TVector operator*(T Scale, const TVector& V) { return V * Scale; }
		friend uint32 GetTypeHash(const TVector& V) { return HashCombine(HashCombine(GetTypeHash(V.X), GetTypeHash(V.Y)), GetTypeHash(V.Z)); }
	};

	template <typename T>
	inline const TVector<T> TVector<T>::ZeroVector(T(0), T(0), T(0));
	template <typename T>
	inline const TVector<T> TVector<T>::OneVector(T(1), T(1), T(1));
	template <typename T>
	inline const TVector<T> TVector<T>::UpVector(T(0), T(0), T(1));
	template <typename T>
	inline const TVector<T> TVector<T>::ForwardVector(T(1), T(0), T(0));
	template <typename T>
	inline const TVector<T> TVector<T>::RightVector(T(0), T(1), T(0));
}

using FVector = UE::Math::TVector<double>;
using FVector3d = UE::Math::TVector<double>;
using FVector3f = UE::Math::TVector<float>;
