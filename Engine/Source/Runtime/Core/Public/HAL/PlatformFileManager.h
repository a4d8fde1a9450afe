// Mirrors the engine's HAL/PlatformFileManager.h: FPlatformFileManager.
#pragma once

#include "GenericPlatform/GenericPlatformFile.h"

// The topmost platform file of the process; the stand-in has one, over the real file system.
class FPlatformFileManager
{
public:
	static FPlatformFileManager& Get();

	IPlatformFile& GetPlatformFile();

	FPlatformFileManager() = default;
	FPlatformFileManager(const FPlatformFileManager&) = delete;
	FPlatformFileManager& operator=(const FPlatformFileManager&) = delete;
};
