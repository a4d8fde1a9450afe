// The UMG setting widgets and the section header: each fills its named controls from the runtime, writes the player's
// changes back with their confirmations, and follows the runtime alone or through its list.
#include "TavroSettingWidget.h"

#include "Blueprint/ZQLibraryContext.h"
#include "Blueprint/ZQLibraryPlayer.h"
#include "Components/Button.h"
#include "Components/CheckBox.h"
#include "Components/ComboBoxString.h"
#include "Components/Slider.h"
#include "Components/TextBlock.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSectionHeaderWidget.h"
#include "TavroSettingsSubsystem.h"
#include "UI/ZQMenuKeys.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQUI.h"
#include "UI/ZQUIWidgets.h"
#include "UI/ZQWidgetSubscription.h"
#include "UMG/ZQRowOwnerLink.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	bool IsLeftKey(const FKey& Key)
	{
		return Key == EKeys::Left || Key == EKeys::Gamepad_DPad_Left || Key == EKeys::Gamepad_LeftStick_Left;
	}

	bool IsRightKey(const FKey& Key)
	{
		return Key == EKeys::Right || Key == EKeys::Gamepad_DPad_Right || Key == EKeys::Gamepad_LeftStick_Right;
	}

	// Sets just the type; the caller fills the field that belongs to it, and the others keep their
	// defaults.
	FTavroSettingsValue MakeValue(ETavroSettingsValueType Type)
	{
		FTavroSettingsValue Value;
		Value.Type = Type;
		return Value;
	}

	// Texts are the same for a row when they show the same characters.
	bool IsSameText(const FText& A, const FText& B)
	{
		// IdenticalTo settles texts that share their data cheaply. Texts built anew each time fail
		// it although they read the same, so the characters are compared next.
		return A.IdenticalTo(B) || A.ToString().Equals(B.ToString(), ESearchCase::CaseSensitive);
	}

	// The == of FString ignores case, which would hide a change from "High" to "high"; hence the
	// explicit case-sensitive compare.
	bool IsSameString(const FString& A, const FString& B)
	{
		return A.Equals(B, ESearchCase::CaseSensitive);
	}

	// Every field of the two descriptions, as OnRefresh would receive them.
	bool IsSameInfo(const FTavroSettingInfo& A, const FTavroSettingInfo& B)
	{
		// Flags and numbers come first because they are cheaper than texts. A field added to
		// FTavroSettingInfo has to be compared here too, or a row whose new field alone changed
		// would pass as up to date.
		const bool bSameFlags = A.Kind == B.Kind && A.Scope == B.Scope && A.ApplyMode == B.ApplyMode && A.bAdvanced == B.bAdvanced && A.bVisible == B.bVisible &&
			A.bEnabled == B.bEnabled && A.bChanged == B.bChanged && A.bPending == B.bPending && A.bRestartRequired == B.bRestartRequired &&
			A.bPerPlayer == B.bPerPlayer && A.bSetByOtherPlayer == B.bSetByOtherPlayer && A.CostGpu == B.CostGpu && A.CostVram == B.CostVram && A.CostCpu == B.CostCpu;
		const bool bSameNumbers = A.Min == B.Min && A.Max == B.Max && A.Step == B.Step;
		const bool bSameValue = A.Value.Type == B.Value.Type && A.Value.Bool == B.Value.Bool && A.Value.Number == B.Value.Number && IsSameString(A.Value.String, B.Value.String);
		// The equal option count is also what allows the loop below to index both arrays with one
		// index.
		if (!bSameFlags || !bSameNumbers || !bSameValue || A.Options.Num() != B.Options.Num())
		{
			return false;
		}
		if (!IsSameString(A.Id, B.Id) || !IsSameString(A.PageId, B.PageId) || !IsSameString(A.SectionId, B.SectionId) || !IsSameString(A.Format, B.Format))
		{
			return false;
		}
		if (!IsSameText(A.ValueText, B.ValueText) || !IsSameText(A.Label, B.Label) || !IsSameText(A.Description, B.Description) ||
			!IsSameText(A.DisabledReason, B.DisabledReason))
		{
			return false;
		}
		for (int32 Index = 0; Index < A.Options.Num(); ++Index)
		{
			const FTavroSettingOption& OptionA = A.Options[Index];
			const FTavroSettingOption& OptionB = B.Options[Index];
			if (OptionA.bEnabled != OptionB.bEnabled || !IsSameString(OptionA.Id, OptionB.Id) || !IsSameText(OptionA.Label, OptionB.Label) ||
				!IsSameText(OptionA.DisabledReason, OptionB.DisabledReason))
			{
				return false;
			}
		}
		return true;
	}
}

