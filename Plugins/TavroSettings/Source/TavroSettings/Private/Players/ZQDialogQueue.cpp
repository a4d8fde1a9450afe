// The dialog queue's records: added, shown as a screen, finished once each, and all closed for a
// map load of the player's game.
#include "Players/ZQDialogQueue.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Players/ZQPlayerParts.h"
#include "Players/ZQPlayerScreens.h"
#include "UObject/UObjectGlobals.h"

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
	if (GameInstance && GameInstance->GetWorldContext() == &WorldContext)
	{
		CloseAll(ETavroScreenCloseReason::Travel);
	}
}

int32 FZQDialogQueue::Add()
{
	FZQOpenDialog& Dialog = Open.AddDefaulted_GetRef();
	Dialog.DialogId = NextDialogId++;
	return Dialog.DialogId;
}

void FZQDialogQueue::MarkShown(int32 DialogId, int32 ScreenId)
{
	for (FZQOpenDialog& Dialog : Open)
	{
		if (Dialog.DialogId == DialogId)
		{
			Dialog.ScreenId = ScreenId;
		}
	}
}

const FZQOpenDialog* FZQDialogQueue::Find(int32 DialogId) const
{
	return Open.FindByPredicate([DialogId](const FZQOpenDialog& Dialog) { return Dialog.DialogId == DialogId; });
}

bool FZQDialogQueue::IsShown(int32 DialogId) const
{
	const FZQOpenDialog* Dialog = Find(DialogId);
	return Dialog && Dialog->ScreenId != -1;
}

void FZQDialogQueue::Finish(int32 DialogId, FName /*Answer*/, ETavroScreenCloseReason Reason)
{
	const int32 Index = Open.IndexOfByPredicate([DialogId](const FZQOpenDialog& Dialog) { return Dialog.DialogId == DialogId; });
	if (Index == INDEX_NONE)
	{
		return;
	}
	// The record goes first, so that the stack's own call back into Finish finds nothing.
	const int32 ScreenId = Open[Index].ScreenId;
	Open.RemoveAt(Index);
	FZQPlayerScreens* Screens = Owner ? Owner->GetScreens() : nullptr;
	if (Screens && ScreenId != -1)
	{
		Screens->RemoveAt(ScreenId, Reason);
	}
}

void FZQDialogQueue::CloseAll(ETavroScreenCloseReason Reason)
{
	while (Open.Num() > 0)
	{
		Finish(Open.Last().DialogId, NAME_None, Reason);
	}
}
