// Mirrors the engine's HAL/Platform.h.
#pragma once

// Fundamental types and platform switches of the headless stand-in. The stand-in presents itself
// as a 64-bit desktop platform; TCHAR is UTF-16 as on the engine's main platforms.

#include <cstddef>
#include <cstdint>

typedef unsigned char uint8;
typedef unsigned short int uint16;
typedef unsigned int uint32;
typedef unsigned long long uint64;
typedef signed char int8;
typedef signed short int int16;
typedef signed int int32;
typedef signed long long int64;

typedef char ANSICHAR;
typedef char16_t WIDECHAR;
typedef char8_t UTF8CHAR;
typedef char16_t UTF16CHAR;
typedef char32_t UTF32CHAR;
typedef char16_t UCS2CHAR;
typedef WIDECHAR TCHAR;

typedef std::size_t SIZE_T;
typedef std::ptrdiff_t SSIZE_T;
typedef std::intptr_t PTRINT;
typedef std::uintptr_t UPTRINT;

#define TEXT_PASTE(x) u##x
#define TEXT(x) TEXT_PASTE(x)

#define PLATFORM_64BITS 1
#define PLATFORM_LITTLE_ENDIAN 1
#define PLATFORM_DESKTOP 1
// The stand-in plays a Windows desktop, so Windows-only code builds and is tested here: its
// Win32 calls (Windows/WindowsHWrapper.h) answer from a probe that tests set.
#define PLATFORM_WINDOWS 1
#define PLATFORM_LINUX 0
#define PLATFORM_MAC 0
#define PLATFORM_ANDROID 0
#define PLATFORM_IOS 0
#define PLATFORM_SWITCH 0
#define PLATFORM_TCHAR_IS_CHAR16 1
#define PLATFORM_CACHE_LINE_SIZE 64

#define WITH_EDITOR 0
#define WITH_EDITORONLY_DATA 0
#define WITH_ENGINE 1
#define WITH_PLUGIN_SUPPORT 1
#define UE_BUILD_DEBUG 0
#define UE_BUILD_DEVELOPMENT 1
#define UE_BUILD_TEST 0
#define UE_BUILD_SHIPPING 0
#define UE_EDITOR 0
#define UE_GAME 1
#define UE_SERVER 0
#define NO_LOGGING 0
#define DO_CHECK 1
#define DO_ENSURE 1

// Every module is linked statically into one executable, so export macros are empty.
#define DLLEXPORT
#define DLLIMPORT
#define CORE_API
#define COREUOBJECT_API
#define APPLICATIONCORE_API
#define PROJECTS_API
#define DEVELOPERSETTINGS_API
#define ENGINE_API

#define FORCEINLINE inline
#define FORCENOINLINE __attribute__((noinline))
#define UE_NODISCARD [[nodiscard]]
#define UE_DEPRECATED(Version, Message) [[deprecated(Message)]]
#define PURE_VIRTUAL(Func, ...) { __VA_ARGS__ }
#define UE_ARRAY_COUNT(Array) (sizeof(Array) / sizeof((Array)[0]))
#define ARRAY_COUNT(Array) UE_ARRAY_COUNT(Array)
#define UNUSED_PARAM(x) (void)(x)

#define MAX_uint8 ((uint8)0xff)
#define MAX_uint16 ((uint16)0xffff)
#define MAX_uint32 ((uint32)0xffffffff)
#define MAX_uint64 ((uint64)0xffffffffffffffffULL)
#define MAX_int8 ((int8)0x7f)
#define MAX_int16 ((int16)0x7fff)
#define MAX_int32 ((int32)0x7fffffff)
#define MAX_int64 ((int64)0x7fffffffffffffffLL)
#define MIN_int8 ((int8)-128)
#define MIN_int16 ((int16)-32768)
#define MIN_int32 ((int32)0x80000000)
#define MIN_int64 ((int64)0x8000000000000000LL)
#define MAX_flt (3.402823466e+38F)
#define MAX_dbl (1.7976931348623158e+308)

enum { INDEX_NONE = -1 };

enum EForceInit { ForceInit, ForceInitToZero };
enum ENoInit { NoInit };

namespace ESearchCase
{
	enum Type
	{
		CaseSensitive,
		IgnoreCase,
	};
}

namespace ESearchDir
{
	enum Type
	{
		FromStart,
		FromEnd,
	};
}

enum class EAllowShrinking : uint8
{
	No,
	Yes
};
