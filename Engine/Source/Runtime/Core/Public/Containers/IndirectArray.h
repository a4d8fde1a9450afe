// Mirrors the engine's Containers/IndirectArray.h: TIndirectArray.
#pragma once

#include "Containers/Array.h"

// An array of heap-allocated elements that it owns: elements keep their address while the array
// grows or shrinks, and iteration yields references to them.
template <typename T>
class TIndirectArray
{
public:
	TIndirectArray() = default;
	TIndirectArray(const TIndirectArray&) = delete;
	TIndirectArray& operator=(const TIndirectArray&) = delete;
	~TIndirectArray() { Empty(); }

	int32 Num() const { return Items.Num(); }
	bool IsEmpty() const { return Items.Num() == 0; }
	bool IsValidIndex(int32 Index) const { return Items.IsValidIndex(Index); }
	T& operator[](int32 Index) { return *Items[Index]; }
	const T& operator[](int32 Index) const { return *Items[Index]; }
	T& Last() { return *Items.Last(); }
	const T& Last() const { return *Items.Last(); }

	// Takes ownership of Item; returns its index.
	int32 Add(T* Item) { return Items.Add(Item); }
	void RemoveAt(int32 Index)
	{
		delete Items[Index];
		Items.RemoveAt(Index);
	}
	void Empty()
	{
		for (T* Item : Items)
		{
			delete Item;
		}
		Items.Empty();
	}

	template <typename ElementType>
	class TIterator
	{
	public:
		explicit TIterator(T* const* InCurrent) : Current(InCurrent) {}
		ElementType& operator*() const { return **Current; }
		ElementType* operator->() const { return *Current; }
		TIterator& operator++()
		{
			++Current;
			return *this;
		}
		bool operator!=(const TIterator& Other) const { return Current != Other.Current; }

	private:
		T* const* Current;
	};

	TIterator<T> begin() { return TIterator<T>(Items.GetData()); }
	TIterator<T> end() { return TIterator<T>(Items.GetData() + Items.Num()); }
	TIterator<const T> begin() const { return TIterator<const T>(Items.GetData()); }
	TIterator<const T> end() const { return TIterator<const T>(Items.GetData() + Items.Num()); }

private:
	TArray<T*> Items;
};
