// The settings menu's inline modal and dialogs: the questions' state, buttons and texts, the modal
// layer's two text blocks and the menu's own toast stack. Painting the modal, its buttons and the
// dialogs, the dialogs' texts, leaving and the page-reset question arrive with the modals work.
#include "UI/ZQMenuCore.h"

#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "UI/SZQToastStack.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQMenuSkin.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

TSharedRef<SWidget> FZQMenuCore::BuildModalLayer()
{
	return SAssignNew(ModalLayer, SOverlay).Visibility(EVisibility::Collapsed)
		+ SOverlay::Slot().HAlign(HAlign_Center).VAlign(VAlign_Center)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight()
			[
				SAssignNew(ModalTitle, STextBlock)
			]
			+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 16.0f, 0.0f, 0.0f)
			[
				SAssignNew(ModalBody, STextBlock)
			]
		];
}

void FZQMenuCore::OpenInlineModal(uint8 Kind, const FString& RowId)
{
	ModalKind = Kind;
	ModalRowId = RowId;
	ModalButtons.Reset();
	ModalHoveredButton = -1;
	ModalPressedButton = -1;
	bModalPromptPressed = false;
	ModalShownSeconds = -1;
	bNavRepeat = false;
	bAdjustRepeat = false;
	const auto AddButton = [this](const TCHAR* Key, const TCHAR* Default, const TCHAR* Id, bool bPrimary) {
		ModalButtons.Add(FZQModalButton{GetText(Key, Default), FName(Id), bPrimary});
	};
	if (Kind == 1)
	{
		AddButton(TEXT("keep_display"), TEXT("Keep"), TEXT("keep"), true);
		AddButton(TEXT("revert"), TEXT("Revert"), TEXT("revert"), false);
		ModalFocusedButton = 1;
	}
	else if (Kind == 3)
	{
		AddButton(TEXT("swap"), TEXT("Swap"), TEXT("swap"), true);
		AddButton(TEXT("replace"), TEXT("Replace"), TEXT("replace"), false);
		AddButton(TEXT("cancel"), TEXT("Cancel"), TEXT("cancel"), false);
		ModalFocusedButton = 0;
		Sounds.Play(TEXT("error"), 0.6f);
	}
	else
	{
		ModalFocusedButton = -1;
	}
	ModalButtonFocus.SetNumZeroed(ModalButtons.Num());
	if (ModalButtonFocus.IsValidIndex(ModalFocusedButton))
	{
		ModalButtonFocus[ModalFocusedButton] = 1.0f;
	}
	UpdateInlineModalTexts();
}

void FZQMenuCore::UpdateInlineModalTexts()
{
	if (!ModalTitle || !Runtime)
	{
		return;
	}
	const int32 RowIndex = Rows.IndexOfByPredicate([this](const FZQMenuRow& Row) { return Row.Id == ModalRowId; });
	const int32 ViewIndex = RowIndex != INDEX_NONE ? Rows[RowIndex].SettingIndex : INDEX_NONE;
	const FText RowLabel = SettingViews.IsValidIndex(ViewIndex) ? SettingViews[ViewIndex].Label : FText::GetEmpty();
	FText Title;
	FText Body;
	if (ModalKind == 1)
	{
		const FTavroDisplayConfirmation Confirmation = Runtime->GetDisplayConfirmation();
		ModalShownSeconds = FMath::Max(FMath::CeilToInt(Confirmation.SecondsLeft), 0);
		Title = GetText(TEXT("keep_display_question"), TEXT("Keep these display settings?"));
		Body = FText::Format(GetText(TEXT("seconds_left"), TEXT("Reverting in {0} s")), FText::AsNumber(ModalShownSeconds));
	}
	else if (ModalKind == 2 || ModalKind == 3)
	{
		const FZQKeyCapture Capture = Runtime->GetInputService().GetCapture(GetPlayer());
		const bool bPad = Capture.DeviceKind == 1;
		if (ModalKind == 2)
		{
			Title = bPad ? GetText(TEXT("press_button"), TEXT("Press a Button")) : GetText(TEXT("press_key"), TEXT("Press a Key"));
			const FText Hint = FText::Format(
				bPad ? GetText(TEXT("press_button_hint"), TEXT("Choose the new button for {0}.")) : GetText(TEXT("press_key_hint"), TEXT("Choose the new key for {0}.")), RowLabel);
			Body = Capture.Message.IsEmpty() ? Hint : FText::Format(FText::FromString(TEXT("{0}\n{1}")), Hint, Capture.Message);
		}
		else
		{
			TArray<FString> Labels;
			for (const FZQKeyConflict& Conflict : Capture.Conflicts)
			{
				Labels.Add(Conflict.Label.ToString());
			}
			const uint8 Family = bPad || Capture.CapturedKey.IsGamepadKey() ? GlyphFamily : uint8(5);
			Title = GetText(TEXT("conflict_title"), TEXT("Already in Use"));
			Body = FText::Format(GetText(TEXT("conflict_body"), TEXT("{0} is already used by {1}.")), ZQGlyphs::GetKeyGlyphText(Capture.CapturedKey, Family),
				FText::FromString(FString::Join(Labels, TEXT(", "))));
		}
		ModalCaptureText = Capture.Message.ToString();
	}
	ModalTitle->SetText(Title);
	ModalBody->SetText(Body);
}

void FZQMenuCore::ClearInlineModal()
{
	ModalKind = 0;
	ModalRowId.Reset();
	ModalHoveredButton = -1;
	ModalPressedButton = -1;
}

TSharedRef<SWidget> FZQMenuCore::BuildToastStack()
{
	if (bFixedDesign || bHasPlayer)
	{
		return SNullWidget::NullWidget;
	}
	return SAssignNew(ToastStack, SZQToastStack)
		.Runtime(Runtime)
		.ThemeId(ThemeId)
		.SafeArea(BindAttribute<FMargin>([](const FZQMenuCore& Core) { return Core.bFullScreen ? Core.Screen.SafeMargin : FMargin(); }, FMargin()));
}

void FZQMenuCore::OpenDialog(uint8 Kind, const FString& RowId, const FString& ActionId)
{
	if (DialogKind != 0 || Kind == 0)
	{
		return;
	}
	DialogKind = Kind;
	DialogRowId = RowId;
	DialogActionId = ActionId;
	++DialogSerial;
}

void FZQMenuCore::HandleDialogAnswer(int32 /*Serial*/, FName /*ButtonId*/)
{
}

void FZQMenuCore::CloseModal()
{
}

void FZQMenuCore::DismissDialog()
{
	if (DialogKind == 0)
	{
		return;
	}
	const int32 ScreenDialogId = DialogScreenId;
	DialogKind = 0;
	DialogScreenId = -1;
	DialogRowId.Reset();
	DialogActionId.Reset();
	++DialogSerial;
	CloseModal();
	ULocalPlayer* const LivePlayer = GetPlayer();
	if (ScreenDialogId >= 0 && LivePlayer)
	{
		if (UTavroSettingsPlayerSubsystem* Screens = UTavroSettingsPlayerSubsystem::Get(LivePlayer))
		{
			Screens->CloseDialog(ScreenDialogId);
		}
	}
}

FTavroDialogSpec FZQMenuCore::GetDialogTexts(uint8 /*Kind*/, const FString& /*RowId*/) const
{
	return FTavroDialogSpec();
}

void FZQMenuCore::AskResetPage()
{
}

void FZQMenuCore::LeaveOrClose()
{
}

bool FZQMenuCore::ShouldShowInfoPrompt() const
{
	return false;
}
