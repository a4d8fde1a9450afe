// The menu screen object: the widget built for the player with the caller's delegates, the
// requests of the plugin's menus (run an item, step an item, back), and the editor's test-pause rule.
#include "Screens/ZQMenuScreenFactory.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Flow/ZQMenuFlow.h"
#include "Screens/ZQWidgetMenuScreen.h"
#include "TavroMenuScreenWidget.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQEasing.h"

namespace
{
	TSharedRef<SZQMenuScreen> MakeMenuScreenWidget(const FZQMenuScreenParams& Params)
	{
		// Any kind other than PauseMenu is built as the main menu, and a back delegate passed for
		// it is dropped. The constructor of FZQMenuScreen maps the kind the same way, and the two
		// must agree.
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
	: Kind(Params.Kind == ETavroScreen::PauseMenu ? ETavroScreen::PauseMenu : ETavroScreen::MainMenu), Widget(MakeMenuScreenWidget(Params))
{
}

bool FZQMenuScreen::IsTestPause(ETavroScreen Kind, const UWorld* World)
{
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	// Without a world or project settings the answer is false, so a menu is marked as a test pause
	// only when each condition is known to hold.
	return Kind == ETavroScreen::PauseMenu && World && World->IsPlayInEditor() && Settings && Settings->bTestPauseInEditor;
}

float FZQMenuScreen::GetOpenAmount() const
{
	return zq::Ease(zq::Easing::OutCubic, Widget->GetOpenProgress());
}

namespace
{
	// One gate for running and stepping items: null for a missing player, for a game instance
	// without a menu flow, and while the travel fade covers the screen, so input during travel is
	// dropped rather than queued.
	IZQMenuFlow* FindOpenMenuFlow(const ULocalPlayer* Player)
	{
		IZQMenuFlow* Flow = Player ? ZQMenuFlow::Find(Player->GetGameInstance()) : nullptr;
		return Flow && !Flow->IsTravelFadeCovering() ? Flow : nullptr;
	}
}

void ZQScreens::RunItemForScreen(const TWeakObjectPtr<ULocalPlayer>& Player, FName ItemId)
{
	ULocalPlayer* Live = Player.Get();
	if (IZQMenuFlow* Flow = FindOpenMenuFlow(Live))
	{
		// Live cannot be null here, as no flow is found without a player.
		Flow->RunItem(ItemId, Live);
	}
}

void ZQScreens::StepItemForScreen(const TWeakObjectPtr<ULocalPlayer>& Player, FName ItemId, int32 Direction)
{
	ULocalPlayer* Live = Player.Get();
	if (IZQMenuFlow* Flow = FindOpenMenuFlow(Live))
	{
		Flow->StepItem(ItemId, Direction, Live);
	}
}

TFunction<void()> ZQScreens::MakePauseBackHandler(ETavroScreen Kind, const FZQScreenContext& Context)
{
	if (Kind != ETavroScreen::PauseMenu)
	{
		return nullptr;
	}
	// Captures its own copy of the close request, not the context, because the handler is kept and
	// called after this function has returned.
	return [RequestClose = Context.RequestClose]() {
		if (RequestClose)
		{
			RequestClose();
		}
	};
}

TSharedPtr<IZQScreen> ZQScreens::MakeMenuScreen(const FZQScreenContext& Context, ETavroScreen Kind)
{
	// The project's own menu widget comes first.
	if (Kind == ETavroScreen::MainMenu || Kind == ETavroScreen::PauseMenu)
	{
		// Tried before the runtime check, so a project widget works without a runtime. If no class
		// is set or creation fails, the plugin's own menu below is used.
		if (UTavroMenuScreenWidget* Widget = CreateMenuWidget(Context, FindMenuWidgetClass(Kind)))
		{
			const TSharedRef<FZQWidgetMenuScreen> ProjectScreen = MakeShared<FZQWidgetMenuScreen>(Kind, Context, Widget);
			// The widget learns its kind and back handler before its items are filled in.
			Widget->Setup(Kind, MakePauseBackHandler(Kind, Context));
			ProjectScreen->FillItems();
			return ProjectScreen;
		}
	}
	if (!Context.Runtime || (Kind != ETavroScreen::MainMenu && Kind != ETavroScreen::PauseMenu))
	{
		return nullptr;
	}
	// The theme id and the mute flag are not set here and keep their defaults.
	FZQMenuScreenParams Params;
	Params.Runtime = Context.Runtime;
	Params.Kind = Kind;
	Params.Player = Context.LocalPlayer;
	Params.UserIndex = Context.UserIndex;
	const ULocalPlayer* Player = Context.LocalPlayer.Get();
	Params.bTestPause = FZQMenuScreen::IsTestPause(Kind, Player ? Player->GetWorld() : nullptr);
	const TWeakObjectPtr<ULocalPlayer> WeakPlayer = Context.LocalPlayer;
	// The lambdas hold the player weakly and look it up again on each activation, so an open menu
	// does not keep a removed player alive.
	Params.OnItemActivated = FZQOnMenuItemActivated::CreateLambda([WeakPlayer](FName ItemId) { RunItemForScreen(WeakPlayer, ItemId); });
	Params.OnItemStepped = FZQOnMenuItemStepped::CreateLambda([WeakPlayer](FName ItemId, int32 Direction) { StepItemForScreen(WeakPlayer, ItemId, Direction); });
	// The handler is empty for the main menu, which leaves OnBack unbound instead of bound to an
	// empty function.
	if (TFunction<void()> Back = MakePauseBackHandler(Kind, Context))
	{
		Params.OnBack = FSimpleDelegate::CreateLambda([Back = MoveTemp(Back)]() { Back(); });
	}
	return MakeShared<FZQMenuScreen>(MoveTemp(Params));
}
