// The settings menu of one local player as one Slate widget: pages of settings shown as rows with a
// detail pane, painted from the menu skin. The widget holds almost nothing; its state is the core's.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"
#include "UObject/WeakObjectPtr.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class FZQMenuCore;
class FZQRuntime;
class ULocalPlayer;

class SZQMenu : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SZQMenu)
		: _bShowBackdrop(true)
		, _bFullScreen(true)
		, _bFixedDesign(false)
		, _ControllerId(-1)
		, _bMuteSounds(false)
	{
	}
	// Without one the menu shows nothing and ignores input.
	SLATE_ARGUMENT(TSharedPtr<FZQRuntime>, Runtime)
	// Empty: the project's theme.
	SLATE_ARGUMENT(FString, ThemeId)
	// Empty: the page the fact menu.last_page names.
	SLATE_ARGUMENT(FString, InitialPage)
	SLATE_ARGUMENT(bool, bShowBackdrop)
	// A screen of its own; false for a menu embedded in a game's layout.
	SLATE_ARGUMENT(bool, bFullScreen)
	// A 1920 x 1080 canvas scaled to fit, with no screen tracking and no menu facts.
	SLATE_ARGUMENT(bool, bFixedDesign)
	SLATE_ARGUMENT(TWeakObjectPtr<ULocalPlayer>, Player)
	// The player's Slate user; -1 takes input from every user.
	SLATE_ARGUMENT(int32, ControllerId)
	SLATE_EVENT(FSimpleDelegate, OnScreenBack)
	SLATE_EVENT(FSimpleDelegate, OnPanelBack)
	SLATE_ARGUMENT(bool, bMuteSounds)
	SLATE_END_ARGS()

	SZQMenu();
	~SZQMenu() override;

	void Construct(const FArguments& InArgs);

	// The open animation; the menu shows its first page from construction on.
	void Open();
	// The close animation; OnClosed runs once when it ends (a second close's after the first's).
	void Close(TFunction<void()> OnClosed);

	// Keyboard focus for a Slate user (at least 0); the frame tries again while it is not taken.
	void FocusForUser(int32 User);
	// The frame stops trying to take the focus Slate refused.
	void CancelPendingFocus();
	// The hosting screen's back request: what is open on top closes, else the menu leaves; false
	// without a core.
	bool HandleBack();

	FZQMenuCore* GetCore() const { return Core.Get(); }

	void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) override;
	// The menu takes the keyboard: its keys never reach the game while it has focus.
	bool SupportsKeyboardFocus() const override { return true; }
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;
	FReply OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent) override;
	FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseButtonDoubleClick(const FGeometry& InMyGeometry, const FPointerEvent& InMouseEvent) override;
	FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	void OnMouseLeave(const FPointerEvent& MouseEvent) override;
	FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
	FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const override;
	// The menu moves focus itself: Slate never moves it out.
	FNavigationReply OnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent) override;
	void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent) override;

private:
	// The backdrop, the page and detail body, the modal layer, the dialog host and the toast stack,
	// under the scale root, or in a 1920 x 1080 box scaled to fit.
	TSharedRef<SWidget> BuildWidgetTree();

	TUniquePtr<FZQMenuCore> Core;
	double LastTickTime = -1.0;
};
