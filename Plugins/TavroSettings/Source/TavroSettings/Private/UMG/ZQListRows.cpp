// The rows of a settings-list page and the control of each row that takes focus.
#include "UMG/ZQListRows.h"

#include "Components/Button.h"
#include "Components/PanelWidget.h"
#include "TavroKeyBindingWidget.h"
#include "TavroSettingWidget.h"

namespace ZQUI
{
	// Turns a page's sections into one flat list of rows and finds which widget inside a finished
	// row should take focus. BuildListRows gathers each section's rows in a staging array first,
	// so that it knows whether any exist before it adds the header. The entries hold pointers into
	// Page and RowInfos, so neither may be changed or freed while the list is in use.
	TArray<FZQListRowEntry> BuildListRows(const FTavroPageInfo& Page, const TArray<FTavroSettingInfo>& RowInfos, bool bHeaders, bool bShowAdvanced,
		bool bBindings, const TMap<ETavroSettingKind, TSubclassOf<UTavroSettingWidget>>& RowClasses)
	{
		TArray<FZQListRowEntry> Entries;
		TArray<FZQListRowEntry> SectionEntries;
		// A header and every setting and binding of each section: the most the rows can be.
		int32 MostRows = 0;
		for (const FTavroSectionInfo& Section : Page.Sections)
		{
			MostRows += 1 + Section.SettingIds.Num() + (bBindings ? Section.Bindings.Num() : 0);
		}
		Entries.Reserve(MostRows);
		int32 RowIndex = 0;
		for (const FTavroSectionInfo& Section : Page.Sections)
		{
			SectionEntries.Reset();
			for (const FString& SettingId : Section.SettingIds)
			{
				const FTavroSettingInfo* Info = RowInfos.IsValidIndex(RowIndex) ? &RowInfos[RowIndex] : nullptr;
				// Advances for skipped settings as well, since RowInfos runs parallel to the ids
				// of all sections. After a section with two ids, the next one starts at
				// RowInfos[2], even if both were filtered out.
				++RowIndex;
				if (!Info || Info->Id.IsEmpty() || (!bShowAdvanced && Info->bAdvanced))
				{
					continue;
				}
				const TSubclassOf<UTavroSettingWidget>* Class = RowClasses.Find(Info->Kind);
				// A kind with no class, or with a null one, gives no row.
				if (!Class || !*Class || !Class->Get()->IsChildOf(UTavroSettingWidget::StaticClass()))
				{
					continue;
				}
				FZQListRowEntry& Entry = SectionEntries.AddDefaulted_GetRef();
				Entry.Kind = FZQListRowEntry::SettingRow;
				Entry.RowId = SettingId;
				Entry.Section = &Section;
				Entry.Info = Info;
			}
			if (bBindings)
			{
				for (int32 Index = 0; Index < Section.Bindings.Num(); ++Index)
				{
					FZQListRowEntry& Entry = SectionEntries.AddDefaulted_GetRef();
					Entry.Kind = FZQListRowEntry::BindingRow;
					// The index keeps ids distinct within a section: its second binding ends in
					// ":1".
					Entry.RowId = FString::Printf(TEXT("binding:%s:%d"), *Section.Id, Index);
					Entry.Section = &Section;
					Entry.Binding = &Section.Bindings[Index];
				}
			}
			if (SectionEntries.IsEmpty())
			{
				continue;
			}
			if (bHeaders && !Section.Label.IsEmpty())
			{
				FZQListRowEntry& Header = Entries.AddDefaulted_GetRef();
				Header.Kind = FZQListRowEntry::HeaderRow;
				Header.RowId = TEXT("section:") + Section.Id;
				Header.Section = &Section;
			}
			Entries.Append(MoveTemp(SectionEntries));
			SectionEntries.Reset();
		}
		return Entries;
	}

	UWidget* GetRowFocusTarget(UWidget* RowWidget)
	{
		UWidget* Widget = RowWidget;
		// Goes down through nested panels by first child only; an empty panel on the way ends the
		// search without a target.
		while (UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
		{
			if (Panel->GetChildrenCount() == 0)
			{
				return nullptr;
			}
			Widget = Panel->GetChildAt(0);
		}
		UUserWidget* Row = nullptr;
		UWidget* Target = nullptr;
		if (UTavroSettingWidget* Setting = Cast<UTavroSettingWidget>(Widget))
		{
			Row = Setting;
			Target = Setting->GetFocusTarget();
		}
		else if (UTavroKeyBindingWidget* Cell = Cast<UTavroKeyBindingWidget>(Widget))
		{
			Row = Cell;
			Target = Cell->KeyButton.Get();
		}
		else
		{
			return nullptr;
		}
		return Target ? Target : (Row->IsFocusable() ? Row : nullptr);
	}
}