// ---- The base ----

FTavroSettingInfo UTavroSettingWidget::GetInfo() const
{
	// Without a started runtime or a setting of this id the result is a default description. Its
	// empty Id is the mark that other methods test before they trust the rest.
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	const zq::Setting* Setting = Runtime ? Runtime->GetModel().FindSetting(ZQText::ToStdString(SettingId)) : nullptr;
	FTavroSettingInfo Info;
	if (!Setting)
	{
		return Info;
	}
	ULocalPlayer* Player = GetWidgetPlayer();
	FZQSettingView View;
	const bool bVisible = ZQUI::BuildRowView(Runtime, SettingId, Player, View);
	return ZQUI::MakeSettingInfo(Info, *Runtime, *Setting, View, bVisible, Player);
}

// Reads the runtime and applies the result in one go. Subclasses extend ApplyInfo, so their
// control is updated by the same call.
void UTavroSettingWidget::Refresh()
{
	ApplyInfo(GetInfo());
}

// Does not redraw by itself: the new value comes back through the subscription or the owning list.
void UTavroSettingWidget::ResetToDefault()
{
	if (FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
	{
		Runtime->ResetSetting(SettingId, GetWidgetPlayer());
	}
}

// The control handlers call Refresh on a false result, which returns a control the player has
// already moved to the value still held.
bool UTavroSettingWidget::SetValue(const FTavroSettingsValue& Value)
{
	return ZQUI::SetValueWithConfirmation(UTavroSettingsSubsystem::GetStartedRuntime(), SettingId, Value, GetWidgetPlayer());
}

// Just the sign of Direction counts: -3 steps by -1, while 5 and also 0 step by 1.
void UTavroSettingWidget::Step(int32 Direction)
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	if (!Runtime)
	{
		return;
	}
	ULocalPlayer* Player = GetWidgetPlayer();
	Runtime->StepSettingValue(SettingId, Direction < 0 ? -1 : 1, false, Player);
	const zq::Setting* Setting = Runtime->GetModel().FindSetting(ZQText::ToStdString(SettingId));
	// The dialog opens when this setting needs confirming and the runtime is really waiting for
	// one; a step that left nothing to confirm opens none.
	if (Setting && Setting->applyMode == zq::ApplyMode::Confirm && Runtime->GetDisplayConfirmation().bWaiting)
	{
		ZQUI::ShowKeepDisplayDialog(Runtime, Player);
	}
}

// The description is remembered first, because key handling, Activate and IsShowing all work from
// AppliedInfo rather than asking the runtime again.
void UTavroSettingWidget::ApplyInfo(const FTavroSettingInfo& InInfo)
{
	AppliedInfo = InInfo;
	// An empty Id means the setting was not found, which says nothing about visibility, so the
	// widget is left as it is.
	if (bCollapseWhenHidden && !InInfo.Id.IsEmpty())
	{
		// The earlier visibility is saved once, at the moment of hiding: a SelfHitTestInvisible
		// widget collapses and later returns as SelfHitTestInvisible. A widget the game had
		// already collapsed is not recorded, so it is not shown again from here.
		if (!InInfo.bVisible && !bHiddenByInfo && GetVisibility() != ESlateVisibility::Collapsed)
		{
			VisibilityToRestore = GetVisibility();
			bHiddenByInfo = true;
			SetVisibility(ESlateVisibility::Collapsed);
		}
		else if (InInfo.bVisible && bHiddenByInfo)
		{
			bHiddenByInfo = false;
			SetVisibility(VisibilityToRestore);
		}
	}
	if (LabelText)
	{
		LabelText->SetText(InInfo.Label);
	}
	if (ValueText)
	{
		ValueText->SetText(InInfo.ValueText);
	}
	if (DescriptionText)
	{
		DescriptionText->SetText(InInfo.Description);
	}
	if (ReasonText)
	{
		// Emptied while the setting is enabled, so that an old reason does not stay on screen.
		ReasonText->SetText(InInfo.bEnabled ? FText() : InInfo.DisabledReason);
	}
	// Called after the named controls are set, so a project's handler may override what they show.
	OnRefresh(InInfo);
}

// Tells whether applying this description would change nothing. It is false until a real
// description has been applied; subclasses also check that the player has not moved their control
// away from it.
bool UTavroSettingWidget::IsShowing(const FTavroSettingInfo& InInfo) const
{
	return !AppliedInfo.Id.IsEmpty() && IsSameInfo(AppliedInfo, InInfo);
}

