// The per-player Enhanced Input subsystem: its player input, its user settings, its end-of-frame rebuilds.
#include "EnhancedInputSubsystems.h"

#include "Engine/LocalPlayer.h"
#include "EnhancedInputDeveloperSettings.h"
#include "EnhancedPlayerInput.h"
#include "GameFramework/PlayerController.h"
#include "InputMappingContext.h"
#include "Misc/CoreDelegates.h"
#include "UserSettings/EnhancedInputUserSettings.h"

// Ties the context handling of the interface to one local player. Initialize hooks the end of the
// frame, where pending rebuilds run, and loads the user settings if the project enables them;
// Deinitialize undoes both. When the player controller changes, the project's default contexts are
// registered and applied to the input that the new controller brings. Adding and removing contexts
// goes through the interface and then tells listeners.
void UEnhancedInputLocalPlayerSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Rebuild requests of a frame apply once, when the frame ends.
	EndFrameHandle = FCoreDelegates::OnEndFrame.AddWeakLambda(this, [this]() { ApplyPendingRebuild(); });
	if (GetDefault<UEnhancedInputDeveloperSettings>()->bEnableUserSettings)
	{
		UserSettings = UEnhancedInputUserSettings::LoadOrCreateSettings(GetLocalPlayer());
	}
}

void UEnhancedInputLocalPlayerSubsystem::Deinitialize()
{
	FCoreDelegates::OnEndFrame.Remove(EndFrameHandle);
	EndFrameHandle.Reset();
	UserSettings = nullptr;
	Super::Deinitialize();
}

void UEnhancedInputLocalPlayerSubsystem::PlayerControllerChanged(APlayerController* NewPlayerController)
{
	Super::PlayerControllerChanged(NewPlayerController);
	AddDefaultMappingContexts();
}

UEnhancedPlayerInput* UEnhancedInputLocalPlayerSubsystem::GetPlayerInput() const
{
	const ULocalPlayer* LocalPlayer = GetLocalPlayer();
	const APlayerController* Controller = LocalPlayer ? LocalPlayer->PlayerController.Get() : nullptr;
	// Null while the player has no controller or its input object is of another class; callers
	// treat both as having no input.
	return Controller ? Cast<UEnhancedPlayerInput>(Controller->PlayerInput) : nullptr;
}

void UEnhancedInputLocalPlayerSubsystem::AddMappingContext(const UInputMappingContext* MappingContext, int32 Priority, const FModifyContextOptions& Options)
{
	// The interface method returns nothing, so the conditions under which it applies a context are
	// tested here first. Otherwise listeners would hear of contexts that were never added.
	const bool bHadInput = MappingContext && GetPlayerInput();
	IEnhancedInputSubsystemInterface::AddMappingContext(MappingContext, Priority, Options);
	if (bHadInput)
	{
		OnMappingContextAdded.Broadcast(MappingContext);
	}
}

void UEnhancedInputLocalPlayerSubsystem::RemoveMappingContext(const UInputMappingContext* MappingContext, const FModifyContextOptions& Options)
{
	// Looked up before the removal, because afterwards the context can no longer be found.
	const bool bHad = HasMappingContext(MappingContext);
	IEnhancedInputSubsystemInterface::RemoveMappingContext(MappingContext, Options);
	if (bHad)
	{
		OnMappingContextRemoved.Broadcast(MappingContext);
	}
}

void UEnhancedInputLocalPlayerSubsystem::ControlMappingsRebuiltThisFrame()
{
	ControlMappingsRebuiltDelegate.Broadcast();
}

void UEnhancedInputLocalPlayerSubsystem::AddDefaultMappingContexts()
{
	if (!GetPlayerInput())
	{
		return;
	}
	for (const FDefaultContextSetting& Setting : GetDefault<UEnhancedInputDeveloperSettings>()->DefaultMappingContexts)
	{
		const UInputMappingContext* Context = Setting.InputMappingContext.LoadSynchronous();
		if (!Context)
		{
			continue;
		}
		// Registering and applying are separate choices: a context can be open to remapping before
		// it is ever applied.
		if (Setting.bRegisterWithUserSettings && UserSettings)
		{
			UserSettings->RegisterInputMappingContext(Context);
		}
		if (Setting.bAddImmediately)
		{
			AddMappingContext(Context, Setting.Priority);
		}
	}
}
