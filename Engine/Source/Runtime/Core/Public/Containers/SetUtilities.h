// Mirrors the engine's Containers/SetUtilities.h: FSetElementId, DefaultKeyFuncs.
#pragma once

#include "Containers/Array.h"
#include "Templates/TypeHash.h"

#include <type_traits>

// Supplies the id, default key rules and hashed storage on which TSet is built. Elements sit in
// one array with parallel arrays for their hashes and chain links, so an index means the same
// element in all three. A lookup hashes the key, picks a bucket and follows the links. Adding
// extends a chain or, once elements outnumber buckets, rebuilds them all; removing and sorting
// change indices and so rebuild too.
struct FSetElementId
{
	FSetElementId() = default;
	static FSetElementId FromInteger(int32 Integer)
	{
		FSetElementId Id;
		Id.Index = Integer;
		return Id;
	}
	bool IsValidId() const { return Index != INDEX_NONE; }
	int32 AsInteger() const { return Index; }
	bool operator==(const FSetElementId& Other) const { return Index == Other.Index; }

	int32 Index = INDEX_NONE;
};

template <typename ElementType, bool bInAllowDuplicateKeys>
struct DefaultKeyFuncs
{
	using KeyInitType = const ElementType&;
	using ElementInitType = const ElementType&;
	static constexpr bool bAllowDuplicateKeys = bInAllowDuplicateKeys;

	static const ElementType& GetSetKey(const ElementType& Element) { return Element; }
	static bool Matches(const ElementType& A, const ElementType& B) { return A == B; }
	// Keys that Matches treats as equal must hash alike, because lookups compare hashes first.
	static uint32 GetKeyHash(const ElementType& Key) { return GetTypeHash(Key); }
};

namespace UE::Core::Private
{
	// Elements kept in insertion order in an array, found through a chained hash index over them.
	// Removing an element keeps the order of the others.
	template <typename ElementType, typename KeyType, typename KeyFuncs>
	class THashedElements
	{
	public:
		int32 Num() const { return Elements.Num(); }
		bool IsEmpty() const { return Elements.IsEmpty(); }

		template <typename ComparableKey>
		int32 FindIndex(const ComparableKey& Key) const
		{
			// There are no buckets before the first add or after Empty, and the mask below needs
			// at least one.
			if (Buckets.IsEmpty())
			{
				return INDEX_NONE;
			}
			const uint32 Hash = KeyFuncs::GetKeyHash(Key);
			// The bucket count is a power of two, so the mask works as a modulo: with 8 buckets,
			// hash 21 goes to bucket 5.
			for (int32 Index = Buckets[Hash & (Buckets.Num() - 1)]; Index != INDEX_NONE; Index = Next[Index])
			{
				if (Hashes[Index] == Hash && KeyFuncs::Matches(KeyFuncs::GetSetKey(Elements[Index]), Key))
				{
					return Index;
				}
			}
			return INDEX_NONE;
		}

		// Adds the element, or replaces the element whose key matches; returns its index.
		template <typename ArgType>
		int32 AddOrReplace(ArgType&& Element, bool* bAlreadyPresent = nullptr)
		{
			// Hash and lookup come before the element is forwarded, since forwarding may move its
			// key away.
			const uint32 Hash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Element));
			const int32 Existing = FindIndex(KeyFuncs::GetSetKey(Element));
			if (bAlreadyPresent)
			{
				*bAlreadyPresent = Existing != INDEX_NONE;
			}
			if (Existing != INDEX_NONE)
			{
				// The stored hash stays right, because FindIndex only matches an element with the
				// same hash.
				Elements[Existing] = Forward<ArgType>(Element);
				return Existing;
			}
			const int32 Index = Elements.Emplace(Forward<ArgType>(Element));
			Hashes.Add(Hash);
			Next.Add(INDEX_NONE);
			// The first element finds no buckets and creates 8; the ninth raises them to 16.
			if (Elements.Num() > Buckets.Num())
			{
				Rehash();
			}
			else
			{
				Link(Index);
			}
			return Index;
		}

		// Later elements shift down, which makes the indices in Next and Buckets stale, hence the
		// full rebuild.
		void RemoveAtIndex(int32 Index)
		{
			Elements.RemoveAt(Index);
			Hashes.RemoveAt(Index);
			Next.RemoveAt(Index);
			Rehash();
		}

		template <typename PredicateType>
		int32 RemoveIf(const PredicateType& Predicate)
		{
			int32 Removed = 0;
			// Walking from the back means a removal shifts only elements already tested. The
			// chains are stale until the single rebuild at the end, so the predicate must not
			// search this container.
			for (int32 Index = Elements.Num() - 1; Index >= 0; --Index)
			{
				if (Predicate(Elements[Index]))
				{
					Elements.RemoveAt(Index);
					Hashes.RemoveAt(Index);
					Next.RemoveAt(Index);
					++Removed;
				}
			}
			if (Removed > 0)
			{
				Rehash();
			}
			return Removed;
		}

		void Empty(int32 ExpectedNum = 0)
		{
			Elements.Empty(ExpectedNum);
			Hashes.Empty(ExpectedNum);
			Next.Empty(ExpectedNum);
			Buckets.Empty();
		}
		void Reserve(int32 Number)
		{
			Elements.Reserve(Number);
			Hashes.Reserve(Number);
			Next.Reserve(Number);
		}
		void Shrink()
		{
			Elements.Shrink();
			Hashes.Shrink();
			Next.Shrink();
		}

		// Reorders the elements and rebuilds the index.
		template <typename PredicateType>
		void StableSortElements(const PredicateType& Predicate)
		{
			Elements.StableSort(Predicate);
			for (int32 Index = 0; Index < Elements.Num(); ++Index)
			{
				// The sort moved only the elements, so their hashes are computed again to line up
				// by index.
				Hashes[Index] = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(Elements[Index]));
			}
			Rehash();
		}

		TArray<ElementType> Elements;

	private:
		// Pushes the element onto the head of its chain; its Hashes and Next entries must already
		// exist.
		void Link(int32 Index)
		{
			int32& Head = Buckets[Hashes[Index] & (Buckets.Num() - 1)];
			Next[Index] = Head;
			Head = Index;
		}
		void Rehash()
		{
			// Doubling from 8 keeps the count a power of two, as the masks require: 20 elements
			// get 32 buckets.
			int32 BucketCount = 8;
			while (BucketCount < Elements.Num())
			{
				BucketCount *= 2;
			}
			Buckets.Reset(BucketCount);
			for (int32 Index = 0; Index < BucketCount; ++Index)
			{
				Buckets.Add(INDEX_NONE);
			}
			// Linking from the back keeps each chain in insertion order.
			for (int32 Index = Elements.Num() - 1; Index >= 0; --Index)
			{
				Link(Index);
			}
		}

		TArray<uint32> Hashes;
		TArray<int32> Next;
		TArray<int32> Buckets;
	};
}
