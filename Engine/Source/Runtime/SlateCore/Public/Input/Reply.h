// Mirrors the engine's Input/Reply.h: FReply, a widget's answer to an input event.
#pragma once

#include "CoreMinimal.h"
#include "Input/Events.h"
#include "Input/ReplyBase.h"

// Builds the answer a widget gives to an input event: a reply starts as handled or unhandled, and
// chained calls on it record what should happen to user focus and mouse capture. Nothing is
// carried out here; the requests are kept as flags and widget pointers for the code that reads the
// reply. Focus and capture are recorded independently, and within each the later call replaces the
// earlier one.
class SWidget;

// Whether a widget handled an event, and what the application is to do next: move or clear a
// user's focus, capture or release the mouse.
class FReply : public TReplyBase<FReply>
{
public:
	static FReply Handled() { return FReply(true); }
	static FReply Unhandled() { return FReply(false); }

	FReply& SetUserFocus(TSharedRef<SWidget> GiveMeFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly, bool bInAllUsers = false)
	{
		// Both focus flags are written on each call so that they can't both be set:
		// SetUserFocus(A) followed by ClearUserFocus() leaves a null recipient and
		// bReleaseUserFocus alone true.
		FocusRecipient = GiveMeFocus;
		FocusChangeReason = ReasonFocusIsChanging;
		bReleaseUserFocus = false;
		bSetUserFocus = true;
		bAllUsers = bInAllUsers;
		return *this;
	}
	FReply& ClearUserFocus(bool bInAllUsers = false) { return ClearUserFocus(EFocusCause::SetDirectly, bInAllUsers); }
	FReply& ClearUserFocus(EFocusCause ReasonFocusIsChanging, bool bInAllUsers = false)
	{
		FocusRecipient.Reset();
		FocusChangeReason = ReasonFocusIsChanging;
		bReleaseUserFocus = true;
		bSetUserFocus = false;
		bAllUsers = bInAllUsers;
		return *this;
	}
	FReply& CaptureMouse(TSharedRef<SWidget> InMouseCaptor)
	{
		// The reply shares ownership of the captor, which therefore lives at least as long as the
		// reply holds it.
		MouseCaptor = InMouseCaptor;
		bReleaseMouseCapture = false;
		return *this;
	}
	FReply& ReleaseMouseCapture()
	{
		// Without this reset, a reply that first captured and then released would still hand out a
		// captor.
		MouseCaptor.Reset();
		bReleaseMouseCapture = true;
		return *this;
	}

	const TSharedPtr<SWidget>& GetUserFocusRecepient() const { return FocusRecipient; }
	EFocusCause GetFocusCause() const { return FocusChangeReason; }
	bool ShouldSetUserFocus() const { return bSetUserFocus; }
	bool ShouldReleaseUserFocus() const { return bReleaseUserFocus; }
	bool AffectsAllUsers() const { return bAllUsers; }
	const TSharedPtr<SWidget>& GetMouseCaptor() const { return MouseCaptor; }
	bool ShouldReleaseMouse() const { return bReleaseMouseCapture; }

private:
	explicit FReply(bool bInIsHandled) : TReplyBase<FReply>(bInIsHandled) {}

	TSharedPtr<SWidget> FocusRecipient;
	TSharedPtr<SWidget> MouseCaptor;
	EFocusCause FocusChangeReason = EFocusCause::SetDirectly;
	bool bSetUserFocus = false;
	bool bReleaseUserFocus = false;
	bool bAllUsers = false;
	bool bReleaseMouseCapture = false;
};
