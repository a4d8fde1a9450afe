// Mirrors the engine's UObject/UObjectGlobals.h: FObjectInitializer, FStaticConstructObjectParameters, GetTransientPackage, CreatePackage, FindPackage, MakeUniqueObjectName and more.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"

// Gives the global entry points for creating, finding, loading and collecting objects, mostly as
// typed templates over untyped functions that take a UClass. NewObject fills an
// FStaticConstructObjectParameters and hands it to StaticConstructObject_Internal, while an
// FObjectInitializer carries the object through its constructor and makes its default subobjects.
// The find and load templates pass T::StaticClass() down and static_cast the result, so their type
// safety rests on the untyped function keeping to that class. For garbage collection,
// FReferenceCollector funnels typed pointers and containers into one virtual method,
// HandleObjectReference.
class UObject;
class UClass;
class UPackage;
class UWorld;
struct FWorldContext;
struct FObjectInstancingGraph;

// The object under construction: passed to constructors that take it, and the way they make
// their default subobjects.
class COREUOBJECT_API FObjectInitializer
{
public:
	// The initializer of the object being constructed now.
	FObjectInitializer();
	explicit FObjectInitializer(UObject* InObj) : Obj(InObj) {}

	UObject* GetObj() const { return Obj; }
	UClass* GetClass() const;
	UObject* GetArchetype() const;
	static const FObjectInitializer& Get();

	UObject* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient) const;
	template <class TReturnType>
	TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		// The return type doubles as the class to create, and the subobject is marked as required.
		// The static_cast below depends on the object made being of that class.
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(Outer, SubobjectName, ReturnType, ReturnType, true, bTransient));
	}

private:
	UObject* Obj = nullptr;
};

// Bundles the arguments of StaticConstructObject_Internal. Only the class must be given; the other
// members start out empty and are filled in by name, as NewObject does.
struct FStaticConstructObjectParameters
{
	explicit FStaticConstructObjectParameters(const UClass* InClass) : Class(InClass) {}

	const UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
	UObject* Template = nullptr;
	bool bCopyTransientsFromClassDefaults = false;
};

// Bits to be combined with |. The enum is unscoped, so its values convert to the uint32 LoadFlags
// parameters without a cast.
enum ELoadFlags : uint32
{
	LOAD_None = 0x00000000,
	LOAD_Async = 0x00000001,
	LOAD_NoWarn = 0x00000002,
	LOAD_EditorOnly = 0x00000004,
	LOAD_ResolvingDeferredExports = 0x00000008,
	LOAD_Verify = 0x00000010,
	LOAD_NoVerify = 0x00000080,
	LOAD_IsVerifying = 0x00000100,
	LOAD_DisableDependencyPreloading = 0x00001000,
	LOAD_Quiet = 0x00002000,
	LOAD_FindIfFail = 0x00004000,
	LOAD_MemoryReader = 0x00008000,
	LOAD_NoRedirects = 0x00010000,
};

enum class EFindFirstObjectOptions : uint32
{
	None = 0,
	ExactClass = 1 << 1,
	NativeFirst = 1 << 2,
	EnsureIfAmbiguous = 1 << 3,
};
// A scoped enum has no bit operators of its own, so they have to be supplied before options can be
// combined.
UE_COREUOBJECT_FLAG_OPERATORS(EFindFirstObjectOptions)

COREUOBJECT_API UPackage* GetTransientPackage();
COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);
COREUOBJECT_API UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);
// "ClassName_N" with the class's own counter, the first N whose name is free in Outer.
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

COREUOBJECT_API UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);
COREUOBJECT_API UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* DestOuter, const FName DestName = NAME_None, EObjectFlags FlagMask = RF_AllFlags);

// Finds an object by path ("/Script/Module.Class", "/Game/Map.Map:Sub") or by name within Outer.
// Nothing is loaded.
COREUOBJECT_API UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass = false);
COREUOBJECT_API UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass = false, EObjectFlags ExclusiveFlags = RF_NoFlags,
	EInternalObjectFlags ExclusiveInternalFlags = EInternalObjectFlags::None);
