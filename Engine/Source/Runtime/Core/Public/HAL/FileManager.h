// Mirrors the engine's HAL/FileManager.h: IFileManager.
#pragma once

#include "GenericPlatform/GenericPlatformFile.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Misc/DateTime.h"
#include "Templates/Function.h"

enum ECopyResult
{
	COPY_OK = 0,
	COPY_Fail = 1,
	COPY_Canceled = 2,
};

enum EFileRead
{
	FILEREAD_None = 0x00,
	FILEREAD_NoFail = 0x01,
	FILEREAD_Silent = 0x02,
	FILEREAD_AllowWrite = 0x04,
};

enum EFileWrite
{
	FILEWRITE_None = 0x00,
	FILEWRITE_NoFail = 0x01,
	FILEWRITE_NoReplaceExisting = 0x02,
	FILEWRITE_EvenIfReadOnly = 0x04,
	FILEWRITE_Append = 0x08,
	FILEWRITE_AllowRead = 0x10,
	FILEWRITE_Silent = 0x20,
};

// The file manager over the real file system. Paths are as the engine gives them (forward slashes).
class IFileManager
{
public:
	static IFileManager& Get();

	bool FileExists(const TCHAR* Filename);
	bool DirectoryExists(const TCHAR* Directory);
	// Size in bytes, or -1 when the file does not exist (or is a folder).
	int64 FileSize(const TCHAR* Filename);
	// The modification time, or FDateTime::MinValue() when the file does not exist.
	FDateTime GetTimeStamp(const TCHAR* Path);
	bool SetTimeStamp(const TCHAR* Path, FDateTime TimeStamp);
	FDateTime GetAccessTimeStamp(const TCHAR* Path);
	FFileStatData GetStatData(const TCHAR* FilenameOrDirectory);
	bool IsReadOnly(const TCHAR* Filename);
	bool SetReadOnly(const TCHAR* Filename, bool bNewReadOnlyValue);

	// With bTree, missing parents are made too.
	bool MakeDirectory(const TCHAR* Path, bool bTree = false);
	bool DeleteDirectory(const TCHAR* Path, bool bRequireExists = false, bool bTree = false);
	bool Delete(const TCHAR* Filename, bool bRequireExists = false, bool bEvenReadOnly = false, bool bQuiet = false);
	bool Move(const TCHAR* Dest, const TCHAR* Src, bool bReplace = true, bool bEvenIfReadOnly = false, bool bAttributes = false, bool bDoNotRetryOrError = false);
	uint32 Copy(const TCHAR* Dest, const TCHAR* Src, bool bReplace = true, bool bEvenIfReadOnly = false, bool bAttributes = false, void* Progress = nullptr,
		uint32 ReadFlags = FILEREAD_None, uint32 WriteFlags = FILEWRITE_None);

	// Clean names (no folder) of the entries of one folder matching a wildcard path such as
	// "Folder/*.zqset"; not recursive; sorted by name.
	void FindFiles(TArray<FString>& FileNames, const TCHAR* Filename, bool bFiles, bool bDirectories);
	// Clean names of the files of the folder with the extension ("zqset", ".zqset" or none for all).
	void FindFiles(TArray<FString>& FoundFiles, const TCHAR* Directory, const TCHAR* FileExtension = nullptr);
	// Full paths of matching entries under the folder and its subfolders, sorted.
	void FindFilesRecursive(TArray<FString>& FileNames, const TCHAR* StartDirectory, const TCHAR* Filename, bool bFiles, bool bDirectories, bool bClearFileNames = true);
	// Calls the visitor with each entry's full path and whether it is a folder; stops when it returns false.
	bool IterateDirectory(const TCHAR* Directory, TFunctionRef<bool(const TCHAR*, bool)> Visitor);
	FString GetFilenameOnDisk(const TCHAR* Filename) { return Filename; }
	FString ConvertToAbsolutePathForExternalAppForRead(const TCHAR* Filename);
	FString ConvertToAbsolutePathForExternalAppForWrite(const TCHAR* Filename);

	IFileManager() = default;
	IFileManager(const IFileManager&) = delete;
	IFileManager& operator=(const IFileManager&) = delete;
};
