// The dialog queue: pushes with their dialogs normalised, one dialog shown at a time as a screen of
// the player's stack, answers routed once each, closes in bulk (a map load of the player's game
// among them), and the player's toasts.
#include "Players/ZQDialogQueue.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Players/ZQPlayerParts.h"
#include "Players/ZQPlayerScreens.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQDialog.h"
#include "UI/SZQScreenHost.h"
#include "UI/SZQToastStack.h"
#include "UObject/UObjectGlobals.h"

// AddRaw stores a bare pointer to this queue, so the destructor has to remove the handle;
// otherwise the next map load would call into freed memory.
FZQDialogQueue::FZQDialogQueue(IZQPlayerParts* InOwner) : Owner(InOwner)
{
	PreLoadMapHandle = FCoreUObjectDelegates::PreLoadMapWithContext.AddRaw(this, &FZQDialogQueue::HandlePreLoadMap);
}

FZQDialogQueue::~FZQDialogQueue()
{
	FCoreUObjectDelegates::PreLoadMapWithContext.Remove(PreLoadMapHandle);
}

void FZQDialogQueue::HandlePreLoadMap(const FWorldContext& WorldContext, const FString& /*MapName*/)
{
	const ULocalPlayer* Player = Owner ? Owner->GetPlayer() : nullptr;
	const UGameInstance* GameInstance = Player ? Player->GetGameInstance() : nullptr;
	// The delegate is global and fires for any world in the process, such as a second game in the
	// editor, so only a load in this player's own world context closes the dialogs.
	if (GameInstance && GameInstance->GetWorldContext() == &WorldContext)
	{
		CloseAll(ETavroScreenCloseReason::Travel);
	}
}

int32 FZQDialogQueue::Push(const FTavroDialogSpec& Spec, TFunction<void(FName)> OnFinished)
{
	FZQPlayerScreens* Screens = Owner ? Owner->GetScreens() : nullptr;
	// A host without a parent widget is no longer in the widget tree. The stack is told so before
	// CheckViewport decides whether a dialog can show.
	if (!bClosing && Screens && Screens->GetHost() && !Screens->GetHost()->GetParentWidget())
	{
		Screens->HandleViewportCleared();
	}
	if (bClosing || !Screens || !Screens->CheckViewport())
	{
		return -1;
	}
	const TSharedPtr<FZQRuntime> Runtime = Screens->GetRuntime();
	const FText OkLabel = Runtime ? Runtime->GetText(TEXT("ok"), TEXT("OK")) : FText::FromString(TEXT("OK"));
	// Add comes after the checks, so a refused push leaves no record and uses up no id.
	const int32 Id = Add(NormalizeDialogSpec(Spec, OkLabel), MoveTemp(OnFinished));
	ShowNext();
	return Id;
}

int32 FZQDialogQueue::Add(const FTavroDialogSpec& Spec, TFunction<void(FName)> OnFinished)
{
	FZQOpenDialog& Dialog = Dialogs.AddDefaulted_GetRef();
	// NextId starts at 1 and only rises, so a late answer to a finished dialog cannot hit a newer
	// one.
	Dialog.Id = NextId++;
	Dialog.Spec = Spec;
	Dialog.OnFinished = MoveTemp(OnFinished);
	return Dialog.Id;
}

void FZQDialogQueue::ShowNext()
{
	FZQPlayerScreens* Screens = Owner ? Owner->GetScreens() : nullptr;
	// bShowing stops re-entry: a Finish or Push from inside the loop below returns here, and the
	// outer loop picks up the new front record.
	if (bShowing || bClosing || !Screens)
	{
		return;
	}
	bShowing = true;
	// Ends when the queue is empty or its front has a screen. With 4 and 5 waiting, a failed
	// screen for 4 finishes 4, then 5 becomes the front and is tried.
	while (Dialogs.Num() > 0 && Dialogs[0].ScreenId == -1)
	{
		// Id and Spec are copied because the calls below may remove the record or reallocate the
		// array.
		const int32 Id = Dialogs[0].Id;
		const FTavroDialogSpec Spec = Dialogs[0].Spec;
		const int32 EntryId = Screens->TakeNextId();
		const TSharedPtr<IZQScreen> Screen = Screens->MakeDialogScreen(Screens->MakeContext(EntryId), Id, Spec, Screens->GetActiveTheme(), Owner->MakeDialogAnswer(Id));
		// An answer may have come while the screen was built: look the record up again.
		FZQOpenDialog* Record = FindRecord(Id);
		bool bPushed = false;
		if (Screen && Record)
		{
			const TSharedRef<FZQScreenEntry> Entry = MakeShared<FZQScreenEntry>();
			Entry->Id = EntryId;
			Entry->Kind = ETavroScreen::Dialog;
			Entry->Screen = Screen;
			Entry->DialogId = Id;
			// Set before the push, so that IsShown and Finish already see the entry if they are
			// called during it. Record is not used afterwards, as the push may change the array.
			Record->ScreenId = EntryId;
			bPushed = Screens->Push(Entry);
		}
		if (!bPushed)
		{
			if (FZQOpenDialog* Failed = FindRecord(Id))
			{
				// Cleared so that Finish does not ask the stack to remove an entry that was not
				// pushed.
				Failed->ScreenId = -1;
				// Finish shows nothing while this loop runs; the loop goes on with the next record.
				Finish(Id, NAME_None, ETavroScreenCloseReason::Code);
			}
		}
	}
	bShowing = false;
}

