// Numbers as drivers take them.
#include "Drivers/ZQDriverValues.h"

#include <cmath>

namespace ZQDrivers
{
	float ClampNumber(const zq::Value& Value, double Min, double Max, double Fallback)
	{
		double Number = Fallback;
		switch (Value.kind)
		{
		case zq::ValueKind::Number:
			Number = Value.number;
			break;
		case zq::ValueKind::Bool:
			Number = Value.boolean ? 1.0 : 0.0;
			break;
		case zq::ValueKind::String:
			if (!zq::ParseNumber(Value.text.c_str(), Value.text.size(), Number))
			{
				Number = Fallback;
			}
			break;
		default:
			break;
		}
		if (std::isnan(Number))
		{
			Number = Fallback;
		}
		return static_cast<float>(FMath::Clamp(Number, Min, Max));
	}
}
