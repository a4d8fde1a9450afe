// Mirrors the engine's Containers/Set.h: TSet.
#pragma once

#include "Containers/SetUtilities.h"

#include <initializer_list>

// A set of unique elements in insertion order. Adding an element equal to one already present
// replaces it, as the engine's set does.
template <typename InElementType, typename KeyFuncs, typename Allocator>
class TSet
{
	using FStorage = UE::Core::Private::THashedElements<InElementType, InElementType, KeyFuncs>;

public:
	using ElementType = InElementType;

	// Holds an index rather than a pointer and rereads the set's count on each test, so it stays
	// usable while elements are removed through it.
	class TIterator
	{
	public:
		TIterator(TSet& InSet, int32 InIndex = 0) : Set(InSet), Index(InIndex) {}
		TIterator& operator++()
		{
			++Index;
			return *this;
		}
		explicit operator bool() const { return Index < Set.Num(); }
		ElementType& operator*() const { return Set.Storage.Elements[Index]; }
		ElementType* operator->() const { return &Set.Storage.Elements[Index]; }
		FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }
		// Removal shifts the later elements down by one, so the index steps back to let the next
		// ++ land on the element that filled the gap. Removing at index 2 leaves 1, and ++ returns
		// to 2, where the former element 3 now sits. Advance the iterator before dereferencing it
		// again.
		void RemoveCurrent()
		{
			Set.Storage.RemoveAtIndex(Index);
			--Index;
		}

