// The project style: style edits into theme text, and the look a host may set in their place.
#include "Project/ZQProjectStyle.h"

#include "Misc/Paths.h"
#include "Recipes/ZQRecipeCache.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/ZQFontCatalog.h"
#include "ZQFonts.h"
#include "ZQText.h"
#include "ZQTheme.h"

namespace
{
	// ASCII letters and "_", digits after the first character.
	bool IsPaletteName(const FString& Name)
	{
		if (Name.IsEmpty())
		{
			return false;
		}
		for (int32 Index = 0; Index < Name.Len(); ++Index)
		{
			const TCHAR Char = Name[Index];
			const bool bLetter = (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') || Char == '_';
			if (!bLetter && !(Index > 0 && Char >= '0' && Char <= '9'))
			{
				return false;
			}
		}
		return true;
	}
}

// One instance is shared by the whole module and handed out by mutable reference, so a change made
// through it is seen the next time CompileProjectStyle runs.
ZQLookOverride& ZQLookOverride::Get()
{
	static ZQLookOverride Override;
	return Override;
}

zq::StyleEdits ZQProjectStyle::MakeStyleEdits(const FTavroStyleEdits& Edits, const TMap<FName, FLinearColor>& Palette)
{
	zq::StyleEdits Result;
	for (const TPair<FName, FLinearColor>& Entry : Palette)
	{
		// An empty name reads as "None", which is no palette entry either.
		const FString Name = Entry.Key.IsNone() ? FString() : Entry.Key.ToString();
		// A name that fails the check drops its entry silently; "Accent2" passes, "2Accent" and
		// "my-color" do not.
		if (!IsPaletteName(Name))
		{
			continue;
		}
		// The linear color becomes sRGB bytes here, and dividing by 255 brings them back to the 0
		// to 1 range, so channels land on steps of 1/255. Alpha is not gamma-encoded.
		const FColor Color = Entry.Value.ToFColor(true);
		Result.Palette[ZQText::ToStdString(Name)] = zq::ThemeColor{Color.R / 255.0f, Color.G / 255.0f, Color.B / 255.0f, Color.A / 255.0f};
	}
	Result.TitleFont = ZQText::ToStdString(Edits.TitleFont);
	Result.TextFont = ZQText::ToStdString(Edits.TextFont);
	Result.Sounds = ZQText::ToStdString(Edits.Sounds);
	// The enums cross over as plain numbers, so reordering their entries changes what the core
	// receives.
	Result.Corners = uint8(Edits.Corners);
	Result.Selection = uint8(Edits.Selection);
	Result.Motion = uint8(Edits.Motion);
	Result.MenuPosition = uint8(Edits.MenuPosition);
	Result.CornerSize = FMath::Clamp(Edits.CornerSize, 0.0f, 32.0f);
	// Any negative value becomes exactly -1 and stays distinct from 0: -7 gives -1, 0 stays 0 and
	// 9 gives 4. Blur follows the same pattern.
	Result.Outline = Edits.Outline < 0 ? -1 : FMath::Min(Edits.Outline, 4);
	Result.Blur = Edits.Blur < 0.0f ? -1.0f : FMath::Min(Edits.Blur, 48.0f);
	// A shade within 0.0001 of 1 snaps to exactly 1, so rounding noise does not count as an edit;
	// 1.5 gives 1.2.
	Result.Shade = FMath::Abs(Edits.Shade - 1.0f) > 0.0001f ? FMath::Clamp(Edits.Shade, 0.6f, 1.2f) : 1.0f;
	return Result;
}

FString ZQProjectStyle::WriteThemeText(const UTavroSettingsProjectSettings& Settings, const std::vector<zq::Theme>& BaseThemes, const ZQLookOverride* Override)
{
	// The override replaces edits and palette together; nothing is mixed in from the project.
	const zq::StyleEdits Edits =
		Override ? MakeStyleEdits(Override->StyleEdits, Override->Palette) : MakeStyleEdits(Settings.StyleEdits, Settings.PaletteOverrides);
	if (Edits.IsEmpty())
	{
		return FString();
	}
	const zq::FontRegistry NoFonts;
	// The plugin's fonts are scanned only when an edit names a font; otherwise an empty registry
	// is enough.
	const bool bNamesFont = !Edits.TitleFont.empty() || !Edits.TextFont.empty();
	return ZQText::ToFString(zq::WriteThemeFromEdits(BaseThemes, Edits, bNamesFont ? ScanPluginFonts() : NoFonts));
}
