// Mirrors the engine's Math/MathFwd.h.
#pragma once

#include "HAL/Platform.h"

namespace UE::Math
{
	// Declarations like these let a header name the types in pointers, references and signatures;
	// using their members needs the full definitions.
	template <typename T>
	struct TVector;
	template <typename T>
	struct TVector2;
}
using FVector = UE::Math::TVector<double>;
using FVector2D = UE::Math::TVector2<double>;
using FVector2f = UE::Math::TVector2<float>;
using FVector3f = UE::Math::TVector<float>;
struct FIntPoint;
struct FLinearColor;
struct FColor;
