// A local player's pause key: an Enhanced Input action in a context of the framework's own (or the
// project's Pause Action), or, without Enhanced Input, a Slate pre-processor watching the keys.
#pragma once

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"
#include "InputCoreTypes.h"
#include "Templates/Function.h"
#include "UObject/GCObject.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

class APlayerController;
class ULocalPlayer;
class UEnhancedInputComponent;
class UInputAction;
class UInputMappingContext;
class UZQInputRelay;
class FZQPauseFallbackProcessor;

class FZQPauseInput : public FGCObject
{
public:
	// Toggles the pause menu; true when it acted.
	using FOnPause = TFunction<bool()>;

	FZQPauseInput(ULocalPlayer* InPlayer, FOnPause InOnPause);
	~FZQPauseInput() override;
	FZQPauseInput(const FZQPauseInput&) = delete;
	FZQPauseInput& operator=(const FZQPauseInput&) = delete;

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("FZQPauseInput"); }

	// The owner wants a pause input: set up for the controller unless it already stands for it.
	void EnsureForPlayer(APlayerController* InController);
	void SetupIfWanted(APlayerController* InController);
	// Builds the pause input for the controller afresh.
	void Setup(APlayerController* InController);
	// Takes the pause input off the controller; the own action, context and relay stay.
	void Release();

	// The fallback processor's calls.
	bool IsWanted() const { return bWanted; }
	uint8 GetMode() const { return Mode; }
	ULocalPlayer* GetPlayer() const { return OwnerPlayer.Get(); }
	const TArray<FKey>& GetPauseKeys() const { return PauseKeys; }
	bool CallOnPause() const;

	// For tests and the player subsystem's checks.
	UInputAction* GetPauseAction() const { return PauseAction; }
	UInputMappingContext* GetOwnContext() const { return OwnContext; }
	UEnhancedInputComponent* GetInputComponent() const { return InputComponent; }
	const TSharedPtr<FZQPauseFallbackProcessor>& GetFallbackProcessor() const { return FallbackProcessor; }

private:
	// Puts the own context back after the game cleared the player's mappings.
	void ReaddOwnContext(ULocalPlayer* Player);

	TWeakObjectPtr<ULocalPlayer> OwnerPlayer;
	FOnPause OnPause;
	bool bWanted = false;
	// 0 not set up, 1 Enhanced Input, 2 Slate fallback.
	uint8 Mode = 0;
	TWeakObjectPtr<APlayerController> Controller;
	// The project's Pause Action or OwnAction.
	TObjectPtr<UInputAction> PauseAction;
	TObjectPtr<UInputAction> OwnAction;
	TObjectPtr<UInputMappingContext> OwnContext;
	TObjectPtr<UEnhancedInputComponent> InputComponent;
	TObjectPtr<UZQInputRelay> Relay;
	TSharedPtr<FZQPauseFallbackProcessor> FallbackProcessor;
	TArray<FKey> PauseKeys;
};

// Without Enhanced Input: the pause keys pressed in the player's game viewport toggle the pause
// menu, and the releases of the presses it took are taken too.
class FZQPauseFallbackProcessor final : public IInputProcessor
{
public:
	explicit FZQPauseFallbackProcessor(FZQPauseInput* InOwner) : Owner(InOwner) {}

	void Tick(const float DeltaTime, FSlateApplication& SlateApp, TSharedRef<ICursor> Cursor) override;
	bool HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	bool HandleKeyUpEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent) override;
	const TCHAR* GetDebugName() const override { return TEXT("TavroSettingsPauseFallback"); }

	// Cleared before the processor is unregistered.
	FZQPauseInput* Owner = nullptr;

private:
	// The presses taken, by Slate user index and key.
	TSet<TPair<int32, FKey>> ConsumedKeys;
};
