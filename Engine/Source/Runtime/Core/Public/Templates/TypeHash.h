// Mirrors the engine's Templates/TypeHash.h: HashCombine, HashCombineFast, PointerHash, GetTypeHash.
#pragma once

#include "HAL/Platform.h"

#include <cstring>
#include <type_traits>

// Reduces keys to 32-bit hashes, with unsigned wraparound. GetTypeHash picks its method by key
// type. HashCombine and HashCombineFast join two hashes and depend on argument order, so compound
// keys must be combined in a fixed order.
inline constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9;
	A += B;
	A -= B; A -= C; A ^= (C >> 13);
	B -= C; B -= A; B ^= (A << 8);
	C -= A; C -= B; C ^= (B >> 13);
	A -= B; A -= C; A ^= (C >> 12);
	B -= C; B -= A; B ^= (A << 16);
	C -= A; C -= B; C ^= (B >> 5);
	A -= B; A -= C; A ^= (C >> 3);
	B -= C; B -= A; B ^= (A << 10);
	C -= A; C -= B; C ^= (B >> 15);
	return C;
}

inline constexpr uint32 HashCombineFast(uint32 A, uint32 B)
{
	return A ^ (B + 0x9e3779b9 + (A << 6) + (A >> 2));
}

// The low four bits are dropped, so addresses in one 16-byte block collide: 0x1000 and 0x1008 both
// give 0x100.
inline uint32 PointerHash(const void* Key)
{
	const UPTRINT Value = reinterpret_cast<UPTRINT>(Key);
	return static_cast<uint32>(Value >> 4) ^ static_cast<uint32>(static_cast<uint64>(Value) >> 36);
}

template <typename T>
	requires(std::is_integral_v<T> || std::is_enum_v<T>)
inline constexpr uint32 GetTypeHash(T Value)
{
	if constexpr (std::is_enum_v<T>)
	{
		return GetTypeHash(static_cast<std::underlying_type_t<T>>(Value));
	}
	else if constexpr (sizeof(T) <= 4)
	{
		return static_cast<uint32>(Value);
	}
	else
	{
		// Folds both halves: 0x200000005 gives 5 + 2 * 23 = 51.
		const uint64 Wide = static_cast<uint64>(Value);
		return static_cast<uint32>(Wide) + (static_cast<uint32>(Wide >> 32) * 23);
	}
}

// Hashes the bit pattern, so 1.0f gives 0x3F800000, not 1.
inline uint32 GetTypeHash(float Value)
{
	uint32 Bits = 0;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return Bits;
}

inline uint32 GetTypeHash(double Value)
{
	uint64 Bits = 0;
	std::memcpy(&Bits, &Value, sizeof(Bits));
	return GetTypeHash(Bits);
}

// Hashes the address, so two equal C strings may differ.
template <typename T>
inline uint32 GetTypeHash(T* Pointer)
{
	return PointerHash(Pointer);
}

inline uint32 GetTypeHash(std::nullptr_t)
{
	return 0;
}
