// The focus guard: arming and disarming with what it saved and what it set, the menu input mode,
// taking the focus and the mouse back from the game viewport, and the key-release processor.
#include "Players/ZQFocusGuard.h"

#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Application/SlateUser.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Input/Reply.h"
#include "Input/ZQInputProcessors.h"
#include "Layout/WidgetPath.h"
#include "Subsystems/LocalPlayerSubsystem.h"
#include "TavroSettingsLog.h"
#include "UObject/SoftObjectPath.h"
#include "Widgets/SViewport.h"
#include "ZQEngineCompat.h"

namespace
{
	// Bounds the walk in IsInsideScreens. The widget itself is the first step, so the target is
	// found at most 63 parents up.
	constexpr int32 MaxParentSteps = 64;

	APlayerController* LiveController(const ULocalPlayer* Player)
	{
		APlayerController* Controller = Player ? Player->PlayerController.Get() : nullptr;
		return IsValid(Controller) ? Controller : nullptr;
	}

	UGameViewportClient* LiveViewportClient(const ULocalPlayer* Player)
	{
		UGameViewportClient* Client = Player ? Player->ViewportClient.Get() : nullptr;
		return IsValid(Client) ? Client : nullptr;
	}
}

// Enums and flags are flattened to bytes so that two snapshots compare field by field;
// IsInputModeOurs and Disarm rely on that.
FZQMouseSettings ZQViewport::ReadMouseSettings(UGameViewportClient& Client)
{
	FZQMouseSettings Settings;
	Settings.CaptureMode = uint8(Client.GetMouseCaptureMode());
	Settings.LockMode = uint8(Client.GetMouseLockMode());
	Settings.HideCursorDuringCapture = Client.HideCursorDuringCapture() ? 1 : 0;
	Settings.IgnoreInput = Client.IgnoreInput() ? 1 : 0;
	return Settings;
}

void ZQViewport::WriteMouseSettings(UGameViewportClient& Client, const FZQMouseSettings& Settings)
{
	Client.SetMouseCaptureMode(EMouseCaptureMode(Settings.CaptureMode));
	Client.SetMouseLockMode(EMouseLockMode(Settings.LockMode));
	Client.SetHideCursorDuringCapture(Settings.HideCursorDuringCapture != 0);
	Client.SetIgnoreInput(Settings.IgnoreInput != 0);
}

FZQFocusGuard::FZQFocusGuard(ULocalPlayer* InLocalPlayer) : LocalPlayer(InLocalPlayer)
{
}

// Only the processor is cleaned up here; input mode, mouse settings and focus go back through
// Disarm. Slate may already be shut down, in which case there is nothing to unregister from.
FZQFocusGuard::~FZQFocusGuard()
{
	if (KeyRelease && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().UnregisterInputPreProcessor(KeyRelease);
	}
	KeyRelease.Reset();
}

