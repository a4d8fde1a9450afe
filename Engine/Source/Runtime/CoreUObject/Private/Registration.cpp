// The registration functions that generated code calls, and the script structs of the core types.

#include "ObjectState.h"

#include "UObject/GeneratedCppIncludes.h"

using namespace UE::CoreUObject::Private;

namespace UE::CodeGen
{
	UPackage* ScriptPackage(const TCHAR* PackageName)
	{
		return FindOrCreateScriptPackage(PackageName);
	}

	// Builds the enum in two passes over the same array. SetEnums has to run first, because
	// display names are set by index and need the entries in place; the indexes match since Names
	// is filled in array order.
	UEnum* ConstructEnum(const TCHAR* PackageName, const TCHAR* Name, const TCHAR* CppType, UEnum::ECppForm Form, const FEnumeratorParams* Enumerators,
		SIZE_T Count, bool bFlags)
	{
		UPackage* Package = FindOrCreateScriptPackage(PackageName);
		// Stays in scope until the function returns, so both the construction and the setup below
		// run under it. ConstructClass ends it straight after the construction instead.
		FScopedNativeRegistration Native;
		UEnum* Enum = static_cast<UEnum*>(ConstructObjectUnchecked(UEnum::StaticClass(), Package, FName(Name), RF_Public | RF_Standalone | RF_MarkAsNative));
		Enum->CppType = CppType;
		TArray<TPair<FName, int64>> Names;
		for (SIZE_T Index = 0; Index < Count; ++Index)
		{
			Names.Add(TPair<FName, int64>(FName(Enumerators[Index].Name), Enumerators[Index].Value));
		}
		Enum->SetEnums(Names, Form, bFlags ? UEnum::EEnumFlags::Flags : UEnum::EEnumFlags::None, true);
		for (SIZE_T Index = 0; Index < Count; ++Index)
		{
			// Enumerators without a display name carry null here and are skipped.
			if (Enumerators[Index].DisplayName)
			{
				Enum->SetDisplayName(static_cast<int32>(Index), FString(Enumerators[Index].DisplayName));
			}
		}
		return Enum;
	}

	// Creates the struct without any properties. The caller appends those afterwards and then
	// calls Link, as the base structure macro below does. Super and Ops may both be null; without
	// Ops, the size and alignment are not set here.
	UScriptStruct* ConstructScriptStructWithOps(const TCHAR* PackageName, const TCHAR* Name, UScriptStruct* Super, UScriptStruct::ICppStructOps* Ops,
		EStructFlags Flags)
	{
		UPackage* Package = FindOrCreateScriptPackage(PackageName);
		FScopedNativeRegistration Native;
		UScriptStruct* Struct = static_cast<UScriptStruct*>(
			ConstructObjectUnchecked(UScriptStruct::StaticClass(), Package, FName(Name), RF_Public | RF_Standalone | RF_MarkAsNative));
		Struct->SetSuperStruct(Super);
		Struct->SetCppStructOps(Ops);
		// Must come before the Ops block, which adds flags with |=. Assigning later would wipe out
		// the native text import and export bits.
		Struct->StructFlags = Flags;
		if (Ops)
		{
			Struct->PropertiesSize = Ops->GetSize();
			Struct->MinAlignment = Ops->GetAlignment();
			if (Ops->HasExportTextItem())
			{
				Struct->StructFlags |= STRUCT_ExportTextItemNative;
			}
			if (Ops->HasImportTextItem())
			{
				Struct->StructFlags |= STRUCT_ImportTextItemNative;
			}
		}
		return Struct;
	}

