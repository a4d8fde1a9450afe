// Mirrors the engine's Misc/Paths.h: FPaths.
#pragma once

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

// Paths of the stand-in's folders (under StandIn::SetRootDirectory) and path text helpers.
// Folder paths end in "/".
class FPaths
{
public:
	static FString RootDir();
	static FString EngineDir();
	static FString EngineContentDir();
	static FString EngineConfigDir();
	static FString EngineSavedDir();
	static FString EnginePluginsDir();
	static FString ProjectDir();
	static FString ProjectContentDir();
	static FString ProjectConfigDir();
	static FString ProjectSavedDir();
	static FString ProjectIntermediateDir();
	static FString ProjectPluginsDir();
	static FString ProjectLogDir();
	static FString GeneratedConfigDir();
	static FString GameAgnosticSavedDir();
	static FString GetProjectFilePath();
	static FString LaunchDir();

	static bool FileExists(const FString& Filename);
	static bool DirectoryExists(const FString& Directory);
	static bool IsDrive(const FString& Path);
	// True unless the path starts with "/", "\\", or a drive letter and colon.
	static bool IsRelative(const FString& Path);

	// "C:/Folder/File.ext" gives "File.ext", "File" and "ext" (or ".ext" with the dot).
	static FString GetCleanFilename(const FString& Path);
	static FString GetBaseFilename(const FString& Path, bool bRemovePath = true);
	static FString GetExtension(const FString& Path, bool bIncludeDot = false);
	// The folder part without the final separator; empty when there is none.
	static FString GetPath(const FString& Path);
	static FString GetPathLeaf(const FString& Path);
	static FString ChangeExtension(const FString& Path, const FString& NewExtension);
	static FString SetExtension(const FString& Path, const FString& NewExtension);
	static void Split(const FString& Path, FString& OutPath, FString& OutFilename, FString& OutExtension);

	// Back slashes become forward slashes.
	static void NormalizeFilename(FString& Path);
	// Also drops a trailing separator.
	static void NormalizeDirectoryName(FString& Path);
	// Removes "." parts and folds "folder/.." pairs; false when ".." climbs above the start.
	static bool CollapseRelativeDirectories(FString& Path);
	static void RemoveDuplicateSlashes(FString& Path);
	// Relative paths are taken against the base folder (FPlatformProcess::BaseDir), then normalised
	// and collapsed.
	static FString ConvertRelativePathToFull(const FString& Path);
	static FString ConvertRelativePathToFull(const FString& BasePath, const FString& Path);
	static bool MakePathRelativeTo(FString& InPath, const TCHAR* InRelativeTo);
	static void MakeStandardFilename(FString& Path);
	static bool IsSamePath(const FString& PathA, const FString& PathB);
	static bool IsUnderDirectory(const FString& Path, const FString& Directory);
	static bool ValidatePath(const FString& Path, FText* OutReason = nullptr);
	static FString CreateTempFilename(const TCHAR* Path, const TCHAR* Prefix = TEXT(""), const TCHAR* Extension = TEXT(".tmp"));

	template <typename... PathTypes>
	static FString Combine(PathTypes&&... InPaths)
	{
		const FString Parts[] = {FString(InPaths)...};
		FString Result;
		for (const FString& Part : Parts)
		{
			if (!Part.IsEmpty())
			{
				Result /= Part;
			}
		}
		return Result;
	}
};
