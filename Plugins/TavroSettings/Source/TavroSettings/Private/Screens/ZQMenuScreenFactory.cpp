// The menu screen object: the widget built for the player with the caller's delegates, and the
// editor's test-pause rule.
#include "Screens/ZQMenuScreenFactory.h"

#include "Engine/World.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQEasing.h"

namespace
{
	TSharedRef<SZQMenuScreen> MakeMenuScreenWidget(const FZQMenuScreenParams& Params)
	{
		const bool bPause = Params.Kind == ETavroScreen::PauseMenu;
		return SNew(SZQMenuScreen)
			.Runtime(Params.Runtime)
			.Kind(bPause ? ETavroScreen::PauseMenu : ETavroScreen::MainMenu)
			.ThemeId(Params.ThemeId)
			.Player(Params.Player)
			.ControllerId(Params.UserIndex)
			.OnItemActivated(Params.OnItemActivated)
			.OnItemStepped(Params.OnItemStepped)
			.OnBack(bPause ? Params.OnBack : FSimpleDelegate())
			.bTestPause(bPause && Params.bTestPause)
			.bMuteSounds(Params.bMuteSounds);
	}
}

FZQMenuScreen::FZQMenuScreen(FZQMenuScreenParams Params)
	: Kind(Params.Kind == ETavroScreen::PauseMenu ? ETavroScreen::PauseMenu : ETavroScreen::MainMenu), UserIndex(Params.UserIndex), Widget(MakeMenuScreenWidget(Params))
{
}

bool FZQMenuScreen::IsTestPause(ETavroScreen Kind, const UWorld* World)
{
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	return Kind == ETavroScreen::PauseMenu && World && World->IsPlayInEditor() && Settings && Settings->bTestPauseInEditor;
}

float FZQMenuScreen::GetOpenAmount() const
{
	return zq::Ease(zq::Easing::OutCubic, Widget->GetOpenProgress());
}
