// The demo subsystem: style steps from menu events, the style facts, the overlay's upkeep and keys,
// readiness, and the store page.
#include "TavroDemoSubsystem.h"

#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Input/Events.h"
#include "Misc/App.h"
#include "STavroDemoOverlay.h"
#include "TavroDemoInputProcessor.h"
#include "TavroMenuSubsystem.h"
#include "TavroSettingsDemo.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQRuntimeHooks.h"

namespace
{
	// After this long without the main menu that the project enables, the demo stops waiting for it.
	constexpr double MainMenuWaitSeconds = 15.0;
	// Ticks in a row that must look ready; one that does not sets the count back to zero.
	constexpr int32 ReadyTicksNeeded = 3;
	// Viewport widgets added with a lower order are drawn beneath the overlay.
	constexpr int32 OverlayZOrder = 255;

	const FName NextStyleEvent(TEXT("demo.next_style"));
	const FName PreviousStyleEvent(TEXT("demo.previous_style"));
	const FName StylesEvent(TEXT("demo.styles"));
	const FName StorePageEvent(TEXT("demo.fab"));
	const FName OtherStyleFact(TEXT("demo_style_other"));

	bool IsAnyOf(const FKey& Key, std::initializer_list<FKey> Keys)
	{
		for (const FKey& Candidate : Keys)
		{
			if (Key.GetFName() == Candidate.GetFName())
			{
				return true;
			}
		}
		return false;
	}

	// The overlay's view of the subsystem, weak so that the overlay may outlive it.
	class FDemoOverlayOwner final : public ITavroDemoOverlayOwner
	{
	public:
		explicit FDemoOverlayOwner(UTavroDemoSubsystem* InSubsystem) : Subsystem(InSubsystem) {}

		bool IsOwnerAlive() const override { return Subsystem.IsValid(); }
		void ApplyStyleAt(int32 Index) override
		{
			if (UTavroDemoSubsystem* Alive = Subsystem.Get())
			{
				Alive->ApplyStyleAt(Index);
			}
		}
		void CloseOverlay() override
		{
			if (UTavroDemoSubsystem* Alive = Subsystem.Get())
			{
				Alive->CloseOverlay();
			}
		}

	private:
		TWeakObjectPtr<UTavroDemoSubsystem> Subsystem;
	};
}

// Required by the interface but empty: the per-frame work runs from the subsystem's own ticker.
void FTavroDemoInputProcessor::Tick(const float, FSlateApplication&, TSharedRef<ICursor>)
{
}

bool FTavroDemoInputProcessor::HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& InKeyEvent)
{
	UTavroDemoSubsystem* Subsystem = Owner.Get();
	return Subsystem && Subsystem->HandleKeyDown(InKeyEvent);
}

bool FTavroDemoInputProcessor::HandleKeyUpEvent(FSlateApplication&, const FKeyEvent& InKeyEvent)
{
	UTavroDemoSubsystem* Subsystem = Owner.Get();
	return Subsystem && Subsystem->HandleKeyUp(InKeyEvent);
}

bool FTavroDemoInputProcessor::HandleAnalogInputEvent(FSlateApplication&, const FAnalogInputEvent&)
{
	const UTavroDemoSubsystem* Subsystem = Owner.Get();
	// Raw stick values are dropped while the overlay is shown. The stick still moves the
	// selection, because its direction keys arrive through HandleKeyDown.
	return Subsystem && Subsystem->GetOverlay() && Subsystem->GetOverlay()->IsShown();
}

bool UTavroDemoSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UGameInstance* GameInstance = Cast<UGameInstance>(Outer);
	// A dedicated server gets no demo subsystem. When Outer is no game instance the cast gives
	// null and the base class decides alone.
	return Super::ShouldCreateSubsystem(Outer) && !(GameInstance && GameInstance->IsDedicatedServerInstance());
}

void UTavroDemoSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	// Brings the menu subsystem up first. Without this, GetMenuSubsystem could return null below,
	// and both the facts and the event binding would be skipped.
	Collection.InitializeDependency<UTavroMenuSubsystem>();
	PublishStyleFacts();
	if (UTavroMenuSubsystem* Menu = GetMenuSubsystem())
	{
		Menu->OnMenuEvent.AddUniqueDynamic(this, &UTavroDemoSubsystem::HandleMenuEvent);
	}
	// Without Slate the processor stays null, and Deinitialize then has nothing to unregister.
	if (FSlateApplication::IsInitialized())
	{
		InputProcessor = MakeShared<FTavroDemoInputProcessor>(this);
		FSlateApplication::Get().RegisterInputPreProcessor(InputProcessor);
	}
	// A delay of zero means every frame. The ticker keeps calling as long as Tick returns true.
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateUObject(this, &UTavroDemoSubsystem::Tick), 0.0f);
}

void UTavroDemoSubsystem::Deinitialize()
{
	// The ticker goes first, so that no later Tick can call EnsureOverlay and put the overlay
	// back.
	FTSTicker::RemoveTicker(TickerHandle);
	TickerHandle.Reset();
	if (LookHookHandle.IsValid())
	{
		FZQRuntimeHooks::RemoveHook(LookHookHandle);
		LookHookHandle.Reset();
	}
	if (InputProcessor && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().UnregisterInputPreProcessor(InputProcessor);
	}
	InputProcessor.Reset();
	if (UTavroMenuSubsystem* Menu = GetMenuSubsystem())
	{
		Menu->OnMenuEvent.RemoveDynamic(this, &UTavroDemoSubsystem::HandleMenuEvent);
	}
	// The viewport holds its own reference to the content, so resetting Overlay alone would leave
	// the widget on screen. The client is held weakly and may already be gone.
	if (Overlay && ViewportClient.IsValid())
	{
		ViewportClient->RemoveViewportWidgetContent(Overlay.ToSharedRef());
	}
	Overlay.Reset();
	OverlayOwner.Reset();
	ViewportClient.Reset();
	Super::Deinitialize();
}

const TArray<FTavroDemoStyle>& UTavroDemoSubsystem::GetStyleIds()
{
	return TavroDemoStyles::GetStyles();
}

int32 UTavroDemoSubsystem::GetCurrentStyleIndex()
{
	return TavroDemoStyles::GetCurrentIndex();
}

FString UTavroDemoSubsystem::GetPluginVersion()
{
	return TavroDemoStyles::GetPluginVersion();
}

void UTavroDemoSubsystem::ApplyStyle(const FTavroDemoStyle& Style)
{
	UTavroSettingsProjectSettings* Settings = GetMutableDefault<UTavroSettingsProjectSettings>();
	if (!Settings || Style.Id.IsEmpty())
	{
		return;
	}
	// Choosing the current style again skips the costly reload, while the facts and the overlay's
	// look are still refreshed below.
	if (!Settings->Theme.Equals(Style.Id, ESearchCase::IgnoreCase))
	{
		// In memory only: the choice lasts for the running game.
		Settings->Theme = Style.Id;
		// Comes after the new Theme is stored, so that the reload works with the new value.
		ZQReloadRecipes();
	}
	PublishStyleFacts();
	if (Overlay)
	{
		Overlay->ApplyLook(UsesControllerPrompts());
	}
}

void UTavroDemoSubsystem::ApplyStyleAt(int32 Index)
{
	if (GetStyleIds().IsValidIndex(Index))
	{
		ApplyStyle(GetStyleIds()[Index]);
	}
}

void UTavroDemoSubsystem::PublishStyleFacts()
{
	UTavroMenuSubsystem* Menu = GetMenuSubsystem();
	if (!Menu)
	{
		return;
	}
	// With "noir" current, demo_style_noir is true and the other style facts are false. When the
	// index is -1 no style matches, and demo_style_other alone is true.
	const int32 Current = GetCurrentStyleIndex();
	const TArray<FTavroDemoStyle>& Styles = GetStyleIds();
	for (int32 Index = 0; Index < Styles.Num(); ++Index)
	{
		Menu->SetMenuFact(FName(TEXT("demo_style_") + Styles[Index].Id), Index == Current);
	}
	Menu->SetMenuFact(OtherStyleFact, Current == INDEX_NONE);
}

