/*
 * Creates the object system's built-in classes on first demand and implements the runtime
 * behaviour of structs, enums, functions, classes and native call frames. Every StaticClass() made
 * here runs the bootstrap if needed and then reads GIntrinsicClasses. StaticLink() threads a
 * struct's own and inherited properties into PropertyLink, the list that property-based
 * construction, destruction, copying, comparison and hashing walk, so it must run before them.
 * Classes add a function map searched up the super chain and a lazily made default object. FFrame
 * walks a function's parameters as a native thunk reads them.
 */
#include "UObject/Class.h"

#include "ObjectState.h"
#include "UObject/Package.h"
#include "UObject/Stack.h"
#include "UObject/UnrealType.h"

#include <algorithm>

using namespace UE::CoreUObject::Private;

// ---------------------------------------------------------------------------------------------
// The object system's own classes, made before anything else: the class of classes first.

namespace
{
	// These values index both GIntrinsicClasses and the Infos table, so the two orders must match.
	// Each class comes after its super, which lets the bootstrap link them in index order.
	enum EIntrinsic
	{
		IntrinsicObject,
		IntrinsicField,
		IntrinsicStruct,
		IntrinsicScriptStruct,
		IntrinsicClass,
		IntrinsicFunction,
		IntrinsicDelegateFunction,
		IntrinsicEnum,
		IntrinsicPackage,
		IntrinsicCount
	};

	// Super is an EIntrinsic index, or INDEX_NONE for the root class.
	struct FIntrinsicInfo
	{
		const TCHAR* Name;
		int32 Super;
		int32 Size;
		int32 Alignment;
		UClass::ClassConstructorType Constructor;
	};

	// Builds a T in memory the initializer already holds; its address serves as the
	// ClassConstructor of an intrinsic class.
	template <class T>
	void ConstructIntrinsic(const FObjectInitializer& Initializer)
	{
		::new (Initializer.GetObj()) T();
	}

	UClass* GIntrinsicClasses[IntrinsicCount] = {};
	UPackage* GTransientPackage = nullptr;
	int32 GBootstrapState = 0; // 0 not started, 1 running, 2 done