	// Creates the class and fills whatever the caller left out from Super: config name, reference
	// collector and within class. These values are copied at this moment, so Super has to be set
	// up completely before its subclasses; later changes to it do not reach them.
	UClass* ConstructClass(const TCHAR* PackageName, const TCHAR* Name, UClass* Super, SIZE_T Size, SIZE_T Alignment, EClassFlags Flags, EClassFlags ClearedFlags,
		const TCHAR* ConfigName, UClass::ClassConstructorType Constructor, UClass::ClassAddReferencedObjectsType AddReferencedObjects, FClassGetter Within)
	{
		UPackage* Package = FindOrCreateScriptPackage(PackageName);
		UClass* Class = nullptr;
		{
			FScopedNativeRegistration Native;
			Class = static_cast<UClass*>(ConstructObjectUnchecked(UClass::StaticClass(), Package, FName(Name), RF_Public | RF_Standalone | RF_MarkAsNative));
		}
		Class->SetSuperStruct(Super);
		// ClearedFlags is applied last, so it removes inherited flags as well as the class's own.
		// With own bits 0x1, inheritable bits 0x6 and cleared bits 0x2, the result is 0x7 without
		// 0x2, which is 0x5.
		Class->ClassFlags = (Flags | (Super ? (Super->ClassFlags & CLASS_Inherit) : CLASS_None)) & ~ClearedFlags;
		// An explicit name wins, then the super class's name, and a root class without either
		// falls back to Engine.
		Class->ClassConfigName = ConfigName ? FName(ConfigName) : (Super ? Super->ClassConfigName : FName(TEXT("Engine")));
		Class->ClassConstructor = Constructor;
		Class->ClassAddReferencedObjects = AddReferencedObjects ? AddReferencedObjects : (Super ? Super->ClassAddReferencedObjects : nullptr);
		Class->CppSize = static_cast<int32>(Size);
		Class->CppAlignment = static_cast<int32>(Alignment);
		// The property size starts as the full C++ size, and the alignment is set the same way, so
		// both pairs of fields agree before any linking.
		Class->PropertiesSize = static_cast<int32>(Size);
		Class->MinAlignment = static_cast<int32>(Alignment);
		// Within is a getter, not a class, so the class it names is only fetched when this line
		// runs.
		Class->ClassWithin = Within ? Within() : (Super ? Super->ClassWithin : UObject::StaticClass());
		return Class;
	}

	// Creates a native function inside Class and makes it reachable both through the Children list
	// and through the function map. Functions of the super class should be added before those of a
	// subclass, or the lookup below cannot find the one being overridden.
	UFunction* AddFunction(UClass* Class, const TCHAR* Name, EFunctionFlags Flags, FNativeFuncPtr Func, SIZE_T ParmsSize, SIZE_T ParmsAlignment)
	{
		FScopedNativeRegistration Native;
		UFunction* Function = static_cast<UFunction*>(ConstructObjectUnchecked(UFunction::StaticClass(), Class, FName(Name), RF_Public | RF_MarkAsNative));
		Function->FunctionFlags = Flags;
		Function->SetNativeFunc(Func);
		// Stored in 16 bits, so a parameter block has to stay below 65536 bytes. PropertiesSize
		// keeps the same number in 32 bits.
		Function->ParmsSize = static_cast<uint16>(ParmsSize);
		Function->PropertiesSize = static_cast<int32>(ParmsSize);
		Function->MinAlignment = static_cast<int32>(ParmsAlignment);
		if (UClass* Super = Class->GetSuperClass())
		{
			// Ties an override to the function of the same name found through the super class.
			Function->SetSuperStruct(Super->FindFunctionByName(Function->GetFName()));
		}
		// Tail points at the link itself rather than at a node, so an empty list needs no special
		// case: the first function is written straight into Children. Appending at the end keeps
		// the functions in the order they were added.
		UField** Tail = &Class->Children;
		while (*Tail)
		{
			Tail = &(*Tail)->Next;
		}
		*Tail = Function;
		Class->AddFunctionToFunctionMap(Function, Function->GetFName());
		return Function;
	}

