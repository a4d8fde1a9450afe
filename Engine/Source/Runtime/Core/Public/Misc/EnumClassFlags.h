// Mirrors the engine's Misc/EnumClassFlags.h: EnumHasAnyFlags, EnumHasAllFlags, EnumAddFlags, EnumRemoveFlags.
#pragma once

#include "HAL/Platform.h"

#include <type_traits>

// Bitwise operators for an enum class of flags.
#define ENUM_CLASS_FLAGS(Enum) \
	inline constexpr Enum& operator|=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum& operator&=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum& operator^=(Enum& Lhs, Enum Rhs) { return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum operator|(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum operator&(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr Enum operator^(Enum Lhs, Enum Rhs) { return (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs); } \
	inline constexpr bool operator!(Enum E) { return !(std::underlying_type_t<Enum>)E; } \
	inline constexpr Enum operator~(Enum E) { return (Enum) ~(std::underlying_type_t<Enum>)E; }

// True when at least one bit is shared: Flags 0b0110 and Contains 0b0011 share 0b0010, so the
// result is true. A zero Contains shares nothing and gives false.
template <typename Enum>
constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
	return ((std::underlying_type_t<Enum>)Flags & (std::underlying_type_t<Enum>)Contains) != 0;
}

// True only when no bit of Contains is lacking: Flags 0b0110 against 0b0011 leaves 0b0010, which
// differs from 0b0011, so the result is false. A zero Contains gives true, the opposite of
// EnumHasAnyFlags.
template <typename Enum>
constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
	return ((std::underlying_type_t<Enum>)Flags & (std::underlying_type_t<Enum>)Contains) == (std::underlying_type_t<Enum>)Contains;
}

// Works on the underlying integers, so the enum does not need ENUM_CLASS_FLAGS. Adding a flag that
// is already set changes nothing.
template <typename Enum>
constexpr void EnumAddFlags(Enum& Flags, Enum Add)
{
	Flags = (Enum)((std::underlying_type_t<Enum>)Flags | (std::underlying_type_t<Enum>)Add);
}

template <typename Enum>
constexpr void EnumRemoveFlags(Enum& Flags, Enum Remove)
{
	// Masking with the complement clears just the named bits: 0b0110 without 0b0011 leaves 0b0100,
	// and bits that were not set stay clear.
	Flags = (Enum)((std::underlying_type_t<Enum>)Flags & ~(std::underlying_type_t<Enum>)Remove);
}
