// Mirrors the engine's Misc/Crc.h: FCrc.
#pragma once

#include "HAL/Platform.h"

// 32-bit CRC (the usual reflected polynomial 0xEDB88320).
struct FCrc
{
	static uint32 MemCrc32(const void* Data, int32 Length, uint32 CRC = 0);
	static uint32 StrCrc32(const TCHAR* Data, uint32 CRC = 0);
};
