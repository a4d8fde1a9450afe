// The settings menu's rows: the flat row list built from the shown page, the animation records
// kept in step with the values read, focus found again after a rebuild, and the row queries.
#include "UI/ZQMenuCore.h"

#include "UI/ZQMenuSkin.h"

namespace
{
	// Records are pruned only past this many, and then only those not built for this many builds.
	constexpr int32 MaxKeptValueStates = 512;
	// A record last built in build 10 is still kept in build 18 and may go in build 19.
	constexpr int64 ValueStateBuildsKept = 8;

	// Group ids compare character for character.
	bool SameGroup(const FString& A, const FString& B)
	{
		// The == of FString ignores case and would join groups whose ids differ only in case.
		return A.Equals(B, ESearchCase::CaseSensitive);
	}
}

// Replaces both lists from CurrentPage, so row indexes and view pointers taken before the call no
// longer hold. Records and focus are matched by row id afterwards, which needs the complete list.
void FZQMenuCore::BuildRows(bool bInKeepScroll)
{
	// Raised before the records are synced, so that the rows of this build are stamped with the
	// new number and PruneValueStates keeps them.
	++BuildGeneration;
	SettingViews.Reset();
	Rows.Reset();
	bDetailDirty = true;
	HoverRow = -1;
	bHoverValid = false;

	if (CurrentPage.bBindings && CurrentPage.Slots >= 2)
	{
		FZQMenuRow& Columns = Rows.AddDefaulted_GetRef();
		Columns.Kind = EZQMenuRowKind::Columns;
		Columns.Id = TEXT("columns");
	}

	const bool bGrouping = CurrentPage.bBindings && CurrentPage.Groups.Num() > 0;
	bool bHasGroupRow = false;
	FString LastGroupId;
	// The view is copied and the row holds its index, not a pointer, because SettingViews may move
	// in memory as it grows.
	const auto AddSettingRow = [this](const FZQSettingView& View, const FString& SectionId) {
		const int32 SettingIndex = SettingViews.Add(View);
		FZQMenuRow& Row = Rows.AddDefaulted_GetRef();
		Row.Kind = EZQMenuRowKind::Setting;
		Row.Id = View.Id;
		Row.SettingIndex = SettingIndex;
		Row.SectionId = SectionId;
	};
	for (const FZQSectionView& Section : CurrentPage.Sections)
	{
		// An empty section gives no heading and no group row, and the code below may read its
		// first row.
		if (Section.Rows.IsEmpty())
		{
			continue;
		}
		if (bGrouping)
		{
			const FZQSettingView& First = Section.Rows[0];
			// Only a section's first row is asked for its group, and only a change from the
			// section before adds a heading. Groups A, A, B, A give three headings, the first and
			// last with the same id. The flag gives the first section a heading even when its
			// group id is empty.
			if (!bHasGroupRow || !SameGroup(First.GroupId, LastGroupId))
			{
				bHasGroupRow = true;
				LastGroupId = First.GroupId;
				FText Label;
				for (const FZQLabeledId& Group : CurrentPage.Groups)
				{
					if (SameGroup(Group.Id, First.GroupId))
					{
						Label = Group.Label;
						break;
					}
				}
				// The label is looked for in turn in the page's group list, in the view's own
				// group label, and last in the group id, or the common text when there is no id.
				if (Label.IsEmpty())
				{
					Label = First.GroupLabel;
				}
				if (Label.IsEmpty())
				{
					Label = First.GroupId.IsEmpty() ? GetText(TEXT("input_group_shared"), TEXT("Common")) : FText::FromString(First.GroupId);
				}
				FZQMenuRow& GroupRow = Rows.AddDefaulted_GetRef();
				GroupRow.Kind = EZQMenuRowKind::Group;
				GroupRow.Id = TEXT("group:") + First.GroupId;
				GroupRow.Label = Label;
			}
		}

		int32 AdvancedCount = 0;
		for (const FZQSettingView& View : Section.Rows)
		{
			// In an advanced section all rows count; otherwise only the rows marked themselves.
			AdvancedCount += Section.bAdvanced || View.bAdvanced ? 1 : 0;
		}
		if (!Section.Label.IsEmpty())
		{
			FZQMenuRow& SectionRow = Rows.AddDefaulted_GetRef();
			SectionRow.Kind = EZQMenuRowKind::Section;
			SectionRow.Id = TEXT("section:") + Section.Id;
			SectionRow.SectionId = Section.Id;
			SectionRow.Label = Section.Label;
		}
		for (const FZQSettingView& View : Section.Rows)
		{
			if (!Section.bAdvanced && !View.bAdvanced)
			{
				AddSettingRow(View, Section.Id);
			}
		}
		if (AdvancedCount > 0)
		{
			const bool bExpanded = ExpandedSections.Contains(Section.Id);
			FZQMenuRow& Advanced = Rows.AddDefaulted_GetRef();
			Advanced.Kind = EZQMenuRowKind::Advanced;
			// The id is the same open or closed, so focus stays on this row when the section is
			// toggled and the list rebuilt.
			Advanced.Id = TEXT("advanced:") + Section.Id;
			Advanced.SectionId = Section.Id;
			Advanced.bExpanded = bExpanded;
			Advanced.Label = bExpanded ? GetText(TEXT("hide_advanced"), TEXT("Hide Advanced")) : GetText(TEXT("show_advanced"), TEXT("Show Advanced"));
			if (bExpanded)
			{
				for (const FZQSettingView& View : Section.Rows)
				{
					if (Section.bAdvanced || View.bAdvanced)
					{
						AddSettingRow(View, Section.Id);
					}
				}
			}
		}
	}

	for (const FZQMenuRow& Row : Rows)
	{
		if (Row.IsFocusable())
		{
			SyncValueState(Row);
		}
	}
	PruneValueStates();
	RestoreFocus();

	// A repeat or a drag follows its row to its new place, or stops when the row has gone.
	if (bAdjustRepeat)
	{
		AdjustRepeatRow = Rows.IndexOfByPredicate([this](const FZQMenuRow& Row) { return Row.Id == AdjustRepeatRowId; });
		bAdjustRepeat = AdjustRepeatRow != INDEX_NONE;
	}
	if (bSliderDrag)
	{
		SliderDragRow = Rows.IndexOfByPredicate([this](const FZQMenuRow& Row) { return Row.Id == SliderDragRowId; });
		bSliderDrag = SliderDragRow != INDEX_NONE;
	}

	MeasureRowColumns();
	if (!bInKeepScroll)
	{
		// The whole spring is replaced, not just its target, so a scroll still in motion does not
		// carry over to the new list.
		Scroll = zq::Spring();
	}
}

