// The settings menu's actions, where keys, the stick, the pointer and the prompts end: moving the
// focus, stepping a value, confirming a row, switching pages, going back, applying pending values,
// resetting the page and the inline modal's buttons. Each asks the runtime or the input service and
// plays its sound; a refused change shakes its row.
#include "UI/ZQMenuCore.h"

#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQStyleKey.h"
#include "ZQModel.h"
#include "ZQStore.h"
#include "ZQText.h"

namespace
{
	// A slider's value on its step grid from the range's minimum, within the range.
	double SnapSliderToStep(double Value, double Min, double Max, double Step)
	{
		const double Clamped = FMath::Clamp(Value, Min, Max);
		// Adding 0.5 before the floor rounds to the nearest grid point, halves upward. The outer
		// clamp is needed because that point can lie past the range: with Min 0, Max 1 and Step
		// 0.4, a value of 1.0 gives 2.5 + 0.5 = 3 steps, so 1.2, which is cut back to 1.0. Step
		// must be above zero, which AdjustValue checks before it calls.
		return FMath::Clamp(FMath::FloorToDouble((Clamped - Min) / Step + 0.5) * Step + Min, Min, Max);
	}
}

// Action picks the move: 1 and 2 go one row up or down, 3 and 4 step the focused row's value down
// or up, 5 and 6 go a page up or down, 7 and 8 jump to the first or last focusable row. Other
// codes do nothing.
void FZQMenuCore::MoveFocus(uint8 Action, bool bRepeat)
{
	// Wrapping needs both the style flag and a fresh press, so a held key stops at the end of the
	// list instead of cycling.
	const bool bWrap = Skin->GetStyleBool(FZQStyleParts::Get().List, "wrap", false) && !bRepeat;
	const float Volume = bRepeat ? 0.5f : 1.0f;
	switch (Action)
	{
	case 1:
	case 2:
	{
		const int32 Target = NextFocusableRow(FocusedRow, Action == 1 ? -1 : 1, bWrap);
		if (Target != -1 && Target != FocusedRow)
		{
			FocusRow(Target, false, true, bRepeat, true);
		}
		break;
	}
	case 3:
	case 4:
		AdjustValue(FocusedRow, Action == 3 ? -1 : 1, bRepeat);
		break;
	case 5:
	case 6:
	{
		if (Rows.IsEmpty())
		{
			break;
		}
		// A page moves one row less than fit in the list, halved (two pitches or less move one).
		int32 Steps = int32(FMath::RoundHalfToEven(2.0f * GetListViewportHeight() / FMath::Max(Layout.RowGap + Layout.RowHeight, 1.0f) - 0.5f));
		// Steps holds twice the number of row pitches that fit, rounded down. A 570 unit viewport
		// with a pitch of 60 gives 19 - 0.5 = 18.5, which rounds to the even 18, so the move is 18
		// / 2 - 1 = 8 rows and one row of context stays in view.
		Steps = Steps < 4 ? 1 : Steps / 2 - 1;
		int32 Target = FocusedRow;
		for (int32 Each = 0; Each < Steps; ++Each)
		{
			// Each step skips rows that can't take focus and doesn't wrap. When the list ends
			// early, Target keeps the last row reached, so a page move near the end still lands on
			// the final focusable row.
			const int32 Next = NextFocusableRow(Target, Action == 5 ? -1 : 1, false);
			if (Next == -1 || Next == Target)
			{
				break;
			}
			Target = Next;
		}
		if (Target != FocusedRow && Rows.IsValidIndex(Target) && Rows[Target].IsFocusable())
		{
			FocusedRow = Target;
			FocusedRowId = Rows[Target].Id;
			// With no viewport height there is nothing to measure a scroll target against, so the
			// old target stays.
			if (GetListViewportHeight() > 0.0f)
			{
				Scroll.target = ScrollTargetForRow(Target);
			}
			RefreshDetailPane(false);
			Sounds.Play(TEXT("move"), Volume);
		}
		break;
	}
	case 7:
	case 8:
	{
		int32 Target = -1;
		if (Action == 7)
		{
			Target = FirstFocusableRow();
		}
		else
		{
			for (int32 Index = Rows.Num() - 1; Index >= 0 && Target == -1; --Index)
			{
				Target = Rows[Index].IsFocusable() ? Index : -1;
			}
		}
		if (Target == -1)
		{
			break;
		}
		const int32 Previous = FocusedRow;
		FocusedRow = Target;
		FocusedRowId = Rows[Target].Id;
		// The scroll target is set even when the focus is already on this row, which brings the
		// list back if it was scrolled away. Only the detail refresh and the sound depend on a
		// real change.
		if (GetListViewportHeight() > 0.0f)
		{
			Scroll.target = ScrollTargetForRow(Target);
		}
		if (Target != Previous)
		{
			RefreshDetailPane(false);
			Sounds.Play(TEXT("move"), 1.0f);
		}
		break;
	}
	default:
		break;
	}
}

