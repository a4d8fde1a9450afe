// The Slate widget a presented screen is carried in: the screen's own widget as its only child,
// the focus it passes on to it and the back key it turns into a back request.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SZQPresentedScreen : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SZQPresentedScreen) {}
	// The carried widget; none shows the null widget.
	SLATE_ARGUMENT(TSharedPtr<SWidget>, Content)
	SLATE_EVENT(FSimpleDelegate, OnBack)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	const TSharedPtr<SWidget>& GetContent() const { return Content; }

	bool SupportsKeyboardFocus() const override { return true; }
	// Hands the focus on to the carried widget, for the same user.
	FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent) override;
	// A back key that is not a repeat asks to go back.
	FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) override;

private:
	TSharedPtr<SWidget> Content;
	FSimpleDelegate OnBack;
};
