// The Blueprint form of the core's setting values.
#include "Blueprint/ZQLibraryValues.h"

#include "ZQText.h"

namespace ZQLibrary
{
	FTavroSettingsValue ToSettingsValue(const zq::Value& Value)
	{
		FTavroSettingsValue Result;
		switch (Value.kind)
		{
		case zq::ValueKind::Bool:
			Result.Type = ETavroSettingsValueType::Bool;
			break;
		case zq::ValueKind::Number:
			Result.Type = ETavroSettingsValueType::Number;
			break;
		case zq::ValueKind::String:
			Result.Type = ETavroSettingsValueType::String;
			break;
		case zq::ValueKind::None:
			return Result;
		}
		Result.Bool = Value.IsTruthy();
		Result.Number = Value.ToNumber();
		Result.String = ZQText::ToFString(Value.ToText());
		return Result;
	}
}
