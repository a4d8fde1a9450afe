// The menu controller of a game instance: the game's own facts and the net mode of its world,
// handed to each local player's facts.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Flow/ZQTravelFlags.h"
#include "Flow/ZQTravelPlan.h"
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"
#include "UObject/WeakObjectPtr.h"

class FZQTravelFade;
class UGameInstance;
class ULocalPlayer;
class UWorld;

class FZQMenuController
{
public:
	explicit FZQMenuController(UGameInstance& InGameInstance);
	~FZQMenuController();

	// Binding the world events publishes the project's menu flags.
	void BindWorldEvents();
	// A world of this game instance began play: its net mode is the one the player facts carry.
	void HandleWorldBeginPlay(const UWorld& World);
	// Sets the player's net and game facts; false when the runtime is missing or the player has no
	// entry in it.
	bool UpdatePlayerFacts(ULocalPlayer* Player) const;

	UGameInstance* GetGameInstance() const { return GameInstance.Get(); }
	// The fade to black around travels, made with the controller.
	FZQTravelFade* GetTravelFade() const { return TravelFade.Get(); }

	// The game's own facts, published as game.<name> to every local player.
	TMap<FString, bool> GameFacts;
	// Standalone until a world of this game instance began play.
	ENetMode NetMode = NM_Standalone;
	// The loading screen the game asked for shows; without a loading-screen plugin nothing draws it,
	// but what hides under it (the FPS counter) follows.
	bool IsLoadingScreenShown() const { return bLoadingScreenShown; }
	// False when it was so already.
	bool SetLoadingScreenShown(bool bShown);
	// Grows whenever the loading screen of any game instance shows or hides, so that what follows
	// it every frame asks again only after a change.
	static uint32 GetLoadingScreenStamp() { return LoadingScreenStamp; }

	// Travels of the menus: to the url the way the kind says, in the game instance's current world;
	// nothing without one. TravelNow runs the engine's travel for that world at once.
	void Travel(const FString& Url, EZQTravelKind Kind);
	static void TravelNow(UWorld& World, const FString& Url, EZQTravelKind Kind);

	// Quitting and returning to the main menu, asked first when bConfirm. Quit asks with the texts of
	// the main menu's quit item while the player's main menu is open, else the pause menu's; QuitNow
	// has the engine quit through the player's controller (the first player's when none is given).
	void Quit(ULocalPlayer* Player, bool bConfirm);
	void QuitNow(ULocalPlayer* Player) const;
	// The question, confirm label and destructive flag of the item of that full id; without the item
	// "Are you sure?", no label (the dialog's Confirm) and destructive.
	void GetConfirmTexts(const FString& ItemId, FText& OutQuestion, FText& OutConfirmLabel, bool& bOutDestructive) const;
	// "Everyone in your game will be disconnected." on a listen server; empty anywhere else.
	FText HostWarning() const;
	// A Confirm / Cancel dialog for the player (the first player for none) that starts on Cancel and
	// runs OnConfirm once, only for the answer "confirm"; false, OnConfirm dropped, when it cannot show.
	bool ShowConfirmation(ULocalPlayer* Player, const FText& Title, const FText& Message, const FText& ConfirmLabel, bool bDestructive,
		TFunction<void()> OnConfirm) const;
	// The game instance's first local player; null without one.
	ULocalPlayer* GetFirstLocalPlayer() const;
	// Back to the main menu: the main-menu map standalone (else the map the game started on, else the
	// game default map), the game instance's own return in a networked game. Nothing while a travel
	// darkens the screen.
	void ReturnToMainMenu();

	// Menu items. RunItem checks the item's conditions for the player, then runs its action or asks
	// its confirmation first; true when the action ran or the confirmation was queued. StepItem sends
	// one of the item's arrow events; true when one was sent. RunAction runs an action unchecked.
	bool RunItem(ULocalPlayer* Player, FName ItemId);
	bool StepItem(ULocalPlayer* Player, FName ItemId, int32 Direction);
	void RunAction(ULocalPlayer* Player, uint8 Action, const FString& Argument, FName ItemId);
	// Play here (every main menu closes, OnPlay) or, with a play map, travel there.
	void Play(ULocalPlayer* Player);
	// A level opened as the net mode allows: standalone, or the server along on a listen server.
	void OpenLevel(const FString& Map);
	// The current map again; "?restart" on a listen server; nothing on a client.
	void Restart();
	// The travel fade is fading out or held black: a travel is under way.
	bool IsTravelCovering() const;

	FZQTravelFlags& GetFlowFlags() { return FlowFlags; }
	// The map the game's first world began in; empty before.
	FString StartupMap;

private:
	TWeakObjectPtr<UGameInstance> GameInstance;
	bool bLoadingScreenShown = false;
	static uint32 LoadingScreenStamp;
	TUniquePtr<FZQTravelFade> TravelFade;
	FZQTravelFlags FlowFlags;

	class UTavroMenuSubsystem* FindMenuSubsystem() const;
};
