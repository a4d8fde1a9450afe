/*
 * Stores the process command line and extracts switches, values and tokens from text. The numeric
 * and name overloads of Value, like Bool, locate their text through FindValueStart and then
 * convert it, so they agree on what counts as a match. The parsing functions work on whatever
 * stream they are given and do not read the stored command line. Token, Command and Line advance
 * the caller's pointer, so repeated calls walk through a text.
 */
#include "Misc/CommandLine.h"

#include "Containers/UnrealString.h"
#include "Misc/Parse.h"

#include <mutex>

namespace
{
	struct FCommandLineState
	{
		std::mutex Mutex;
		FString Current;
		FString Original;
	};

	FCommandLineState& GetCommandLineState()
	{
		// Created on first use, so it is also available to code that runs during static
		// initialisation.
		static FCommandLineState State;
		return State;
	}
}

const TCHAR* FCommandLine::Get()
{
	// Points into the stored string, so it must not be kept across a later Set or Append.
	return *GetCommandLineState().Current;
}

const TCHAR* FCommandLine::GetOriginal()
{
	return *GetCommandLineState().Original;
}

bool FCommandLine::Set(const TCHAR* NewCommandLine)
{
	FCommandLineState& State = GetCommandLineState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	State.Current = NewCommandLine ? NewCommandLine : TEXT("");
	// Set replaces both strings, while Append changes only Current; GetOriginal therefore keeps
	// the text of the last Set.
	State.Original = State.Current;
	return true;
}

void FCommandLine::Append(const TCHAR* AppendString)
{
	FCommandLineState& State = GetCommandLineState();
	std::lock_guard<std::mutex> Lock(State.Mutex);
	State.Current += AppendString;
}

namespace
{
	bool IsSeparator(TCHAR Char, bool bStopOnSeparator)
	{
		return FChar::IsWhitespace(Char) || (bStopOnSeparator && (Char == TEXT(',') || Char == TEXT(')')));
	}

	// Finds Match in Stream ignoring case, where it is not preceded by a letter, digit or underscore.
	const TCHAR* FindValueStart(const TCHAR* Stream, const TCHAR* Match)
	{
		// Text inside quotes is skipped, so a key that appears within another key's quoted value
		// is not found.
		const TCHAR* Found = FCString::Strifind(Stream, Match, true);
		return Found ? Found + FCString::Strlen(Match) : nullptr;
	}
}

bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
	// An empty name is refused, as it would match a lone "-".
	if (!Stream || !Param || !*Param)
	{
		return false;
	}
	const int32 ParamLength = FCString::Strlen(Param);
	bool bInQuotes = false;
	for (const TCHAR* Cursor = Stream; *Cursor; ++Cursor)
	{
		if (*Cursor == TEXT('"'))
		{
			bInQuotes = !bInQuotes;
			continue;
		}
		if (bInQuotes || (*Cursor != TEXT('-') && *Cursor != TEXT('/')))
		{
			continue;
		}
		// A dash within a word, as in "a-log", does not start a switch.
		const bool bWordStart = Cursor == Stream || FChar::IsWhitespace(Cursor[-1]);
		if (bWordStart && FCString::Strnicmp(Cursor + 1, Param, SIZE_T(ParamLength)) == 0)
		{
			// The name must end here: "-log" is found in "-log -x", but not in "-logfile" or
			// "-log=1".
			const TCHAR After = Cursor[1 + ParamLength];
			if (After == 0 || FChar::IsWhitespace(After))
			{
				return true;
			}
		}
	}
	return false;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator)
{
	if (!Stream || !Match)
	{
		return false;
	}
	const TCHAR* Start = FindValueStart(Stream, Match);
	if (!Start)
	{
		return false;
	}
	// A quoted value may contain spaces and separators. Without a closing quote it runs to the end
	// of the stream.
	if (*Start == TEXT('"'))
	{
		++Start;
		const TCHAR* End = Start;
		while (*End && *End != TEXT('"'))
		{
			++End;
		}
		Value = FString(int32(End - Start), Start);
		return true;
	}
	// With "Name=" as Match, "Name=Foo,Bar" gives "Foo" when stopping on separators and "Foo,Bar"
	// otherwise. Nothing after the key gives an empty string and still returns true.
	const TCHAR* End = Start;
	while (*End && !IsSeparator(*End, bShouldStopOnSeparator))
	{
		++End;
	}
	Value = FString(int32(End - Start), Start);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, int32 MaxLen, bool bShouldStopOnSeparator)
{
	FString Found;
	if (!FParse::Value(Stream, Match, Found, bShouldStopOnSeparator) || MaxLen <= 0)
	{
		return false;
	}
	// A value that does not fit is cut to MaxLen - 1 characters, and the call still succeeds.
	FCString::Strncpy(Value, *Found, SIZE_T(MaxLen));
	return true;
}

