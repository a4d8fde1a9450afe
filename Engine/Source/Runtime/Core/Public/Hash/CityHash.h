// Mirrors the engine's Hash/CityHash.h: CityHash32, CityHash64, CityHash64WithSeed, CityHash64WithSeeds.
#pragma once

#include "HAL/Platform.h"

// Fixed, well-mixed hashes of byte strings. The values are the stand-in's own: stable across runs
// and machines, but not those of the engine's CityHash.
uint32 CityHash32(const char* Data, uint32 Length);
uint64 CityHash64(const char* Data, uint32 Length);
uint64 CityHash64WithSeed(const char* Data, uint32 Length, uint64 Seed);
uint64 CityHash64WithSeeds(const char* Data, uint32 Length, uint64 Seed0, uint64 Seed1);
