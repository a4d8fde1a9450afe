// Mirrors the engine's UObject/SoftObjectPtr.h: FSoftObjectPtr, TSoftObjectPtr, TSoftClassPtr.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"

// A soft reference: the object's path and, once resolved, a weak pointer to it.
struct COREUOBJECT_API FSoftObjectPtr
{
	FSoftObjectPtr() = default;
	FSoftObjectPtr(std::nullptr_t) {}
	explicit FSoftObjectPtr(const FSoftObjectPath& InPath) : ObjectPath(InPath) {}
	// Goes through the assignment operator, so building from an object and assigning one later
	// share a single path. The members already have their defaults when the body runs.
	explicit FSoftObjectPtr(const UObject* Object) { *this = Object; }

	FSoftObjectPtr& operator=(const UObject* Object);
	FSoftObjectPtr& operator=(const FSoftObjectPath& InPath);
	FSoftObjectPtr& operator=(std::nullptr_t)
	{
		Reset();
		return *this;
	}

	// The object when it is loaded; nothing is loaded.
	UObject* Get() const;
	// The object, loaded (synchronously) when it is not in memory yet.
	UObject* LoadSynchronous() const;

	const FSoftObjectPath& ToSoftObjectPath() const { return ObjectPath; }
	FString ToString() const { return ObjectPath.ToString(); }
	FString GetLongPackageName() const { return ObjectPath.GetLongPackageName(); }
	FString GetAssetName() const { return ObjectPath.GetAssetName(); }
	// Looks at the path alone, so a reference to an object that is not loaded yet is not null.
	bool IsNull() const { return ObjectPath.IsNull(); }
	bool IsValid() const { return Get() != nullptr; }
	// A path such as "/Game/Maps/Menu.Menu" whose object is not loaded gives IsNull() false,
	// IsValid() false and IsPending() true. Once the object can be found, IsPending() turns false.
	bool IsPending() const { return !IsNull() && !IsValid(); }
	// Asks the cached weak pointer directly instead of calling Get(), so this test starts no
	// lookup by path.
	bool IsStale() const { return !IsNull() && WeakPtr.IsStale(); }
	void Reset()
	{
		// Path and cache are cleared together; a weak pointer left behind would pair an empty path
		// with the former object.
		ObjectPath.Reset();
		WeakPtr.Reset();
	}

	// Equality and hash use the path only. A resolved and an unresolved reference to one path are
	// therefore equal, and resolving a reference used as a map key does not change its hash.
	bool operator==(const FSoftObjectPtr& Other) const { return ObjectPath == Other.ObjectPath; }
	bool operator!=(const FSoftObjectPtr& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.ObjectPath); }

private:
	FSoftObjectPath ObjectPath;
	// Mutable so that const methods such as Get() can update it. Being weak, it does not keep the
	// object alive; the path remains the identity of the reference.
	mutable FWeakObjectPtr WeakPtr;
};

namespace UE::CoreUObject::Private
{
	// What the typed soft references share: the path and its parts, and the state of the reference.
	struct FSoftReferenceBase
	{
		FSoftReferenceBase() = default;
		explicit FSoftReferenceBase(const FSoftObjectPath& Path) : SoftObjectPtr(Path) {}
		explicit FSoftReferenceBase(const UObject* Object) : SoftObjectPtr(Object) {}

		const FSoftObjectPath& ToSoftObjectPath() const { return SoftObjectPtr.ToSoftObjectPath(); }
		FString ToString() const { return SoftObjectPtr.ToString(); }
		FString GetLongPackageName() const { return SoftObjectPtr.GetLongPackageName(); }
		FString GetAssetName() const { return SoftObjectPtr.GetAssetName(); }
		bool IsNull() const { return SoftObjectPtr.IsNull(); }
		bool IsPending() const { return SoftObjectPtr.IsPending(); }
		void Reset() { SoftObjectPtr.Reset(); }

	protected:
		// Untyped on purpose: nothing here knows T, so the derived templates apply their class
		// check each time they read the object.
		FSoftObjectPtr SoftObjectPtr;
	};
}

template <class T = UObject>
struct TSoftObjectPtr : public UE::CoreUObject::Private::FSoftReferenceBase
{
	using ElementType = T;