UWidget* UTavroSettingWidget::GetFocusTarget() const
{
	return nullptr;
}

// Works from the description last applied: a toggle is set to the opposite of what is on screen, a
// choice moves one option on, a button runs its action. A slider has no single action, so nothing
// happens.
void UTavroSettingWidget::Activate()
{
	switch (AppliedInfo.Kind)
	{
	case ETavroSettingKind::Toggle:
	{
		FTavroSettingsValue Value = MakeValue(ETavroSettingsValueType::Bool);
		Value.Bool = !AppliedInfo.Value.Bool;
		SetValue(Value);
		break;
	}
	case ETavroSettingKind::Choice:
		Step(1);
		break;
	case ETavroSettingKind::Button:
		ZQUI::RunActionWithConfirmation(ZQLibrary::GetRuntime().Get(), SettingId, GetWidgetPlayer());
		break;
	default:
		break;
	}
}

void UTavroSettingWidget::SetOwnerLink(const TSharedPtr<FZQRowOwnerLink>& InLink)
{
	OwnerLink = InLink;
}

// The link may outlive its list, so holding one is not enough; the list behind it must still be
// alive.
bool UTavroSettingWidget::HasOwnerList() const
{
	return OwnerLink && OwnerLink->IsAlive();
}

void UTavroSettingWidget::ApplyStyle()
{
	const TSharedPtr<FZQMenuSkin> Skin = bUseStyle ? ZQUI::GetWidgetSkin() : nullptr;
	if (!Skin)
	{
		return;
	}
	ZQUI::ApplyTextStyle(LabelText, *Skin, FName(TEXT("row.label")));
	ZQUI::ApplyTextStyle(ValueText, *Skin, FName(TEXT("row.value")));
	ZQUI::ApplyTextStyle(DescriptionText, *Skin, FName(TEXT("detail.body")));
	ZQUI::ApplyTextStyle(ReasonText, *Skin, FName(TEXT("detail.reason")));
}

void UTavroSettingWidget::NativePreConstruct()
{
	Super::NativePreConstruct();
	ApplyStyle();
}

// Chooses between two ways of staying current. A row with a living list relies on that list, while
// any other widget subscribes to the runtime itself. Both at once would refresh the row twice per
// change.
void UTavroSettingWidget::NativeConstruct()
{
	Super::NativeConstruct();
	if (HasOwnerList())
	{
		// A list row: the list applied its info when it built it and keeps it up to date.
		if (!AppliedInfo.Id.IsEmpty())
		{
			ApplyInfo(AppliedInfo);
		}
		return;
	}
	// A link to a dead list is dropped, so the widget goes on as one placed by hand.
	OwnerLink.Reset();
	// Without a started runtime no subscription is made, and the Refresh below applies an empty
	// description.
	if (const TSharedPtr<FZQRuntime> Runtime = UTavroSettingsSubsystem::GetStartedRuntime() ? ZQLibrary::GetRuntime() : nullptr)
	{
		Subscription = MakeShared<FZQWidgetSubscription>();
		const TWeakObjectPtr<UTavroSettingWidget> WeakThis(this);
		// Bound for the widget's player at this moment; a player assigned later takes effect when
		// the widget is constructed again.
		Subscription->Bind(Runtime, GetWidgetPlayer(), [WeakThis](uint8 Reason, const FString&) {
			if (UTavroSettingWidget* This = WeakThis.Get())
			{
				// A reload may have switched the style.
				if (Reason == FZQWidgetSubscription::Reload)
				{
					This->ApplyStyle();
				}
				// Refreshes for each reason and without comparing the setting id, since another
				// setting's change can alter whether this one is enabled or visible.
				This->Refresh();
			}
		});
	}
	Refresh();
}

// Stops the callbacks while the widget is off screen. NativeConstruct subscribes again and
// refreshes, which catches up on changes made in between.
void UTavroSettingWidget::NativeDestruct()
{
	if (Subscription)
	{
		Subscription->Unbind();
		Subscription.Reset();
	}
	Super::NativeDestruct();
}

// Lets the owning list follow the focus, whether it came from keys, gamepad or mouse. A widget
// outside a list reports to nobody.
void UTavroSettingWidget::NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnAddedToFocusPath(InFocusEvent);
	if (HasOwnerList() && !SettingId.IsEmpty() && OwnerLink->OnRowFocused)
	{
		OwnerLink->OnRowFocused(SettingId);
	}
}

