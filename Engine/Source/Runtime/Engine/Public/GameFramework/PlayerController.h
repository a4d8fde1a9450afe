// Mirrors the engine's GameFramework/PlayerController.h: FInputModeDataBase, TInputModeWithFocus, FInputModeGameAndUI, FInputModeGameOnly, FInputModeUIOnly, APlayerController.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "GameFramework/Controller.h"
#include "InputCoreTypes.h"
#include "Templates/SubclassOf.h"
#include "PlayerController.generated.h"

class APlayerCameraManager;
class FReply;
struct FInputKeyEventArgs;
class SWidget;
class UGameViewportClient;
class UInputComponent;
class ULocalPlayer;
class UPlayer;
class UPlayerInput;
struct FInputKeyEventArgs;

namespace StandIn
{
	struct FInputAccess;
}

// An input mode: what it does to the game viewport client when a controller takes it.
struct ENGINE_API FInputModeDataBase
{
	virtual ~FInputModeDataBase() = default;
	virtual const FString& GetDebugDisplayName() const = 0;
	// The widget Slate is to give the focus to; none leaves the focus alone.
	virtual TSharedPtr<SWidget> GetWidgetToFocus() const { return nullptr; }

protected:
	friend class APlayerController;
	// Sets the client's mouse settings and asks the reply for the focus the mode wants.
	virtual void ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const = 0;
};

// The part of the game-and-UI and UI-only modes that names a widget to focus and a mouse lock.
template <class TMode>
struct TInputModeWithFocus : public FInputModeDataBase
{
	TMode& SetWidgetToFocus(TSharedPtr<SWidget> InWidgetToFocus)
	{
		WidgetToFocus = InWidgetToFocus;
		return static_cast<TMode&>(*this);
	}
	TMode& SetLockMouseToViewportBehavior(EMouseLockMode InMouseLockMode)
	{
		MouseLockMode = InMouseLockMode;
		return static_cast<TMode&>(*this);
	}
	TSharedPtr<SWidget> GetWidgetToFocus() const override { return WidgetToFocus; }

protected:
	TSharedPtr<SWidget> WidgetToFocus;
	EMouseLockMode MouseLockMode = EMouseLockMode::DoNotLock;
};

// Input reaches both the game and the UI; the viewport captures the mouse while a button is down.
struct ENGINE_API FInputModeGameAndUI : public TInputModeWithFocus<FInputModeGameAndUI>
{
	FInputModeGameAndUI& SetHideCursorDuringCapture(bool InHideCursorDuringCapture);

	const FString& GetDebugDisplayName() const override;

protected:
	void ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const override;

	bool bHideCursorDuringCapture = true;
};

// Input reaches the game only; the viewport captures the mouse for good and hides it.
struct ENGINE_API FInputModeGameOnly : public FInputModeDataBase
{
	// Whether the click that captures the mouse is kept from the game.
	FInputModeGameOnly& SetConsumeCaptureMouseDown(bool InConsumeCaptureMouseDown);

	const FString& GetDebugDisplayName() const override;

protected:
	void ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const override;

	bool bConsumeCaptureMouseDown = true;
};

// Input reaches the UI only: the viewport ignores it and never captures the mouse.
struct ENGINE_API FInputModeUIOnly : public TInputModeWithFocus<FInputModeUIOnly>
{
	const FString& GetDebugDisplayName() const override;

protected:
	void ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const override;
};

// What a local player plays through: its input (mode, cursor, keys, input stack), force feedback
// and camera.
UCLASS()
class ENGINE_API APlayerController : public AController
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TObjectPtr<UPlayer> Player;

	UPROPERTY()
	TObjectPtr<UPlayerInput> PlayerInput;

	UPROPERTY()
	TObjectPtr<APlayerCameraManager> PlayerCameraManager;

	TSubclassOf<APlayerCameraManager> PlayerCameraManagerClass;

	bool bShowMouseCursor = false;
	bool bForceFeedbackEnabled = true;
	float ForceFeedbackScale = 1.0f;

	ULocalPlayer* GetLocalPlayer() const;
	bool IsLocalController() const override;
	bool IsLocalPlayerController() const { return IsLocalController(); }
	// Becomes the player's controller; a local player's subsystems hear of the change.
	virtual void SetPlayer(UPlayer* InPlayer);

	// Applies the mode to the local player's game viewport client; nothing without one.
	virtual void SetInputMode(const FInputModeDataBase& InData);

	virtual void FlushPressedKeys();
	virtual bool IsInputKeyDown(const FKey& Key) const;
	// Hands the event to the player input; false without one.
	virtual bool InputKey(const FInputKeyEventArgs& Params);

	// The controller's part of an engine frame: its input is processed.
	virtual void PlayerTick(float DeltaTime);
	virtual void TickPlayerInput(const float DeltaSeconds, const bool bGamePaused);

	virtual void PushInputComponent(UInputComponent* Input);
	virtual bool PopInputComponent(UInputComponent* Input);

	// Recorded (see StandIn::GetRecordedCalls); "quit" and "exit" ask the engine to exit.
	virtual FString ConsoleCommand(const FString& Command, bool bWriteToLog = true);

	// Made by the world when the controller is spawned: the player input and the camera manager.
	void PostInitializeComponents() override;
	// The camera manager goes with the controller.
	void Destroyed() override;
	virtual void SpawnPlayerCameraManager();
	// Makes the player input and the input component of the classes the input settings name.
	virtual void InitInputSystem();

protected:
	virtual void SetupInputComponent();
	// The components that get input this frame, lowest first: the controller's own component, then
	// the pushed ones.
	virtual void BuildInputStack(TArray<UInputComponent*>& InputStack);
	virtual void ProcessPlayerInput(const float DeltaTime, const bool bGamePaused);

	// Ordered by priority, the top of the stack last.
	TArray<TWeakObjectPtr<UInputComponent>> CurrentInputStack;
	FString CurrentInputModeDebugString;

private:
	friend struct StandIn::FInputAccess;
	// The widget the last input mode asked to focus, kept for tests.
	TSharedPtr<SWidget> InputModeWidgetToFocus;
	int32 InputModeChanges = 0;
	// Kept between frames so that processing the input allocates nothing once it has run.
	TArray<UInputComponent*> FrameInputStack;
};
