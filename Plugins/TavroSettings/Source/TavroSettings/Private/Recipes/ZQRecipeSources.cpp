// The recipe sources: the process-wide recipe file cache, folder reading, the folders recipes may
// name files in, and the order in which the runtime gathers its recipes.
#include "Recipes/ZQRecipeSources.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Project/ZQProjectRecipe.h"
#include "Recipes/ZQRecipeCache.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsRecipe.h"
#include "ZQText.h"

namespace
{
	bool HasByteOrderMark(const TArray<uint8>& Bytes)
	{
		return Bytes.Num() > 2 && Bytes[0] == 0xEF && Bytes[1] == 0xBB && Bytes[2] == 0xBF;
	}

	FString BytesToText(const TArray<uint8>& Bytes)
	{
		const int32 Skip = HasByteOrderMark(Bytes) ? 3 : 0;
		if (Bytes.Num() <= Skip)
		{
			return FString();
		}
		return ZQText::ToFString(std::string(reinterpret_cast<const char*>(Bytes.GetData()) + Skip, size_t(Bytes.Num() - Skip)));
	}

	// The path absolute, with forward slashes and ".." folded; empty when ".." climbs above the root.
	FString MakeAbsolute(const FString& Path)
	{
		FString Full = FPaths::ConvertRelativePathToFull(Path);
		FPaths::NormalizeFilename(Full);
		return FPaths::CollapseRelativeDirectories(Full) ? Full : FString();
	}

	FString AsFolder(const FString& Path)
	{
		FString Folder = MakeAbsolute(Path);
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
		FPaths::NormalizeFilename(Normalized);
		if (Normalized.StartsWith(TEXT("//")))
		{
			return true;
		}
		for (int32 Index = 0; Index < Normalized.Len(); ++Index)
		{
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
			Entries.Remove(Path);
			continue;
		}
		FEntry& Entry = Entries.Add(Path, FEntry{Status.ModificationTime, Status.bIsValid ? Status.FileSize : -1, BytesToText(Bytes)});
		Sources.Emplace(Path, Entry.Text);
	}

	bool bRemoved = false;
	for (auto It = Entries.CreateIterator(); It; ++It)
	{
		const FString& Path = It.Key();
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
	Names.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	return Names;
}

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
	SavedFolder = AsFolder(FPaths::ProjectSavedDir());
}

bool FZQReadRoots::Contains(const FString& Path) const
{
	if (Path.IsEmpty() || IsShareOrDevicePath(Path))
	{
		return false;
	}
	const FString Absolute = MakeAbsolute(Path);
	if (Absolute.IsEmpty() || (!SavedFolder.IsEmpty() && Absolute.StartsWith(SavedFolder, ESearchCase::IgnoreCase)))
	{
		return false;
	}
	return Folders.ContainsByPredicate([&Absolute](const FString& Folder) { return Absolute.StartsWith(Folder, ESearchCase::IgnoreCase); });
}

FZQReadRoots FZQRuntime::GetReadRoots() const
{
	// The resources live in <plugin>/Resources/TavroSettings.
	const FString PluginFolder = ResourcesFolder.IsEmpty() ? FString() : FPaths::GetPath(FPaths::GetPath(ResourcesFolder));
	return FZQReadRoots(PluginFolder, Options.RecipeFolder);
}

void FZQRuntime::CollectRecipeSources(FZQRecipeSources& Sources)
{
	FZQRecipeFileCache& Files = FZQRecipeFileCache::Get();
	const FString Extension = TEXT("zqset");
	int32 BaseCount = Sources.Num();
	if (!ResourcesFolder.IsEmpty())
	{
		Files.ScanFolder(FPaths::Combine(ResourcesFolder, TEXT("catalog")), Extension, Sources);
		Files.ScanFolder(FPaths::Combine(ResourcesFolder, TEXT("providers/unreal")), Extension, Sources);
		BaseCount = Sources.Num();
		Files.ScanFolder(FPaths::Combine(ResourcesFolder, TEXT("themes")), Extension, Sources);
	}
	if (!Options.bIgnoreProject)
	{
		AddProjectRecipeSource(Sources, BaseCount);
	}

	TSet<FString> ProjectFiles;
	if (!Options.bIgnoreProject)
	{
		const int32 First = Sources.Num();
		Files.ScanFolder(FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("TavroSettings")), Extension, Sources);
		for (int32 Index = First; Index < Sources.Num(); ++Index)
		{
			ProjectFiles.Add(MakeAbsolute(Sources[Index].Get<0>()));
		}
	}
	if (!Options.RecipeFolder.IsEmpty())
	{
		Files.ScanFolder(Options.RecipeFolder, Extension, Sources);
	}
	if (Options.bIgnoreProject)
	{
		return;
	}

	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	if (!ProjectSettings)
	{
		return;
	}
	const FZQReadRoots Roots = GetReadRoots();
	for (const TSoftObjectPtr<UTavroSettingsRecipe>& Reference : ProjectSettings->Recipes)
	{
		if (Reference.IsNull())
		{
			continue;
		}
		const UTavroSettingsRecipe* Recipe = Reference.Get();
		if (!Recipe)
		{
			if (bRecipeAssetsDeferred)
			{
				continue;
			}
			Recipe = Reference.LoadSynchronous();
		}
		if (!Recipe)
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("Recipe asset %s cannot be loaded."), *Reference.ToString());
			continue;
		}
		FString Name = Recipe->GetPathName();
		if (!Recipe->SourceFile.IsEmpty())
		{
			const FString SourceFile = FPaths::IsRelative(Recipe->SourceFile) ? FPaths::Combine(FPaths::ProjectDir(), Recipe->SourceFile) : Recipe->SourceFile;
			const FString Absolute = MakeAbsolute(SourceFile);
			if (ProjectFiles.Contains(Absolute))
			{
				continue;
			}
			// The name is where its imports resolve from, so it may only name a readable place.
			if (Roots.Contains(Absolute))
			{
				Name = Absolute;
			}
		}
		Sources.Emplace(Name, Recipe->Text);
	}
}

void FZQRuntime::AddProjectRecipeSource(FZQRecipeSources& Sources, int32 BaseCount)
{
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	if (!ProjectSettings)
	{
		return;
	}
	FZQRecipeSources Base;
	for (int32 Index = 0; Index < FMath::Clamp(BaseCount, 0, Sources.Num()); ++Index)
	{
		Base.Add(Sources[Index]);
	}
	FZQRecipeCache& Cache = FZQRecipeCache::Get();
	const TSharedRef<const FZQCompiledRecipes> BaseSet = Cache.FindOrCompileIn(Cache.BaseSets, 2, Base, ZQRuntimePrivate::MakeCompileOptions(*this), Cache.BaseCompileCount, true);
	Sources.Emplace(TEXT("[Project Settings]"), ZQProjectRecipe::Write(*ProjectSettings, BaseSet->Compilation.model));
}
