// The player subsystem: it joins the settings runtime and relays its events, links the player's
// input, owns the screen stack and the dialog queue, follows controller changes and decides which
// screens may open. Its key capture and key queries go to the runtime's input service, its values
// to the runtime for this player.
#include "TavroSettingsPlayerSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "Blueprint/ZQLibraryContext.h"
#include "Blueprint/ZQLibraryPlayerValues.h"
#include "Blueprint/ZQLibraryValues.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Flow/ZQLoadingScreen.h"
#include "Flow/ZQMenuFlow.h"
#include "Flow/ZQMenus.h"
#include "GameFramework/PlayerController.h"
#include "Input/ZQGlyphFamily.h"
#include "Input/ZQInputProcessors.h"
#include "Input/ZQInputNames.h"
#include "Input/ZQInputRelay.h"
#include "Input/ZQInputService.h"
#include "Input/ZQPauseInput.h"
#include "Players/ZQDialogQueue.h"
#include "Players/ZQFocusGuard.h"
#include "Players/ZQPlayerParts.h"
#include "Players/ZQPlayerScreens.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsSubsystem.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/UObjectGlobals.h"
#include "ZQModel.h"
#include "ZQStore.h"
#include "ZQText.h"

// The runtime the player joined, and the handles of the five runtime events relayed to it.
struct FZQPlayerRelays
{
	// Weak, so a player does not keep the runtime alive; LeaveRuntime pins it to remove the
	// handles below.
	TWeakPtr<FZQRuntime> Runtime;
	FDelegateHandle SettingChanged;
	FDelegateHandle ValuesChanged;
	FDelegateHandle RecipesReloaded;
	FDelegateHandle DisplayConfirmationChanged;
	FDelegateHandle Started;
	// Remembered so that PlayerRemoved is taken off the same game instance it was added to.
	TWeakObjectPtr<UGameInstance> GameInstance;
	FDelegateHandle PlayerRemoved;
};

// The player's input: its pause key, the relay of its Enhanced Input and input-method events, the
// glyph family and the four input and runtime events it follows.
struct FZQPlayerInputLink
{
	TWeakPtr<FZQRuntime> Runtime;
	TUniquePtr<FZQPauseInput> PauseInput;
	// The relay is a UObject held by a plain struct the garbage collector does not walk, so a
	// strong pointer has to keep it alive.
	TStrongObjectPtr<UZQInputRelay> Relay;
	// Set once the input-method event is bound: RebindInputEvents retries while it is false, and
	// ReleaseInputLink unbinds only when it is true.
	bool bCommonInputBound = false;
	FDelegateHandle UserDeviceChanged;
	FDelegateHandle GlyphSettingChanged;
	FDelegateHandle BindingsChanged;
	FDelegateHandle CaptureValuesChanged;
	// The family last announced; RefreshGlyphFamily broadcasts only when the resolved one differs
	// from it.
	ETavroGlyphFamily GlyphFamily = ETavroGlyphFamily::KeyboardMouse;
};

namespace
{
	// The subsystem as its screens and dialog queue see it; nothing once the subsystem is gone.
	class FZQPlayerPartsLink final : public IZQPlayerParts
	{
	public:
		explicit FZQPlayerPartsLink(UTavroSettingsPlayerSubsystem* InSubsystem) : Subsystem(InSubsystem) {}

		ULocalPlayer* GetPlayer() const override
		{
			const UTavroSettingsPlayerSubsystem* Live = Subsystem.Get();
			return Live ? Live->GetLocalPlayerChecked() : nullptr;
		}
		FZQPlayerScreens* GetScreens() const override
		{
			const UTavroSettingsPlayerSubsystem* Live = Subsystem.Get();
			return Live ? Live->GetScreens() : nullptr;
		}
		FZQPlayerScreens* FindScreensOf(ULocalPlayer* Player) const override
		{
			const UTavroSettingsPlayerSubsystem* Other = Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr;
			return Other ? Other->GetScreens() : nullptr;
		}
		bool IsDialogShown(int32 DialogId) const override
		{
			const UTavroSettingsPlayerSubsystem* Live = Subsystem.Get();
			const FZQDialogQueue* Queue = Live ? Live->GetDialogQueue() : nullptr;
			return Queue && Queue->IsShown(DialogId);
		}
		// Ends the dialog without a button: the queue gets NAME_None, whereas an answer made by
		// MakeDialogAnswer carries the button's name.
		void FinishDialog(int32 DialogId, ETavroScreenCloseReason Reason) override
		{
			const UTavroSettingsPlayerSubsystem* Live = Subsystem.Get();
			if (FZQDialogQueue* Queue = Live ? Live->GetDialogQueue() : nullptr)
			{
				Queue->Finish(DialogId, NAME_None, Reason);
			}
		}
		void CloseAllDialogs(ETavroScreenCloseReason Reason) override
		{
			const UTavroSettingsPlayerSubsystem* Live = Subsystem.Get();
			if (FZQDialogQueue* Queue = Live ? Live->GetDialogQueue() : nullptr)
			{
				Queue->CloseAll(Reason);
			}
		}
		// The returned function may be called after the player has left, so it holds the subsystem
		// weakly and then does nothing. While the subsystem lives, the answer goes through its
		// FinishDialog, which closes with the Player reason.
		TFunction<void(FName)> MakeDialogAnswer(int32 DialogId) const override
		{
			return [WeakSubsystem = Subsystem, DialogId](FName Answer) {
				if (UTavroSettingsPlayerSubsystem* Live = WeakSubsystem.Get())
				{
					Live->FinishDialog(DialogId, Answer);
				}
			};
		}
		void NotifyScreenOpened(ETavroScreen Kind) override
		{
			if (UTavroSettingsPlayerSubsystem* Live = Subsystem.Get())
			{
				Live->OnScreenOpened.Broadcast(Kind);
			}
		}
		void NotifyScreenClosed(ETavroScreen Kind, ETavroScreenCloseReason Reason) override
		{
			if (UTavroSettingsPlayerSubsystem* Live = Subsystem.Get())
			{
				Live->OnScreenClosed.Broadcast(Kind, Reason);
			}
		}

	private:
		TWeakObjectPtr<UTavroSettingsPlayerSubsystem> Subsystem;
	};

	TSharedPtr<FZQRuntime> FindPlayerRuntime()
	{
		const UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get();
		return Settings ? Settings->GetRuntime() : nullptr;
	}

