// Menu items that act: running an item (its conditions, its confirmation, then its action), the
// eight actions, play, opening and restarting a level, and stepping an item's arrows.
#include "Flow/ZQMenuController.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "Flow/ZQMenus.h"
#include "Flow/ZQTravelFade.h"
#include "GameFramework/PlayerController.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "ZQModel.h"
#include "ZQStore.h"
#include "ZQText.h"

namespace
{
	UTavroSettingsPlayerSubsystem* ItemPlayerSubsystem(const ULocalPlayer* Player)
	{
		return Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr;
	}

	// The item's state on the player's store, the shared store without a player or an entry.
	zq::ItemState ItemStateFor(FZQRuntime& Runtime, const zq::MenuItem& Item, const ULocalPlayer* Player)
	{
		zq::Store* Store = ZQMenus::FindPlayerOrPrimary(Runtime, Player);
		// Without any store the item counts as neither visible nor enabled, so RunItem and
		// StepItem both refuse it.
		return Store ? zq::StoreOps::GetItemState(*Store, Item) : zq::ItemState{false, false, {}};
	}

	// An Event item without an argument sends the last part of its id.
	FName ItemEventName(const FString& Argument, FName ItemId)
	{
		if (!Argument.IsEmpty())
		{
			return FName(*Argument);
		}
		const FString Id = ItemId.ToString();
		// An id "pause.quests" gives "quests", an id without a dot is sent whole, and one that
		// ends in a dot gives NAME_None.
		int32 Dot = INDEX_NONE;
		const FString Last = Id.FindLastChar(TEXT('.'), Dot) ? Id.Mid(Dot + 1) : Id;
		return Last.IsEmpty() ? NAME_None : FName(*Last);
	}
}

bool FZQMenuController::RunItem(FName ItemId, ULocalPlayer* Player)
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	const zq::MenuItem* Item = Runtime ? ZQMenus::FindMenuItem(*Runtime, ItemId) : nullptr;
	if (!Item)
	{
		return false;
	}
	if (Player)
	{
		// SyncPlayers skips known players while the net mode stays the same, so a game fact
		// changed since then may not be on the player's store. It is refreshed here before the
		// conditions are read.
		UpdatePlayerFacts(Player);
	}
	const zq::ItemState State = ItemStateFor(*Runtime, *Item, Player);
	if (!State.bVisible || !State.bEnabled)
	{
		return false;
	}
	// The action and argument are copied because the confirmation is answered after this call
	// returns, and a reload of the recipes could have replaced the item by then.
	const uint8 Action = Item->action;
	const FString Argument = ZQText::ToFString(Item->actionArg);
	const FText Confirmation = Runtime->MakeText(Item->confirm);
	// An item without a confirmation text acts at once. The result is true even if the action
	// itself then finds nothing to do, such as a travel that the net mode forbids.
	if (Confirmation.IsEmpty())
	{
		RunAction(Player, Action, Argument, ItemId);
		return true;
	}
	const FTavroMenuItemView View = ZQMenus::MakeItemView(*Runtime, *Item, true, zq::Text());
	// Only these two actions bring up the host warning, and HostWarning is itself empty anywhere
	// but on a listen server.
	const bool bLeaves = Action == uint8(ETavroMenuAction::MainMenu) || Action == uint8(ETavroMenuAction::Quit);
	// A player gone by the answer leaves the action to the first player; a controller gone, to nobody.
	const TWeakPtr<FZQMenuController> WeakThis = AsShared();
	const TWeakObjectPtr<ULocalPlayer> WeakPlayer(Player);
	return ShowConfirmation(Player, Confirmation, bLeaves ? HostWarning() : FText::GetEmpty(), View.Label, Item->destructive,
		[WeakThis, WeakPlayer, Action, Argument, ItemId]() {
			// The item's conditions are not checked again at the answer: they held when the
			// question was asked, and RunAction runs unchecked.
			if (const TSharedPtr<FZQMenuController> Controller = WeakThis.Pin())
			{
				Controller->RunAction(WeakPlayer.Get(), Action, Argument, ItemId);
			}
		});
}

void FZQMenuController::RunAction(ULocalPlayer* Player, uint8 Action, const FString& Argument, FName ItemId)
{
	// The fallback is chosen once here, so each action below works on the same player; it is still
	// null when the game instance has no local player.
	ULocalPlayer* Target = Player ? Player : GetFirstLocalPlayer();
	UTavroSettingsPlayerSubsystem* Subsystem = ItemPlayerSubsystem(Target);
	switch (Action)
	{
	case uint8(ETavroMenuAction::Play):
		Play(Target);
		break;
	case uint8(ETavroMenuAction::Resume):
		if (Subsystem)
		{
			Subsystem->CloseScreensOfKind(ETavroScreen::PauseMenu, ETavroScreenCloseReason::Player);
		}
		break;
	case uint8(ETavroMenuAction::Settings):
		if (Subsystem)
		{
			FTavroSettingsOpenOptions Options;
			Options.Page = Argument;
			Options.bPauseGame = false;
			Options.bFromMainMenu = false;
			Options.ZOrder = 10000;
			Options.Player = GetValidController(Target);
			Subsystem->OpenSettings(Options);
		}
		break;
	case uint8(ETavroMenuAction::OpenLevel):
		OpenLevel(Argument);
		break;
	case uint8(ETavroMenuAction::Restart):
		Restart();
		break;
	case uint8(ETavroMenuAction::MainMenu):
		ReturnToMainMenu();
		break;
	case uint8(ETavroMenuAction::Quit):
		QuitNow(Target);
		break;
	default:
		// Takes event items and also any action value without a case above, since Action is a
		// plain number and not the enum.
		if (Owner)
		{
			Owner->NotifyMenuEvent(ItemEventName(Argument, ItemId), GetValidController(Target));
		}
		break;
	}
}

