// Mirrors the engine's Templates/UniquePtr.h: TDefaultDelete, TUniquePtr, MakeUnique.
#pragma once

#include "Misc/AssertionMacros.h"
#include "Templates/UnrealTemplate.h"

#include <memory>
#include <type_traits>

// Gives single-owner smart pointers for one object and for arrays, each a thin layer over
// std::unique_ptr. MakeUnique allocates and hands the raw pointer to a TUniquePtr. Moves then pass
// ownership along, and the last holder's Deleter frees the memory. The array forms pair new[] with
// delete[].
template <typename T>
struct TDefaultDelete
{
	// Declared because the template constructor below suppresses the implicit default one, which
	// std::unique_ptr needs to create its deleter.
	TDefaultDelete() = default;
	template <typename U>
		requires(std::is_convertible_v<U*, T*>)
	TDefaultDelete(const TDefaultDelete<U>&)
	{
	}
	void operator()(T* Ptr) const { delete Ptr; }
};

template <typename T>
struct TDefaultDelete<T[]>
{
	void operator()(T* Ptr) const { delete[] Ptr; }
};

template <typename T, typename Deleter = TDefaultDelete<T>>
class TUniquePtr
{
	// The converting moves reach into the private Ptr of another instantiation.
	template <typename OtherT, typename OtherDeleter>
	friend class TUniquePtr;

public:
	TUniquePtr() = default;
	TUniquePtr(std::nullptr_t) {}
	explicit TUniquePtr(T* InPtr) : Ptr(InPtr) {}
	TUniquePtr(TUniquePtr&& Other) noexcept : Ptr(MoveTemp(Other.Ptr)) {}
	// Only the pointer moves across. With the default deleter the object is later deleted as a T,
	// so T needs a virtual destructor when OtherT is a derived class.
	template <typename OtherT, typename OtherDeleter>
		requires(std::is_convertible_v<OtherT*, T*>)
	TUniquePtr(TUniquePtr<OtherT, OtherDeleter>&& Other) noexcept : Ptr(Other.Ptr.release())
	{
	}
	TUniquePtr& operator=(TUniquePtr&& Other) noexcept
	{
		Ptr = MoveTemp(Other.Ptr);
		return *this;
	}
	template <typename OtherT, typename OtherDeleter>
		requires(std::is_convertible_v<OtherT*, T*>)
	TUniquePtr& operator=(TUniquePtr<OtherT, OtherDeleter>&& Other) noexcept
	{
		// release() empties Other first; reset() then stores the new pointer and deletes the
		// object held before.
		Ptr.reset(Other.Ptr.release());
		return *this;
	}
	TUniquePtr& operator=(std::nullptr_t)
	{
		Ptr.reset();
		return *this;
	}
	TUniquePtr(const TUniquePtr&) = delete;
	TUniquePtr& operator=(const TUniquePtr&) = delete;

	T* Get() const { return Ptr.get(); }
	bool IsValid() const { return Ptr != nullptr; }
	explicit operator bool() const { return IsValid(); }
	T* operator->() const
	{
		check(IsValid());
		return Ptr.get();
	}
	T& operator*() const
	{
		check(IsValid());
		return *Ptr;
	}
	[[nodiscard]] T* Release() { return Ptr.release(); }
	void Reset(T* InPtr = nullptr) { Ptr.reset(InPtr); }

	bool operator==(const TUniquePtr& Other) const { return Ptr == Other.Ptr; }
	bool operator==(std::nullptr_t) const { return Ptr == nullptr; }

private:
	std::unique_ptr<T, Deleter> Ptr;
};

// No converting moves here: indexing and delete[] depend on the exact element type.
template <typename T, typename Deleter>
class TUniquePtr<T[], Deleter>
{
public:
	TUniquePtr() = default;
	TUniquePtr(std::nullptr_t) {}
	explicit TUniquePtr(T* InPtr) : Ptr(InPtr) {}
	TUniquePtr(TUniquePtr&&) noexcept = default;
	TUniquePtr& operator=(TUniquePtr&&) noexcept = default;

	T* Get() const { return Ptr.get(); }
	bool IsValid() const { return Ptr != nullptr; }
	explicit operator bool() const { return IsValid(); }
	// The length is not stored, so the caller must keep Index within the allocation.
	T& operator[](SIZE_T Index) const { return Ptr[Index]; }
	[[nodiscard]] T* Release() { return Ptr.release(); }
	void Reset(T* InPtr = nullptr) { Ptr.reset(InPtr); }

private:
	std::unique_ptr<T[], Deleter> Ptr;
};

template <typename T, typename... ArgTypes>
	requires(!std::is_array_v<T>)
TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(Forward<ArgTypes>(Args)...));
}

template <typename T>
	requires(std::is_unbounded_array_v<T>)
TUniquePtr<T> MakeUnique(SIZE_T Size)
{
	// The trailing parentheses value-initialize the elements, so an int32 array starts as zeros.
	// Size 0 still yields a non-null pointer.
	return TUniquePtr<T>(new std::remove_extent_t<T>[Size]());
}