	TSoftObjectPtr() = default;
	TSoftObjectPtr(std::nullptr_t) {}
	// The path is not checked against T. If it leads to an object of another class, the mismatch
	// shows up later as null from Get().
	TSoftObjectPtr(const FSoftObjectPath& Path) : FSoftReferenceBase(Path) {}
	// The cast leaves the address unchanged, so it relies on the UObject base lying at the start
	// of the object.
	template <class U>
		requires(std::is_convertible_v<U*, T*>)
	TSoftObjectPtr(U* Object) : FSoftReferenceBase(reinterpret_cast<const UObject*>(Object))
	{
	}
	template <class U>
		requires(std::is_convertible_v<U*, T*>)
	TSoftObjectPtr(const TObjectPtr<U>& Object) : FSoftReferenceBase(reinterpret_cast<const UObject*>(Object.Get()))
	{
	}
	// Takes over the path only, so the new reference resolves for itself. U equal to T is excluded
	// and left to the implicit copy constructor, which copies the cached weak pointer too.
	template <class U>
		requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
	TSoftObjectPtr(const TSoftObjectPtr<U>& Other) : FSoftReferenceBase(Other.ToSoftObjectPath())
	{
	}

	template <class U>
		requires(std::is_convertible_v<U*, T*>)
	TSoftObjectPtr& operator=(U* Object)
	{
		SoftObjectPtr = reinterpret_cast<const UObject*>(Object);
		return *this;
	}
	TSoftObjectPtr& operator=(const FSoftObjectPath& Path)
	{
		SoftObjectPtr = Path;
		return *this;
	}
	TSoftObjectPtr& operator=(std::nullptr_t)
	{
		SoftObjectPtr.Reset();
		return *this;
	}

	// The object when it is loaded (and of class T); nothing is loaded.
	T* Get() const { return Cast<T>(SoftObjectPtr.Get()); }
	// The object, loaded when it is not in memory yet.
	T* LoadSynchronous() const { return Cast<T>(SoftObjectPtr.LoadSynchronous()); }
	// Each use repeats the lookup and the cast, and gives null for an unloaded object or one of
	// another class. Test it first, or keep the result of Get() in a local.
	T* operator->() const { return Get(); }
	T& operator*() const { return *Get(); }
	// Stricter than the untyped test: a loaded object of another class makes this false, while
	// IsPending() is false as well.
	bool IsValid() const { return Get() != nullptr; }
	explicit operator bool() const { return IsValid(); }

	bool operator==(const TSoftObjectPtr& Other) const { return SoftObjectPtr == Other.SoftObjectPtr; }
	// Compares the path, not the object: a reference to an unloaded object differs from nullptr
	// although its bool conversion is false.
	bool operator==(std::nullptr_t) const { return IsNull(); }
	friend uint32 GetTypeHash(const TSoftObjectPtr& Ptr) { return GetTypeHash(Ptr.SoftObjectPtr); }
};

// A soft reference to a class that is T or derives from it.
template <class T = UObject>
struct TSoftClassPtr : public UE::CoreUObject::Private::FSoftReferenceBase
{
	using ElementType = T;

	TSoftClassPtr() = default;
	TSoftClassPtr(std::nullptr_t) {}
	TSoftClassPtr(const FSoftObjectPath& Path) : FSoftReferenceBase(Path) {}
	TSoftClassPtr(const UClass* Class) : FSoftReferenceBase(reinterpret_cast<const UObject*>(Class)) {}
	template <class U>
		requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
	TSoftClassPtr(const TSoftClassPtr<U>& Other) : FSoftReferenceBase(Other.ToSoftObjectPath())
	{
	}

	TSoftClassPtr& operator=(const UClass* Class)
	{
		SoftObjectPtr = reinterpret_cast<const UObject*>(Class);
		return *this;
	}
	TSoftClassPtr& operator=(const FSoftObjectPath& Path)
	{
		SoftObjectPtr = Path;
		return *this;
	}
	TSoftClassPtr& operator=(std::nullptr_t)
	{
		SoftObjectPtr.Reset();
		return *this;
	}

	// Two filters apply: the cast drops an object that is not a class, and Checked drops a class
	// outside T's hierarchy.
	UClass* Get() const { return Checked(Cast<UClass>(SoftObjectPtr.Get())); }
	UClass* LoadSynchronous() const { return Checked(Cast<UClass>(SoftObjectPtr.LoadSynchronous())); }
	UClass* operator->() const { return Get(); }
	bool IsValid() const { return Get() != nullptr; }
	explicit operator bool() const { return IsValid(); }

	bool operator==(const TSoftClassPtr& Other) const { return SoftObjectPtr == Other.SoftObjectPtr; }
	friend uint32 GetTypeHash(const TSoftClassPtr& Ptr) { return GetTypeHash(Ptr.SoftObjectPtr); }

private:
	// The null test comes first, so IsClassChildOf only sees a real class. T itself passes, as do
	// its subclasses.
	static UClass* Checked(UClass* Class) { return Class && UE::CoreUObject::Private::IsClassChildOf(Class, T::StaticClass()) ? Class : nullptr; }
};
