// Mirrors the engine's Containers/Map.h: TDefaultMapHashableKeyFuncs, TMap, TMultiMap.
#pragma once

#include "Containers/Set.h"
#include "Templates/Tuple.h"

#include <initializer_list>

// Provides two associative containers over pairs, along with the default rules for extracting,
// comparing and hashing keys. TMap passes those rules to the hashed element store from Set.h,
// works with the indices the store returns, and keeps one pair per key. TMultiMap uses just the
// matching rule and scans a plain array, so its lookups cost time in proportion to its size. Both
// hand out pointers and references into their element storage, which callers should not keep
// across additions or removals. Custom key types need operator== and a GetTypeHash that agrees
// with it.
template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys>
struct TDefaultMapHashableKeyFuncs
{
	using ElementType = TPair<KeyType, ValueType>;
	static constexpr bool bAllowDuplicateKeys = bInAllowDuplicateKeys;

	static const KeyType& GetSetKey(const ElementType& Element) { return Element.Key; }
	static bool Matches(const KeyType& A, const KeyType& B) { return A == B; }
	static uint32 GetKeyHash(const KeyType& Key) { return GetTypeHash(Key); }
};

template <typename KeyType, typename ValueType, bool bInAllowDuplicateKeys = false>
using TDefaultMapKeyFuncs = TDefaultMapHashableKeyFuncs<KeyType, ValueType, bInAllowDuplicateKeys>;

// A map from unique keys to values, iterated in insertion order as pairs with Key and Value.
template <typename InKeyType, typename InValueType, typename SetAllocator, typename KeyFuncs>
class TMap
{
public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = TPair<KeyType, ValueType>;

private:
	using FStorage = UE::Core::Private::THashedElements<ElementType, KeyType, KeyFuncs>;

public:
	template <bool bConst>
	class TBaseIterator
	{
		using MapType = std::conditional_t<bConst, const TMap, TMap>;
		using PairType = std::conditional_t<bConst, const ElementType, ElementType>;

	public:
		TBaseIterator(MapType& InMap, int32 InIndex = 0) : Map(InMap), Index(InIndex) {}
		TBaseIterator& operator++()
		{
			++Index;
			return *this;
		}
		// Tests the upper end only. After RemoveCurrent on the first pair, Index is -1 and this
		// still gives true, so advance with ++ before testing or dereferencing.
		explicit operator bool() const { return Index < Map.Num(); }
		PairType& operator*() const { return Map.Storage.Elements[Index]; }
		PairType* operator->() const { return &Map.Storage.Elements[Index]; }
		const KeyType& Key() const { return Map.Storage.Elements[Index].Key; }
		std::conditional_t<bConst, const ValueType&, ValueType&> Value() const { return Map.Storage.Elements[Index].Value; }
		FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }
		void RemoveCurrent()
			requires(!bConst)
		{
			Map.Storage.RemoveAtIndex(Index);
			// Cancels the loop's next ++, so that iteration resumes at the index just vacated.
			--Index;
		}