	private:
		TSet& Set;
		int32 Index;
	};

	class TConstIterator
	{
	public:
		TConstIterator(const TSet& InSet, int32 InIndex = 0) : Set(InSet), Index(InIndex) {}
		TConstIterator& operator++()
		{
			++Index;
			return *this;
		}
		explicit operator bool() const { return Index < Set.Num(); }
		const ElementType& operator*() const { return Set.Storage.Elements[Index]; }
		const ElementType* operator->() const { return &Set.Storage.Elements[Index]; }
		FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }

	private:
		const TSet& Set;
		int32 Index;
	};

	TSet() = default;
	// Equal elements in the list collapse into one: the last value wins but keeps the position of
	// the first, so {1, 2, 1} gives two elements.
	TSet(std::initializer_list<ElementType> List)
	{
		for (const ElementType& Element : List)
		{
			Add(Element);
		}
	}
	explicit TSet(const TArray<ElementType>& Array) { Append(Array); }
	// Moves the elements out one by one, so the source array keeps its length but holds moved-from
	// values.
	explicit TSet(TArray<ElementType>&& Array)
	{
		for (ElementType& Element : Array)
		{
			Add(MoveTemp(Element));
		}
	}

	int32 Num() const { return Storage.Num(); }
	bool IsEmpty() const { return Storage.IsEmpty(); }
	void Empty(int32 ExpectedNumElements = 0) { Storage.Empty(ExpectedNumElements); }
	void Reset() { Storage.Empty(); }
	void Reserve(int32 Number) { Storage.Reserve(Number); }
	void Shrink() { Storage.Shrink(); }
	// Nothing to do, because removal closes the gap at once and the element array never has holes.
	void Compact() {}
	void CompactStable() {}
	// Checks the range only. An id is a position, so after element 1 is removed, id 2 is still in
	// range but names the element that used to be at 3.
	bool IsValidId(FSetElementId Id) const { return Id.Index >= 0 && Id.Index < Num(); }

	FSetElementId Add(const ElementType& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return FSetElementId::FromInteger(Storage.AddOrReplace(Element, bIsAlreadyInSetPtr));
	}
	FSetElementId Add(ElementType&& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return FSetElementId::FromInteger(Storage.AddOrReplace(MoveTemp(Element), bIsAlreadyInSetPtr));
	}
	// The element is built before the lookup because its key is needed for hashing. If an equal
	// one is present, the new element is assigned over it.
	template <typename ArgType>
	FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return FSetElementId::FromInteger(Storage.AddOrReplace(ElementType(Forward<ArgType>(Arg)), bIsAlreadyInSetPtr));
	}
	template <typename ContainerType>
	void Append(const ContainerType& Elements)
	{
		for (const ElementType& Element : Elements)
		{
			Add(Element);
		}
	}
	void Append(std::initializer_list<ElementType> List)
	{
		for (const ElementType& Element : List)
		{
			Add(Element);
		}
	}

	bool Contains(const ElementType& Key) const { return Storage.FindIndex(Key) != INDEX_NONE; }
	// The pointer goes into the element array, so adding or removing elements can invalidate it.
	// Don't change the key through it: the hash stored beside the element would no longer match
	// and lookups would miss it.
	ElementType* Find(const ElementType& Key)
	{
		const int32 Index = Storage.FindIndex(Key);
		return Index == INDEX_NONE ? nullptr : &Storage.Elements[Index];
	}
	const ElementType* Find(const ElementType& Key) const
	{
		const int32 Index = Storage.FindIndex(Key);
		return Index == INDEX_NONE ? nullptr : &Storage.Elements[Index];
	}
	// A missing key turns INDEX_NONE into an id whose own IsValidId() is false.
	FSetElementId FindId(const ElementType& Key) const
	{
		return FSetElementId::FromInteger(Storage.FindIndex(Key));
	}
	// The id must be one that IsValidId accepts; a failed FindId result must be tested first.
	ElementType& operator[](FSetElementId Id) { return Storage.Elements[Id.Index]; }
	const ElementType& operator[](FSetElementId Id) const { return Storage.Elements[Id.Index]; }
	ElementType& Get(FSetElementId Id) { return Storage.Elements[Id.Index]; }
	const ElementType& Get(FSetElementId Id) const { return Storage.Elements[Id.Index]; }

	// Returns how many elements were removed, which is 0 or 1 since keys are unique. A hit
	// rebuilds the hash index, so the cost grows with the size of the set.
	int32 Remove(const ElementType& Key)
	{
		const int32 Index = Storage.FindIndex(Key);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		Storage.RemoveAtIndex(Index);
		return 1;
	}
	void Remove(FSetElementId Id)
	{
		check(IsValidId(Id));
		Storage.RemoveAtIndex(Id.Index);
	}

	TArray<ElementType> Array() const { return Storage.Elements; }

	// Elements of this set come first in their order, then the new ones from Other. Where both
	// hold an equal element, the copy from Other replaces ours in place.
	TSet Union(const TSet& Other) const
	{
		TSet Result(*this);
		Result.Append(Other);
		return Result;
	}
	// The result takes its elements and their order from this set; Other is only asked whether it
	// has the key.
	TSet Intersect(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}
	TSet Difference(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (!Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}
	// True when every key of Other is here, so an empty Other is always included. With unique keys
	// and equal counts this one-way test is enough for operator== to prove equality.
	bool Includes(const TSet& Other) const
	{
		for (const ElementType& Element : Other)
		{
			if (!Contains(KeyFuncs::GetSetKey(Element)))
			{
				return false;
			}
		}
		return true;
	}

	// Uses the same stable sort as StableSort, so equivalent elements keep their relative order.
	// Ids taken earlier may name other elements afterwards.
	template <typename PredicateType>
	void Sort(const PredicateType& Predicate) { Storage.StableSortElements(Predicate); }
	template <typename PredicateType>
	void StableSort(const PredicateType& Predicate) { Storage.StableSortElements(Predicate); }

	// Equal when both hold the same keys, in any order.
	bool operator==(const TSet& Other) const { return Num() == Other.Num() && Includes(Other); }
	bool operator!=(const TSet& Other) const { return !(*this == Other); }

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }
	// Range-for walks raw pointers into the element array, so the loop body must not add or remove
	// elements; use TIterator::RemoveCurrent to remove while walking.
	ElementType* begin() { return Storage.Elements.begin(); }
	ElementType* end() { return Storage.Elements.end(); }
	const ElementType* begin() const { return Storage.Elements.begin(); }
	const ElementType* end() const { return Storage.Elements.end(); }

private:
	FStorage Storage;
};