// A widget without a known or enabled setting leaves the key to the parent class, so navigation
// passes over it as usual.
FReply UTavroSettingWidget::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	if (AppliedInfo.Id.IsEmpty() || !AppliedInfo.bEnabled)
	{
		return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
	}
	const FKey Key = InKeyEvent.GetKey();
	const bool bLeft = IsLeftKey(Key);
	const bool bRight = IsRightKey(Key);
	const ETavroSettingKind Kind = AppliedInfo.Kind;
	if ((bLeft || bRight) && Kind == ETavroSettingKind::Toggle)
	{
		// Left means off and right means on. Pressing right on a toggle that is already on writes
		// nothing, but the key still counts as handled, so it does not move the focus sideways.
		if (!InKeyEvent.IsRepeat() && bRight != AppliedInfo.Value.Bool)
		{
			FTavroSettingsValue Value = MakeValue(ETavroSettingsValueType::Bool);
			Value.Bool = bRight;
			SetValue(Value);
		}
		return FReply::Handled();
	}
	if ((bLeft || bRight) && (Kind == ETavroSettingKind::Slider || Kind == ETavroSettingKind::Choice))
	{
		// Repeats are let through here, so holding the key keeps stepping.
		Step(bLeft ? -1 : 1);
		return FReply::Handled();
	}
	// Repeats are left out, or holding the accept key would flip a toggle back and forth. Sliders
	// and info rows have nothing to activate and pass the key on.
	if (Kind != ETavroSettingKind::Slider && Kind != ETavroSettingKind::Info && !InKeyEvent.IsRepeat() && ZQKeys::IsAcceptKey(InKeyEvent))
	{
		Activate();
		return FReply::Handled();
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

ULocalPlayer* UTavroSettingWidget::GetWidgetPlayer() const
{
	return ZQLibrary::FindLocalPlayer(this);
}

// ---- Toggle ----

void UTavroToggleSettingWidget::NativeConstruct()
{
	// The handler is added uniquely because the widget may be constructed more than once. The base
	// then fills the control.
	if (CheckBox)
	{
		CheckBox->OnCheckStateChanged.AddUniqueDynamic(this, &UTavroToggleSettingWidget::HandleCheckStateChanged);
	}
	Super::NativeConstruct();
}

void UTavroToggleSettingWidget::ApplyInfo(const FTavroSettingInfo& InInfo)
{
	if (CheckBox)
	{
		// Setting the state from code does not raise OnCheckStateChanged, so no guard is needed as
		// there is for the slider.
		CheckBox->SetIsChecked(InInfo.Value.Bool);
		CheckBox->SetIsEnabled(InInfo.bEnabled);
	}
	Super::ApplyInfo(InInfo);
}

bool UTavroToggleSettingWidget::IsShowing(const FTavroSettingInfo& InInfo) const
{
	// The box flips at the click, before the runtime has settled the value. Comparing it catches a
	// box that differs from a description that itself has not changed.
	return Super::IsShowing(InInfo) && (!CheckBox || CheckBox->IsChecked() == InInfo.Value.Bool);
}

UWidget* UTavroToggleSettingWidget::GetFocusTarget() const
{
	return CheckBox;
}

void UTavroToggleSettingWidget::HandleCheckStateChanged(bool bIsChecked)
{
	FTavroSettingsValue Value = MakeValue(ETavroSettingsValueType::Bool);
	Value.Bool = bIsChecked;
	// A refused change leaves the box flipped, so it is set back from the runtime.
	if (!SetValue(Value))
	{
		Refresh();
	}
}

// ---- Slider ----

void UTavroSliderSettingWidget::NativeConstruct()
{
	if (Slider)
	{
		Slider->OnValueChanged.AddUniqueDynamic(this, &UTavroSliderSettingWidget::HandleSliderValueChanged);
	}
	Super::NativeConstruct();
}

void UTavroSliderSettingWidget::ApplyInfo(const FTavroSettingInfo& InInfo)
{
	if (Slider)
	{
		// Setting range or value can raise OnValueChanged. The guard makes the handler ignore
		// that, or each refresh would write the value back to the runtime. It restores the flag
		// when the block ends.
		TGuardValue<bool> Syncing(bSyncing, true);
		Slider->SetMinValue(float(InInfo.Min));
		Slider->SetMaxValue(float(InInfo.Max));
		// Without a step of its own the slider moves by a twentieth of its range: 0 to 200 gives a
		// step of 10.
		Slider->SetStepSize(InInfo.Step > 0.0 ? float(InInfo.Step) : float((InInfo.Max - InInfo.Min) * 0.05));
		Slider->SetValue(float(InInfo.Value.Number));
		Slider->SetIsEnabled(InInfo.bEnabled);
		// Read back from the slider instead of taken from the description, because converting the
		// number to float can change it. IsShowing compares exactly and needs what the slider
		// really holds.
		AppliedSliderValue = Slider->GetValue();
	}
	Super::ApplyInfo(InInfo);
}

bool UTavroSliderSettingWidget::IsShowing(const FTavroSettingInfo& InInfo) const
{
	// A drag that the runtime settled on the value it already held leaves the slider moved.
	return Super::IsShowing(InInfo) && (!Slider || Slider->GetValue() == AppliedSliderValue);
}

UWidget* UTavroSliderSettingWidget::GetFocusTarget() const
{
	return Slider;
}

void UTavroSliderSettingWidget::HandleSliderValueChanged(float NewValue)
{
	// The value came from ApplyInfo, not from the player.
	if (bSyncing)
	{
		return;
	}
	FTavroSettingsValue Value = MakeValue(ETavroSettingsValueType::Number);
	Value.Number = NewValue;
	if (!SetValue(Value))
	{
		Refresh();
	}
}

// ---- Choice ----

void UTavroChoiceSettingWidget::NativeConstruct()
{
	if (PrevButton)
	{
		PrevButton->OnClicked.AddUniqueDynamic(this, &UTavroChoiceSettingWidget::HandlePrevClicked);
	}
	if (NextButton)
	{
		NextButton->OnClicked.AddUniqueDynamic(this, &UTavroChoiceSettingWidget::HandleNextClicked);
	}
	if (ComboBox)
	{
		ComboBox->OnSelectionChanged.AddUniqueDynamic(this, &UTavroChoiceSettingWidget::HandleComboSelectionChanged);
	}
	Super::NativeConstruct();
}

// The arrows need at least two enabled options, since with one there is nowhere to step. The combo
// box is then matched to the options, and the base fills the texts.
void UTavroChoiceSettingWidget::ApplyInfo(const FTavroSettingInfo& InInfo)
{
	int32 Enabled = 0;
	for (const FTavroSettingOption& Option : InInfo.Options)
	{
		Enabled += Option.bEnabled ? 1 : 0;
	}
	const bool bArrows = InInfo.bEnabled && Enabled > 1;
	if (PrevButton)
	{
		PrevButton->SetIsEnabled(bArrows);
	}
	if (NextButton)
	{
		NextButton->SetIsEnabled(bArrows);
	}
	if (ComboBox)
	{
		// Disabled options are left out, except the one the setting holds.
		TArray<FString> Ids;
		TArray<FString> Labels;
		int32 Current = INDEX_NONE;
		for (const FTavroSettingOption& Option : InInfo.Options)
		{
			const bool bCurrent = Option.Id.Equals(InInfo.Value.String, ESearchCase::CaseSensitive);
			if (!Option.bEnabled && !bCurrent)
			{
				continue;
			}
			if (bCurrent && Current == INDEX_NONE)
			{
				// The position in the filtered list, not in Options. With low enabled, medium
				// disabled and high current, the list is low, high and Current is 1, not 2.
				Current = Ids.Num();
			}
			Ids.Add(Option.Id);
			Labels.Add(Option.Label.ToString());
		}
		// The list is rebuilt only when its ids or labels differ, because clearing it also drops
		// the selection and would disturb an open list at each refresh. Both counts are checked
		// first, so the loop stays within both lists.
		bool bSame = Ids.Num() == OptionIds.Num() && Labels.Num() == ComboBox->GetOptionCount();
		for (int32 Index = 0; bSame && Index < Ids.Num(); ++Index)
		{
			bSame = Ids[Index].Equals(OptionIds[Index], ESearchCase::IgnoreCase) && Labels[Index].Equals(ComboBox->GetOptionAtIndex(Index), ESearchCase::IgnoreCase);
		}
		if (!bSame)
		{
			ComboBox->ClearOptions();
			for (const FString& Label : Labels)
			{
				ComboBox->AddOption(Label);
			}
			// OptionIds must stay parallel to the combo box entries: the selection handler turns
			// an entry's index into the id at the same index.
			OptionIds = MoveTemp(Ids);
		}
		// If no option matches the value, the selection stays as it is.
		if (Current != INDEX_NONE && ComboBox->GetSelectedIndex() != Current)
		{
			ComboBox->SetSelectedIndex(Current);
		}
		ComboBox->SetIsEnabled(InInfo.bEnabled);
		// Read back, so that it also holds for a value without a matching option. IsShowing later
		// compares the selection with it to notice one the player has moved.
		AppliedComboIndex = ComboBox->GetSelectedIndex();
	}
	Super::ApplyInfo(InInfo);
}

bool UTavroChoiceSettingWidget::IsShowing(const FTavroSettingInfo& InInfo) const
{
	return Super::IsShowing(InInfo) && (!ComboBox || ComboBox->GetSelectedIndex() == AppliedComboIndex);
}

// The combo box comes first, then the next button, then the previous one. With none of them in the
// layout the result is null.
UWidget* UTavroChoiceSettingWidget::GetFocusTarget() const
{
	if (ComboBox)
	{
		return ComboBox;
	}
	return NextButton ? static_cast<UWidget*>(NextButton) : static_cast<UWidget*>(PrevButton);
}

void UTavroChoiceSettingWidget::HandleComboSelectionChanged(FString /*SelectedItem*/, ESelectInfo::Type SelectionType)
{
	// Direct means the selection was set from code, as ApplyInfo does. Treating it as a choice by
	// the player would write the value back during a refresh.
	if (SelectionType == ESelectInfo::Direct || !ComboBox)
	{
		return;
	}
	const int32 Index = ComboBox->GetSelectedIndex();
	// Covers an empty selection, whose index is -1, as well as an index beyond the stored ids.
	if (!OptionIds.IsValidIndex(Index))
	{
		return;
	}
	FTavroSettingsValue Value = MakeValue(ETavroSettingsValueType::String);
	Value.String = OptionIds[Index];
	if (!SetValue(Value))
	{
		Refresh();
	}
}

void UTavroChoiceSettingWidget::HandleNextClicked()
{
	Step(1);
}

void UTavroChoiceSettingWidget::HandlePrevClicked()
{
	Step(-1);
}

// ---- Action ----

void UTavroActionSettingWidget::NativeConstruct()
{
	if (Button)
	{
		Button->OnClicked.AddUniqueDynamic(this, &UTavroActionSettingWidget::HandleButtonClicked);
	}
	Super::NativeConstruct();
}

void UTavroActionSettingWidget::ApplyInfo(const FTavroSettingInfo& InInfo)
{
	if (Button)
	{
		Button->SetIsEnabled(InInfo.bEnabled);
	}
	Super::ApplyInfo(InInfo);
}

UWidget* UTavroActionSettingWidget::GetFocusTarget() const
{
	return Button;
}

// Replaces the base version so that the accept key takes the same path as a click, including
// opening a page in the owning list.
void UTavroActionSettingWidget::Activate()
{
	RunAction();
}

void UTavroActionSettingWidget::RunAction()
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	if (!Runtime)
	{
		return;
	}
	// Outside a list no page opens; the link holds the list weakly.
	const TSharedPtr<FZQRowOwnerLink> Link = OwnerLink;
	// The callback owns a reference to the link and not to this widget, so it still works if the
	// row is rebuilt while a confirmation is open. The list may close in that time too, hence the
	// check when it runs.
	ZQUI::RunActionWithConfirmation(Runtime, SettingId, GetWidgetPlayer(), [Link](const FString& PageId) {
		if (Link && Link->IsAlive() && Link->OnOpenPage)
		{
			Link->OnOpenPage(PageId);
		}
	});
}

void UTavroActionSettingWidget::HandleButtonClicked()
{
	RunAction();
}

// ---- Section header ----

void UTavroSectionHeaderWidget::SetSection(const FTavroSectionInfo& Section)
{
	// The header holds no subscription, so whoever owns it must call this again when the section's
	// label changes.
	if (LabelText)
	{
		LabelText->SetText(Section.Label);
	}
	OnSection(Section);
}

void UTavroSectionHeaderWidget::ApplyStyle()
{
	// The style is read at this moment; after a reload the header keeps the old one until this
	// runs again.
	if (const TSharedPtr<FZQMenuSkin> Skin = bUseStyle ? ZQUI::GetWidgetSkin() : nullptr)
	{
		ZQUI::ApplyTextStyle(LabelText, *Skin, FName(TEXT("section")));
	}
}

void UTavroSectionHeaderWidget::NativePreConstruct()
{
	Super::NativePreConstruct();
	ApplyStyle();
}
