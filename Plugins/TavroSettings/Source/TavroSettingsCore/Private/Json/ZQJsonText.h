// The byte classes the JSON reader and writer share.
#pragma once

#include "ZQUtf8.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zq::json_detail
{

// Bytes a string literal holds as they are, read or written: ASCII from the blank up (DEL
// included) other than the double quote and the backslash.
constexpr bool IsPlainStringByte(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\';
}

// IsPlainStringByte of every byte, for the last bytes of a run, where one look-up costs less than
// its four comparisons.
inline constexpr auto PlainStringBytes = [] {
    std::array<bool, 256> plain{};
    for (unsigned byte = 0; byte < 256; ++byte)
    {
        plain[byte] = IsPlainStringByte(static_cast<unsigned char>(byte));
    }
    return plain;
}();

// The first byte from p that a string literal cannot hold as it is: a double quote, a backslash,
// a control byte, or a byte from 0x80 that starts no well-formed character; end when there is
// none. Well-formed characters are stepped over whole.
inline const unsigned char* SkipStringRun(const unsigned char* p, const unsigned char* end)
{
    for (;;)
    {
        // Eight bytes at a time while no byte in the word needs a look; the lowest flagged byte
        // of each test is exact, so the first special byte is found exactly.
        if constexpr (std::endian::native == std::endian::little)
        {
            constexpr std::uint64_t ones = 0x0101010101010101u;
            constexpr std::uint64_t highs = 0x8080808080808080u;
            while (end - p >= 8)
            {
                std::uint64_t word = 0;
                std::memcpy(&word, p, 8);
                const std::uint64_t quotes = word ^ (ones * '"');
                const std::uint64_t backslashes = word ^ (ones * '\\');
                const std::uint64_t special = ((word - ones * 0x20) & ~word) |
                                              ((quotes - ones) & ~quotes) |
                                              ((backslashes - ones) & ~backslashes) | word;
                if ((special & highs) != 0)
                {
                    p += std::countr_zero(special & highs) / 8;
                    break;
                }
                p += 8;
            }
        }
        while (p != end && PlainStringBytes[*p])
        {
            ++p;
        }
        if (p == end || *p < 0x80)
        {
            return p;
        }
        const DecodedCharacter character = DecodeUtf8OrReplace(
            std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)), 0);
        if (!character.valid)
        {
            return p;
        }
        p += character.length;
    }
}

} // namespace zq::json_detail