void FZQDialogQueue::Finish(int32 DialogId, FName Answer, ETavroScreenCloseReason Reason)
{
	const int32 Index = Dialogs.IndexOfByPredicate([DialogId](const FZQOpenDialog& Dialog) { return Dialog.Id == DialogId; });
	if (Index == INDEX_NONE)
	{
		return;
	}
	// The record goes first, so that the stack's own call back into Finish finds nothing.
	const int32 ScreenId = Dialogs[Index].ScreenId;
	const FName CancelButton = Dialogs[Index].Spec.CancelButton;
	TFunction<void(FName)> OnFinished = MoveTemp(Dialogs[Index].OnFinished);
	Dialogs.RemoveAt(Index);
	FZQPlayerScreens* Screens = Owner ? Owner->GetScreens() : nullptr;
	if (Screens && ScreenId != -1)
	{
		Screens->RemoveAt(ScreenId, Reason);
	}
	if (OnFinished)
	{
		// Runs after the record and screen are gone, so the callback may push another dialog. With
		// no answer and a cancel button "No" it receives "No"; without a cancel button it receives
		// NAME_None.
		OnFinished(Answer.IsNone() ? CancelButton : Answer);
	}
	ShowNext();
}

void FZQDialogQueue::CloseAll(ETavroScreenCloseReason Reason)
{
	// Ids are collected first because Finish changes the array and callbacks may push more; those
	// later dialogs stay open. With 3 shown and 4 and 5 waiting, the order is 5, 4, 3, so no
	// waiting dialog flashes up when the shown one goes.
	TArray<int32> Ids;
	for (int32 Index = Dialogs.Num() - 1; Index >= 0; --Index)
	{
		Ids.Add(Dialogs[Index].Id);
	}
	for (const int32 Id : Ids)
	{
		Finish(Id, NAME_None, Reason);
	}
}

bool FZQDialogQueue::PushToast(const FTavroToast& Toast)
{
	FZQPlayerScreens* Screens = Owner ? Owner->GetScreens() : nullptr;
	if (!Screens || bClosing)
	{
		return false;
	}
	const TSharedPtr<SZQScreenHost> Host = Screens->EnsureHost();
	SZQToastStack* Stack = Host ? Host->GetToastStack() : nullptr;
	if (!Stack)
	{
		return false;
	}
	// Set on each push, so the stack follows a theme changed since the last toast.
	Stack->SetThemeId(Screens->GetActiveTheme());
	Stack->Push(Toast, 0, false);
	return true;
}

// Needed after Add for a dialog with its own screen: while ScreenId is -1, ShowNext would build
// another screen for it once it reaches the front.
void FZQDialogQueue::MarkShown(int32 DialogId, int32 ScreenId)
{
	if (FZQOpenDialog* Dialog = FindRecord(DialogId))
	{
		Dialog->ScreenId = ScreenId;
	}
}

// The pointer holds only until Dialogs next changes, so look the record up again after any call
// that may add or finish a dialog.
FZQOpenDialog* FZQDialogQueue::FindRecord(int32 DialogId)
{
	return Dialogs.FindByPredicate([DialogId](const FZQOpenDialog& Dialog) { return Dialog.Id == DialogId; });
}

const FZQOpenDialog* FZQDialogQueue::Find(int32 DialogId) const
{
	return Dialogs.FindByPredicate([DialogId](const FZQOpenDialog& Dialog) { return Dialog.Id == DialogId; });
}

bool FZQDialogQueue::IsShown(int32 DialogId) const
{
	const FZQOpenDialog* Dialog = Find(DialogId);
	return Dialog && Dialog->ScreenId != -1;
}
