// Mirrors the engine's UObject/ObjectPtr.h: TObjectPtr, ToRawPtr, MakeObjectPtrUnsafe.
#pragma once

#include "CoreMinimal.h"

class UObject;

// A pointer member to an object, as the engine writes object references in reflected classes.
// Here it is a plain pointer with the engine's interface; T may be incomplete where it is stored.
template <typename T>
class TObjectPtr
{
public:
	using ElementType = T;

	TObjectPtr() = default;
	TObjectPtr(std::nullptr_t) {}
	TObjectPtr(const TObjectPtr&) = default;
	TObjectPtr& operator=(const TObjectPtr&) = default;
	TObjectPtr(T* InPointer) : Pointer(InPointer) {}
	template <typename U>
		requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
	TObjectPtr(const TObjectPtr<U>& Other) : Pointer(Other.Get())
	{
	}

	TObjectPtr& operator=(std::nullptr_t)
	{
		Pointer = nullptr;
		return *this;
	}
	TObjectPtr& operator=(T* InPointer)
	{
		Pointer = InPointer;
		return *this;
	}
	template <typename U>
		requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
	TObjectPtr& operator=(const TObjectPtr<U>& Other)
	{
		Pointer = Other.Get();
		return *this;
	}

	T* Get() const { return Pointer; }
	operator T*() const { return Pointer; }
	T* operator->() const { return Pointer; }
	T& operator*() const { return *Pointer; }
	explicit operator bool() const { return Pointer != nullptr; }
	bool operator!() const { return Pointer == nullptr; }

	bool operator==(const TObjectPtr& Other) const { return Pointer == Other.Pointer; }
	template <typename U>
	bool operator==(const TObjectPtr<U>& Other) const
	{
		return Pointer == Other.Get();
	}
	template <typename U>
	bool operator==(U* Other) const
	{
		return Pointer == Other;
	}
	bool operator==(std::nullptr_t) const { return Pointer == nullptr; }
	bool operator<(const TObjectPtr& Other) const { return Pointer < Other.Pointer; }

	friend uint32 GetTypeHash(const TObjectPtr& Ptr) { return PointerHash(Ptr.Pointer); }

	// The address of the stored pointer, for reference collection.
	T*& GetRawRef() { return Pointer; }

private:
	T* Pointer = nullptr;
};

template <typename T>
T* ToRawPtr(const TObjectPtr<T>& Ptr)
{
	return Ptr.Get();
}
template <typename T>
T* ToRawPtr(T* Ptr)
{
	return Ptr;
}

template <typename T>
TObjectPtr<T> MakeObjectPtrUnsafe(UObject* Object)
{
	return TObjectPtr<T>(reinterpret_cast<T*>(Object));
}
