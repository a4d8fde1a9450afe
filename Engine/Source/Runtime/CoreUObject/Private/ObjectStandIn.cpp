/*
 * Lets a test set-up steer the object system: it returns the object table to the registered types,
 * supplies assets from factories, destroys objects together with what lies inside them, forces two
 * state flags and builds Blueprint classes at run time. RegisterAsset fills the list that
 * TryLoadRegisteredAsset searches, and ResetObjects, hooked up by RegisterObjectReset, empties
 * that list, so assets must be registered again after a reset. A class from FBlueprintClassBuilder
 * keeps its parent's layout and parameter properties, and its override bodies reach the replaced
 * function through CallParentFunction. The table and the flags live in FObjectState, the asset
 * list in a static here.
 */
#include "StandIn/ObjectStandIn.h"

#include "ObjectState.h"
#include "StandIn/CoreStandIn.h"
#include "UObject/Package.h"
#include "UObject/Stack.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectThreadContext.h"
#include "UObject/UnrealType.h"

#include <algorithm>

using namespace UE::CoreUObject::Private;

namespace
{
	struct FRegisteredAsset
	{
		FString ObjectPath;
		TFunction<UObject*(UPackage*, FName)> Factory;
	};

	std::vector<FRegisteredAsset>& RegisteredAssets()
	{
		// Built on the first call, so registering works however early it happens.
		static std::vector<FRegisteredAsset> Assets;
		return Assets;
	}

	// Everything made since start-up goes; the registered types stay, their defaults are made
	// again (from the configuration then in force) on next use.
	void ResetObjects()
	{
		FObjectState& State = FObjectState::Get();
		// The doomed objects are copied out first, so that the passes below do not walk the table
		// while ReleaseObject gives up its slots.
		std::vector<std::pair<int32, UObject*>> Doomed;
		for (FObjectItem& Item : State.Items)
		{
			if (Item.Object && (Item.Flags & EInternalObjectFlags::Native) == EInternalObjectFlags::None)
			{
				Doomed.emplace_back(Item.SerialNumber, Item.Object);
				// Marked before the first BeginDestroy runs, so code called during the destruction
				// already sees the whole group as unreachable.
				Item.Flags |= EInternalObjectFlags::Unreachable;
			}
		}
		// Highest serial number first: serials 4, 12 and 9 are ended in the order 12, 9, 4.
		std::sort(Doomed.begin(), Doomed.end(), [](const auto& A, const auto& B) { return A.first > B.first; });
		for (auto& Entry : Doomed)
		{
			Entry.second->ConditionalBeginDestroy();
		}
		for (auto& Entry : Doomed)
		{
			Entry.second->ConditionalFinishDestroy();
		}
		// Memory goes in a pass of its own: by now the whole group has been through BeginDestroy
		// and FinishDestroy, so one object's end could still reach another.
		for (auto& Entry : Doomed)
		{
			ReleaseObject(Entry.second);
		}
		for (FObjectItem& Item : State.Items)
		{
			if (Item.Object && Item.Object->IsA(UClass::StaticClass()))
			{
				// The classes outlive the reset, so their counters must be put back by hand.
				static_cast<UClass*>(Item.Object)->ClassUnique = 0;
			}
		}
		State.bForcedGarbageCollecting = false;
		State.bSavingPackage = false;
		FUObjectThreadContext::Get().IsRoutingPostLoad = false;
		RegisteredAssets().clear();
	}
}

namespace UE::CoreUObject::Private
{
	void RegisterObjectReset()
	{
		StandIn::RegisterWorldReset(TEXT("CoreUObject"), 10, &ResetObjects);
	}

