// Mirrors the engine's Misc/Char.h: TChar.
#pragma once

#include "HAL/Platform.h"

// Character classes. Case mapping is ASCII-only, as the engine's per-character helpers are; texts
// shown to players get full case mapping through FText.
template <typename CharType>
struct TChar
{
	// Lowercase ASCII letters sit 32 above their capitals, so 'a' (97) becomes 'A' (65). The range
	// test leaves digits, signs and accented letters unchanged.
	static constexpr CharType ToUpper(CharType Char)
	{
		return (Char >= CharType('a') && Char <= CharType('z')) ? CharType(Char - 32) : Char;
	}
	static constexpr CharType ToLower(CharType Char)
	{
		return (Char >= CharType('A') && Char <= CharType('Z')) ? CharType(Char + 32) : Char;
	}
	static constexpr bool IsUpper(CharType Char) { return Char >= CharType('A') && Char <= CharType('Z'); }
	static constexpr bool IsLower(CharType Char) { return Char >= CharType('a') && Char <= CharType('z'); }
	static constexpr bool IsAlpha(CharType Char) { return IsUpper(Char) || IsLower(Char); }
	static constexpr bool IsDigit(CharType Char) { return Char >= CharType('0') && Char <= CharType('9'); }
	static constexpr bool IsAlnum(CharType Char) { return IsAlpha(Char) || IsDigit(Char); }
	static constexpr bool IsHexDigit(CharType Char)
	{
		return IsDigit(Char) || (Char >= CharType('a') && Char <= CharType('f')) || (Char >= CharType('A') && Char <= CharType('F'));
	}
	static constexpr bool IsOctDigit(CharType Char) { return Char >= CharType('0') && Char <= CharType('7'); }
	// Four ranges cover the ASCII signs around the digits and letters. The underscore lies in the
	// third, so it counts as punctuation and as an identifier character.
	static constexpr bool IsPunct(CharType Char)
	{
		return (Char >= CharType('!') && Char <= CharType('/')) || (Char >= CharType(':') && Char <= CharType('@')) ||
			(Char >= CharType('[') && Char <= CharType('`')) || (Char >= CharType('{') && Char <= CharType('~'));
	}
	// Excludes just the values below 0x20 and 0x7f; space is accepted.
	static constexpr bool IsPrint(CharType Char) { return uint32(Char) >= 0x20 && uint32(Char) != 0x7f; }
	// Judges one character without its position, so a digit passes; a caller validating a whole
	// name must check the first character itself.
	static constexpr bool IsIdentifier(CharType Char) { return IsAlnum(Char) || Char == CharType('_'); }
	static constexpr bool IsUnderscore(CharType Char) { return Char == CharType('_'); }
	static constexpr bool IsLinebreak(CharType Char)
	{
		const uint32 C = uint32(Char);
		// The first range is line feed, vertical tab, form feed and carriage return; the others
		// are the Unicode next-line, line and paragraph separators.
		return (C >= 0x0a && C <= 0x0d) || C == 0x85 || C == 0x2028 || C == 0x2029;
	}
	static constexpr bool IsWhitespace(CharType Char)
	{
		const uint32 C = uint32(Char);
		// Accepts everything IsLinebreak does, plus tab and the Unicode spaces, including the
		// no-break space 0xa0. The zero-width space 0x200b falls just outside the range.
		return C == 0x20 || (C >= 0x09 && C <= 0x0d) || C == 0x85 || C == 0xa0 || C == 0x1680 ||
			(C >= 0x2000 && C <= 0x200a) || C == 0x2028 || C == 0x2029 || C == 0x202f || C == 0x205f || C == 0x3000;
	}
	// Valid only after IsDigit: '7' gives 55 - 48 = 7, but 'A' gives 17, so hex digits need their
	// own conversion.
	static constexpr int32 ConvertCharDigitToInt(CharType Char) { return int32(Char) - int32('0'); }
	// A plain cast, so a value too wide for CharType loses its upper bits: 0x141 becomes 0x41 in a
	// one-byte type.
	static constexpr CharType FromUnsigned(uint32 Value) { return CharType(Value); }
	static constexpr uint32 ToUnsigned(CharType Char) { return uint32(Char); }
};

using FChar = TChar<TCHAR>;
using FCharAnsi = TChar<ANSICHAR>;
using FCharWide = TChar<WIDECHAR>;