void FZQMenuController::Play(ULocalPlayer* Player)
{
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	const FString PlayMap = Settings ? Settings->PlayMap.ToSoftObjectPath().GetLongPackageName() : FString();
	// Only a play that travels is held back while the screen is dark, before the flow record is
	// touched, so a second press cannot start another travel. Play without a map goes ahead.
	if (!PlayMap.IsEmpty() && IsTravelFadeCovering())
	{
		return;
	}
	const UGameInstance* Game = GetGameInstance();
	if (Flags.MarkPlayTravel(!PlayMap.IsEmpty()))
	{
		// Play here: every player's main menu goes, then the game hears of it.
		if (Game)
		{
			// The list is copied because closing screens can run other code, and a change to the
			// game instance's own list would upset the loop.
			const TArray<ULocalPlayer*> Players = Game->GetLocalPlayers();
			for (const ULocalPlayer* Each : Players)
			{
				if (UTavroSettingsPlayerSubsystem* Subsystem = ItemPlayerSubsystem(Each))
				{
					Subsystem->CloseScreensOfKind(ETavroScreen::MainMenu, ETavroScreenCloseReason::Player);
				}
			}
		}
		// No new world will begin play in this case, so the announcement is made here and not left
		// to the pending world action.
		if (Owner)
		{
			Owner->NotifyPlay(GetValidController(Player));
		}
		return;
	}
	// OnPlay follows in the new world; a client may not travel and keeps play requested.
	const UWorld* World = Game ? Game->GetWorld() : nullptr;
	const FZQTravelPlan Plan = World ? FZQTravelPlan::Make(EZQTravelRequest::OpenLevel, World->GetNetMode()) : FZQTravelPlan();
	if (Plan.bAllowed)
	{
		Travel(PlayMap, Plan.Kind);
	}
}

void FZQMenuController::OpenLevel(const FString& Map)
{
	const UGameInstance* Game = GetGameInstance();
	const UWorld* World = Game ? Game->GetWorld() : nullptr;
	// An empty map name would leave no level to open, so it is refused before a plan is made.
	if (!World || Map.IsEmpty())
	{
		return;
	}
	// The net mode decides both whether the level may be opened and which kind of travel opens it.
	const FZQTravelPlan Plan = FZQTravelPlan::Make(EZQTravelRequest::OpenLevel, World->GetNetMode());
	if (Plan.bAllowed)
	{
		Travel(Map, Plan.Kind);
	}
}

void FZQMenuController::Restart()
{
	const UGameInstance* Game = GetGameInstance();
	const UWorld* World = Game ? Game->GetWorld() : nullptr;
	if (!World)
	{
		return;
	}
	// A listen server needs its own path: the engine takes "?restart" in a server travel as the
	// current map again and brings the connected clients along.
	if (World->GetNetMode() == NM_ListenServer)
	{
		Travel(TEXT("?restart"), EZQTravelKind::ServerTravel);
		return;
	}
	// In a play-in-editor world the package name carries a prefix that is no part of the real map
	// name: "/Game/Maps/UEDPIE_0_Arena" becomes "/Game/Maps/Arena".
	const FString Map = UWorld::RemovePIEPrefix(World->GetOutermost()->GetName());
	const FZQTravelPlan Plan = FZQTravelPlan::Make(EZQTravelRequest::OpenLevel, World->GetNetMode());
	if (!Map.IsEmpty() && Plan.bAllowed)
	{
		Travel(Map, Plan.Kind);
	}
}

bool FZQMenuController::StepItem(FName ItemId, int32 Direction, ULocalPlayer* Player)
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	const zq::MenuItem* Item = Runtime ? ZQMenus::FindMenuItem(*Runtime, ItemId) : nullptr;
	if (!Item)
	{
		return false;
	}
	if (Player)
	{
		// As in RunItem, the facts are refreshed before the conditions that may depend on them are
		// read.
		UpdatePlayerFacts(Player);
	}
	const zq::ItemState State = ItemStateFor(*Runtime, *Item, Player);
	// Only the sign of Direction counts: -1 picks the left event, 1 and 3 both the right one.
	// Zero, or an item that lacks either of its two events, gives an empty string and is refused
	// below.
	const FString Event = ZQMenus::ArrowEvent(*Item, Direction);
	// A missing owner is part of this test, so true is returned only when the event was handed on.
	// The item's confirmation and action play no part in a step.
	if (!State.bVisible || !State.bEnabled || Event.IsEmpty() || !Owner)
	{
		return false;
	}
	// Without a player the event names the first player's controller, or null when that one is
	// missing or being destroyed.
	Owner->NotifyMenuEvent(FName(*Event), GetValidController(Player ? Player : GetFirstLocalPlayer()));
	return true;
}
