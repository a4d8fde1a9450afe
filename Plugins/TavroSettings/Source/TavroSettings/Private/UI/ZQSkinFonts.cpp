// The skin's fonts: the font files its text roles name, found within the runtime's read roots, a
// text style's engine font, and the resolver the skin hands to painters.
#include "Misc/Paths.h"
#include "Recipes/ZQRecipeSources.h"
#include "Styling/CoreStyle.h"
#include "UI/ZQFileChecks.h"
#include "UI/ZQFontCache.h"
#include "UI/ZQMenuSkin.h"
#include "ZQText.h"

#include <bit>

namespace
{
	// Theme roles are lower-case words; an FName spells itself as it was first made.
	std::string SkinFontRole(FName Role)
	{
		std::string Text = ZQText::NameToUtf8(Role);
		for (char& Byte : Text)
		{
			Byte = Byte >= 'A' && Byte <= 'Z' ? char(Byte - 'A' + 'a') : Byte;
		}
		return Text;
	}

	FSlateFontInfo SkinFontOf(const FString& File, float Pixels, const FZQTextStyle& Style)
	{
		if (!File.IsEmpty())
		{
			return ZQFonts::GetFont(File, Pixels, Style.Tracking, Style.OutlineSize, Style.OutlineColor);
		}
		const int32 OutlinePx = Style.OutlineSize == Style.OutlineSize ? FMath::Max(FMath::RoundToInt(FMath::Clamp(Style.OutlineSize, -1.0e6f, 1.0e6f)), 0) : 0;
		FSlateFontInfo Font = FCoreStyle::GetDefaultFontStyle(FName(TEXT("Regular")), Pixels * 0.75f, FFontOutlineSettings(OutlinePx, Style.OutlineColor));
		// Tracking is in ems; the engine's letter spacing in thousandths of one.
		Font.LetterSpacing = Style.Tracking == Style.Tracking ? FMath::RoundToInt(FMath::Clamp(Style.Tracking * 1333.3334f, -1.0e6f, 1.0e6f)) : 0;
		return Font;
	}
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

FString FZQMenuSkin::GetFontFamily(FName Role) const
{
	if (const FString* Known = FontFamilyCache.Find(Role))
	{
		return *Known;
	}
	FString Path;
	if (Theme)
	{
		const std::string RoleText = SkinFontRole(Role);
		const FString Spec = ZQText::ToFString(Resolved.GetFont(RoleText));
		// The recipe file of the role's last font line.
		FString BaseFolder;
		for (const zq::ThemeFont& Entry : Theme->Fonts)
		{
			if (Entry.Role == RoleText)
			{
				BaseFolder = FPaths::GetPath(ZQText::ToFString(Entry.Document));
			}
		}
		Path = FindFontFile(Spec, BaseFolder);
	}
	static const FName Body(TEXT("body"));
	if (Path.IsEmpty() && Role != Body)
	{
		Path = GetFontFamily(Body);
	}
	FontFamilyCache.Add(Role, Path);
	return Path;
}

FSlateFontInfo FZQMenuSkin::GetFont(const FZQTextStyle& Style, float Scale) const
{
	const float Pixels = FMath::Max(FontScale * UiScale * Scale * Style.Size, 1.0f);
	const uint32 Generation = FZQFontCache::Get().Generation;
	if (FontInfoGeneration != Generation)
	{
		FontInfoCache.Empty();
		FontInfoGeneration = Generation;
	}
	FZQSkinFontKey Key;
	Key.Role = int32(Style.Font.GetComparisonIndex().ToUnstableInt());
	Key.Pixels = std::bit_cast<uint32>(Pixels);
	Key.Tracking = std::bit_cast<uint32>(Style.Tracking);
	Key.OutlineSize = std::bit_cast<uint32>(Style.OutlineSize);
	const float Channels[4] = {Style.OutlineColor.R, Style.OutlineColor.G, Style.OutlineColor.B, Style.OutlineColor.A};
	for (int32 Channel = 0; Channel < 4; ++Channel)
	{
		Key.OutlineColor[Channel] = std::bit_cast<uint32>(Channels[Channel]);
	}
	if (const FSlateFontInfo* Known = FontInfoCache.Find(Key))
	{
		return *Known;
	}
	// A role already resolved is used where it lies, so that a lookup copies no path.
	const FString* Family = FontFamilyCache.Find(Style.Font);
	FSlateFontInfo Font = Family ? SkinFontOf(*Family, Pixels, Style) : SkinFontOf(GetFontFamily(Style.Font), Pixels, Style);
	if (FontInfoCache.Num() >= FZQFontCache::MaxInfos)
	{
		FontInfoCache.Empty();
	}
	FontInfoCache.Add(Key, Font);
	return Font;
}

FZQFontResolver FZQMenuSkin::MakeFontResolver() const
{
	return [Skin = AsShared()](const FZQTextStyle& Style, float Scale) { return Skin->GetFont(Style, Scale); };
}
