// A local player's pause key through Enhanced Input or the Slate fallback pre-processor.
#include "Input/ZQPauseInput.h"

#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Engine/World.h"
#include "EnhancedInputComponent.h"
#include "EnhancedInputSubsystems.h"
#include "EnhancedPlayerInput.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "GameFramework/InputSettings.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/PlayerInput.h"
#include "Input/Events.h"
#include "Input/ZQInputRelay.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "UObject/Package.h"
#include "Widgets/SViewport.h"

namespace
{
	// Below every context and component of the game, so the game's own bindings of a key win.
	const int32 PausePriority = TNumericLimits<int32>::Lowest();

	// Shared by every add and remove of the own context. A key already held down must be released
	// before it counts, the rebuild is not forced at once, and the user settings are not notified,
	// which keeps the pause context out of their registration.
	FModifyContextOptions PauseContextOptions()
	{
		FModifyContextOptions Options;
		Options.bIgnoreAllPressedKeysUntilRelease = true;
		Options.bForceImmediately = false;
		Options.bNotifyUserSettings = false;
		return Options;
	}

	UEnhancedInputLocalPlayerSubsystem* FindEnhancedInput(const ULocalPlayer* Player)
	{
		return Player ? ULocalPlayer::GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(Player) : nullptr;
	}
}

FZQPauseInput::FZQPauseInput(ULocalPlayer* InPlayer, FOnPause InOnPause) : OwnerPlayer(InPlayer), OnPause(MoveTemp(InOnPause))
{
}

FZQPauseInput::~FZQPauseInput()
{
	// Cleared first so that a mapping rebuild set off by the removal below cannot make
	// ReaddOwnContext put the context back.
	bWanted = false;
	// Also after a Release: the context must not stay mapped once the pause input is gone.
	if (OwnContext)
	{
		UEnhancedInputLocalPlayerSubsystem* Subsystem = FindEnhancedInput(OwnerPlayer.Get());
		if (Subsystem && Subsystem->HasMappingContext(OwnContext))
		{
			Subsystem->RemoveMappingContext(OwnContext, PauseContextOptions());
		}
	}
	Release();
	if (Relay)
	{
		Relay->Unbind();
		// The callback captures this object, and the relay can live on until garbage collection,
		// so the callback must go now.
		Relay->OnMappingsRebuilt = nullptr;
	}
}

// This class is not a UObject, so the garbage collector learns of these objects only from here.
// Without it they could be destroyed while still in use.
void FZQPauseInput::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(PauseAction);
	Collector.AddReferencedObject(OwnAction);
	Collector.AddReferencedObject(OwnContext);
	Collector.AddReferencedObject(InputComponent);
	Collector.AddReferencedObject(Relay);
}

bool FZQPauseInput::CallOnPause() const
{
	// A copy: the pause menu may drop this object while the callback runs.
	const FOnPause Callback = OnPause;
	// A missing callback counts as not having acted.
	return Callback && Callback();
}

void FZQPauseInput::EnsureForPlayer(APlayerController* InController)
{
	bWanted = true;
	// Mode 0 also covers a Setup that gave up, for example because the controller had no
	// PlayerInput yet, so calling this again retries it.
	if (Controller.Get() != InController || Mode == 0)
	{
		Setup(InController);
	}
}

// Rebuilds even for the controller already in use, unlike EnsureForPlayer, but does not itself
// mark the pause input as wanted.
void FZQPauseInput::SetupIfWanted(APlayerController* InController)
{
	if (bWanted)
	{
		Setup(InController);
	}
}

// Leaves bWanted alone, so SetupIfWanted can build the input again afterwards. The own context
// also stays mapped in the subsystem; the destructor removes it.
void FZQPauseInput::Release()
{
	if (FallbackProcessor)
	{
		// Slate may still hold the processor for a while, and with a null Owner its key handler
		// returns early.
		FallbackProcessor->Owner = nullptr;
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().UnregisterInputPreProcessor(FallbackProcessor);
		}
		FallbackProcessor.Reset();
	}
	if (InputComponent)
	{
		// The bound lambda captures this object, and the component may outlive it until garbage
		// collection, so the binding is cleared even when the controller is already gone.
		InputComponent->ClearActionBindings();
		if (APlayerController* Bound = Controller.Get())
		{
			Bound->PopInputComponent(InputComponent);
		}
	}
	InputComponent = nullptr;
	Mode = 0;
	Controller.Reset();
}

