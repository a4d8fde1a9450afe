// The UI glue's changes: values set as the UI sets them with the keep-display dialog they may
// need, and button actions with their confirmation, result toast and menu request.
#include "UI/ZQUI.h"

#include "Blueprint/ZQLibraryValues.h"
#include "Engine/LocalPlayer.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "UI/ZQRuntimeLook.h"
#include "UObject/UObjectGlobals.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQText.h"
#include "ZQValue.h"

namespace
{
	// The work of one pressed button, run at once or once the player confirmed it.
	struct FZQPendingUiAction
	{
		// Both links are weak, as a confirmation dialog may hold this struct longer than the
		// runtime or the player lives.
		TWeakPtr<FZQRuntime> Runtime;
		TWeakObjectPtr<ULocalPlayer> Player;
		FString SettingId;
		FString Action;
		ZQUI::FOpenPage OnOpenPage;

		void Run() const
		{
			// The pin keeps the runtime alive through all three calls below.
			const TSharedPtr<FZQRuntime> Alive = Runtime.Pin();
			if (!Alive)
			{
				return;
			}
			// A player who has left becomes null: the action still runs, but no toast is shown.
			ULocalPlayer* LocalPlayer = Player.Get();
			Alive->RunAction(SettingId, LocalPlayer);
			ZQUI::ShowActionToast(*Alive, LocalPlayer ? UTavroSettingsPlayerSubsystem::Get(LocalPlayer) : nullptr, Action);
			// Comes after RunAction so that a menu request the action left in the runtime is
			// picked up here.
			ZQUI::RunUiAction(*Alive, LocalPlayer, OnOpenPage);
		}
	};

	bool IsResetAction(const FString& Action)
	{
		return Action.Equals(TEXT("reset_all"), ESearchCase::IgnoreCase) || Action.Equals(TEXT("reset_page"), ESearchCase::IgnoreCase);
	}

	FTavroDialogButton MakeButton(const TCHAR* Id, const FText& Label, ETavroDialogButtonStyle Style)
	{
		FTavroDialogButton Button;
		Button.Id = FName(Id);
		Button.Label = Label;
		Button.Style = Style;
		return Button;
	}

	void ShowPlayerToast(UTavroSettingsPlayerSubsystem& Screens, const FText& Message, ETavroToastKind Kind)
	{
		FTavroToast Toast;
		Toast.Message = Message;
		Toast.Kind = Kind;
		Screens.ShowToast(Toast);
	}
}

// Forgets the dialog without closing it; a caller that wants it closed must copy DialogId first.
// Calling this on an empty state does no harm.
void FZQKeepDisplayState::Reset()
{
	if (const TSharedPtr<FZQRuntime> Alive = Runtime.Pin(); Alive && ValuesChangedHandle.IsValid())
	{
		Alive->OnValuesChanged().Remove(ValuesChangedHandle);
	}
	ValuesChangedHandle.Reset();
	DialogId = -1;
	Runtime.Reset();
	PlayerSubsystem.Reset();
}

namespace ZQUI
{
	// Returns false for a missing runtime or a refused value; any result other than 3 counts as
	// set, whether or not a dialog follows.
	bool SetValueWithConfirmation(FZQRuntime* Runtime, const FString& SettingId, const FTavroSettingsValue& Value, ULocalPlayer* Player)
	{
		if (!Runtime)
		{
			return false;
		}
		// 3: refused; the caller restores its control from the runtime.
		if (Runtime->SetSettingValue(SettingId, ZQLibrary::FromSettingsValue(Value), false, Player) == 3)
		{
			return false;
		}
		if (!Runtime->GetDisplayConfirmation().bWaiting)
		{
			return true;
		}
		// Only a Confirm change asks: an Instant change during another setting's countdown does not.
		const zq::Setting* Setting = Runtime->GetModel().FindSetting(ZQText::ToStdString(SettingId));
		if (Setting && Setting->applyMode == zq::ApplyMode::Confirm)
		{
			ShowKeepDisplayDialog(Runtime, Player);
		}
		return true;
	}

	// One state serves the whole process, so at most one keep-display dialog is tracked at a time,
	// whichever player it belongs to.
	FZQKeepDisplayState& GetKeepDisplayState()
	{
		static FZQKeepDisplayState State;
		return State;
	}

	FTavroDialogSpec MakeKeepDisplaySpec(const FZQRuntime& Runtime, float SecondsLeft)
	{
		FTavroDialogSpec Spec;
		Spec.Title = Runtime.GetText(TEXT("keep_display_question"), TEXT("Keep these display settings?"));
		Spec.Buttons.Add(MakeButton(TEXT("keep"), Runtime.GetText(TEXT("keep_display"), TEXT("Keep")), ETavroDialogButtonStyle::Primary));
		Spec.Buttons.Add(MakeButton(TEXT("revert"), Runtime.GetText(TEXT("revert"), TEXT("Revert")), ETavroDialogButtonStyle::Normal));
		// The default, cancel and timeout buttons are all "revert", so the new display mode stays
		// only when the player picks "keep".
		Spec.DefaultButton = FName(TEXT("revert"));
		Spec.CancelButton = FName(TEXT("revert"));
		Spec.TimeoutButton = FName(TEXT("revert"));
		// A countdown nearly run out still leaves the player a second to answer.
		Spec.TimeoutSeconds = FMath::Max(SecondsLeft, 1.0f);
		return Spec;
	}

