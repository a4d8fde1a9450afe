// UTF-8 decoding and encoding and hexadecimal digits, shared by every reader of outside text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq
{

struct DecodedCharacter
{
    std::size_t length = 1;
    std::uint32_t codePoint = 0xFFFD;
    bool valid = false;
};

// One character at `offset`: a well-formed sequence gives its length and code point; any other
// byte gives length 1, U+FFFD and not valid.
DecodedCharacter DecodeUtf8OrReplace(std::string_view bytes, std::size_t offset);

// Appends the UTF-8 form of the code point; the caller checks that it is a valid one.
void AppendUtf8(std::string& out, std::uint32_t codePoint);

// The value of a hexadecimal digit of either case, or -1 for any other byte.
constexpr int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace zq
