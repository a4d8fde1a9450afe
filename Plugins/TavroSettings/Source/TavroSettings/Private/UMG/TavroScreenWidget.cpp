// The widget that carries one screen into a presenter's UI: its presented Slate widget, its back
// requests and the player it belongs to.
#include "TavroScreenWidget.h"

#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "UI/SZQPresentedScreen.h"

ETavroScreen UTavroScreenWidget::GetScreen() const
{
	return Screen;
}

void UTavroScreenWidget::RequestBack()
{
	// A copy: the back request may close the screen, which clears the handler.
	if (const TFunction<void()> Handler = OnBack)
	{
		Handler();
	}
}

void UTavroScreenWidget::Setup(ETavroScreen InScreen, TSharedPtr<SWidget> InContent, TFunction<void()> InOnBack)
{
	Screen = InScreen;
	Content = MoveTemp(InContent);
	OnBack = MoveTemp(InOnBack);
}

APlayerController* UTavroScreenWidget::GetOwningPlayer() const
{
	if (APlayerController* Controller = Super::GetOwningPlayer())
	{
		return Controller;
	}
	const ULocalPlayer* Player = Cast<ULocalPlayer>(GetOuter());
	return Player ? Player->GetPlayerController(nullptr) : nullptr;
}

TSharedRef<SWidget> UTavroScreenWidget::RebuildWidget()
{
	const TWeakObjectPtr<UTavroScreenWidget> WeakThis(this);
	Presented = SNew(SZQPresentedScreen).Content(Content).OnBack(FSimpleDelegate::CreateLambda([WeakThis]() {
		if (UTavroScreenWidget* Widget = WeakThis.Get())
		{
			Widget->RequestBack();
		}
	}));
	return Presented.ToSharedRef();
}

void UTavroScreenWidget::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	Presented.Reset();
}
