// Mirrors the engine's Templates/SharedPointer.h: TSharedRef, TSharedPtr, TWeakPtr, TSharedFromThis, MakeShared, TSharedOwnership and more.
#pragma once

#include "Misc/AssertionMacros.h"
#include "Templates/SharedPointerFwd.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <memory>
#include <type_traits>

// Shared, weak and shared-from-this pointers. Reference counts are atomic in both modes; an object
// made by MakeShared lives in one allocation with its counts.
namespace UE::Core::Private
{
	// Wraps std::shared_ptr and std::weak_ptr in handles that carry a mode in their type. A
	// TSharedRef is meant to be bound to an object, a TSharedPtr may be null, and a TWeakPtr has
	// to be pinned into a TSharedPtr before its object can be used. FSharedPointerAccess is the
	// way in for the free functions: casts take the inner std pointer out with Get, convert it,
	// and wrap it again with MakePtr or MakeRef, so the new handle shares the old counts. MakeRef
	// checks for null, MakePtr lets null through.
	struct FSharedPointerAccess
	{
		template <class T, ESPMode Mode>
		static const std::shared_ptr<T>& Get(const TSharedPtr<T, Mode>& Ptr)
		{
			return Ptr.Ptr;
		}
		template <class T, ESPMode Mode>
		static const std::shared_ptr<T>& Get(const TSharedRef<T, Mode>& Ref)
		{
			return Ref.Ptr;
		}
		template <class T, ESPMode Mode>
		static TSharedPtr<T, Mode> MakePtr(std::shared_ptr<T> Ptr)
		{
			TSharedPtr<T, Mode> Result;
			Result.Ptr = MoveTemp(Ptr);
			return Result;
		}
		template <class T, ESPMode Mode>
		static TSharedRef<T, Mode> MakeRef(std::shared_ptr<T> Ptr)
		{
			check(Ptr != nullptr);
			return TSharedRef<T, Mode>(MoveTemp(Ptr));
		}
	};
}

template <class ObjectType, ESPMode Mode>
class TSharedRef
{
	template <class OtherType, ESPMode OtherMode>
	friend class TSharedRef;
	template <class OtherType, ESPMode OtherMode>
	friend class TSharedPtr;
	template <class OtherType, ESPMode OtherMode>
	friend class TWeakPtr;
	friend struct UE::Core::Private::FSharedPointerAccess;

public:
	using ElementType = ObjectType;

	TSharedRef() = delete;
	// Implicit conversion follows raw pointer rules: derived to base and adding const are allowed,
	// the reverse needs one of the cast functions below. Mode must match.
	template <class OtherType>
		requires(std::is_convertible_v<OtherType*, ObjectType*>)
	TSharedRef(const TSharedRef<OtherType, Mode>& Other) : Ptr(Other.Ptr)
	{
	}
	// Copies the pointer although Other is an rvalue, so Other still holds its object afterwards
	// and the count goes up by one.
	template <class OtherType>
		requires(std::is_convertible_v<OtherType*, ObjectType*>)
	TSharedRef(TSharedRef<OtherType, Mode>&& Other) : Ptr(Other.Ptr)
	{
	}
	// Takes ownership of a new object, the engine's MakeShareable form for references.
	template <class OtherType>
		requires(std::is_convertible_v<OtherType*, ObjectType*>)
	explicit TSharedRef(OtherType* InObject) : Ptr(InObject)
	{
		// Get and the operators below hand out the object without a test, so null has to be
		// stopped at construction.
		check(InObject != nullptr);
	}

	ObjectType& Get() const { return *Ptr; }
	ObjectType* operator->() const { return Ptr.get(); }
	ObjectType& operator*() const { return *Ptr; }
	bool IsValid() const { return true; }
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Ptr.use_count()); }
	bool IsUnique() const { return Ptr.use_count() == 1; }
	TSharedPtr<ObjectType, Mode> ToSharedPtr() const;
	TWeakPtr<ObjectType, Mode> ToWeakPtr() const;

	template <class OtherType>
	bool operator==(const TSharedRef<OtherType, Mode>& Other) const { return Ptr.get() == Other.Ptr.get(); }
	template <class OtherType>
	bool operator==(const TSharedPtr<OtherType, Mode>& Other) const;
	template <class OtherType>
	bool operator<(const TSharedRef<OtherType, Mode>& Other) const { return Ptr.get() < Other.Ptr.get(); }

private:
	explicit TSharedRef(std::shared_ptr<ObjectType> InPtr) : Ptr(MoveTemp(InPtr)) {}

	std::shared_ptr<ObjectType> Ptr;
};

