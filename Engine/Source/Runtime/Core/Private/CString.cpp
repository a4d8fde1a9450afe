/*
 * Implements C-style string comparison, search, copying and number parsing for TCHAR strings. The
 * integer functions share ParseInteger and the floating-point ones share ParseDouble, so
 * whitespace, signs and end pointers are treated alike within each group. Strfind and Strifind
 * share FindWord, which differs from Strstr in requiring a word start. Most functions walk to the
 * terminator and expect non-null input; those that accept null test for it explicitly.
 */
#include "Misc/CString.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace
{
	const TCHAR* SkipWhitespace(const TCHAR* String)
	{
		while (*String && FChar::IsWhitespace(*String))
		{
			++String;
		}
		return String;
	}

	// Parses an integer the way strtoll does (whitespace, sign, base prefix when base is 0 or 16),
	// saturating on overflow.
	template <typename ResultType>
	ResultType ParseInteger(const TCHAR* Start, TCHAR** End, int32 Base)
	{
		const TCHAR* Cursor = SkipWhitespace(Start);
		bool bNegative = false;
		if (*Cursor == TEXT('+') || *Cursor == TEXT('-'))
		{
			bNegative = *Cursor == TEXT('-');
			++Cursor;
		}
		// The prefix counts only when a hex digit follows. "0xg" is thus read as the number 0,
		// with the end pointer at the "x".
		if ((Base == 0 || Base == 16) && Cursor[0] == TEXT('0') && (Cursor[1] == TEXT('x') || Cursor[1] == TEXT('X')) && FChar::IsHexDigit(Cursor[2]))
		{
			Cursor += 2;
			Base = 16;
		}
		else if (Base == 0)
		{
			// The leading 0 is not skipped, so a lone "0" still counts as a digit. With base 0,
			// "010" gives 8 and "10" gives 10.
			Base = Cursor[0] == TEXT('0') ? 8 : 10;
		}
		uint64 Magnitude = 0;
		bool bOverflow = false;
		bool bAnyDigit = false;
		for (;; ++Cursor)
		{
			int32 Digit;
			const TCHAR C = *Cursor;
			if (C >= TEXT('0') && C <= TEXT('9'))
			{
				Digit = C - TEXT('0');
			}
			else if (C >= TEXT('a') && C <= TEXT('z'))
			{
				Digit = C - TEXT('a') + 10;
			}
			else if (C >= TEXT('A') && C <= TEXT('Z'))
			{
				Digit = C - TEXT('A') + 10;
			}
			else
			{
				break;
			}
			// A digit too large for the base ends the number: "19" in base 8 gives 1.
			if (Digit >= Base)
			{
				break;
			}
			bAnyDigit = true;
			// Tests Magnitude * Base + Digit > max without overflowing. In base 10,
			// 1844674407370955161 followed by 5 just fits in a uint64; followed by 6 it does not.
			if (Magnitude > (std::numeric_limits<uint64>::max() - uint64(Digit)) / uint64(Base))
			{
				// Scanning continues after an overflow so that the end pointer lands behind the
				// whole number.
				bOverflow = true;
			}
			else
			{
				Magnitude = Magnitude * uint64(Base) + uint64(Digit);
			}
		}
		// Without any digit the end pointer returns to Start, before the whitespace and sign,
		// which tells the caller that nothing was read.
		if (End)
		{
			*End = const_cast<TCHAR*>(bAnyDigit ? Cursor : Start);
		}
		if constexpr (std::numeric_limits<ResultType>::is_signed)
		{
			// The negative range reaches one further: for int32 the limit is 2147483648 with a
			// minus sign and 2147483647 without.
			const uint64 Limit = bNegative ? uint64(std::numeric_limits<ResultType>::max()) + 1 : uint64(std::numeric_limits<ResultType>::max());
			if (bOverflow || Magnitude > Limit)
			{
				return bNegative ? std::numeric_limits<ResultType>::min() : std::numeric_limits<ResultType>::max();
			}
			// Negated as uint64, where wrapping is well defined, so the lowest value needs no
			// special case.
			return bNegative ? ResultType(0 - Magnitude) : ResultType(Magnitude);
		}
		else
		{
			if (bOverflow || Magnitude > uint64(std::numeric_limits<ResultType>::max()))
			{
				return std::numeric_limits<ResultType>::max();
			}
			// A minus sign wraps as in strtoull: "-1" gives the largest uint64.
			return bNegative ? ResultType(0 - Magnitude) : ResultType(Magnitude);
		}
	}

	// Reads a decimal floating-point number; the decimal point is always ".".
	double ParseDouble(const TCHAR* Start, TCHAR** End)
	{
		const TCHAR* Cursor = SkipWhitespace(Start);
		// from_chars reads char, not TCHAR, so the candidate text is narrowed first. It also
		// rejects a leading "+", which is why only "-" is copied.
		std::string Narrow;
		const TCHAR* Scan = Cursor;
		if (*Scan == TEXT('+') || *Scan == TEXT('-'))
		{
			if (*Scan == TEXT('-'))
			{
				Narrow.push_back('-');
			}
			++Scan;
		}
		// Gathers a run that may be longer than the number; from_chars decides where it ends. The
		// limit of 128 ensures that each character fits the narrow copy.
		while (*Scan && *Scan < 128 && (FChar::IsAlnum(*Scan) || *Scan == TEXT('.') || *Scan == TEXT('+') || *Scan == TEXT('-')))
		{
			Narrow.push_back(char(*Scan));
			++Scan;
		}
		double Value = 0.0;
		const char* First = Narrow.c_str();
		const std::from_chars_result Result = std::from_chars(First, First + Narrow.size(), Value, std::chars_format::general);
		const bool bOk = Result.ec == std::errc() || Result.ec == std::errc::result_out_of_range;
		// from_chars leaves Value unchanged in this case, so it needs a second conversion.
		if (Result.ec == std::errc::result_out_of_range)
		{
			// Too large or too small for a double: saturate like strtod does.
			Value = std::strtod(std::string(First, Result.ptr).c_str(), nullptr);
		}
		if (End)
		{
			if (!bOk || Result.ptr == First || (Result.ptr == First + 1 && *First == '-'))
			{
				*End = const_cast<TCHAR*>(Start);
			}
			else
			{
				const std::size_t Consumed = std::size_t(Result.ptr - First);
				// Adds back the "+" that was left out of Narrow. For "+1.5x", three characters are
				// consumed and the offset is 1, so the end pointer lands on "x".
				const std::size_t SignOffset = (*Cursor == TEXT('+')) ? 1 : 0;
				*End = const_cast<TCHAR*>(Cursor + Consumed + SignOffset);
			}
		}
		return bOk ? Value : 0.0;
	}
}

