// Mirrors the engine's Containers/Array.h: TIndexedContainerIterator, TArray, GetTypeHash.
#pragma once

#include "Containers/ContainersFwd.h"
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>

namespace UE::Core::Private
{
	// Called by TArray's RangeCheck when an index is out of bounds; since it is declared not to
	// return, the element access after the check is never reached with a bad index.
	[[noreturn]] void OnInvalidArrayIndex(int32 Index, int32 Num);

	// Sorting an array of pointers compares the objects pointed to, as the engine's array does.
	template <typename PredicateType>
	struct TDereferenceWrapper
	{
		// Held by reference, so a wrapper is good only while the caller's predicate lives. Sort
		// and StableSort build one for the length of a single call.
		const PredicateType& Predicate;
		template <typename T>
		bool operator()(const T& A, const T& B) const
		{
			// Chosen at compile time from the element type. For pointer elements the predicate
			// receives the objects, so an array of pointers must hold no null when it is sorted.
			if constexpr (std::is_pointer_v<T>)
			{
				return Predicate(*A, *B);
			}
			else
			{
				return Predicate(A, B);
			}
		}
	};

	// Default order for Sort and StableSort: ascending by the element's own operator<. Through the
	// wrapper, an array of pointers is ordered by the values pointed to, not by address.
	struct FLess
	{
		template <typename T>
		bool operator()(const T& A, const T& B) const
		{
			return A < B;
		}
	};
}

// Iterator that can remove the element it stands on; used as `for (auto It = A.CreateIterator(); It; ++It)`.
template <typename ContainerType, typename ElementType>
class TIndexedContainerIterator
{
public:
	TIndexedContainerIterator(ContainerType& InContainer, int32 StartIndex = 0)
		: Container(InContainer), Index(StartIndex)
	{
	}
	// Moving past either end is allowed; the bool conversion then gives false, because it asks the
	// container whether Index is valid.
	TIndexedContainerIterator& operator++()
	{
		++Index;
		return *this;
	}
	TIndexedContainerIterator& operator--()
	{
		--Index;
		return *this;
	}
	explicit operator bool() const { return Container.IsValidIndex(Index); }
	ElementType& operator*() const { return Container[Index]; }
	ElementType* operator->() const { return &Container[Index]; }
	int32 GetIndex() const { return Index; }
	void Reset() { Index = 0; }
	// Steps back after removing, so that the loop's ++ lands on the element that slid into the
	// hole. Removing at index 2 moves old element 3 to 2, sets Index to 1, and ++ returns to 2.
	// Removing at index 0 leaves -1, so do not dereference before the next ++.
	void RemoveCurrent()
	{
		Container.RemoveAt(Index);
		--Index;
	}
	// As RemoveCurrent, except that the hole is filled from the end of the container. Stepping
	// back makes the loop visit that moved element too, instead of skipping it.
	void RemoveCurrentSwap()
	{
		Container.RemoveAtSwap(Index);
		--Index;
	}

private:
	ContainerType& Container;
	// A position rather than a pointer, so the iterator still works after the container
	// reallocates its storage.
	int32 Index;
};

// A growable array in one heap block. Slots [0, ArrayNum) hold constructed elements and slots
// [ArrayNum, ArrayMax) are raw memory, so adding constructs in place and removing destroys
// explicitly. Public methods make room through GrowFor or Reserve, and both end in Reallocate,
// which moves every element: pointers, references and range-for iterators do not survive growth.
// Removal never gives memory back, whatever AllowShrinking says; only Shrink, Empty, move
// assignment and destruction can.
template <typename T, typename Allocator>
class TArray
{
	// Lets the converting move constructor take the private members of an array that has another
	// allocator.
	template <typename OtherT, typename OtherAllocator>
	friend class TArray;

public:
	using ElementType = T;
	using SizeType = int32;
	using AllocatorType = Allocator;
	using TIterator = TIndexedContainerIterator<TArray, T>;
	using TConstIterator = TIndexedContainerIterator<const TArray, const T>;

