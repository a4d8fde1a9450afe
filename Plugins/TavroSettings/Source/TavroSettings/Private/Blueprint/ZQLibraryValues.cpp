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

	zq::Value FromSettingsValue(const FTavroSettingsValue& Value)
	{
		switch (Value.Type)
		{
		case ETavroSettingsValueType::Bool:
			return zq::Value::FromBool(Value.Bool);
		case ETavroSettingsValueType::Number:
			return zq::Value::FromNumber(Value.Number);
		case ETavroSettingsValueType::String:
			return zq::Value::FromString(ZQText::ToStdString(Value.String));
		case ETavroSettingsValueType::None:
			break;
		}
		return zq::Value();
	}
}