// A record seen for the first time is set at rest on the current values. Later calls move the
// springs' targets and start the text and marker blends where something has changed.
void FZQMenuCore::SyncValueState(const FZQMenuRow& Row)
{
	FZQValueState& State = FindOrAddValueState(Row.Id);
	State.LastBuild = BuildGeneration;
	if (Row.Kind == EZQMenuRowKind::Advanced || !SettingViews.IsValidIndex(Row.SettingIndex))
	{
		State.bInitialised = true;
		return;
	}
	const FZQSettingView& View = SettingViews[Row.SettingIndex];
	// A toggle rests at 0 or 1 and a choice at its option's index, with no selection (-1) taken as
	// 0. Other kinds do not use the position.
	const float Position = View.Kind == 0 ? (View.bValue ? 1.0f : 0.0f) : View.Kind == 2 ? float(FMath::Max(View.SelectedIndex, 0)) : 0.0f;
	const float Fraction = float(View.Fraction);
	const bool bMarker = View.Kind == 5 ? AreBindingsChanged(View) : View.bChanged || View.bPending;
	if (!State.bInitialised)
	{
		State.bInitialised = true;
		State.PositionSpring = zq::Spring{Position, 0.0f, Position};
		State.NumberSpring = zq::Spring{Fraction, 0.0f, Fraction};
		const float Slot = float(State.SelectedSlot);
		State.SlotSpring = zq::Spring{Slot, 0.0f, Slot};
		State.LastOptionIndex = View.SelectedIndex;
		State.LastFraction = View.Fraction;
		State.LastBool = View.bValue;
		State.bMarkerShown = bMarker;
		State.ValueText = View.ValueText;
		// A blend of 1 is finished, so a row shown for the first time plays neither a text change
		// nor a marker's entrance.
		State.ValueTextBlend = 1.0f;
		State.MarkerBlend = 1.0f;
		return;
	}

	// A change made through this menu animates; one made elsewhere shows at once.
	const bool bRecent = RecentChanges.Contains(View.Id);
	// With only the target changed, the spring travels from where it is; the block below puts it
	// straight on the new value instead.
	State.PositionSpring.target = Position;
	State.NumberSpring.target = Fraction;
	if (!bRecent)
	{
		State.PositionSpring = zq::Spring{Position, 0.0f, Position};
		State.NumberSpring = zq::Spring{Fraction, 0.0f, Fraction};
	}
	if (!View.ValueText.EqualTo(State.ValueText))
	{
		// A slider's text is replaced without a blend, as are changes from elsewhere and those
		// under reduced motion.
		if (bRecent && !bReduceMotion && View.Kind != 1)
		{
			State.PreviousValueText = State.ValueText;
			State.ValueTextBlend = 0.0f;
			State.ValueTextDirection = ValueDirection < 0 ? -1 : 1;
		}
		State.ValueText = View.ValueText;
	}
	// Only the marker's appearing restarts the blend; one that was already shown is left alone.
	if (bMarker && !State.bMarkerShown)
	{
		State.MarkerBlend = 0.0f;
	}
	State.bMarkerShown = bMarker;
	State.LastOptionIndex = View.SelectedIndex;
	State.LastFraction = View.Fraction;
	State.LastBool = View.bValue;
	const int32 SlotColumns = CurrentPage.bBindings ? CurrentPage.Slots : 1;
	// The count is at least 1, so the clamp's upper end cannot fall below 0. One key, two default
	// keys and three page columns allow slots 0 to 2.
	const int32 Slots = FMath::Max(FMath::Max(View.Keys.Num(), View.DefaultKeys.Num()), FMath::Max(SlotColumns, 1));
	State.SelectedSlot = FMath::Clamp(State.SelectedSlot, 0, Slots - 1);
}