	FTavroDialogSpec MakeActionConfirmSpec(const FZQRuntime& Runtime, const FZQSettingView& View)
	{
		FTavroDialogSpec Spec;
		Spec.Title = View.ConfirmText;
		Spec.Message = View.Description;
		// Resets get the destructive style because they discard the player's values; the default
		// button is "cancel" in either case.
		const ETavroDialogButtonStyle ConfirmStyle = IsResetAction(View.Action) ? ETavroDialogButtonStyle::Destructive : ETavroDialogButtonStyle::Primary;
		Spec.Buttons.Add(MakeButton(TEXT("confirm"), Runtime.GetText(TEXT("confirm"), TEXT("Confirm")), ConfirmStyle));
		Spec.Buttons.Add(MakeButton(TEXT("cancel"), Runtime.GetText(TEXT("cancel"), TEXT("Cancel")), ETavroDialogButtonStyle::Normal));
		Spec.DefaultButton = FName(TEXT("cancel"));
		Spec.CancelButton = FName(TEXT("cancel"));
		return Spec;
	}

	// An empty text means the action has no toast, which ShowActionToast relies on.
	FText GetActionToastText(const FZQRuntime& Runtime, const FString& Action)
	{
		if (IsResetAction(Action))
		{
			return Runtime.GetText(TEXT("toast_reset"), TEXT("Defaults restored"));
		}
		if (Action.Equals(TEXT("apply"), ESearchCase::IgnoreCase))
		{
			return Runtime.GetText(TEXT("toast_saved"), TEXT("Settings applied"));
		}
		return FText();
	}

	// Without a waiting change or a player subsystem no dialog appears, and the change stays
	// waiting in the runtime.
	void ShowKeepDisplayDialog(FZQRuntime* Runtime, ULocalPlayer* Player)
	{
		if (!Runtime)
		{
			return;
		}
		const FTavroDisplayConfirmation Confirmation = Runtime->GetDisplayConfirmation();
		UTavroSettingsPlayerSubsystem* Screens = Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr;
		if (!Confirmation.bWaiting || !Screens)
		{
			return;
		}
		FZQKeepDisplayState& State = GetKeepDisplayState();
		// Only a dialog the player's queue still holds answers for this change.
		const UTavroSettingsPlayerSubsystem* Recorded = State.PlayerSubsystem.Get();
		// The recorded dialog is kept only if it is still open and belongs to this runtime; a
		// second change during the countdown then adds no second dialog.
		if (State.DialogId != -1 && Recorded && Recorded->IsDialogOpen(State.DialogId) && State.Runtime.Pin().Get() == Runtime)
		{
			return;
		}
		// Removes the old subscription before its handle is overwritten below; otherwise that
		// lambda would stay bound with nothing left to remove it.
		State.Reset();

		const FTavroDialogSpec Spec = MakeKeepDisplaySpec(*Runtime, Confirmation.SecondsLeft);
		const TWeakPtr<FZQRuntime> WeakRuntime = Runtime->AsWeak();
		// Set by an answer that arrives before ShowDialog returns: that dialog is over and is not recorded.
		const TSharedRef<bool> bFinished = MakeShared<bool>(false);
		const int32 DialogId = Screens->ShowDialog(Spec, [WeakRuntime, bFinished](FName Answer) {
			*bFinished = true;
			HandleKeepDisplayAnswer(WeakRuntime, Answer);
		});
		// Covers a dialog that was not shown, one already answered, and one closed without an
		// answer. Recording any of them would leave a state that no later answer clears.
		if (DialogId == -1 || *bFinished || !Screens->IsDialogOpen(DialogId))
		{
			return;
		}
		State.Runtime = WeakRuntime;
		State.PlayerSubsystem = Screens;
		State.DialogId = DialogId;
		// Lets a change that is settled elsewhere close the dialog.
		State.ValuesChangedHandle = Runtime->OnValuesChanged().AddLambda([WeakRuntime] { HandleKeepDisplayValuesChanged(WeakRuntime); });
	}

	void HandleKeepDisplayAnswer(const TWeakPtr<FZQRuntime>& Runtime, FName Answer)
	{
		// The state is cleared first, so a values-changed notice raised by keeping or reverting
		// finds no recorded dialog to close.
		GetKeepDisplayState().Reset();
		const TSharedPtr<FZQRuntime> Alive = Runtime.Pin();
		// Settled elsewhere (the runtime's own countdown, another UI): nothing is left to decide.
		if (!Alive || !Alive->GetDisplayConfirmation().bWaiting)
		{
			return;
		}
		// Any answer other than "keep" reverts, including names this dialog has no button for.
		if (Answer == FName(TEXT("keep")))
		{
			Alive->KeepDisplayChanges();
		}
		else
		{
			Alive->RevertDisplayChanges();
		}
	}

