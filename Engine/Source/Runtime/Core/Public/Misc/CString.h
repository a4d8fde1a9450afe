// Mirrors the engine's Misc/CString.h: FCString.
#pragma once

#include "HAL/Platform.h"
#include "Misc/Char.h"

// C-string helpers over TCHAR strings.
struct FCString
{
	static int32 Strlen(const TCHAR* String);
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static int32 Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	// Case-insensitive for ASCII letters, ordinal otherwise.
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	static int32 Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static const TCHAR* Strstr(const TCHAR* String, const TCHAR* Find);
	static const TCHAR* Stristr(const TCHAR* String, const TCHAR* Find);
	static const TCHAR* Strchr(const TCHAR* String, TCHAR Char);
	static const TCHAR* Strrchr(const TCHAR* String, TCHAR Char);
	static const TCHAR* Strfind(const TCHAR* String, const TCHAR* Find, bool bSkipQuotedChars = false);
	static const TCHAR* Strifind(const TCHAR* String, const TCHAR* Find, bool bSkipQuotedChars = false);
	static TCHAR* Strncpy(TCHAR* Dest, const TCHAR* Src, SIZE_T MaxLen);

	static int32 Atoi(const TCHAR* String);
	static int64 Atoi64(const TCHAR* String);
	static float Atof(const TCHAR* String);
	static double Atod(const TCHAR* String);
	static int32 Strtoi(const TCHAR* Start, TCHAR** End, int32 Base);
	static int64 Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base);
	static uint64 Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base);
	static double Strtod(const TCHAR* Start, TCHAR** End);
	// "True", "Yes" and "On" (any case) are true, "False", "No" and "Off" false, anything else by its integer value.
	static bool ToBool(const TCHAR* String);
	// An optional sign, then digits with at most one decimal point.
	static bool IsNumeric(const TCHAR* String);
	static bool IsPureAnsi(const TCHAR* String);
	static const TCHAR* Spc(int32 NumSpaces);
	static const TCHAR* Tab(int32 NumTabs);
};

using FCStringWide = FCString;
