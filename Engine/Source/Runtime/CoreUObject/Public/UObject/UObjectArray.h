// Mirrors the engine's UObject/UObjectArray.h: FUObjectItem, FUObjectArray and GUObjectArray, the
// table whose slots hold each object's internal flags. The stand-in keeps the slots in one vector
// where the engine keeps chunks of them.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

#include <vector>

class UObject;
namespace UE::CoreUObject::Private
{
	class FObjectState;
}

// One slot of the object table: the object in it, the serial number weak pointers compare and
// the internal flags.
struct FUObjectItem
{
	UObject* Object = nullptr;
	int32 SerialNumber = 0;
	EInternalObjectFlags Flags = EInternalObjectFlags::None;
	// The stand-in's own: the alignment the object's memory was allocated with.
	int32 Alignment = 0;

	EInternalObjectFlags GetFlags() const { return Flags; }
	bool HasAnyFlags(EInternalObjectFlags InFlags) const { return (Flags & InFlags) != EInternalObjectFlags::None; }
	void SetFlags(EInternalObjectFlags FlagsToSet) { Flags |= FlagsToSet; }
	void ClearFlags(EInternalObjectFlags FlagsToClear) { Flags &= ~FlagsToClear; }
};

class FUObjectArray
{
public:
	constexpr FUObjectArray() = default;
	FUObjectArray(const FUObjectArray&) = delete;
	FUObjectArray& operator=(const FUObjectArray&) = delete;

	// The slot of that index; null outside the table.
	FUObjectItem* IndexToObject(int32 Index)
	{
		return Index >= 0 && static_cast<size_t>(Index) < Objects.size() ? &Objects[static_cast<size_t>(Index)] : nullptr;
	}
	const FUObjectItem* IndexToObject(int32 Index) const
	{
		return Index >= 0 && static_cast<size_t>(Index) < Objects.size() ? &Objects[static_cast<size_t>(Index)] : nullptr;
	}
	int32 GetObjectArrayNum() const { return static_cast<int32>(Objects.size()); }

private:
	// The object system fills and empties the slots.
	friend class UE::CoreUObject::Private::FObjectState;
	std::vector<FUObjectItem> Objects;
};

extern COREUOBJECT_API FUObjectArray GUObjectArray;
