// The skin's side of font resolution: the resolver it hands to painters and the lookup of the font
// files its font roles name, confined to the folders the runtime reads.
#include "Misc/Paths.h"
#include "UI/ZQFileChecks.h"
#include "UI/ZQFontCache.h"
#include "UI/ZQMenuSkin.h"
#include "ZQRecipeSources.h"

FZQFontResolver FZQMenuSkin::MakeFontResolver() const
{
	return [Skin = AsShared()](const FZQTextStyle& Style, float Scale) { return Skin->GetFont(Style, Scale); };
}

FString FZQMenuSkin::FindFontFile(const FString& File, const FString& BaseFolder) const
{
	if (File.IsEmpty())
	{
		return FString();
	}
	const FString Key = BaseFolder + TEXT("|") + File;
	if (const FString* Cached = FontFileCache.Find(Key))
	{
		return *Cached;
	}

	// The file itself when absolute, then beside each folder and its parent, then in the plugin folder.
	TArray<FString, TInlineAllocator<6>> Candidates;
	if (!FPaths::IsRelative(File))
	{
		Candidates.Add(File);
	}
	for (const FString* Folder : {&BaseFolder, &ThemeFolder})
	{
		if (!Folder->IsEmpty())
		{
			const FString Base = FPaths::IsRelative(*Folder) ? FPaths::Combine(PluginFolder, *Folder) : *Folder;
			Candidates.Add(FPaths::Combine(Base, File));
			Candidates.Add(FPaths::Combine(Base, TEXT(".."), File));
		}
	}
	Candidates.Add(FPaths::Combine(PluginFolder, File));

	const TSharedRef<const FZQReadRoots> Roots = ReadRoots ? ReadRoots.ToSharedRef() : MakeShared<const FZQReadRoots>(PluginFolder, FString());
	FString Found;
	for (const FString& Candidate : Candidates)
	{
		// The containment check sees the candidate as written (a share or device path stays one),
		// before any question to the file system.
		if (!ZQFileChecks::IsReadable(*Roots, Candidate))
		{
			continue;
		}
		FString Path = FPaths::ConvertRelativePathToFull(Candidate);
		FPaths::NormalizeFilename(Path);
		if (FPaths::CollapseRelativeDirectories(Path) && FPaths::FileExists(Path))
		{
			Found = MoveTemp(Path);
			break;
		}
	}
	if (Found.IsEmpty())
	{
		Found = ZQFonts::FindPluginFontFile(File);
	}
	FontFileCache.Add(Key, Found);
	return Found;
}