// Walks from the selected option in Step's direction to the next one that is enabled and not a
// fallback, and returns -1 if there is none. With bWrap and a step of one, the last try comes back
// to the selected option itself, so callers also compare the result with SelectedIndex.
int32 FZQMenuCore::NextSelectableOption(const FZQSettingView& View, int32 Step, bool bWrap) const
{
	const int32 Count = View.Options.Num();
	if (Count == 0)
	{
		return -1;
	}
	// With nothing selected the walk starts just outside the list: forward from -1 so that index 0
	// is tried first, backward from Count so that the last option is.
	int32 Index = View.SelectedIndex >= 0 ? View.SelectedIndex : (Step < 1 ? Count : -1);
	for (int32 Tries = 0; Tries < Count; ++Tries)
	{
		Index += Step;
		if (Index < 0 || Index >= Count)
		{
			if (!bWrap)
			{
				return -1;
			}
			// The remainder of a negative number is negative in C++, so Count is added and the
			// remainder taken again: with 4 options, -1 becomes -1 + 4 = 3.
			Index = ((Index % Count) + Count) % Count;
		}
		const FZQOptionView& Option = View.Options[Index];
		if (Option.bEnabled && !Option.bFallback)
		{
			return Index;
		}
	}
	return -1;
}

// Steps a setting row by its kind: 0 is a toggle, 1 a slider, 2 an option list and 5 a key
// binding, where the step moves the selected slot and leaves the setting alone. Kinds 3 and 4 have
// no value to step here.
void FZQMenuCore::AdjustValue(int32 RowIndex, int32 Step, bool bRepeat)
{
	if (!Runtime || !Rows.IsValidIndex(RowIndex) || Rows[RowIndex].Kind != EZQMenuRowKind::Setting || !SettingViews.IsValidIndex(Rows[RowIndex].SettingIndex))
	{
		return;
	}
	// The runtime's events may rebuild the views and rows during a request: the copy stays.
	const FZQSettingView View = SettingViews[Rows[RowIndex].SettingIndex];
	ULocalPlayer* const LivePlayer = GetPlayer();
	if (View.Kind == 5)
	{
		FZQValueState& State = FindOrAddValueState(Rows[RowIndex].Id);
		const int32 Columns = CurrentPage.bBindings ? CurrentPage.Slots : 1;
		// The last slot covers the longest of the current keys, the default keys and the page's
		// columns. One key, two defaults and three columns give 3 - 1 = 2. The inner maximum with
		// 1 keeps the clamp's upper bound from going below zero.
		const int32 Last = FMath::Max(FMath::Max(View.Keys.Num(), View.DefaultKeys.Num()), FMath::Max(Columns, 1)) - 1;
		const int32 Slot = FMath::Clamp(State.SelectedSlot + Step, 0, Last);
		if (Slot != State.SelectedSlot)
		{
			State.SelectedSlot = Slot;
			State.SlotSpring.target = float(Slot);
			Sounds.Play(TEXT("move"), bRepeat ? 0.4f : 0.7f);
		}
		return;
	}
	if (View.Kind > 2)
	{
		return;
	}
	if (!View.bEnabled || View.bLocked)
	{
		// A held key would shake the row again on each repeat, so only the first press does.
		if (!bRepeat)
		{
			ShakeRow(RowIndex);
		}
		return;
	}
	const int32 Direction = Step < 0 ? -1 : 1;
	// Shared by all three value kinds. Results 1 and 2 play the sound and 3 shakes the row; any
	// other result is silent. The row is looked up again from the view because RowIndex may be
	// stale once the runtime has rebuilt the rows.
	const auto Request = [this, &View, LivePlayer, bRepeat](const zq::Value& Value, int32 NoteDirection, const TCHAR* Sound) {
		NoteValueChange(View, NoteDirection);
		const int32 Result = Runtime->SetSettingValue(View.Id, Value, false, LivePlayer);
		if (Result == 1 || Result == 2)
		{
			Sounds.Play(Sound, bRepeat ? 0.5f : 1.0f);
		}
		else if (Result == 3)
		{
			ShakeRow(FindRowForSetting(View));
		}
	};

	if (View.Kind == 1)
	{
		const double Range = View.Max - View.Min;
		// A slider without its own step moves by a twentieth of its range: 0 to 50 steps by 2.5.
		const double StepSize = View.Step > 0.0 ? View.Step : Range * 0.05;
		// Written as a negated comparison so that NaN is turned away too, along with an empty
		// range.
		if (!(StepSize > 0.0) || !FMath::IsFinite(StepSize))
		{
			return;
		}
		// A whole-number slider keeps only the whole points of its grid: a step that coerces back
		// to the current value takes the next one in its direction, up to the range's end.
		const zq::Setting* const Setting = Runtime->GetModel().FindSetting(ZQText::ToStdString(View.Id));
		const zq::Store* const Store = Runtime->FindPlayerStore(LivePlayer) ? Runtime->FindPlayerStore(LivePlayer) : Runtime->GetSharedStore();
		// Enough steps to cross the whole range plus two spare: a range of 10 with steps of 0.25
		// gives 42. The cap keeps a tiny step from overflowing the integer or stalling the loop.
		const int32 MaxSteps = int32(FMath::Min(Range / StepSize + 2.0, 100000.0));
		for (int32 Count = 1; Count <= MaxSteps; ++Count)
		{
			const double Candidate = SnapSliderToStep(View.Value + double(Step) * double(Count) * StepSize, View.Min, View.Max, StepSize);
			double Kept = Candidate;
			if (View.bWholeNumbers && Setting && Store)
			{
				const zq::Value Coerced = zq::StoreOps::CoerceValue(*Store, *Setting, zq::Value::FromNumber(Candidate));
				Kept = Coerced.kind == zq::ValueKind::Number ? Coerced.number : View.Value;
			}
			// The kept value must move in the requested direction by more than a thousandth of a
			// step, so rounding noise doesn't count as a change. At the end of the range the
			// candidate equals the current value, and the check below returns with no request and
			// no sound.
			if ((Kept - View.Value) * Direction > 0.001 * StepSize)
			{
				Request(zq::Value::FromNumber(Kept), Kept > View.Value ? 1 : -1, TEXT("tick"));
				return;
			}
			if (!View.bWholeNumbers || Candidate <= View.Min || Candidate >= View.Max)
			{
				return;
			}
		}
		return;
	}
	if (View.Kind == 2)
	{
		const int32 Index = NextSelectableOption(View, Step, !bRepeat);
		if (Index != -1 && Index != View.SelectedIndex)
		{
			Request(zq::Value::FromString(ZQText::ToStdString(View.Options[Index].Id)), Direction, TEXT("tick"));
		}
		return;
	}
	// The direction names the state: a step up means on, a step down means off. Pressing toward
	// the current state does nothing, and a held key never toggles.
	const bool bOn = Step > 0;
	if (!bRepeat && bOn != View.bValue)
	{
		Request(zq::Value::FromBool(bOn), Direction, bOn ? TEXT("toggle_on") : TEXT("toggle_off"));
	}
}

