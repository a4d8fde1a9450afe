// Mirrors the engine's Templates/SubclassOf.h: TSubclassOf.
#pragma once

#include "CoreMinimal.h"

class UClass;

namespace UE::CoreUObject::Private
{
	// Declared here so that the template can test inheritance with UClass only forward declared.
	COREUOBJECT_API bool IsClassChildOf(const UClass* Class, const UClass* Base);
}

// A class that is T or derives from it; any other class is held as null.
template <class T>
class TSubclassOf
{
public:
	using ElementType = T;

	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	// Stores the class unchecked; the test against T happens at each Get.
	TSubclassOf(UClass* From) : Class(From) {}
	// Copies through From.Get(), so a class that fails the source's own test arrives as null.
	template <class U>
		requires(std::is_convertible_v<U*, T*>)
	TSubclassOf(const TSubclassOf<U>& From) : Class(From.Get())
	{
	}

	TSubclassOf& operator=(UClass* From)
	{
		Class = From;
		return *this;
	}

	UClass* Get() const
	{
		return Class && UE::CoreUObject::Private::IsClassChildOf(Class, T::StaticClass()) ? Class : nullptr;
	}
	UClass* operator*() const { return Get(); }
	UClass* operator->() const { return Get(); }
	operator UClass*() const { return Get(); }
	T* GetDefaultObject() const;

	// Compares the stored pointers without the check against T, and the hash below uses the same
	// pointer; the comparison with nullptr goes through Get instead.
	bool operator==(const TSubclassOf& Other) const { return Class == Other.Class; }
	bool operator==(const UClass* Other) const { return Class == Other; }
	bool operator==(std::nullptr_t) const { return Get() == nullptr; }

	friend uint32 GetTypeHash(const TSubclassOf& Ptr) { return PointerHash(Ptr.Class); }

private:
	UClass* Class = nullptr;
};