	// Binding and unbinding must pass the same name, or the unbind would not match what was bound.
	const FName InputMethodFunction(TEXT("HandleInputMethodChanged"));

	// The debug key toggles the settings screen of the game viewport's player; without that
	// player's subsystem it closes the settings screens every player has open.
	bool ToggleSettingsForDebugKey()
	{
		const UGameViewportClient* Viewport = GEngine ? GEngine->GameViewport.Get() : nullptr;
		const UWorld* World = Viewport ? Viewport->GetWorld() : nullptr;
		const UGameInstance* GameInstance = World ? World->GetGameInstance() : nullptr;
		// The first local player stands for the viewport; an empty player list leads to the
		// fallback below.
		ULocalPlayer* Player = GameInstance && GameInstance->GetLocalPlayers().Num() > 0 ? GameInstance->GetLocalPlayers()[0] : nullptr;
		if (UTavroSettingsPlayerSubsystem* Subsystem = Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr)
		{
			if (Subsystem->IsScreenOpen(ETavroScreen::Settings))
			{
				return Subsystem->CloseScreensOfKind(ETavroScreen::Settings, ETavroScreenCloseReason::Code);
			}
			return Subsystem->OpenSettings(FTavroSettingsOpenOptions());
		}
		bool bClosed = false;
		ZQInput::ForEachLocalPlayer([&bClosed](ULocalPlayer* Other) {
			UTavroSettingsPlayerSubsystem* Subsystem = UTavroSettingsPlayerSubsystem::Get(Other);
			// The compound assignment does not short-circuit, so each player's screens are closed
			// even after an earlier player already made the result true.
			bClosed |= Subsystem && Subsystem->CloseScreensOfKind(ETavroScreen::Settings, ETavroScreenCloseReason::Code);
		});
		return bClosed;
	}
}

// The parts link comes first because the screens and the dialog queue are built on a raw pointer
// to it. The runtime is joined before the input link, so the player is already added when the
// input service refreshes it.
void UTavroSettingsPlayerSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	Parts = MakeShared<FZQPlayerPartsLink>(this);
	FZQDebugKeyProcessor::SetAction(&ToggleSettingsForDebugKey);
	JoinRuntime();
	CreateInputLink();
	CreateScreens();
	CreateDialogQueue();
}

// Without a player or a runtime, Relays stays null. The other methods read that as not joined:
// AreSettingsLoaded answers false and LeaveRuntime has nothing to undo.
void UTavroSettingsPlayerSubsystem::JoinRuntime()
{
	ULocalPlayer* LocalPlayer = GetLocalPlayerChecked();
	const TSharedPtr<FZQRuntime> Runtime = FindPlayerRuntime();
	if (!LocalPlayer || !Runtime)
	{
		return;
	}
	Relays = MakeShared<FZQPlayerRelays>();
	Relays->Runtime = Runtime;
	Runtime->AddPlayer(LocalPlayer);
	const TWeakObjectPtr<UTavroSettingsPlayerSubsystem> WeakThis(this);
	// The weak lambdas go quiet once this object is gone, but their handles are kept so that
	// LeaveRuntime can stop the events earlier, while the object still exists.
	Relays->SettingChanged = Runtime->OnSettingChanged().AddWeakLambda(this, [this](const FString& SettingId, ULocalPlayer* Player) { RelaySettingChanged(SettingId, Player); });
	Relays->ValuesChanged = Runtime->OnValuesChanged().AddWeakLambda(this, [this]() { RelayStateChanged(); });
	Relays->RecipesReloaded = Runtime->OnRecipesReloaded().AddWeakLambda(this, [this]() { RelayStateChanged(); });
	Relays->DisplayConfirmationChanged = Runtime->OnDisplayConfirmationChanged().AddWeakLambda(this, [this]() { RelayDisplayConfirmationChanged(); });
	Relays->Started = Runtime->OnStarted().AddWeakLambda(this, [this]() { RelaySettingsLoaded(); });
	// Player indices shift when a player of the game leaves: the runtime's player facts follow.
	if (UGameInstance* GameInstance = LocalPlayer->GetGameInstance())
	{
		const TWeakPtr<FZQRuntime> WeakRuntime = Runtime;
		Relays->GameInstance = GameInstance;
		// This lambda is not tied to the subsystem's lifetime, so it captures only the weak
		// runtime and stays bound until LeaveRuntime removes it by its handle.
		Relays->PlayerRemoved = GameInstance->OnLocalPlayerRemovedEvent.AddLambda([WeakRuntime](ULocalPlayer*) {
			if (const TSharedPtr<FZQRuntime> Live = WeakRuntime.Pin())
			{
				Live->UpdatePlayerFacts();
			}
		});
	}
}

