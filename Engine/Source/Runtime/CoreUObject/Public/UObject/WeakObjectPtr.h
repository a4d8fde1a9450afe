// Mirrors the engine's UObject/WeakObjectPtr.h: FWeakObjectPtr, the untyped weak object pointer.
#pragma once

#include "CoreMinimal.h"
#include "UObject/WeakObjectPtrTemplates.h"

class UObject;

// A reference to an object that does not keep it alive: the object's slot in the object table and
// the serial number the slot had, so a destroyed object (or one whose slot was reused) reads as null.
struct COREUOBJECT_API FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(std::nullptr_t) {}
	FWeakObjectPtr(const UObject* Object) { (*this) = Object; }

	void operator=(const UObject* Object);
	void Reset()
	{
		ObjectIndex = INDEX_NONE;
		ObjectSerialNumber = 0;
	}

	// Null once the object is destroyed, marked as garbage, unreachable or being destroyed.
	UObject* Get() const;
	UObject* Get(bool bEvenIfGarbage) const;
	UObject* GetEvenIfUnreachable() const;

	bool IsValid(bool bEvenIfGarbage = false, bool bThreadsafeTest = false) const;
	// Was set to an object that is now gone (as opposed to never having been set).
	bool IsStale(bool bIncludingGarbage = true, bool bThreadsafeTest = false) const;
	bool IsExplicitlyNull() const { return ObjectIndex == INDEX_NONE; }

	bool HasSameIndexAndSerialNumber(const FWeakObjectPtr& Other) const
	{
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}
	bool operator==(const FWeakObjectPtr& Other) const
	{
		return (ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber) || (!IsValid(true) && !Other.IsValid(true));
	}
	bool operator!=(const FWeakObjectPtr& Other) const { return !(*this == Other); }

	friend uint32 GetTypeHash(const FWeakObjectPtr& Ptr) { return static_cast<uint32>(Ptr.ObjectIndex) ^ static_cast<uint32>(Ptr.ObjectSerialNumber); }

private:
	UObject* Resolve(bool bEvenIfGarbage, bool bEvenIfUnreachable) const;

	int32 ObjectIndex = INDEX_NONE;
	int32 ObjectSerialNumber = 0;
};
