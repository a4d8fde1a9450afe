// Mirrors the engine's Misc/Parse.h: FParse.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "UObject/NameTypes.h"

// Reading switches and values from command-line style text.
struct FParse
{
	// A switch "-Param" or "/Param", matched ignoring case, standing alone as a word.
	static bool Param(const TCHAR* Stream, const TCHAR* Param);
	// The text after Match (which normally ends in "="): a quoted string, or up to white space
	// (and, when bShouldStopOnSeparator, up to "," or ")").
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, int32 MaxLen, bool bShouldStopOnSeparator = true);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, double& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int64& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint64& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint8& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int8& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint16& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int16& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FName& Name);
	static bool Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff);
	// Reads the next white-space separated (or quoted) token and advances the stream.
	static bool Token(const TCHAR*& Str, FString& Arg, bool bUseEscape);
	static FString Token(const TCHAR*& Str, bool bUseEscape);
	// True when the stream starts with Match as a whole word; the stream then moves past it.
	static bool Command(const TCHAR** Stream, const TCHAR* Match, bool bParseMightTriggerExecution = true);
	static bool Line(const TCHAR** Stream, FString& Result, bool bExact = false);
	static bool QuotedString(const TCHAR* Buffer, FString& Value, int32* OutNumCharsRead = nullptr);
};
