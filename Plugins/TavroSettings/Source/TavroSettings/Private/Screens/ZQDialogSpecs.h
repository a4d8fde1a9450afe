// Building the framework's own dialog specs: button labels with their translated defaults, and
// buttons appended in display order.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"

namespace ZQDialogs
{
	// Label when it is not empty; else the runtime's text for Key (the runtime started when it can
	// be), or EnglishDefault as it stands without a runtime.
	FText LabelOrDefault(const FText& Label, const TCHAR* Key, const TCHAR* EnglishDefault);

	void AddButton(FTavroDialogSpec& Spec, const TCHAR* Id, const FText& Label, ETavroDialogButtonStyle Style);
}