template <class ObjectType, ESPMode Mode>
class TSharedPtr
{
	template <class OtherType, ESPMode OtherMode>
	friend class TSharedRef;
	template <class OtherType, ESPMode OtherMode>
	friend class TSharedPtr;
	template <class OtherType, ESPMode OtherMode>
	friend class TWeakPtr;
	friend struct UE::Core::Private::FSharedPointerAccess;

public:
	using ElementType = ObjectType;

	TSharedPtr() = default;
	TSharedPtr(std::nullptr_t) {}
	// Starts a new count for InObject. Two pointers built from the same raw pointer would each
	// delete it, so later owners must copy an existing handle. Null is allowed.
	template <class OtherType>
		requires(std::is_convertible_v<OtherType*, ObjectType*>)
	explicit TSharedPtr(OtherType* InObject) : Ptr(InObject)
	{
	}
	template <class OtherType>
		requires(std::is_convertible_v<OtherType*, ObjectType*>)
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other) : Ptr(Other.Ptr)
	{
	}
	// Takes over Other's share, so Other is null afterwards and the count stays the same.
	template <class OtherType>
		requires(std::is_convertible_v<OtherType*, ObjectType*>)
	TSharedPtr(TSharedPtr<OtherType, Mode>&& Other) : Ptr(MoveTemp(Other.Ptr))
	{
	}
	template <class OtherType>
		requires(std::is_convertible_v<OtherType*, ObjectType*>)
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other) : Ptr(Other.Ptr)
	{
	}

	ObjectType* Get() const { return Ptr.get(); }
	bool IsValid() const { return Ptr != nullptr; }
	explicit operator bool() const { return IsValid(); }
	ObjectType* operator->() const
	{
		check(IsValid());
		return Ptr.get();
	}
	ObjectType& operator*() const
	{
		check(IsValid());
		return *Ptr;
	}
	void Reset() { Ptr.reset(); }
	// Counts strong owners, this one included, and not weak pointers. An empty pointer gives 0, so
	// IsUnique is false for it.
	int32 GetSharedReferenceCount() const { return static_cast<int32>(Ptr.use_count()); }
	bool IsUnique() const { return Ptr.use_count() == 1; }
	TSharedRef<ObjectType, Mode> ToSharedRef() const
	{
		// The private constructor used next accepts null, so this check is what keeps an empty
		// pointer from becoming a reference.
		check(IsValid());
		return TSharedRef<ObjectType, Mode>(Ptr);
	}
	TWeakPtr<ObjectType, Mode> ToWeakPtr() const;

	template <class OtherType>
	bool operator==(const TSharedPtr<OtherType, Mode>& Other) const { return Ptr.get() == Other.Ptr.get(); }
	template <class OtherType>
	bool operator==(const TSharedRef<OtherType, Mode>& Other) const { return Ptr.get() == Other.Ptr.get(); }
	bool operator==(std::nullptr_t) const { return Ptr == nullptr; }
	template <class OtherType>
	bool operator<(const TSharedPtr<OtherType, Mode>& Other) const { return Ptr.get() < Other.Ptr.get(); }

private:
	std::shared_ptr<ObjectType> Ptr;
};

// Watches an object without keeping it alive. With MakeShared the object is destroyed when the
// last owner goes, but its single allocation stays until the last weak pointer goes too.
template <class ObjectType, ESPMode Mode>
class TWeakPtr
{
	template <class OtherType, ESPMode OtherMode>
	friend class TWeakPtr;

public:
	using ElementType = ObjectType;

	TWeakPtr() = default;
	TWeakPtr(std::nullptr_t) {}
	template <class OtherType>
		requires(std::is_convertible_v<OtherType*, ObjectType*>)
	TWeakPtr(const TSharedRef<OtherType, Mode>& Shared) : Ptr(Shared.Ptr)
	{
	}
	template <class OtherType>
		requires(std::is_convertible_v<OtherType*, ObjectType*>)
	TWeakPtr(const TSharedPtr<OtherType, Mode>& Shared) : Ptr(Shared.Ptr)
	{
	}
	template <class OtherType>
		requires(std::is_convertible_v<OtherType*, ObjectType*>)
	TWeakPtr(const TWeakPtr<OtherType, Mode>& Other) : Ptr(Other.Ptr)
	{
	}
	template <class OtherType>
		requires(std::is_convertible_v<OtherType*, ObjectType*>)
	TWeakPtr(TWeakPtr<OtherType, Mode>&& Other) : Ptr(MoveTemp(Other.Ptr))
	{
	}
	explicit TWeakPtr(std::weak_ptr<ObjectType> InPtr) : Ptr(MoveTemp(InPtr)) {}

