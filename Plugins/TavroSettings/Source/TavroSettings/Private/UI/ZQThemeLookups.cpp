// The look for game code and UMG: a theme's palette colour and a text role's font, through the same
// skins as the menus.
#include "Blueprint/ZQLibraryPlayer.h"
#include "Runtime/ZQRuntime.h"
#include "Styling/CoreStyle.h"
#include "TavroSettingsLibrary.h"
#include "TavroSettingsLog.h"
#include "UI/ZQColor.h"
#include "UI/ZQFontCache.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQSkinRegistry.h"
#include "ZQText.h"

namespace
{
	TSharedPtr<FZQMenuSkin> FindLookupSkin(const FString& Theme)
	{
		const TSharedPtr<FZQRuntime> Runtime = ZQLibrary::GetRuntime();
		return Runtime ? FZQSkinRegistry::FindOrCreate(*Runtime, Theme) : nullptr;
	}

	// The palette colour of that name, else the first in name order equal to it ignoring case.
	bool FindPaletteColor(const FZQMenuSkin& Skin, const FName Token, FLinearColor& OutColor)
	{
		const std::string Name = ZQText::NameToUtf8(Token);
		const FLinearColor Exact = Skin.GetColor(Name, FLinearColor(0.0f, 0.0f, 0.0f, -1.0f));
		if (Exact.A >= 0.0f)
		{
			OutColor = Exact;
			return true;
		}
		const FString Wanted = Token.ToString();
		for (const auto& [PaletteName, Color] : Skin.CapturePalette())
		{
			if (ZQText::ToFString(PaletteName).Equals(Wanted, ESearchCase::IgnoreCase))
			{
				OutColor = ZQColor::SRGBToLinear(FLinearColor(Color.R, Color.G, Color.B, Color.A));
				return true;
			}
		}
		return false;
	}
}

FLinearColor UTavroSettingsLibrary::GetThemeColor(FName Token, FString Theme)
{
	const TSharedPtr<FZQMenuSkin> Skin = FindLookupSkin(Theme);
	FLinearColor Color;
	if (Skin && !Token.IsNone() && FindPaletteColor(*Skin, Token, Color))
	{
		return Color;
	}
	// Magenta, which no palette is expected to use, so that a missing colour shows; each name is
	// reported once.
	static TSet<FName> Unmatched;
	bool bKnown = false;
	Unmatched.Add(Token, &bKnown);
	if (!bKnown && Skin)
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("Theme colour '%s' is not in the palette of theme '%s'; magenta stands in."), *Token.ToString(), *Skin->GetThemeId());
	}
	return FLinearColor(1.0f, 0.0f, 1.0f, 1.0f);
}

FSlateFontInfo UTavroSettingsLibrary::GetThemeFont(FName Role, float Size, FString Theme)
{
	const TSharedPtr<FZQMenuSkin> Skin = FindLookupSkin(Theme);
	const FName FontRole = Role.IsNone() ? FName(TEXT("body")) : Role;
	const FString Family = Skin ? Skin->GetFontFamily(FontRole) : FString();
	// A size that is not a number would reach the font cache as one.
	const float Points = FMath::IsNaN(Size) ? 1.0f : FMath::Clamp(Size, 1.0f, 1000.0f);
	if (Family.IsEmpty())
	{
		return FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), Points);
	}
	const float Scale = Skin->GetFontScale() * Skin->GetUiScale();
	return ZQFonts::GetFont(Family, Points * 4.0f / 3.0f * (Scale > 0.0f ? Scale : 1.0f), 0.0f, 0.0f, FLinearColor::Transparent);
}
