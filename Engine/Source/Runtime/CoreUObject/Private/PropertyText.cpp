/*
 * Turns property values into text and back. The readers walk a zero-terminated buffer and return
 * the position after what they took, or null when a quoted string is malformed, so a caller can go
 * on from there. The text they extract can then go to the number and bool parsers, which accept
 * the whole trimmed text or return false. In the other direction, quoting escapes what ReadQuoted
 * unescapes, and numbers are written in their shortest exact form. No state is kept between calls.
 */
#include "PropertyText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace UE::CoreUObject::Private::PropertyText
{
	namespace
	{
		bool IsSpace(TCHAR Char)
		{
			return Char == TCHAR(' ') || Char == TCHAR('\t') || Char == TCHAR('\r') || Char == TCHAR('\n');
		}

		// The text as ASCII for the number parsers; false when it holds anything else.
		bool ToAscii(const FString& Text, std::string& Out)
		{
			const FString Trimmed = Text.TrimStartAndEnd();
			Out.clear();
			for (int32 Index = 0; Index < Trimmed.Len(); ++Index)
			{
				const TCHAR Char = Trimmed[Index];
				if (Char >= 128)
				{
					return false;
				}
				Out += static_cast<char>(Char);
			}
			// Blank text fails here, so both number parsers can look at the first character
			// without a length check.
			return !Out.empty();
		}
	}

	const TCHAR* SkipWhitespace(const TCHAR* Buffer)
	{
		while (Buffer && *Buffer && IsSpace(*Buffer))
		{
			++Buffer;
		}
		return Buffer;
	}

	const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& Out)
	{
		if (!Buffer || *Buffer != TCHAR('"'))
		{
			return nullptr;
		}
		++Buffer;
		Out.Empty();
		while (*Buffer && *Buffer != TCHAR('"'))
		{
			// A backslash right before the terminator is not treated as an escape, since stepping
			// over it would run past the end of the text. It is added as it stands, and the
			// missing quote then gives null.
			if (*Buffer == TCHAR('\\') && Buffer[1])
			{
				++Buffer;
				switch (*Buffer)
				{
				case TCHAR('n'):
					Out.AppendChar(TCHAR('\n'));
					break;
				case TCHAR('r'):
					Out.AppendChar(TCHAR('\r'));
					break;
				case TCHAR('t'):
					Out.AppendChar(TCHAR('\t'));
					break;
				default:
					// Covers the escaped quote and backslash; any other escaped character stands
					// for itself.
					Out.AppendChar(*Buffer);
					break;
				}
				++Buffer;
				continue;
			}
			Out.AppendChar(*Buffer++);
		}
		if (*Buffer != TCHAR('"'))
		{
			return nullptr;
		}
		return Buffer + 1;
	}

	const TCHAR* ReadToken(const TCHAR* Buffer, FString& Out, bool bDelimited)
	{
		Buffer = SkipWhitespace(Buffer);
		Out.Empty();
		if (!bDelimited)
		{
			// The undelimited form is taken raw, so quotes and escapes stay in Out.
			Out = FString(Buffer).TrimStartAndEnd();
			while (*Buffer)
			{
				++Buffer;
			}
			return Buffer;
		}
		if (*Buffer == TCHAR('"'))
		{
			return ReadQuoted(Buffer, Out);
		}
		int32 Depth = 0;
		while (*Buffer)
		{
			const TCHAR Char = *Buffer;
			// The delimiter is left unread for the caller. In (A=1,B=2),C the comma after A=1 is
			// at depth 1 and is kept; the one before C is at depth 0 and ends the token.
			if (Depth == 0 && (Char == TCHAR(',') || Char == TCHAR(')')))
			{
				break;
			}
			if (Char == TCHAR('('))
			{
				++Depth;
			}
			else if (Char == TCHAR(')'))
			{
				--Depth;
			}
			else if (Char == TCHAR('"'))
			{
				FString Quoted;
				const TCHAR* After = ReadQuoted(Buffer, Quoted);
				if (!After)
				{
					return nullptr;
				}
				// A nested string is copied with its quotes and escapes, unlike a token that
				// starts with a quote, so the token can be parsed again one level down. ReadQuoted
				// only finds where it ends.
				Out.Append(Buffer, static_cast<int32>(After - Buffer));
				Buffer = After;
				continue;
			}
			Out.AppendChar(Char);
			++Buffer;
		}
		Out.TrimStartAndEndInline();
		return Buffer;
	}

	void AppendQuoted(FString& Out, const FString& Value)
	{
		Out.AppendChar(TCHAR('"'));
		for (int32 Index = 0; Index < Value.Len(); ++Index)
		{
			const TCHAR Char = Value[Index];
			switch (Char)
			{
			case TCHAR('"'):
				Out += TEXT("\\\"");
				break;
			case TCHAR('\\'):
				Out += TEXT("\\\\");
				break;
			case TCHAR('\n'):
				Out += TEXT("\\n");
				break;
			case TCHAR('\r'):
				Out += TEXT("\\r");
				break;
			case TCHAR('\t'):
				Out += TEXT("\\t");
				break;
			default:
				Out.AppendChar(Char);
				break;
			}
		}
		Out.AppendChar(TCHAR('"'));
	}

	bool ParseDouble(const FString& Text, double& Out)
	{
		std::string Ascii;
		if (!ToAscii(Text, Ascii))
		{
			return false;
		}
		const char* Begin = Ascii.data();
		// from_chars does not accept a leading plus sign.
		if (*Begin == '+')
		{
			++Begin;
		}
		const char* End = Ascii.data() + Ascii.size();
		// Engine float texts may end in "f" (1.5f).
		if (End > Begin && (End[-1] == 'f' || End[-1] == 'F'))
		{
			--End;
		}
		auto [Ptr, Error] = std::from_chars(Begin, End, Out);
		// Trailing text is a failure, but Out may already be set by then: 1.5x stores 1.5 and
		// returns false.
		return Error == std::errc() && Ptr == End;
	}

	bool ParseInteger(const FString& Text, int64& Out)
	{
		std::string Ascii;
		if (!ToAscii(Text, Ascii))
		{
			return false;
		}
		const char* Begin = Ascii.data();
		const char* End = Ascii.data() + Ascii.size();
		if (*Begin == '+')
		{
			++Begin;
		}
		int Base = 10;
		bool bNegative = false;
		// Sign and 0x prefix are taken off by hand because from_chars reads neither into an
		// unsigned value. -0x10 becomes magnitude 16 in base 16, then -16.
		if (*Begin == '-')
		{
			bNegative = true;
			++Begin;
		}
		if (End - Begin > 2 && Begin[0] == '0' && (Begin[1] == 'x' || Begin[1] == 'X'))
		{
			Base = 16;
			Begin += 2;
		}
		uint64 Magnitude = 0;
		auto [Ptr, Error] = std::from_chars(Begin, End, Magnitude, Base);
		if (Error == std::errc() && Ptr == End)
		{
			Out = bNegative ? -static_cast<int64>(Magnitude) : static_cast<int64>(Magnitude);
			return true;
		}
		// A number with a fraction is cut to its integer part, as the engine reads integers.
		double Value = 0.0;
		// Starts again from Text, sign included. ParseDouble also reads nan, which has no integer
		// part, so it is turned down.
		if (ParseDouble(Text, Value) && std::isfinite(Value))
		{
			Out = static_cast<int64>(Value);
			return true;
		}
		return false;
	}

	bool ParseBool(const FString& Text, bool& Out)
	{
		const FString Word = Text.TrimStartAndEnd();
		static const TCHAR* const TrueWords[] = {TEXT("true"), TEXT("yes"), TEXT("on"), TEXT("1")};
		static const TCHAR* const FalseWords[] = {TEXT("false"), TEXT("no"), TEXT("off"), TEXT("0")};
		for (const TCHAR* Candidate : TrueWords)
		{
			if (Word.Equals(Candidate, ESearchCase::IgnoreCase))
			{
				Out = true;
				return true;
			}
		}
		for (const TCHAR* Candidate : FalseWords)
		{
			if (Word.Equals(Candidate, ESearchCase::IgnoreCase))
			{
				Out = false;
				return true;
			}
		}
		return false;
	}

	namespace
	{
		// The shortest text that reads back as the same value, with a decimal point.
		template <typename FloatType>
		FString FormatShortest(FloatType Value)
		{
			char Buffer[64];
			auto [End, Error] = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
			std::string Text(Buffer, Error == std::errc() ? End : Buffer);
			// 3 becomes 3.0, while 0.5 and 1e+20 already show that they are floating point.
			if (std::isfinite(Value) && Text.find_first_of(".e") == std::string::npos)
			{
				Text += ".0";
			}
			return FString(Text.c_str());
		}
	}

	FString FormatDouble(double Value)
	{
		return FormatShortest(Value);
	}

	FString FormatFloat(float Value)
	{
		// Stays in float on purpose: 0.1f gives 0.1, but widened to double it would give
		// 0.10000000149011612.
		return FormatShortest(Value);
	}
}
