// The menu controller of a game instance: the flow record, what a world that began play does once
// its first player is ready (the main menu, the play announcement, a failure toast), the game's own
// facts and the net mode of its world, handed to each local player's facts.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Flow/ZQMenuFlow.h"
#include "Flow/ZQTravelFlags.h"
#include "Flow/ZQTravelPlan.h"
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"
#include "UObject/WeakObjectPtr.h"

class APlayerController;
class FZQRuntime;
class FZQTravelFade;
class UGameInstance;
class ULocalPlayer;
class UNetDriver;
class UWorld;
struct FWorldContext;

// What a world that began play still has to do; acted on from the second tick its first player's
// controller is in it.
struct FZQPendingWorldAction
{
	TWeakObjectPtr<UWorld> World;
	bool bOpenMainMenu = false;
	bool bAnnouncePlay = false;
	bool bShowFailure = false;
	FText Message;
	int32 ReadyFrames = 0;
	// Seconds of the first failed opening of the main menu; 0 before one.
	double RetryStart = 0.0;
	bool bPending = false;
};

class FZQMenuController final : public IZQMenuFlow, public TSharedFromThis<FZQMenuController>
{
public:
	// How long a refused main menu is tried again.
	static constexpr double MainMenuRetrySeconds = 10.0;

	// The owner, the menu subsystem, outlives the controller; the game instance is the owner's.
	// Made shared, so that the ticker holds it weakly.
	explicit FZQMenuController(IZQMenuOwner& InOwner);
	~FZQMenuController();
	FZQMenuController(const FZQMenuController&) = delete;
	FZQMenuController& operator=(const FZQMenuController&) = delete;

	// Once, from the owner's Initialize: the travel fade, the map, travel, failure and runtime
	// events, the project's menu flags and the every-frame ticker.
	void BindWorldEvents();
	// Once, from the owner's Deinitialize: every binding of BindWorldEvents goes.
	void Teardown();
	// The ticker's body; always true.
	bool Tick();
	// Publishes the net and game facts of the players that lack them, of all of them when forced or
	// after the net mode changed.
	void SyncPlayers(bool bForce);
	// A world began play: worlds of other game instances are ignored.
	void HandleWorldBeginPlay(UWorld& World);
	void ProcessPendingWorldAction();
	// Sets the player's net and game facts; false when the runtime is missing or the player has no
	// entry in it.
	bool UpdatePlayerFacts(ULocalPlayer* Player) const;

	// IZQMenuFlow. RunItem checks the item's conditions for the player (none: the first), then runs
	// its action or asks its confirmation first; true when the action ran or the confirmation was
	// queued. StepItem sends one of the item's arrow events; true when one was sent.
	bool IsTravelFadeActive() const override;
	bool IsTravelFadeCovering() const override;
	bool RunItem(FName ItemId, ULocalPlayer* Player) override;
	bool StepItem(FName ItemId, int32 Direction, ULocalPlayer* Player) override;

	// An item's action run unchecked for the player (none: the first).
	void RunAction(ULocalPlayer* Player, uint8 Action, const FString& Argument, FName ItemId);
	// Play here (every main menu closes, OnPlay) or, with a play map, travel there.
	void Play(ULocalPlayer* Player);
	// A level opened as the net mode allows: standalone, or the server along on a listen server.
	void OpenLevel(const FString& Map);
	// The current map again; "?restart" on a listen server; nothing on a client.
	void Restart();

	// Quitting and returning to the main menu, asked first when bConfirm. Quit asks with the texts of
	// the main menu's quit item while the player's main menu is open, else the pause menu's; QuitNow
	// has the engine quit through the player's controller (the first player's when none is given).
	void Quit(ULocalPlayer* Player, bool bConfirm);
	void QuitNow(ULocalPlayer* Player) const;
	// Back to the main menu: the main-menu map standalone (else the map the game started on, else the
	// game default map), the game instance's own return in a networked game. Nothing while a travel
	// darkens the screen.
	void ReturnToMainMenu();
	// The question, confirm label and destructive flag of the item of that full id; without the item
	// "Are you sure?", no label (the dialog's Confirm) and destructive.
	void GetConfirmTexts(const FString& ItemId, FText& OutQuestion, FText& OutConfirmLabel, bool& bOutDestructive) const;
	// "Everyone in your game will be disconnected." on a listen server; empty anywhere else.
	FText HostWarning() const;
	// A Confirm / Cancel dialog for the player (the first player for none) that starts on Cancel and
	// runs OnConfirm once, only for the answer "confirm"; false, OnConfirm dropped, when it cannot show.
	bool ShowConfirmation(ULocalPlayer* Player, const FText& Title, const FText& Message, const FText& ConfirmLabel, bool bDestructive,
		TFunction<void()> OnConfirm) const;