	void BootstrapIntrinsicClasses()
	{
		// Set before any other work, so that a StaticClass() call made during the bootstrap does
		// not start it again.
		GBootstrapState = 1;
		FScopedNativeRegistration Native;
		static const FIntrinsicInfo Infos[IntrinsicCount] = {
			{TEXT("Object"), INDEX_NONE, sizeof(UObject), alignof(UObject), &ConstructIntrinsic<UObject>},
			{TEXT("Field"), IntrinsicObject, sizeof(UField), alignof(UField), &ConstructIntrinsic<UField>},
			{TEXT("Struct"), IntrinsicField, sizeof(UStruct), alignof(UStruct), &ConstructIntrinsic<UStruct>},
			{TEXT("ScriptStruct"), IntrinsicStruct, sizeof(UScriptStruct), alignof(UScriptStruct), &ConstructIntrinsic<UScriptStruct>},
			{TEXT("Class"), IntrinsicStruct, sizeof(UClass), alignof(UClass), &ConstructIntrinsic<UClass>},
			{TEXT("Function"), IntrinsicStruct, sizeof(UFunction), alignof(UFunction), &ConstructIntrinsic<UFunction>},
			{TEXT("DelegateFunction"), IntrinsicFunction, sizeof(UDelegateFunction), alignof(UDelegateFunction), &ConstructIntrinsic<UDelegateFunction>},
			{TEXT("Enum"), IntrinsicField, sizeof(UEnum), alignof(UEnum), &ConstructIntrinsic<UEnum>},
			{TEXT("Package"), IntrinsicObject, sizeof(UPackage), alignof(UPackage), &ConstructIntrinsic<UPackage>},
		};
		FObjectState& State = FObjectState::Get();
		// The first pass only brings the UClass objects into being. Their class and super pointers
		// wait for the second pass, since entry 0 needs entry 4 as its class and that does not
		// exist yet.
		for (int32 Index = 0; Index < IntrinsicCount; ++Index)
		{
			const SIZE_T Alignment = std::max<SIZE_T>(alignof(UClass), alignof(std::max_align_t));
			FPendingConstruction Pending;
			Pending.Memory = static_cast<UObject*>(AllocateObjectMemory(sizeof(UClass), Alignment));
			Pending.Alignment = static_cast<int32>(Alignment);
			Pending.Name = FName(Infos[Index].Name);
			Pending.Flags = RF_Public | RF_Standalone | RF_MarkAsNative;
			// The entry is on the stack exactly while the UClass constructor runs, and carries the
			// memory, name and flags for that object. Push and pop must stay paired around the
			// placement new.
			State.PendingConstructions.push_back(Pending);
			GIntrinsicClasses[Index] = ::new (Pending.Memory) UClass();
			State.PendingConstructions.pop_back();
		}
		for (int32 Index = 0; Index < IntrinsicCount; ++Index)
		{
			UClass* Class = GIntrinsicClasses[Index];
			const FIntrinsicInfo& Info = Infos[Index];
			FObjectStateAccess::SetClass(Class, GIntrinsicClasses[IntrinsicClass]);
			// Object alone has INDEX_NONE and gets no super; the other entries point at a class
			// made in the first pass.
			Class->SetSuperStruct(Info.Super == INDEX_NONE ? nullptr : GIntrinsicClasses[Info.Super]);
			Class->ClassFlags = CLASS_Native | CLASS_Intrinsic;
			Class->CppSize = Info.Size;
			Class->CppAlignment = Info.Alignment;
			Class->PropertiesSize = Info.Size;
			Class->MinAlignment = Info.Alignment;
			Class->ClassConstructor = Info.Constructor;
			Class->ClassConfigName = FName(TEXT("Engine"));
			Class->ClassWithin = GIntrinsicClasses[IntrinsicObject];
		}
		// Possible only now, because constructing a package needs the Package class with its size
		// and constructor filled in.
		UObject* Package = ConstructObjectUnchecked(GIntrinsicClasses[IntrinsicPackage], nullptr, FName(TEXT("/Script/CoreUObject")), RF_Public | RF_Standalone);
		for (UClass* Class : GIntrinsicClasses)
		{
			// The classes were made without an outer, so they are moved into their package under
			// the names they already have.
			RenameObject(Class, Class->GetFName(), Package);
			// Linking appends the super's finished property list, so this relies on supers coming
			// earlier in the array.
			Class->StaticLink();
		}
		GTransientPackage = static_cast<UPackage*>(ConstructObjectUnchecked(GIntrinsicClasses[IntrinsicPackage], nullptr, FName(TEXT("/Engine/Transient")),
			RF_Public | RF_Transient));
		GBootstrapState = 2;
		RegisterObjectReset();
	}
}

namespace UE::CoreUObject::Private
{
	void EnsureIntrinsicClasses()
	{
		// Both the running and the done state return at once. A caller inside the bootstrap
		// therefore sees the array as filled so far.
		if (GBootstrapState == 0)
		{
			BootstrapIntrinsicClasses();
		}
	}

	UPackage* FindOrCreateScriptPackage(const TCHAR* PackageName)
	{
		EnsureIntrinsicClasses();
		FName Name(PackageName);
		// A null outer searches among top-level objects, so repeated calls with one name return
		// the same package.
		if (UObject* Existing = FindObjectInOuter(nullptr, Name, false))
		{
			if (Existing->IsA(GIntrinsicClasses[IntrinsicPackage]))
			{
				return static_cast<UPackage*>(Existing);
			}
		}
		FScopedNativeRegistration Native;
		return static_cast<UPackage*>(ConstructObjectUnchecked(GIntrinsicClasses[IntrinsicPackage], nullptr, Name, RF_Public | RF_Standalone));
	}

	bool IsClassChildOf(const UClass* Class, const UClass* Base)
	{
		// A null Class gives false here, and a null Base gives false inside IsChildOf().
		return Class && Class->IsChildOf(Base);
	}
}

UPackage* GetTransientPackage()
{
	EnsureIntrinsicClasses();
	return GTransientPackage;
}

// Running the bootstrap inside each accessor means that callers need not arrange any start-up
// order.
#define TAVRO_IMPLEMENT_INTRINSIC_CLASS(TClass, Index) \
	UClass* TClass::StaticClass()                       \
	{                                                   \
		EnsureIntrinsicClasses();                       \
		return GIntrinsicClasses[Index];                \
	}