// Only notes what was asked; Tick does the work on the next frame, outside the menu's event
// broadcast. Next and previous in the same frame cancel out.
void UTavroDemoSubsystem::HandleMenuEvent(FName EventName, APlayerController* /*Player*/)
{
	if (EventName == NextStyleEvent)
	{
		++PendingStyleStep;
	}
	else if (EventName == PreviousStyleEvent)
	{
		--PendingStyleStep;
	}
	else if (EventName == StylesEvent)
	{
		bOpenOverlayRequested = true;
	}
	else if (EventName == StorePageEvent)
	{
		bStorePageRequested = true;
	}
}

bool UTavroDemoSubsystem::Tick(float /*DeltaTime*/)
{
	const TArray<FTavroDemoStyle>& Styles = GetStyleIds();
	if (PendingStyleStep != 0)
	{
		const int32 Step = PendingStyleStep;
		// Cleared before the style is applied, so a step requested while ApplyStyle runs is kept
		// for the next tick.
		PendingStyleStep = 0;
		const int32 Count = Styles.Num();
		if (Count > 0)
		{
			int32 Base = GetCurrentStyleIndex();
			if (Base == INDEX_NONE)
			{
				// From outside the list a step forward lands on the first style, a step back on the last.
				Base = Step > 0 ? -1 : 0;
			}
			// The remainder of a negative number is negative in C++, hence the added Count. With
			// twenty styles, 19 + 1 wraps to 0, and 0 - 1 gives -1, then 19. From outside the
			// list, -1 + 1 gives 0 and 0 - 1 gives 19.
			ApplyStyle(Styles[((Base + Step) % Count + Count) % Count]);
		}
	}

	UTavroMenuSubsystem* Menu = GetMenuSubsystem();
	UTavroSettingsPlayerSubsystem* Player = GetPlayerSubsystem();
	if (bOpenOverlayRequested)
	{
		// Cleared whether or not the overlay may open, so a refused request does not open it later
		// by surprise.
		bOpenOverlayRequested = false;
		EnsureOverlay();
		const bool bBusy = Menu && (Menu->IsTravelFadeActive() || Menu->IsLoadingScreenVisible());
		// Opens only over a menu screen. IsAnyScreenOpen also counts a dialog, so the dialog is
		// ruled out separately. Key capture blocks opening too, since the overlay would take the
		// key being captured.
		if (Overlay && Player && bReady && !Overlay->IsShown() && IsAnyScreenOpen() && !Player->IsCapturingKey() && !Player->IsScreenOpen(ETavroScreen::Dialog) && !bBusy)
		{
			Overlay->SetShown(true);
		}
	}

	if (bStorePageRequested)
	{
		bStorePageRequested = false;
		OpenStorePage();
	}

	// Tried again each frame until a valid handle comes back. The weak lambda does not run once
	// this object is gone.
	if (!LookHookHandle.IsValid())
	{
		LookHookHandle = FZQRuntimeHooks::Subscribe(FSimpleDelegate::CreateWeakLambda(this, [this]() {
			if (Overlay)
			{
				Overlay->ApplyLook(UsesControllerPrompts());
			}
		}));
	}

	// Repeated each frame so that an overlay dropped by the viewport, or left on an earlier one,
	// is put back. It returns early when the overlay is in place.
	EnsureOverlay();
	if (Overlay)
	{
		const bool bBusy = Menu && (Menu->IsTravelFadeActive() || Menu->IsLoadingScreenVisible());
		// The overlay must not outlive the screens beneath it, nor cover a travel fade or loading
		// screen. A dialog opening under it does not close it.
		if (Overlay->IsShown() && (bBusy || !IsAnyScreenOpen()))
		{
			Overlay->SetShown(false);
		}
		const bool bPrompts = UsesControllerPrompts();
		// The look is applied again only when the prompt kind flips, not on every frame.
		if (bPrompts != bControllerPrompts)
		{
			bControllerPrompts = bPrompts;
			Overlay->ApplyLook(bPrompts);
		}
		const bool bSettingsOpen = Player && Player->IsScreenOpen(ETavroScreen::Settings);
		// Evaluated each frame, so the badge follows the main menu and gives way while settings
		// are open on top of it.
		Overlay->SetVersionBadgeShown(bReady && !bBusy && IsMainMenuOpen() && !bSettingsOpen);
	}

	if (!bReady)
	{
		UpdateReadiness();
	}
	return true;
}

