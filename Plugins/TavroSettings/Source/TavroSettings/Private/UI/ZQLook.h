// The look choices that widgets outside the menus read of the runtime.
#pragma once

#include "CoreMinimal.h"

class IZQRuntimeServices;

namespace ZQLook
{
	// True when the runtime's fact access.high_contrast is true, else when the value in effect of the
	// setting access.high_contrast (its default without a stored value) is; false without a runtime.
	bool IsHighContrast(const IZQRuntimeServices* Runtime);
}