// Activates a row: an Advanced row folds or unfolds its section, a toggle flips, an option list
// advances with wrap, an action runs or asks first, and a key binding starts a capture.
void FZQMenuCore::Confirm(int32 RowIndex, bool bFromPointer)
{
	if (!Runtime || !Rows.IsValidIndex(RowIndex))
	{
		return;
	}
	// A copy, because BuildRows and the runtime's events can replace Rows while this row is still
	// being used.
	const FZQMenuRow Row = Rows[RowIndex];
	FindOrAddValueState(Row.Id).Press = 1.0f;
	ULocalPlayer* const LivePlayer = GetPlayer();
	if (Row.Kind == EZQMenuRowKind::Advanced)
	{
		if (Row.bExpanded)
		{
			ExpandedSections.Remove(Row.SectionId);
		}
		else
		{
			ExpandedSections.Add(Row.SectionId);
		}
		Sounds.Play(TEXT("confirm"), 1.0f);
		BuildRows(true);
		// Folding can shift indexes, so the row is found again by its id. The comparison is
		// case-sensitive because FString's == ignores case.
		const int32 Found = Rows.IndexOfByPredicate([&Row](const FZQMenuRow& Each) { return Each.Id.Equals(Row.Id, ESearchCase::CaseSensitive); });
		if (Found != INDEX_NONE && Rows[Found].IsFocusable())
		{
			const int32 Previous = FocusedRow;
			FocusedRow = Found;
			FocusedRowId = Rows[Found].Id;
			if (GetListViewportHeight() > 0.0f)
			{
				Scroll.target = ScrollTargetForRow(Found);
			}
			if (Found != Previous)
			{
				RefreshDetailPane(false);
			}
		}
		return;
	}
	if (Row.Kind != EZQMenuRowKind::Setting || !SettingViews.IsValidIndex(Row.SettingIndex))
	{
		return;
	}
	const FZQSettingView View = SettingViews[Row.SettingIndex];
	if (View.Kind == 4 || (View.Kind == 1 && !bFromPointer))
	{
		return;
	}
	if (!View.bEnabled || View.bLocked)
	{
		ShakeRow(RowIndex);
		return;
	}
	switch (View.Kind)
	{
	case 0:
	{
		NoteValueChange(View, View.bValue ? -1 : 1);
		const int32 Result = Runtime->SetSettingValue(View.Id, zq::Value::FromBool(!View.bValue), false, LivePlayer);
		if (Result == 1 || Result == 2)
		{
			// View is a copy taken before the request, so bValue is still the old state: if it was
			// on, the setting has just been turned off.
			Sounds.Play(View.bValue ? TEXT("toggle_off") : TEXT("toggle_on"), 1.0f);
		}
		else if (Result == 3)
		{
			ShakeRow(FindRowForSetting(View));
		}
		break;
	}
	case 2:
	{
		const int32 Index = NextSelectableOption(View, 1, true);
		if (Index == -1 || Index == View.SelectedIndex)
		{
			break;
		}
		NoteValueChange(View, 1);
		const int32 Result = Runtime->SetSettingValue(View.Id, zq::Value::FromString(ZQText::ToStdString(View.Options[Index].Id)), false, LivePlayer);
		if (Result == 1 || Result == 2)
		{
			Sounds.Play(TEXT("tick"), 1.0f);
		}
		else if (Result == 3)
		{
			ShakeRow(FindRowForSetting(View));
		}
		break;
	}
	case 3:
		// An action with a confirmation text isn't run here; only the dialog opens.
		if (View.ConfirmText.IsEmpty())
		{
			Runtime->RunAction(View.Id, LivePlayer);
			Sounds.Play(TEXT("confirm"), 1.0f);
			ShowActionResultToast(View.Action);
		}
		else
		{
			OpenDialog(1, View.Id, View.Action);
		}
		break;
	case 5:
	{
		const int32 Columns = CurrentPage.bBindings ? CurrentPage.Slots : 1;
		const int32 Last = FMath::Max(FMath::Max(View.Keys.Num(), View.DefaultKeys.Num()), FMath::Max(Columns, 1)) - 1;
		// The stored slot may date from when the row had more slots, so it is clamped before the
		// capture starts.
		const int32 Slot = FMath::Clamp(FindOrAddValueState(Row.Id).SelectedSlot, 0, Last);
		Runtime->GetInputService().BeginCapture(View.Id, Slot, LivePlayer);
		bCaptureOurs = true;
		Sounds.Play(TEXT("capture"), 1.0f);
		SyncRuntimeRequests();
		break;
	}
	default:
		break;
	}
}