void UTavroDemoSubsystem::UpdateReadiness()
{
	const UGameInstance* GameInstance = GetGameInstance();
	const UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
	// GameInstance needs no null test of its own in the later terms: a non-null World already
	// implies it.
	const bool bLooksReady = World && World->HasBegunPlay() && GameInstance->GetFirstLocalPlayerController() && GameInstance->GetGameViewportClient();
	const UTavroMenuSubsystem* Menu = GetMenuSubsystem();
	if (!bLooksReady || (Menu && Menu->IsLoadingScreenVisible()))
	{
		// Any tick that falls short breaks the run, so the ready ticks must be consecutive.
		ReadyTicks = 0;
		return;
	}
	if (UTavroSettingsProjectSettings::IsMainMenuEnabled() && !IsMainMenuOpen())
	{
		const double Now = FPlatformTime::Seconds();
		// Stamped on the first waiting tick and not cleared afterwards, so a later wait goes on
		// from the same start. With a start at 100 s the wait holds through 115 s, and ticks after
		// that count even without a main menu.
		if (!(MainMenuWaitStart > 0.0))
		{
			MainMenuWaitStart = Now;
		}
		if (Now - MainMenuWaitStart <= MainMenuWaitSeconds)
		{
			ReadyTicks = 0;
			return;
		}
	}
	// Raised before the comparison, so the third good tick in a row sets bReady.
	if (++ReadyTicks >= ReadyTicksNeeded)
	{
		bReady = true;
	}
}

bool UTavroDemoSubsystem::HandleKeyDown(const FKeyEvent& Event)
{
	if (!Overlay || !Overlay->IsShown())
	{
		return false;
	}
	const FKey Key = Event.GetKey();
	// Remembered before the key is acted on: Escape hides the overlay at once, and its release
	// must still be kept from the menus.
	ConsumedKeys.Add(Key);
	// Movement is tested before the repeat check, so a held key keeps moving the selection.
	if (IsAnyOf(Key, {EKeys::Up, EKeys::Gamepad_DPad_Up, EKeys::Gamepad_LeftStick_Up}))
	{
		Overlay->MoveSelection(-1);
	}
	else if (IsAnyOf(Key, {EKeys::Down, EKeys::Gamepad_DPad_Down, EKeys::Gamepad_LeftStick_Down}))
	{
		Overlay->MoveSelection(1);
	}
	else if (Event.IsRepeat())
	{
		// Applying and closing act on the first press only.
	}
	else if (IsAnyOf(Key, {EKeys::Enter, EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom}))
	{
		// Applying leaves the overlay open, so several styles can be tried one after another.
		ApplyStyleAt(Overlay->GetSelectedIndex());
	}
	else if (IsAnyOf(Key, {EKeys::Escape, EKeys::BackSpace, EKeys::Gamepad_FaceButton_Right, EKeys::Gamepad_Special_Right}))
	{
		Overlay->SetShown(false);
	}
	// Keys without an action here are taken as well, so none reaches the menus behind.
	return true;
}

bool UTavroDemoSubsystem::HandleKeyUp(const FKeyEvent& Event)
{
	// Looked up before the overlay's state, because the overlay may have closed between press and
	// release. Remove also forgets the key, so one press claims one release.
	if (ConsumedKeys.Remove(Event.GetKey()) > 0)
	{
		return true;
	}
	// While the overlay is shown, this also takes the release of a key pressed before it opened.
	return Overlay && Overlay->IsShown();
}