int32 FCString::Strlen(const TCHAR* String)
{
	int32 Length = 0;
	// A null string has length 0.
	while (String && String[Length])
	{
		++Length;
	}
	return Length;
}

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	for (;; ++A, ++B)
	{
		// Stopping at a terminator in A is enough: if B ends first, the characters differ.
		if (*A != *B || *A == 0)
		{
			return int32(*A) - int32(*B);
		}
	}
}

int32 FCString::Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	// A Count of 0 compares nothing and yields 0. Otherwise the loop stops at the terminator even
	// if Count is larger.
	for (; Count > 0; --Count, ++A, ++B)
	{
		if (*A != *B || *A == 0)
		{
			return int32(*A) - int32(*B);
		}
	}
	return 0;
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	for (;; ++A, ++B)
	{
		const TCHAR LowerA = FChar::ToLower(*A);
		const TCHAR LowerB = FChar::ToLower(*B);
		if (LowerA != LowerB || LowerA == 0)
		{
			return int32(LowerA) - int32(LowerB);
		}
	}
}

int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	for (; Count > 0; --Count, ++A, ++B)
	{
		const TCHAR LowerA = FChar::ToLower(*A);
		const TCHAR LowerB = FChar::ToLower(*B);
		if (LowerA != LowerB || LowerA == 0)
		{
			return int32(LowerA) - int32(LowerB);
		}
	}
	return 0;
}

const TCHAR* FCString::Strstr(const TCHAR* String, const TCHAR* Find)
{
	const SIZE_T FindLength = SIZE_T(Strlen(Find));
	for (; *String; ++String)
	{
		if (Strncmp(String, Find, FindLength) == 0)
		{
			return String;
		}
	}
	// An empty Find matches at the start; this line covers the case where String is empty too.
	return FindLength == 0 ? String : nullptr;
}

const TCHAR* FCString::Stristr(const TCHAR* String, const TCHAR* Find)
{
	const SIZE_T FindLength = SIZE_T(Strlen(Find));
	for (; *String; ++String)
	{
		if (Strnicmp(String, Find, FindLength) == 0)
		{
			return String;
		}
	}
	return FindLength == 0 ? String : nullptr;
}

const TCHAR* FCString::Strchr(const TCHAR* String, TCHAR Char)
{
	for (; *String; ++String)
	{
		if (*String == Char)
		{
			return String;
		}
	}
	// Searching for 0 returns the terminator's position, as strchr does.
	return Char == 0 ? String : nullptr;
}

const TCHAR* FCString::Strrchr(const TCHAR* String, TCHAR Char)
{
	const TCHAR* Last = nullptr;
	for (; *String; ++String)
	{
		if (*String == Char)
		{
			Last = String;
		}
	}
	return Char == 0 ? String : Last;
}

