// Keys captured from game code: each pressed key offered to the input service, and the "Already in
// Use" dialog that asks whether to swap, replace or keep the bindings when another row holds it.
#include "TavroSettingsPlayerSubsystem.h"

#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "Input/ZQPlayerInput.h"
#include "Players/ZQDialogQueue.h"
#include "Runtime/ZQRuntime.h"
#include "Screens/ZQDialogButtons.h"
#include "TavroSettingsSubsystem.h"

namespace
{
	TSharedPtr<FZQRuntime> FindCaptureRuntime()
	{
		const UTavroSettingsSubsystem* Settings = UTavroSettingsSubsystem::Get();
		return Settings ? Settings->GetRuntime() : nullptr;
	}

	FTavroDialogSpec MakeConflictSpec(const FZQRuntime& Runtime, const FText& Message)
	{
		FTavroDialogSpec Spec;
		Spec.Title = Runtime.GetText(TEXT("conflict_title"), TEXT("Already in Use"));
		Spec.Message = Message;
		ZQDialogs::AddButton(Spec, TEXT("swap"), Runtime.GetText(TEXT("swap"), TEXT("Swap")), ETavroDialogButtonStyle::Primary);
		ZQDialogs::AddButton(Spec, TEXT("replace"), Runtime.GetText(TEXT("replace"), TEXT("Replace")), ETavroDialogButtonStyle::Normal);
		ZQDialogs::AddButton(Spec, TEXT("cancel"), Runtime.GetText(TEXT("cancel"), TEXT("Cancel")), ETavroDialogButtonStyle::Normal);
		Spec.DefaultButton = FName(TEXT("swap"));
		Spec.CancelButton = FName(TEXT("cancel"));
		return Spec;
	}
}

namespace ZQInput
{
	bool ShowRebindConflictDialog(UTavroSettingsPlayerSubsystem& Subsystem, const FKey& Key)
	{
		const TSharedPtr<FZQRuntime> Runtime = FindCaptureRuntime();
		ULocalPlayer* LocalPlayer = Subsystem.GetLocalPlayerChecked();
		// While the dialog asks, its own keys are the player's answer, not the capture's.
		if (!Runtime || !Subsystem.CaptureProcessor || Subsystem.CaptureDialogId != -1)
		{
			return false;
		}
		FZQInputService& Input = Runtime->GetInputService();
		Subsystem.bCaptureFinishing = true;
		const bool bTaken = Input.OfferCapturedKey(Key, LocalPlayer);
		Subsystem.bCaptureFinishing = false;

		const FZQKeyCapture Capture = Input.GetCapture(LocalPlayer);
		if (Capture.IsIdle())
		{
			const bool bBound = Input.GetRowKey(Subsystem.CaptureRowId, Subsystem.CaptureSlot, LocalPlayer) == Key;
			Subsystem.FinishKeyCapture(bBound, bBound ? Key : FKey());
			return bTaken;
		}
		if (Capture.CaptureState != 2)
		{
			return bTaken;
		}
		const TWeakObjectPtr<UTavroSettingsPlayerSubsystem> WeakSubsystem(&Subsystem);
		const int32 DialogId = Subsystem.ShowDialog(MakeConflictSpec(*Runtime, Capture.Message), [WeakSubsystem](FName ButtonId) {
			if (UTavroSettingsPlayerSubsystem* Live = WeakSubsystem.Get())
			{
				ResolveConflictAnswer(*Live, ButtonId);
			}
		});
		// A dialog refused, or one the queue already finished before its id came back, cannot ask:
		// the capture ends unbound at once rather than wait for an answer that never comes.
		const FZQDialogQueue* Queue = Subsystem.GetDialogQueue();
		if (DialogId == -1 || !Queue || !Queue->Find(DialogId))
		{
			Subsystem.bCaptureFinishing = true;
			Input.CancelKeyCapture(LocalPlayer);
			Subsystem.bCaptureFinishing = false;
			Subsystem.FinishKeyCapture(false, FKey());
			return bTaken;
		}
		Subsystem.CaptureDialogId = DialogId;
		return bTaken;
	}

	void ResolveConflictAnswer(UTavroSettingsPlayerSubsystem& Subsystem, FName ButtonId)
	{
		const TSharedPtr<FZQRuntime> Runtime = FindCaptureRuntime();
		if (!Runtime || Subsystem.CaptureDialogId == -1)
		{
			return;
		}
		Subsystem.CaptureDialogId = -1;
		ULocalPlayer* LocalPlayer = Subsystem.GetLocalPlayerChecked();
		FZQInputService& Input = Runtime->GetInputService();
		const bool bSwap = ButtonId == FName(TEXT("swap"));
		const bool bBound = bSwap || ButtonId == FName(TEXT("replace"));
		Subsystem.bCaptureFinishing = true;
		if (bBound)
		{
			Input.ResolveConflict(bSwap ? 0 : 1, LocalPlayer);
		}
		else
		{
			Input.CancelKeyCapture(LocalPlayer);
		}
		Subsystem.bCaptureFinishing = false;
		const FKey Bound = bBound ? Input.GetRowKey(Subsystem.CaptureRowId, Subsystem.CaptureSlot, LocalPlayer) : FKey();
		Subsystem.FinishKeyCapture(bBound, Bound);
	}
}