// Takes the snapshot first and changes things after: mouse settings, cursor and focus must be read
// before ApplyMenuInputMode and FocusTarget overwrite them. FocusWidget is set at the start
// because IsInsideScreens compares against it.
void FZQFocusGuard::Arm(const TSharedPtr<SWidget>& InFocusTarget, int32 InUserIndex)
{
	UserIndex = InUserIndex;
	FocusWidget = InFocusTarget;
	bInputModeTaken = false;
	NewController.Reset();
	AppliedController.Reset();
	bInputModeWarned = false;
	FocusFights = 0;
	bArmed = true;

	ULocalPlayer* Player = LocalPlayer.Get();
	APlayerController* Controller = LiveController(Player);
	UGameViewportClient* Client = LiveViewportClient(Player);
	ArmedController = Controller;
	ArmedViewportClient = Client;
	if (Client)
	{
		SavedMouse = ZQViewport::ReadMouseSettings(*Client);
	}
	bSavedCursor = Controller && Controller->bShowMouseCursor;

	const bool bSlate = FSlateApplication::IsInitialized();
	PreviousFocus.Reset();
	if (bSlate)
	{
		const TSharedPtr<SWidget> Focused = FSlateApplication::Get().GetUserFocusedWidget(uint32(FMath::Max(UserIndex, 0)));
		// A widget of the screens themselves is not remembered, or closing would hand the focus
		// back to the menu. A negative user index reads as user 0.
		if (!IsInsideScreens(Focused))
		{
			PreviousFocus = Focused;
		}
	}

	bRouterPresent = false;
	// ResolveClass only finds a class that is already loaded, so the plugin needs no link to
	// CommonUI and gets null where it is absent.
	UClass* RouterClass = Player ? FSoftClassPath(TEXT("/Script/CommonUI.CommonUIActionRouterBase")).ResolveClass() : nullptr;
	if (RouterClass && RouterClass->IsChildOf(ULocalPlayerSubsystem::StaticClass()) && Player->GetSubsystemBase(RouterClass))
	{
		bRouterPresent = true;
		UE_LOG(LogTavroSettings, Log,
			TEXT("CommonUI's action router manages the input: the plugin's screens set the input mode once when they open and give it back when they close, and take back the focus the router gives to the game while they are open. A Screen Presenter puts them in your CommonUI stack instead."));
	}

	if (Controller)
	{
		// Local players share one viewport client, so only the first player changes its mouse
		// settings. If the client already ignored input, the mode is left alone too, and Disarm
		// then returns just the keys and the focus.
		if (Client && Player->GetLocalPlayerIndex() == 0 && SavedMouse.IgnoreInput == 0)
		{
			ApplyMenuInputMode(*Controller);
			bInputModeTaken = true;
			if (bSlate)
			{
				FSlateApplication::Get().ReleaseAllPointerCapture(UserIndex);
			}
		}
		// Keys held while the menu opens would otherwise stay pressed for the game, since their
		// release goes to the menu.
		Controller->FlushPressedKeys();
	}

	if (bSlate)
	{
		FocusTarget();
		// A processor left from the last closing may still be registered; it is reused, so there
		// is no second registration.
		if (!KeyRelease)
		{
			KeyRelease = MakeShared<FZQKeyReleaseProcessor>();
			FSlateApplication::Get().RegisterInputPreProcessor(KeyRelease);
		}
		KeyRelease->BeginRecording(UserIndex);
	}
}

void FZQFocusGuard::ApplyMenuInputMode(APlayerController& Controller)
{
	FInputModeGameAndUI Mode;
	Mode.SetWidgetToFocus(FocusWidget.Pin());
	Mode.SetLockMouseToViewportBehavior(EMouseLockMode::DoNotLock);
	Mode.SetHideCursorDuringCapture(false);
	Controller.SetInputMode(Mode);

	// SetMouse must equal what is written to the client, because a later difference is read as the
	// game having set its own mode.
	SetMouse = FZQMouseSettings{uint8(EMouseCaptureMode::CaptureDuringMouseDown), uint8(EMouseLockMode::DoNotLock), 0, 0};
	if (UGameViewportClient* Client = ArmedViewportClient.Get())
	{
		ZQViewport::WriteMouseSettings(*Client, SetMouse);
		ZQEngineCompat::ClearViewportCaptureCursor(*Client);
	}
	Controller.bShowMouseCursor = true;
	bSetCursor = true;
	// Remembers who last got the menu mode, so AdoptController does not apply it twice and Disarm
	// can recognise a replacement.
	AppliedController = &Controller;
}

// Detects a newer mode by its effects. If the game switches to game-only input, the capture mode
// becomes a permanent one, differs from SetMouse and gives false. Without a viewport client only
// the cursor flag is compared.
bool FZQFocusGuard::IsInputModeOurs(const APlayerController& Controller) const
{
	if (UGameViewportClient* Client = ArmedViewportClient.Get())
	{
		if (!(ZQViewport::ReadMouseSettings(*Client) == SetMouse))
		{
			return false;
		}
	}
	return Controller.bShowMouseCursor == bSetCursor;
}

bool FZQFocusGuard::IsInsideScreens(const TSharedPtr<SWidget>& Widget) const
{
	// Once the focus target is destroyed, no widget counts as inside.
	const SWidget* Target = FocusWidget.Pin().Get();
	if (!Target)
	{
		return false;
	}
	const SWidget* Step = Widget.Get();
	TSharedPtr<SWidget> Parent;
	for (int32 Count = 0; Step && Count < MaxParentSteps; ++Count)
	{
		if (Step == Target)
		{
			return true;
		}
		// Parent holds a strong reference, which keeps the widget behind the raw Step pointer
		// alive for the next round.
		Parent = Step->GetParentWidget();
		Step = Parent.Get();
	}
	return false;
}