	private:
		MapType& Map;
		int32 Index;
	};
	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;

	TMap() = default;
	TMap(std::initializer_list<ElementType> List)
	{
		// Pairs go through Add, so when the list repeats a key the later value wins.
		for (const ElementType& Pair : List)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	int32 Num() const { return Storage.Num(); }
	bool IsEmpty() const { return Storage.IsEmpty(); }
	void Empty(int32 ExpectedNumElements = 0) { Storage.Empty(ExpectedNumElements); }
	// Same as Empty(0); the parameterless form makes no request to keep room.
	void Reset() { Storage.Empty(); }
	void Reserve(int32 Number) { Storage.Reserve(Number); }
	void Shrink() { Storage.Shrink(); }
	// Nothing to do: iteration treats the indices from 0 to Num() as filled without gaps.
	void Compact() {}
	void CompactStable() {}

	// Adds a pair, or replaces the key and value of the pair whose key matches.
	template <typename K, typename V>
	ValueType& Emplace(K&& InKey, V&& InValue)
	{
		// AddOrReplace returns the index of the pair whether it was added or replaced, and the
		// value is then reached through that index.
		return Storage.Elements[Storage.AddOrReplace(ElementType(Forward<K>(InKey), Forward<V>(InValue)))].Value;
	}
	template <typename K>
	ValueType& Emplace(K&& InKey)
	{
		// Also overwrites: calling Add with only a key that is already present resets its value to
		// ValueType(). FindOrAdd is the call that keeps an existing value.
		return Storage.Elements[Storage.AddOrReplace(ElementType(Forward<K>(InKey), ValueType()))].Value;
	}
	ValueType& Add(const KeyType& InKey, const ValueType& InValue) { return Emplace(InKey, InValue); }
	ValueType& Add(const KeyType& InKey, ValueType&& InValue) { return Emplace(InKey, MoveTemp(InValue)); }
	ValueType& Add(KeyType&& InKey, const ValueType& InValue) { return Emplace(MoveTemp(InKey), InValue); }
	ValueType& Add(KeyType&& InKey, ValueType&& InValue) { return Emplace(MoveTemp(InKey), MoveTemp(InValue)); }
	ValueType& Add(const KeyType& InKey) { return Emplace(InKey); }
	ValueType& Add(KeyType&& InKey) { return Emplace(MoveTemp(InKey)); }
	ValueType& Add(const ElementType& Pair) { return Emplace(Pair.Key, Pair.Value); }

	ValueType& FindOrAdd(const KeyType& InKey)
	{
		// Looks first because Emplace would replace the existing value. A miss therefore costs a
		// second lookup.
		if (ValueType* Found = Find(InKey))
		{
			return *Found;
		}
		return Emplace(InKey);
	}
	ValueType& FindOrAdd(KeyType&& InKey)
	{
		// Find only reads the key, so it is still intact for the move below; on a hit the caller's
		// key is not moved from.
		if (ValueType* Found = Find(InKey))
		{
			return *Found;
		}
		return Emplace(MoveTemp(InKey));
	}
	template <typename V>
	ValueType& FindOrAdd(const KeyType& InKey, V&& InValue)
	{
		// On a hit InValue is ignored and not moved from.
		if (ValueType* Found = Find(InKey))
		{
			return *Found;
		}
		return Emplace(InKey, Forward<V>(InValue));
	}

	ValueType* Find(const KeyType& Key)
	{
		const int32 Index = Storage.FindIndex(Key);
		return Index == INDEX_NONE ? nullptr : &Storage.Elements[Index].Value;
	}
	const ValueType* Find(const KeyType& Key) const
	{
		const int32 Index = Storage.FindIndex(Key);
		return Index == INDEX_NONE ? nullptr : &Storage.Elements[Index].Value;
	}
	// Returns a copy, and ValueType() when the key is missing: 0 for numbers, null for pointers. A
	// stored default value therefore looks the same as an absent key; use Find to tell them apart.
	ValueType FindRef(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		return Found ? *Found : ValueType();
	}
	ValueType FindRef(const KeyType& Key, ValueType Default) const
	{
		const ValueType* Found = Find(Key);
		return Found ? *Found : Default;
	}
	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Found = Find(Key);
		check(Found != nullptr);
		return *Found;
	}
	const ValueType& FindChecked(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		check(Found != nullptr);
		return *Found;
	}
	// Requires the key to exist; unlike std::map, indexing does not insert.
	ValueType& operator[](const KeyType& Key) { return FindChecked(Key); }
	const ValueType& operator[](const KeyType& Key) const { return FindChecked(Key); }
	bool Contains(const KeyType& Key) const { return Storage.FindIndex(Key) != INDEX_NONE; }
	const KeyType* FindKey(const ValueType& Value) const
	{
		// Values are not indexed, so this walks the pairs and returns the first key whose value is
		// equal.
		for (const ElementType& Pair : Storage.Elements)
		{
			if (Pair.Value == Value)
			{
				return &Pair.Key;
			}
		}
		return nullptr;
	}

	int32 Remove(const KeyType& Key)
	{
		const int32 Index = Storage.FindIndex(Key);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		Storage.RemoveAtIndex(Index);
		return 1;
	}
	bool RemoveAndCopyValue(const KeyType& Key, ValueType& OutRemovedValue)
	{
		const int32 Index = Storage.FindIndex(Key);
		if (Index == INDEX_NONE)
		{
			return false;
		}
		// The value is moved out before the pair is removed. When the key is missing,
		// OutRemovedValue keeps what it held.
		OutRemovedValue = MoveTemp(Storage.Elements[Index].Value);
		Storage.RemoveAtIndex(Index);
		return true;
	}
	ValueType FindAndRemoveChecked(const KeyType& Key)
	{
		const int32 Index = Storage.FindIndex(Key);
		check(Index != INDEX_NONE);
		ValueType Result = MoveTemp(Storage.Elements[Index].Value);
		Storage.RemoveAtIndex(Index);
		return Result;
	}
	template <typename PredicateType>
	int32 RemoveAll(const PredicateType& Predicate)
	{
		return Storage.RemoveIf(Predicate);
	}

	template <typename Allocator>
	int32 GetKeys(TArray<KeyType, Allocator>& OutKeys) const
	{
		// The output is replaced, not extended.
		OutKeys.Reset();
		for (const ElementType& Pair : Storage.Elements)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}
	int32 GetKeys(TSet<KeyType>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& Pair : Storage.Elements)
		{
			OutKeys.Add(Pair.Key);
		}
		return OutKeys.Num();
	}
	template <typename Allocator>
	void GenerateKeyArray(TArray<KeyType, Allocator>& OutArray) const { GetKeys(OutArray); }
	template <typename Allocator>
	void GenerateValueArray(TArray<ValueType, Allocator>& OutArray) const
	{
		OutArray.Reset();
		// Walks the pairs in the same order as GenerateKeyArray, so entry N of both arrays belongs
		// to the same pair if the map is unchanged in between.
		for (const ElementType& Pair : Storage.Elements)
		{
			OutArray.Add(Pair.Value);
		}
	}
	TArray<ElementType> Array() const { return Storage.Elements; }

	template <typename OtherMap>
	void Append(const OtherMap& Other)
	{
		// Accepts any range whose elements have Key and Value. Keys already present are
		// overwritten, and with a TMultiMap as source the last pair of each key wins.
		for (const auto& Pair : Other)
		{
			Add(Pair.Key, Pair.Value);
		}
	}
	template <typename PredicateType>
	TMap FilterByPredicate(PredicateType Predicate) const
	{
		TMap Result;
		for (const ElementType& Pair : Storage.Elements)
		{
			if (Predicate(Pair))
			{
				Result.Add(Pair.Key, Pair.Value);
			}
		}
		return Result;
	}

	template <typename PredicateType>
	void KeySort(const PredicateType& Predicate)
	{
		// Reorders the stored pairs, so later iteration follows the new order. The predicate gets
		// the keys as they are: pointer keys are passed as pointers, unlike in TArray::Sort.
		Storage.StableSortElements([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Key, B.Key); });
	}
	// KeySort is already stable, so both names share it.
	template <typename PredicateType>
	void KeyStableSort(const PredicateType& Predicate) { KeySort(Predicate); }
	template <typename PredicateType>
	void ValueSort(const PredicateType& Predicate)
	{
		Storage.StableSortElements([&Predicate](const ElementType& A, const ElementType& B) { return Predicate(A.Value, B.Value); });
	}
	template <typename PredicateType>
	void ValueStableSort(const PredicateType& Predicate) { ValueSort(Predicate); }

	// Equal when both hold the same keys with equal values, in any order.
	bool OrderIndependentCompareEqual(const TMap& Other) const
	{
		// With equal counts and unique keys, finding each of this map's keys in Other is enough;
		// Other cannot hold an extra one.
		if (Num() != Other.Num())
		{
			return false;
		}
		for (const ElementType& Pair : Storage.Elements)
		{
			const ValueType* OtherValue = Other.Find(Pair.Key);
			if (!OtherValue || !(*OtherValue == Pair.Value))
			{
				return false;
			}
		}
		return true;
	}
	bool operator==(const TMap& Other) const { return OrderIndependentCompareEqual(Other); }

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }
	ElementType* begin() { return Storage.Elements.begin(); }
	ElementType* end() { return Storage.Elements.end(); }
	const ElementType* begin() const { return Storage.Elements.begin(); }
	const ElementType* end() const { return Storage.Elements.end(); }

