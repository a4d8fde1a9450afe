// The dialog nodes: a Confirm / Cancel question and a dialog of any buttons, shown through the
// player's dialog queue, each firing one output pin once with the answer.
#include "TavroDialogActions.h"

#include "Blueprint/ZQLibraryPlayer.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Runtime/ZQRuntime.h"
#include "Screens/ZQDialogButtons.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"
#include "UObject/Package.h"

namespace
{
	// The player subsystem the action shows its dialog to; the action registers with that player's
	// game instance when its context gave it none.
	UTavroSettingsPlayerSubsystem* FindDialogPlayer(UCancellableAsyncAction& Action, const UObject* WorldContext, const APlayerController* Player)
	{
		// May be null, in which case the action stays unregistered here and the caller gets null
		// to pass on to ShowActionDialog.
		UTavroSettingsPlayerSubsystem* Subsystem = ZQLibrary::FindPlayerSubsystem(WorldContext, Player);
		const ULocalPlayer* LocalPlayer = Subsystem ? Subsystem->GetLocalPlayerChecked() : nullptr;
		if (LocalPlayer && !Action.IsRegistered())
		{
			Action.RegisterWithGameInstance(LocalPlayer->GetGameInstance());
		}
		return Subsystem;
	}

	// Shows the dialog with an answer that reaches the action only while it lives; -1 without a player.
	template <typename ActionType>
	int32 ShowActionDialog(ActionType& Action, UTavroSettingsPlayerSubsystem* Subsystem, const FTavroDialogSpec& Spec)
	{
		if (!Subsystem)
		{
			// The same value DialogId holds while no dialog is open, so Activate and Cancel can
			// test for it alike.
			return -1;
		}
		// The queue may keep the callback longer than the action exists; a raw pointer captured
		// here could dangle, while the weak one turns a late answer into a no-op.
		const TWeakObjectPtr<ActionType> WeakAction(&Action);
		return Subsystem->ShowDialog(Spec, [WeakAction](FName ButtonId) {
			if (ActionType* Live = WeakAction.Get())
			{
				Live->HandleAnswerFromQueue(ButtonId);
			}
		});
	}

	// True once destruction has begun or the garbage collector has found the object unreachable.
	// Cancel then leaves the dialog queue alone, since other objects may be going in the same
	// pass.
	bool IsActionBeingDestroyed(const UObject& Object)
	{
		return Object.HasAnyFlags(RF_BeginDestroyed) || Object.IsUnreachable();
	}
}

UTavroConfirmDialogAction* UTavroConfirmDialogAction::ShowConfirmDialog(const UObject* WorldContextObject, FText Title, FText Message, FText ConfirmLabel,
	FText CancelLabel, bool bDestructive, float TimeoutSeconds, APlayerController* Player)
{
	UTavroConfirmDialogAction* Action = NewObject<UTavroConfirmDialogAction>(GetTransientPackage());
	Action->WorldContext = WorldContextObject;
	Action->Player = Player;
	FTavroDialogSpec& Spec = Action->Spec;
	Spec.Title = MoveTemp(Title);
	Spec.Message = MoveTemp(Message);
	// The runtime is started for the default labels' translations when it can be.
	const FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	const FText ConfirmDefault = Runtime ? Runtime->GetText(TEXT("confirm"), TEXT("Confirm")) : FText::FromString(TEXT("Confirm"));
	const FText CancelDefault = Runtime ? Runtime->GetText(TEXT("cancel"), TEXT("Cancel")) : FText::FromString(TEXT("Cancel"));
	// The id has to match the name HandleAnswerFromQueue compares with; with a different one,
	// pressing the button would fire OnCancelled.
	ZQDialogs::AddButton(Spec, TEXT("confirm"), ZQDialogs::LabelOrDefault(ConfirmLabel, ConfirmDefault),
		bDestructive ? ETavroDialogButtonStyle::Destructive : ETavroDialogButtonStyle::Primary);
	ZQDialogs::AddButton(Spec, TEXT("cancel"), ZQDialogs::LabelOrDefault(CancelLabel, CancelDefault), ETavroDialogButtonStyle::Normal);
	// A destructive question starts on the safe answer.
	Spec.DefaultButton = bDestructive ? FName(TEXT("cancel")) : FName(TEXT("confirm"));
	Spec.CancelButton = FName(TEXT("cancel"));
	// Zero and negative times both become 0, so -5 gives 0 and 12.5 stays 12.5. A timeout answers
	// with the cancel button, never with a confirmation.
	Spec.TimeoutSeconds = TimeoutSeconds > 0.0f ? TimeoutSeconds : 0.0f;
	Spec.TimeoutButton = FName(TEXT("cancel"));
	// A context without a game instance leaves the action unregistered; FindDialogPlayer tries
	// again in Activate through the local player.
	Action->RegisterWithGameInstance(WorldContextObject);
	return Action;
}