// The link is created even when there is no player or started runtime. Its weak runtime is then
// empty, and the methods that pin it do nothing.
void UTavroSettingsPlayerSubsystem::CreateInputLink()
{
	InputLink = MakeShared<FZQPlayerInputLink>();
	ULocalPlayer* LocalPlayer = GetLocalPlayerChecked();
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	if (!LocalPlayer || !Runtime)
	{
		return;
	}
	InputLink->Runtime = Runtime->AsShared();
	FZQInputService& Input = Runtime->GetInputService();
	Input.RefreshPlayer(LocalPlayer);
	// Stored without a broadcast: it is the baseline against which RefreshGlyphFamily later
	// detects a change.
	InputLink->GlyphFamily = ZQInput::ResolveGlyphFamily(LocalPlayer);
	// The event covers all platform users, so it is filtered by this player's platform user id.
	InputLink->UserDeviceChanged = Input.OnUserDeviceChanged.AddWeakLambda(this, [this](int32 PlatformUserId, uint8) {
		const ULocalPlayer* Player = GetLocalPlayerChecked();
		if (Player && Player->GetPlatformUserId().GetInternalId() == PlatformUserId)
		{
			RefreshGlyphFamily();
		}
	});
	InputLink->GlyphSettingChanged = Runtime->OnSettingChanged().AddWeakLambda(this, [this](const FString& SettingId, ULocalPlayer* Player) { HandleGlyphSettingChanged(SettingId, Player); });
	InputLink->BindingsChanged = Input.OnPlayerBindingsChanged.AddWeakLambda(this, [this](ULocalPlayer* Player) { HandleBindingsChanged(Player); });
	InputLink->CaptureValuesChanged = Runtime->OnValuesChanged().AddWeakLambda(this, [this]() {
		// A capture the input service ended on its own, without a conflict to answer.
		const TSharedPtr<FZQRuntime> Live = InputLink ? InputLink->Runtime.Pin() : nullptr;
		// While bCaptureFinishing is set, the conflict code is itself inside a call to the input
		// service and will report the result. Without that test, a values event raised during a
		// successful bind could find the service idle and finish the capture as unbound.
		if (Live && CaptureProcessor && !bCaptureFinishing && !Live->GetInputService().IsCapturing(GetLocalPlayerChecked()))
		{
			FinishKeyCapture(false, FKey());
		}
	});

	UZQInputRelay* Relay = NewObject<UZQInputRelay>(GetTransientPackage());
	InputLink->Relay.Reset(Relay);
	const TWeakObjectPtr<UTavroSettingsPlayerSubsystem> WeakThis(this);
	// The relay is a separate object that can outlive this subsystem, so its callbacks hold it
	// weakly.
	Relay->OnMappingsRebuilt = [WeakThis](ULocalPlayer*) {
		if (UTavroSettingsPlayerSubsystem* This = WeakThis.Get())
		{
			This->OnBindingsChanged.Broadcast();
		}
	};
	Relay->OnInputTypeChanged = [WeakThis](ULocalPlayer*, uint8) {
		if (UTavroSettingsPlayerSubsystem* This = WeakThis.Get())
		{
			This->RefreshGlyphFamily();
			// A new input method may have handed the focus to the game viewport.
			if (FZQPlayerScreens* PlayerScreens = This->GetScreens())
			{
				PlayerScreens->CheckFocus(true);
			}
		}
	};
	// With a controller already present, RebindInputEvents binds the relay and also sets up the
	// pause key. Without one only the relay is bound here, and PlayerControllerChanged does the
	// rest once a controller arrives.
	if (APlayerController* Controller = LocalPlayer->PlayerController)
	{
		RebindInputEvents(Controller);
	}
	else
	{
		Relay->Bind(LocalPlayer->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(), LocalPlayer);
		InputLink->bCommonInputBound = ZQInput::BindInputMethodChanged(LocalPlayer, Relay, InputMethodFunction);
	}
}

// The screens keep working through the raw Parts pointer, so Parts must outlive them; Deinitialize
// resets it after both the screens and the queue.
void UTavroSettingsPlayerSubsystem::CreateScreens()
{
	Screens = MakeShared<FZQPlayerScreens>(Parts.Get());
	Screens->StartTicker();
}

void UTavroSettingsPlayerSubsystem::CreateDialogQueue()
{
	DialogQueue = MakeShared<FZQDialogQueue>(Parts.Get());
}

// Takes things down in the reverse order of Initialize: dialogs and screens go while the input
// link, the runtime and Parts still exist, since closing them may call back into this subsystem.
// Parts goes last because the queue and the screens point to it.
void UTavroSettingsPlayerSubsystem::Deinitialize()
{
	if (DialogQueue)
	{
		DialogQueue->SetClosing();
		DialogQueue->CloseAll(ETavroScreenCloseReason::Cleared);
		DialogQueue.Reset();
	}
	if (Screens)
	{
		Screens->Shutdown();
		Screens.Reset();
	}
	ReleaseInputLink();
	LeaveRuntime();
	Parts.Reset();
	Super::Deinitialize();
}

// Undoes CreateInputLink and whatever RebindInputEvents added. If the runtime is already gone, its
// events went with it, so only the player's own side is released.
void UTavroSettingsPlayerSubsystem::ReleaseInputLink()
{
	if (!InputLink)
	{
		return;
	}
	ULocalPlayer* LocalPlayer = GetLocalPlayerChecked();
	const TSharedPtr<FZQRuntime> Runtime = InputLink->Runtime.Pin();
	// A capture of a player who leaves ends with it, so that the entry it may share is free again.
	if (CaptureProcessor)
	{
		if (Runtime)
		{
			Runtime->GetInputService().CancelKeyCapture(LocalPlayer);
		}
		// Deinitialize has already reset the dialog queue by now, so the CloseDialog inside this
		// call has nothing to close; listeners still get the finished event.
		FinishKeyCapture(false, FKey());
	}
	InputLink->PauseInput.Reset();
	if (UZQInputRelay* Relay = InputLink->Relay.Get())
	{
		if (InputLink->bCommonInputBound)
		{
			// Done before the relay is released, since the unbind needs the object that was bound.
			ZQInput::UnbindInputMethodChanged(LocalPlayer, Relay, InputMethodFunction);
		}
		Relay->Unbind();
		// Dropping the strong pointer leaves the object to the garbage collector, so it may exist
		// for a while longer; clearing the callbacks keeps it silent meanwhile.
		Relay->OnMappingsRebuilt = nullptr;
		Relay->OnInputTypeChanged = nullptr;
	}
	InputLink->Relay.Reset();
	if (Runtime)
	{
		FZQInputService& Input = Runtime->GetInputService();
		Input.OnUserDeviceChanged.Remove(InputLink->UserDeviceChanged);
		Runtime->OnSettingChanged().Remove(InputLink->GlyphSettingChanged);
		Input.OnPlayerBindingsChanged.Remove(InputLink->BindingsChanged);
		Runtime->OnValuesChanged().Remove(InputLink->CaptureValuesChanged);
	}
	InputLink.Reset();
}

// Mirrors JoinRuntime. It is a no-op when the player never joined or has already left.
void UTavroSettingsPlayerSubsystem::LeaveRuntime()
{
	if (!Relays)
	{
		return;
	}
	if (UGameInstance* GameInstance = Relays->GameInstance.Get())
	{
		GameInstance->OnLocalPlayerRemovedEvent.Remove(Relays->PlayerRemoved);
	}
	if (const TSharedPtr<FZQRuntime> Runtime = Relays->Runtime.Pin())
	{
		Runtime->OnSettingChanged().Remove(Relays->SettingChanged);
		Runtime->OnValuesChanged().Remove(Relays->ValuesChanged);
		Runtime->OnRecipesReloaded().Remove(Relays->RecipesReloaded);
		Runtime->OnDisplayConfirmationChanged().Remove(Relays->DisplayConfirmationChanged);
		Runtime->OnStarted().Remove(Relays->Started);
		// The player is removed after the handles, so events raised by the removal no longer reach
		// this subsystem.
		Runtime->RemovePlayer(GetLocalPlayerChecked());
	}
	Relays.Reset();
}

