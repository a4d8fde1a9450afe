// Mirrors the engine's Templates/IsPODType.h: TIsPODType.
#pragma once

#include <type_traits>

template <typename T>
struct TIsPODType
{
	static constexpr bool Value = std::is_trivial_v<T>;
};
