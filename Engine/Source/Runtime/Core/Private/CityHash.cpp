/*
 * Hashes byte ranges with one shared FNV-1a routine, so the values are not those of the published
 * CityHash. Unseeded calls use seed 0, which Mix leaves at 0.
 */
#include "Hash/CityHash.h"

namespace
{
	constexpr uint64 Mix(uint64 Value)
	{
		Value ^= Value >> 33;
		Value *= 0xff51afd7ed558ccdULL;
		Value ^= Value >> 33;
		Value *= 0xc4ceb9fe1a85ec53ULL;
		Value ^= Value >> 33;
		return Value;
	}

	// FNV-1a over the bytes, finished with a 64-bit avalanche mix.
	uint64 HashBytes(const char* Data, uint32 Length, uint64 Seed)
	{
		uint64 Hash = 14695981039346656037ULL ^ Mix(Seed);
		for (uint32 Index = 0; Index < Length; ++Index)
		{
			// The unsigned cast prevents sign extension of bytes from 0x80 up.
			Hash ^= uint64(static_cast<unsigned char>(Data[Index]));
			Hash *= 1099511628211ULL;
		}
		return Mix(Hash ^ Length);
	}
}

uint32 CityHash32(const char* Data, uint32 Length)
{
	const uint64 Hash = HashBytes(Data, Length, 0);
	// Folds the upper half in so that all 64 bits affect the result.
	return uint32(Hash ^ (Hash >> 32));
}

uint64 CityHash64(const char* Data, uint32 Length)
{
	return HashBytes(Data, Length, 0);
}

uint64 CityHash64WithSeed(const char* Data, uint32 Length, uint64 Seed)
{
	return HashBytes(Data, Length, Seed);
}

uint64 CityHash64WithSeeds(const char* Data, uint32 Length, uint64 Seed0, uint64 Seed1)
{
	// Mixing just one seed makes their order matter and keeps equal seeds from simply cancelling.
	return HashBytes(Data, Length, Seed0 ^ Mix(Seed1));
}
