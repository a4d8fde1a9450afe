// A dialog of the dialog queue drawn by a project's widget: the screen that hands it the dialog,
// turns its answer into the dialog's one answer and counts its timeout down for it.
#pragma once

#include "CoreMinimal.h"
#include "Screens/ZQDialogScreen.h"
#include "Screens/ZQScreen.h"
#include "TavroSettingsMenuTypes.h"
#include "Templates/UniquePtr.h"
#include "UObject/StrongObjectPtr.h"

class SBox;
class UClass;
class UTavroDialogWidget;

class FZQWidgetDialogScreen final : public IZQScreen
{
public:
	FZQWidgetDialogScreen(UTavroDialogWidget* InWidget, int32 DialogId, const FTavroDialogSpec& InSpec, TFunction<void(FName)> OnAnswer);
	~FZQWidgetDialogScreen() override;
	FZQWidgetDialogScreen(const FZQWidgetDialogScreen&) = delete;
	FZQWidgetDialogScreen& operator=(const FZQWidgetDialogScreen&) = delete;

	ETavroScreen GetKind() const override { return ETavroScreen::Dialog; }
	TSharedRef<SWidget> GetWidget() override;
	// OnDialogShown with the dialog's contents.
	void Open() override;
	float GetOpenProgress() const override { return 1.0f; }
	// Releases the widget and ends at once.
	void Close(TFunction<void()> OnClosed) override;
	// False once answered; else answers the dialog's cancel button.
	bool HandleBack() override;
	void FocusForUser(int32 UserIndex) override;
	void CancelPendingFocus() override {}
	bool IsModal() const override { return true; }

	// Lets go of the project widget: the countdown stops, the box empties, the widget's answer
	// handler is cleared.
	void Release();

	UTavroDialogWidget* GetDialogWidget() const { return Widget.Get(); }
	const FZQDialogCountdown* GetCountdown() const { return Countdown.Get(); }
	bool IsAnswered() const { return AnswerState->bAnswered; }

private:
	TSharedRef<FZQDialogAnswer> AnswerState;
	FTavroDialogSpec Spec;
	TStrongObjectPtr<UTavroDialogWidget> Widget;
	TSharedPtr<SBox> Box;
	TUniquePtr<FZQDialogCountdown> Countdown;
};

namespace ZQScreens
{
	// The project settings' dialog class when usable.
	UClass* FindDialogWidgetClass();
	UTavroDialogWidget* CreateDialogWidget(const FZQScreenContext& Context, UClass* Class);
	// The project's widget screen for a dialog: null without a usable class or when no widget could
	// be made for the player.
	TSharedPtr<IZQScreen> MakeWidgetDialogScreen(const FZQScreenContext& Context, int32 DialogId, const FTavroDialogSpec& Spec, const TFunction<void(FName)>& OnAnswer);
	// Installs MakeWidgetDialogScreen as the stacks' project dialog maker.
	void InstallProjectDialogScreenMaker();
}