// The screens are a plain C++ object, so the UObjects they hold stay alive only if they are
// reported here. Instances without screens, such as the class default object, report nothing
// extra.
void UTavroSettingsPlayerSubsystem::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Super::AddReferencedObjects(InThis, Collector);
	if (FZQPlayerScreens* PlayerScreens = CastChecked<UTavroSettingsPlayerSubsystem>(InThis)->GetScreens())
	{
		PlayerScreens->AddReferencedObjects(Collector);
	}
}

// Passes on the result of GetLocalPlayer without asserting on it, so callers that cannot work
// without a player test it for null themselves.
ULocalPlayer* UTavroSettingsPlayerSubsystem::GetLocalPlayerChecked() const
{
	return GetLocalPlayer();
}

// The player is tested first because Get dereferences its argument.
UTavroSettingsPlayerSubsystem* UTavroSettingsPlayerSubsystem::FindForContext(const UObject* Context)
{
	ULocalPlayer* LocalPlayer = ZQLibrary::FindLocalPlayer(Context);
	return LocalPlayer ? Get(LocalPlayer) : nullptr;
}

// Decides whether a change in the runtime concerns this player. A change naming another player is
// dropped; one naming this player passes; one naming nobody is a shared change and passes only if
// this player reads the setting from the shared values.
void UTavroSettingsPlayerSubsystem::RelaySettingChanged(const FString& SettingId, ULocalPlayer* Player)
{
	ULocalPlayer* LocalPlayer = GetLocalPlayerChecked();
	const TSharedPtr<FZQRuntime> Runtime = Relays ? Relays->Runtime.Pin() : nullptr;
	if (!LocalPlayer || !Runtime || (Player && Player != LocalPlayer))
	{
		return;
	}
	if (!Player)
	{
		// A shared change reaches a player that reads this setting from the shared values.
		const zq::Store* Store = Runtime->FindPlayerStore(LocalPlayer);
		// A shared change passes if the player has no store, or has one with a parent that does
		// not serve this setting. A store that serves the setting itself, or one without a parent,
		// stops it here.
		if (Store && !(Store->GetParent() && !Store->Serves(ZQText::ToStdString(SettingId))))
		{
			return;
		}
	}
	// The event carries no value, so it is read as this player sees it, and both delegates get the
	// same copy.
	const FTavroSettingsValue Value = ZQLibrary::ToSettingsValue(Runtime->GetSettingValueForPlayer(SettingId, LocalPlayer));
	OnSettingChanged.Broadcast(SettingId, Value);
	OnSettingChangedNative.Broadcast(SettingId, Value);
}

// Serves both changed values and reloaded recipes, so a listener learns that something changed but
// not which of the two.
void UTavroSettingsPlayerSubsystem::RelayStateChanged()
{
	OnSettingsStateChanged.Broadcast();
	OnSettingsStateChangedNative.Broadcast();
}

void UTavroSettingsPlayerSubsystem::RelayDisplayConfirmationChanged()
{
	OnDisplayConfirmationChanged.Broadcast();
	OnDisplayConfirmationChangedNative.Broadcast();
}

void UTavroSettingsPlayerSubsystem::RelaySettingsLoaded()
{
	OnSettingsLoaded.Broadcast();
	OnSettingsLoadedNative.Broadcast();
}

// Can be called as often as needed, because an unchanged family raises nothing. The new family is
// stored before the broadcast, so a listener that triggers another refresh does not cause a second
// event.
void UTavroSettingsPlayerSubsystem::RefreshGlyphFamily()
{
	if (!InputLink)
	{
		return;
	}
	const ETavroGlyphFamily Family = ZQInput::ResolveGlyphFamily(GetLocalPlayerChecked());
	if (Family != InputLink->GlyphFamily)
	{
		InputLink->GlyphFamily = Family;
		OnGlyphFamilyChanged.Broadcast(Family);
	}
}

void UTavroSettingsPlayerSubsystem::HandleGlyphSettingChanged(const FString& SettingId, ULocalPlayer* Player)
{
	const TSharedPtr<FZQRuntime> Runtime = InputLink ? InputLink->Runtime.Pin() : nullptr;
	const zq::Setting* Setting = Runtime ? Runtime->GetModel().FindSetting(ZQText::ToStdString(SettingId)) : nullptr;
	// The setting is recognised by what it is bound to, not by its id, so its id can differ
	// between projects. A null player marks a shared change, which counts for this player too.
	if (Setting && Setting->bind.kind == 1 && Setting->bind.name == "input.glyphs" && (!Player || Player == GetLocalPlayerChecked()))
	{
		RefreshGlyphFamily();
	}
}

// A change reported without a player is announced only by the primary player's subsystem, as the
// input service defines it.
void UTavroSettingsPlayerSubsystem::HandleBindingsChanged(ULocalPlayer* Player)
{
	const TSharedPtr<FZQRuntime> Runtime = InputLink ? InputLink->Runtime.Pin() : nullptr;
	ULocalPlayer* LocalPlayer = GetLocalPlayerChecked();
	if (Runtime && LocalPlayer && (Player == LocalPlayer || (!Player && Runtime->GetInputService().IsPrimaryPlayer(LocalPlayer))))
	{
		OnBindingsChanged.Broadcast();
	}
}

