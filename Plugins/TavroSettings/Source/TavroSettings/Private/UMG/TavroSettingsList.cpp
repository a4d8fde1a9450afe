// The settings list: one row widget per row of a page, reused by row id and class across builds,
// chained for keyboard and gamepad navigation, keeping the player's focus on its row, and updated
// in place while the runtime's events leave the page's rows as they were.
#include "TavroSettingsList.h"

#include "Blueprint/WidgetTree.h"
#include "Blueprint/ZQLibraryContext.h"
#include "Blueprint/ZQLibraryPlayer.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/PanelWidget.h"
#include "GameFramework/PlayerController.h"
#include "Runtime/ZQRuntime.h"
#include "TavroKeyBindingWidget.h"
#include "TavroSectionHeaderWidget.h"
#include "TavroSettingWidget.h"
#include "TavroSettingsSubsystem.h"
#include "UI/ZQUI.h"
#include "UI/ZQUIWidgets.h"
#include "UI/ZQWidgetSubscription.h"
#include "UMG/ZQListRows.h"
#include "UMG/ZQRowOwnerLink.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// A row counts as focused when the focus is on the row widget itself or on some control inside
	// it; HasUserFocus alone would miss the inner control.
	bool HasPlayerFocus(const UWidget& Widget, APlayerController* Player)
	{
		return Widget.HasUserFocus(Player) || Widget.HasUserFocusedDescendants(Player);
	}

	// The key-binding cells of a row: the row itself, or the cells of its panel.
	void CollectCells(UWidget* RowWidget, TArray<UTavroKeyBindingWidget*>& OutCells)
	{
		// Looks one level deep: children of the panel that aren't key-binding cells are passed
		// over, and a null row fails both casts and adds nothing.
		if (UTavroKeyBindingWidget* Cell = Cast<UTavroKeyBindingWidget>(RowWidget))
		{
			OutCells.Add(Cell);
		}
		else if (const UPanelWidget* Panel = Cast<UPanelWidget>(RowWidget))
		{
			for (int32 Index = 0; Index < Panel->GetChildrenCount(); ++Index)
			{
				if (UTavroKeyBindingWidget* Child = Cast<UTavroKeyBindingWidget>(Panel->GetChildAt(Index)))
				{
					OutCells.Add(Child);
				}
			}
		}
	}

	// Compares ids by position, so [a, b] against [b, a] counts as changed while [a, b] against
	// [A, b] does not. Ignoring case matches BuiltWidgets, whose FString keys are also looked up
	// without regard to case. Only ids are compared, not row kinds or widget classes.
	bool HasSameRows(const TArray<FZQListRowEntry>& Entries, const TArray<FString>& RowOrder)
	{
		if (Entries.Num() != RowOrder.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < Entries.Num(); ++Index)
		{
			// Row ids keep their letter case from build to build: the exact comparison settles nearly all.
			const FString& Id = Entries[Index].RowId;
			if (!Id.Equals(RowOrder[Index], ESearchCase::CaseSensitive) && !Id.Equals(RowOrder[Index], ESearchCase::IgnoreCase))
			{
				return false;
			}
		}
		return true;
	}
}

// Gives null for an unknown id and also for header and key-binding rows, since the cast lets only
// setting widgets through.
UTavroSettingWidget* UTavroSettingsList::FindRow(FString SettingId) const
{
	return Cast<UTavroSettingWidget>(FindRowWidget(SettingId));
}

UWidget* UTavroSettingsList::FindRowWidget(const FString& RowId) const
{
	const TObjectPtr<UWidget>* Widget = BuiltWidgets.Find(RowId);
	return Widget ? Widget->Get() : nullptr;
}

// Reads the page ids straight from the runtime's model, in model order; without a runtime the list
// is empty.
TArray<FString> UTavroSettingsList::GetPageIdOptions() const
{
	TArray<FString> Ids;
	if (const TSharedPtr<FZQRuntime> Runtime = ZQLibrary::GetRuntime())
	{
		for (const zq::Page& Page : Runtime->GetModel().pages)
		{
			Ids.Add(ZQText::ToFString(Page.id));
		}
	}
	return Ids;
}

void UTavroSettingsList::Rebuild()
{
	Rebuild(true);
}

