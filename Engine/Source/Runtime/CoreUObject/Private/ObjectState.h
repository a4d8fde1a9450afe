#pragma once

// The object system's own state: the table of objects (whose slots weak pointers name), the name
// lookup, objects under construction, referencers and the registrations still to run.

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include <unordered_map>
#include <vector>

class FGCObject;

// Access to the object fields that only the object system sets.
struct FObjectStateAccess
{
	static void SetClass(UObject* Object, UClass* Class) { Object->ClassPrivate = Class; }
	static void SetOuter(UObject* Object, UObject* Outer) { Object->OuterPrivate = Outer; }
	static void SetName(UObject* Object, FName Name) { Object->NamePrivate = Name; }
	static int32 GetIndex(const UObject* Object) { return Object->InternalIndex; }
	static UObject*& ClassDefaultObject(UClass* Class);
	static UObject* CreateDefaultObject(UClass* Class);
};

DECLARE_LOG_CATEGORY_EXTERN(LogUObject, Log, All);

namespace UE::CoreUObject::Private
{
	using FObjectItem = FUObjectItem;

	// What the UObject constructor takes for the object it makes.
	struct FPendingConstruction
	{
		UObject* Memory = nullptr;
		int32 Alignment = 0;
		UClass* Class = nullptr;
		UObject* Outer = nullptr;
		FName Name;
		EObjectFlags Flags = RF_NoFlags;
		int32 ReuseIndex = INDEX_NONE; // set when an object is made again in its old slot
	};

	struct FModuleTypes
	{
		const TCHAR* PackageName;
		UObject* (*const* Getters)();
		SIZE_T Count;
	};

	class FObjectState
	{
	public:
		static FObjectState& Get();

		// The slots of GUObjectArray, which the public header reads inline.
		std::vector<FObjectItem>& Items = GUObjectArray.Objects;
		std::vector<int32> FreeIndices;
		int32 NextSerialNumber = 1;
		std::unordered_multimap<uint64, UObject*> NameHash;
		std::vector<FPendingConstruction> PendingConstructions;
		std::vector<FGCObject*> Referencers;
		bool bCollectingGarbage = false;
		bool bForcedGarbageCollecting = false;
		bool bSavingPackage = false;
		// Objects made while this is above zero belong to the registered types and survive resets.
		int32 NativeRegistrationDepth = 0;
	};

	// Objects made in its scope belong to the registered types: rooted, and kept by resets.
	struct FScopedNativeRegistration
	{
		FScopedNativeRegistration() { ++FObjectState::Get().NativeRegistrationDepth; }
		~FScopedNativeRegistration() { --FObjectState::Get().NativeRegistrationDepth; }
		FScopedNativeRegistration(const FScopedNativeRegistration&) = delete;
		FScopedNativeRegistration& operator=(const FScopedNativeRegistration&) = delete;
	};

	// Makes an object of a class without the checks of NewObject (the object system's own objects).
	UObject* ConstructObjectUnchecked(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags);

	// Registrations queued at static initialisation; a function-local static so that any
	// initialisation order works.
	std::vector<FModuleTypes>& PendingModuleTypes();

	uint64 NameKey(FName Name);
	FObjectItem* FindItem(const UObject* Object);
	FObjectItem* FindItemByIndex(int32 Index);

	// Memory of a new object, zeroed as the engine gives it.
	void* AllocateObjectMemory(SIZE_T Size, SIZE_T Alignment);
	// Runs the object's end (BeginDestroy, FinishDestroy), removes it from the table and frees it.
	void DestroyObject(UObject* Object);
	// Frees the object's slot and memory; its end (BeginDestroy, FinishDestroy) has run.
	void ReleaseObject(UObject* Object);

	// A live object named Name directly inside Outer (garbage included when asked).
	UObject* FindObjectInOuter(const UObject* Outer, FName Name, bool bIncludeGarbage);
	UObject* ResolvePath(const FString& Path);
	void RenameObject(UObject* Object, FName NewName, UObject* NewOuter);

	// The object system's classes and packages, made on first use.
	void EnsureIntrinsicClasses();
	UPackage* FindOrCreateScriptPackage(const TCHAR* PackageName);

	// Applies the class's configuration to an object and copies config values of the class
	// default object into new instances.
	void InitializeConfig(UObject* Object);

	// Registers the reset of the object state with the stand-in's world reset.
	void RegisterObjectReset();
	// Makes an asset that the test set-up registered for this path; false when none is.
	bool TryLoadRegisteredAsset(const FString& ObjectPath);
}
