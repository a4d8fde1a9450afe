// The Slate user: focus queries and changes, pointer capture and its release, its cursor's place.

#include "Framework/Application/SlateUser.h"

#include "Framework/Application/SlateApplication.h"
#include "GenericPlatform/ICursor.h"
#include "Widgets/SWidget.h"

// Keeps one user's focus, pointer captors and cursor position, and answers questions about them.
// Focus changes are handed to the application, while the queries here read the stored weak path.
// Capture lives in a map from pointer index to weak widget pointer, and the cursor methods are the
// general ones applied to the mouse's index. Both stores are weak, so neither keeps a widget
// alive, and a destroyed widget reads as no focus or no capture.
TSharedRef<FSlateUser> FSlateUser::Create(int32 InUserIndex, TSharedPtr<ICursor> InCursor)
{
	return TSharedRef<FSlateUser>(new FSlateUser(InUserIndex, InCursor));
}

FSlateUser::FSlateUser(int32 InUserIndex, TSharedPtr<ICursor> InCursor) : UserIndex(InUserIndex), Cursor(InCursor) {}

FSlateUser::~FSlateUser() = default;

TSharedPtr<SWidget> FSlateUser::GetFocusedWidget() const
{
	return WeakFocusPath.GetLastWidget().Pin();
}

TOptional<EFocusCause> FSlateUser::HasFocus(TSharedPtr<const SWidget> Widget) const
{
	const TSharedPtr<SWidget> Focused = GetFocusedWidget();
	// The validity test comes first because two null pointers would compare equal, so a null
	// widget would seem focused when nothing is.
	return Focused.IsValid() && Focused.Get() == Widget.Get() ? TOptional<EFocusCause>(FocusCause) : TOptional<EFocusCause>();
}

bool FSlateUser::HasFocusedDescendants(TSharedRef<const SWidget> Widget) const
{
	// The focused widget is itself on the path, so it is ruled out first: for a path window,
	// panel, button, this holds for window and panel but not for button.
	return GetFocusedWidget().Get() != &Widget.Get() && WeakFocusPath.ContainsWidget(&Widget.Get());
}

bool FSlateUser::IsWidgetInFocusPath(TSharedPtr<const SWidget> Widget) const
{
	return Widget.IsValid() && WeakFocusPath.ContainsWidget(Widget.Get());
}

bool FSlateUser::SetFocus(const TSharedRef<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging)
{
	// Get() dereferences the application, so the initialized test has to come first; without an
	// application the request returns false.
	return FSlateApplication::IsInitialized() && FSlateApplication::Get().SetUserFocusInternal(*this, WidgetToFocus, ReasonFocusIsChanging);
}

void FSlateUser::ClearFocus(EFocusCause ReasonFocusIsChanging)
{
	// The count includes entries whose widgets have died, so a stale path is still cleared. An
	// empty path means no call to ChangeFocus.
	if (FSlateApplication::IsInitialized() && WeakFocusPath.Widgets.Num() > 0)
	{
		FSlateApplication::Get().ChangeFocus(*this, FWidgetPath(), ReasonFocusIsChanging);
	}
}

bool FSlateUser::HasAnyCapture() const
{
	for (const TPair<uint32, TWeakPtr<SWidget>>& Entry : PointerCaptors)
	{
		// An entry can outlive its widget, so the map having entries does not prove a capture.
		if (Entry.Value.IsValid())
		{
			return true;
		}
	}
	return false;
}

bool FSlateUser::HasCursorCapture() const
{
	return HasCapture(FSlateApplication::CursorPointerIndex);
}

bool FSlateUser::HasCapture(uint32 PointerIndex) const
{
	return PointerCaptors.FindRef(PointerIndex).IsValid();
}

bool FSlateUser::DoesWidgetHaveAnyCapture(TSharedPtr<const SWidget> Widget) const
{
	for (const TPair<uint32, TWeakPtr<SWidget>>& Entry : PointerCaptors)
	{
		if (Widget.IsValid() && Entry.Value.HasSameObject(Widget.Get()))
		{
			return true;
		}
	}
	return false;
}

bool FSlateUser::DoesWidgetHaveCursorCapture(TSharedPtr<const SWidget> Widget) const
{
	return DoesWidgetHaveCapture(Widget, FSlateApplication::CursorPointerIndex);
}

bool FSlateUser::DoesWidgetHaveCapture(TSharedPtr<const SWidget> Widget, uint32 PointerIndex) const
{
	// FindRef gives an empty weak pointer for an unknown index. That would match a null widget,
	// hence the validity test.
	return Widget.IsValid() && PointerCaptors.FindRef(PointerIndex).HasSameObject(Widget.Get());
}

TSharedPtr<SWidget> FSlateUser::GetCursorCaptor() const
{
	return PointerCaptors.FindRef(FSlateApplication::CursorPointerIndex).Pin();
}

bool FSlateUser::SetCursorCaptor(TSharedRef<const SWidget> Widget, const FWidgetPath& EventPath)
{
	(void)EventPath;
	// The former captor is told of its loss before the new one is stored, even when both are the
	// same widget.
	ReleaseCursorCapture();
	PointerCaptors.Add(FSlateApplication::CursorPointerIndex, ConstCastSharedRef<SWidget>(Widget));
	return true;
}

void FSlateUser::ReleaseAllCapture()
{
	// The keys are copied first because ReleaseCapture removes from the map, which must not happen
	// while iterating over it.
	TArray<uint32> PointerIndices;
	for (const TPair<uint32, TWeakPtr<SWidget>>& Entry : PointerCaptors)
	{
		PointerIndices.Add(Entry.Key);
	}
	for (const uint32 PointerIndex : PointerIndices)
	{
		ReleaseCapture(PointerIndex);
	}
}

void FSlateUser::ReleaseCapture(uint32 PointerIndex)
{
	// Copied before the removal so the widget can still be told; an index without a captor
	// notifies nobody.
	const TWeakPtr<SWidget> Captor = PointerCaptors.FindRef(PointerIndex);
	PointerCaptors.Remove(PointerIndex);
	// Told after the capture is gone, so the captor sees itself without it.
	if (const TSharedPtr<SWidget> Widget = Captor.Pin())
	{
		Widget->OnMouseCaptureLost(FCaptureLostEvent(static_cast<uint32>(UserIndex), PointerIndex));
	}
}

void FSlateUser::ReleaseCursorCapture()
{
	ReleaseCapture(FSlateApplication::CursorPointerIndex);
}

FVector2D FSlateUser::GetCursorPosition() const
{
	return Cursor.IsValid() ? Cursor->GetPosition() : CursorPosition;
}

void FSlateUser::SetCursorPosition(const FVector2D& NewCursorPos)
{
	CursorPosition = NewCursorPos;
	if (Cursor.IsValid())
	{
		// The casts drop fractions, so 10.9 reaches the platform cursor as 10 while CursorPosition
		// keeps 10.9. GetCursorPosition prefers the cursor's own value.
		Cursor->SetPosition(static_cast<int32>(NewCursorPos.X), static_cast<int32>(NewCursorPos.Y));
	}
}
