// A dialog drawn by a project's widget: its set-up, shown event, answer, countdown and release.
#include "Screens/ZQWidgetDialogScreen.h"

#include "Screens/ZQProjectWidgets.h"
#include "Screens/ZQScreenMakers.h"
#include "TavroDialogWidget.h"
#include "TavroSettingsProjectSettings.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SNullWidget.h"

FZQWidgetDialogScreen::FZQWidgetDialogScreen(UTavroDialogWidget* InWidget, int32 DialogId, const FTavroDialogSpec& InSpec, TFunction<void(FName)> OnAnswer)
	: AnswerState(MakeShared<FZQDialogAnswer>()), Spec(InSpec), Widget(InWidget)
{
	AnswerState->OnAnswer = MoveTemp(OnAnswer);
	// Without a widget the screen still exists with its answer state, but has no countdown, and
	// GetWidget gives an empty box.
	if (!InWidget)
	{
		return;
	}
	InWidget->Setup(DialogId, Spec);
	// The screen owns the widget and the widget keeps this handler, so the handler refers to the
	// answer state only weakly. An answer that comes after the state is gone does nothing.
	const TWeakPtr<FZQDialogAnswer> WeakAnswer = AnswerState;
	InWidget->SetAnswerHandler([WeakAnswer](FName ButtonId) {
		if (const TSharedPtr<FZQDialogAnswer> Answer = WeakAnswer.Pin())
		{
			Answer->Answer(ButtonId);
		}
	});
	// Zero or a negative timeout means no countdown at all. With 10, the countdown is made for 10
	// seconds together with the spec's timeout button.
	if (Spec.TimeoutSeconds > 0.0f)
	{
		const TWeakObjectPtr<UTavroDialogWidget> WeakWidget(InWidget);
		Countdown = MakeUnique<FZQDialogCountdown>(Spec.TimeoutSeconds, Spec.TimeoutButton, WeakAnswer, [WeakWidget](float SecondsLeft) {
			if (UTavroDialogWidget* Shown = WeakWidget.Get())
			{
				Shown->OnCountdown(SecondsLeft);
			}
		});
	}
}

FZQWidgetDialogScreen::~FZQWidgetDialogScreen()
{
	Release();
}

TSharedRef<SWidget> FZQWidgetDialogScreen::GetWidget()
{
	// The box stays the same for the screen's lifetime, so Release can empty it while the stack
	// still holds it.
	if (!Box)
	{
		UTavroDialogWidget* Shown = Widget.Get();
		Box = SNew(SBox)[Shown ? Shown->TakeWidget() : SNullWidget::NullWidget];
	}
	return Box.ToSharedRef();
}

void FZQWidgetDialogScreen::Open()
{
	// Held strongly for the call: the event may close the dialog and release it.
	const TStrongObjectPtr<UTavroDialogWidget> Shown = Widget;
	if (Shown)
	{
		// The event gets a local copy of the spec, since closing the dialog from inside it may
		// destroy this screen and its member.
		const FTavroDialogSpec Copy = Spec;
		Shown->OnDialogShown(Copy);
	}
}

void FZQWidgetDialogScreen::Close(TFunction<void()> OnClosed)
{
	// The callback runs last because it may destroy this screen, so no member is touched after it.
	Release();
	if (OnClosed)
	{
		OnClosed();
	}
}

bool FZQWidgetDialogScreen::HandleBack()
{
	// An answered dialog returns false and leaves the closing to the stack. Otherwise back counts
	// as pressing the cancel button, and true tells the stack that the request was handled.
	if (AnswerState->bAnswered)
	{
		return false;
	}
	AnswerState->Answer(Spec.CancelButton);
	return true;
}

void FZQWidgetDialogScreen::FocusForUser(int32 UserIndex)
{
	ZQScreens::FocusProjectWidget(Widget.Get(), UserIndex);
}

void FZQWidgetDialogScreen::Release()
{
	// The countdown goes first, so that it cannot report to a widget being let go. A second call,
	// as when the destructor follows Close, finds nothing left to release.
	Countdown.Reset();
	if (Box)
	{
		Box->SetContent(SNullWidget::NullWidget);
	}
	if (UTavroDialogWidget* Shown = Widget.Get())
	{
		// Project code may still reference the widget after the strong pointer is reset, so its
		// handler is cleared while it can still be reached.
		Shown->SetAnswerHandler(nullptr);
		Widget.Reset();
	}
}

UClass* ZQScreens::FindDialogWidgetClass()
{
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	if (!Settings || Settings->DialogWidgetClass.IsNull())
	{
		return nullptr;
	}
	// LoadSynchronous blocks until the class is loaded, and a failed load arrives as null.
	return KeepUsableClass(Settings->DialogWidgetClass.LoadSynchronous(), UTavroDialogWidget::StaticClass());
}

UTavroDialogWidget* ZQScreens::CreateDialogWidget(const FZQScreenContext& Context, UClass* Class)
{
	return Cast<UTavroDialogWidget>(CreateProjectWidget(Context, Class, UTavroDialogWidget::StaticClass()));
}

TSharedPtr<IZQScreen> ZQScreens::MakeWidgetDialogScreen(const FZQScreenContext& Context, int32 DialogId, const FTavroDialogSpec& Spec, const TFunction<void(FName)>& OnAnswer)
{
	UTavroDialogWidget* Widget = CreateDialogWidget(Context, FindDialogWidgetClass());
	// This one check covers both a missing class and a widget that could not be made, since a null
	// class also gives a null widget.
	if (!Widget)
	{
		return nullptr;
	}
	return MakeShared<FZQWidgetDialogScreen>(Widget, DialogId, Spec, OnAnswer);
}

void ZQScreens::InstallProjectDialogScreenMaker()
{
	SetProjectDialogScreenMaker(&MakeWidgetDialogScreen);
}
