// Mirrors the engine's Containers/EnumAsByte.h: TEnumAsByte.
#pragma once

#include "HAL/Platform.h"

#include <type_traits>

// A value of an unscoped or namespaced enum stored in one byte.
template <class InEnumType>
class TEnumAsByte
{
public:
	typedef InEnumType EnumType;

	TEnumAsByte() = default;
	TEnumAsByte(EnumType InValue) : Value(static_cast<uint8>(InValue)) {}
	// Explicit, so a plain integer does not turn into an enum by accident. Only the low eight bits
	// are kept: 257 is stored as 1.
	explicit TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}
	explicit TEnumAsByte(uint8 InValue) : Value(InValue) {}

	TEnumAsByte& operator=(EnumType InValue)
	{
		Value = static_cast<uint8>(InValue);
		return *this;
	}
	bool operator==(EnumType InValue) const { return static_cast<EnumType>(Value) == InValue; }
	bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }
	// Lets the wrapper be used where the enum is expected, for instance in a switch.
	operator EnumType() const { return static_cast<EnumType>(Value); }
	EnumType GetValue() const { return static_cast<EnumType>(Value); }
	uint8 GetIntValue() const { return Value; }

	friend uint32 GetTypeHash(const TEnumAsByte& Enum) { return Enum.Value; }

private:
	// A default-made value is zero, even if the enum has no enumerator for zero.
	uint8 Value = 0;
};
