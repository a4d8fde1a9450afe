// Mirrors the engine's UObject/UObjectIterator.h: TObjectIterator, TObjectRange.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/UObjectHash.h"

// Every live object of class T (and its subclasses), in creation order. Class default objects are
// left out unless the exclusion flags are changed; objects marked as garbage are always left out.
// The set is taken when the iterator is made.
template <class T>
class TObjectIterator
{
public:
	explicit TObjectIterator(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject, bool bIncludeDerivedClasses = true,
		EInternalObjectFlags InInternalExclusionFlags = EInternalObjectFlags::None)
	{
		GetObjectsOfClass(T::StaticClass(), Objects, bIncludeDerivedClasses, AdditionalExclusionFlags, InInternalExclusionFlags);
		Skip();
	}

	explicit operator bool() const { return Index < Objects.Num(); }
	bool operator!() const { return !static_cast<bool>(*this); }
	TObjectIterator& operator++()
	{
		++Index;
		Skip();
		return *this;
	}
	T* operator*() const { return static_cast<T*>(Objects[Index]); }
	T* operator->() const { return static_cast<T*>(Objects[Index]); }

private:
	// Objects destroyed or marked as garbage since the set was taken are skipped.
	void Skip()
	{
		while (Index < Objects.Num() && !IsValid(Objects[Index]))
		{
			++Index;
		}
	}

	TArray<UObject*> Objects;
	int32 Index = 0;
};

using FObjectIterator = TObjectIterator<UObject>;
using FThreadSafeObjectIterator = TObjectIterator<UObject>;

template <class T>
struct TObjectRange
{
	explicit TObjectRange(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject, bool bIncludeDerivedClasses = true,
		EInternalObjectFlags InInternalExclusionFlags = EInternalObjectFlags::None)
		: It(AdditionalExclusionFlags, bIncludeDerivedClasses, InInternalExclusionFlags)
	{
	}

	struct FSentinel
	{
	};
	struct FIterator
	{
		TObjectIterator<T>& It;
		T* operator*() const { return *It; }
		FIterator& operator++()
		{
			++It;
			return *this;
		}
		bool operator!=(FSentinel) const { return static_cast<bool>(It); }
	};
	FIterator begin() { return FIterator{It}; }
	FSentinel end() const { return FSentinel{}; }

	TObjectIterator<T> It;
};
