// Mirrors the engine's Misc/AssertionMacros.h.
#pragma once

#include "HAL/Platform.h"

// check* stop the program with a message; ensure* report once per call site through the log and
// let the program go on, as in the engine's development builds.
namespace UE::Assert::Private
{
	// Being noreturn, it lets the compiler assume that code after a check runs only when the
	// condition held.
	[[noreturn]] void CheckFailed(const char* Expression, const char* File, int Line, const TCHAR* Message);
	// Its result becomes the value of the failed ensure expression. bReported is the flag owned by
	// that call site, passed by reference so it lasts between failures.
	bool EnsureFailed(const char* Expression, const char* File, int Line, const TCHAR* Message, bool& bReported);
	const TCHAR* EmptyMessage();
}

// The do/while wrapper makes the macro one statement, so it fits an unbraced if/else.
#define check(expr) \
	do { if (!(expr)) [[unlikely]] { ::UE::Assert::Private::CheckFailed(#expr, __FILE__, __LINE__, ::UE::Assert::Private::EmptyMessage()); } } while (0)
// The message is formatted only on failure, so its arguments must have no needed side effects.
// FString must be visible where the macro is used.
#define checkf(expr, format, ...) \
	do { if (!(expr)) [[unlikely]] { ::UE::Assert::Private::CheckFailed(#expr, __FILE__, __LINE__, *FString::Printf(format __VA_OPT__(,) __VA_ARGS__)); } } while (0)
#define verify(expr) check(expr)
#define verifyf(expr, format, ...) checkf(expr, format __VA_OPT__(,) __VA_ARGS__)
#define checkNoEntry() ::UE::Assert::Private::CheckFailed("Enclosing block should never be called", __FILE__, __LINE__, ::UE::Assert::Private::EmptyMessage())
#define checkNoReentry() do { } while (0)
#define unimplemented() ::UE::Assert::Private::CheckFailed("Unimplemented function called", __FILE__, __LINE__, ::UE::Assert::Private::EmptyMessage())
#define checkSlow(expr) check(expr)
#define checkfSlow(expr, format, ...) checkf(expr, format __VA_OPT__(,) __VA_ARGS__)
#define checkCode(code) do { code; } while (0)

// An expression yielding bool, so it can guard a branch: if (!ensure(Ptr)) return. On success ||
// skips the lambda; each expansion has its own lambda and therefore its own static flag.
#define ensure(expr) \
	((!!(expr)) || [](const char* Expression, const char* File, int Line) -> bool { static bool bReported = false; return ::UE::Assert::Private::EnsureFailed(Expression, File, Line, ::UE::Assert::Private::EmptyMessage(), bReported); }(#expr, __FILE__, __LINE__))
// Captures by reference because the format arguments may name the caller's locals; they are
// evaluated only after a failure.
#define ensureMsgf(expr, format, ...) \
	((!!(expr)) || [&](const char* Expression, const char* File, int Line) -> bool { static bool bReported = false; return ::UE::Assert::Private::EnsureFailed(Expression, File, Line, *FString::Printf(format __VA_OPT__(,) __VA_ARGS__), bReported); }(#expr, __FILE__, __LINE__))
#define ensureAlways(expr) ensure(expr)
#define ensureAlwaysMsgf(expr, format, ...) ensureMsgf(expr, format __VA_OPT__(,) __VA_ARGS__)
