// The settings menu's look, in its least form until the row list and look application: the skin
// built for the menu's theme and contrast, the sounds and the backdrop's style from it, a palette
// cross-fade where the runtime's menus fade looks, and the fonts and colours of its text blocks.
#include "UI/ZQMenuCore.h"

#include "Runtime/ZQRuntime.h"
#include "UI/SZQBackdrop.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQRuntimeLook.h"
#include "UI/ZQStyleKey.h"
#include "Widgets/Text/STextBlock.h"

void FZQMenuCore::ApplyLook(bool bCrossFade)
{
	if (Runtime)
	{
		const bool bHadTheme = Skin->HasTheme();
		const FString OldThemeId = Skin->GetThemeId();
		const FZQPalette Before = bCrossFade && bHadTheme ? Skin->CapturePalette() : FZQPalette();
		Skin->Build(*Runtime, ThemeId, bHighContrast);
		FontResolver = Skin->MakeFontResolver();
		if (Skin->HasTheme())
		{
			if (!bMuteSounds)
			{
				Sounds.Rebuild(Runtime.Get(), Skin->GetResolvedTheme(), true);
			}
			if (Backdrop)
			{
				Backdrop->SetStyle(FZQBackdropStyle::Read(Skin->GetResolvedTheme()));
			}
			if (bCrossFade && bHadTheme && ZQRuntimeLook::IsHosted(*Runtime) && Skin->GetThemeId().Equals(OldThemeId, ESearchCase::IgnoreCase))
			{
				Skin->BeginCrossFade(Before, Skin->GetValueAnimSeconds());
			}
		}
	}
	// Styled texts hold the old look's case and fitted widths.
	StyledTextCache.Reset();
	LabelWidthCache.Reset();
	TabGlyphZone = -1.0f;
	bLookDirty = false;
	bHighContrastChanged = false;
}

void FZQMenuCore::RefreshFonts()
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const auto Apply = [this](const TSharedPtr<STextBlock>& Block, FName Part, float LineHeight) {
		if (Block)
		{
			const FZQTextStyle& Style = Skin->GetTextStyle(Part);
			Block->SetFont(ZQPaint::MakeFont(Style, FontResolver, 1.0f));
			Block->SetColorAndOpacity(FSlateColor(Style.Color));
			Block->SetLineHeightPercentage(LineHeight);
		}
	};
	Apply(DetailTitle, Parts.DetailTitle, 1.05f);
	Apply(DetailReasonPrefix, Parts.DetailReason, 1.15f);
	Apply(DetailReason, Parts.DetailReason, 1.15f);
	Apply(DetailDescription, Parts.DetailBody, 1.25f);
	Apply(ModalTitle, Parts.ModalTitle, 1.05f);
	Apply(ModalBody, Parts.ModalBody, 1.25f);
	// The first refresh after the tree is built fills the detail pane the page refresh could not.
	RefreshDetailPane(false);
}

void FZQMenuCore::RefreshTextStyles()
{
	const FZQStyleParts& Parts = FZQStyleParts::Get();
	const auto Apply = [this](const TSharedPtr<STextBlock>& Block, FName Part) {
		if (Block)
		{
			Block->SetColorAndOpacity(FSlateColor(Skin->GetTextStyle(Part).Color));
		}
	};
	Apply(DetailTitle, Parts.DetailTitle);
	Apply(DetailReasonPrefix, Parts.DetailReason);
	Apply(DetailReason, Parts.DetailReason);
	Apply(DetailDescription, Parts.DetailBody);
	Apply(ModalTitle, Parts.ModalTitle);
	Apply(ModalBody, Parts.ModalBody);
}
