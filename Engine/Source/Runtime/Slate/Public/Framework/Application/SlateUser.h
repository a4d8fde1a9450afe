// Mirrors the engine's Framework/Application/SlateUser.h: FSlateUser, one user of the Slate application.
#pragma once

#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Layout/WidgetPath.h"

class FNavigationConfig;
class ICursor;
class SWidget;

// One user of the Slate application (a keyboard and mouse, or a gamepad): its focus path, the
// widgets that capture its pointers, its cursor and its own navigation config.
class FSlateUser : public TSharedFromThis<FSlateUser>
{
public:
	static TSharedRef<FSlateUser> Create(int32 InUserIndex, TSharedPtr<ICursor> InCursor);
	virtual ~FSlateUser();

	int32 GetUserIndex() const { return UserIndex; }
	bool IsVirtualUser() const { return bIsVirtual; }
	TSharedPtr<ICursor> GetCursor() const { return Cursor; }

	// Focus.
	TSharedPtr<SWidget> GetFocusedWidget() const;
	TOptional<EFocusCause> HasFocus(TSharedPtr<const SWidget> Widget) const;
	bool HasFocusedDescendants(TSharedRef<const SWidget> Widget) const;
	bool IsWidgetInFocusPath(TSharedPtr<const SWidget> Widget) const;
	const FWeakWidgetPath& GetWeakFocusPath() const { return WeakFocusPath; }
	bool SetFocus(const TSharedRef<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	void ClearFocus(EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);

	// Pointer capture.
	bool HasAnyCapture() const;
	bool HasCursorCapture() const;
	bool HasCapture(uint32 PointerIndex) const;
	bool DoesWidgetHaveAnyCapture(TSharedPtr<const SWidget> Widget) const;
	bool DoesWidgetHaveCursorCapture(TSharedPtr<const SWidget> Widget) const;
	bool DoesWidgetHaveCapture(TSharedPtr<const SWidget> Widget, uint32 PointerIndex) const;
	TSharedPtr<SWidget> GetCursorCaptor() const;
	bool SetCursorCaptor(TSharedRef<const SWidget> Widget, const FWidgetPath& EventPath);
	// Each captor is told with OnMouseCaptureLost.
	void ReleaseAllCapture();
	void ReleaseCapture(uint32 PointerIndex);
	void ReleaseCursorCapture();

	FVector2D GetCursorPosition() const;
	void SetCursorPosition(const FVector2D& NewCursorPos);

	// Null means the application's navigation config applies.
	void SetUserNavigationConfig(TSharedPtr<FNavigationConfig> InNavigationConfig) { UserNavigationConfig = InNavigationConfig; }
	TSharedPtr<FNavigationConfig> GetUserNavigationConfig() const { return UserNavigationConfig; }

private:
	friend class FSlateApplication;
	friend struct FSlateUserAccess;

	FSlateUser(int32 InUserIndex, TSharedPtr<ICursor> InCursor);

	int32 UserIndex;
	bool bIsVirtual = false;
	TSharedPtr<ICursor> Cursor;
	TSharedPtr<FNavigationConfig> UserNavigationConfig;
	FWeakWidgetPath WeakFocusPath;
	EFocusCause FocusCause = EFocusCause::SetDirectly;
	TMap<uint32, TWeakPtr<SWidget>> PointerCaptors;
	FVector2D CursorPosition = FVector2D(0.0, 0.0);

	// The widgets under the cursor at its last move, for enter and leave.
	FWeakWidgetPath WidgetsUnderCursorLastEvent;

	// Stand-in state: focus requests to refuse (-1: all until cleared).
	int32 FocusFailures = 0;
};
