// Input modes and the player controller: its input, keys, input stack and camera manager.

#include "GameFramework/PlayerController.h"

#include "Camera/PlayerCameraManager.h"
#include "Components/InputComponent.h"
#include "CoreGlobals.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/PlayerInput.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "Input/Reply.h"
#include "InputKeyEventArgs.h"
#include "StandIn/EngineStandIn.h"
#include "Widgets/SViewport.h"

FInputModeGameAndUI& FInputModeGameAndUI::SetHideCursorDuringCapture(bool InHideCursorDuringCapture)
{
	bHideCursorDuringCapture = InHideCursorDuringCapture;
	return *this;
}

const FString& FInputModeGameAndUI::GetDebugDisplayName() const
{
	static const FString Name = TEXT("GameAndUI");
	return Name;
}

void FInputModeGameAndUI::ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const
{
	// Focus is left where it is when no widget was given.
	if (WidgetToFocus.IsValid())
	{
		SlateOperations.SetUserFocus(WidgetToFocus.ToSharedRef());
	}
	GameViewportClient.SetMouseLockMode(MouseLockMode);
	GameViewportClient.SetIgnoreInput(false);
	GameViewportClient.SetHideCursorDuringCapture(bHideCursorDuringCapture);
	// The mouse is captured only while a button is held, so the cursor is free for the interface
	// between clicks.
	GameViewportClient.SetMouseCaptureMode(EMouseCaptureMode::CaptureDuringMouseDown);
}

FInputModeGameOnly& FInputModeGameOnly::SetConsumeCaptureMouseDown(bool InConsumeCaptureMouseDown)
{
	bConsumeCaptureMouseDown = InConsumeCaptureMouseDown;
	return *this;
}

const FString& FInputModeGameOnly::GetDebugDisplayName() const
{
	static const FString Name = TEXT("GameOnly");
	return Name;
}

void FInputModeGameOnly::ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const
{
	// Game-only input needs keyboard focus on the viewport, which is why no widget is asked of the
	// caller. If the viewport widget doesn't exist yet, the focus request is skipped but the mouse
	// settings still apply.
	if (const TSharedPtr<SViewport> ViewportWidget = GameViewportClient.GetGameViewportWidget())
	{
		SlateOperations.SetUserFocus(ViewportWidget.ToSharedRef());
	}
	GameViewportClient.SetMouseLockMode(EMouseLockMode::LockOnCapture);
	GameViewportClient.SetIgnoreInput(false);
	GameViewportClient.SetHideCursorDuringCapture(true);
	// Both choices keep the mouse captured after a click. They differ in whether the click that
	// starts the capture also reaches the game: consuming it, the true case, hides it from the
	// game.
	GameViewportClient.SetMouseCaptureMode(bConsumeCaptureMouseDown ? EMouseCaptureMode::CapturePermanently : EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown);
}

const FString& FInputModeUIOnly::GetDebugDisplayName() const
{
	static const FString Name = TEXT("UIOnly");
	return Name;
}

void FInputModeUIOnly::ApplyInputMode(FReply& SlateOperations, UGameViewportClient& GameViewportClient) const
{
	if (WidgetToFocus.IsValid())
	{
		SlateOperations.SetUserFocus(WidgetToFocus.ToSharedRef());
	}
	GameViewportClient.SetMouseLockMode(MouseLockMode);
	// This is what separates the mode from the other two, which both switch ignoring off again.
	// The cursor-hiding option isn't touched and keeps the value of the previous mode.
	GameViewportClient.SetIgnoreInput(true);
	GameViewportClient.SetMouseCaptureMode(EMouseCaptureMode::NoCapture);
}

ULocalPlayer* APlayerController::GetLocalPlayer() const
{
	// Null for a missing player as well as for one that isn't a local player; IsLocalController
	// rests on this.
	return Cast<ULocalPlayer>(Player);
}