private:
	FStorage Storage;
};

// A map that holds any number of values per key, iterated in insertion order as pairs with Key
// and Value. MultiFind gives a key's values newest first unless asked to keep their order, as the
// engine's hashed buckets do, so that code relying on the order asks for it.
template <typename InKeyType, typename InValueType, typename SetAllocator, typename KeyFuncs>
class TMultiMap
{
public:
	using KeyType = InKeyType;
	using ValueType = InValueType;
	using ElementType = TPair<KeyType, ValueType>;

	TMultiMap() = default;
	TMultiMap(std::initializer_list<ElementType> List)
	{
		for (const ElementType& Pair : List)
		{
			Add(Pair.Key, Pair.Value);
		}
	}

	int32 Num() const { return Pairs.Num(); }
	// Counts the values of one key by scanning all pairs.
	int32 Num(const KeyType& Key) const
	{
		int32 Count = 0;
		for (const ElementType& Pair : Pairs)
		{
			Count += KeyFuncs::Matches(Pair.Key, Key) ? 1 : 0;
		}
		return Count;
	}
	bool IsEmpty() const { return Pairs.IsEmpty(); }
	void Empty(int32 ExpectedNumElements = 0) { Pairs.Empty(ExpectedNumElements); }
	void Reset() { Pairs.Reset(); }

	// Appends without looking for the key, so adding the same pair twice stores it twice.
	ValueType& Add(const KeyType& InKey, const ValueType& InValue) { return Pairs.Add_GetRef(ElementType(InKey, InValue)).Value; }
	ValueType& Add(const KeyType& InKey, ValueType&& InValue) { return Pairs.Add_GetRef(ElementType(InKey, MoveTemp(InValue))).Value; }
	// Only an identical key and value pair counts as a duplicate; the same key with another value
	// is added.
	ValueType& AddUnique(const KeyType& InKey, const ValueType& InValue)
	{
		if (ValueType* Found = FindPair(InKey, InValue))
		{
			return *Found;
		}
		return Add(InKey, InValue);
	}

