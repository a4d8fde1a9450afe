// Mirrors the engine's GenericPlatform/GenericPlatformFile.h: FFileStatData, IFileHandle and the
// reading part of IPlatformFile.
#pragma once

#include "HAL/Platform.h"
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

// An open file; closed by deleting the handle.
class IFileHandle
{
public:
	virtual ~IFileHandle() = default;

	virtual int64 Tell() = 0;
	virtual bool Seek(int64 NewPosition) = 0;
	virtual bool SeekFromEnd(int64 NewPositionRelativeToEnd = 0) = 0;
	// False, with an unknown part of Destination written, when fewer bytes remain.
	virtual bool Read(uint8* Destination, int64 BytesToRead) = 0;
	virtual bool Write(const uint8* Source, int64 BytesToWrite) = 0;
	virtual bool Flush(const bool bFullFlush = false) = 0;
	virtual bool Truncate(int64 NewSize) = 0;
	virtual int64 Size() = 0;
};

// The platform's file system, as far as the plugin reads through it.
class IPlatformFile
{
public:
	virtual ~IPlatformFile() = default;

	virtual bool FileExists(const TCHAR* Filename) = 0;
	// Size in bytes, or -1 when the file does not exist.
	virtual int64 FileSize(const TCHAR* Filename) = 0;
	// A handle reading the file from its start; null when it is not a file that can be read.
	virtual IFileHandle* OpenRead(const TCHAR* Filename, bool bAllowWrite = false) = 0;
};