TAVRO_IMPLEMENT_INTRINSIC_CLASS(UObject, IntrinsicObject)
TAVRO_IMPLEMENT_INTRINSIC_CLASS(UField, IntrinsicField)
TAVRO_IMPLEMENT_INTRINSIC_CLASS(UStruct, IntrinsicStruct)
TAVRO_IMPLEMENT_INTRINSIC_CLASS(UScriptStruct, IntrinsicScriptStruct)
TAVRO_IMPLEMENT_INTRINSIC_CLASS(UClass, IntrinsicClass)
TAVRO_IMPLEMENT_INTRINSIC_CLASS(UFunction, IntrinsicFunction)
TAVRO_IMPLEMENT_INTRINSIC_CLASS(UDelegateFunction, IntrinsicDelegateFunction)
TAVRO_IMPLEMENT_INTRINSIC_CLASS(UEnum, IntrinsicEnum)
TAVRO_IMPLEMENT_INTRINSIC_CLASS(UPackage, IntrinsicPackage)

// ---------------------------------------------------------------------------------------------
// UField, UStruct

UClass* UField::GetOwnerClass() const
{
	// The walk starts at the field itself, so a UClass is its own owner class.
	for (UObject* Outer = const_cast<UField*>(this); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(UClass::StaticClass()))
		{
			return static_cast<UClass*>(Outer);
		}
	}
	return nullptr;
}

UStruct* UField::GetOwnerStruct() const
{
	// Stops at the nearest struct of any sort. For a function that is the function itself, not the
	// class around it.
	for (UObject* Outer = const_cast<UField*>(this); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(UStruct::StaticClass()))
		{
			return static_cast<UStruct*>(Outer);
		}
	}
	return nullptr;
}

// The struct owns its ChildProperties. Next is read before the delete because it lives in the
// field being freed.
UStruct::~UStruct()
{
	FField* Field = ChildProperties;
	while (Field)
	{
		FField* Next = Field->Next;
		delete Field;
		Field = Next;
	}
	ChildProperties = nullptr;
}

// A struct counts as a child of itself; a null base matches nothing.
bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	if (!SomeBase)
	{
		return false;
	}
	for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

FProperty* UStruct::FindPropertyByName(FName InName) const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (It->GetFName() == InName)
		{
			return *It;
		}
	}
	return nullptr;
}

// Elements lie PropertiesSize bytes apart, so with a size of 24 element 2 starts at byte 48. Only
// memory described by linked properties is initialized.
void UStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		uint8* Element = static_cast<uint8*>(Dest) + static_cast<SIZE_T>(Index) * static_cast<SIZE_T>(PropertiesSize);
		for (FProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
		{
			Property->InitializeValue_InContainer(Element);
		}
	}
}

void UStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		uint8* Element = static_cast<uint8*>(Dest) + static_cast<SIZE_T>(Index) * static_cast<SIZE_T>(PropertiesSize);
		for (FProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
		{
			Property->DestroyValue_InContainer(Element);
		}
	}
}

// Rebuilds the list from scratch. Own properties A and B over a base holding C give A, B, C, where
// the C node is the base's own and is shared. The base must be linked first, and if its list head
// changes later this struct must be linked again.
void UStruct::StaticLink(bool)
{
	// This struct's properties, then those of its bases (already linked).
	FProperty** Tail = &PropertyLink;
	*Tail = nullptr;
	// Fields that are not properties are skipped. MinAlignment starts from its present value and
	// can only grow.
	for (FField* Field = ChildProperties; Field; Field = Field->Next)
	{
		if (FProperty* Property = CastField<FProperty>(Field))
		{
			*Tail = Property;
			// Tail points at the link to fill next: first the list head, then the last property's
			// PropertyLinkNext.
			Tail = &Property->PropertyLinkNext;
			MinAlignment = std::max(MinAlignment, Property->GetMinAlignment());
		}
	}
	UStruct* Inherited = GetInheritanceSuper();
	*Tail = Inherited ? Inherited->PropertyLink : nullptr;
	if (Inherited)
	{
		MinAlignment = std::max(MinAlignment, Inherited->MinAlignment);
	}
}

// ---------------------------------------------------------------------------------------------
// UScriptStruct

UScriptStruct::~UScriptStruct() = default;

