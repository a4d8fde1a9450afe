// The rows of a settings-list page: which rows a page gives and the control of each row widget
// that takes focus.
#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "TavroSettingsPageTypes.h"
#include "TavroSettingsValueTypes.h"

class UTavroSettingWidget;
class UWidget;

// One row of a list page during one build; it points into that build's page and infos.
struct FZQListRowEntry
{
	enum EKind : uint8
	{
		HeaderRow = 0,
		SettingRow = 1,
		BindingRow = 2,
	};
	uint8 Kind = SettingRow;
	FString RowId;
	const FTavroSectionInfo* Section = nullptr;
	const FTavroSettingInfo* Info = nullptr;
	const FTavroBindingInfo* Binding = nullptr;
};

namespace ZQUI
{
	// The rows of a page in display order: per section its header (when headers are made and it
	// has a label), its settings that have a row class, then its bindings (when they are made).
	// A section without rows gets no header. RowInfos holds the description of each setting id of
	// the page's sections, in their order.
	TArray<FZQListRowEntry> BuildListRows(const FTavroPageInfo& Page, const TArray<FTavroSettingInfo>& RowInfos, bool bHeaders, bool bShowAdvanced,
		bool bBindings, const TMap<ETavroSettingKind, TSubclassOf<UTavroSettingWidget>>& RowClasses);

	// The control of a row widget that takes focus: a setting's focus target, a key cell's button,
	// a panel's first child's; else the row itself when it is focusable; null otherwise.
	UWidget* GetRowFocusTarget(UWidget* RowWidget);
}
