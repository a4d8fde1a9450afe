// UTF-8 decoding and encoding.
#include "ZQUtf8.h"

namespace zq
{

// Turns UTF-8 bytes into code points and code points back into bytes, one character per call. The
// decoder takes the length, the payload bits and the smallest allowed value from the lead byte,
// folds in six bits per continuation byte, then refuses values that a correct bit pattern can
// still carry. A failed decode returns the result as it was constructed, so the caller decides how
// far to move on.
DecodedCharacter DecodeUtf8OrReplace(std::string_view bytes, std::size_t offset)
{
    DecodedCharacter result;
    if (offset >= bytes.size())
    {
        return result;
    }
    const auto lead = static_cast<unsigned char>(bytes[offset]);
    if (lead < 0x80)
    {
        return {1, lead, true};
    }
    std::size_t length = 0;
    std::uint32_t value = 0;
    std::uint32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        value = lead & 0x1Fu;
        smallest = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        value = lead & 0x0Fu;
        smallest = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        value = lead & 0x07u;
        smallest = 0x10000;
    }
    else
    {
        return result;
    }
    // The offset is known to be below the size here, so the subtraction cannot wrap, while offset
    // + length could.
    if (bytes.size() - offset < length)
    {
        return result;
    }
    for (std::size_t i = 1; i < length; ++i)
    {
        const auto next = static_cast<unsigned char>(bytes[offset + i]);
        if ((next & 0xC0) != 0x80)
        {
            return result;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    // Refuses overlong forms, surrogates and values past the Unicode range: C0 80 decodes to 0,
    // below the 0x80 that two bytes must reach, and F4 90 80 80 gives 0x110000.
    if (value < smallest || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
    {
        return result;
    }
    return {length, value, true};
}

// Expects a code point up to 0x10FFFF and does not filter surrogates. For example 0xE9 becomes C3
// A9.
void AppendUtf8(std::string& out, std::uint32_t codePoint)
{
    if (codePoint < 0x80)
    {
        out += static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace zq