// Keeps a copy of the leaving page, clears the state tied to its rows, then builds the new page
// and focuses its first focusable row. An invalid index or the current page is ignored.
void FZQMenuCore::SwitchPage(int32 PageIndex, int32 Direction)
{
	if (!Runtime || !PageList.Pages.IsValidIndex(PageIndex) || PageIndex == CurrentPageIndex)
	{
		return;
	}
	// The leaving page is painted until the page change ends.
	bPageTransition = true;
	// These copies must come before BuildPageView and BuildRows, which replace the live page.
	OldSettingViews = SettingViews;
	OldRows = Rows;
	OldScroll = Scroll.position;
	PageT = 0.0f;
	// A caller's non-zero Direction wins; otherwise the order of the pages decides, so going from
	// page 3 to page 1 gives -1.
	PageDirection = Direction != 0 ? (Direction < 0 ? -1 : 1) : (PageIndex > CurrentPageIndex ? 1 : -1);

	CurrentPageIndex = PageIndex;
	CurrentPageId = PageList.Pages[PageIndex].Id;
	SetMenuFact(TEXT("menu.last_page"), zq::Value::FromString(ZQText::ToStdString(CurrentPageId)));

	FocusedRow = -1;
	FocusedRowId.Reset();
	HoverRow = -1;
	bAdjustRepeat = false;
	bSliderDrag = false;
	SliderDragRow = -1;
	SliderDragRowId.Reset();
	Scroll = zq::Spring{0.0f, 0.0f, 0.0f};

	CurrentPage = Runtime->BuildPageView(CurrentPageId, GetPlayer());
	BuildRows(false);

	const int32 First = FirstFocusableRow();
	if (First != INDEX_NONE)
	{
		FocusedRow = First;
		FocusedRowId = Rows[First].Id;
	}
	bSnapFocus = true;
	if (GetListViewportHeight() > 0.0f)
	{
		Scroll = zq::Spring{0.0f, 0.0f, 0.0f};
	}
	if (First != INDEX_NONE)
	{
		RefreshDetailPane(false);
	}
	DetailRowId.Reset();
	RefreshDetailPane(true);
	Sounds.Play(TEXT("tab"), 1.0f);
}

