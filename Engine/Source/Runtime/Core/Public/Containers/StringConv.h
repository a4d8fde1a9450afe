// Mirrors the engine's Containers/StringConv.h: FTCHARToUTF8, FUTF8ToTCHAR, FTCHARToAnsi, FAnsiToTCHAR.
#pragma once

#include "HAL/Platform.h"

#include <string>

// Conversions between TCHAR text (UTF-16) and UTF-8. Invalid input (a lone surrogate, a malformed
// UTF-8 sequence) becomes U+FFFD, so every conversion succeeds.
namespace UE::Core::Private
{
	// The converters below pass -1 as Length when the caller gives none. Results are returned as
	// owning strings, so they don't depend on the source buffer afterwards.
	std::string ConvertTCHARToUTF8(const TCHAR* Source, int32 Length);
	std::u16string ConvertUTF8ToTCHAR(const ANSICHAR* Source, int32 Length);
	std::string ConvertTCHARToAnsi(const TCHAR* Source, int32 Length);
	std::u16string ConvertAnsiToTCHAR(const ANSICHAR* Source, int32 Length);
}

// Owns the converted text, so the pointer from Get lives only as long as this object. Keep a named
// converter when the text is needed beyond one expression.
class FTCHARToUTF8
{
public:
	explicit FTCHARToUTF8(const TCHAR* Source) : Converted(UE::Core::Private::ConvertTCHARToUTF8(Source, -1)) {}
	FTCHARToUTF8(const TCHAR* Source, int32 SourceLength) : Converted(UE::Core::Private::ConvertTCHARToUTF8(Source, SourceLength)) {}
	const ANSICHAR* Get() const { return Converted.c_str(); }
	// Counts UTF-8 bytes without the terminator, not characters or source TCHARs: U+00E9 is one
	// TCHAR but gives a length of 2.
	int32 Length() const { return static_cast<int32>(Converted.size()); }

private:
	std::string Converted;
};

class FUTF8ToTCHAR
{
public:
	explicit FUTF8ToTCHAR(const ANSICHAR* Source) : Converted(UE::Core::Private::ConvertUTF8ToTCHAR(Source, -1)) {}
	FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLength) : Converted(UE::Core::Private::ConvertUTF8ToTCHAR(Source, SourceLength)) {}
	// Only the pointer type changes here; the bytes go through the same UTF-8 conversion as
	// ANSICHAR input.
	explicit FUTF8ToTCHAR(const UTF8CHAR* Source) : FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(Source)) {}
	FUTF8ToTCHAR(const UTF8CHAR* Source, int32 SourceLength) : FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(Source), SourceLength) {}
	const TCHAR* Get() const { return Converted.c_str(); }
	// Counts UTF-16 units, so a character outside the basic plane, such as U+1F600, adds 2 for its
	// four input bytes.
	int32 Length() const { return static_cast<int32>(Converted.size()); }

private:
	std::u16string Converted;
};

// Characters outside Latin-1 become "?" on the way to narrow text.
class FTCHARToAnsi
{
public:
	explicit FTCHARToAnsi(const TCHAR* Source) : Converted(UE::Core::Private::ConvertTCHARToAnsi(Source, -1)) {}
	FTCHARToAnsi(const TCHAR* Source, int32 SourceLength) : Converted(UE::Core::Private::ConvertTCHARToAnsi(Source, SourceLength)) {}
	const ANSICHAR* Get() const { return Converted.c_str(); }
	int32 Length() const { return static_cast<int32>(Converted.size()); }

private:
	std::string Converted;
};

class FAnsiToTCHAR
{
public:
	explicit FAnsiToTCHAR(const ANSICHAR* Source) : Converted(UE::Core::Private::ConvertAnsiToTCHAR(Source, -1)) {}
	FAnsiToTCHAR(const ANSICHAR* Source, int32 SourceLength) : Converted(UE::Core::Private::ConvertAnsiToTCHAR(Source, SourceLength)) {}
	const TCHAR* Get() const { return Converted.c_str(); }
	int32 Length() const { return static_cast<int32>(Converted.size()); }

private:
	std::u16string Converted;
};


// The pointer lives until the end of the full expression, as with the engine's macros.
#define TCHAR_TO_UTF8(Str) (const ANSICHAR*)FTCHARToUTF8((const TCHAR*)(Str)).Get()
// Fine as a function argument, but a pointer stored in a variable dangles after the statement,
// because the temporary converter is gone. The C-style cast accepts any pointer type, so the
// caller must make sure that the text really is UTF-8.
#define UTF8_TO_TCHAR(Str) (const TCHAR*)FUTF8ToTCHAR((const ANSICHAR*)(Str)).Get()
#define TCHAR_TO_ANSI(Str) (const ANSICHAR*)FTCHARToAnsi((const TCHAR*)(Str)).Get()
#define ANSI_TO_TCHAR(Str) (const TCHAR*)FAnsiToTCHAR((const ANSICHAR*)(Str)).Get()