void UTavroConfirmDialogAction::Activate()
{
	UTavroSettingsPlayerSubsystem* Subsystem = FindDialogPlayer(*this, WorldContext.Get(), Player.Get());
	const int32 Id = ShowActionDialog(*this, Subsystem, Spec);
	// The answer may arrive before this call returns. Finish has then already set DialogId to -1,
	// and storing Id afterwards would bring back the number of a dialog that is over.
	if (!bFinished)
	{
		DialogId = Id;
	}
	// No dialog was shown, so the question counts as cancelled and the graph still continues
	// through a pin.
	if (Id == -1 && !bFinished)
	{
		Finish(false);
	}
}

void UTavroConfirmDialogAction::Cancel()
{
	if (!bFinished && DialogId != -1 && !IsActionBeingDestroyed(*this))
	{
		// Set before CloseDialog, so that an answer sent while the dialog closes is ignored by
		// HandleAnswerFromQueue and neither pin fires.
		bFinished = true;
		if (UTavroSettingsPlayerSubsystem* Subsystem = ZQLibrary::FindPlayerSubsystem(WorldContext.Get(), Player.Get()))
		{
			Subsystem->CloseDialog(DialogId);
		}
		DialogId = -1;
	}
	// Runs in every case, including for an action that has finished or never showed a dialog.
	Super::Cancel();
}

void UTavroConfirmDialogAction::HandleAnswerFromQueue(FName ButtonId)
{
	if (!bFinished)
	{
		// Every id other than confirm, None included, counts as a cancellation.
		Finish(ButtonId == FName(TEXT("confirm")));
	}
}

void UTavroConfirmDialogAction::Finish(bool bConfirmed)
{
	// Both fields change before the broadcast, so a handler that calls Cancel finds the action
	// finished and closes nothing.
	bFinished = true;
	DialogId = -1;
	if (bConfirmed)
	{
		OnConfirmed.Broadcast();
	}
	else
	{
		OnCancelled.Broadcast();
	}
	// Comes after the broadcast, because it gives up the registration that keeps the action alive.
	SetReadyToDestroy();
}

UTavroChoiceDialogAction* UTavroChoiceDialogAction::ShowChoiceDialog(const UObject* WorldContextObject, const FTavroDialogSpec& Spec, APlayerController* Player)
{
	UTavroChoiceDialogAction* Action = NewObject<UTavroChoiceDialogAction>(GetTransientPackage());
	Action->WorldContext = WorldContextObject;
	Action->Player = Player;
	// The action takes its own copy, as Activate runs later, when the caller's spec may be gone.
	Action->Spec = Spec;
	Action->RegisterWithGameInstance(WorldContextObject);
	return Action;
}

void UTavroChoiceDialogAction::Activate()
{
	UTavroSettingsPlayerSubsystem* Subsystem = FindDialogPlayer(*this, WorldContext.Get(), Player.Get());
	const int32 Id = ShowActionDialog(*this, Subsystem, Spec);
	// As in the confirm action, an answer given during the call must not be followed by storing
	// its old id.
	if (!bFinished)
	{
		DialogId = Id;
	}
	if (Id == -1 && !bFinished)
	{
		// The answer the dialog would have given had it closed unanswered.
		const FName CancelAnswer = !Spec.CancelButton.IsNone() ? Spec.CancelButton : Spec.Buttons.Num() > 0 ? Spec.Buttons.Last().Id : NAME_None;
		// With buttons yes and no and no CancelButton, the answer is no, the last one; without
		// buttons it is None, and OnChosen still fires.
		Finish(CancelAnswer);
	}
}

void UTavroChoiceDialogAction::Cancel()
{
	if (!bFinished && DialogId != -1 && !IsActionBeingDestroyed(*this))
	{
		// Marks the action finished first, so closing the dialog cannot reach OnChosen.
		bFinished = true;
		if (UTavroSettingsPlayerSubsystem* Subsystem = ZQLibrary::FindPlayerSubsystem(WorldContext.Get(), Player.Get()))
		{
			Subsystem->CloseDialog(DialogId);
		}
		DialogId = -1;
	}
	Super::Cancel();
}

void UTavroChoiceDialogAction::HandleAnswerFromQueue(FName ButtonId)
{
	if (!bFinished)
	{
		// The id is passed on unchecked against Spec.Buttons, so graphs receive exactly what the
		// queue reported.
		Finish(ButtonId);
	}
}

void UTavroChoiceDialogAction::Finish(FName ButtonId)
{
	bFinished = true;
	DialogId = -1;
	OnChosen.Broadcast(ButtonId);
	SetReadyToDestroy();
}
