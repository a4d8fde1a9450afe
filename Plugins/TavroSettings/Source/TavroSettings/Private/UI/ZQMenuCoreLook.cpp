// The settings menu's look: the theme chosen and the skin rebuilt for it and the contrast mode, a
// palette cross-fade for a same-look change in an editor-hosted runtime, and the look handed on
// to the sounds, the backdrop, the toast stack and the text blocks of the detail pane and modal.
#include "UI/ZQMenuCore.h"

#include "Runtime/ZQRuntime.h"
#include "UI/SZQBackdrop.h"
#include "UI/SZQToastStack.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQRuntimeLook.h"
#include "UI/ZQStyleKey.h"
#include "UI/ZQTextMeasureKey.h"
#include "Widgets/Text/STextBlock.h"
#include "ZQText.h"

namespace
{
	// A text block of the menu with the part its style comes from and its line height.
	struct FLookTextBlock
	{
		const TSharedPtr<STextBlock>* Block;
		FName Part;
		bool bBold;
		float LineHeight;
	};

	template <typename CallbackType>
	void ForEachLookTextBlock(FZQMenuCore& Core, CallbackType&& Callback)
	{
		const FZQStyleParts& Parts = FZQStyleParts::Get();
		const FLookTextBlock Blocks[] = {
			{&Core.DetailTitle, Parts.DetailTitle, false, 1.05f},
			{&Core.DetailReasonPrefix, Parts.DetailReason, true, 1.1f},
			{&Core.DetailReason, Parts.DetailReason, false, 1.2f},
			{&Core.DetailDescription, Parts.DetailBody, false, 1.25f},
			{&Core.ModalTitle, Parts.ModalTitle, false, 1.05f},
			{&Core.ModalBody, Parts.ModalBody, false, 1.25f},
		};
		for (const FLookTextBlock& Entry : Blocks)
		{
			if (*Entry.Block)
			{
				FZQTextStyle Style = Core.Skin->GetTextStyle(Entry.Part);
				if (Entry.bBold)
				{
					Style.Font = FName(TEXT("bold"));
				}
				Callback(**Entry.Block, Style, Entry.LineHeight);
			}
		}
	}
}

void FZQMenuCore::ApplyLook(bool bCrossFade)
{
	bLookDirty = false;
	bHighContrastChanged = false;
	// Styled texts and measures hold the old look's case, fonts and widths.
	StyledTextCache.Reset();
	LabelWidthCache.Reset();
	TabGlyphZone = -1.0f;
	CachedDetailLineHeight = -1.0f;
	CachedCostPanelWidth = -1.0f;
	CachedDetailPadding.Reset();
	if (!Runtime)
	{
		Skin->Reset();
		return;
	}
	const zq::Theme* Theme = ZQRuntimeLook::FindTheme(*Runtime, ThemeId);
	if (!Theme)
	{
		Skin->Reset();
		return;
	}

	FZQPalette StartColours;
	bool bFade = false;
	if (bCrossFade && ZQRuntimeLook::IsHosted(*Runtime) && Skin->HasTheme())
	{
		const bool bVariant = bHighContrast && Theme->Variants.count("high_contrast") > 0;
		const bool bSameLook = Skin->GetThemeId().Equals(ZQText::ToFString(Theme->Id), ESearchCase::IgnoreCase) && Skin->IsHighContrastVariant() == bVariant;
		if (bSameLook)
		{
			StartColours = Skin->CapturePalette();
			bFade = true;
		}
	}

	Skin->SetTheme(*Theme, bHighContrast, FZQPalette(), ZQRuntimeLook::GetPluginFolder(*Runtime), ZQRuntimeLook::GetUiScale(*Runtime));
	Skin->SetReadRoots(ZQRuntimeLook::GetReadRoots(*Runtime));
	FontResolver = Skin->MakeFontResolver();
	if (bFade)
	{
		Skin->BeginCrossFade(StartColours, Skin->GetValueAnimSeconds());
	}
	if (!bMuteSounds)
	{
		Sounds.Rebuild(Runtime.Get(), Skin->GetResolvedTheme(), true);
	}
	bLookChanged = true;
	bLookChangedByCrossFade = bCrossFade;
	if (Backdrop)
	{
		Backdrop->SetStyle(FZQBackdropStyle::Read(Skin->GetResolvedTheme()));
	}
	if (ToastStack)
	{
		ToastStack->SetThemeId(ThemeId);
	}
	RefreshFonts();
}

void FZQMenuCore::ApplyTextStyleToBlock(STextBlock& Block, const FZQTextStyle& Style, float LineHeight) const
{
	Block.SetFont(Skin->GetFont(Style, 1.0f));
	Block.SetColorAndOpacity(FSlateColor(Style.Color));
	Block.SetJustification(Style.Align == 1 ? ETextJustify::Center : Style.Align == 2 ? ETextJustify::Right : ETextJustify::Left);
	Block.SetTransformPolicy(Style.bUpper ? ETextTransformPolicy::ToUpper : ETextTransformPolicy::None);
	Block.SetLineHeightPercentage(LineHeight);
	Block.SetShadowOffset(FVector2D(Style.ShadowOffset.X, Style.ShadowOffset.Y));
	Block.SetShadowColorAndOpacity(Style.ShadowColor);
}

void FZQMenuCore::RefreshFonts()
{
	if (!Skin->HasTheme())
	{
		return;
	}
	ForEachLookTextBlock(*this, [this](STextBlock& Block, const FZQTextStyle& Style, float LineHeight) { ApplyTextStyleToBlock(Block, Style, LineHeight); });
	// The description's font is made again at its fitted scale by the next detail update.
	DetailTextScale = 1.0f;
	bFontsRefreshed = true;
	ZQCache::ResetMap32(TextHeightCache);
	CachedDetailLineHeight = -1.0f;
	CachedCostPanelWidth = -1.0f;
	CachedDetailPadding.Reset();
	DetailFits.Reset();
	DetailLineHeightScale = -1.0f;
	bDetailDirty = true;
	RefreshDetailPane(false);
}

void FZQMenuCore::RefreshTextStyles()
{
	if (!Skin->HasTheme())
	{
		return;
	}
	ForEachLookTextBlock(*this, [](STextBlock& Block, const FZQTextStyle& Style, float) {
		Block.SetColorAndOpacity(FSlateColor(Style.Color));
		Block.SetShadowColorAndOpacity(Style.ShadowColor);
	});
	if (Backdrop)
	{
		Backdrop->SetStyle(FZQBackdropStyle::Read(Skin->GetResolvedTheme()));
	}
}