void UTavroDemoSubsystem::EnsureOverlay()
{
	UGameInstance* GameInstance = GetGameInstance();
	UGameViewportClient* Client = GameInstance ? GameInstance->GetGameViewportClient() : nullptr;
	if (!Client || !FSlateApplication::IsInitialized())
	{
		return;
	}
	// In place means same viewport and still parented. A missing parent shows that the viewport
	// has dropped its content.
	if (Overlay && ViewportClient.Get() == Client && Overlay->GetParentWidget().IsValid())
	{
		return;
	}
	// Taken off the old viewport first, since the same widget is about to be added to another.
	if (Overlay && ViewportClient.IsValid() && Overlay->GetParentWidget().IsValid())
	{
		ViewportClient->RemoveViewportWidgetContent(Overlay.ToSharedRef());
	}
	// The widget is made once and reused when it moves, so its state survives a change of
	// viewport.
	if (!Overlay)
	{
		OverlayOwner = MakeShared<FDemoOverlayOwner>(this);
		Overlay = SNew(STavroDemoOverlay).Owner(OverlayOwner);
	}
	Client->AddViewportWidgetContent(Overlay.ToSharedRef(), OverlayZOrder);
	ViewportClient = Client;
	// Recorded together with the look, so Tick sees a difference only when the input device really
	// changes.
	bControllerPrompts = UsesControllerPrompts();
	Overlay->ApplyLook(bControllerPrompts);
}

void UTavroDemoSubsystem::CloseOverlay()
{
	if (Overlay)
	{
		Overlay->SetShown(false);
	}
}

UTavroMenuSubsystem* UTavroDemoSubsystem::GetMenuSubsystem() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	return GameInstance ? GameInstance->GetSubsystem<UTavroMenuSubsystem>() : nullptr;
}

UTavroSettingsPlayerSubsystem* UTavroDemoSubsystem::GetPlayerSubsystem() const
{
	const UGameInstance* GameInstance = GetGameInstance();
	// Null until a first local player exists; callers treat that as no screen open.
	const ULocalPlayer* LocalPlayer = GameInstance ? GameInstance->GetLocalPlayerByIndex(0) : nullptr;
	return LocalPlayer ? UTavroSettingsPlayerSubsystem::Get(LocalPlayer) : nullptr;
}

bool UTavroDemoSubsystem::IsAnyScreenOpen() const
{
	const UTavroSettingsPlayerSubsystem* Player = GetPlayerSubsystem();
	return Player
		&& (Player->IsScreenOpen(ETavroScreen::MainMenu) || Player->IsScreenOpen(ETavroScreen::PauseMenu) || Player->IsScreenOpen(ETavroScreen::Settings)
			|| Player->IsScreenOpen(ETavroScreen::Dialog));
}

bool UTavroDemoSubsystem::IsMainMenuOpen() const
{
	const UTavroSettingsPlayerSubsystem* Player = GetPlayerSubsystem();
	return Player && Player->IsScreenOpen(ETavroScreen::MainMenu);
}

bool UTavroDemoSubsystem::UsesControllerPrompts() const
{
	const UTavroSettingsPlayerSubsystem* Player = GetPlayerSubsystem();
	// Without a player subsystem the answer is false, so keyboard prompts are the default.
	return Player && Player->GetGlyphFamily() != ETavroGlyphFamily::KeyboardMouse;
}

void UTavroDemoSubsystem::OpenStorePage() const
{
	// An unattended run has nobody to look at a browser, so none is started.
	if (FApp::IsUnattended())
	{
		return;
	}
	// The address is configuration a player can override: only a web page is ever opened.
	if (!StorePageUrl.StartsWith(TEXT("https://"), ESearchCase::CaseSensitive))
	{
		UE_LOG(LogTavroSettingsDemo, Warning, TEXT("demo.fab: StorePageUrl is not an https address; nothing is opened."));
		return;
	}
	FString Error;
	FPlatformProcess::LaunchURL(*StorePageUrl, nullptr, &Error);
}