// With native operations the C++ constructor runs for each element and the stride is the native
// size; otherwise the property list does the work.
void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	if (!CppStructOps)
	{
		UStruct::InitializeStruct(Dest, ArrayDim);
		return;
	}
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CppStructOps->Construct(static_cast<uint8*>(Dest) + static_cast<SIZE_T>(Index) * static_cast<SIZE_T>(CppStructOps->GetSize()));
	}
}

void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	if (!CppStructOps)
	{
		UStruct::DestroyStruct(Dest, ArrayDim);
		return;
	}
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CppStructOps->Destruct(static_cast<uint8*>(Dest) + static_cast<SIZE_T>(Index) * static_cast<SIZE_T>(CppStructOps->GetSize()));
	}
}

// Native operations receive the whole array in one call, while the property path steps through
// Dest and Src at the same offset.
void UScriptStruct::CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim) const
{
	if (CppStructOps)
	{
		CppStructOps->Copy(Dest, Src, ArrayDim);
		return;
	}
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		const SIZE_T Offset = static_cast<SIZE_T>(Index) * static_cast<SIZE_T>(PropertiesSize);
		for (FProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
		{
			Property->CopyCompleteValue_InContainer(static_cast<uint8*>(Dest) + Offset, static_cast<const uint8*>(Src) + Offset);
		}
	}
}

// Dest must already hold live values, since they are destroyed before being built anew.
void UScriptStruct::ClearScriptStruct(void* Dest, int32 ArrayDim) const
{
	DestroyStruct(Dest, ArrayDim);
	InitializeStruct(Dest, ArrayDim);
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const
{
	bool bResult = false;
	// Identical() returns whether it handled the comparison and puts the answer in bResult. When
	// it returns false, the properties are compared instead.
	if (CppStructOps && CppStructOps->HasIdentical() && CppStructOps->Identical(A, B, PortFlags, bResult))
	{
		return bResult;
	}
	for (FProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		// Fixed-size array properties are compared element by element; an ArrayDim of 3 checks
		// indices 0, 1 and 2. The first difference ends the comparison.
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			if (!Property->Identical_InContainer(A, B, Index, PortFlags))
			{
				return false;
			}
		}
	}
	return true;
}

// Without a native hash, property hashes are folded together in link order, starting at 0. A
// struct with no properties therefore hashes to 0.
uint32 UScriptStruct::GetStructTypeHash(const void* Src) const
{
	if (CppStructOps && CppStructOps->HasGetTypeHash())
	{
		return CppStructOps->GetStructTypeHash(Src);
	}
	uint32 Hash = 0;
	for (FProperty* Property = PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		Hash = HashCombine(Hash, Property->GetValueTypeHash(Property->ContainerPtrToValuePtr<void>(Src)));
	}
	return Hash;
}

// ---------------------------------------------------------------------------------------------
// UEnum

namespace
{
	// Cuts at the first scope mark: in "EColor::Red" it is found at 6, so the text from 8 on,
	// "Red", is returned. A name without a scope comes back whole.
	FString ShortEnumeratorName(const FString& FullName)
	{
		const int32 Scope = FullName.Find(TEXT("::"));
		return Scope == INDEX_NONE ? FullName : FullName.Mid(Scope + 2);
	}
}

bool UEnum::SetEnums(TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm, EEnumFlags InFlags, bool bAddMaxKeyIfMissing)
{
	Names = InNames;
	CppForm = InCppForm;
	EnumFlags = InFlags;
	if (bAddMaxKeyIfMissing && InFlags != EEnumFlags::Flags)
	{
		// Starting at -1 makes the added entry 0 for an empty enum; values 0, 1 and 2 make it 3.
		// Flags enums get no such entry.
		int64 MaxValue = -1;
		for (const TPair<FName, int64>& Entry : Names)
		{
			MaxValue = std::max(MaxValue, Entry.Value);
		}
		const FString EnumName = GetName();
		// For an enum EColor this is "EColor_MAX" in the regular form and "EColor::EColor_MAX" in
		// the others.
		const FString MaxName = CppForm == ECppForm::Regular ? EnumName + TEXT("_MAX") : EnumName + TEXT("::") + EnumName + TEXT("_MAX");
		Names.Add(TPair<FName, int64>(FName(*MaxName), MaxValue + 1));
	}
	// Keeps DisplayNames parallel to Names. SetDisplayName() ignores indices outside it, so the
	// enumerators must be set first.
	DisplayNames.SetNum(Names.Num());
	return true;
}