// Closes the topmost layer only: the dialog first, then the inline modal, then the menu page
// itself. It returns false only when there is no runtime or the menu is already closing.
bool FZQMenuCore::Back()
{
	if (!Runtime || bClosing)
	{
		return false;
	}
	if (DialogKind != 0)
	{
		ULocalPlayer* const LivePlayer = GetPlayer();
		UTavroSettingsPlayerSubsystem* const Screens = DialogScreenId >= 0 && LivePlayer ? UTavroSettingsPlayerSubsystem::Get(LivePlayer) : nullptr;
		if (Screens)
		{
			Sounds.Play(TEXT("back"), 1.0f);
			Screens->CloseDialog(DialogScreenId);
		}
		else
		{
			// Without a dialog screen to close, backing out is answered as if the Cancel button
			// had been chosen.
			HandleDialogAnswer(DialogSerial, GetDialogTexts(DialogKind, DialogRowId).CancelButton);
		}
	}
	else if (ModalKind != 0)
	{
		BackOutOfInlineModal();
	}
	else
	{
		LeaveOrClose();
	}
	return true;
}

void FZQMenuCore::ApplyPending()
{
	ULocalPlayer* const LivePlayer = GetPlayer();
	if (!Runtime || !Runtime->HasPending(LivePlayer))
	{
		return;
	}
	Runtime->ApplyPending(LivePlayer);
	Sounds.Play(TEXT("apply"), 1.0f);
	ShowToast(GetText(TEXT("toast_saved"), TEXT("Settings applied")), uint8(ETavroToastKind::Success));
}

