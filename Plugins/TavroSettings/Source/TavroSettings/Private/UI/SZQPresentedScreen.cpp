// The Slate widget a presented screen is carried in.
#include "UI/SZQPresentedScreen.h"

#include "Input/Events.h"
#include "Input/Reply.h"
#include "UI/ZQMenuKeys.h"
#include "Widgets/SNullWidget.h"

// Stands between a screen's widget and Slate's focus and key routing: focus landing here is passed
// inward, while a key the content leaves unhandled bubbles up, and a fresh back press fires the
// delegate.
void SZQPresentedScreen::Construct(const FArguments& InArgs)
{
	Content = InArgs._Content;
	OnBack = InArgs._OnBack;
	ChildSlot[Content ? Content.ToSharedRef() : SNullWidget::NullWidget];
}

FReply SZQPresentedScreen::OnFocusReceived(const FGeometry& /*MyGeometry*/, const FFocusEvent& /*InFocusEvent*/)
{
	if (Content && Content->SupportsKeyboardFocus())
	{
		return FReply::Handled().SetUserFocus(Content.ToSharedRef(), EFocusCause::SetDirectly);
	}
	return FReply::Unhandled();
}

FReply SZQPresentedScreen::OnKeyDown(const FGeometry& /*MyGeometry*/, const FKeyEvent& InKeyEvent)
{
	// Holding the key sends repeats, so one hold goes back once.
	if (InKeyEvent.IsRepeat() || !ZQKeys::IsBackKey(InKeyEvent))
	{
		return FReply::Unhandled();
	}
	OnBack.ExecuteIfBound();
	return FReply::Handled();
}
