// One local player's dialogs in push order: the records of the dialogs that are open, the one that
// shows as a screen of the player's stack, their answers (each exactly once), and the toasts the
// player's screen host shows.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"
#include "Templates/Function.h"

class IZQPlayerParts;

// An open dialog: waiting while ScreenId is -1, else shown as that entry of the player's stack.
struct FZQOpenDialog
{
	FZQOpenDialog() = default;
	FZQOpenDialog(FZQOpenDialog&&) = default;
	FZQOpenDialog& operator=(FZQOpenDialog&&) = default;
	// The callback goes first, then the dialog's contents.
	~FZQOpenDialog() { OnFinished = nullptr; }

	int32 Id = -1;
	FTavroDialogSpec Spec;
	TFunction<void(FName)> OnFinished;
	int32 ScreenId = -1;
};

class FZQDialogQueue
{
public:
	explicit FZQDialogQueue(IZQPlayerParts* InOwner);
	~FZQDialogQueue();
	FZQDialogQueue(const FZQDialogQueue&) = delete;
	FZQDialogQueue& operator=(const FZQDialogQueue&) = delete;

	// Queues the normalised dialog and shows the front dialog; the dialog's id, also when it was
	// finished at once. -1 (the callback dropped uncalled) when nothing can show a dialog.
	int32 Push(const FTavroDialogSpec& Spec, TFunction<void(FName)> OnFinished);
	// Shows the front dialog when none shows; a dialog whose screen cannot be built is finished.
	void ShowNext();
	// Ends the dialog once: its record goes, its screen leaves the stack with the reason, then its
	// callback receives the answer (the cancel button for none) and the next dialog shows.
	void Finish(int32 DialogId, FName Answer, ETavroScreenCloseReason Reason);
	// Ends every open dialog without an answer, newest first.
	void CloseAll(ETavroScreenCloseReason Reason);
	// The toast on the player's screen host, in the player's theme; false without stack or host.
	bool PushToast(const FTavroToast& Toast);

	// A record the caller shows with its own screen; its id counts on with the queue's.
	int32 Add(const FTavroDialogSpec& Spec = FTavroDialogSpec(), TFunction<void(FName)> OnFinished = nullptr);
	void MarkShown(int32 DialogId, int32 ScreenId);
	const FZQOpenDialog* Find(int32 DialogId) const;
	// The queue still holds the dialog's record.
	bool IsOpen(int32 DialogId) const { return Find(DialogId) != nullptr; }
	bool IsShown(int32 DialogId) const;
	// Set while the player leaves, so that nothing new opens.
	void SetClosing() { bClosing = true; }
	bool IsClosing() const { return bClosing; }
	const TArray<FZQOpenDialog>& GetOpen() const { return Dialogs; }

private:
	void HandlePreLoadMap(const struct FWorldContext& WorldContext, const FString& MapName);
	FZQOpenDialog* FindRecord(int32 DialogId);

	IZQPlayerParts* Owner = nullptr;
	TArray<FZQOpenDialog> Dialogs;
	int32 NextId = 1;
	bool bShowing = false;
	bool bClosing = false;
	FDelegateHandle PreLoadMapHandle;
};
