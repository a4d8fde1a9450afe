// What the parts of a local player's subsystem (its screen stack and dialog queue) see of their
// owner: the player, the player's events and dialogs, and the other players' stacks.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"
#include "Templates/Function.h"

class FZQPlayerScreens;
class ULocalPlayer;

class IZQPlayerParts
{
public:
	virtual ~IZQPlayerParts() = default;

	// The owner's local player; null when its outer is none.
	virtual ULocalPlayer* GetPlayer() const = 0;
	// This player's stack, and another local player's; null when there is none.
	virtual FZQPlayerScreens* GetScreens() const = 0;
	virtual FZQPlayerScreens* FindScreensOf(ULocalPlayer* Player) const = 0;
	// The dialog queue's side of the dialogs on the stack.
	virtual bool IsDialogShown(int32 DialogId) const = 0;
	virtual void FinishDialog(int32 DialogId, ETavroScreenCloseReason Reason) = 0;
	virtual void CloseAllDialogs(ETavroScreenCloseReason Reason) = 0;
	// A shown dialog's answer path: finishes that dialog with reason Player while the owner lives.
	virtual TFunction<void(FName)> MakeDialogAnswer(int32 DialogId) const = 0;
	// The player's screen events.
	virtual void NotifyScreenOpened(ETavroScreen Kind) = 0;
	virtual void NotifyScreenClosed(ETavroScreen Kind, ETavroScreenCloseReason Reason) = 0;
};