	TArray() = default;
	TArray(std::initializer_list<T> List) { Append(List.begin(), static_cast<int32>(List.size())); }
	TArray(const T* Ptr, int32 Count) { Append(Ptr, Count); }
	TArray(const TArray& Other) { Append(Other.Data, Other.ArrayNum); }
	// Takes over the block without touching the elements. Other must be left null and empty, or
	// both destructors would free the same memory.
	TArray(TArray&& Other) noexcept
		: Data(Other.Data), ArrayNum(Other.ArrayNum), ArrayMax(Other.ArrayMax)
	{
		Other.Data = nullptr;
		Other.ArrayNum = 0;
		Other.ArrayMax = 0;
	}
	template <typename OtherT, typename OtherAllocator>
		requires(std::is_constructible_v<T, const OtherT&>)
	explicit TArray(const TArray<OtherT, OtherAllocator>& Other)
	{
		Reserve(Other.Num());
		for (const OtherT& Element : Other)
		{
			Emplace(Element);
		}
	}
	// Storage can pass between allocator types because Allocator is never used for allocation:
	// each block comes from std::allocator<T>, whichever policy is named.
	template <typename OtherAllocator>
		requires(!std::is_same_v<OtherAllocator, Allocator>)
	TArray(TArray<T, OtherAllocator>&& Other) noexcept
		: Data(Other.Data), ArrayNum(Other.ArrayNum), ArrayMax(Other.ArrayMax)
	{
		Other.Data = nullptr;
		Other.ArrayNum = 0;
		Other.ArrayMax = 0;
	}
	// Only declared here, since TArrayView is still an incomplete type at this point; the body is
	// in ArrayView.h.
	template <typename OtherT>
		requires(std::is_constructible_v<T, const OtherT&>)
	TArray(const TArrayView<OtherT>& View);

	~TArray()
	{
		// Elements go first, while ArrayNum still tells how many there are and their memory still
		// exists.
		DestroyRange(0, ArrayNum);
		Deallocate();
	}

	TArray& operator=(const TArray& Other)
	{
		// Reset would destroy the source elements if the array were assigned to itself.
		if (this != &Other)
		{
			// Keeps the current block when it is large enough, so repeated assignment of similar
			// sizes does not allocate.
			Reset(Other.ArrayNum);
			Append(Other.Data, Other.ArrayNum);
		}
		return *this;
	}
	TArray& operator=(TArray&& Other) noexcept
	{
		if (this != &Other)
		{
			// The old elements and block are released before the members are overwritten, as
			// nothing else refers to them.
			DestroyRange(0, ArrayNum);
			Deallocate();
			Data = Other.Data;
			ArrayNum = Other.ArrayNum;
			ArrayMax = Other.ArrayMax;
			Other.Data = nullptr;
			Other.ArrayNum = 0;
			Other.ArrayMax = 0;
		}
		return *this;
	}
	TArray& operator=(std::initializer_list<T> List)
	{
		Reset(static_cast<int32>(List.size()));
		Append(List.begin(), static_cast<int32>(List.size()));
		return *this;
	}