	// Builds a function object that only describes a delegate's parameters. Unlike AddFunction it
	// sets no native function and enters neither a Children list nor a function map, so Outer can
	// be any object and the caller keeps the returned pointer to use it.
	UFunction* ConstructDelegateSignature(UObject* Outer, const TCHAR* Name, bool bMulticast, SIZE_T ParmsSize, SIZE_T ParmsAlignment)
	{
		FScopedNativeRegistration Native;
		UFunction* Function =
			static_cast<UFunction*>(ConstructObjectUnchecked(UDelegateFunction::StaticClass(), Outer, FName(Name), RF_Public | RF_Standalone | RF_MarkAsNative));
		// A multicast signature carries the plain delegate flag as well, so a test for
		// FUNC_Delegate matches both kinds.
		Function->FunctionFlags = FUNC_Delegate | FUNC_Public | (bMulticast ? FUNC_MulticastDelegate : FUNC_None);
		Function->ParmsSize = static_cast<uint16>(ParmsSize);
		Function->PropertiesSize = static_cast<int32>(ParmsSize);
		Function->MinAlignment = static_cast<int32>(ParmsAlignment);
		return Function;
	}

	// Adds to the end of the list, so properties keep the order of the calls. Add them all before
	// calling Link on the owner.
	void AppendProperty(UStruct* Owner, FProperty* Property)
	{
		FField** Tail = &Owner->ChildProperties;
		while (*Tail)
		{
			Tail = &(*Tail)->Next;
		}
		*Tail = Property;
	}

	// The closing step for a struct, run once its properties have been appended.
	void Link(UStruct* Struct)
	{
		Struct->StaticLink();
	}

	// Only queues the module's getters and calls none of them, so constructing a registration
	// object builds no types. That work is left to whoever goes through the pending list.
	FModuleRegistration::FModuleRegistration(const TCHAR* PackageName, UObject* (*const* Getters)(), SIZE_T Count)
	{
		PendingModuleTypes().push_back(FModuleTypes{PackageName, Getters, Count});
	}
}

// ---------------------------------------------------------------------------------------------
// The object system's classes as the generated code names them.

#define TAVRO_INTRINSIC_CLASS_GETTER(TClass) \
	UClass* TavroClassOf_##TClass();         \
	UClass* TavroClassOf_##TClass()          \
	{                                        \
		return TClass::StaticClass();        \
	}

// Each use declares and then defines one global function, for example TavroClassOf_UObject, which
// returns UObject::StaticClass(). They have external linkage, so each name may be defined only
// once in the program.
TAVRO_INTRINSIC_CLASS_GETTER(UObject)
TAVRO_INTRINSIC_CLASS_GETTER(UField)
TAVRO_INTRINSIC_CLASS_GETTER(UStruct)
TAVRO_INTRINSIC_CLASS_GETTER(UScriptStruct)
TAVRO_INTRINSIC_CLASS_GETTER(UClass)
TAVRO_INTRINSIC_CLASS_GETTER(UFunction)
TAVRO_INTRINSIC_CLASS_GETTER(UDelegateFunction)
TAVRO_INTRINSIC_CLASS_GETTER(UEnum)
TAVRO_INTRINSIC_CLASS_GETTER(UPackage)

// ---------------------------------------------------------------------------------------------
// Script structs of the core types, in /Script/CoreUObject as the engine has them.

namespace
{
	const TCHAR* const CoreUObjectPackage = TEXT("/Script/CoreUObject");
	// Shared by every field that AddField registers, so a change here affects all the core structs
	// below.
	const EPropertyFlags FieldFlags = CPF_Edit | CPF_BlueprintVisible | CPF_NativeAccessSpecifierPublic;

	template <class T, class FieldType>
	void AddField(UScriptStruct* Struct, const TCHAR* Name, SIZE_T Offset)
	{
		UE::CodeGen::AddProperty<FieldType>(Struct, Name, Offset, FieldFlags, 1, {});
	}
}

