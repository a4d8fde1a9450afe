// A dialog of the dialog queue as a screen of the player's stack, drawn by the framework's dialog
// widget: the answer given once, and the countdown that answers the timeout button.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Screens/ZQScreen.h"
#include "Templates/Function.h"

class SZQDialog;

// The one answer of a dialog screen.
struct FZQDialogAnswer
{
	TFunction<void(FName)> OnAnswer;
	bool bAnswered = false;

	// Nothing once answered; the callback is moved out before it runs.
	void Answer(FName ButtonId);
};

// Answers the timeout button once the deadline passes; only for a timeout above 0.
class FZQDialogCountdown
{
public:
	FZQDialogCountdown(float TimeoutSeconds, FName InTimeoutButton, TWeakPtr<FZQDialogAnswer> InAnswer, TFunction<void(float)> InOnSecondsLeft = nullptr);
	~FZQDialogCountdown();
	FZQDialogCountdown(const FZQDialogCountdown&) = delete;
	FZQDialogCountdown& operator=(const FZQDialogCountdown&) = delete;

	// One core-ticker step; false once the dialog is answered or gone.
	bool Tick();
	// max(Deadline - now, 0) in platform seconds.
	float GetSecondsLeft() const;

	double Deadline = 0.0;
	FName TimeoutButton;
	// Shared with the ticker callback.
	TSharedRef<int32> LastWholeSeconds;
	TFunction<void(float)> OnSecondsLeft;
	TWeakPtr<FZQDialogAnswer> Answer;

private:
	FTSTicker::FDelegateHandle TickerHandle;
};

class FZQDialogScreen final : public IZQScreen
{
public:
	FZQDialogScreen(const FZQScreenContext& Context, const FTavroDialogSpec& Spec, const FString& Theme, TFunction<void(FName)> OnAnswer);
	~FZQDialogScreen() override;

	ETavroScreen GetKind() const override { return ETavroScreen::Dialog; }
	TSharedRef<SWidget> GetWidget() override;
	void Open() override;
	float GetOpenProgress() const override { return 1.0f; }
	void Close(TFunction<void()> OnClosed) override;
	bool HandleBack() override;
	void FocusForUser(int32 UserIndex) override;
	void CancelPendingFocus() override {}
	bool IsModal() const override { return true; }

	const TSharedPtr<SZQDialog>& GetDialog() const { return Dialog; }
	const TSharedPtr<FZQDialogCountdown>& GetCountdown() const { return Countdown; }
	bool IsAnswered() const { return AnswerState->bAnswered; }

private:
	TSharedRef<FZQDialogAnswer> AnswerState;
	TSharedPtr<FZQDialogCountdown> Countdown;
	TSharedPtr<SZQDialog> Dialog;
};