	// Takes a share in one atomic step, or gives null if the object is gone. Test the result
	// rather than calling IsValid first, as the last owner may let go between the two calls.
	TSharedPtr<ObjectType, Mode> Pin() const { return UE::Core::Private::FSharedPointerAccess::MakePtr<ObjectType, Mode>(Ptr.lock()); }
	bool IsValid() const { return !Ptr.expired(); }
	explicit operator bool() const { return IsValid(); }
	void Reset() { Ptr.reset(); }
	// Compares the pinned address, so an empty or expired pointer matches null.
	bool HasSameObject(const void* Other) const { return Pin().Get() == Other; }

	template <class OtherType>
	bool operator==(const TWeakPtr<OtherType, Mode>& Other) const
	{
		// Compares the ownership records, not addresses, so two weak pointers to the same object
		// stay equal after it dies. An expired pointer and a never-assigned one are not equal
		// here, though both equal nullptr.
		return !Ptr.owner_before(Other.Ptr) && !Other.Ptr.owner_before(Ptr);
	}
	bool operator==(std::nullptr_t) const { return !IsValid(); }

	// Hashes the live address: once the object is gone the hash becomes 0, so it must not be
	// relied on across the object's death.
	friend uint32 GetTypeHash(const TWeakPtr& Weak) { return PointerHash(Weak.Ptr.lock().get()); }

private:
	std::weak_ptr<ObjectType> Ptr;
};

template <class ObjectType, ESPMode Mode>
TSharedPtr<ObjectType, Mode> TSharedRef<ObjectType, Mode>::ToSharedPtr() const
{
	return TSharedPtr<ObjectType, Mode>(*this);
}

template <class ObjectType, ESPMode Mode>
TWeakPtr<ObjectType, Mode> TSharedRef<ObjectType, Mode>::ToWeakPtr() const
{
	return TWeakPtr<ObjectType, Mode>(*this);
}

template <class ObjectType, ESPMode Mode>
TWeakPtr<ObjectType, Mode> TSharedPtr<ObjectType, Mode>::ToWeakPtr() const
{
	return TWeakPtr<ObjectType, Mode>(*this);
}

template <class ObjectType, ESPMode Mode>
template <class OtherType>
bool TSharedRef<ObjectType, Mode>::operator==(const TSharedPtr<OtherType, Mode>& Other) const
{
	return Ptr.get() == Other.Get();
}

// Base of objects that hand out shared references to themselves.
template <class ObjectType, ESPMode Mode>
class TSharedFromThis : public std::enable_shared_from_this<ObjectType>
{
public:
	// Works only while a shared pointer or reference owns this object; before that, as in a
	// constructor, shared_from_this throws std::bad_weak_ptr. The result shares the existing
	// counts.
	TSharedRef<ObjectType, Mode> AsShared()
	{
		return UE::Core::Private::FSharedPointerAccess::MakeRef<ObjectType, Mode>(this->shared_from_this());
	}
	TSharedRef<const ObjectType, Mode> AsShared() const
	{
		return UE::Core::Private::FSharedPointerAccess::MakeRef<const ObjectType, Mode>(this->shared_from_this());
	}
	// Unlike AsShared, gives an empty weak pointer when nothing owns the object.
	TWeakPtr<ObjectType, Mode> AsWeak() { return TWeakPtr<ObjectType, Mode>(this->weak_from_this()); }
	TWeakPtr<const ObjectType, Mode> AsWeak() const { return TWeakPtr<const ObjectType, Mode>(this->weak_from_this()); }
	// True while a shared reference owns this object.
	bool DoesSharedInstanceExist() const { return !this->weak_from_this().expired(); }

protected:
	TSharedFromThis() = default;
	// Copying an object does not copy its ownership: the new object starts with no owner, and an
	// assigned one keeps its own.
	TSharedFromThis(const TSharedFromThis&) {}
	TSharedFromThis& operator=(const TSharedFromThis&) { return *this; }
	~TSharedFromThis() = default;

	// Gives a derived class a reference of its own type, since AsShared returns the ObjectType
	// named in the base. The static cast holds because This is already an OtherType.
	template <class OtherType>
	static TSharedRef<OtherType, Mode> SharedThis(OtherType* This)
	{
		return UE::Core::Private::FSharedPointerAccess::MakeRef<OtherType, Mode>(std::static_pointer_cast<OtherType>(This->shared_from_this()));
	}
	template <class OtherType>
	static TSharedRef<const OtherType, Mode> SharedThis(const OtherType* This)
	{
		return UE::Core::Private::FSharedPointerAccess::MakeRef<const OtherType, Mode>(std::static_pointer_cast<const OtherType>(This->shared_from_this()));
	}
};

template <class ObjectType, ESPMode Mode = ESPMode::ThreadSafe, typename... ArgTypes>
TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	return UE::Core::Private::FSharedPointerAccess::MakeRef<ObjectType, Mode>(std::make_shared<ObjectType>(Forward<ArgTypes>(Args)...));
}