void FZQPauseInput::Setup(APlayerController* InController)
{
	// Starting from a released state means a failed precondition below leaves Mode at 0, and no
	// second component or processor piles up.
	Release();
	ULocalPlayer* Player = OwnerPlayer.Get();
	if (!bWanted || !Player || !InController || !InController->PlayerInput)
	{
		return;
	}
	Controller = InController;
	const UTavroSettingsProjectSettings* Project = GetDefault<UTavroSettingsProjectSettings>();
	PauseKeys.Reset();
	for (const FKey& Key : Project->PauseKeys)
	{
		if (Key.IsValid())
		{
			PauseKeys.Add(Key);
		}
	}

	UEnhancedInputLocalPlayerSubsystem* Subsystem = FindEnhancedInput(Player);
	// Enhanced Input needs both the player's subsystem and a controller whose PlayerInput is the
	// enhanced class. If either is lacking, the keys are watched through Slate.
	if (!Subsystem || !InController->PlayerInput->IsA<UEnhancedPlayerInput>())
	{
		Mode = 2;
		if (FSlateApplication::IsInitialized())
		{
			FallbackProcessor = MakeShared<FZQPauseFallbackProcessor>(this);
			FSlateApplication::Get().RegisterInputPreProcessor(FallbackProcessor);
		}
		return;
	}
	Mode = 1;

	UInputAction* ProjectAction = nullptr;
	if (Project->bPauseMenu && !Project->PauseAction.IsNull())
	{
		ProjectAction = Project->PauseAction.Get();
		if (!ProjectAction)
		{
			ProjectAction = Project->PauseAction.LoadSynchronous();
		}
	}
	if (ProjectAction)
	{
		// The own context of an earlier Setup would keep the framework's keys mapped beside the
		// project's action: it leaves the subsystem, the object stays for a later Setup.
		if (OwnContext && Subsystem->HasMappingContext(OwnContext))
		{
			Subsystem->RemoveMappingContext(OwnContext, PauseContextOptions());
		}
		PauseAction = ProjectAction;
		OwnContext = nullptr;
		if (!ProjectAction->bTriggerWhenPaused)
		{
			UE_LOG(LogTavroSettings, Warning,
				TEXT("ZQP215: the Pause Action %s does not trigger while the game is paused: in split-screen, once one player's pause menu pauses the game, the other players cannot open theirs. Tick Trigger When Paused on that Input Action (Project Settings > Tavro Settings > Menus > Pause Action)."),
				*ProjectAction->GetName());
		}
	}
	else
	{
		if (!OwnAction)
		{
			OwnAction = NewObject<UInputAction>(GetTransientPackage(), TEXT("ZQ_PauseAction"));
			OwnAction->ValueType = EInputActionValueType::Boolean;
			// Lets the action fire while the game is paused, so the key still works once a pause
			// menu has paused it.
			OwnAction->bTriggerWhenPaused = true;
			OwnAction->ActionDescription = FText::FromString(TEXT("Tavro Settings: Pause"));
		}
		if (!OwnContext)
		{
			OwnContext = NewObject<UInputMappingContext>(GetTransientPackage(), TEXT("ZQ_PauseContext"));
			OwnContext->ContextDescription = FText::FromString(TEXT("Tavro Settings: Pause"));
		}
		// The context is reused by later Setups, so keys from an earlier round must go before the
		// current ones are mapped.
		OwnContext->UnmapAll();
		for (const FKey& Key : PauseKeys)
		{
			OwnContext->MapKey(OwnAction, Key);
		}
		PauseAction = OwnAction;
	}
	// Skipped when the project's action is used, because OwnContext is null then and the game's
	// own contexts have to map that action.
	if (OwnContext && !Subsystem->HasMappingContext(OwnContext))
	{
		Subsystem->AddMappingContext(OwnContext, PausePriority, PauseContextOptions());
	}

	InputComponent = NewObject<UEnhancedInputComponent>(GetTransientPackage(), TEXT("ZQ_PauseInput"));
	InputComponent->Priority = PausePriority;
	// Components further down the input stack keep receiving their input.
	InputComponent->bBlockInput = false;
	// Started fires when the press begins rather than on every frame the key is held, so holding
	// the key toggles the menu once.
	InputComponent->BindActionValueLambda(PauseAction, ETriggerEvent::Started, [this](const FInputActionValue&) { CallOnPause(); });
	InController->PushInputComponent(InputComponent);

	if (!Relay)
	{
		Relay = NewObject<UZQInputRelay>(GetTransientPackage());
		Relay->OnMappingsRebuilt = [this](ULocalPlayer* RebuiltFor) { ReaddOwnContext(RebuiltFor); };
	}
	// The relay is created once but bound on each Setup.
	Relay->Bind(Subsystem, Player);
}