	// The first entry that matches, ignoring case, decides; a later registration of the same path
	// is not reached. A factory that returns null makes the result false, though the package has
	// been created by then.
	bool TryLoadRegisteredAsset(const FString& ObjectPath)
	{
		for (const FRegisteredAsset& Asset : RegisteredAssets())
		{
			if (!Asset.ObjectPath.Equals(ObjectPath, ESearchCase::IgnoreCase))
			{
				continue;
			}
			int32 Dot = INDEX_NONE;
			if (!ObjectPath.FindChar(TCHAR('.'), Dot))
			{
				return false;
			}
			// "/Game/Items/Sword.Blade" is split at the dot into the package "/Game/Items/Sword"
			// and the object name "Blade".
			UPackage* Package = CreatePackage(*ObjectPath.Left(Dot));
			return Asset.Factory(Package, FName(*ObjectPath.Mid(Dot + 1))) != nullptr;
		}
		return false;
	}
}

namespace StandIn
{
	void DestroyObject(UObject* Object)
	{
		if (!FindItem(Object))
		{
			return;
		}
		if (Object->HasAnyInternalFlags(EInternalObjectFlags::Native))
		{
			UE_LOG(LogUObject, Error, TEXT("%s belongs to the registered types and is not destroyed"), *Object->GetFullName());
			return;
		}
		TArray<UObject*> Inners;
		GetObjectsWithOuter(Object, Inners, true);
		// The inner objects, nested ones included, go before the object that contains them.
		for (int32 Index = Inners.Num() - 1; Index >= 0; --Index)
		{
			// The full qualification matters: inside this namespace a plain DestroyObject would
			// call this function again.
			UE::CoreUObject::Private::DestroyObject(Inners[Index]);
		}
		UE::CoreUObject::Private::DestroyObject(Object);
	}

	void SetGarbageCollecting(bool bCollecting)
	{
		// Forced state must be undone by the world reset, which registers with the object system.
		UE::CoreUObject::Private::EnsureIntrinsicClasses();
		FObjectState::Get().bForcedGarbageCollecting = bCollecting;
	}

	void SetSavingPackage(bool bSaving)
	{
		FObjectState::Get().bSavingPackage = bSaving;
	}

	void RegisterAsset(const FString& ObjectPath, TFunction<UObject*(UPackage* Package, FName Name)> Factory)
	{
		// The factory is just stored; it runs at each load of the path.
		RegisteredAssets().push_back(FRegisteredAsset{ObjectPath, MoveTemp(Factory)});
	}