void UEnum::SetDisplayName(int32 Index, const FString& DisplayName)
{
	if (DisplayNames.IsValidIndex(Index))
	{
		DisplayNames[Index] = DisplayName;
	}
}

FName UEnum::GetNameByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Key : FName();
}

// An unknown value becomes INDEX_NONE, which GetNameByIndex() turns into an empty FName. The other
// lookups by value chain in the same way.
FName UEnum::GetNameByValue(int64 InValue) const
{
	return GetNameByIndex(GetIndexByValue(InValue));
}

FString UEnum::GetNameStringByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? ShortEnumeratorName(Names[Index].Key.ToString()) : FString();
}

FString UEnum::GetNameStringByValue(int64 InValue) const
{
	return GetNameStringByIndex(GetIndexByValue(InValue));
}

// A bad index gives -1, which is also what an enumerator with the value -1 gives; check the index
// where that matters.
int64 UEnum::GetValueByIndex(int32 Index) const
{
	return Names.IsValidIndex(Index) ? Names[Index].Value : static_cast<int64>(INDEX_NONE);
}

// When several enumerators share a value, the first in order wins.
int32 UEnum::GetIndexByValue(int64 InValue) const
{
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		if (Names[Index].Value == InValue)
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

// Surrounding spaces are ignored. For an entry "EColor::Red", both "Red" and "EColor::Red" match,
// but "EOther::Red" does not. An unqualified search tries the full and the short name; a qualified
// one must match the scope too.
int32 UEnum::GetIndexByNameString(const FString& SearchString, EGetByNameFlags Flags) const
{
	const bool bCaseSensitive = (static_cast<uint8>(Flags) & static_cast<uint8>(EGetByNameFlags::CaseSensitive)) != 0;
	const ESearchCase::Type Case = bCaseSensitive ? ESearchCase::CaseSensitive : ESearchCase::IgnoreCase;
	const FString Search = SearchString.TrimStartAndEnd();
	const bool bQualified = Search.Contains(TEXT("::"));
	for (int32 Index = 0; Index < Names.Num(); ++Index)
	{
		// FName shows the spelling first made for the name, and a case-sensitive search is
		// compared with that.
		const FString Full = Names[Index].Key.ToString();
		if (Full.Equals(Search, Case) || (!bQualified && ShortEnumeratorName(Full).Equals(Search, Case)))
		{
			return Index;
		}
		// A qualified name with another scope names nothing here.
		if (bQualified && CppForm == ECppForm::Regular && (GetName() + TEXT("::") + Full).Equals(Search, Case))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

int32 UEnum::GetIndexByName(FName InName, EGetByNameFlags Flags) const
{
	return InName.IsNone() ? INDEX_NONE : GetIndexByNameString(InName.ToString(), Flags);
}

int64 UEnum::GetValueByName(FName InName, EGetByNameFlags Flags) const
{
	const int32 Index = GetIndexByName(InName, Flags);
	return Index == INDEX_NONE ? static_cast<int64>(INDEX_NONE) : Names[Index].Value;
}

int64 UEnum::GetValueByNameString(const FString& SearchString, EGetByNameFlags Flags) const
{
	const int32 Index = GetIndexByNameString(SearchString, Flags);
	return Index == INDEX_NONE ? static_cast<int64>(INDEX_NONE) : Names[Index].Value;
}

int64 UEnum::GetMaxEnumValue() const
{
	// Starts at 0, so an enum with only negative values reports 0. An added _MAX entry counts as
	// well.
	int64 MaxValue = 0;
	for (const TPair<FName, int64>& Entry : Names)
	{
		MaxValue = std::max(MaxValue, Entry.Value);
	}
	return MaxValue;
}

// An unset display name falls back to the short enumerator name, and an index out of range gives
// an empty text.
FText UEnum::GetDisplayNameTextByIndex(int32 Index) const
{
	if (DisplayNames.IsValidIndex(Index) && !DisplayNames[Index].IsEmpty())
	{
		return FText::FromString(DisplayNames[Index]);
	}
	return FText::FromString(GetNameStringByIndex(Index));
}

FText UEnum::GetDisplayNameTextByValue(int64 InValue) const
{
	return GetDisplayNameTextByIndex(GetIndexByValue(InValue));
}

FString UEnum::GenerateEnumPrefix() const
{
	return GetName();
}

// ---------------------------------------------------------------------------------------------
// UFunction

UFunction::~UFunction()
{
	// The UStruct destructor runs after this one and deletes whatever ChildProperties still points
	// to, so a shared list has to be detached here.
	if (bSharesParameters)
	{
		ChildProperties = nullptr; // owned by the overridden function
	}
}

void UFunction::Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL)
{
	Func(Obj, Stack, RESULT_PARAM);
}

FProperty* UFunction::GetReturnProperty() const
{
	// Only this function's own properties are searched, so a super function's return value is
	// never reported.
	for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return *It;
		}
	}
	return nullptr;
}