bool APlayerController::IsLocalController() const
{
	return GetLocalPlayer() != nullptr;
}

void APlayerController::SetPlayer(UPlayer* InPlayer)
{
	// Setting the same player again does nothing, so subsystems and listeners aren't notified
	// twice.
	if (!InPlayer || InPlayer == Player)
	{
		return;
	}
	Player = InPlayer;
	// Links both directions before the notification, so that handlers can follow either pointer.
	InPlayer->PlayerController = this;
	if (ULocalPlayer* LocalPlayer = GetLocalPlayer())
	{
		LocalPlayer->HandlePlayerControllerChanged(this);
	}
}

void APlayerController::SetInputMode(const FInputModeDataBase& InData)
{
	const ULocalPlayer* LocalPlayer = GetLocalPlayer();
	// Input modes act on a viewport. Without a local player that has one, the call returns early
	// and the recorded mode below stays unchanged.
	UGameViewportClient* ViewportClient = LocalPlayer ? LocalPlayer->ViewportClient.Get() : nullptr;
	if (!ViewportClient)
	{
		return;
	}
	// ApplyInputMode changes the viewport client directly but only notes the focus request in this
	// reply. Focus moves when the reply is processed.
	FReply SlateOperations = FReply::Handled();
	InData.ApplyInputMode(SlateOperations, *ViewportClient);
	// The engine's scene viewport carries the reply out for the player's Slate user.
	const TSharedPtr<FSlateUser> SlateUser = LocalPlayer->GetSlateUser();
	if (SlateUser.IsValid())
	{
		FSlateApplication::Get().ProcessReply(FWidgetPath(), SlateOperations, nullptr, nullptr, static_cast<uint32>(SlateUser->GetUserIndex()));
	}
	// Recorded even when there was no Slate user to process the reply; the viewport client has
	// already been changed by then.
	CurrentInputModeDebugString = InData.GetDebugDisplayName();
	InputModeWidgetToFocus = InData.GetWidgetToFocus();
	++InputModeChanges;
}

void APlayerController::FlushPressedKeys()
{
	if (PlayerInput)
	{
		PlayerInput->FlushPressedKeys();
	}
}

bool APlayerController::IsInputKeyDown(const FKey& Key) const
{
	return PlayerInput && PlayerInput->IsPressed(Key);
}

void APlayerController::PushInputComponent(UInputComponent* Input)
{
	if (!Input)
	{
		return;
	}
	// Removing first keeps a component from appearing twice and lets a repeated push move it above
	// others of the same priority.
	CurrentInputStack.Remove(Input);
	// Ordered by priority with the top of the stack last; among equals the newest is on top.
	for (int32 Index = CurrentInputStack.Num() - 1; Index >= 0; --Index)
	{
		const UInputComponent* Existing = CurrentInputStack[Index].Get();
		if (!Existing)
		{
			// Drops entries whose component is gone. Scanning downwards keeps the indices still to
			// be visited valid after the removal.
			CurrentInputStack.RemoveAt(Index);
		}
		else if (Existing->Priority <= Input->Priority)
		{
			// With priorities 0 and 5 on the stack, pushing another 0 passes the 5, stops at the
			// old 0 and goes in at index 1, giving 0, new 0, 5.
			CurrentInputStack.Insert(Input, Index + 1);
			return;
		}
	}
	// Reached when the stack is empty or all remaining entries have a higher priority, so the new
	// component goes to the bottom.
	CurrentInputStack.Insert(Input, 0);
}

bool APlayerController::PopInputComponent(UInputComponent* Input)
{
	// Removes the component wherever it stands, not just at the top. The result is false for null
	// or a component that wasn't pushed.
	return Input && CurrentInputStack.Remove(Input) > 0;
}