	// Size and access.
	int32 Num() const { return ArrayNum; }
	int32 Max() const { return ArrayMax; }
	bool IsEmpty() const { return ArrayNum == 0; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
	T* GetData() { return Data; }
	const T* GetData() const { return Data; }
	static constexpr uint32 GetTypeSize() { return sizeof(T); }
	SIZE_T GetAllocatedSize() const { return static_cast<SIZE_T>(ArrayMax) * sizeof(T); }
	int32 GetSlack() const { return ArrayMax - ArrayNum; }

	T& operator[](int32 Index)
	{
		RangeCheck(Index);
		return Data[Index];
	}
	const T& operator[](int32 Index) const
	{
		RangeCheck(Index);
		return Data[Index];
	}
	// Counts back from the end: with five elements, Last(0) is index 4 and Last(1) is index 3. On
	// an empty array the computed index is -1, which fails the range check.
	T& Last(int32 IndexFromTheEnd = 0)
	{
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return Data[ArrayNum - IndexFromTheEnd - 1];
	}
	const T& Last(int32 IndexFromTheEnd = 0) const
	{
		RangeCheck(ArrayNum - IndexFromTheEnd - 1);
		return Data[ArrayNum - IndexFromTheEnd - 1];
	}
	T& Top() { return Last(); }
	const T& Top() const { return Last(); }

	// Adding.
	template <typename... ArgsType>
	int32 Emplace(ArgsType&&... Args)
	{
		if (ArrayNum == ArrayMax)
		{
			// The new element may be built from an element of this array, so keep it alive while growing.
			T Temp(Forward<ArgsType>(Args)...);
			Grow(ArrayNum + 1);
			::new (static_cast<void*>(Data + ArrayNum)) T(MoveTemp(Temp));
		}
		else
		{
			::new (static_cast<void*>(Data + ArrayNum)) T(Forward<ArgsType>(Args)...);
		}
		// Returns the index of the new element. The count rises only after construction has
		// finished, so ArrayNum never covers a raw slot.
		return ArrayNum++;
	}
	template <typename... ArgsType>
	T& Emplace_GetRef(ArgsType&&... Args)
	{
		// The index first: growing may move Data.
		const int32 Index = Emplace(Forward<ArgsType>(Args)...);
		return Data[Index];
	}
	int32 Add(const T& Item) { return Emplace(Item); }
	int32 Add(T&& Item) { return Emplace(MoveTemp(Item)); }
	T& Add_GetRef(const T& Item) { return Emplace_GetRef(Item); }
	T& Add_GetRef(T&& Item) { return Emplace_GetRef(MoveTemp(Item)); }
	void Push(const T& Item) { Add(Item); }
	void Push(T&& Item) { Add(MoveTemp(Item)); }
	// Searches linearly with operator== and returns the index of the existing match, or of the
	// newly added element.
	int32 AddUnique(const T& Item)
	{
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}
	int32 AddUnique(T&& Item)
	{
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(MoveTemp(Item));
	}
	// Returns the index of the first new element. With Count 0 nothing is added and the result
	// equals Num(), which is not a valid index.
	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 First = ArrayNum;
		GrowFor(Count);
		for (int32 I = 0; I < Count; ++I)
		{
			::new (static_cast<void*>(Data + ArrayNum)) T();
			++ArrayNum;
		}
		return First;
	}
	T& AddDefaulted_GetRef()
	{
		const int32 Index = AddDefaulted(1);
		return Data[Index];
	}
	int32 AddZeroed(int32 Count = 1)
	{
		const int32 First = ArrayNum;
		GrowFor(Count);
		for (int32 I = 0; I < Count; ++I)
		{
			// Types with a trivial default constructor are cleared bytewise; others are
			// value-initialised by T(), so their constructor decides the contents.
			if constexpr (std::is_trivially_default_constructible_v<T>)
			{
				std::memset(static_cast<void*>(Data + ArrayNum), 0, sizeof(T));
			}
			else
			{
				::new (static_cast<void*>(Data + ArrayNum)) T();
			}
			++ArrayNum;
		}
		return First;
	}
	T& AddZeroed_GetRef()
	{
		const int32 Index = AddZeroed(1);
		return Data[Index];
	}
	// Elements are value-initialised: the stand-in never hands out unconstructed objects.
	int32 AddUninitialized(int32 Count = 1) { return AddZeroed(Count); }

	template <typename... ArgsType>
	void EmplaceAt(int32 Index, ArgsType&&... Args)
	{
		check(Index >= 0 && Index <= ArrayNum);
		// Built before any element moves, because Args may refer to an element of this array that
		// growing or opening the gap would relocate.
		T Temp(Forward<ArgsType>(Args)...);
		GrowFor(1);
		// From here until the construction below, the slot at Index is raw memory although
		// ArrayNum already counts it.
		OpenGap(Index, 1);
		::new (static_cast<void*>(Data + Index)) T(MoveTemp(Temp));
	}
	int32 Insert(const T& Item, int32 Index)
	{
		EmplaceAt(Index, Item);
		return Index;
	}
	int32 Insert(T&& Item, int32 Index)
	{
		EmplaceAt(Index, MoveTemp(Item));
		return Index;
	}
	int32 Insert(const TArray& Items, int32 Index)
	{
		check(Index >= 0 && Index <= ArrayNum);
		// Items may be this very array, so its contents are copied before the storage changes. The
		// copy's elements are then moved into the gap.
		TArray Copy(Items);
		GrowFor(Copy.ArrayNum);
		OpenGap(Index, Copy.ArrayNum);
		for (int32 I = 0; I < Copy.ArrayNum; ++I)
		{
			::new (static_cast<void*>(Data + Index + I)) T(MoveTemp(Copy.Data[I]));
		}
		return Index;
	}
	int32 Insert(std::initializer_list<T> Items, int32 Index) { return Insert(TArray(Items), Index); }
	void InsertDefaulted(int32 Index, int32 Count = 1)
	{
		check(Index >= 0 && Index <= ArrayNum && Count >= 0);
		GrowFor(Count);
		OpenGap(Index, Count);
		for (int32 I = 0; I < Count; ++I)
		{
			::new (static_cast<void*>(Data + Index + I)) T();
		}
	}
	// Equivalent to InsertDefaulted, whose T() already sets plain numbers and pointers to zero.
	void InsertZeroed(int32 Index, int32 Count = 1) { InsertDefaulted(Index, Count); }
	T& InsertDefaulted_GetRef(int32 Index)
	{
		InsertDefaulted(Index, 1);
		return Data[Index];
	}