// Rebuilds in both cases, but only a real page change forgets the focused row. With PageId
// "Audio", a call with "audio" keeps "Audio" and the focus on its row; a call with "Video" passes
// false on to Populate, which then moves a focus held by the list to the first row that can take
// it.
void UTavroSettingsList::SetPage(FString NewPageId)
{
	// The same page in another letter case keeps the id the model knows it by.
	const bool bSamePage = NewPageId.Equals(PageId, ESearchCase::IgnoreCase);
	if (!bSamePage)
	{
		PageId = NewPageId;
		FocusedRowId.Reset();
	}
	Rebuild(bSamePage);
}

void UTavroSettingsList::HandleOpenPage(const FString& NewPageId)
{
	SetPage(NewPageId);
}

void UTavroSettingsList::NativeConstruct()
{
	Super::NativeConstruct();
	Subscribe();
	Rebuild(true);
}

void UTavroSettingsList::NativeDestruct()
{
	// BuiltWidgets and RowOrder are left alone here, so a list that is constructed again can still
	// reuse its rows. Only the event binding ends, and NativeConstruct makes a new one.
	if (Subscription)
	{
		Subscription->Unbind();
		Subscription.Reset();
	}
	Super::NativeDestruct();
}

void UTavroSettingsList::Subscribe()
{
	// GetStartedRuntime serves as the gate, while the shared pointer handed to Bind comes from
	// ZQLibrary. If the runtime hasn't started, no subscription is made and the next
	// NativeConstruct tries again.
	const TSharedPtr<FZQRuntime> Runtime = UTavroSettingsSubsystem::GetStartedRuntime() ? ZQLibrary::GetRuntime() : nullptr;
	if (!Runtime)
	{
		return;
	}
	Subscription = MakeShared<FZQWidgetSubscription>();
	// The callback holds the list weakly, so an event arriving after the list is gone ends at the
	// null check and the binding doesn't keep the list alive.
	const TWeakObjectPtr<UTavroSettingsList> WeakThis(this);
	Subscription->Bind(Runtime, ZQLibrary::FindLocalPlayer(this), [WeakThis](uint8 Reason, const FString&) {
		UTavroSettingsList* This = WeakThis.Get();
		if (!This)
		{
			return;
		}
		// A reload may have switched the style of the rows' texts.
		if (Reason == FZQWidgetSubscription::Reload)
		{
			// Setting rows need this direct call because RefreshRows skips those already showing
			// their info, and a style change alone would not reach them. Key-binding rows have no
			// branch here: RefreshRows refreshes their cells every time.
			for (const TPair<FString, TObjectPtr<UWidget>>& Built : This->BuiltWidgets)
			{
				if (UTavroSettingWidget* Setting = Cast<UTavroSettingWidget>(Built.Value))
				{
					Setting->ApplyStyle();
				}
				else if (UTavroSectionHeaderWidget* Header = Cast<UTavroSectionHeaderWidget>(Built.Value))
				{
					Header->ApplyStyle();
				}
			}
		}
		This->RefreshRows();
	});
}

// Goes through Populate even when the rows are the same. Without a started runtime it returns
// early and leaves the present rows standing.
void UTavroSettingsList::Rebuild(bool bKeepFocus)
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	if (!Runtime)
	{
		return;
	}
	TArray<FTavroSettingInfo> Infos;
	const FTavroPageInfo Page = ZQUI::BuildPageInfo(Runtime, PageId, ZQLibrary::FindLocalPlayer(this), &Infos);
	Populate(Page, Infos, bKeepFocus);
}

