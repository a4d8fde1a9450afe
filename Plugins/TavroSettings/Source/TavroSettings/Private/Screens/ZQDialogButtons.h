// The framework's own dialogs' buttons: a label or its default, and buttons appended in
// display order.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"

namespace ZQDialogs
{
	// Label when it is not empty, else the default label (the runtime's text for its key).
	FText LabelOrDefault(const FText& Label, const FText& Default);

	void AddButton(FTavroDialogSpec& Spec, const TCHAR* Id, const FText& Label, ETavroDialogButtonStyle Style);
}
