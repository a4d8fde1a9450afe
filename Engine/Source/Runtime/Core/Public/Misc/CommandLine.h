// Mirrors the engine's Misc/CommandLine.h: FCommandLine.
#pragma once

#include "HAL/Platform.h"

// The process command line, as a test sets it.
struct FCommandLine
{
	static const TCHAR* Get();
	static const TCHAR* GetOriginal();
	static bool IsInitialized() { return true; }
	static bool Set(const TCHAR* NewCommandLine);
	static void Append(const TCHAR* AppendString);
};
