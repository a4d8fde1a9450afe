// Mirrors the engine's UObject/Object.h: UObject, IsValid, IsValidChecked.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "UObject/Script.h"
#include "UObject/UObjectArray.h"
#include "UObject/WeakObjectPtr.h"

class UClass;
class UFunction;
class UPackage;
class UWorld;
class FObjectInitializer;
class FReferenceCollector;
class FProperty;

// Declares the class accessor of a class written by hand (the object model's own classes).
#define DECLARE_CASTED_CLASS_INTRINSIC_NO_CTOR(TClass, TSuperClass) \
public:                                                              \
	typedef TSuperClass Super;                                       \
	typedef TClass ThisClass;                                        \
	static UClass* StaticClass();

// The base of every reflected object. Objects are made by NewObject (or as class default objects)
// and destroyed by the garbage collector; each has a class, a name unique within its outer, an
// outer (the package for top-level objects) and flags.
class COREUOBJECT_API UObject
{
public:
	typedef UObject ThisClass;
	static UClass* StaticClass();
	static const TCHAR* StaticConfigName() { return TEXT("Engine"); }

	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;
	virtual ~UObject();

	// Identity.
	UClass* GetClass() const { return ClassPrivate; }
	UObject* GetOuter() const { return OuterPrivate; }
	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	void GetName(FString& Out) const { Out = NamePrivate.ToString(); }
	// "/Script/Package.Object" or "/Game/Map.Map:PersistentLevel.Actor" up to (not including) StopOuter.
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	// "ClassName /Path/To.Object"
	FString GetFullName(const UObject* StopOuter = nullptr) const;
	UPackage* GetOutermost() const;
	UPackage* GetPackage() const { return GetOutermost(); }
	UObject* GetOutermostObject() const;
	UObject* GetTypedOuter(UClass* Target) const;
	template <class T>
	T* GetTypedOuter() const
	{
		return static_cast<T*>(GetTypedOuter(T::StaticClass()));
	}
	bool IsIn(const UObject* SomeOuter) const;
	bool IsInPackage(const UPackage* SomePackage) const;
	uint32 GetUniqueID() const { return static_cast<uint32>(InternalIndex); }
	virtual UWorld* GetWorld() const;

	// Class tests.
	bool IsA(const UClass* SomeBase) const;
	template <class T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}

	// Flags.
	EObjectFlags GetFlags() const { return ObjectFlags; }
	void SetFlags(EObjectFlags NewFlags) { ObjectFlags |= NewFlags; }
	void ClearFlags(EObjectFlags FlagsToClear) { ObjectFlags &= ~FlagsToClear; }
	bool HasAnyFlags(EObjectFlags FlagsToCheck) const { return (ObjectFlags & FlagsToCheck) != 0; }
	bool HasAllFlags(EObjectFlags FlagsToCheck) const { return (ObjectFlags & FlagsToCheck) == FlagsToCheck; }
	bool IsTemplate(EObjectFlags TemplateTypes = RF_ArchetypeObject | RF_ClassDefaultObject) const;
	// Read from the object's slot of the object table; none for an object without a slot.
	EInternalObjectFlags GetInternalFlags() const
	{
		const FUObjectItem* Item = GUObjectArray.IndexToObject(InternalIndex);
		return Item && Item->Object == this ? Item->GetFlags() : EInternalObjectFlags::None;
	}
	bool HasAnyInternalFlags(EInternalObjectFlags FlagsToCheck) const { return (GetInternalFlags() & FlagsToCheck) != EInternalObjectFlags::None; }

	// Lifetime.
	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const;
	void MarkAsGarbage();
	void ClearGarbage();
	bool IsGarbage() const { return HasAnyInternalFlags(EInternalObjectFlags::Garbage); }
	bool IsUnreachable() const { return HasAnyInternalFlags(EInternalObjectFlags::Unreachable); }
	bool IsValidLowLevel() const;
	bool IsValidLowLevelFast(bool bRecursive = true) const;
	bool IsDestructionThreadSafe() const { return true; }
	virtual void PostInitProperties();
	virtual void PostLoad() {}
	virtual void BeginDestroy();
	virtual bool IsReadyForFinishDestroy() { return true; }
	virtual void FinishDestroy();
	bool ConditionalBeginDestroy();
	bool ConditionalFinishDestroy();
	virtual bool Modify(bool bAlwaysMarkDirty = true);
	// Gives the object a new name and/or outer; false when the name is taken (or only tested).
	virtual bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr, ERenameFlags Flags = REN_None);
	UObject* GetArchetype() const;

	// Reflection calls. ProcessEvent runs a function with a parameter block laid out as its parameters:
	// a Blueprint override when the object's class has one, else the native function.
	virtual void ProcessEvent(UFunction* Function, void* Parms);
	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;

	// Configuration: the properties marked Config, in the section of the class's path name (for the
	// objects of a PerObjectConfig class, in the object's own section "<ObjectName> <ClassName>").
	void LoadConfig(UClass* ConfigClass = nullptr, const TCHAR* Filename = nullptr, uint32 PropagationFlags = 0, FProperty* PropertyToLoad = nullptr);
	void ReloadConfig(UClass* ConfigClass = nullptr, const TCHAR* Filename = nullptr, uint32 PropagationFlags = 0, FProperty* PropertyToLoad = nullptr);
	void SaveConfig(EPropertyFlags RequiredPropertyFlags = CPF_Config, const TCHAR* Filename = nullptr, class FConfigCacheIni* Config = nullptr, bool bAllowCopyToDefaultObject = true);
	bool TryUpdateDefaultConfigFile(const FString& SpecificFileLocation = FString(), bool bWarnIfFail = true);
	void UpdateDefaultConfigFile(const FString& SpecificFileLocation = FString());
	FString GetDefaultConfigFilename() const;
	virtual void PostReloadConfig(FProperty* /*PropertyThatWasLoaded*/) {}
	// Lets a PerObjectConfig object name its section itself.
	virtual void OverridePerObjectConfigSection(FString& /*SectionName*/) {}

	// Subobjects made while the outer is constructed.
	UObject* CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient);
	template <class TReturnType>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		UClass* ReturnType = TReturnType::StaticClass();
		return static_cast<TReturnType*>(CreateDefaultSubobject(SubobjectName, ReturnType, ReturnType, true, bTransient));
	}

	static void AddReferencedObjects(UObject* /*InThis*/, FReferenceCollector& /*Collector*/) {}

private:
	friend class FObjectInitializer;
	friend struct FObjectStateAccess;

	void InitializeFromPendingConstruction();

	UClass* ClassPrivate;
	UObject* OuterPrivate;
	FName NamePrivate;
	EObjectFlags ObjectFlags;
	int32 InternalIndex;
};

// False for null, garbage and unreachable objects.
COREUOBJECT_API bool IsValid(const UObject* Test);
inline bool IsValidChecked(const UObject* Test)
{
	return IsValid(Test);
}
template <class T>
bool IsValid(const TObjectPtr<T>& Test)
{
	return IsValid(reinterpret_cast<const UObject*>(Test.Get()));
}

#include "Containers/EnumAsByte.h"
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UObjectGlobals.h"