// Get builds the struct on the first call and returns the same pointer afterwards. Fields is
// pasted in as code that uses the local variable Struct, so that name must stay, and it has to run
// between construction and Link. StaticStruct forwards to Get, so both give the same object. Get
// is defined without a template prefix, which requires TBaseStructure to be explicitly specialized
// for Type beforehand.
#define TAVRO_IMPLEMENT_BASE_STRUCTURE(Type, Name, Fields)                                                                         \
	UScriptStruct* TBaseStructure<Type>::Get()                                                                                     \
	{                                                                                                                              \
		static UScriptStruct* Struct = nullptr;                                                                                    \
		if (!Struct)                                                                                                               \
		{                                                                                                                          \
			Struct = UE::CodeGen::ConstructScriptStruct<Type>(CoreUObjectPackage, TEXT(Name), nullptr, STRUCT_Native | STRUCT_Atomic); \
			Fields;                                                                                                                \
			UE::CodeGen::Link(Struct);                                                                                             \
		}                                                                                                                          \
		return Struct;                                                                                                             \
	}                                                                                                                              \
	template <>                                                                                                                    \
	UScriptStruct* StaticStruct<Type>()                                                                                            \
	{                                                                                                                              \
		return TBaseStructure<Type>::Get();                                                                                        \
	}

#pragma GCC diagnostic ignored "-Winvalid-offsetof"

// The outer parentheses make the whole field list one macro argument. Inside, the comma operator
// runs the calls from left to right, so the written order becomes the property order; FColor
// therefore lists B, G, R, A. The path types at the end pass (void)0 and are linked without
// properties.
TAVRO_IMPLEMENT_BASE_STRUCTURE(FVector2D, "Vector2D",
	(AddField<FVector2D, double>(Struct, TEXT("X"), offsetof(FVector2D, X)), AddField<FVector2D, double>(Struct, TEXT("Y"), offsetof(FVector2D, Y))))
TAVRO_IMPLEMENT_BASE_STRUCTURE(FVector2f, "Vector2f",
	(AddField<FVector2f, float>(Struct, TEXT("X"), offsetof(FVector2f, X)), AddField<FVector2f, float>(Struct, TEXT("Y"), offsetof(FVector2f, Y))))
TAVRO_IMPLEMENT_BASE_STRUCTURE(FIntPoint, "IntPoint",
	(AddField<FIntPoint, int32>(Struct, TEXT("X"), offsetof(FIntPoint, X)), AddField<FIntPoint, int32>(Struct, TEXT("Y"), offsetof(FIntPoint, Y))))
TAVRO_IMPLEMENT_BASE_STRUCTURE(FVector, "Vector",
	(AddField<FVector, double>(Struct, TEXT("X"), offsetof(FVector, X)), AddField<FVector, double>(Struct, TEXT("Y"), offsetof(FVector, Y)),
		AddField<FVector, double>(Struct, TEXT("Z"), offsetof(FVector, Z))))
TAVRO_IMPLEMENT_BASE_STRUCTURE(FLinearColor, "LinearColor",
	(AddField<FLinearColor, float>(Struct, TEXT("R"), offsetof(FLinearColor, R)), AddField<FLinearColor, float>(Struct, TEXT("G"), offsetof(FLinearColor, G)),
		AddField<FLinearColor, float>(Struct, TEXT("B"), offsetof(FLinearColor, B)), AddField<FLinearColor, float>(Struct, TEXT("A"), offsetof(FLinearColor, A))))
TAVRO_IMPLEMENT_BASE_STRUCTURE(FColor, "Color",
	(AddField<FColor, uint8>(Struct, TEXT("B"), offsetof(FColor, B)), AddField<FColor, uint8>(Struct, TEXT("G"), offsetof(FColor, G)),
		AddField<FColor, uint8>(Struct, TEXT("R"), offsetof(FColor, R)), AddField<FColor, uint8>(Struct, TEXT("A"), offsetof(FColor, A))))
TAVRO_IMPLEMENT_BASE_STRUCTURE(FSoftObjectPath, "SoftObjectPath", (void)0)
TAVRO_IMPLEMENT_BASE_STRUCTURE(FSoftClassPath, "SoftClassPath", (void)0)
TAVRO_IMPLEMENT_BASE_STRUCTURE(FTopLevelAssetPath, "TopLevelAssetPath", (void)0)
