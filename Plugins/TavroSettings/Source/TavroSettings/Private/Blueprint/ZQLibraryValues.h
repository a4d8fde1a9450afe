// The Blueprint form of the core's setting values.
#pragma once

#include "TavroSettingsValueTypes.h"
#include "ZQValue.h"

namespace ZQLibrary
{
	// Every member filled: a bool also gives 1 or 0 and "true" or "false"; a number gives Bool
	// (not zero) and its shortest text; a string gives Bool and Number by the core's truthiness
	// and number reading; none leaves everything empty.
	FTavroSettingsValue ToSettingsValue(const zq::Value& Value);
	// The member its type names; none for type None.
	zq::Value FromSettingsValue(const FTavroSettingsValue& Value);
}
