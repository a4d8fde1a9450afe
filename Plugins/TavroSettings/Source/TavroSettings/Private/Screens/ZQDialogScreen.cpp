// The framework's dialog screen: its answer state, its countdown on the core ticker and the dialog
// widget it shows.
#include "Screens/ZQDialogScreen.h"

#include "HAL/PlatformTime.h"
#include "UI/SZQDialog.h"

void FZQDialogAnswer::Answer(FName ButtonId)
{
	if (bAnswered)
	{
		return;
	}
	// Marked and emptied before the call, because the callback may answer again or destroy this
	// object. The local copy stays alive while it runs, and no member is touched afterwards.
	bAnswered = true;
	TFunction<void(FName)> Callback = MoveTemp(OnAnswer);
	OnAnswer = nullptr;
	if (Callback)
	{
		Callback(ButtonId);
	}
}

FZQDialogCountdown::FZQDialogCountdown(float TimeoutSeconds, FName InTimeoutButton, TWeakPtr<FZQDialogAnswer> InAnswer, TFunction<void(float)> InOnSecondsLeft)
	: Deadline(FPlatformTime::Seconds() + TimeoutSeconds)
	, TimeoutButton(InTimeoutButton)
	, LastWholeSeconds(MakeShared<int32>(-1))
	, OnSecondsLeft(MoveTemp(InOnSecondsLeft))
	, Answer(MoveTemp(InAnswer))
{
	// A zero delay ticks every frame. The callback holds a bare this, so the destructor has to
	// remove the ticker.
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.DialogCountdown"), 0.0f, [this](float) { return Tick(); });
}

FZQDialogCountdown::~FZQDialogCountdown()
{
	FTSTicker::RemoveTicker(TickerHandle);
}

float FZQDialogCountdown::GetSecondsLeft() const
{
	return float(FMath::Max(Deadline - FPlatformTime::Seconds(), 0.0));
}

bool FZQDialogCountdown::Tick()
{
	const TSharedPtr<FZQDialogAnswer> State = Answer.Pin();
	if (!State || State->bAnswered)
	{
		// Returning false takes the ticker off the core ticker.
		return false;
	}
	const float SecondsLeft = GetSecondsLeft();
	// Rounded up, so 2.3 seconds count as 3 and 0 is reached only at the deadline. The initial -1
	// makes the first tick report.
	const int32 Whole = FMath::CeilToInt(SecondsLeft);
	if (Whole != *LastWholeSeconds)
	{
		*LastWholeSeconds = Whole;
		if (OnSecondsLeft)
		{
			OnSecondsLeft(SecondsLeft);
		}
	}
	if (SecondsLeft > 0.0f)
	{
		return true;
	}
	// Runs after the final 0 is reported. The answer's callback may destroy this countdown, so no
	// member may be used after this call; State keeps the answer itself alive.
	State->Answer(TimeoutButton);
	return false;
}

namespace
{
	TSharedRef<FZQDialogAnswer> MakeAnswerState(TFunction<void(FName)> OnAnswer)
	{
		const TSharedRef<FZQDialogAnswer> State = MakeShared<FZQDialogAnswer>();
		State->OnAnswer = MoveTemp(OnAnswer);
		return State;
	}
}

FZQDialogScreen::FZQDialogScreen(const FZQScreenContext& Context, const FTavroDialogSpec& Spec, const FString& Theme, TFunction<void(FName)> OnAnswer)
	: AnswerState(MakeAnswerState(MoveTemp(OnAnswer)))
{
	// The widget and the countdown hold the answer weakly, so a widget that outlives the screen
	// cannot answer for it.
	const TWeakPtr<FZQDialogAnswer> WeakAnswer = AnswerState;
	const bool bTimeout = Spec.TimeoutSeconds > 0.0f;
	TFunction<float()> SecondsGetter;
	if (bTimeout)
	{
		Countdown = MakeShared<FZQDialogCountdown>(Spec.TimeoutSeconds, Spec.TimeoutButton, WeakAnswer);
		// The widget's reading keeps the countdown alive while the widget lives.
		SecondsGetter = [Held = Countdown]() { return Held->GetSecondsLeft(); };
	}
	Dialog = SNew(SZQDialog)
				 .Runtime(Context.Runtime)
				 .ThemeId(Theme)
				 .Spec(Spec)
				 .UserIndex(Context.UserIndex)
				 .bCountdownFromCaller(bTimeout)
				 .CallerSecondsGetter(MoveTemp(SecondsGetter))
				 .OnButton([WeakAnswer](FName ButtonId) {
					 if (const TSharedPtr<FZQDialogAnswer> State = WeakAnswer.Pin())
					 {
						 State->Answer(ButtonId);
					 }
				 });
}

FZQDialogScreen::~FZQDialogScreen()
{
	// The widget goes first because its getter shares the countdown. If something else still holds
	// the widget, the countdown survives too, but its next tick finds the answer gone and stops.
	Dialog.Reset();
	Countdown.Reset();
}

TSharedRef<SWidget> FZQDialogScreen::GetWidget()
{
	return Dialog.ToSharedRef();
}

void FZQDialogScreen::Open()
{
	Dialog->StartOpening();
}

void FZQDialogScreen::Close(TFunction<void()> OnClosed)
{
	Dialog->Close(MoveTemp(OnClosed));
}

bool FZQDialogScreen::HandleBack()
{
	// Once answered, Cancel is not called at all and back is reported as not handled.
	return !AnswerState->bAnswered && Dialog->Cancel();
}

void FZQDialogScreen::FocusForUser(int32 UserIndex)
{
	Dialog->FocusForUser(UserIndex);
}
