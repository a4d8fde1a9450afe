// The base of a project's dialog widget: the dialog it shows and its answer.
#include "TavroDialogWidget.h"

#include "Engine/LocalPlayer.h"
#include "TavroSettingsPlayerSubsystem.h"

void UTavroDialogWidget::Answer(FName ButtonId)
{
	// A copy: the answer closes the screen, which clears the handler.
	if (const TFunction<void(FName)> Handler = AnswerHandler)
	{
		Handler(ButtonId);
		return;
	}
	if (DialogId == INDEX_NONE)
	{
		return;
	}
	const ULocalPlayer* Player = GetOwningLocalPlayer();
	if (UTavroSettingsPlayerSubsystem* Subsystem = Player ? Player->GetSubsystem<UTavroSettingsPlayerSubsystem>() : nullptr)
	{
		Subsystem->FinishDialog(DialogId, ButtonId);
	}
}

int32 UTavroDialogWidget::GetDialogId() const
{
	return DialogId;
}

FTavroDialogSpec UTavroDialogWidget::GetSpec() const
{
	return Spec;
}

void UTavroDialogWidget::Setup(int32 InDialogId, const FTavroDialogSpec& InSpec)
{
	DialogId = InDialogId;
	Spec = InSpec;
}

void UTavroDialogWidget::SetAnswerHandler(TFunction<void(FName)> Handler)
{
	AnswerHandler = MoveTemp(Handler);
}