	void HandleKeepDisplayValuesChanged(const TWeakPtr<FZQRuntime>& Runtime)
	{
		// Pinned before State.Reset, which removes the subscription whose lambda holds the weak
		// pointer passed in; Runtime is not read after that.
		const TSharedPtr<FZQRuntime> Alive = Runtime.Pin();
		FZQKeepDisplayState& State = GetKeepDisplayState();
		// Other values may change during the countdown; the dialog stays until the confirmation is
		// no longer waiting.
		if (!Alive || Alive->GetDisplayConfirmation().bWaiting || State.DialogId == -1)
		{
			return;
		}
		UTavroSettingsPlayerSubsystem* Screens = State.PlayerSubsystem.Get();
		// Copied because Reset sets the id to -1. Resetting before CloseDialog also means that an
		// answer raised by closing finds the state already empty.
		const int32 DialogId = State.DialogId;
		State.Reset();
		// During a collection the dialog stays; its later answer finds nothing waiting.
		if (Screens && !IsGarbageCollecting())
		{
			Screens->CloseDialog(DialogId);
		}
	}

	// Does nothing for an unknown setting, one that is not a button, or a disabled row.
	void RunActionWithConfirmation(FZQRuntime* Runtime, const FString& SettingId, ULocalPlayer* Player, FOpenPage OnOpenPage)
	{
		if (!Runtime)
		{
			return;
		}
		const zq::Setting* Setting = Runtime->GetModel().FindSetting(ZQText::ToStdString(SettingId));
		if (!Setting || Setting->kind != zq::SettingKind::Button)
		{
			return;
		}
		const FZQSettingView View = Runtime->BuildRowView(SettingId, Player);
		if (!View.bEnabled)
		{
			return;
		}
		FZQPendingUiAction Pending;
		Pending.Runtime = Runtime->AsWeak();
		Pending.Player = Player;
		Pending.SettingId = SettingId;
		// The action name is stored now, so the toast matches the button as it was pressed even if
		// the answer comes much later.
		Pending.Action = View.Action;
		Pending.OnOpenPage = MoveTemp(OnOpenPage);
		if (View.ConfirmText.IsEmpty())
		{
			Pending.Run();
			return;
		}
		UTavroSettingsPlayerSubsystem* Screens = Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr;
		// An action that asks for confirmation does not run when there is no player subsystem to
		// ask through.
		if (!Screens)
		{
			return;
		}
		// The spec is built from View, not from Pending, so moving Pending in the same call is
		// harmless. Any answer but "confirm" drops the action.
		Screens->ShowDialog(MakeActionConfirmSpec(*Runtime, View), [Pending = MoveTemp(Pending)](FName Answer) {
			if (Answer == FName(TEXT("confirm")))
			{
				Pending.Run();
			}
		});
	}

	void ShowActionToast(FZQRuntime& Runtime, UTavroSettingsPlayerSubsystem* Screens, const FString& Action)
	{
		if (!Screens)
		{
			return;
		}
		const FText Message = GetActionToastText(Runtime, Action);
		if (!Message.IsEmpty())
		{
			ShowPlayerToast(*Screens, Message, ETavroToastKind::Success);
		}
	}

	void RunUiAction(FZQRuntime& Runtime, ULocalPlayer* Player, const FOpenPage& OnOpenPage)
	{
		// A reference into the runtime, so the fields needed later are copied out before
		// ClearMenuRequest.
		const FZQMenuRequest& Request = Runtime.GetMenuRequest();
		if (Request.Kind.IsNone())
		{
			return;
		}
		// A request meant for another local player that is still here waits for that player's menu.
		const ULocalPlayer* Addressee = Request.Player.Get();
		// A request without an addressee, or whose player is gone, is handled for whoever calls.
		if (Addressee && Addressee != Player)
		{
			return;
		}
		if (Request.Kind == FName(TEXT("message")))
		{
			const FText Message = Request.Message;
			// Cleared even when there is no player to show the message to, so it does not come up
			// again later.
			Runtime.ClearMenuRequest();
			if (UTavroSettingsPlayerSubsystem* Screens = Player ? UTavroSettingsPlayerSubsystem::Get(Player) : nullptr)
			{
				ShowPlayerToast(*Screens, Message, ETavroToastKind::Info);
			}
			return;
		}
		// Without a callback, an open_page request falls through to the check at the end.
		if (Request.Kind == FName(TEXT("open_page")) && OnOpenPage)
		{
			const FString PageId = Request.Argument;
			// Cleared before the callback, so a new request made while the page opens is not
			// wiped.
			Runtime.ClearMenuRequest();
			OnOpenPage(PageId);
			return;
		}
		// An open settings menu handles the request itself.
		if (!Runtime.IsMenuOpen())
		{
			// With no menu open to take it, the request is dropped rather than left for a menu
			// opened later.
			Runtime.ClearMenuRequest();
		}
	}
}