// Runs when the input link is made with a controller present, and again at each controller change,
// including a change to none. The relay is bound anew each time, while the input-method event and
// the pause input are created once and kept.
void UTavroSettingsPlayerSubsystem::RebindInputEvents(APlayerController* Controller)
{
	const TSharedPtr<FZQRuntime> Runtime = InputLink ? InputLink->Runtime.Pin() : nullptr;
	if (!Runtime)
	{
		return;
	}
	ULocalPlayer* LocalPlayer = GetLocalPlayerChecked();
	Runtime->GetInputService().RefreshPlayer(LocalPlayer);
	UZQInputRelay* Relay = InputLink->Relay.Get();
	if (Relay && LocalPlayer)
	{
		Relay->Bind(LocalPlayer->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>(), LocalPlayer);
		// Tried again at each controller change until the binding succeeds, then left alone so the
		// handler is not added twice.
		if (!InputLink->bCommonInputBound)
		{
			InputLink->bCommonInputBound = ZQInput::BindInputMethodChanged(LocalPlayer, Relay, InputMethodFunction);
		}
	}
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	// The pause input needs a controller to be created, but then serves later controllers too, as
	// the test for an existing one keeps it.
	if (Settings && Settings->bPauseMenu && Controller && LocalPlayer && !InputLink->PauseInput)
	{
		const TWeakObjectPtr<UTavroSettingsPlayerSubsystem> WeakThis(this);
		InputLink->PauseInput = MakeUnique<FZQPauseInput>(LocalPlayer, [WeakThis]() {
			UTavroSettingsPlayerSubsystem* This = WeakThis.Get();
			// False once the subsystem is gone; otherwise it tells whether HandlePauseKey did
			// something with the key.
			return This && This->HandlePauseKey();
		});
	}
	if (FZQPauseInput* PauseInput = InputLink->PauseInput.Get())
	{
		// Setup may receive a null controller when the player has just lost one, while
		// EnsureForPlayer is called only with a real one.
		if (PauseInput->IsWanted())
		{
			PauseInput->Setup(Controller);
		}
		else if (Controller)
		{
			PauseInput->EnsureForPlayer(Controller);
		}
	}
	RefreshGlyphFamily();
	// During play in the editor a chip says which key opens the test pause; a packaged game never shows it.
	const UWorld* World = LocalPlayer ? LocalPlayer->GetWorld() : nullptr;
	if (Settings && Settings->bPauseMenu && Settings->bTestPauseInEditor && Controller && World && World->IsPlayInEditor())
	{
		FTavroToast Chip;
		Chip.Message = ZQMenus::MakeTestPauseChipText(Settings->PauseKeys, GetGlyphFamily() != ETavroGlyphFamily::KeyboardMouse);
		Chip.Kind = ETavroToastKind::Info;
		Chip.DurationSeconds = 4.0f;
		ShowToast(Chip);
	}
}

// Only an armed guard adopts the new controller, and IsValid rejects a null one or one being
// destroyed. The input mode is updated in either case, so losing the controller is handled as
// well.
void UTavroSettingsPlayerSubsystem::UpdateGuardsForController(APlayerController* Controller)
{
	if (!Screens)
	{
		return;
	}
	FZQFocusGuard* Guard = Screens->GetFocusGuard();
	if (Guard && Guard->bArmed && IsValid(Controller))
	{
		Guard->AdoptController(*Controller);
	}
	Screens->UpdateInputMode();
}

// The bindings and guards are updated for a null controller too, so they follow its loss; the
// steps after that need a real one.
void UTavroSettingsPlayerSubsystem::PlayerControllerChanged(APlayerController* NewPlayerController)
{
	Super::PlayerControllerChanged(NewPlayerController);
	RebindInputEvents(NewPlayerController);
	UpdateGuardsForController(NewPlayerController);
	if (!NewPlayerController)
	{
		return;
	}
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	ULocalPlayer* LocalPlayer = GetLocalPlayerChecked();
	if (Runtime && Runtime->IsStarted() && LocalPlayer)
	{
		// The engine's values are read before this player's are applied over them, and the input
		// service attaches the player last, once the values are in place.
		Runtime->ReadEngineValues();
		Runtime->ApplyPlayerEngineValues(LocalPlayer);
		Runtime->GetInputService().AttachPlayer(LocalPlayer);
	}
}

// Closes the topmost screen of this kind together with the screens above it, except dialogs. With
// PauseMenu, Settings and a Dialog open, closing PauseMenu finds index 0, removes Settings, then
// PauseMenu, and leaves the dialog. Returns false if no such screen is open.
bool UTavroSettingsPlayerSubsystem::CloseScreensOfKind(ETavroScreen Kind, ETavroScreenCloseReason Reason)
{
	if (!Screens)
	{
		return false;
	}
	const TArray<TSharedRef<FZQScreenEntry>>& Entries = Screens->GetEntries();
	int32 Found = Entries.Num() - 1;
	while (Found >= 0 && Entries[Found]->Kind != Kind)
	{
		--Found;
	}
	if (Found < 0)
	{
		return false;
	}
	// Ids are gathered before anything is removed, because Entries refers to the live list and its
	// indices shift with each removal.
	TArray<int32> Ids;
	for (int32 Index = Entries.Num() - 1; Index > Found; --Index)
	{
		if (Entries[Index]->Kind != ETavroScreen::Dialog)
		{
			Ids.Add(Entries[Index]->Id);
		}
	}
	// Added last, so the screens on top leave before the one they cover. It is added whatever its
	// kind, so asking for Dialog does close that one dialog.
	Ids.Add(Entries[Found]->Id);
	for (const int32 Id : Ids)
	{
		Screens->RemoveAt(Id, Reason);
	}
	return true;
}

// One key both opens and leaves: with any screen open it acts as back, otherwise it opens the
// pause menu. If BackFromTopScreen finds nothing to act on, the result is false and the pause menu
// is not opened instead.
bool UTavroSettingsPlayerSubsystem::HandlePauseKey()
{
	if (Screens && Screens->GetEntries().Num() > 0)
	{
		return BackFromTopScreen();
	}
	return OpenPauseMenu();
}

bool UTavroSettingsPlayerSubsystem::BackFromTopScreen()
{
	if (!Screens)
	{
		return false;
	}
	const TArray<TSharedRef<FZQScreenEntry>>& Entries = Screens->GetEntries();
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		// Entries marked bPresented are passed over, so the topmost other one decides; if all are
		// presented, the key is left unused.
		if (!Entries[Index]->bPresented)
		{
			if (Entries[Index]->Screen)
			{
				// The focus goes to that screen before the back step runs; an entry may have no
				// screen object, and the back step runs regardless.
				Entries[Index]->Screen->FocusForUser(Screens->GetUserIndex());
			}
			Screens->HandleBack(-1);
			return true;
		}
	}
	return false;
}

// LocalPlayer must not be null: it is dereferenced without a test, so callers check it beforehand.
UTavroSettingsPlayerSubsystem* UTavroSettingsPlayerSubsystem::Get(const ULocalPlayer* LocalPlayer)
{
	return LocalPlayer->GetSubsystem<UTavroSettingsPlayerSubsystem>();
}

// True only for a player who joined a runtime that is alive, started and not running as a
// commandlet.
bool UTavroSettingsPlayerSubsystem::AreSettingsLoaded() const
{
	const TSharedPtr<FZQRuntime> Runtime = Relays ? Relays->Runtime.Pin() : nullptr;
	return Runtime && Runtime->IsStarted() && !Runtime->GetOptions().bCommandlet;
}