void FZQMenuCore::ResetPage()
{
	if (!Runtime)
	{
		return;
	}
	ULocalPlayer* const LivePlayer = GetPlayer();
	// The reset's events rebuild the views: the ids to animate are taken first.
	TArray<FString> Ids;
	for (const FZQSettingView& View : SettingViews)
	{
		Ids.Add(View.Id);
	}
	// A bindings page resets all of one device's bindings, 1 for the gamepad and 0 otherwise,
	// instead of going through the runtime's page reset.
	if (CurrentPage.bBindings)
	{
		Runtime->GetInputService().ResetDeviceBindings(CurrentPage.bGamepad ? 1 : 0, LivePlayer);
	}
	else
	{
		Runtime->ResetPage(CurrentPageId, LivePlayer);
	}
	for (const FString& Id : Ids)
	{
		// Each setting on the page is stamped, including those that were already at their default.
		RecentChanges.Add(Id, Now);
	}
	ValueDirection = -1;
	Sounds.Play(TEXT("reset"), 1.0f);
	ShowToast(GetText(TEXT("toast_reset"), TEXT("Defaults restored")), uint8(ETavroToastKind::Success));
}

void FZQMenuCore::PressInlineModalButton(int32 Index)
{
	if (!Runtime || !ModalButtons.IsValidIndex(Index))
	{
		return;
	}
	// Matches the focus array to the buttons. Only added entries are zeroed; existing ones keep
	// their values.
	ModalButtonFocus.SetNumZeroed(ModalButtons.Num());
	ULocalPlayer* const LivePlayer = GetPlayer();
	FZQInputService& Input = Runtime->GetInputService();
	// The id is copied out first, since clearing the modal below may drop the button it came from.
	const FName Id = ModalButtons[Index].Id;
	if (Id == TEXT("keep") || Id == TEXT("revert"))
	{
		const bool bKeep = Id == TEXT("keep");
		if (ModalKind != 0)
		{
			ClearInlineModal();
		}
		if (bKeep)
		{
			Runtime->KeepDisplayChanges();
		}
		else
		{
			Runtime->RevertDisplayChanges();
		}
		Sounds.Play(bKeep ? TEXT("confirm") : TEXT("back"), 1.0f);
	}
	else if (Id == TEXT("swap") || Id == TEXT("replace"))
	{
		Input.ResolveConflict(Id == TEXT("swap") ? 0 : 1, LivePlayer);
		Sounds.Play(TEXT("captured"), 1.0f);
		SyncRuntimeRequests();
	}
	else if (Id == TEXT("cancel"))
	{
		// Modal kinds 2 and 3 belong to a key capture, which has to be cancelled in the input
		// service as well as on screen.
		if (ModalKind == 2 || ModalKind == 3)
		{
			Input.CancelKeyCapture(LivePlayer);
		}
		if (ModalKind != 0)
		{
			ClearInlineModal();
			Sounds.Play(TEXT("back"), 1.0f);
		}
		SyncRuntimeRequests();
	}
}

// Kind 2 cancels the running capture directly. Other modals go through a button, so backing out
// does exactly what pressing it would.
void FZQMenuCore::BackOutOfInlineModal()
{
	if (ModalKind == 2)
	{
		if (Runtime)
		{
			Runtime->GetInputService().CancelKeyCapture(GetPlayer());
		}
		Sounds.Play(TEXT("back"), 1.0f);
		SyncRuntimeRequests();
		return;
	}
	// Revert is looked for before cancel, so backing out of a display change undoes it rather than
	// keeping it.
	int32 Button = ModalButtons.IndexOfByPredicate([](const FZQModalButton& Each) { return Each.Id == TEXT("revert"); });
	if (Button == INDEX_NONE)
	{
		Button = ModalButtons.IndexOfByPredicate([](const FZQModalButton& Each) { return Each.Id == TEXT("cancel"); });
	}
	if (Button != INDEX_NONE)
	{
		PressInlineModalButton(Button);
	}
	else if (ModalKind != 0)
	{
		ClearInlineModal();
		Sounds.Play(TEXT("back"), 1.0f);
	}
}
