// The value formats of slider rows: a setting's `format` word turns its number into the text a row
// shows, in the current culture.
#pragma once

#include "CoreMinimal.h"

class IZQRuntimeServices;

namespace zq
{
	struct Setting;
}

namespace ZQFormats
{
	// "int", "decimal1", "decimal2", "percent", "percent100", "degrees", "ms", "fps", "nits" and
	// "multiplier" (letter case ignored) by their rules; any other word by the slider's step, used
	// as the pattern when it holds "{0}".
	FText FormatNumber(const IZQRuntimeServices& Runtime, const zq::Setting& Setting, double Number);
}