// Starts listening for one key for a slot of an action's row. All checks come before any field is
// set, so a false result leaves no half-begun capture here. Once it returns true, the capture ends
// through FinishKeyCapture, which raises OnKeyCaptureFinished.
bool UTavroSettingsPlayerSubsystem::BeginKeyCapture(const UInputAction* Action, ETavroInputDevice Device, int32 KeySlot)
{
	ULocalPlayer* LocalPlayer = GetLocalPlayer();
	const TSharedPtr<FZQRuntime> Runtime = FindPlayerRuntime();
	if (!Runtime || !LocalPlayer || !Action || KeySlot < 0)
	{
		return false;
	}
	FZQInputService& Input = Runtime->GetInputService();
	// A capture begun directly in the input service blocks this one as well, not just one begun
	// here.
	if (CaptureProcessor || Input.IsCapturing(LocalPlayer) || !FSlateApplication::IsInitialized())
	{
		return false;
	}
	FString RowId;
	bool bLocked = false;
	int32 SlotCount = 0;
	// Slots count from zero: with a SlotCount of 2, KeySlot 0 and 1 are accepted and 2 is refused.
	// A locked row refuses every slot.
	if (!Input.FindBindingSlot(Action, Device == ETavroInputDevice::Gamepad, RowId, bLocked, SlotCount) || bLocked || KeySlot >= SlotCount)
	{
		return false;
	}
	Input.BeginCapture(RowId, KeySlot, LocalPlayer);
	// The outcome of BeginCapture is read back from the service, so a refusal returns before the
	// fields below are touched.
	if (!Input.IsCapturing(LocalPlayer))
	{
		return false;
	}
	CaptureAction = Action;
	CaptureDevice = Device;
	CaptureSlot = KeySlot;
	CaptureRowId = RowId;
	const TSharedPtr<FSlateUser> SlateUser = LocalPlayer->GetSlateUser();
	// Without a Slate user the controller id serves as the index, and an id of -1 becomes 0.
	const int32 UserIndex = SlateUser ? SlateUser->GetUserIndex() : FMath::Max(LocalPlayer->GetControllerId(), 0);
	const TWeakObjectPtr<UTavroSettingsPlayerSubsystem> WeakThis(this);
	// Slate shares ownership of the processor, so its callback holds the subsystem weakly and
	// leaves the key unhandled once it is gone.
	CaptureProcessor = MakeShared<FZQKeyCaptureProcessor>(UserIndex, [WeakThis](const FKey& Key) {
		UTavroSettingsPlayerSubsystem* This = WeakThis.Get();
		return This && This->HandleCapturedKey(Key);
	});
	FSlateApplication::Get().RegisterInputPreProcessor(CaptureProcessor, EInputPreProcessorType::PreGame);
	return true;
}

// A key can leave the capture running, end it at once, or open the conflict dialog. The capture
// may therefore be finished, and the processor unregistered, before this returns.
bool UTavroSettingsPlayerSubsystem::HandleCapturedKey(const FKey& Key)
{
	return ZQInput::ShowRebindConflictDialog(*this, Key);
}

// The common end of a capture, whether bound, cancelled or abandoned. CaptureProcessor doubles as
// the mark of a running capture, so a second call returns at once and the event is raised once per
// capture.
void UTavroSettingsPlayerSubsystem::FinishKeyCapture(bool bBound, const FKey& Key)
{
	if (!CaptureProcessor)
	{
		return;
	}
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().UnregisterInputPreProcessor(CaptureProcessor);
	}
	CaptureProcessor.Reset();
	// A conflict dialog still open goes unanswered: its late answer finds no capture dialog.
	if (CaptureDialogId != -1)
	{
		const int32 DialogId = CaptureDialogId;
		CaptureDialogId = -1;
		CloseDialog(DialogId);
	}
	// Copied to locals and reset before the broadcast, because a listener may begin the next
	// capture from the event and overwrite these fields.
	const UInputAction* Action = CaptureAction.Get();
	const ETavroInputDevice Device = CaptureDevice;
	const int32 Slot = CaptureSlot;
	CaptureAction.Reset();
	CaptureRowId.Reset();
	OnKeyCaptureFinished.Broadcast(Action, Device, Slot, bBound, Key);
}

void UTavroSettingsPlayerSubsystem::CancelKeyCapture()
{
	if (!CaptureProcessor)
	{
		return;
	}
	if (const TSharedPtr<FZQRuntime> Runtime = FindPlayerRuntime())
	{
		Runtime->GetInputService().CancelKeyCapture(GetLocalPlayer());
	}
	// Cancelling in the service may already have ended the capture through the values event; this
	// call then finds no processor and does nothing.
	FinishKeyCapture(false, FKey());
}

void UTavroSettingsPlayerSubsystem::CloseAllDialogs()
{
	if (DialogQueue)
	{
		DialogQueue->CloseAll(ETavroScreenCloseReason::Code);
	}
}

// Both steps are needed, as CloseScreens skips dialogs and leaves them to the queue.
void UTavroSettingsPlayerSubsystem::CloseAllScreens()
{
	CloseAllDialogs();
	CloseScreens(ETavroScreenCloseReason::Code);
}

void UTavroSettingsPlayerSubsystem::CloseScreens(ETavroScreenCloseReason Reason)
{
	if (!Screens)
	{
		return;
	}
	// Collected first: a screen that leaves may open or close others on its way out.
	TArray<int32> Ids;
	const TArray<TSharedRef<FZQScreenEntry>>& Entries = Screens->GetEntries();
	// Walks from the top down, so covering screens close before the ones beneath them.
	for (int32 Index = Entries.Num() - 1; Index >= 0; --Index)
	{
		if (Entries[Index]->Kind != ETavroScreen::Dialog)
		{
			Ids.Add(Entries[Index]->Id);
		}
	}
	for (const int32 Id : Ids)
	{
		Screens->RemoveAt(Id, Reason);
	}
}

// Closes from code, without an answer: the queue gets no button name and the Code reason.
// FinishDialog is the counterpart for a button the player chose.
void UTavroSettingsPlayerSubsystem::CloseDialog(int32 DialogId)
{
	if (DialogQueue)
	{
		DialogQueue->Finish(DialogId, NAME_None, ETavroScreenCloseReason::Code);
	}
}