// The first object of that short name (and class) anywhere.
COREUOBJECT_API UObject* StaticFindFirstObject(UClass* Class, const TCHAR* Name, EFindFirstObjectOptions Options = EFindFirstObjectOptions::None,
	ELogVerbosity::Type AmbiguousMessageVerbosity = ELogVerbosity::NoLogging, const TCHAR* InCurrentOperation = nullptr);
// Finds the object, else loads it: assets registered by the test set-up are made on first load.
COREUOBJECT_API UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
	void* Sandbox = nullptr, bool bAllowObjectReconciliation = true, const void* InstancingContext = nullptr);
COREUOBJECT_API UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
	void* Sandbox = nullptr);

COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge = true);
COREUOBJECT_API bool TryCollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge = true);
COREUOBJECT_API bool IsGarbageCollecting();
COREUOBJECT_API bool IsLoading();
COREUOBJECT_API bool IsSavingPackage(UObject* InOuter = nullptr);
namespace UE
{
	inline bool IsSavingPackage(UObject* InOuter = nullptr)
	{
		// The leading :: is required: without it the name would find this very function in
		// namespace UE and call it without end.
		return ::IsSavingPackage(InOuter);
	}
}

// Registers the reflected types of modules whose registration has not run yet. Lookups do this
// themselves; the engine calls it after loading modules.
COREUOBJECT_API void ProcessNewlyLoadedUObjects(FName Package = NAME_None, bool bCanProcessNewlyLoadedObjects = true);

// Class may be a subclass of T chosen at run time. It must be T or derive from it, because the
// result is cast to T* without a check.
template <class T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr,
	bool bCopyTransientsFromClassDefaults = false, FObjectInstancingGraph* InInstanceGraph = nullptr, UPackage* InExternalPackage = nullptr)
{
	(void)InInstanceGraph;
	(void)InExternalPackage;
	// A null class means T itself, so callers can pass an optional class straight through.
	if (Class == nullptr)
	{
		Class = T::StaticClass();
	}
	FStaticConstructObjectParameters Params(Class);
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	Params.bCopyTransientsFromClassDefaults = bCopyTransientsFromClassDefaults;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

// The default outer is looked up at each call that leaves it out. UPackage is only
// forward-declared here, so the compiler knows no conversion to UObject* and the cast has to be a
// reinterpret_cast.
template <class T>
T* NewObject(UObject* Outer = reinterpret_cast<UObject*>(GetTransientPackage()))
{
	return NewObject<T>(Outer, T::StaticClass());
}

// Chosen when the second argument is a name instead of a class; the object is then exactly of
// class T.
template <class T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr, bool bCopyTransientsFromClassDefaults = false,
	FObjectInstancingGraph* InInstanceGraph = nullptr)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags, Template, bCopyTransientsFromClassDefaults, InInstanceGraph);
}

// The unchecked cast is sound only because T's class went into the search as its filter.
template <class T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, ExactClass));
}
template <class T>
T* FindObject(UObject* Outer, FStringView Name, bool ExactClass = false)
{
	// A string view need not end in a terminator, so its text is copied to an FString first. The
	// temporary lives until the end of the full expression, which covers the search.
	return FindObject<T>(Outer, *FString(Name), ExactClass);
}
template <class T>
T* FindObjectChecked(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
	T* Found = FindObject<T>(Outer, Name, ExactClass);
	// For objects that have to exist: a missing one fails the check with its name in the message
	// instead of returning null.
	checkf(Found != nullptr, TEXT("Failed to find object '%s'"), Name);
	return Found;
}
template <class T>
T* FindObjectFast(UObject* Outer, FName Name, bool ExactClass = false, EObjectFlags ExclusiveFlags = RF_NoFlags)
{
	return static_cast<T*>(StaticFindObjectFast(T::StaticClass(), Outer, Name, ExactClass, ExclusiveFlags));
}
template <class T>
T* FindFirstObject(const TCHAR* Name, EFindFirstObjectOptions Options = EFindFirstObjectOptions::None,
	ELogVerbosity::Type AmbiguousMessageVerbosity = ELogVerbosity::NoLogging, const TCHAR* InCurrentOperation = nullptr)
{
	return static_cast<T*>(StaticFindFirstObject(T::StaticClass(), Name, Options, AmbiguousMessageVerbosity, InCurrentOperation));
}
template <class T>
T* FindFirstObjectSafe(const TCHAR* Name, EFindFirstObjectOptions Options = EFindFirstObjectOptions::None)
{
	return FindFirstObject<T>(Name, Options);
}
template <class T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, void* Sandbox = nullptr,
	const void* InstancingContext = nullptr)
{
	// The literal true repeats the default of bAllowObjectReconciliation; it has to be written out
	// because InstancingContext comes after it.
	return static_cast<T*>(StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox, true, InstancingContext));
}
template <class T>
UClass* LoadClass(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, void* Sandbox = nullptr)
{
	// T serves only as the base class for the load. The result is a UClass*, not an instance of T.
	return StaticLoadClass(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox);
}

