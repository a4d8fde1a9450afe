// Where recipe and catalog texts come from: the process-wide recipe file cache, folder reading and
// the folders a recipe may name files in.
#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"

// Named recipe texts in compile order: (source name, text).
using FZQRecipeSources = TArray<TTuple<FString, FString>>;

// The texts of recipe files by full path (ignoring case), kept across compiles and runtimes so
// that a file whose size and time are unchanged is not read again.
class FZQRecipeFileCache
{
public:
	struct FEntry
	{
		FDateTime ModificationTime;
		// -1 when the file's status could not be read.
		int64 Size = -1;
		FString Text;
	};

	static FZQRecipeFileCache& Get();

	// Appends one source per file of the extension directly inside the folder, in name order
	// ignoring case, and forgets the cached files of that folder that are gone.
	void ScanFolder(const FString& Folder, const FString& Extension, FZQRecipeSources& Sources);

	TMap<FString, FEntry> Entries;
};

namespace ZQFiles
{
	// The file's bytes as text: a UTF-8 byte-order mark is dropped when the file has more than two
	// bytes. False when it cannot be read.
	bool ReadText(const FString& Path, FString& OutText);
	// Appends (full path, text) for each readable file of the extension directly inside the folder,
	// in name order ignoring case.
	void ReadFolder(const FString& Folder, const FString& Extension, FZQRecipeSources& Sources);
	// The names of the folder's entries matching the pattern ("*.po"), files only, sorted ignoring case.
	TArray<FString> ListFiles(const FString& Folder, const FString& Extension);
	// The path absolute, with forward slashes and ".." folded; empty when ".." climbs above the root.
	FString MakeAbsolute(const FString& Path);
}

// The folders whose files recipes and catalogs may name: the plugin's folder, the project's
// Config/TavroSettings and Content folders and a host's recipe folder, never the project's Saved
// folder, a UNC or a device path.
class FZQReadRoots
{
public:
	FZQReadRoots(const FString& PluginFolder, const FString& HostFolder);

	// Whether the path, made absolute with ".." folded, lies inside one of the folders.
	bool Contains(const FString& Path) const;
	// The folders, each absolute and ending in "/"; folded into cache keys.
	const TArray<FString>& GetFolders() const { return Folders; }

private:
	TArray<FString> Folders;
	FString SavedFolder;
};
