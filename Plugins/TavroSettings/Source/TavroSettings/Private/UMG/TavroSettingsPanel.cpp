// The settings panel widget: the settings menu of the engine's runtime inside a game's own UMG
// layout, and the menu context facts that the panels and the players' open screens feed.
#include "TavroSettingsPanel.h"

#include "Containers/Ticker.h"
#include "Engine/Engine.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsScreenTypes.h"
#include "TavroSettingsSubsystem.h"
#include "UI/SZQMenu.h"
#include "UI/ZQRuntimeLook.h"
#include "UMG/ZQMenuContextFacts.h"
#include "UObject/UObjectIterator.h"
#include "Widgets/SNullWidget.h"

namespace ZQMenuContext
{
	// The object iterator walks every panel in the process, so templates, dying panels and panels
	// without a built Slate widget are filtered out. Excluded lets a panel leave itself out. The
	// callback can receive a null player and must handle it.
	void VisitSettingsPanels(const UTavroSettingsPanel* Excluded, TFunctionRef<void(UTavroSettingsPanel*, ULocalPlayer*)> Callback)
	{
		for (TObjectIterator<UTavroSettingsPanel> It; It; ++It)
		{
			UTavroSettingsPanel* Panel = *It;
			if (!Panel || Panel == Excluded || Panel->IsTemplate() || !IsValid(Panel) || Panel->HasAnyFlags(RF_BeginDestroyed) || !Panel->GetCachedWidget().IsValid())
			{
				continue;
			}
			Callback(Panel, Panel->GetOwningLocalPlayer());
		}
	}

	// The first non-empty theme met among the player's panels wins; the result is empty if none
	// sets one.
	FString FindPanelTheme(const ULocalPlayer* Player)
	{
		FString Theme;
		VisitSettingsPanels(nullptr, [Player, &Theme](UTavroSettingsPanel* Panel, ULocalPlayer* Owning) {
			if (Theme.IsEmpty() && Owning == Player && !Panel->Theme.IsEmpty())
			{
				Theme = Panel->Theme;
			}
		});
		return Theme;
	}

	// Gathers the panels first, then combines them with each local player's open screens. The
	// totals for all players grow along the way and are written last. A panel without a player
	// counts only towards those totals.
	void UpdateMenuContextFacts(const UTavroSettingsPanel* Excluded)
	{
		const UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get();
		const TSharedPtr<FZQRuntime> Runtime = Settings ? Settings->GetRuntime() : nullptr;
		if (!Runtime || !GEngine)
		{
			return;
		}
		bool bAnyMenu = false;
		bool bAnyMainMenu = false;
		TMap<TWeakObjectPtr<ULocalPlayer>, bool> PanelPlayers;
		VisitSettingsPanels(Excluded, [&](UTavroSettingsPanel* Panel, ULocalPlayer* Player) {
			bAnyMenu = true;
			bAnyMainMenu |= Panel->bFromMainMenu;
			if (Player)
			{
				// A new entry starts as false, so one main-menu panel among a player's several is
				// enough to make it true.
				PanelPlayers.FindOrAdd(Player) |= Panel->bFromMainMenu;
			}
		});

		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			const UGameInstance* GameInstance = Context.OwningGameInstance;
			if (!GameInstance)
			{
				continue;
			}
			for (ULocalPlayer* Player : GameInstance->GetLocalPlayers())
			{
				const UTavroSettingsPlayerSubsystem* Screens = UTavroSettingsPlayerSubsystem::Get(Player);
				if (!Screens)
				{
					continue;
				}
				// The player's open screens: every kind but a dialog counts as a menu.
				bool bHasMenu = Screens->IsScreenOpen(ETavroScreen::Settings) || Screens->IsScreenOpen(ETavroScreen::MainMenu) || Screens->IsScreenOpen(ETavroScreen::PauseMenu);
				bool bMainMenu = Screens->IsScreenOpen(ETavroScreen::MainMenu);
				if (const bool* FromMainMenu = PanelPlayers.Find(Player))
				{
					bHasMenu = true;
					bMainMenu |= *FromMainMenu;
				}
				// The two facts are never both true: a pause menu alone gives ingame true and
				// mainmenu false, a main menu gives the reverse, and no menu sets both to false.
				Runtime->SetPlayerFact(Player, TEXT("menu.ingame"), zq::Value::FromBool(bHasMenu && !bMainMenu));
				Runtime->SetPlayerFact(Player, TEXT("menu.mainmenu"), zq::Value::FromBool(bHasMenu && bMainMenu));
				bAnyMenu |= bHasMenu;
				bAnyMainMenu |= bMainMenu;
			}
		}
		Runtime->SetMenuFacts(bAnyMenu, bAnyMainMenu);
	}

	// Prefers the Slate user's index and falls back to the controller id, raised to at least 0.
	// The result -1 from this fallback is thus impossible and is returned directly only for a null
	// player.
	int32 GetControllerId(const ULocalPlayer* Player)
	{
		if (!Player)
		{
			return -1;
		}
		if (FSlateApplication::IsInitialized())
		{
			if (const TSharedPtr<FSlateUser> User = Player->GetSlateUser())
			{
				return User->GetUserIndex();
			}
		}
		return FMath::Max(Player->GetControllerId(), 0);
	}
}