namespace
{
	// Finds a word that is not preceded by a letter, digit or underscore.
	const TCHAR* FindWord(const TCHAR* String, const TCHAR* Find, bool bSkipQuotedChars, bool bIgnoreCase)
	{
		if (!String || !Find)
		{
			return nullptr;
		}
		const SIZE_T Length = SIZE_T(FCString::Strlen(Find));
		bool bAlnum = false;
		bool bInQuotes = false;
		for (const TCHAR* Cursor = String; *Cursor; ++Cursor)
		{
			if (bSkipQuotedChars && *Cursor == TEXT('"'))
			{
				bInQuotes = !bInQuotes;
			}
			// Only the left side is checked, so "log" is found in "logfile" but not in "catalog".
			// Callers that need a whole word must test the character behind the match.
			if (!bInQuotes && !bAlnum)
			{
				const int32 Compare = bIgnoreCase ? FCString::Strnicmp(Cursor, Find, Length) : FCString::Strncmp(Cursor, Find, Length);
				if (Compare == 0)
				{
					return Cursor;
				}
			}
			// Updated inside quotes as well, so the state is right when the quotes close. Looking
			// for "cat" in "bobcat cat" skips index 3 and returns index 7.
			bAlnum = FChar::IsAlnum(*Cursor) || *Cursor == TEXT('_');
		}
		return nullptr;
	}
}

const TCHAR* FCString::Strfind(const TCHAR* String, const TCHAR* Find, bool bSkipQuotedChars)
{
	return FindWord(String, Find, bSkipQuotedChars, false);
}

const TCHAR* FCString::Strifind(const TCHAR* String, const TCHAR* Find, bool bSkipQuotedChars)
{
	return FindWord(String, Find, bSkipQuotedChars, true);
}

// MaxLen includes the terminator: with 4, "Hello" becomes "Hel". Unlike strncpy, it terminates a
// truncated copy and does not pad the rest with zeros.
TCHAR* FCString::Strncpy(TCHAR* Dest, const TCHAR* Src, SIZE_T MaxLen)
{
	if (MaxLen == 0)
	{
		return Dest;
	}
	SIZE_T Index = 0;
	for (; Index + 1 < MaxLen && Src[Index]; ++Index)
	{
		Dest[Index] = Src[Index];
	}
	Dest[Index] = 0;
	return Dest;
}

// Base 10 takes no prefix, so "0x10" gives 0. Text without digits also gives 0.
int32 FCString::Atoi(const TCHAR* String)
{
	return ParseInteger<int32>(String, nullptr, 10);
}

int64 FCString::Atoi64(const TCHAR* String)
{
	return ParseInteger<int64>(String, nullptr, 10);
}

float FCString::Atof(const TCHAR* String)
{
	return float(ParseDouble(String, nullptr));
}

double FCString::Atod(const TCHAR* String)
{
	return ParseDouble(String, nullptr);
}

int32 FCString::Strtoi(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return ParseInteger<int32>(Start, End, Base);
}

int64 FCString::Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return ParseInteger<int64>(Start, End, Base);
}

uint64 FCString::Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return ParseInteger<uint64>(Start, End, Base);
}

double FCString::Strtod(const TCHAR* Start, TCHAR** End)
{
	return ParseDouble(Start, End);
}

bool FCString::ToBool(const TCHAR* String)
{
	if (!String)
	{
		return false;
	}
	if (Stricmp(String, TEXT("True")) == 0 || Stricmp(String, TEXT("Yes")) == 0 || Stricmp(String, TEXT("On")) == 0)
	{
		return true;
	}
	if (Stricmp(String, TEXT("False")) == 0 || Stricmp(String, TEXT("No")) == 0 || Stricmp(String, TEXT("Off")) == 0)
	{
		return false;
	}
	// Other text counts as a number: "2" is true, while "maybe" parses as 0 and is false.
	return Atoi(String) != 0;
}

// Allows one sign and one dot, with no whitespace or exponent: "-1.5" passes, "1.2.3" and "1e5" do
// not.
bool FCString::IsNumeric(const TCHAR* String)
{
	if (*String == TEXT('-') || *String == TEXT('+'))
	{
		++String;
	}
	bool bHasDot = false;
	for (; *String; ++String)
	{
		if (*String == TEXT('.'))
		{
			if (bHasDot)
			{
				return false;
			}
			bHasDot = true;
		}
		else if (!FChar::IsDigit(*String))
		{
			return false;
		}
	}
	return true;
}

bool FCString::IsPureAnsi(const TCHAR* String)
{
	for (; *String; ++String)
	{
		if (*String > 0x7f)
		{
			return false;
		}
	}
	return true;
}

const TCHAR* FCString::Spc(int32 NumSpaces)
{
	// Shared by all calls; the result points into it, so the caller must not free it.
	static const std::u16string Spaces(256, u' ');
	const int32 Count = NumSpaces < 0 ? 0 : (NumSpaces > 255 ? 255 : NumSpaces);
	// Starts Count characters before the terminator. Spc(3) points at index 253, leaving three
	// spaces.
	return Spaces.c_str() + (256 - Count);
}

const TCHAR* FCString::Tab(int32 NumTabs)
{
	static const std::u16string Tabs(256, u'\t');
	const int32 Count = NumTabs < 0 ? 0 : (NumTabs > 255 ? 255 : NumTabs);
	// Works as in Spc, with the count also held to 0 to 255.
	return Tabs.c_str() + (256 - Count);
}