	void Append(const T* Ptr, int32 Count)
	{
		check(Count >= 0);
		// Returns before Ptr is looked at, so an empty source may pass a null pointer.
		if (Count == 0)
		{
			return;
		}
		// The source lies inside this array, and GrowFor could free it before it is read. The
		// range is copied into a temporary, whose elements are then moved in. This is what makes
		// appending an array to itself work.
		if (Ptr >= Data && Ptr < Data + ArrayNum)
		{
			Append(TArray(Ptr, Count));
			return;
		}
		GrowFor(Count);
		if constexpr (std::is_trivially_copyable_v<T>)
		{
			// Bitwise, as the engine copies elements that are trivially copyable.
			std::memcpy(static_cast<void*>(Data + ArrayNum), Ptr, sizeof(T) * size_t(Count));
			ArrayNum += Count;
			return;
		}
		else
		{
			for (int32 Index = 0; Index < Count; ++Index)
			{
				::new (static_cast<void*>(Data + ArrayNum)) T(Ptr[Index]);
				++ArrayNum;
			}
		}
	}
	template <typename OtherAllocator>
	void Append(const TArray<T, OtherAllocator>& Other)
	{
		Append(Other.GetData(), Other.Num());
	}
	template <typename OtherAllocator>
	void Append(TArray<T, OtherAllocator>&& Other)
	{
		// Elements are moved one by one rather than taking over Other's block, even when this
		// array is empty.
		GrowFor(Other.Num());
		for (T& Element : Other)
		{
			::new (static_cast<void*>(Data + ArrayNum)) T(MoveTemp(Element));
			++ArrayNum;
		}
		// Destroys the moved-from elements but leaves Other its capacity.
		Other.Reset();
	}
	void Append(std::initializer_list<T> List) { Append(List.begin(), static_cast<int32>(List.size())); }
	template <typename OtherT>
	void Append(const TArrayView<OtherT>& View);
	TArray& operator+=(const TArray& Other)
	{
		Append(Other);
		return *this;
	}
	TArray& operator+=(TArray&& Other)
	{
		Append(MoveTemp(Other));
		return *this;
	}
	TArray& operator+=(std::initializer_list<T> List)
	{
		Append(List);
		return *this;
	}