// Engine-wide object events.
struct COREUOBJECT_API FCoreUObjectDelegates
{
	using FPreLoadMapWithContextDelegate = TMulticastDelegate<void(const FWorldContext&, const FString&)>;
	using FPostLoadMapDelegate = TMulticastDelegate<void(UWorld*)>;
	using FSimpleMulticastDelegate = TMulticastDelegate<void()>;

	static FPreLoadMapWithContextDelegate PreLoadMapWithContext;
	static FPostLoadMapDelegate PostLoadMapWithWorld;
	static FSimpleMulticastDelegate& GetPreGarbageCollectDelegate();
	static FSimpleMulticastDelegate& GetPostGarbageCollect();
};

// Receives the object references that a referencer or a class reports to the garbage collector.
class COREUOBJECT_API FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	// Keeps the object alive; the collector may clear the pointer of an object being destroyed.
	virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject) = 0;

	// Takes the caller's own pointer by reference so that the collector can clear it. Viewing a T*
	// as a UObject* relies on the UObject base lying at the start of T.
	template <class T>
	void AddReferencedObject(T*& Object, const UObject* ReferencingObject = nullptr)
	{
		HandleObjectReference(*reinterpret_cast<UObject**>(&Object), ReferencingObject);
	}
	template <class T>
	void AddReferencedObject(TObjectPtr<T>& Object, const UObject* ReferencingObject = nullptr)
	{
		// GetRawRef reaches the pointer inside the wrapper, so clearing it changes the caller's
		// TObjectPtr and not a copy.
		HandleObjectReference(*reinterpret_cast<UObject**>(&Object.GetRawRef()), ReferencingObject);
	}
	template <class T>
	void AddReferencedObject(const T*& Object, const UObject* ReferencingObject = nullptr)
	{
		// The const on the pointed-to type is cast away because the collector works on UObject*;
		// the pointer variable itself is still the caller's.
		HandleObjectReference(*reinterpret_cast<UObject**>(const_cast<T**>(&Object)), ReferencingObject);
	}
	template <class ContainerType>
	void AddReferencedObjects(ContainerType& Objects, const UObject* ReferencingObject = nullptr)
	{
		// The elements must be bound by reference: with copies, a cleared pointer would stay set
		// in the container.
		for (auto& Object : Objects)
		{
			AddReferencedObject(Object, ReferencingObject);
		}
	}
	// Maps need their own overload because iterating one yields pairs, which AddReferencedObject
	// cannot take.
	template <class KeyType, class ValueType>
	void AddReferencedObjects(TMap<KeyType, ValueType>& Map, const UObject* ReferencingObject = nullptr)
	{
		for (auto& Pair : Map)
		{
			if constexpr (std::is_pointer_v<KeyType>)
			{
				// The key is reported through a local copy, so a pointer cleared by the collector
				// does not alter the key in the map. Changing a key in place would break the map's
				// lookup.
				UObject* Key = Pair.Key;
				HandleObjectReference(Key, ReferencingObject);
			}
			// Raw pointers and wrappers with GetRawRef, such as TObjectPtr, are reported. For
			// other value types, such as numbers, the branch is dropped at compile time.
			if constexpr (std::is_pointer_v<ValueType> || requires { Pair.Value.GetRawRef(); })
			{
				AddReferencedObject(Pair.Value, ReferencingObject);
			}
		}
	}
};
