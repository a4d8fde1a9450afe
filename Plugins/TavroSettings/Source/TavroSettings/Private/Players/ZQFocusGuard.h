// What a player's screens take from the game while they hold the input, and give back when the
// last one closes: the input mode, the viewport's mouse settings, the cursor, the Slate focus and
// the releases of keys pressed on a screen.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtr.h"

class APlayerController;
class FZQKeyReleaseProcessor;
class SWidget;
class UGameViewportClient;
class ULocalPlayer;

// The viewport client's capture mode, lock mode, hide-cursor-during-capture and ignore-input.
struct FZQMouseSettings
{
	uint8 CaptureMode = 3;
	uint8 LockMode = 0;
	uint8 HideCursorDuringCapture = 0;
	uint8 IgnoreInput = 0;

	bool operator==(const FZQMouseSettings& Other) const = default;
};

namespace ZQViewport
{
	FZQMouseSettings ReadMouseSettings(UGameViewportClient& Client);
	// The capture, lock and hide-cursor settings through the client's setters; ignore input directly.
	void WriteMouseSettings(UGameViewportClient& Client, const FZQMouseSettings& Settings);
}

class FZQFocusGuard
{
public:
	explicit FZQFocusGuard(ULocalPlayer* InLocalPlayer);
	// Unregisters a key-release processor that is still registered.
	~FZQFocusGuard();
	FZQFocusGuard(const FZQFocusGuard&) = delete;
	FZQFocusGuard& operator=(const FZQFocusGuard&) = delete;

	void Arm(const TSharedPtr<SWidget>& InFocusTarget, int32 InUserIndex);
	void Disarm();
	void ApplyMenuInputMode(APlayerController& Controller);
	// Nobody changed the mouse settings or the cursor the guard set.
	bool IsInputModeOurs(const APlayerController& Controller) const;
	bool IsInsideScreens(const TSharedPtr<SWidget>& Widget) const;
	void TakeBackFromViewport();
	void ReturnFocus();
	bool HandleUserRegistered(int32 InUserIndex);
	// Gives the user's focus to the focus target, while Slate runs.
	void FocusTarget() const;
	// Drops the key-release processor once it has nothing left to swallow.
	void DropSpentKeyRelease();
	// Another controller took the player's place while the guard holds the input.
	void AdoptController(APlayerController& Controller);

	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	TWeakPtr<SWidget> FocusWidget;
	int32 UserIndex = 0;
	bool bArmed = false;
	TWeakObjectPtr<APlayerController> ArmedController;
	TWeakObjectPtr<UGameViewportClient> ArmedViewportClient;
	FZQMouseSettings SavedMouse;
	bool bSavedCursor = false;
	TWeakPtr<SWidget> PreviousFocus;
	bool bInputModeTaken = false;
	FZQMouseSettings SetMouse;
	bool bSetCursor = true;
	TWeakObjectPtr<APlayerController> AppliedController;
	TWeakObjectPtr<APlayerController> NewController;
	bool bNewControllerCursor = false;
	bool bInputModeWarned = false;
	bool bRouterPresent = false;
	int32 FocusFights = 0;
	double LastFight = 0.0;
	TSharedPtr<FZQKeyReleaseProcessor> KeyRelease;

private:
	// Back to the input mode and mouse settings of the arming, with that cursor flag.
	void RestoreInputMode(APlayerController& Controller, UGameViewportClient* Client, bool bCursor);
};
