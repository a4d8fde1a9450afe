// What a local player's screen stack drives without knowing how a screen is drawn: the screen
// interface, the context every screen is built from, and one entry of the stack.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"
#include "Templates/Function.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"

class FZQRuntime;
class SWidget;
class ULocalPlayer;
class UTavroScreenWidget;

// A main menu, pause menu, settings screen or dialog on a player's screen stack.
class IZQScreen
{
public:
	virtual ~IZQScreen() = default;

	// Fixed for the screen's lifetime.
	virtual ETavroScreen GetKind() const = 0;
	// The widget the stack shows; every call returns the same widget.
	virtual TSharedRef<SWidget> GetWidget() = 0;
	// Once, right after the screen entered the stack.
	virtual void Open() = 0;
	// Eased progress of the open animation, 1 when fully open or without one.
	virtual float GetOpenProgress() const = 0;
	// Starts closing; OnClosed runs once the screen may be taken away.
	virtual void Close(TFunction<void()> OnClosed) = 0;
	// A back request while the screen is on top; false makes the stack close it.
	virtual bool HandleBack() = 0;
	virtual void FocusForUser(int32 UserIndex) = 0;
	// Drops a focus request the screen would still carry out on its next tick.
	virtual void CancelPendingFocus() = 0;
	virtual bool IsModal() const = 0;
};

// What every screen is built from.
struct FZQScreenContext
{
	TWeakObjectPtr<ULocalPlayer> LocalPlayer;
	TSharedPtr<FZQRuntime> Runtime;
	int32 UserIndex = 0;
	// Removes the screen's entry with reason Player; nothing once the player's subsystem is gone.
	TFunction<void()> RequestClose;
};

// One screen on a player's stack, from its push until its close has finished.
struct FZQScreenEntry
{
	int32 Id = 0;
	ETavroScreen Kind = ETavroScreen::Settings;
	TSharedPtr<IZQScreen> Screen;
	// The dialog queue's id of a dialog screen, -1 otherwise.
	int32 DialogId = -1;
	// The theme a settings screen was opened with.
	FString Theme;
	bool bPauseGame = false;
	bool bFromMainMenu = false;
	// Taken by the project's screen presenter: it has no layer in the host.
	bool bPresented = false;
	// Kept from the garbage collector by the player subsystem while the entry lives.
	TObjectPtr<UTavroScreenWidget> PresentedWidget;
	// The box that holds the screen's widget in the player's screen host.
	TSharedPtr<SWidget> Layer;
	bool bCloseFinished = false;
	double CloseStarted = -1.0;
	double FullyOpenSince = -1.0;
};