UClass* UFunction::GetOuterUClass() const
{
	UObject* Outer = GetOuter();
	return Outer && Outer->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Outer) : nullptr;
}

// Looks at the direct outer only, unlike the UField version, which climbs until it meets a class.
UClass* UFunction::GetOwnerClass() const
{
	return GetOuterUClass();
}

UFunction* UFunction::GetSuperFunction() const
{
	return SuperStruct && SuperStruct->IsA(UFunction::StaticClass()) ? static_cast<UFunction*>(SuperStruct) : nullptr;
}

// Walks both parameter lists in step and compares size, offset and the parameter, out and return
// flags. Names are not compared, so renamed parameters remain compatible.
bool UFunction::IsSignatureCompatibleWith(const UFunction* OtherFunction) const
{
	if (!OtherFunction)
	{
		return false;
	}
	if (OtherFunction == this)
	{
		return true;
	}
	TFieldIterator<FProperty> Mine(this, EFieldIteratorFlags::ExcludeSuper);
	TFieldIterator<FProperty> Theirs(OtherFunction, EFieldIteratorFlags::ExcludeSuper);
	const EPropertyFlags Disposition = CPF_Parm | CPF_OutParm | CPF_ReturnParm;
	for (; Mine && Theirs; ++Mine, ++Theirs)
	{
		// The first property that is not a parameter ends the walk, so parameters must come before
		// locals.
		if (!Mine->HasAnyPropertyFlags(CPF_Parm) || !Theirs->HasAnyPropertyFlags(CPF_Parm))
		{
			break;
		}
		// The same bytes in the same places: a byte-sized enum matches a byte.
		if (Mine->GetSize() != Theirs->GetSize() || Mine->GetOffset_ForUFunction() != Theirs->GetOffset_ForUFunction()
			|| (Mine->GetPropertyFlags() & Disposition) != (Theirs->GetPropertyFlags() & Disposition))
		{
			return false;
		}
		// Beyond layout, kind matters only as numeric or not, and an enum property on either side
		// lifts even that test.
		if (Mine->IsA<FNumericProperty>() != Theirs->IsA<FNumericProperty>() && !(Mine->IsA<FEnumProperty>() || Theirs->IsA<FEnumProperty>()))
		{
			return false;
		}
	}
	// Both lists must end together. Two parameters against three leave the longer one still on a
	// parameter, which gives false.
	const bool bMineDone = !Mine || !Mine->HasAnyPropertyFlags(CPF_Parm);
	const bool bTheirsDone = !Theirs || !Theirs->HasAnyPropertyFlags(CPF_Parm);
	return bMineDone && bTheirsDone;
}

void UFunction::StaticLink(bool bRelinkExistingProperties)
{
	UStruct::StaticLink(bRelinkExistingProperties);
	// Both values are reset so that linking again does not count twice. MAX_uint16 stands for no
	// return value.
	NumParms = 0;
	ReturnValueOffset = MAX_uint16;
	for (TFieldIterator<FProperty> It(this, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		// The two tests are independent: a return property that also has CPF_Parm counts as a
		// parameter, so two inputs and such a return give 3.
		if (It->HasAnyPropertyFlags(CPF_Parm))
		{
			++NumParms;
		}
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			ReturnValueOffset = static_cast<uint16>(It->GetOffset_ForUFunction());
		}
	}
}

// ---------------------------------------------------------------------------------------------
// UClass

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	// The object is made on first request, hence the const_cast. With bCreateIfNeeded false the
	// result may be null.
	if (!ClassDefaultObject && bCreateIfNeeded)
	{
		const_cast<UClass*>(this)->CreateDefaultObject();
	}
	return ClassDefaultObject;
}

