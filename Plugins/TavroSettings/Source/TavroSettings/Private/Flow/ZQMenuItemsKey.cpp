// The key a menu screen keeps its items and title by: each input of the menu model's items and
// title, read as a revision or an identity.
#include "Flow/ZQMenuItemsKey.h"

#include "Flow/ZQMenus.h"
#include "GeneralProjectSettings.h"
#include "Misc/App.h"
#include "Misc/CString.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQStore.h"

namespace
{
	// Only a main menu reads the project's title image and its fallback title.
	bool ReadsProjectTitle(ETavroScreen Kind)
	{
		return Kind == ETavroScreen::MainMenu;
	}

	// The project's title image as the settings hold it, read without a copy; null without settings.
	const TSoftObjectPtr<UTexture2D>* FindTitleImage()
	{
		const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
		return Settings ? &Settings->TitleImage : nullptr;
	}
}

bool FZQMenuItemsKey::Holds(FZQRuntime* InRuntime, ETavroScreen InKind, const ULocalPlayer* InPlayer, bool bInImageNotShown) const
{
	if (!bTaken || Runtime != InRuntime || Kind != InKind || bImageNotShown != bInImageNotShown || Player != InPlayer)
	{
		return false;
	}
	if (InRuntime)
	{
		const zq::Store* LiveStore = ZQMenus::FindPlayerOrPrimary(*InRuntime, InPlayer);
		if (RecipeRevision != InRuntime->GetRecipeRevision() || RecipeTextRevision != InRuntime->GetRecipes().GetTextRevision() ||
			FactsRevision != InRuntime->GetFactsRevision() || Store != LiveStore || StoreRevision != (LiveStore ? LiveStore->GetRevision() : 0))
		{
			return false;
		}
	}
	if (ReadsProjectTitle(Kind))
	{
		const UGeneralProjectSettings* General = GetDefault<UGeneralProjectSettings>();
		const TSoftObjectPtr<UTexture2D>* LiveImage = FindTitleImage();
		const bool bSameImage = LiveImage ? TitleImage == *LiveImage : TitleImage.IsNull();
		const bool bSameTitle = General ? DisplayedTitle.IdenticalTo(General->ProjectDisplayedTitle) && ProjectName.Equals(General->ProjectName, ESearchCase::CaseSensitive)
										: DisplayedTitle.IsEmpty() && ProjectName.IsEmpty();
		if (!bSameImage || !bSameTitle || FCString::Strcmp(*AppName, FApp::GetProjectName()) != 0)
		{
			return false;
		}
	}
	return true;
}

void FZQMenuItemsKey::Take(FZQRuntime* InRuntime, ETavroScreen InKind, const ULocalPlayer* InPlayer, bool bInImageNotShown)
{
	bTaken = true;
	Runtime = InRuntime;
	Kind = InKind;
	bImageNotShown = bInImageNotShown;
	Player = InPlayer;
	Store = InRuntime ? ZQMenus::FindPlayerOrPrimary(*InRuntime, InPlayer) : nullptr;
	StoreRevision = Store ? Store->GetRevision() : 0;
	RecipeRevision = InRuntime ? InRuntime->GetRecipeRevision() : 0;
	RecipeTextRevision = InRuntime ? InRuntime->GetRecipes().GetTextRevision() : 0;
	FactsRevision = InRuntime ? InRuntime->GetFactsRevision() : 0;
	if (ReadsProjectTitle(Kind))
	{
		const UGeneralProjectSettings* General = GetDefault<UGeneralProjectSettings>();
		const TSoftObjectPtr<UTexture2D>* LiveImage = FindTitleImage();
		TitleImage = LiveImage ? *LiveImage : TSoftObjectPtr<UTexture2D>();
		DisplayedTitle = General ? General->ProjectDisplayedTitle : FText::GetEmpty();
		ProjectName = General ? General->ProjectName : FString();
		AppName = FApp::GetProjectName();
	}
}