	// Gives the value that comes first in storage, the oldest one, whereas MultiFind by default
	// lists the newest first.
	ValueType* Find(const KeyType& Key)
	{
		const int32 Index = Pairs.IndexOfByPredicate([&Key](const ElementType& Pair) { return KeyFuncs::Matches(Pair.Key, Key); });
		return Index == INDEX_NONE ? nullptr : &Pairs[Index].Value;
	}
	// The cast only reuses the search above, which changes nothing; the result is const again.
	const ValueType* Find(const KeyType& Key) const { return const_cast<TMultiMap*>(this)->Find(Key); }
	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Found = Find(Key);
		check(Found != nullptr);
		return *Found;
	}
	const ValueType& FindChecked(const KeyType& Key) const { return const_cast<TMultiMap*>(this)->FindChecked(Key); }
	ValueType* FindPair(const KeyType& Key, const ValueType& Value)
	{
		const int32 Index = Pairs.IndexOfByPredicate([&Key, &Value](const ElementType& Pair) { return KeyFuncs::Matches(Pair.Key, Key) && Pair.Value == Value; });
		return Index == INDEX_NONE ? nullptr : &Pairs[Index].Value;
	}
	const ValueType* FindPair(const KeyType& Key, const ValueType& Value) const { return const_cast<TMultiMap*>(this)->FindPair(Key, Value); }
	bool Contains(const KeyType& Key) const { return Find(Key) != nullptr; }

	template <typename Allocator>
	void MultiFind(const KeyType& Key, TArray<ValueType, Allocator>& OutValues, bool bMaintainOrder = false) const
	{
		// Values are appended, so anything already in OutValues stays, and the reversal below
		// starts after it.
		const int32 First = OutValues.Num();
		for (const ElementType& Pair : Pairs)
		{
			if (KeyFuncs::Matches(Pair.Key, Key))
			{
				OutValues.Add(Pair.Value);
			}
		}
		if (!bMaintainOrder)
		{
			// Reverses just the new part. If OutValues held 9 and the key has 1, 2, 3, it becomes
			// 9, 1, 2, 3; swapping indices 1 and 3 gives 9, 3, 2, 1.
			for (int32 Low = First, High = OutValues.Num() - 1; Low < High; ++Low, --High)
			{
				Swap(OutValues[Low], OutValues[High]);
			}
		}
	}

	// Removes every value of the key; returns how many went.
	int32 Remove(const KeyType& Key)
	{
		return Pairs.RemoveAll([&Key](const ElementType& Pair) { return KeyFuncs::Matches(Pair.Key, Key); });
	}
	// Removes each occurrence of the pair, while RemoveSingle takes only the first.
	int32 Remove(const KeyType& Key, const ValueType& Value)
	{
		return Pairs.RemoveAll([&Key, &Value](const ElementType& Pair) { return KeyFuncs::Matches(Pair.Key, Key) && Pair.Value == Value; });
	}
	int32 RemoveSingle(const KeyType& Key, const ValueType& Value)
	{
		const int32 Index = Pairs.IndexOfByPredicate([&Key, &Value](const ElementType& Pair) { return KeyFuncs::Matches(Pair.Key, Key) && Pair.Value == Value; });
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		Pairs.RemoveAt(Index);
		return 1;
	}

	template <typename Allocator>
	int32 GetKeys(TArray<KeyType, Allocator>& OutKeys) const
	{
		OutKeys.Reset();
		for (const ElementType& Pair : Pairs)
		{
			// Lists a key once however many values it has, in order of first appearance. Each
			// AddUnique searches the keys gathered so far, so many distinct keys make this slow.
			OutKeys.AddUnique(Pair.Key);
		}
		return OutKeys.Num();
	}

	// Equal when both hold the same pairs in the same order.
	bool operator==(const TMultiMap& Other) const
	{
		if (Num() != Other.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < Num(); ++Index)
		{
			if (!KeyFuncs::Matches(Pairs[Index].Key, Other.Pairs[Index].Key) || !(Pairs[Index].Value == Other.Pairs[Index].Value))
			{
				return false;
			}
		}
		return true;
	}

	ElementType* begin() { return Pairs.begin(); }
	ElementType* end() { return Pairs.end(); }
	const ElementType* begin() const { return Pairs.begin(); }
	const ElementType* end() const { return Pairs.end(); }

private:
	// Kept in insertion order. The SetAllocator parameter has no effect on this storage.
	TArray<ElementType> Pairs;
};
