// The Blueprint form of the core's setting values, and the typed getters' readings of them.
#include "Blueprint/ZQLibraryValues.h"

#include "ZQText.h"

#include <cmath>

namespace ZQLibrary
{
	// Converts between the core's setting values and the struct that Blueprints see, and reads
	// core values as plain C++ types. ToSettingsValue fills the struct from a core value and
	// FromSettingsValue goes back by the Type field alone, while the typed readers give their
	// fallback for a value of kind none. Nothing is stored between calls.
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

	bool ToBool(const zq::Value& Value, bool Fallback)
	{
		return Value.kind == zq::ValueKind::None ? Fallback : Value.IsTruthy();
	}

	float ToFloat(const zq::Value& Value, float Fallback)
	{
		return Value.kind == zq::ValueKind::None ? Fallback : static_cast<float>(Value.ToNumber());
	}

	int32 ToInt(const zq::Value& Value, int32 Fallback)
	{
		const double Number = Value.ToNumber();
		// NaN has to be caught here: it compares false with both limits below and would reach the
		// cast, which is undefined for it.
		if (Value.kind == zq::ValueKind::None || std::isnan(Number))
		{
			return Fallback;
		}
		const double Rounded = std::floor(Number + 0.5);
		// The limits are tested on the double before the cast, since casting a double outside the
		// int32 range is undefined: 3000000000.0 gives MAX_int32.
		if (Rounded >= 2147483647.0)
		{
			return MAX_int32;
		}
		if (Rounded <= -2147483648.0)
		{
			return MIN_int32;
		}
		return static_cast<int32>(Rounded);
	}

	FString ToString(const zq::Value& Value, const FString& Fallback)
	{
		return Value.kind == zq::ValueKind::None ? Fallback : ZQText::ToFString(Value.ToText());
	}
}