void UTavroSettingsPanel::FocusPanel()
{
	if (!MyMenu.IsValid())
	{
		return;
	}
	// The menu takes the focus of the owning player's Slate user; without a player, the first user's.
	const ULocalPlayer* Owner = GetOwningLocalPlayer();
	MyMenu->FocusForUser(Owner ? ZQMenuContext::GetControllerId(Owner) : 0);
}

TSharedRef<SWidget> UTavroSettingsPanel::RebuildWidget()
{
	UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get();
	const TSharedPtr<FZQRuntime> Runtime = Settings ? Settings->GetRuntime() : nullptr;
	if (!Runtime)
	{
		// With MyMenu empty, FocusPanel and the fact update in ReleaseSlateResources have nothing
		// to do.
		MyMenu.Reset();
		return SNullWidget::NullWidget;
	}
	// A panel shown before the game started its runtime starts it, unless a host runs it itself.
	if (!Runtime->IsStarted() && !ZQRuntimeLook::IsHosted(*Runtime) && GEngine && GEngine->GetWorldContexts().Num() > 0)
	{
		Runtime->Start();
	}
	ULocalPlayer* OwningPlayer = GetOwningLocalPlayer();
	Player = OwningPlayer;

	// A main-menu context already shown stays the main menu's while this panel joins it.
	const zq::Value* MainMenuFact = Runtime->FindFact(TEXT("menu.mainmenu"));
	// Must be read before SetMenuFacts changes the menu state. The fact counts only while a menu
	// is open.
	const bool bMainMenuShown = Runtime->IsMenuOpen() && MainMenuFact && MainMenuFact->IsTruthy();
	// The facts are set directly because this panel's widget isn't cached until RebuildWidget
	// returns, so VisitSettingsPanels would still pass over it.
	Runtime->SetMenuFacts(true, bFromMainMenu || bMainMenuShown);
	if (OwningPlayer)
	{
		Runtime->SetPlayerFact(OwningPlayer, TEXT("menu.ingame"), zq::Value::FromBool(!bFromMainMenu));
		Runtime->SetPlayerFact(OwningPlayer, TEXT("menu.mainmenu"), zq::Value::FromBool(bFromMainMenu));
	}

	// The menu's back delegate holds the panel weakly, so it does nothing once the panel is gone.
	const TWeakObjectPtr<UTavroSettingsPanel> WeakPanel(this);
	SZQMenu::FArguments Args;
	Args.Runtime(Runtime)
		.Player(OwningPlayer)
		.ControllerId(ZQMenuContext::GetControllerId(OwningPlayer))
		.ThemeId(Theme)
		.InitialPage(Page)
		.bShowBackdrop(bDrawBackdrop)
		.bFullScreen(false)
		.bFixedDesign(false)
		.OnPanelBack(FSimpleDelegate::CreateLambda([WeakPanel]() {
			if (UTavroSettingsPanel* Panel = WeakPanel.Get())
			{
				Panel->OnBackRequested.Broadcast();
			}
		}));
	const TSharedRef<SZQMenu> Menu = MakeTDecl<SZQMenu>("SZQMenu", __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs()) <<= Args;
	MyMenu = Menu;
	return Menu;
}

void UTavroSettingsPanel::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	// MyMenu is tested before it is reset below: a panel that never built a menu has no facts to
	// withdraw.
	if (MyMenu.IsValid())
	{
		if (IsGarbageCollecting())
		{
			// Objects may not be iterated while garbage is collected: the facts follow on the next tick.
			FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettingsPanelFacts"), 0.0f, [](float) {
				// The lambda captures nothing, since the panel may no longer exist by then.
				// Returning false makes the ticker run once.
				ZQMenuContext::UpdateMenuContextFacts(nullptr);
				return false;
			});
		}
		else
		{
			// The panel excludes itself because its cached widget can still be valid at this
			// point, which would keep its menu counted as open.
			ZQMenuContext::UpdateMenuContextFacts(this);
		}
	}
	MyMenu.Reset();
	Player.Reset();
}
