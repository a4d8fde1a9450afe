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
	// The member its Type names; None gives an empty value whatever the other members hold.
	zq::Value FromSettingsValue(const FTavroSettingsValue& Value);

	// A value as the typed getters give it; Fallback for a value of kind none. A number rounds to
	// the nearest integer, halves up (2.5 is 3, -2.5 is -2), held in the int32 range; not a number
	// gives Fallback. A float narrows the double (beyond the float range, an infinity).
	bool ToBool(const zq::Value& Value, bool Fallback);
	float ToFloat(const zq::Value& Value, float Fallback);
	int32 ToInt(const zq::Value& Value, int32 Fallback);
	FString ToString(const zq::Value& Value, const FString& Fallback);
}