namespace
{
	template <typename T, typename ConvertType>
	bool ParseNumber(const TCHAR* Stream, const TCHAR* Match, T& OutValue, ConvertType Convert)
	{
		if (!Stream || !Match)
		{
			return false;
		}
		const TCHAR* Start = FindValueStart(Stream, Match);
		if (!Start)
		{
			return false;
		}
		// Success means that the key was found, not that a number followed: "Port=abc" sets 0 and
		// returns true.
		OutValue = T(Convert(Start));
		return true;
	}
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
	return ParseNumber(Stream, Match, Value, FCString::Atof);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, double& Value)
{
	return ParseNumber(Stream, Match, Value, FCString::Atod);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value)
{
	return ParseNumber(Stream, Match, Value, FCString::Atoi);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value)
{
	// Read as 64 bits because Atoi would saturate at 2147483647, losing values such as 3000000000.
	return ParseNumber(Stream, Match, Value, FCString::Atoi64);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int64& Value)
{
	return ParseNumber(Stream, Match, Value, FCString::Atoi64);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint64& Value)
{
	// The lambda supplies the end pointer and base, since ParseNumber calls its converter with the
	// text alone.
	return ParseNumber(Stream, Match, Value, [](const TCHAR* Text) { return FCString::Strtoui64(Text, nullptr, 10); });
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint8& Value)
{
	return ParseNumber(Stream, Match, Value, FCString::Atoi);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int8& Value)
{
	return ParseNumber(Stream, Match, Value, FCString::Atoi);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint16& Value)
{
	return ParseNumber(Stream, Match, Value, FCString::Atoi);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int16& Value)
{
	return ParseNumber(Stream, Match, Value, FCString::Atoi);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FName& Name)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	Name = FName(*Text);
	return true;
}

bool FParse::Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff)
{
	FString Text;
	if (!FParse::Value(Stream, Match, Text))
	{
		return false;
	}
	OnOff = FCString::ToBool(*Text);
	return true;
}

bool FParse::Token(const TCHAR*& Str, FString& Arg, bool bUseEscape)
{
	Arg.Empty();
	while (*Str && FChar::IsWhitespace(*Str))
	{
		++Str;
	}
	if (*Str == TEXT('"'))
	{
		++Str;
		while (*Str && *Str != TEXT('"'))
		{
			// The backslash is dropped and the next character taken as it is, so an escaped quote
			// does not end the token.
			if (bUseEscape && *Str == TEXT('\\') && Str[1])
			{
				++Str;
			}
			Arg.AppendChar(*Str++);
		}
		if (*Str == TEXT('"'))
		{
			++Str;
		}
		// A quoted token counts even when empty; false is returned only when no text is left.
		return true;
	}
	while (*Str && !FChar::IsWhitespace(*Str))
	{
		Arg.AppendChar(*Str++);
	}
	return !Arg.IsEmpty();
}

FString FParse::Token(const TCHAR*& Str, bool bUseEscape)
{
	FString Arg;
	// The result flag is dropped, so an empty quoted token and the end of the text look the same
	// to the caller.
	Token(Str, Arg, bUseEscape);
	return Arg;
}

bool FParse::Command(const TCHAR** Stream, const TCHAR* Match, bool bParseMightTriggerExecution)
{
	(void)bParseMightTriggerExecution;
	while (**Stream && FChar::IsWhitespace(**Stream))
	{
		++*Stream;
	}
	const int32 Length = FCString::Strlen(Match);
	// The match must end at a word boundary, so "stat" does not accept "stats". On failure the
	// stream has moved past leading whitespace only.
	if (FCString::Strnicmp(*Stream, Match, SIZE_T(Length)) == 0 && !FChar::IsAlnum((*Stream)[Length]) && (*Stream)[Length] != TEXT('_'))
	{
		*Stream += Length;
		while (**Stream && FChar::IsWhitespace(**Stream))
		{
			++*Stream;
		}
		return true;
	}
	return false;
}

bool FParse::Line(const TCHAR** Stream, FString& Result, bool bExact)
{
	(void)bExact;
	Result.Empty();
	if (!**Stream)
	{
		return false;
	}
	while (**Stream && **Stream != TEXT('\n') && **Stream != TEXT('\r'))
	{
		Result.AppendChar(*(*Stream)++);
	}
	// Takes "\r\n" as one line end. An empty line returns true with an empty Result, so false
	// marks the end of the text.
	if (**Stream == TEXT('\r'))
	{
		++*Stream;
	}
	if (**Stream == TEXT('\n'))
	{
		++*Stream;
	}
	return true;
}

bool FParse::QuotedString(const TCHAR* Buffer, FString& Value, int32* OutNumCharsRead)
{
	if (!Buffer || *Buffer != TEXT('"'))
	{
		return false;
	}
	const TCHAR* Cursor = Buffer + 1;
	Value.Empty();
	while (*Cursor && *Cursor != TEXT('"'))
	{
		// Unlike Token, this turns \n, \r and \t into control characters; other escaped characters
		// stand for themselves.
		if (*Cursor == TEXT('\\') && Cursor[1])
		{
			++Cursor;
			switch (*Cursor)
			{
			case TEXT('n'): Value.AppendChar(TEXT('\n')); break;
			case TEXT('r'): Value.AppendChar(TEXT('\r')); break;
			case TEXT('t'): Value.AppendChar(TEXT('\t')); break;
			default: Value.AppendChar(*Cursor); break;
			}
			++Cursor;
			continue;
		}
		Value.AppendChar(*Cursor++);
	}
	// With no closing quote the call fails, though Value already holds the text read so far.
	if (*Cursor != TEXT('"'))
	{
		return false;
	}
	// Counts source characters, including both quotes and any backslashes: "ab" in quotes gives 4.
	if (OutNumCharsRead)
	{
		*OutNumCharsRead = int32(Cursor + 1 - Buffer);
	}
	return true;
}