// Hands over the button's name with the Player reason, which tells this ending apart from a dialog
// closed by code.
void UTavroSettingsPlayerSubsystem::FinishDialog(int32 DialogId, FName ButtonId)
{
	if (DialogQueue)
	{
		DialogQueue->Finish(DialogId, ButtonId, ETavroScreenCloseReason::Player);
	}
}

// A player who may not edit the shared values gets an empty confirmation, just as
// KeepDisplayChanges and RevertDisplayChanges ignore that player.
FTavroDisplayConfirmation UTavroSettingsPlayerSubsystem::GetDisplayConfirmation() const
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	return Runtime && Runtime->CanPlayerEditSharedValues(GetLocalPlayer()) ? Runtime->GetDisplayConfirmation() : FTavroDisplayConfirmation();
}

// Resolved afresh rather than read from the input link, so it also answers without a link and can
// be ahead of the last OnGlyphFamilyChanged.
ETavroGlyphFamily UTavroSettingsPlayerSubsystem::GetGlyphFamily() const
{
	return ZQInput::ResolveGlyphFamily(GetLocalPlayer());
}

// Asks the settings rows first and Enhanced Input only for an action that no row shows. An invalid
// key means there is no such slot, nothing is mapped, or the arguments are unusable.
FKey UTavroSettingsPlayerSubsystem::GetKeyForAction(const UInputAction* Action, ETavroInputDevice Device, int32 KeySlot) const
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	const ULocalPlayer* LocalPlayer = GetLocalPlayer();
	if (!Action || KeySlot < 0 || !LocalPlayer)
	{
		return FKey();
	}
	const bool bGamepad = Device == ETavroInputDevice::Gamepad;
	FString RowId;
	bool bLocked = false;
	int32 SlotCount = 0;
	if (Runtime && Runtime->GetInputService().FindBindingSlot(Action, bGamepad, RowId, bLocked, SlotCount))
	{
		// A row's answer is final: a slot beyond its count gives an invalid key and does not fall
		// through to the mapped keys.
		return KeySlot < SlotCount ? Runtime->GetInputService().GetRowKey(RowId, KeySlot, LocalPlayer) : FKey();
	}
	// An action no row shows: the keys Enhanced Input maps for it now, of the device kind.
	const UEnhancedInputLocalPlayerSubsystem* Subsystem = LocalPlayer->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>();
	if (!Subsystem || !Subsystem->GetPlayerInput())
	{
		return FKey();
	}
	int32 Seen = 0;
	for (const FKey& Key : Subsystem->QueryKeysMappedToAction(Action))
	{
		// Seen grows only for keys of the wanted kind, since the first test short-circuits. For
		// keyboard slot 1 and the keys Space, a gamepad button, Enter: Space compares 0 and raises
		// Seen to 1, the button is skipped, and Enter compares 1 and is returned.
		if (Key.IsGamepadKey() == bGamepad && Seen++ == KeySlot)
		{
			return Key;
		}
	}
	return FKey();
}

int32 UTavroSettingsPlayerSubsystem::GetLocalPlayerIndex() const
{
	const ULocalPlayer* LocalPlayer = GetLocalPlayer();
	return LocalPlayer ? LocalPlayer->GetLocalPlayerIndex() : INDEX_NONE;
}

// This getter and the three after it read the value as this player sees it and leave Fallback to
// the conversion.
bool UTavroSettingsPlayerSubsystem::GetSettingBool(FString SettingId, bool Fallback) const
{
	return ZQLibrary::ToBool(ZQLibrary::GetSettingCoreValueForPlayer(SettingId, GetLocalPlayer()), Fallback);
}

float UTavroSettingsPlayerSubsystem::GetSettingFloat(FString SettingId, float Fallback) const
{
	return ZQLibrary::ToFloat(ZQLibrary::GetSettingCoreValueForPlayer(SettingId, GetLocalPlayer()), Fallback);
}

int32 UTavroSettingsPlayerSubsystem::GetSettingInt(FString SettingId, int32 Fallback) const
{
	return ZQLibrary::ToInt(ZQLibrary::GetSettingCoreValueForPlayer(SettingId, GetLocalPlayer()), Fallback);
}

FString UTavroSettingsPlayerSubsystem::GetSettingString(FString SettingId, FString Fallback) const
{
	return ZQLibrary::ToString(ZQLibrary::GetSettingCoreValueForPlayer(SettingId, GetLocalPlayer()), Fallback);
}

// Takes no fallback, so the caller gets whatever the conversion makes of a missing setting.
FTavroSettingsValue UTavroSettingsPlayerSubsystem::GetSettingValue(FString SettingId) const
{
	return ZQLibrary::ToSettingsValue(ZQLibrary::GetSettingCoreValueForPlayer(SettingId, GetLocalPlayer()));
}

bool UTavroSettingsPlayerSubsystem::IsAnyScreenOpen() const
{
	return Screens && Screens->GetEntries().Num() > 0;
}

// Also true for a capture that runs in the input service without a processor of this subsystem,
// matching the test that makes BeginKeyCapture refuse.
bool UTavroSettingsPlayerSubsystem::IsCapturingKey() const
{
	if (CaptureProcessor)
	{
		return true;
	}
	const TSharedPtr<FZQRuntime> Runtime = FindPlayerRuntime();
	return Runtime && Runtime->GetInputService().IsCapturing(GetLocalPlayer());
}

// Without a local player the index is INDEX_NONE, which is not 0, so the answer is false.
bool UTavroSettingsPlayerSubsystem::IsPrimaryPlayer() const
{
	return GetLocalPlayerIndex() == 0;
}

// Looks through all entries, so a screen covered by another still counts as open.
bool UTavroSettingsPlayerSubsystem::IsScreenOpen(ETavroScreen Screen) const
{
	return Screens && Screens->GetEntries().ContainsByPredicate([Screen](const TSharedRef<FZQScreenEntry>& Entry) { return Entry->Kind == Screen; });
}

// Does nothing, and reports nothing, for a player who may not edit the shared values.
void UTavroSettingsPlayerSubsystem::KeepDisplayChanges()
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	if (Runtime && Runtime->CanPlayerEditSharedValues(GetLocalPlayer()))
	{
		Runtime->KeepDisplayChanges();
	}
}

