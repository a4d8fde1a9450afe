// The recipe sources: the process-wide recipe file cache, folder reading and the folders recipes
// may name files in.
#include "Recipes/ZQRecipeSources.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ZQText.h"

namespace
{
	// Reads recipe and catalog texts from disk and decides which paths recipes may name.
	// ScanFolder lists a folder, reuses cached texts whose size and time still match, reads the
	// others and drops entries for files that are gone; ReadFolder does the same listing without a
	// cache. FZQReadRoots brings its folders and each asked path into one absolute form through
	// MakeAbsolute, so that a plain prefix comparison can decide.
	bool HasByteOrderMark(const TArray<uint8>& Bytes)
	{
		return Bytes.Num() > 2 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF;
	}

	FString BytesToText(const TArray<uint8>& Bytes)
	{
		// A file holding just the three mark bytes gives an empty text, as an empty file does.
		const int32 Skip = HasByteOrderMark(Bytes) ? 3 : 0;
		if (Bytes.Num() <= Skip)
		{
			return FString();
		}
		return ZQText::ToFString(std::string(reinterpret_cast<const char*>(Bytes.GetData()) + Skip, size_t(Bytes.Num() - Skip)));
	}

	FString AsFolder(const FString& Path)
	{
		FString Folder = ZQFiles::MakeAbsolute(Path);
		// The closing slash makes prefix tests stop at a folder boundary: "C:/Game/Content/" does
		// not match "C:/Game/ContentOld/a.zqset". An empty path stays empty rather than becoming
		// the root "/".
		if (!Folder.IsEmpty() && !Folder.EndsWith(TEXT("/")))
		{
			Folder += TEXT("/");
		}
		return Folder;
	}

	// Two leading separators (a UNC share, or the device forms \\.\ and \\?\), or a colon anywhere
	// but after a drive letter (a stream name or a device such as CON:).
	bool IsShareOrDevicePath(const FString& Path)
	{
		FString Normalized = Path;
		// Backslashes become slashes first, so one test finds both spellings of a leading double
		// separator.
		FPaths::NormalizeFilename(Normalized);
		if (Normalized.StartsWith(TEXT("//")))
		{
			return true;
		}
		for (int32 Index = 0; Index < Normalized.Len(); ++Index)
		{
			// Index 1 is the place of a drive's colon: "C:/a.txt" passes, while "CON:" (index 3)
			// and "C:/a.txt:s" (index 8) do not.
			if (Normalized[Index] == TCHAR(':') && Index != 1)
			{
				return true;
			}
		}
		return false;
	}
}

FZQRecipeFileCache& FZQRecipeFileCache::Get()
{
	static FZQRecipeFileCache Cache;
	return Cache;
}

void FZQRecipeFileCache::ScanFolder(const FString& Folder, const FString& Extension, FZQRecipeSources& Sources)
{
	if (Folder.IsEmpty())
	{
		return;
	}
	const FString Prefix = Folder.EndsWith(TEXT("/")) ? Folder : Folder + TEXT("/");
	const FString Suffix = TEXT(".") + Extension;
	TSet<FString> Seen;
	for (const FString& Name : ZQFiles::ListFiles(Folder, Extension))
	{
		const FString Path = Prefix + Name;
		Seen.Add(Path);
		const FFileStatData Status = IFileManager::Get().GetStatData(*Path);
		if (const FEntry* Cached = Entries.Find(Path))
		{
			if (Status.bIsValid && Cached->ModificationTime == Status.ModificationTime && Cached->Size == Status.FileSize)
			{
				Sources.Emplace(Path, Cached->Text);
				continue;
			}
		}
		TArray<uint8> Bytes;
		if (!FFileHelper::LoadFileToArray(Bytes, *Path, FILEREAD_Silent))
		{
			// Forgetting the entry keeps an outdated text from being served for a file that can no
			// longer be read.
			Entries.Remove(Path);
			continue;
		}
		// Add replaces an outdated entry. The reference is used before the next Add, which may
		// move the map's storage.
		FEntry& Entry = Entries.Add(Path, FEntry{Status.ModificationTime, Status.bIsValid ? Status.FileSize : -1, BytesToText(Bytes)});
		Sources.Emplace(Path, Entry.Text);
	}

	bool bRemoved = false;
	for (auto It = Entries.CreateIterator(); It; ++It)
	{
		const FString& Path = It.Key();
		// Only files directly in this folder and of this extension are dropped. With the prefix
		// ".../TavroSettings/", an entry "loc/a.zqset" below it still contains a slash and is kept
		// for its own scan. A folder that no longer exists lists no names, so all its direct
		// entries go.
		if (Path.StartsWith(Prefix, ESearchCase::IgnoreCase) && Path.EndsWith(Suffix, ESearchCase::IgnoreCase)
			&& !Path.RightChop(Prefix.Len()).Contains(TEXT("/")) && !Seen.Contains(Path))
		{
			It.RemoveCurrent();
			bRemoved = true;
		}
	}
	if (bRemoved)
	{
		Entries.Compact();
	}
}