namespace UE::Core::Private
{
	template <class ObjectType>
	struct TRawPtrProxy
	{
		ObjectType* Object;
	};
	template <class ObjectType, typename DeleterType>
	struct TRawPtrProxyWithDeleter
	{
		ObjectType* Object;
		DeleterType Deleter;
	};
}

// Wraps a raw pointer so that a shared pointer or reference takes ownership of it.
template <class ObjectType>
class TSharedOwnership
{
public:
	// Ownership begins here, before conversion: if the result is never converted, the object is
	// deleted with this wrapper.
	explicit TSharedOwnership(std::shared_ptr<ObjectType> InPtr) : Ptr(MoveTemp(InPtr)) {}
	// Conversions copy Ptr, so several handles made from one wrapper share one count. The target
	// may be a base type; deletion still goes through the original ObjectType.
	template <class OtherType, ESPMode Mode>
		requires(std::is_convertible_v<ObjectType*, OtherType*>)
	operator TSharedPtr<OtherType, Mode>() const
	{
		return UE::Core::Private::FSharedPointerAccess::MakePtr<OtherType, Mode>(Ptr);
	}
	template <class OtherType, ESPMode Mode>
		requires(std::is_convertible_v<ObjectType*, OtherType*>)
	operator TSharedRef<OtherType, Mode>() const
	{
		return UE::Core::Private::FSharedPointerAccess::MakeRef<OtherType, Mode>(Ptr);
	}

private:
	std::shared_ptr<ObjectType> Ptr;
};

template <class ObjectType>
TSharedOwnership<ObjectType> MakeShareable(ObjectType* Object)
{
	return TSharedOwnership<ObjectType>(std::shared_ptr<ObjectType>(Object));
}

// Deleter runs instead of delete when the last owner goes, for objects that plain delete can't
// free. It is called for a null Object too.
template <class ObjectType, typename DeleterType>
TSharedOwnership<ObjectType> MakeShareable(ObjectType* Object, DeleterType&& Deleter)
{
	return TSharedOwnership<ObjectType>(std::shared_ptr<ObjectType>(Object, Forward<DeleterType>(Deleter)));
}

// The cast is not verified at run time, so the object must really be a CastToType. The result
// shares ownership with Ref.
template <class CastToType, class CastFromType, ESPMode Mode>
TSharedRef<CastToType, Mode> StaticCastSharedRef(const TSharedRef<CastFromType, Mode>& Ref)
{
	using UE::Core::Private::FSharedPointerAccess;
	return FSharedPointerAccess::MakeRef<CastToType, Mode>(std::static_pointer_cast<CastToType>(FSharedPointerAccess::Get(Ref)));
}

template <class CastToType, class CastFromType, ESPMode Mode>
TSharedPtr<CastToType, Mode> StaticCastSharedPtr(const TSharedPtr<CastFromType, Mode>& Ptr)
{
	using UE::Core::Private::FSharedPointerAccess;
	return FSharedPointerAccess::MakePtr<CastToType, Mode>(std::static_pointer_cast<CastToType>(FSharedPointerAccess::Get(Ptr)));
}

// Changes constness only; writing through the result is undefined if the object itself was created
// const.
template <class CastToType, class CastFromType, ESPMode Mode>
TSharedRef<CastToType, Mode> ConstCastSharedRef(const TSharedRef<CastFromType, Mode>& Ref)
{
	using UE::Core::Private::FSharedPointerAccess;
	return FSharedPointerAccess::MakeRef<CastToType, Mode>(std::const_pointer_cast<CastToType>(FSharedPointerAccess::Get(Ref)));
}

template <class CastToType, class CastFromType, ESPMode Mode>
TSharedPtr<CastToType, Mode> ConstCastSharedPtr(const TSharedPtr<CastFromType, Mode>& Ptr)
{
	using UE::Core::Private::FSharedPointerAccess;
	return FSharedPointerAccess::MakePtr<CastToType, Mode>(std::const_pointer_cast<CastToType>(FSharedPointerAccess::Get(Ptr)));
}

// Pins first, as the cast needs a live object; an expired weak pointer comes out empty. The
// temporary share is dropped at the end of the statement.
template <class CastToType, class CastFromType, ESPMode Mode>
TWeakPtr<CastToType, Mode> StaticCastWeakPtr(const TWeakPtr<CastFromType, Mode>& Weak)
{
	return TWeakPtr<CastToType, Mode>(StaticCastSharedPtr<CastToType>(Weak.Pin()));
}

// Hashes the address, so a pointer and a reference to one object hash alike, and the object's
// contents do not matter. Null gives 0.
template <class ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedPtr<ObjectType, Mode>& Ptr)
{
	return PointerHash(Ptr.Get());
}

template <class ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedRef<ObjectType, Mode>& Ref)
{
	return PointerHash(&Ref.Get());
}

using FSharedVoidPtr = TSharedPtr<void>;
