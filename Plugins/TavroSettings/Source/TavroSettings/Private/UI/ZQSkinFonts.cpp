// The skin's fonts: a text role's font file from the theme, and a text style's engine font.
#include "Misc/Paths.h"
#include "Styling/CoreStyle.h"
#include "UI/ZQFontCache.h"
#include "UI/ZQMenuSkin.h"
#include "ZQText.h"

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

	// The existing font file a theme's font spec names, from the folder of the recipe it came from.
	// The skin's own font-file lookup (with its folders and containment) takes this place when the
	// text primitives land; until then the plugin's font folder answers.
	FString FindSkinFontFile(const FZQMenuSkin& Skin, const FString& Spec, const FString& BaseFolder)
	{
		(void)Skin;
		(void)BaseFolder;
		return ZQFonts::FindPluginFontFile(Spec);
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
		Path = FindSkinFontFile(*this, Spec, BaseFolder);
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
	// A role already resolved is used where it lies, so that a warm lookup copies no path.
	if (const FString* Known = FontFamilyCache.Find(Style.Font))
	{
		return SkinFontOf(*Known, Pixels, Style);
	}
	return SkinFontOf(GetFontFamily(Style.Font), Pixels, Style);
}
