// The demo's game-instance subsystem: the twenty shipped styles, their menu facts, the style overlay
// over the game viewport with the keys it takes, and the store page.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Subsystems/GameInstanceSubsystem.h"
#include "TavroDemoStyles.h"
#include "TavroDemoSubsystem.generated.h"

class APlayerController;
class FTavroDemoInputProcessor;
class ITavroDemoOverlayOwner;
class STavroDemoOverlay;
class UGameViewportClient;
class UTavroMenuSubsystem;
class UTavroSettingsPlayerSubsystem;
struct FKeyEvent;

UCLASS(config = Game)
class UTavroDemoSubsystem : public UGameInstanceSubsystem
{
	GENERATED_BODY()

public:
	bool ShouldCreateSubsystem(UObject* Outer) const override;
	void Initialize(FSubsystemCollectionBase& Collection) override;
	void Deinitialize() override;

	// The twenty styles in the demo's order, made once per process.
	static const TArray<FTavroDemoStyle>& GetStyleIds();
	// The index of the project's Theme in the list, letter case ignored; -1 when it names none.
	static int32 GetCurrentStyleIndex();

	// Makes the style current for the running game: the recipes recompile when the theme changes,
	// the facts are published again and the overlay takes the new look.
	void ApplyStyle(const FTavroDemoStyle& Style);
	// Nothing for an index outside the list.
	void ApplyStyleAt(int32 Index);
	// "demo_style_<id>" for each style and "demo_style_other", as game facts of the menus.
	void PublishStyleFacts();
	// The framework plugin's version name, "1.0.0" when it has none.
	static FString GetPluginVersion();

	// Once per frame; always true.
	bool Tick(float DeltaTime);
	// Keys while the overlay is shown; true when the demo took them.
	bool HandleKeyDown(const FKeyEvent& Event);
	bool HandleKeyUp(const FKeyEvent& Event);

	// The overlay on the game viewport, made on first need and put back after the viewport lost it.
	void EnsureOverlay();
	void CloseOverlay();

	UTavroMenuSubsystem* GetMenuSubsystem() const;
	// The first local player's subsystem.
	UTavroSettingsPlayerSubsystem* GetPlayerSubsystem() const;
	// A main menu, pause menu, settings or dialog screen is open for the first player.
	bool IsAnyScreenOpen() const;
	bool IsMainMenuOpen() const;
	bool UsesControllerPrompts() const;

	const TSharedPtr<STavroDemoOverlay>& GetOverlay() const { return Overlay; }
	bool IsReady() const { return bReady; }

	// The product's store page, opened by "demo.fab"; only an https address is opened.
	UPROPERTY(Config)
	FString StorePageUrl;

private:
	UFUNCTION()
	void HandleMenuEvent(FName EventName, APlayerController* Player);

	void OpenStorePage() const;
	void UpdateReadiness();

	TSharedPtr<STavroDemoOverlay> Overlay;
	// The overlay's narrow view of this subsystem.
	TSharedPtr<ITavroDemoOverlayOwner> OverlayOwner;
	TWeakObjectPtr<UGameViewportClient> ViewportClient;
	TSharedPtr<FTavroDemoInputProcessor> InputProcessor;
	FTSTicker::FDelegateHandle TickerHandle;
	FDelegateHandle LookHookHandle;
	// Steps asked for by menu events since the last tick, added up.
	int32 PendingStyleStep = 0;
	bool bOpenOverlayRequested = false;
	bool bStorePageRequested = false;
	// What the overlay's prompts show now.
	bool bControllerPrompts = false;
	// Keys whose press the overlay took: their release is taken too.
	TSet<FKey> ConsumedKeys;
	// Once the game is up far enough for the overlay it stays so.
	bool bReady = false;
	int32 ReadyTicks = 0;
	// When the wait for the main menu began, on the platform clock; 0 until then.
	double MainMenuWaitStart = 0.0;
};
