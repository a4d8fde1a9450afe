// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// Test-facing state of the object system. Engine-side code never includes this header; the test
// harness and the stand-in's own tests do.

#include "CoreMinimal.h"
#include "UObject/Class.h"

class UObject;
class UClass;
class UFunction;
class UPackage;

namespace StandIn
{
	// Destroys the object now (its inner objects first), whatever still points at it: weak
	// pointers to it read as null afterwards. The garbage collector does the same to unreachable
	// objects; this is for tests that model an object going away ("the player left").
	COREUOBJECT_API void DestroyObject(UObject* Object);

	// While set, IsGarbageCollecting() answers true, as it does during a collection.
	COREUOBJECT_API void SetGarbageCollecting(bool bCollecting);
	// While set, IsSavingPackage() answers true.
	COREUOBJECT_API void SetSavingPackage(bool bSaving);

	// An asset that LoadObject and soft references make on first load: Factory gets the asset's
	// package and name and returns the new object (usually NewObject<T>(Package, Name, RF_Public)).
	// ObjectPath is "/Game/Folder/Asset.Asset".
	COREUOBJECT_API void RegisterAsset(const FString& ObjectPath, TFunction<UObject*(UPackage* Package, FName Name)> Factory);
	template <class T>
	void RegisterAsset(const FString& ObjectPath)
	{
		RegisterAsset(ObjectPath, [](UPackage* Package, FName Name) -> UObject* { return NewObject<T>(reinterpret_cast<UObject*>(Package), Name, RF_Public | RF_Standalone); });
	}

	// The parameter block of a call into a Blueprint override, read and written by parameter name.
	class COREUOBJECT_API FScriptCallParms
	{
	public:
		FScriptCallParms(UFunction* InFunction, void* InMemory) : Function(InFunction), Memory(static_cast<uint8*>(InMemory)) {}

		UFunction* GetFunction() const { return Function; }
		void* GetMemory() const { return Memory; }
		// The address of the named parameter ("ReturnValue" for the result); checks the size.
		void* Find(const TCHAR* Name, int32 ExpectedSize) const;
		template <class T>
		T& Get(const TCHAR* Name) const
		{
			return *static_cast<T*>(Find(Name, static_cast<int32>(sizeof(T))));
		}
		template <class T>
		void SetReturnValue(const T& Value) const
		{
			Get<T>(TEXT("ReturnValue")) = Value;
		}

	private:
		UFunction* Function;
		uint8* Memory;
	};

	// A class made at run time that stands in for a Blueprint subclass of a native class: it has
	// no properties of its own, and each named event (native or implementable) gets a body.
	// The class lives until the world is reset.
	class COREUOBJECT_API FBlueprintClassBuilder
	{
	public:
		FBlueprintClassBuilder(UClass* InParentClass, const FString& InClassName, const FString& InPackageName = FString(TEXT("/Game/Blueprints")));

		using FBody = TFunction<void(UObject* Self, const FScriptCallParms& Parms)>;
		FBlueprintClassBuilder& Override(FName FunctionName, FBody Body);
		// Returns null (with an error in the log) when an override names no event of the parent.
		UClass* Build();

	private:
		UClass* ParentClass;
		FString ClassName;
		FString PackageName;
		TArray<TPair<FName, FBody>> Overrides;
	};

	// Calls the function's parent version (the native _Implementation of a native event) from an override.
	COREUOBJECT_API void CallParentFunction(UObject* Self, const FScriptCallParms& Parms);
}