void FZQFocusGuard::RestoreInputMode(APlayerController& Controller, UGameViewportClient* Client, bool bCursor)
{
	const TSharedPtr<SWidget> Previous = PreviousFocus.Pin();
	const TSharedPtr<SWidget> WidgetToFocus = Previous && !IsInsideScreens(Previous) ? Previous : nullptr;
	const EMouseCaptureMode SavedCapture = EMouseCaptureMode(SavedMouse.CaptureMode);
	// The old mode is inferred from the saved capture mode: permanent capture means game only,
	// anything else game and UI. CapturePermanently consumes the capturing click; the
	// IncludingInitialMouseDown variant passes it to the game.
	if (SavedCapture == EMouseCaptureMode::CapturePermanently || SavedCapture == EMouseCaptureMode::CapturePermanently_IncludingInitialMouseDown)
	{
		FInputModeGameOnly Mode;
		Mode.SetConsumeCaptureMouseDown(SavedCapture == EMouseCaptureMode::CapturePermanently);
		Controller.SetInputMode(Mode);
	}
	else
	{
		FInputModeGameAndUI Mode;
		Mode.SetLockMouseToViewportBehavior(EMouseLockMode(SavedMouse.LockMode));
		Mode.SetHideCursorDuringCapture(SavedMouse.HideCursorDuringCapture != 0);
		Mode.SetWidgetToFocus(WidgetToFocus);
		Controller.SetInputMode(Mode);
	}
	if (Client)
	{
		// Must follow SetInputMode, which writes mouse settings of its own. A saved NoCapture, for
		// example, would otherwise end up as CaptureDuringMouseDown.
		ZQViewport::WriteMouseSettings(*Client, SavedMouse);
	}
	Controller.bShowMouseCursor = bCursor;
	Controller.FlushPressedKeys();
	ReturnFocus();
	if (FSlateApplication::IsInitialized())
	{
		// Makes Slate update the cursor now instead of at the next mouse move.
		FSlateApplication::Get().QueryCursor();
	}
}

void FZQFocusGuard::Disarm()
{
	if (!bArmed)
	{
		return;
	}
	// Cleared before anything is restored, so that TakeBackFromViewport and HandleUserRegistered
	// do nothing if the focus changes below trigger them.
	bArmed = false;
	if (KeyRelease)
	{
		// The processor stays registered after this to swallow releases of keys still held;
		// DropSpentKeyRelease removes it later.
		KeyRelease->EndRecording(FPlatformTime::Seconds());
	}
	APlayerController* Controller = LiveController(LocalPlayer.Get());
	UGameViewportClient* Client = ArmedViewportClient.Get();
	if (!bInputModeTaken)
	{
		if (Controller)
		{
			Controller->FlushPressedKeys();
		}
		ReturnFocus();
		return;
	}
	const bool bArmedOne = Controller && Controller == ArmedController.Get();
	// A replacement is a controller that came through AdoptController and got the menu mode. Armed
	// with A and then adopting B, closing under B restores with B's own cursor flag; a controller
	// C that was not adopted falls through to the end.
	const bool bReplacement = Controller && !bArmedOne && Controller == AppliedController.Get() && Controller == NewController.Get();
	if (bArmedOne || bReplacement)
	{
		if (bReplacement)
		{
			// The saved focus dates from the earlier controller, so it is dropped and not handed
			// to the new one.
			PreviousFocus.Reset();
		}
		if (IsInputModeOurs(*Controller))
		{
			RestoreInputMode(*Controller, Client, bReplacement ? bNewControllerCursor : bSavedCursor);
			return;
		}
		// Something set another input mode meanwhile: the game's newer one stays.
		Controller->FlushPressedKeys();
		PreviousFocus.Reset();
		ReturnFocus();
		return;
	}
	// No known controller is left to give a mode to, but the viewport client outlives controllers.
	// Its settings go back only if they are still the guard's.
	if (Client && ZQViewport::ReadMouseSettings(*Client) == SetMouse)
	{
		ZQViewport::WriteMouseSettings(*Client, SavedMouse);
	}
	if (Controller)
	{
		Controller->FlushPressedKeys();
	}
	PreviousFocus.Reset();
	ReturnFocus();
}

