// Mirrors the engine's UObject/WeakObjectPtrTemplates.h: TWeakObjectPtr and MakeWeakObjectPtr.
#pragma once

#include <cstddef>
#include <type_traits>

#include "CoreTypes.h"
#include "UObject/WeakObjectPtrTemplatesFwd.h"

// Wraps an untyped weak pointer base in a typed interface. Typed pointers are turned into UObject
// pointers on the way in and cast back to T on the way out, while validity, staleness and identity
// are left to the base. Because the base is inherited privately, conversions, comparisons and
// hashing between instantiations go through AsBase().
template <typename T>
class TObjectPtr;

// The typed weak object pointer. T may be an incomplete class where the pointer is only stored.
template <class T, class TWeakObjectPtrBase>
struct TWeakObjectPtr : private TWeakObjectPtrBase
{
	using ElementType = T;

	TWeakObjectPtr() = default;
	TWeakObjectPtr(std::nullptr_t) {}
	TWeakObjectPtr(const TWeakObjectPtr&) = default;
	TWeakObjectPtr& operator=(const TWeakObjectPtr&) = default;

	template <class U>
		requires(std::is_convertible_v<U*, T*>)
	TWeakObjectPtr(U* Object) : TWeakObjectPtrBase(ToObject(Object))
	{
	}
	template <class U>
		requires(std::is_convertible_v<U*, T*>)
	TWeakObjectPtr(const TObjectPtr<U>& Object) : TWeakObjectPtrBase(ToObject(Object.Get()))
	{
	}
	// The same-type case is excluded and left to the defaulted copy constructor.
	template <class U>
		requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
	TWeakObjectPtr(const TWeakObjectPtr<U, TWeakObjectPtrBase>& Other) : TWeakObjectPtrBase(Other.AsBase())
	{
	}

	template <class U>
		requires(std::is_convertible_v<U*, T*>)
	TWeakObjectPtr& operator=(U* Object)
	{
		// The qualified call is needed because the operators declared here hide the base's own
		// operator=.
		TWeakObjectPtrBase::operator=(ToObject(Object));
		return *this;
	}
	template <class U>
		requires(std::is_convertible_v<U*, T*>)
	TWeakObjectPtr& operator=(const TObjectPtr<U>& Object)
	{
		TWeakObjectPtrBase::operator=(ToObject(Object.Get()));
		return *this;
	}
	template <class U>
		requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
	TWeakObjectPtr& operator=(const TWeakObjectPtr<U, TWeakObjectPtrBase>& Other)
	{
		// Casting to the base selects its assignment rather than one of the templates here.
		static_cast<TWeakObjectPtrBase&>(*this) = Other.AsBase();
		return *this;
	}

	void Reset() { TWeakObjectPtrBase::Reset(); }

	T* Get(bool bEvenIfGarbage) const { return FromObject(TWeakObjectPtrBase::Get(bEvenIfGarbage)); }
	T* Get() const { return FromObject(TWeakObjectPtrBase::Get()); }
	T* GetEvenIfUnreachable() const { return FromObject(TWeakObjectPtrBase::GetEvenIfUnreachable()); }
	// Get() is not tested first, so the pointer must resolve to an object; check IsValid() or keep
	// the result of Get().
	T& operator*() const { return *Get(); }
	T* operator->() const { return Get(); }

	bool IsValid(bool bEvenIfGarbage = false, bool bThreadsafeTest = false) const { return TWeakObjectPtrBase::IsValid(bEvenIfGarbage, bThreadsafeTest); }
	bool IsStale(bool bIncludingGarbage = true, bool bThreadsafeTest = false) const { return TWeakObjectPtrBase::IsStale(bIncludingGarbage, bThreadsafeTest); }
	bool IsExplicitlyNull() const { return TWeakObjectPtrBase::IsExplicitlyNull(); }
	explicit operator bool() const { return IsValid(); }

	bool HasSameIndexAndSerialNumber(const TWeakObjectPtr& Other) const { return TWeakObjectPtrBase::HasSameIndexAndSerialNumber(Other.AsBase()); }

	const TWeakObjectPtrBase& AsBase() const { return *this; }

	template <class U>
	bool operator==(const TWeakObjectPtr<U, TWeakObjectPtrBase>& Other) const
	{
		// Compares the stored base values without resolving either side to a typed pointer.
		return AsBase() == Other.AsBase();
	}
	// Either conversion direction will do, so a weak pointer to a base class compares with a
	// derived pointer and the reverse.
	template <class U>
		requires(std::is_convertible_v<U*, const T*> || std::is_convertible_v<const T*, U*>)
	bool operator==(U* Other) const
	{
		return Get() == Other;
	}
	// True for whatever IsValid() rejects, not just for a pointer that was explicitly set to null;
	// IsExplicitlyNull() asks the narrower question.
	bool operator==(std::nullptr_t) const { return !IsValid(); }

	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr) { return GetTypeHash(Ptr.AsBase()); }

private:
	// Object classes derive from UObject first, so the addresses agree even where T is incomplete.
	template <class U>
	static const UObject* ToObject(U* Object)
	{
		// A static_cast would need the complete class to see the inheritance. This cast keeps the
		// address unchanged, so it is right only while UObject sits at the start of T.
		return reinterpret_cast<const UObject*>(const_cast<const std::remove_cv_t<U>*>(Object));
	}
	static T* FromObject(UObject* Object) { return reinterpret_cast<T*>(Object); }
};

template <class T>
TWeakObjectPtr<T> MakeWeakObjectPtr(T* Object)
{
	return TWeakObjectPtr<T>(Object);
}