// Chooses between updating rows in place and a full Populate. The arguments to BuildListRows must
// match those in Populate, or the comparison with RowOrder would report changes that aren't there.
// RowOrder holds only rows that got a widget, so an entry left without one also makes the next
// refresh take the Populate path.
void UTavroSettingsList::RefreshRows()
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	if (!Runtime)
	{
		return;
	}
	TArray<FTavroSettingInfo> Infos;
	const FTavroPageInfo Page = ZQUI::BuildPageInfo(Runtime, PageId, ZQLibrary::FindLocalPlayer(this), &Infos);
	const TArray<FZQListRowEntry> Entries = ZQUI::BuildListRows(Page, Infos, SectionHeaderClass != nullptr, bShowAdvanced, KeyBindingRowClass != nullptr, RowClasses);
	if (!HasSameRows(Entries, RowOrder))
	{
		Populate(Page, Infos, true);
		return;
	}
	TArray<UTavroKeyBindingWidget*> Cells;
	for (const FZQListRowEntry& Entry : Entries)
	{
		UWidget* RowWidget = FindRowWidget(Entry.RowId);
		switch (Entry.Kind)
		{
		case FZQListRowEntry::SettingRow:
			// A row that already shows its description is left as it is.
			if (UTavroSettingWidget* Setting = Cast<UTavroSettingWidget>(RowWidget); Setting && !Setting->IsShowing(*Entry.Info))
			{
				Setting->ApplyInfo(*Entry.Info);
			}
			break;
		case FZQListRowEntry::HeaderRow:
			if (UTavroSectionHeaderWidget* Header = Cast<UTavroSectionHeaderWidget>(RowWidget))
			{
				Header->SetSection(*Entry.Section);
			}
			break;
		default:
			Cells.Reset();
			CollectCells(RowWidget, Cells);
			for (UTavroKeyBindingWidget* Cell : Cells)
			{
				// Slot, label and shared flag are read back from the cell as Populate set them;
				// only the binding, device and row id come from the fresh page data.
				Cell->SetupFromRow(*Entry.Binding, Page.Device, Cell->KeySlot, Cell->IsLabelShown(), Cell->IsSharedAction(), Entry.RowId);
				Cell->Refresh();
			}
			break;
		}
	}
}