void FZQFocusGuard::ReturnFocus()
{
	if (!FSlateApplication::IsInitialized())
	{
		return;
	}
	FSlateApplication& Slate = FSlateApplication::Get();
	const uint32 User = uint32(FMath::Max(UserIndex, 0));
	const TSharedPtr<SWidget> Focused = Slate.GetUserFocusedWidget(User);
	// Focus already outside the screens was given by something newer and is kept. Otherwise it
	// goes to the saved widget, or is cleared if that one is gone, so a closing screen does not
	// keep it.
	if (Focused && !IsInsideScreens(Focused))
	{
		return;
	}
	if (const TSharedPtr<SWidget> Previous = PreviousFocus.Pin())
	{
		Slate.SetUserFocus(User, Previous, EFocusCause::SetDirectly);
	}
	else
	{
		Slate.ClearUserFocus(User, EFocusCause::SetDirectly);
	}
}

void FZQFocusGuard::FocusTarget() const
{
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().SetUserFocus(uint32(FMath::Max(UserIndex, 0)), FocusWidget.Pin(), EFocusCause::SetDirectly);
	}
}

// Releases the viewport's mouse capture through a Slate reply, which needs the widget's path; a
// viewport that is not visible in a window has none and is skipped. The focus itself does not move
// here; FocusTarget does that.
void FZQFocusGuard::TakeBackFromViewport()
{
	UGameViewportClient* Client = ArmedViewportClient.Get();
	if (!bArmed || !Client || !FSlateApplication::IsInitialized())
	{
		return;
	}
	FSlateApplication& Slate = FSlateApplication::Get();
	const TSharedPtr<SViewport> ViewportWidget = Client->GetGameViewportWidget();
	const TSharedPtr<FSlateUser> User = Slate.GetUser(UserIndex);
	if (ViewportWidget && User)
	{
		FWidgetPath Path;
		if (Slate.FindPathToWidget(ViewportWidget.ToSharedRef(), Path, EVisibility::Visible))
		{
			FReply Reply = FReply::Handled();
			// Release is requested only when the viewport holds the capture, so a drag on a
			// screen's own widget is not cut off.
			if (User->DoesWidgetHaveAnyCapture(ViewportWidget))
			{
				Reply.ReleaseMouseCapture();
			}
			Slate.ProcessReply(Path, Reply, nullptr, nullptr, uint32(FMath::Max(UserIndex, 0)));
		}
	}
	if (bInputModeTaken)
	{
		ZQEngineCompat::ClearViewportCaptureCursor(*Client);
	}
}

// Repeats the focus part of Arm for a Slate user that registers while the guard is armed. Returns
// true only when it asked for the focus.
bool FZQFocusGuard::HandleUserRegistered(int32 InUserIndex)
{
	if (!bArmed || InUserIndex != UserIndex || !FSlateApplication::IsInitialized())
	{
		return false;
	}
	// A saved widget that still lives is kept; only an empty or expired one is read anew.
	if (!PreviousFocus.Pin())
	{
		const TSharedPtr<SWidget> Focused = FSlateApplication::Get().GetUserFocusedWidget(uint32(FMath::Max(UserIndex, 0)));
		if (!IsInsideScreens(Focused))
		{
			PreviousFocus = Focused;
		}
	}
	FocusTarget();
	return true;
}

void FZQFocusGuard::DropSpentKeyRelease()
{
	if (!KeyRelease || KeyRelease->bRecording)
	{
		return;
	}
	// The processor is spent when it is not swallowing, no held key remains, or the deadline has
	// passed. While it records for an open screen, the check above keeps it.
	if (!KeyRelease->bSwallowReleases || KeyRelease->HeldKeys.Num() == 0 || FPlatformTime::Seconds() > KeyRelease->ReleaseDeadline)
	{
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().UnregisterInputPreProcessor(KeyRelease);
		}
		KeyRelease.Reset();
	}
}

void FZQFocusGuard::AdoptController(APlayerController& Controller)
{
	FocusFights = 0;
	// A repeat call for the same controller skips this block; otherwise the cursor flag the guard
	// set itself would be saved as the controller's own.
	if (bInputModeTaken && &Controller != AppliedController.Get())
	{
		// When the armed controller returns, its cursor flag is already in bSavedCursor. For a new
		// one the flag is read before ApplyMenuInputMode turns it on.
		if (&Controller != ArmedController.Get())
		{
			NewController = &Controller;
			bNewControllerCursor = Controller.bShowMouseCursor;
		}
		ApplyMenuInputMode(Controller);
	}
	Controller.FlushPressedKeys();
	FocusTarget();
}
