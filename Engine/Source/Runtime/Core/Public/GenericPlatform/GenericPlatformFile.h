// Mirrors the engine's GenericPlatform/GenericPlatformFile.h: FFileStatData.
#pragma once

#include "Misc/DateTime.h"

struct FFileStatData
{
	FFileStatData() = default;

	FDateTime CreationTime = FDateTime::MinValue();
	FDateTime AccessTime = FDateTime::MinValue();
	FDateTime ModificationTime = FDateTime::MinValue();
	int64 FileSize = -1;
	bool bIsDirectory = false;
	bool bIsReadOnly = false;
	bool bIsValid = false;
};