FName UClass::GetDefaultObjectName() const
{
	return FName(*(FString(TEXT("Default__")) + GetName()));
}

UObject* UClass::CreateDefaultObject()
{
	if (ClassDefaultObject)
	{
		return ClassDefaultObject;
	}
	// The super's default object is made first, which repeats up the chain to the root.
	if (UClass* Super = GetSuperClass())
	{
		Super->GetDefaultObject();
	}
	// Tested again because making the super's default object may have created this one along the
	// way. A class without a constructor function gets none.
	if (!ClassDefaultObject && ClassConstructor)
	{
		FStaticConstructObjectParameters Params(this);
		Params.Outer = GetOuter();
		Params.Name = GetDefaultObjectName();
		Params.SetFlags = RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject;
		// The returned object is not stored here. The method relies on construction to set
		// ClassDefaultObject, and the return below reads that member.
		StaticConstructObject_Internal(Params);
	}
	return ClassDefaultObject;
}

UFunction* UClass::FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper) const
{
	if (InName.IsNone())
	{
		return nullptr;
	}
	// The most derived class is searched first, so an override hides the super's function.
	// ExcludeSuper stops after this class's own map.
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		auto Found = Class->FuncMap.find(NameKey(InName));
		if (Found != Class->FuncMap.end())
		{
			return Found->second;
		}
		if (IncludeSuper == EIncludeSuperFlag::ExcludeSuper)
		{
			break;
		}
	}
	return nullptr;
}

void UClass::AddFunctionToFunctionMap(UFunction* Function, FName FuncName)
{
	// A second function under the same name replaces the first in this class; the maps of its
	// supers are untouched.
	FuncMap[NameKey(FuncName)] = Function;
}

const TCHAR* UClass::GetPrefixCPP() const
{
	// The class itself is tested first, then its supers, so Actor and everything derived from it
	// get "A". Both name and package must match, so an Actor class in another package does not
	// count.
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		if (Class->GetFName() == FName(TEXT("Actor")) && Class->GetOuter() && Class->GetOuter()->GetFName() == FName(TEXT("/Script/Engine")))
		{
			return TEXT("A");
		}
	}
	return TEXT("U");
}

void UClass::StaticLink(bool bRelinkExistingProperties)
{
	UStruct::StaticLink(bRelinkExistingProperties);
	// The size is that of the whole C++ object, so members without a property are covered too.
	PropertiesSize = CppSize;
}

// ---------------------------------------------------------------------------------------------
// FFrame

FFrame::FFrame(UObject* InObject, UFunction* InNode, void* InLocals, FFrame* InPreviousFrame, FField* InPropertyChainForCompiledIn)
	: Node(InNode), Object(InObject), Locals(static_cast<uint8*>(InLocals)), PreviousFrame(InPreviousFrame), PropertyChainForCompiledIn(InPropertyChainForCompiledIn)
{
}

// Reads one parameter and moves on to the next, so a thunk must read its parameters in declared
// order. A null ExpectedPropertyType skips the kind check.
void FFrame::StepCompiledIn(void* Result, const FFieldClass* ExpectedPropertyType)
{
	FProperty* Property = static_cast<FProperty*>(PropertyChainForCompiledIn);
	checkf(Property != nullptr, TEXT("a native thunk read more parameters than %s has"), Node ? *Node->GetName() : TEXT("the function"));
	checkf(!ExpectedPropertyType || Property->GetClass()->IsChildOf(ExpectedPropertyType), TEXT("parameter %s read as the wrong kind"), *Property->GetName());
	// The chain advances before any copying, so one call uses up one parameter even when Result is
	// null.
	PropertyChainForCompiledIn = Property->Next;
	MostRecentProperty = Property;
	MostRecentPropertyAddress = Property->ContainerPtrToValuePtr<uint8>(Locals);
	// With no Result, only the property and its address in Locals are recorded.
	if (Result)
	{
		Property->CopyCompleteValue(Result, MostRecentPropertyAddress);
	}
}

void* FFrame::StepCompiledInRefAddress(void*)
{
	// Nothing is copied: the caller gets the address inside Locals, so writes through the
	// reference land in the parameter block.
	StepCompiledIn(nullptr, nullptr);
	return MostRecentPropertyAddress;
}
