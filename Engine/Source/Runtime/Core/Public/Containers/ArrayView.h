// Mirrors the engine's Containers/ArrayView.h: TArrayView, MakeArrayView.
#pragma once

#include "Containers/Array.h"

#include <initializer_list>
#include <type_traits>

// A non-owning view of contiguous elements.
template <typename T>
class TArrayView
{
public:
	using ElementType = T;

	TArrayView() = default;
	TArrayView(T* InData, int32 InNum) : DataPtr(InData), ArrayNum(InNum) {}
	// The array-pointer conversion test permits adding const but not going from a derived to a
	// base class, where stepping by the size of T would miss the real elements.
	template <typename OtherT, typename Allocator>
		requires(std::is_convertible_v<OtherT (*)[], T (*)[]>)
	TArrayView(TArray<OtherT, Allocator>& Array) : DataPtr(Array.GetData()), ArrayNum(Array.Num())
	{
	}
	// A const array can be viewed only through a const T, so a view cannot be used to write to it.
	template <typename OtherT, typename Allocator>
		requires(std::is_const_v<T> && std::is_convertible_v<const OtherT (*)[], T (*)[]>)
	TArrayView(const TArray<OtherT, Allocator>& Array) : DataPtr(Array.GetData()), ArrayNum(Array.Num())
	{
	}
	template <typename OtherT>
		requires(std::is_convertible_v<OtherT (*)[], T (*)[]>)
	TArrayView(const TArrayView<OtherT>& Other) : DataPtr(Other.GetData()), ArrayNum(Other.Num())
	{
	}
	// Points into the list's temporary array, which normally ends with the full expression. Suited
	// to passing a braced list as an argument, not to a view that is kept.
	TArrayView(std::initializer_list<std::remove_const_t<T>> List)
		requires(std::is_const_v<T>)
		: DataPtr(List.begin()), ArrayNum(static_cast<int32>(List.size()))
	{
	}

	// A const view still gives access to mutable elements: constness of the view covers its
	// pointer and length, while T decides whether elements may be changed.
	T* GetData() const { return DataPtr; }
	int32 Num() const { return ArrayNum; }
	bool IsEmpty() const { return ArrayNum == 0; }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
	T& operator[](int32 Index) const
	{
		check(IsValidIndex(Index));
		return DataPtr[Index];
	}
	T& Last(int32 IndexFromTheEnd = 0) const { return (*this)[ArrayNum - IndexFromTheEnd - 1]; }
	TArrayView Slice(int32 Index, int32 Count) const
	{
		check(Index >= 0 && Count >= 0 && Index + Count <= ArrayNum);
		return TArrayView(DataPtr + Index, Count);
	}
	// Clamps instead of failing: Left(10) on three elements gives all three.
	TArrayView Left(int32 Count) const { return Slice(0, Count < ArrayNum ? Count : ArrayNum); }
	// Drops the first Count elements: with five, RightChop(2) is Slice(2, 3). Dropping all or more
	// gives an empty view with a null pointer.
	TArrayView RightChop(int32 Count) const { return Count >= ArrayNum ? TArrayView() : Slice(Count, ArrayNum - Count); }
	template <typename KeyType>
	int32 Find(const KeyType& Key) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (DataPtr[Index] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <typename KeyType>
	bool Contains(const KeyType& Key) const { return Find(Key) != INDEX_NONE; }
	T* begin() const { return DataPtr; }
	T* end() const { return DataPtr + ArrayNum; }

private:
	// Not owned. The viewed storage must outlive the view, and a TArray that reallocates leaves
	// the view dangling.
	T* DataPtr = nullptr;
	int32 ArrayNum = 0;
};

template <typename T, typename Allocator>
TArrayView<T> MakeArrayView(TArray<T, Allocator>& Array)
{
	return TArrayView<T>(Array);
}
template <typename T, typename Allocator>
TArrayView<const T> MakeArrayView(const TArray<T, Allocator>& Array)
{
	return TArrayView<const T>(Array);
}
template <typename T>
TArrayView<T> MakeArrayView(T* Data, int32 Num)
{
	return TArrayView<T>(Data, Num);
}
template <typename T, std::size_t N>
TArrayView<T> MakeArrayView(T (&Data)[N])
{
	return TArrayView<T>(Data, static_cast<int32>(N));
}

template <typename T, typename Allocator>
template <typename OtherT>
	requires(std::is_constructible_v<T, const OtherT&>)
TArray<T, Allocator>::TArray(const TArrayView<OtherT>& View)
{
	// One allocation of the final size, so none of the Emplace calls below has to grow.
	Reserve(View.Num());
	for (const OtherT& Element : View)
	{
		Emplace(Element);
	}
}

template <typename T, typename Allocator>
template <typename OtherT>
void TArray<T, Allocator>::Append(const TArrayView<OtherT>& View)
{
	// Reserves the exact total, so unlike the pointer overload it leaves no spare room when it has
	// to grow.
	Reserve(ArrayNum + View.Num());
	for (const OtherT& Element : View)
	{
		Emplace(Element);
	}
}