void FZQMenuCore::PruneValueStates()
{
	// Up to the limit nothing is removed, however old, so pages visited earlier keep their
	// records.
	if (ValueStates.Num() <= MaxKeptValueStates)
	{
		return;
	}
	for (auto It = ValueStates.CreateIterator(); It; ++It)
	{
		if (It.Value().LastBuild + ValueStateBuildsKept < BuildGeneration)
		{
			It.RemoveCurrent();
		}
	}
	// Shrinking may move the remaining records, so pointers and references to them must not be
	// held across a rebuild.
	ValueStates.Shrink();
}

// The row with the remembered id wins wherever it now stands; the old index matters only when that
// id is gone.
void FZQMenuCore::RestoreFocus()
{
	const int32 ById = FocusedRowId.IsEmpty() ? INDEX_NONE : Rows.IndexOfByPredicate([this](const FZQMenuRow& Row) { return Row.Id == FocusedRowId; });
	if (ById != INDEX_NONE)
	{
		FocusedRow = ById;
	}
	else if (Rows.IsEmpty())
	{
		FocusedRow = -1;
	}
	else
	{
		// The row now at the old place, else the next focusable one, else the nearest before it.
		const int32 Start = FMath::Clamp(FocusedRow, 0, Rows.Num() - 1);
		// If row 5 had focus and 4 rows remain, the search starts at row 3, runs to the end and
		// then goes back from row 2. Focus stays at -1 when no row can take it.
		FocusedRow = -1;
		for (int32 Index = Start; Index < Rows.Num() && FocusedRow < 0; ++Index)
		{
			FocusedRow = Rows[Index].IsFocusable() ? Index : -1;
		}
		for (int32 Index = Start - 1; Index >= 0 && FocusedRow < 0; --Index)
		{
			FocusedRow = Rows[Index].IsFocusable() ? Index : -1;
		}
	}
	// The id is stored again so that the next rebuild follows the row that has focus now.
	FocusedRowId = Rows.IsValidIndex(FocusedRow) ? Rows[FocusedRow].Id : FString();
}