void FZQPauseInput::ReaddOwnContext(ULocalPlayer*)
{
	ULocalPlayer* Player = OwnerPlayer.Get();
	UEnhancedInputLocalPlayerSubsystem* Subsystem = FindEnhancedInput(Player);
	if (!bWanted || Mode != 1 || !OwnContext || !Subsystem || !Subsystem->GetPlayerInput())
	{
		return;
	}
	// Adding the context asks for another rebuild, which calls back here. By then the context is
	// present, so this test ends the cycle.
	if (!Subsystem->HasMappingContext(OwnContext))
	{
		Subsystem->AddMappingContext(OwnContext, PausePriority, PauseContextOptions());
	}
}

// ---- Fallback ----

void FZQPauseFallbackProcessor::Tick(const float, FSlateApplication&, TSharedRef<ICursor>)
{
}

namespace
{
	// The event was meant for the player's game: its Slate user is the player's and that user's
	// focus is on the player's game viewport.
	bool IsForPlayerViewport(FSlateApplication& SlateApp, const ULocalPlayer& Player, const FKeyEvent& Event)
	{
		const TSharedPtr<SViewport> Viewport = Player.ViewportClient ? Player.ViewportClient->GetGameViewportWidget() : nullptr;
		if (!Viewport)
		{
			return false;
		}
		const TSharedPtr<FSlateUser> SlateUser = Player.GetSlateUser();
		// Without a Slate user the controller id stands in, with an unassigned -1 raised to 0.
		const int32 UserIndex = SlateUser ? SlateUser->GetUserIndex() : FMath::Max(0, Player.GetControllerId());
		if (int32(Event.GetUserIndex()) != UserIndex)
		{
			return false;
		}
		// The viewport itself must have focus. When a menu or text field inside it has focus, the
		// key is left to that widget.
		return SlateApp.GetUserFocusedWidget(uint32(UserIndex)) == Viewport;
	}

	// Used to let the game win: a key bound in the legacy action mappings is not taken for
	// pausing, much as the lowest priority does on the Enhanced Input path.
	bool IsLegacyActionKey(const FKey& Key)
	{
		const UInputSettings* Settings = UInputSettings::GetInputSettings();
		if (!Settings)
		{
			return false;
		}
		for (const FInputActionKeyMapping& Mapping : Settings->GetActionMappings())
		{
			if (Mapping.Key == Key)
			{
				return true;
			}
		}
		return false;
	}
}

bool FZQPauseFallbackProcessor::HandleKeyDownEvent(FSlateApplication& SlateApp, const FKeyEvent& InKeyEvent)
{
	ULocalPlayer* Player = Owner ? Owner->GetPlayer() : nullptr;
	// The order matters: IsForPlayerViewport is true only when ViewportClient is set, so the
	// IgnoreInput call after it never meets a null pointer. A press with a modifier held is left
	// for shortcuts.
	if (!Player || InKeyEvent.IsShiftDown() || InKeyEvent.IsControlDown() || InKeyEvent.IsAltDown() || InKeyEvent.IsCommandDown()
		|| !IsForPlayerViewport(SlateApp, *Player, InKeyEvent) || Player->ViewportClient->IgnoreInput())
	{
		return false;
	}
	// The answer for a pause key when the callback did not act. It becomes true only in a
	// play-in-editor session with the Escape setting on, where the press is then held back from
	// the editor.
	bool bDefaultAnswer = false;
	const UWorld* World = Player->GetWorld();
	if (World && World->IsPlayInEditor())
	{
		if (UTavroSettingsProjectSettings::EscapeOpensPauseMenuInEditor())
		{
			bDefaultAnswer = true;
		}
		else if (InKeyEvent.GetKey() == EKeys::Escape)
		{
			// The editor keeps Escape to end the play session.
			return false;
		}
	}
	// Key repeats are refused, so a held key does not keep toggling the menu.
	if (!Owner->IsWanted() || Owner->GetMode() != 2 || InKeyEvent.IsRepeat() || !Owner->GetPauseKeys().Contains(InKeyEvent.GetKey()))
	{
		return false;
	}
	const FKey Key = InKeyEvent.GetKey();
	if (IsLegacyActionKey(Key))
	{
		return false;
	}
	const int32 UserIndex = int32(InKeyEvent.GetUserIndex());
	// The callback may drop the pause input, so Owner is not read after this call, and the key and
	// user index were copied before it.
	if (Owner->CallOnPause())
	{
		ConsumedKeys.Add(TPair<int32, FKey>(UserIndex, Key));
		return true;
	}
	return bDefaultAnswer;
}

bool FZQPauseFallbackProcessor::HandleKeyUpEvent(FSlateApplication&, const FKeyEvent& InKeyEvent)
{
	// Takes a release only if its press was taken. After user 0's Escape press was consumed, user
	// 0's release removes that entry and returns true, while user 1's Escape release finds none
	// and passes on.
	return ConsumedKeys.Remove(TPair<int32, FKey>(int32(InKeyEvent.GetUserIndex()), InKeyEvent.GetKey())) > 0;
}