bool UTavroSettingsPlayerSubsystem::OpenMainMenu()
{
	if (Screens)
	{
		// Done before the test below, so that test sees the list of screens as this check leaves
		// it.
		Screens->CheckHostAttached();
	}
	if (!Screens || IsScreenOpen(ETavroScreen::MainMenu))
	{
		return false;
	}
	// The loading screen's plugin opens, covers or holds its screen: the menu waits for it.
	const ULocalPlayer* LocalPlayer = GetLocalPlayerChecked();
	UGameInstance* GameInstance = LocalPlayer ? LocalPlayer->GetGameInstance() : nullptr;
	// The loading screen is consulted only if the game instance has a menu flow; without one the
	// menu opens at once.
	if (ZQMenuFlow::Find(GameInstance) && ZQLoadingScreen::IsOpeningOrCovering(GameInstance))
	{
		return false;
	}
	return Screens->OpenMenuScreen(ETavroScreen::MainMenu, false);
}

// Stricter than OpenMainMenu: any open screen or queued dialog refuses it, not just another pause
// menu, and SetPauseMenuAllowed can switch it off.
bool UTavroSettingsPlayerSubsystem::OpenPauseMenu()
{
	if (Screens)
	{
		Screens->CheckHostAttached();
	}
	// A dialog waiting in the queue counts as open too, though it has no screen yet.
	if (!Screens || !bPauseMenuAllowed || IsAnyScreenOpen() || (DialogQueue && DialogQueue->GetOpen().Num() > 0))
	{
		return false;
	}
	const ULocalPlayer* LocalPlayer = GetLocalPlayerChecked();
	const IZQMenuFlow* MenuFlow = LocalPlayer ? ZQMenuFlow::Find(LocalPlayer->GetGameInstance()) : nullptr;
	// During a travel fade or a visible loading screen the key opens nothing, and the request is
	// not kept for later.
	if (MenuFlow && (MenuFlow->IsTravelFadeActive() || ZQLoadingScreen::IsVisible(LocalPlayer->GetGameInstance())))
	{
		return false;
	}
	const UWorld* World = LocalPlayer ? LocalPlayer->GetWorld() : nullptr;
	// The game can be paused only in a standalone world. Any other net mode, or no world at all,
	// opens the menu below with the game left running.
	if (World && World->GetNetMode() == NM_Standalone)
	{
		const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
		// Without project settings the menu opens and the game is not paused.
		return Screens->OpenMenuScreen(ETavroScreen::PauseMenu, Settings && Settings->bPauseGameInStandalone);
	}
	UE_LOG(LogTavroSettings, Warning, TEXT("The pause menu does not pause a networked game."));
	return Screens->OpenMenuScreen(ETavroScreen::PauseMenu, false);
}

// Only a settings screen already open refuses it, so the settings can open on top of the main or
// pause menu.
bool UTavroSettingsPlayerSubsystem::OpenSettings(const FTavroSettingsOpenOptions& Options)
{
	if (Screens)
	{
		Screens->CheckHostAttached();
	}
	if (!Screens || IsScreenOpen(ETavroScreen::Settings))
	{
		return false;
	}
	return Screens->OpenSettingsScreen(Options);
}

// Without a started runtime the call has no effect; ResetSetting behaves the same.
void UTavroSettingsPlayerSubsystem::ResetPage(FString PageId)
{
	if (FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
	{
		Runtime->ResetPage(PageId, GetLocalPlayer());
	}
}

void UTavroSettingsPlayerSubsystem::ResetSetting(FString SettingId)
{
	if (FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
	{
		Runtime->ResetSetting(SettingId, GetLocalPlayer());
	}
}

void UTavroSettingsPlayerSubsystem::RevertDisplayChanges()
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	if (Runtime && Runtime->CanPlayerEditSharedValues(GetLocalPlayer()))
	{
		Runtime->RevertDisplayChanges();
	}
}

// Consulted only when the pause menu is about to open, so a pause menu already open stays open
// when this turns false.
void UTavroSettingsPlayerSubsystem::SetPauseMenuAllowed(bool bAllowed)
{
	bPauseMenuAllowed = bAllowed;
}

// The trailing true is shared by the plain setters; SetSettingValueAsPlayer passes false in its
// place.
bool UTavroSettingsPlayerSubsystem::SetSettingBool(FString SettingId, bool Value)
{
	return ZQLibrary::SetSettingCoreValueForPlayer(SettingId, zq::Value::FromBool(Value), GetLocalPlayer(), true);
}

bool UTavroSettingsPlayerSubsystem::SetSettingFloat(FString SettingId, float Value)
{
	// Widening keeps the float's rounding: 0.1f is passed on as about 0.10000000149, not as 0.1.
	return ZQLibrary::SetSettingCoreValueForPlayer(SettingId, zq::Value::FromNumber(double(Value)), GetLocalPlayer(), true);
}

bool UTavroSettingsPlayerSubsystem::SetSettingString(FString SettingId, FString Value)
{
	return ZQLibrary::SetSettingCoreValueForPlayer(SettingId, zq::Value::FromString(ZQText::ToStdString(Value)), GetLocalPlayer(), true);
}

bool UTavroSettingsPlayerSubsystem::SetSettingValue(FString SettingId, const FTavroSettingsValue& Value)
{
	return ZQLibrary::SetSettingCoreValueForPlayer(SettingId, ZQLibrary::FromSettingsValue(Value), GetLocalPlayer(), true);
}

bool UTavroSettingsPlayerSubsystem::SetSettingValueAsPlayer(FString SettingId, const FTavroSettingsValue& Value)
{
	return ZQLibrary::SetSettingCoreValueForPlayer(SettingId, ZQLibrary::FromSettingsValue(Value), GetLocalPlayer(), false);
}

// A toast sent while there is no queue, before CreateDialogQueue or after Deinitialize has begun,
// is dropped rather than kept.
void UTavroSettingsPlayerSubsystem::ShowToast(const FTavroToast& Toast)
{
	if (DialogQueue)
	{
		DialogQueue->PushToast(Toast);
	}
}

// Returns -1 without a queue, and OnFinished is then never called, so a caller that waits for an
// answer must check the id, as ShowRebindConflictDialog does.
int32 UTavroSettingsPlayerSubsystem::ShowDialog(const FTavroDialogSpec& Spec, TFunction<void(FName)> OnFinished)
{
	return DialogQueue ? DialogQueue->Push(Spec, MoveTemp(OnFinished)) : -1;
}

bool UTavroSettingsPlayerSubsystem::IsDialogOpen(int32 DialogId) const
{
	return DialogQueue && DialogQueue->IsOpen(DialogId);
}
