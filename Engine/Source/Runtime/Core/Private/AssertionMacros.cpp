/*
 * Handles failed checks and ensures: a check prints to stderr and ends the process, while an
 * ensure logs an error and lets execution go on. Invalid array indices take the fatal path.
 */
#include "Misc/AssertionMacros.h"

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Logging/LogMacros.h"

#include <cstdio>
#include <cstdlib>

namespace UE::Assert::Private
{
	void CheckFailed(const char* Expression, const char* File, int Line, const TCHAR* Message)
	{
		const std::string Text = UE::Core::Private::ConvertTCHARToUTF8(Message, -1);
		std::fprintf(stderr, "Assertion failed: %s [%s:%d]%s%s\n", Expression, File, Line, Text.empty() ? "" : " ", Text.c_str());
		// Flushed first, because abort need not flush open streams.
		std::fflush(stderr);
		std::abort();
	}

	bool EnsureFailed(const char* Expression, const char* File, int Line, const TCHAR* Message, bool& bReported)
	{
		// The caller owns the flag, so an ensure that fails repeatedly with the same flag is
		// logged once.
		if (!bReported)
		{
			bReported = true;
			const FString Line_ = FString::Printf(TEXT("Ensure condition failed: %hs [%hs:%d] %s"), Expression, File, Line, Message);
			UE::Logging::Private::LogLine(LogOutputDevice, ELogVerbosity::Error, Line_, File, Line);
		}
		return false;
	}

	const TCHAR* EmptyMessage()
	{
		return TEXT("");
	}
}

namespace UE::Core::Private
{
	void OnInvalidArrayIndex(int32 Index, int32 Num)
	{
		::UE::Assert::Private::CheckFailed("Array index out of bounds", __FILE__, __LINE__, *FString::Printf(TEXT("index %d from an array of size %d"), Index, Num));
	}
}