TArray<FString> ZQFiles::ListFiles(const FString& Folder, const FString& Extension)
{
	TArray<FString> Names;
	if (Folder.IsEmpty() || !IFileManager::Get().DirectoryExists(*Folder))
	{
		return Names;
	}
	IFileManager::Get().FindFiles(Names, *FPaths::Combine(Folder, TEXT("*.") + Extension), true, false);
	// A fixed order matters beyond looks: MakeKey hashes sources in sequence, so the same files in
	// another order would miss the cache.
	Names.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	return Names;
}

// OutText is left untouched on failure.
bool ZQFiles::ReadText(const FString& Path, FString& OutText)
{
	TArray<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *Path, FILEREAD_Silent))
	{
		return false;
	}
	OutText = BytesToText(Bytes);
	return true;
}

void ZQFiles::ReadFolder(const FString& Folder, const FString& Extension, FZQRecipeSources& Sources)
{
	for (const FString& Name : ListFiles(Folder, Extension))
	{
		const FString Path = FPaths::Combine(Folder, Name);
		FString Text;
		if (ReadText(Path, Text))
		{
			Sources.Emplace(Path, MoveTemp(Text));
		}
	}
}

FZQReadRoots::FZQReadRoots(const FString& PluginFolder, const FString& HostFolder)
{
	for (const FString& Folder : {PluginFolder, FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("TavroSettings")), FPaths::ProjectContentDir(), HostFolder})
	{
		if (!Folder.IsEmpty())
		{
			const FString Absolute = AsFolder(Folder);
			if (!Absolute.IsEmpty() && !IsShareOrDevicePath(Absolute))
			{
				Folders.Add(Absolute);
			}
		}
	}
	// Kept apart from the allowed folders because Contains lets it overrule them, for instance
	// when the host folder lies inside Saved.
	SavedFolder = AsFolder(FPaths::ProjectSavedDir());
}

bool FZQReadRoots::Contains(const FString& Path) const
{
	if (Path.IsEmpty() || IsShareOrDevicePath(Path))
	{
		return false;
	}
	const FString Absolute = ZQFiles::MakeAbsolute(Path);
	if (Absolute.IsEmpty() || (!SavedFolder.IsEmpty() && Absolute.StartsWith(SavedFolder, ESearchCase::IgnoreCase)))
	{
		return false;
	}
	return Folders.ContainsByPredicate([&Absolute](const FString& Folder) { return Absolute.StartsWith(Folder, ESearchCase::IgnoreCase); });
}

// Folding ".." before any comparison matters: "Content/../Saved/a" begins with Content but lies in
// Saved. A path that climbs too far comes back empty, which callers treat as not usable.
FString ZQFiles::MakeAbsolute(const FString& Path)
{
	FString Full = FPaths::ConvertRelativePathToFull(Path);
	FPaths::NormalizeFilename(Full);
	return FPaths::CollapseRelativeDirectories(Full) ? Full : FString();
}