	void* FScriptCallParms::Find(const TCHAR* Name, int32 ExpectedSize) const
	{
		for (TFieldIterator<FProperty> It(Function, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			if (It->GetName().Equals(Name, ESearchCase::IgnoreCase))
			{
				// The caller reinterprets the returned memory as its own type, so the sizes must
				// agree.
				checkf(It->GetElementSize() == ExpectedSize, TEXT("parameter %s of %s is read with a type of another size"), Name, *Function->GetName());
				return It->ContainerPtrToValuePtr<void>(Memory);
			}
		}
		checkf(false, TEXT("%s has no parameter %s"), *Function->GetName(), Name);
		return nullptr;
	}

	FBlueprintClassBuilder::FBlueprintClassBuilder(UClass* InParentClass, const FString& InClassName, const FString& InPackageName)
		: ParentClass(InParentClass), ClassName(InClassName), PackageName(InPackageName)
	{
	}

	FBlueprintClassBuilder& FBlueprintClassBuilder::Override(FName FunctionName, FBody Body)
	{
		Overrides.Add(TPair<FName, FBody>(FunctionName, MoveTemp(Body)));
		return *this;
	}

	UClass* FBlueprintClassBuilder::Build()
	{
		if (!ParentClass)
		{
			UE_LOG(LogUObject, Error, TEXT("A Blueprint class needs a parent class"));
			return nullptr;
		}
		for (const TPair<FName, FBody>& Entry : Overrides)
		{
			// Checked for the whole list before anything is made, so a bad name leaves no
			// half-built class behind.
			UFunction* Parent = ParentClass->FindFunctionByName(Entry.Key);
			if (!Parent || !Parent->HasAnyFunctionFlags(FUNC_BlueprintEvent))
			{
				UE_LOG(LogUObject, Error, TEXT("%s has no Blueprint event %s to override"), *ParentClass->GetName(), *Entry.Key.ToString());
				return nullptr;
			}
		}
		UPackage* Package = CreatePackage(*PackageName);
		FStaticConstructObjectParameters Params(UClass::StaticClass());
		Params.Outer = Package;
		Params.Name = FName(*ClassName);
		Params.SetFlags = RF_Public | RF_Standalone | RF_Transient;
		UClass* Class = static_cast<UClass*>(StaticConstructObject_Internal(Params));
		if (!Class)
		{
			return nullptr;
		}
		Class->SetSuperStruct(ParentClass);
		Class->ClassFlags = (ParentClass->ClassFlags & CLASS_Inherit) | CLASS_CompiledFromBlueprint;
		Class->ClassConfigName = ParentClass->ClassConfigName;
		Class->ClassWithin = ParentClass->ClassWithin;
		// No native fields are added, so the parent's constructor, size and alignment fit the new
		// class unchanged.
		Class->ClassConstructor = ParentClass->ClassConstructor;
		Class->ClassAddReferencedObjects = ParentClass->ClassAddReferencedObjects;
		Class->CppSize = ParentClass->CppSize;
		Class->CppAlignment = ParentClass->CppAlignment;
		// Tail points at the link to fill next, first Children and then the Next of the last
		// function, which keeps the order of Overrides.
		UField** Tail = &Class->Children;
		for (TPair<FName, FBody>& Entry : Overrides)
		{
			UFunction* Parent = ParentClass->FindFunctionByName(Entry.Key);
			UFunction* Function = static_cast<UFunction*>(ConstructObjectUnchecked(UFunction::StaticClass(), Class, Parent->GetFName(), RF_Public));
			Function->FunctionFlags = Parent->FunctionFlags & ~FUNC_Native;
			Function->SetSuperStruct(Parent);
			// The parameter chain still belongs to the parent function; the flag below records
			// that it is shared.
			Function->ChildProperties = Parent->ChildProperties;
			Function->bSharesParameters = true;
			Function->ParmsSize = Parent->ParmsSize;
			Function->PropertiesSize = Parent->PropertiesSize;
			Function->MinAlignment = Parent->MinAlignment;
			Function->NumParms = Parent->NumParms;
			Function->ReturnValueOffset = Parent->ReturnValueOffset;
			Function->PropertyLink = Parent->PropertyLink;
			// The body is moved out of Overrides, so a builder serves for one Build. Function is
			// captured to let the body find parameters by name.
			Function->ScriptBody = [Body = MoveTemp(Entry.Value), Function](UObject* Self, void* Parms) { Body(Self, FScriptCallParms(Function, Parms)); };
			*Tail = Function;
			Tail = &Function->Next;
			Class->AddFunctionToFunctionMap(Function, Function->GetFName());
		}
		Class->StaticLink();
		// Rooting guards against garbage collection; ResetObjects goes by the Native flag instead.
		Class->AddToRoot();
		return Class;
	}

	void CallParentFunction(UObject* Self, const FScriptCallParms& Parms)
	{
		UFunction* Override = Parms.GetFunction();
		UFunction* Parent = Override ? Override->GetSuperFunction() : nullptr;
		if (!Parent)
		{
			return;
		}
		if (Parent->ScriptBody)
		{
			// The parent works on the same parameter memory, so what it writes there is seen by
			// the override and its caller.
			Parent->ScriptBody(Self, Parms.GetMemory());
			return;
		}
		if (Parent->GetNativeFunc())
		{
			FFrame Stack(Self, Parent, Parms.GetMemory(), nullptr, Parent->ChildProperties);
			// MAX_uint16 marks a function without a return value; an offset of 8 puts the result 8
			// bytes into the parameter memory.
			uint8* ReturnValue = Parent->ReturnValueOffset != MAX_uint16 ? static_cast<uint8*>(Parms.GetMemory()) + Parent->ReturnValueOffset : nullptr;
			Parent->Invoke(Self, Stack, ReturnValue);
		}
	}
}
