// The look choices that widgets outside the menus read of the runtime.
#pragma once

#include "CoreMinimal.h"

class IZQRuntimeServices;

namespace ZQLook
{
	// True when the runtime's fact access.high_contrast is truthy, else when the shared value of the
	// first setting bound to the access.high_contrast driver is; false without a runtime.
	bool IsHighContrast(const IZQRuntimeServices* Runtime);
}