	// Removing.
	void RemoveAt(int32 Index) { RemoveAt(Index, 1, EAllowShrinking::Yes); }
	// Closes the hole by moving the tail down, so order is kept and the cost grows with the tail.
	// Removing two elements at index 1 of five moves elements 3 and 4 to slots 1 and 2, then
	// destroys slots 3 and 4. Capacity stays as it was.
	void RemoveAt(int32 Index, int32 Count, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		(void)AllowShrinking;
		if (Count == 0)
		{
			return;
		}
		check(Index >= 0 && Count > 0 && Index + Count <= ArrayNum);
		std::move(Data + Index + Count, Data + ArrayNum, Data + Index);
		DestroyRange(ArrayNum - Count, ArrayNum);
		ArrayNum -= Count;
	}
	void RemoveAt(int32 Index, int32 Count, bool bAllowShrinking)
	{
		RemoveAt(Index, Count, bAllowShrinking ? EAllowShrinking::Yes : EAllowShrinking::No);
	}
	// Removes without shifting the whole tail, at the price of order. With six elements, removing
	// two at index 1 moves elements 4 and 5 into slots 1 and 2.
	void RemoveAtSwap(int32 Index, int32 Count = 1, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		(void)AllowShrinking;
		check(Index >= 0 && Count >= 0 && Index + Count <= ArrayNum);
		// The hole is filled from the end of the array.
		const int32 NumAfterHole = ArrayNum - (Index + Count);
		// When fewer elements follow the hole than it has slots, only those are moved. With six
		// elements, removing two at index 3 moves just element 5 to slot 3, and slots 4 and 5 are
		// destroyed.
		const int32 NumToMove = Count < NumAfterHole ? Count : NumAfterHole;
		for (int32 I = 0; I < NumToMove; ++I)
		{
			Data[Index + I] = MoveTemp(Data[ArrayNum - NumToMove + I]);
		}
		DestroyRange(ArrayNum - Count, ArrayNum);
		ArrayNum -= Count;
	}
	void RemoveAtSwap(int32 Index, int32 Count, bool bAllowShrinking)
	{
		RemoveAtSwap(Index, Count, bAllowShrinking ? EAllowShrinking::Yes : EAllowShrinking::No);
	}
	template <typename PredicateType>
	int32 RemoveAll(const PredicateType& Predicate)
	{
		// Kept elements are packed to the front in one pass, in their original order. Removing the
		// even values from 1, 2, 3, 4 moves 3 into slot 1, leaves Write at 2, and destroys slots 2
		// and 3.
		int32 Write = 0;
		for (int32 Read = 0; Read < ArrayNum; ++Read)
		{
			if (!Predicate(Data[Read]))
			{
				// Avoids moving an element onto itself while nothing has been removed yet.
				if (Write != Read)
				{
					Data[Write] = MoveTemp(Data[Read]);
				}
				++Write;
			}
		}
		const int32 Removed = ArrayNum - Write;
		DestroyRange(Write, ArrayNum);
		ArrayNum = Write;
		return Removed;
	}
	template <typename PredicateType>
	int32 RemoveAllSwap(const PredicateType& Predicate, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		(void)AllowShrinking;
		// Gives the same result as RemoveAll, so here the order of the kept elements is preserved.
		return RemoveAll(Predicate);
	}
	int32 Remove(const T& Item)
	{
		// Item may refer to an element of this array, which compaction would overwrite while the
		// comparison still needs it.
		const T Copy(Item);
		return RemoveAll([&Copy](const T& Element) { return Element == Copy; });
	}
	int32 RemoveSwap(const T& Item, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		(void)AllowShrinking;
		return Remove(Item);
	}
	// Removes only the first match and returns 0 or 1. Item is not read after the search, so it
	// may refer to an element of this array.
	int32 RemoveSingle(const T& Item)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}
	int32 RemoveSingleSwap(const T& Item, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAtSwap(Index, 1, AllowShrinking);
		return 1;
	}
	T Pop(EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		(void)AllowShrinking;
		// Index 0 is invalid exactly when the array is empty, so this rejects popping from an
		// empty array.
		RangeCheck(0);
		T Result = MoveTemp(Data[ArrayNum - 1]);
		RemoveAt(ArrayNum - 1);
		return Result;
	}
	T Pop(bool bAllowShrinking) { return Pop(bAllowShrinking ? EAllowShrinking::Yes : EAllowShrinking::No); }

	// Destroys the elements but keeps the block, growing it only if NewSize exceeds the capacity.
	// With capacity 9, Reset(4) stays at 9 whereas Empty(4) reallocates to 4.
	void Reset(int32 NewSize = 0)
	{
		DestroyRange(0, ArrayNum);
		ArrayNum = 0;
		Reserve(NewSize);
	}
	// Makes the capacity exactly Slack, so the default argument frees the block.
	void Empty(int32 Slack = 0)
	{
		DestroyRange(0, ArrayNum);
		ArrayNum = 0;
		if (ArrayMax != Slack)
		{
			Reallocate(Slack);
		}
	}
	void SetNum(int32 NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		(void)AllowShrinking;
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddDefaulted(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum);
		}
	}
	void SetNum(int32 NewNum, bool bAllowShrinking) { SetNum(NewNum, bAllowShrinking ? EAllowShrinking::Yes : EAllowShrinking::No); }
	void SetNumZeroed(int32 NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Yes)
	{
		(void)AllowShrinking;
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddZeroed(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum);
		}
	}
	void SetNumUninitialized(int32 NewNum, EAllowShrinking AllowShrinking = EAllowShrinking::Yes) { SetNumZeroed(NewNum, AllowShrinking); }
	// Allocates exactly Number slots, without the extra room Grow adds, and never reduces the
	// capacity or changes Num().
	void Reserve(int32 Number)
	{
		check(Number >= 0);
		if (Number > ArrayMax)
		{
			Reallocate(Number);
		}
	}
	void Shrink()
	{
		if (ArrayMax != ArrayNum)
		{
			Reallocate(ArrayNum);
		}
	}

	// Searching.
	template <typename KeyType>
	int32 IndexOfByKey(const KeyType& Key) const
	{
		// Linear search for the first match. Key may be of any type that T can be compared with,
		// so elements can be found by an identifier without building a T.
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Data[Index] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <typename PredicateType>
	int32 IndexOfByPredicate(PredicateType Predicate) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Predicate(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	int32 Find(const T& Item) const { return IndexOfByKey(Item); }
	bool Find(const T& Item, int32& Index) const
	{
		// Index is written even on failure, when it becomes INDEX_NONE.
		Index = Find(Item);
		return Index != INDEX_NONE;
	}
	int32 FindLast(const T& Item) const
	{
		for (int32 Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	bool FindLast(const T& Item, int32& Index) const
	{
		Index = FindLast(Item);
		return Index != INDEX_NONE;
	}
	template <typename PredicateType>
	int32 FindLastByPredicate(PredicateType Predicate) const
	{
		for (int32 Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (Predicate(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <typename KeyType>
	T* FindByKey(const KeyType& Key)
	{
		const int32 Index = IndexOfByKey(Key);
		// Points into the array's own storage, so the result is valid only until the array grows
		// or its elements are moved.
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	template <typename KeyType>
	const T* FindByKey(const KeyType& Key) const
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	template <typename PredicateType>
	T* FindByPredicate(PredicateType Predicate)
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	template <typename PredicateType>
	const T* FindByPredicate(PredicateType Predicate) const
	{
		const int32 Index = IndexOfByPredicate(Predicate);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	template <typename KeyType>
	bool Contains(const KeyType& Key) const { return IndexOfByKey(Key) != INDEX_NONE; }
	template <typename PredicateType>
	bool ContainsByPredicate(PredicateType Predicate) const { return IndexOfByPredicate(Predicate) != INDEX_NONE; }
	template <typename PredicateType>
	TArray FilterByPredicate(PredicateType Predicate) const
	{
		TArray Result;
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Predicate(Data[Index]))
			{
				Result.Add(Data[Index]);
			}
		}
		return Result;
	}

	// Ordering.
	void Sort() { Sort(UE::Core::Private::FLess()); }
	template <typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		// Equal elements may end up in any relative order; StableSort keeps it. The predicate must
		// be a strict ordering that returns false for equal elements, as std::sort requires.
		std::sort(Data, Data + ArrayNum, UE::Core::Private::TDereferenceWrapper<PredicateType>{Predicate});
	}
	void StableSort() { StableSort(UE::Core::Private::FLess()); }
	template <typename PredicateType>
	void StableSort(const PredicateType& Predicate)
	{
		std::stable_sort(Data, Data + ArrayNum, UE::Core::Private::TDereferenceWrapper<PredicateType>{Predicate});
	}
	void Swap(int32 A, int32 B)
	{
		RangeCheck(A);
		RangeCheck(B);
		if (A != B)
		{
			::Swap(Data[A], Data[B]);
		}
	}
	void SwapMemory(int32 A, int32 B) { Swap(A, B); }

	// Compares elements in index order; differences in capacity do not count.
	bool operator==(const TArray& Other) const
	{
		if (ArrayNum != Other.ArrayNum)
		{
			return false;
		}
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (!(Data[Index] == Other.Data[Index]))
			{
				return false;
			}
		}
		return true;
	}
	bool operator!=(const TArray& Other) const { return !(*this == Other); }

	// Iteration.
	T* begin() { return Data; }
	// Iteration uses plain pointers, so an addition that reallocates inside a range-for leaves
	// them dangling. Use CreateIterator for loops that remove elements.
	T* end() { return Data + ArrayNum; }
	const T* begin() const { return Data; }
	const T* end() const { return Data + ArrayNum; }
	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

private:
	void RangeCheck(int32 Index) const
	{
		if (Index < 0 || Index >= ArrayNum) [[unlikely]]
		{
			UE::Core::Private::OnInvalidArrayIndex(Index, ArrayNum);
		}
	}
	// Ends the lifetime of [From, To) without changing ArrayNum; the caller adjusts the count. For
	// trivially destructible types it does nothing.
	void DestroyRange(int32 From, int32 To)
	{
		if constexpr (!std::is_trivially_destructible_v<T>)
		{
			std::destroy(Data + From, Data + To);
		}
	}
	// Frees the block only; elements must already be destroyed. ArrayNum is left for the caller to
	// overwrite.
	void Deallocate()
	{
		if (Data)
		{
			std::allocator<T>().deallocate(Data, static_cast<std::size_t>(ArrayMax));
			Data = nullptr;
		}
		ArrayMax = 0;
	}
	// Moves everything into a new block of exactly NewMax slots, for growing and shrinking alike.
	// A NewMax of 0 leaves Data null.
	void Reallocate(int32 NewMax)
	{
		check(NewMax >= ArrayNum);
		T* NewData = NewMax > 0 ? std::allocator<T>().allocate(static_cast<std::size_t>(NewMax)) : nullptr;
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			::new (static_cast<void*>(NewData + Index)) T(MoveTemp(Data[Index]));
		}
		// Moved-from elements are still objects and need destroying before their memory goes.
		DestroyRange(0, ArrayNum);
		if (Data)
		{
			// Must receive the count the block was allocated with, so ArrayMax is updated only
			// afterwards.
			std::allocator<T>().deallocate(Data, static_cast<std::size_t>(ArrayMax));
		}
		Data = NewData;
		ArrayMax = NewMax;
	}
	void Grow(int32 MinMax)
	{
		check(MinMax >= 0 && MinMax < MAX_int32 / 2);
		// Growing by half keeps repeated adds cheap: single adds take the capacity through 4, 6,
		// 9, 13 and 19. A larger request wins, so appending ten elements to an empty array
		// allocates ten slots.
		int32 NewMax = ArrayMax < 4 ? 4 : ArrayMax + ArrayMax / 2;
		if (NewMax < MinMax)
		{
			NewMax = MinMax;
		}
		Reallocate(NewMax);
	}
	void GrowFor(int32 Count)
	{
		check(Count >= 0);
		if (ArrayNum + Count > ArrayMax)
		{
			Grow(ArrayNum + Count);
		}
	}
	// Moves [Index, Num) up by Count into reserved storage, leaving raw memory at the gap.
	void OpenGap(int32 Index, int32 Count)
	{
		// Runs from the end downwards so that each target slot is raw or already vacated. With
		// three elements, Index 1 and Count 1, element 2 goes to slot 3, then 1 to slot 2, and
		// slot 1 stays raw. The caller must reserve room first and fill the gap afterwards.
		for (int32 I = ArrayNum - 1; I >= Index; --I)
		{
			::new (static_cast<void*>(Data + I + Count)) T(MoveTemp(Data[I]));
			Data[I].~T();
		}
		ArrayNum += Count;
	}

	// Null exactly when ArrayMax is 0.
	T* Data = nullptr;
	int32 ArrayNum = 0;
	int32 ArrayMax = 0;
};

// Combines the element hashes in index order, starting from 0, which is also the hash of an empty
// array. The element type needs its own GetTypeHash.
template <typename T, typename Allocator>
uint32 GetTypeHash(const TArray<T, Allocator>& Array)
{
	uint32 Hash = 0;
	for (const T& Element : Array)
	{
		Hash = HashCombine(Hash, GetTypeHash(Element));
	}
	return Hash;
}

#include "Containers/ArrayView.h"