	// Travels of the menus: to the url the way the kind says, in the game instance's current world;
	// nothing without one. TravelNow runs the engine's travel for that world at once.
	void Travel(const FString& Url, EZQTravelKind Kind);
	static void TravelNow(UWorld& World, const FString& Url, EZQTravelKind Kind);

	// The engine's map, travel and failure events.
	void HandleMapLoadStart(const FWorldContext& Context, const FString& MapName);
	void HandleMapLoaded(UWorld* World);
	void HandleSeamlessTravelStart(UWorld* World, const FString& MapName);
	void HandleNetworkFailure(UWorld* World, UNetDriver* NetDriver, ENetworkFailure::Type FailureType, const FString& ErrorString);
	void HandleTravelFailure(UWorld* World, ETravelFailure::Type FailureType, const FString& ErrorString);
	// A failure of this game instance's world in its category (FZQTravelFlags::FailureKind): the
	// fade reveals, the menus close and the next world shows its message.
	void ReportFailure(UWorld* World, uint8 Category);

	IZQMenuOwner* GetOwner() const { return Owner; }
	UGameInstance* GetGameInstance() const;
	// The fade to black around travels; null when the game instance was missing at binding time.
	FZQTravelFade* GetTravelFade() const { return TravelFade.Get(); }
	const FZQPendingWorldAction& GetPendingWorldAction() const { return Pending; }
	// The package name, without the play-in-editor prefix, of the first world that began play.
	const FString& GetStartupMap() const { return StartupMap; }
	// The first local player of the game instance; null when it has none.
	ULocalPlayer* GetFirstLocalPlayer() const;
	// The player's controller while it exists and is not being destroyed; else null.
	static APlayerController* GetValidController(const ULocalPlayer* Player);

	// Why the game travels; kept across map loads.
	FZQTravelFlags Flags;
	// The game's own facts, published as game.<name> to every local player.
	TMap<FString, bool> GameFacts;
	// Standalone until a world of this game instance began play.
	ENetMode NetMode = NM_Standalone;
	bool bNetModeKnown = false;
	// A failure's text for the next world's toast.
	FText FailureMessage;

	// The loading screen the game asked for shows; without a loading-screen plugin nothing draws it,
	// but what hides under it (the FPS counter) follows.
	bool IsLoadingScreenShown() const { return bLoadingScreenShown; }
	// False when it was so already.
	bool SetLoadingScreenShown(bool bShown);
	// Grows whenever the loading screen of any game instance shows or hides, so that what follows
	// it every frame asks again only after a change.
	static uint32 GetLoadingScreenStamp() { return LoadingScreenStamp; }

private:
	// Whether the loading screen covers the game instance, so that the main menu waits for it.
	bool IsLoadingScreenInTheWay() const;
	IZQMenuOwner* Owner = nullptr;
	FZQPendingWorldAction Pending;
	TArray<TWeakObjectPtr<ULocalPlayer>> PublishedPlayers;
	FString StartupMap;
	TWeakPtr<FZQRuntime> Runtime;
	TUniquePtr<FZQTravelFade> TravelFade;
	FTSTicker::FDelegateHandle TickerHandle;
	FDelegateHandle MapLoadStartHandle;
	FDelegateHandle MapLoadedHandle;
	FDelegateHandle SeamlessTravelHandle;
	FDelegateHandle NetworkFailureHandle;
	FDelegateHandle TravelFailureHandle;
	FDelegateHandle RecipesReloadedHandle;
	bool bLoadingScreenShown = false;
	static uint32 LoadingScreenStamp;
};
