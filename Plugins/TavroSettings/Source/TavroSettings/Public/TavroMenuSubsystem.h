// One per game instance: the main menu, pause, quit, travel and the loading screen.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "TavroSettingsDelegates.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroMenuSubsystem.generated.h"

class APlayerController;
class FZQLoadingScreenWatch;
class FZQMenuController;
class IZQMenuOwner;
class UGameInstance;
class ULocalPlayer;
class UWorld;

UCLASS()
class TAVROSETTINGS_API UTavroMenuSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	// Never on a dedicated server.
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	// The game instance's menu subsystem, or null.
	static UTavroMenuSubsystem* Get(const UGameInstance* GameInstance);
	// The menu subsystem of the game instance that owns the object's world; null without one.
	static UTavroMenuSubsystem* GetForContext(const UObject* ContextObject);

	// Null before Initialize and after Deinitialize.
	FZQMenuController* GetMenuController() const { return MenuController.Get(); }
	// Null before Initialize and after Deinitialize.
	FZQLoadingScreenWatch* GetLoadingScreenWatch() const { return LoadingScreenWatch.Get(); }
	// A world of this game instance began play.
	void HandleWorldBeginPlay(UWorld& World);
	// The travel fade runs (in any state but idle).
	bool IsTravelFadeActive() const;

	// Play begins: in the current world, or after the travel to the play map.
	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings|Menus")
	FTavroPlayerEvent OnPlay;

	// A menu item with an event action ran.
	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings|Menus")
	FTavroMenuEvent OnMenuEvent;

	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings|Travel")
	FTavroTravelEvent OnTravelStarted;

	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings|Travel")
	FTavroSimpleEvent OnTravelFinished;

	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings|Travel")
	FTavroConnectionLostEvent OnConnectionLost;

	UPROPERTY(BlueprintAssignable, Category = "Tavro Settings|Loading Screen")
	FTavroBoolEvent OnLoadingScreenVisibilityChanged;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Loading Screen")
	void AddLoadingScreenHold(UObject* Holder, FString Reason);

	// The loading phase as its number, for callers by name.
	UFUNCTION()
	uint8 GetLoadingPhase() const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Loading Screen")
	ETavroSettingsLoadingPhase GetLoadingScreenPhase() const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Menus", meta = (AdvancedDisplay = "Player"))
	TArray<FTavroMenuItemView> GetMenuItems(ETavroScreen Menu, APlayerController* Player = nullptr) const;

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Menus", meta = (AdvancedDisplay = "Player"))
	FText GetMenuTitle(ETavroScreen Menu, APlayerController* Player = nullptr) const;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Loading Screen")
	void HideLoadingScreen();

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Loading Screen")
	bool IsLoadingScreenVisible() const;

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus")
	void QuitGame(bool bConfirm);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Loading Screen")
	void RemoveLoadingScreenHold(UObject* Holder);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus")
	void ReturnToMainMenu(bool bConfirm);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus", meta = (AdvancedDisplay = "Player"))
	bool RunMenuItem(FName ItemId, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus")
	void SetMenuFact(FName Name, bool bValue);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Loading Screen")
	void ShowLoadingScreen(FText Reason);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus")
	bool ShowMainMenu();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus")
	void StartPlaying();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus", meta = (AdvancedDisplay = "Player"))
	bool StepMenuItem(FName ItemId, int32 Direction, APlayerController* Player = nullptr);

	// RunMenuItem and StepMenuItem for code that holds a local player; none means the first one.
	bool RunMenuItemForPlayer(FName ItemId, ULocalPlayer* Player);
	bool StepMenuItemForPlayer(FName ItemId, int32 Direction, ULocalPlayer* Player);

private:
	// The controller's local player when it is one of this game instance's.
	ULocalPlayer* FindOwnPlayer(const APlayerController* Player) const;

	// Declared first, so that the controller that holds it goes before it.
	TSharedPtr<IZQMenuOwner> OwnerLink;
	TSharedPtr<FZQMenuController> MenuController;
	TSharedPtr<FZQLoadingScreenWatch> LoadingScreenWatch;
	// The paused-by notices follow every pause update of this game's players.
	FDelegateHandle PauseUpdatedHandle;
};
