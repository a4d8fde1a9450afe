// Mirrors the engine's UObject/UObjectHash.h: GetObjectsOfClass, ForEachObjectOfClass, GetObjectsWithOuter, ForEachObjectWithOuter, FindObjectWithOuter, GetDerivedClasses.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

// Finds objects by class or by outer, and classes by their base. The ForEach templates sit on top
// of the functions that fill an array: they gather the matches first and then run the operation
// over that snapshot. The operation may therefore create objects without upsetting the loop,
// though new ones are not visited. The snapshot holds raw pointers and keeps nothing alive, so an
// operation must not free an object that is still to come.
class UObject;
class UClass;

// Objects of a class (and by default its subclasses), class default objects left out by default.
COREUOBJECT_API void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses = true,
	EObjectFlags ExcludeFlags = RF_ClassDefaultObject, EInternalObjectFlags ExclusionInternalFlags = EInternalObjectFlags::None);
template <typename FunctionType>
void ForEachObjectOfClass(const UClass* ClassToLookFor, FunctionType&& Operation, bool bIncludeDerivedClasses = true,
	EObjectFlags ExcludeFlags = RF_ClassDefaultObject, EInternalObjectFlags ExclusionInternalFlags = EInternalObjectFlags::None)
{
	TArray<UObject*> Objects;
	GetObjectsOfClass(ClassToLookFor, Objects, bIncludeDerivedClasses, ExcludeFlags, ExclusionInternalFlags);
	for (UObject* Object : Objects)
	{
		Operation(Object);
	}
}
// Objects whose outer is Outer (with bIncludeNestedObjects, also their inner objects).
COREUOBJECT_API void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects = true,
	EObjectFlags ExclusionFlags = RF_NoFlags, EInternalObjectFlags ExclusionInternalFlags = EInternalObjectFlags::None);
// Unlike ForEachObjectOfClass, the default flags exclude nothing, so class default objects are
// visited too unless RF_ClassDefaultObject is passed.
template <typename FunctionType>
void ForEachObjectWithOuter(const UObject* Outer, FunctionType&& Operation, bool bIncludeNestedObjects = true, EObjectFlags ExclusionFlags = RF_NoFlags,
	EInternalObjectFlags ExclusionInternalFlags = EInternalObjectFlags::None)
{
	TArray<UObject*> Objects;
	GetObjectsWithOuter(Outer, Objects, bIncludeNestedObjects, ExclusionFlags, ExclusionInternalFlags);
	for (UObject* Object : Objects)
	{
		Operation(Object);
	}
}
COREUOBJECT_API UObject* FindObjectWithOuter(const UObject* Outer, const UClass* ClassToLookFor = nullptr, FName NameToLookFor = NAME_None);
COREUOBJECT_API void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive = true);
