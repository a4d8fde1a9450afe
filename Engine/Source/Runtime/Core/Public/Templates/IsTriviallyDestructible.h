// Mirrors the engine's Templates/IsTriviallyDestructible.h: TIsTriviallyDestructible.
#pragma once

#include <type_traits>

template <typename T>
struct TIsTriviallyDestructible
{
	static constexpr bool Value = std::is_trivially_destructible_v<T>;
};