// Works in a fixed order: note the focus, set the old rows aside, build or reuse a widget per
// entry, link the rows for navigation, then give the focus back. The focus and the old order must
// be read before the panel is cleared.
void UTavroSettingsList::Populate(const FTavroPageInfo& Page, const TArray<FTavroSettingInfo>& Infos, bool bKeepFocus)
{
	if (!Rows)
	{
		return;
	}
	APlayerController* Player = GetOwningPlayer();
	// Made once and kept for later builds. Setting rows and key-binding cells share it, so the
	// callbacks hold the list weakly in case a row keeps the link longer than the list lives.
	if (!RowLink)
	{
		RowLink = MakeShared<FZQRowOwnerLink>();
		RowLink->List = this;
		const TWeakObjectPtr<UTavroSettingsList> WeakThis(this);
		RowLink->OnRowFocused = [WeakThis](const FString& RowId) {
			if (UTavroSettingsList* This = WeakThis.Get())
			{
				This->SetFocusedRowId(RowId);
			}
		};
		RowLink->OnOpenPage = [WeakThis](const FString& NewPageId) {
			if (UTavroSettingsList* This = WeakThis.Get())
			{
				This->HandleOpenPage(NewPageId);
			}
		};
	}

	// Which row has the player's focus now, if any.
	bool bHadFocus = false;
	// Must run before ClearChildren takes the focused widget out of the tree. With bKeepFocus
	// false, it records only that the list had the focus, not which row.
	if (Player)
	{
		for (const TPair<FString, TObjectPtr<UWidget>>& Built : BuiltWidgets)
		{
			if (Built.Value && HasPlayerFocus(*Built.Value, Player))
			{
				bHadFocus = true;
				if (bKeepFocus)
				{
					FocusedRowId = Built.Key;
				}
				break;
			}
		}
	}

	const TArray<FString> PreviousOrder = RowOrder;
	const TArray<FZQListRowEntry> Entries = ZQUI::BuildListRows(Page, Infos, SectionHeaderClass != nullptr, bShowAdvanced, KeyBindingRowClass != nullptr, RowClasses);
	// The old widgets move to a local map, where each entry can look up its predecessor by id.
	// Those not picked up again are dropped when the map goes out of scope.
	TMap<FString, TObjectPtr<UWidget>> Previous = MoveTemp(BuiltWidgets);
	BuiltWidgets.Reset();
	RowOrder.Reset();
	Rows->ClearChildren();
	// A page reporting 0 slots still gets one cell per binding.
	const int32 KeySlots = FMath::Max(Page.KeySlots, 1);

	TMap<UInputAction*, int32> ActionRows;
	// The count is made only if the page has a binding row. Without a started runtime the map
	// stays empty and no row is marked as shared.
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	if (Runtime && Entries.ContainsByPredicate([](const FZQListRowEntry& Entry) { return Entry.Kind == FZQListRowEntry::BindingRow; }))
	{
		ActionRows = ZQUI::CountBindingRowsByAction(Runtime, Page.Device == ETavroInputDevice::Gamepad, ZQLibrary::FindLocalPlayer(this));
	}

	// A previous cell of the key-binding class, or a new one.
	const auto MakeCell = [this](UWidget* PreviousCell) -> UTavroKeyBindingWidget* {
		// The class must match exactly: a cell of a derived class, or of the class set before
		// KeyBindingRowClass changed, is replaced by a new one.
		if (PreviousCell && PreviousCell->GetClass() == KeyBindingRowClass.Get())
		{
			return Cast<UTavroKeyBindingWidget>(PreviousCell);
		}
		return CreateWidget<UTavroKeyBindingWidget>(this, KeyBindingRowClass);
	};

	for (const FZQListRowEntry& Entry : Entries)
	{
		const TObjectPtr<UWidget>* Found = Previous.Find(Entry.RowId);
		UWidget* PreviousWidget = Found ? Found->Get() : nullptr;
		UWidget* RowWidget = nullptr;
		if (Entry.Kind == FZQListRowEntry::HeaderRow)
		{
			UTavroSectionHeaderWidget* Header = PreviousWidget && PreviousWidget->GetClass() == SectionHeaderClass.Get()
				? Cast<UTavroSectionHeaderWidget>(PreviousWidget)
				: CreateWidget<UTavroSectionHeaderWidget>(this, SectionHeaderClass);
			if (Header)
			{
				Header->SetSection(*Entry.Section);
				RowWidget = Header;
			}
		}
		else if (Entry.Kind == FZQListRowEntry::SettingRow)
		{
			// A kind with no entry in RowClasses gives a null class. CreateWidget then returns
			// null, and the row is left out of the list.
			const TSubclassOf<UTavroSettingWidget> Class = RowClasses.FindRef(Entry.Info->Kind);
			UTavroSettingWidget* Setting = PreviousWidget && PreviousWidget->GetClass() == Class.Get() ? Cast<UTavroSettingWidget>(PreviousWidget)
																										 : CreateWidget<UTavroSettingWidget>(this, Class);
			if (Setting)
			{
				Setting->SettingId = Entry.RowId;
				Setting->SetOwnerLink(RowLink);
				Setting->ApplyInfo(*Entry.Info);
				RowWidget = Setting;
			}
		}
		else
		{
			// An action bound by two rows counts 2 and marks both as shared; a count of 1, a
			// missing action or one not in the map (FindRef gives 0) doesn't.
			const bool bShared = Entry.Binding->Action && ActionRows.FindRef(Entry.Binding->Action.Get()) > 1;
			if (KeySlots == 1)
			{
				UWidget* PreviousCell = PreviousWidget;
				if (const UPanelWidget* Panel = Cast<UPanelWidget>(PreviousWidget))
				{
					// The previous build may have had several slots, in which case the row is a
					// box and its first cell is taken over.
					PreviousCell = Panel->GetChildrenCount() > 0 ? Panel->GetChildAt(0) : nullptr;
				}
				if (UTavroKeyBindingWidget* Cell = MakeCell(PreviousCell))
				{
					Cell->SetOwnerLink(RowLink);
					Cell->SetupFromRow(*Entry.Binding, Page.Device, 0, true, bShared, Entry.RowId);
					Cell->Refresh();
					RowWidget = Cell;
				}
			}
			else
			{
				// The children are copied out before the box is emptied and refilled. Going from 2
				// slots to 3 reuses two cells and creates the third; going from 3 to 2 drops the
				// last. A former single-cell row isn't a box, so it gets a new box and new cells.
				UHorizontalBox* Box = Cast<UHorizontalBox>(PreviousWidget);
				TArray<UWidget*> PreviousCells;
				if (Box)
				{
					PreviousCells = Box->GetAllChildren();
					Box->ClearChildren();
				}
				else
				{
					Box = WidgetTree ? WidgetTree->ConstructWidget<UHorizontalBox>() : nullptr;
				}
				for (int32 Slot = 0; Box && Slot < KeySlots; ++Slot)
				{
					UTavroKeyBindingWidget* Cell = MakeCell(PreviousCells.IsValidIndex(Slot) ? PreviousCells[Slot] : nullptr);
					if (!Cell)
					{
						continue;
					}
					Cell->SetOwnerLink(RowLink);
					Cell->SetupFromRow(*Entry.Binding, Page.Device, Slot, Slot == 0, bShared, Entry.RowId);
					Cell->Refresh();
					if (UHorizontalBoxSlot* BoxSlot = Box->AddChildToHorizontalBox(Cell))
					{
						// The first cell, the one with the label, stretches over the free width;
						// the others take the size they ask for.
						FSlateChildSize Size(Slot == 0 ? ESlateSizeRule::Fill : ESlateSizeRule::Automatic);
						Size.Value = 1.0f;
						BoxSlot->SetSize(Size);
						BoxSlot->SetVerticalAlignment(VAlign_Center);
					}
				}
				RowWidget = Box;
			}
		}
		// BuiltWidgets and RowOrder are filled together, so every id in RowOrder has a widget. The
		// navigation loop below relies on this and uses the widget without a null check.
		if (RowWidget)
		{
			Rows->AddChild(RowWidget);
			BuiltWidgets.Add(Entry.RowId, RowWidget);
			RowOrder.Add(Entry.RowId);
		}
	}

	// Up and Down go from row to row; the ends and rows that take no focus let navigation leave.
	UWidget* AboveRow = nullptr;
	UWidget* AboveTarget = nullptr;
	for (const FString& RowId : RowOrder)
	{
		UWidget* RowWidget = FindRowWidget(RowId);
		// Reused rows still carry the rules of the last build, which may point at rows that are
		// gone, so both directions are reset first.
		RowWidget->SetNavigationRuleBase(EUINavigation::Up, EUINavigationRule::Escape);
		RowWidget->SetNavigationRuleBase(EUINavigation::Down, EUINavigationRule::Escape);
		UWidget* Target = ZQUI::GetRowFocusTarget(RowWidget);
		if (!Target)
		{
			continue;
		}
		// Links each focusable row with the last focusable one above it. For A, a header without
		// focus target and B, Down on A goes to B and Up on B goes to A, past the header.
		if (AboveRow)
		{
			AboveRow->SetNavigationRuleExplicit(EUINavigation::Down, Target);
			RowWidget->SetNavigationRuleExplicit(EUINavigation::Up, AboveTarget);
		}
		AboveRow = RowWidget;
		AboveTarget = Target;
	}

	// A list that didn't have the focus must not take it from elsewhere. AboveTarget is null here
	// when no row can take focus.
	if (!bHadFocus || !Player || !AboveTarget)
	{
		return;
	}
	const FString TargetId = bKeepFocus ? FocusedRowId : FString();
	int32 Chosen = INDEX_NONE;
	// Searches upward from the given index; a start of -1, as with an empty list, finds nothing.
	const auto FirstFocusable = [this](int32 From) {
		for (int32 Index = From; Index >= 0; --Index)
		{
			if (CanFocusRow(Index))
			{
				return Index;
			}
		}
		return int32(INDEX_NONE);
	};
	const auto FirstFromTop = [this]() {
		for (int32 Index = 0; Index < RowOrder.Num(); ++Index)
		{
			if (CanFocusRow(Index))
			{
				return Index;
			}
		}
		return int32(INDEX_NONE);
	};
	if (!TargetId.IsEmpty())
	{
		const int32 Same = RowOrder.IndexOfByPredicate([&TargetId](const FString& Id) { return Id.Equals(TargetId, ESearchCase::IgnoreCase); });
		if (Same != INDEX_NONE && CanFocusRow(Same))
		{
			Chosen = Same;
		}
		else
		{
			const int32 Before = PreviousOrder.IndexOfByPredicate([&TargetId](const FString& Id) { return Id.Equals(TargetId, ESearchCase::IgnoreCase); });
			if (Before != INDEX_NONE)
			{
				// Takes the row now at the old position, or the nearest focusable one above. If D
				// goes from A, B, C, D, its index 3 is capped to 2 and C is chosen; if B goes,
				// index 1 now holds C.
				Chosen = FirstFocusable(FMath::Min(Before, RowOrder.Num() - 1));
			}
		}
	}
	// Reached on a page change, when no row was remembered, or when neither the old position nor
	// the rows above it can take focus.
	if (Chosen == INDEX_NONE)
	{
		Chosen = FirstFromTop();
	}
	if (UWidget* Target = Chosen != INDEX_NONE ? ZQUI::GetRowFocusTarget(FindRowWidget(RowOrder[Chosen])) : nullptr)
	{
		Target->SetUserFocus(Player);
	}
}

bool UTavroSettingsList::CanFocusRow(int32 RowIndex) const
{
	UWidget* RowWidget = RowOrder.IsValidIndex(RowIndex) ? FindRowWidget(RowOrder[RowIndex]) : nullptr;
	return RowWidget && ZQUI::GetRowFocusTarget(RowWidget) != nullptr;
}
