// Mirrors the engine's Math/Vector4.h: UE::Math::TVector4.
#pragma once

#include "Math/UnrealMathUtility.h"

namespace UE::Math
{
	// Four components; the engine uses it for paddings (left, top, right, bottom as X, Y, Z, W).
	template <typename T>
	struct TVector4
	{
		T X = T(0);
		T Y = T(0);
		T Z = T(0);
		T W = T(0);

		constexpr TVector4() = default;
		constexpr TVector4(T InX, T InY, T InZ, T InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
		explicit constexpr TVector4(EForceInit) {}

		constexpr bool operator==(const TVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
		T& operator[](int32 Index) { return Index == 0 ? X : Index == 1 ? Y : Index == 2 ? Z : W; }
		T operator[](int32 Index) const { return Index == 0 ? X : Index == 1 ? Y : Index == 2 ? Z : W; }
	};
}

using FVector4 = UE::Math::TVector4<double>;
using FVector4d = UE::Math::TVector4<double>;
using FVector4f = UE::Math::TVector4<float>;
