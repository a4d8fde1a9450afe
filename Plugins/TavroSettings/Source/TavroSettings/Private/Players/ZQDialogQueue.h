// One local player's dialogs in push order: the records of the dialogs that are open, which of them
// shows as a screen, and their ends with a reason.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"

class IZQPlayerParts;

// An open dialog; ScreenId is its entry on the player's screen stack, -1 until it shows.
struct FZQOpenDialog
{
	int32 DialogId = -1;
	int32 ScreenId = -1;
};

class FZQDialogQueue
{
public:
	explicit FZQDialogQueue(IZQPlayerParts* InOwner);
	~FZQDialogQueue();
	FZQDialogQueue(const FZQDialogQueue&) = delete;
	FZQDialogQueue& operator=(const FZQDialogQueue&) = delete;

	// A new open record; its id counts from 1 per player.
	int32 Add();
	// The dialog shows as that screen entry of the player's stack.
	void MarkShown(int32 DialogId, int32 ScreenId);
	const FZQOpenDialog* Find(int32 DialogId) const;
	bool IsShown(int32 DialogId) const;
	// Ends the dialog once: its record goes, then its screen leaves the stack with the reason.
	void Finish(int32 DialogId, FName Answer, ETavroScreenCloseReason Reason);
	// Ends every open dialog, newest first.
	void CloseAll(ETavroScreenCloseReason Reason);
	// Set while the player leaves, so that nothing new opens.
	void SetClosing() { bClosing = true; }
	bool IsClosing() const { return bClosing; }
	const TArray<FZQOpenDialog>& GetOpen() const { return Open; }

private:
	void HandlePreLoadMap(const struct FWorldContext& WorldContext, const FString& MapName);

	IZQPlayerParts* Owner = nullptr;
	TArray<FZQOpenDialog> Open;
	int32 NextDialogId = 1;
	bool bClosing = false;
	FDelegateHandle PreLoadMapHandle;
};