FString APlayerController::ConsoleCommand(const FString& Command, bool bWriteToLog)
{
	(void)bWriteToLog;
	// The command is recorded as passed, before trimming. Apart from quit and exit, which match in
	// any letter case, recording is all that happens to it.
	StandIn::RecordCall(TEXT("ConsoleCommand ") + Command);
	const FString Trimmed = Command.TrimStartAndEnd();
	if (Trimmed.Equals(TEXT("quit"), ESearchCase::IgnoreCase) || Trimmed.Equals(TEXT("exit"), ESearchCase::IgnoreCase))
	{
		RequestEngineExit(TEXT("ConsoleCommand ") + Trimmed);
	}
	return FString();
}

void APlayerController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	InitInputSystem();
	SpawnPlayerCameraManager();
}

void APlayerController::Destroyed()
{
	if (PlayerCameraManager)
	{
		// The manager is an actor of its own, so it has to be destroyed explicitly; clearing the
		// pointer avoids a second attempt.
		PlayerCameraManager->Destroy();
		PlayerCameraManager = nullptr;
	}
	Super::Destroyed();
}

void APlayerController::SpawnPlayerCameraManager()
{
	UWorld* World = GetWorld();
	// An existing manager is kept, so a repeated call doesn't spawn a second one.
	if (!World || PlayerCameraManager)
	{
		return;
	}
	// The configured class is optional; the base manager stands in when it isn't set.
	UClass* ManagerClass = PlayerCameraManagerClass.Get() ? PlayerCameraManagerClass.Get() : APlayerCameraManager::StaticClass();
	FActorSpawnParameters Parameters;
	Parameters.Owner = this;
	PlayerCameraManager = World->SpawnActor<APlayerCameraManager>(ManagerClass, Parameters);
	if (PlayerCameraManager)
	{
		PlayerCameraManager->InitializeFor(this);
	}
}

void APlayerController::InitInputSystem()
{
	// Created only if missing, so an object assigned earlier survives. SetupInputComponent follows
	// the same rule and runs in either case.
	if (!PlayerInput)
	{
		PlayerInput = NewObject<UPlayerInput>(this, UInputSettings::GetDefaultPlayerInputClass().Get());
	}
	SetupInputComponent();
}

void APlayerController::SetupInputComponent()
{
	if (!InputComponent)
	{
		InputComponent = NewObject<UInputComponent>(this, UInputSettings::GetDefaultInputComponentClass().Get(), TEXT("PC_InputComponent0"));
	}
}

bool APlayerController::InputKey(const FInputKeyEventArgs& Params)
{
	return PlayerInput && PlayerInput->InputKey(Params);
}

void APlayerController::PlayerTick(float DeltaTime)
{
	const UWorld* World = GetWorld();
	// Without a world the game counts as not paused.
	TickPlayerInput(DeltaTime, World && World->IsPaused());
}

void APlayerController::TickPlayerInput(const float DeltaSeconds, const bool bGamePaused)
{
	if (PlayerInput)
	{
		ProcessPlayerInput(DeltaSeconds, bGamePaused);
	}
}

void APlayerController::BuildInputStack(TArray<UInputComponent*>& InputStack)
{
	// The controller's own component goes in first, at the bottom, whatever its priority. The
	// pushed ones follow in stack order, so the last element is the top.
	if (InputComponent)
	{
		InputStack.Add(InputComponent);
	}
	for (const TWeakObjectPtr<UInputComponent>& Entry : CurrentInputStack)
	{
		if (UInputComponent* Component = Entry.Get())
		{
			InputStack.Add(Component);
		}
	}
}

// Uses PlayerInput without a check; TickPlayerInput makes that check before calling.
void APlayerController::ProcessPlayerInput(const float DeltaTime, const bool bGamePaused)
{
	FrameInputStack.Reset();
	BuildInputStack(FrameInputStack);
	PlayerInput->ProcessInputStack(FrameInputStack, DeltaTime, bGamePaused);
	// Leaves no component pointers behind after the frame, while Reset keeps the array's memory
	// for the next one.
	FrameInputStack.Reset();
}
