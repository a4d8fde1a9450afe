// The look choices that widgets outside the menus read of the runtime.
#pragma once

#include "CoreMinimal.h"

#include <string>

class IZQRuntimeServices;

namespace ZQLook
{
	// True when the runtime's fact access.high_contrast is truthy, else when the shared value of the
	// first setting bound to the access.high_contrast driver is; false without a runtime.
	bool IsHighContrast(const IZQRuntimeServices* Runtime);
}

// ZQLook::IsHighContrast for a caller that asks often: the fact is read again only after the
// runtime's facts changed and the bound setting looked for once per compile of its recipes, while
// the setting's value is read on every question.
class FZQHighContrastProbe
{
public:
	bool IsHighContrast(const IZQRuntimeServices* Runtime);

private:
	const IZQRuntimeServices* SearchedRuntime = nullptr;
	uint32 SearchedRevision = 0;
	bool bSearched = false;
	uint32 FactsRevision = 0;
	bool bFactRead = false;
	bool bFactOn = false;
	// Empty when no setting is bound to the driver.
	std::string SettingId;
};