// The reference holds only until the map changes again, since adding another record may move this
// one.
FZQValueState& FZQMenuCore::FindOrAddValueState(const FString& RowId)
{
	return ValueStates.FindOrAdd(RowId);
}

int32 FZQMenuCore::FindRowForSetting(const FZQSettingView& View) const
{
	return Rows.IndexOfByPredicate([&View](const FZQMenuRow& Row) { return Row.Kind == EZQMenuRowKind::Setting && Row.Id == View.Id; });
}

// The pointer leads into SettingViews and is valid only until the next BuildRows. It is null for
// headings and advanced rows.
const FZQSettingView* FZQMenuCore::GetFocusedSettingView() const
{
	if (!Rows.IsValidIndex(FocusedRow) || Rows[FocusedRow].Kind != EZQMenuRowKind::Setting)
	{
		return nullptr;
	}
	const int32 SettingIndex = Rows[FocusedRow].SettingIndex;
	return SettingViews.IsValidIndex(SettingIndex) ? &SettingViews[SettingIndex] : nullptr;
}

int32 FZQMenuCore::FirstFocusableRow() const
{
	return Rows.IndexOfByPredicate([](const FZQMenuRow& Row) { return Row.IsFocusable(); });
}

// Returns -1 for an empty list, and From when no focusable row is found or the end is reached
// without wrapping. From may be -1, so that a step of 1 tries row 0 first. The number of tries
// ends the search in a list without focusable rows.
int32 FZQMenuCore::NextFocusableRow(int32 From, int32 Step, bool bWrap) const
{
	const int32 Count = Rows.Num();
	if (Count == 0)
	{
		return -1;
	}
	int32 Index = From;
	for (int32 Tries = 0; Tries < Count; ++Tries)
	{
		Index += Step;
		if (Index < 0 || Index >= Count)
		{
			if (!bWrap)
			{
				return From;
			}
			// The remainder of a negative number is negative in C++, hence the added Count: in a
			// list of 5, index -1 becomes 4.
			Index = ((Index % Count) + Count) % Count;
		}
		if (Rows[Index].IsFocusable())
		{
			return Index;
		}
	}
	return From;
}

// The sound plays even for an index that is not valid, as when DragSlider no longer finds its row
// after a rebuild.
void FZQMenuCore::ShakeRow(int32 RowIndex)
{
	Sounds.Play(TEXT("error"), 1.0f);
	if (Rows.IsValidIndex(RowIndex))
	{
		FindOrAddValueState(Rows[RowIndex].Id).ShakeTime = 0.25f;
	}
}

// Has to be called before the value is set: the runtime's events may rebuild the rows at once, and
// SyncValueState then looks here to decide whether the change animates. A direction of 0 counts as
// forward.
void FZQMenuCore::NoteValueChange(const FZQSettingView& View, int32 Direction)
{
	RecentChanges.Add(View.Id, Now);
	ValueDirection = Direction < 0 ? -1 : 1;
}

// The order of the keys matters, so the same keys in swapped slots count as changed. One key
// against two defaults differs at slot 1, where no key is compared with the second default.
bool FZQMenuCore::AreBindingsChanged(const FZQSettingView& View)
{
	// Slot by slot by key name; a slot past the end of a list holds no key.
	const int32 Slots = FMath::Max(View.Keys.Num(), View.DefaultKeys.Num());
	for (int32 Slot = 0; Slot < Slots; ++Slot)
	{
		const FName Current = View.Keys.IsValidIndex(Slot) ? View.Keys[Slot].GetFName() : NAME_None;
		const FName Default = View.DefaultKeys.IsValidIndex(Slot) ? View.DefaultKeys[Slot].GetFName() : NAME_None;
		if (Current != Default)
		{
			return true;
		}
	}
	return false;
}
