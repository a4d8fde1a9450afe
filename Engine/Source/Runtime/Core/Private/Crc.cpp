/*
 * Computes the reflected CRC-32 bit by bit, without a lookup table, over raw bytes or text.
 */
#include "Misc/Crc.h"

namespace
{
	uint32 Update(uint32 CRC, uint8 Byte)
	{
		CRC ^= Byte;
		for (int32 Bit = 0; Bit < 8; ++Bit)
		{
			CRC = (CRC >> 1) ^ (0xEDB88320u & (0u - (CRC & 1u)));
		}
		return CRC;
	}
}

uint32 FCrc::MemCrc32(const void* Data, int32 Length, uint32 CRC)
{
	CRC = ~CRC;
	const uint8* Bytes = static_cast<const uint8*>(Data);
	for (int32 Index = 0; Index < Length; ++Index)
	{
		CRC = Update(CRC, Bytes[Index]);
	}
	return ~CRC;
}

uint32 FCrc::StrCrc32(const TCHAR* Data, uint32 CRC)
{
	CRC = ~CRC;
	for (; Data && *Data; ++Data)
	{
		const uint32 Char = uint32(*Data);
		// Each character counts as four bytes, low byte first, so 'A' feeds 0x41, 0, 0, 0 and
		// differs from MemCrc32 over narrow text.
		CRC = Update(CRC, uint8(Char));
		CRC = Update(CRC, uint8(Char >> 8));
		CRC = Update(CRC, 0);
		CRC = Update(CRC, 0);
	}
	return ~CRC;
}
