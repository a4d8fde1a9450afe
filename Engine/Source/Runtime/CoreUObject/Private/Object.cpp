/*
 * Keeps the object system's shared bookkeeping and the calls that make, find, rename, collect and
 * weakly reference objects. Each object has its own heap block, a slot that holds its flags,
 * serial number and alignment, and an entry in a hash by name. To make one, a pending record is
 * pushed on a stack and the class constructor is run on zeroed memory; the UObject base
 * constructor reads the top record to take on its class, outer, name and slot. Lookups start from
 * the name hash and filter by outer and slot flags. Garbage collection marks from the roots, then
 * begins, finishes and releases the rest in separate passes.
 */
#include "ObjectState.h"

#include "UObject/Class.h"
#include "UObject/GCObject.h"
#include "UObject/Package.h"
#include "UObject/Stack.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectThreadContext.h"
#include "UObject/UnrealType.h"

#include <algorithm>
#include <cstring>
#include <new>

DEFINE_LOG_CATEGORY(LogUObject);

using namespace UE::CoreUObject::Private;

// Hands out a reference, so the code here can both set the pointer during construction and clear
// it on release.
UObject*& FObjectStateAccess::ClassDefaultObject(UClass* Class)
{
	return Class->ClassDefaultObject;
}

UObject* FObjectStateAccess::CreateDefaultObject(UClass* Class)
{
	return Class->CreateDefaultObject();
}

// Constant-initialised, so that objects made during any static initialisation find it ready.
constinit FUObjectArray GUObjectArray;

namespace UE::CoreUObject::Private
{
	FObjectState& FObjectState::Get()
	{
		// Built on the first call, so a global object whose constructor registers itself here
		// works whatever the order of static initialisation. Its construction then also ends
		// before that global's does, so it is destroyed later.
		static FObjectState State;
		return State;
	}

	std::vector<FModuleTypes>& PendingModuleTypes()
	{
		static std::vector<FModuleTypes> Types;
		return Types;
	}

	// Packs the comparison index into the high half and the number into the low half: index 5 with
	// number 2 gives 0x0000000500000002. The cast to uint32 matters, since a negative number would
	// otherwise sign-extend over the index.
	uint64 NameKey(FName Name)
	{
		return (static_cast<uint64>(Name.GetComparisonIndex().ToUnstableInt()) << 32) | static_cast<uint32>(Name.GetNumber());
	}

	// Accepts any index, INDEX_NONE included, and gives null when it is out of range. A slot that
	// comes back may still be empty, so callers have to check its Object.
	FObjectItem* FindItemByIndex(int32 Index)
	{
		FObjectState& State = FObjectState::Get();
		if (Index < 0 || static_cast<size_t>(Index) >= State.Items.size())
		{
			return nullptr;
		}
		return &State.Items[static_cast<size_t>(Index)];
	}

	// Reads the index out of the object itself, so the pointer must be null or refer to readable
	// object memory.
	FObjectItem* FindItem(const UObject* Object)
	{
		if (!Object)
		{
			return nullptr;
		}
		FObjectItem* Item = FindItemByIndex(FObjectStateAccess::GetIndex(Object));
		// The slot must point back at the object. Without this, an object whose slot was cleared
		// or given to another would pick up the wrong flags and serial number.
		return Item && Item->Object == Object ? Item : nullptr;
	}

	// The block is zeroed before any constructor runs, so a field that no constructor sets reads
	// as zero. It has to be freed with the same alignment, which is why the slot remembers that
	// value.
	void* AllocateObjectMemory(SIZE_T Size, SIZE_T Alignment)
	{
		void* Memory = ::operator new(Size, std::align_val_t(Alignment));
		std::memset(Memory, 0, Size);
		return Memory;
	}

	namespace
	{
		// Unreachable objects are refused whatever the caller asks for; garbage ones pass only
		// with bIncludeGarbage.
		bool IsLive(const FObjectItem& Item, bool bIncludeGarbage)
		{
			if (!Item.Object || (Item.Flags & EInternalObjectFlags::Unreachable) != EInternalObjectFlags::None)
			{
				return false;
			}
			return bIncludeGarbage || (Item.Flags & EInternalObjectFlags::Garbage) == EInternalObjectFlags::None;
		}

		// Finds the entry through the object's current name, so it has to run before that name
		// changes or the object is destroyed. Several objects may share a key, hence the
		// comparison by pointer.
		void RemoveFromNameHash(UObject* Object)
		{
			FObjectState& State = FObjectState::Get();
			auto Range = State.NameHash.equal_range(NameKey(Object->GetFName()));
			for (auto It = Range.first; It != Range.second; ++It)
			{
				if (It->second == Object)
				{
					State.NameHash.erase(It);
					return;
				}
			}
		}
	}

	// Frees the object's slot and memory; its end has run.
	void ReleaseObject(UObject* Object)
	{
		FObjectState& State = FObjectState::Get();
		FObjectItem* Item = FindItem(Object);
		if (!Item)
		{
			return;
		}
		// Index and alignment are copied out first, because resetting the slot and running the
		// destructor wipe both sources.
		const int32 Index = FObjectStateAccess::GetIndex(Object);
		const int32 Alignment = Item->Alignment;
		RemoveFromNameHash(Object);
		if (Object->HasAnyFlags(RF_ClassDefaultObject) && Object->GetClass())
		{
			UObject*& Default = FObjectStateAccess::ClassDefaultObject(Object->GetClass());
			// Another object may have become the default since, and its pointer must survive this
			// release.
			if (Default == Object)
			{
				Default = nullptr;
			}
		}
		*Item = FObjectItem();
		// The index may be handed out again at once. The next object there gets a new serial
		// number, so a weak pointer to this one does not resolve to its successor.
		State.FreeIndices.push_back(Index);
		// Destructor and deallocation are separate steps because the block came from the aligned
		// operator new, not from a new expression.
		Object->~UObject();
		::operator delete(static_cast<void*>(Object), std::align_val_t(static_cast<SIZE_T>(Alignment)));
	}

	// Destroys a single object at once, with no reachability pass. Pointers held elsewhere are not
	// cleared, so the caller must know that none will be used again.
	void DestroyObject(UObject* Object)
	{
		FObjectItem* Item = FindItem(Object);
		if (!Item)
		{
			return;
		}
		// Set before the destroy calls, so name lookups and ordinary weak pointers already refuse
		// the object while its own BeginDestroy runs.
		Item->Flags |= EInternalObjectFlags::Unreachable;
		Object->ConditionalBeginDestroy();
		Object->ConditionalFinishDestroy();
		ReleaseObject(Object);
	}

	// Looks only at direct children of Outer; a null Outer means top-level objects. None finds
	// nothing.
	UObject* FindObjectInOuter(const UObject* Outer, FName Name, bool bIncludeGarbage)
	{
		if (Name.IsNone())
		{
			return nullptr;
		}
		FObjectState& State = FObjectState::Get();
		auto Range = State.NameHash.equal_range(NameKey(Name));
		UObject* Best = nullptr;
		int32 BestSerial = 0;
		for (auto It = Range.first; It != Range.second; ++It)
		{
			UObject* Object = It->second;
			FObjectItem* Item = FindItem(Object);
			// More than one object in an outer can match, for example a garbage one and its
			// replacement. The lowest serial number, so the oldest, wins, which keeps the result
			// independent of hash order.
			if (Item && Object->GetOuter() == Outer && Object->GetFName() == Name && IsLive(*Item, bIncludeGarbage) && (!Best || Item->SerialNumber < BestSerial))
			{
				Best = Object;
				BestSerial = Item->SerialNumber;
			}
		}
		return Best;
	}

	// Does not check whether the new name is taken; callers do that first. The old hash entry must
	// go before SetName, since it is found through the old name.
	void RenameObject(UObject* Object, FName NewName, UObject* NewOuter)
	{
		RemoveFromNameHash(Object);
		FObjectStateAccess::SetName(Object, NewName);
		FObjectStateAccess::SetOuter(Object, NewOuter);
		FObjectState::Get().NameHash.emplace(NameKey(NewName), Object);
	}

	namespace
	{
		// The path without a class wrapper and quotes: Class'/Game/A.A' -> /Game/A.A.
		FString NormalizeObjectPath(const TCHAR* Name)
		{
			FString Path = FString(Name).TrimStartAndEnd();
			int32 Quote = INDEX_NONE;
			// The last condition makes sure that the first quote is not also the closing one. For
			// Class'/Game/A.A' the length is 16 and the first quote is at 5, so Mid(6, 9) leaves
			// /Game/A.A.
			if (Path.EndsWith(TEXT("'")) && Path.FindChar(TCHAR('\''), Quote) && Quote < Path.Len() - 1)
			{
				Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
			}
			// Comes after the class wrapper is gone, so a path with double quotes inside the
			// single ones loses both pairs.
			if (Path.Len() >= 2 && Path.StartsWith(TEXT("\"")) && Path.EndsWith(TEXT("\"")))
			{
				Path = Path.Mid(1, Path.Len() - 2);
			}
			return Path;
		}

		// Splits "A.B:C" into its names.
		TArray<FString> SplitObjectPath(const FString& Path)
		{
			TArray<FString> Parts;
			FString Current;
			for (int32 Index = 0; Index < Path.Len(); ++Index)
			{
				const TCHAR Char = Path[Index];
				if (Char == TCHAR('.') || Char == TCHAR(':'))
				{
					// Empty parts are kept on purpose: "A..B" becomes "A", "" and "B", and the
					// resolver then rejects the path instead of reading it as "A.B".
					Parts.Add(Current);
					Current.Empty();
				}
				else
				{
					Current.AppendChar(Char);
				}
			}
			// The last name has no delimiter after it. An empty path therefore still gives one
			// part, an empty one.
			Parts.Add(Current);
			return Parts;
		}

		// Walks down one outer per name, starting inside Start; a null Start makes the first name
		// a top-level object.
		UObject* ResolveRelative(UObject* Start, const TArray<FString>& Parts, int32 FirstPart)
		{
			UObject* Current = Start;
			for (int32 Index = FirstPart; Index < Parts.Num(); ++Index)
			{
				if (Parts[Index].IsEmpty())
				{
					return nullptr;
				}
				// FNAME_Find does not add the text to the name table. A name that was not
				// registered cannot belong to an object, so the search can stop there.
				FName Name(*Parts[Index], FNAME_Find);
				if (Name.IsNone())
				{
					return nullptr;
				}
				// Garbage objects count at each step, so the caller has to judge the final object.
				Current = FindObjectInOuter(Current, Name, true);
				if (!Current)
				{
					return nullptr;
				}
			}
			return Current;
		}
	}

	namespace
	{
	// NormalizeObjectPath and ResolvePath over a view, without a copy: a lookup allocates nothing.
	FStringView NormalizeObjectPathView(const TCHAR* Name)
	{
		// The result points into the caller's buffer and is good only as long as that buffer is.
		// Name must not be null.
		FStringView Path(Name);
		int32 First = 0;
		int32 End = Path.Len();
		while (First < End && FChar::IsWhitespace(Path[First]))
		{
			++First;
		}
		while (End > First && FChar::IsWhitespace(Path[End - 1]))
		{
			--End;
		}
		Path = Path.Mid(First, End - First);
		int32 Quote = INDEX_NONE;
		// The loop ends at the first quote, because its condition needs Quote to be still unset;
		// this matches FindChar in the copying version.
		for (int32 Index = 0; Index < Path.Len() && Quote == INDEX_NONE; ++Index)
		{
			Quote = Path[Index] == TCHAR('\'') ? Index : INDEX_NONE;
		}
		if (Path.EndsWith(TEXT("'")) && Quote != INDEX_NONE && Quote < Path.Len() - 1)
		{
			Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
		}
		if (Path.Len() >= 2 && Path.StartsWith(TEXT("\"")) && Path.EndsWith(TEXT("\"")))
		{
			Path = Path.Mid(1, Path.Len() - 2);
		}
		return Path;
	}

	UObject* ResolveRelativeView(UObject* Start, FStringView Path)
	{
		UObject* Current = Start;
		int32 PartStart = 0;
		// Runs one step past the last character so that the end closes the last name. For "A.B",
		// index 1 yields Mid(0, 1), "A", and index 3 yields Mid(2, 1), "B". An empty path gives an
		// empty part at index 0 and so null.
		for (int32 Index = 0; Index <= Path.Len(); ++Index)
		{
			if (Index < Path.Len() && Path[Index] != TCHAR('.') && Path[Index] != TCHAR(':'))
			{
				continue;
			}
			const FStringView Part = Path.Mid(PartStart, Index - PartStart);
			PartStart = Index + 1;
			if (Part.IsEmpty())
			{
				return nullptr;
			}
			const FName PartName(Part, FNAME_Find);
			if (PartName.IsNone())
			{
				return nullptr;
			}
			Current = FindObjectInOuter(Current, PartName, true);
			if (!Current)
			{
				return nullptr;
			}
		}
		return Current;
	}
	}

	// The first name must be that of an object without an outer. The result may be garbage, as the
	// walk does not filter it.
	UObject* ResolvePath(const FString& Path)
	{
		if (Path.IsEmpty())
		{
			return nullptr;
		}
		return ResolveRelative(nullptr, SplitObjectPath(Path), 0);
	}

	// The bare construction step: no checks for an abstract class or a taken name, no template
	// copy and no PostInitProperties. The caller answers for a class with a constructor and for a
	// free name.
	UObject* ConstructObjectUnchecked(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
	{
		FObjectState& State = FObjectState::Get();
		// At least the alignment of max_align_t, even when the class asks for less.
		const SIZE_T Alignment = std::max<SIZE_T>(static_cast<SIZE_T>(Class->CppAlignment), alignof(std::max_align_t));
		void* Memory = AllocateObjectMemory(static_cast<SIZE_T>(Class->CppSize), Alignment);
		FPendingConstruction Pending;
		Pending.Memory = static_cast<UObject*>(Memory);
		Pending.Alignment = static_cast<int32>(Alignment);
		Pending.Class = Class;
		Pending.Outer = Outer;
		Pending.Name = Name;
		Pending.Flags = Flags;
		// Must be in place before the constructor call, because the UObject constructor takes
		// everything but the address from the top record.
		State.PendingConstructions.push_back(Pending);
		Class->ClassConstructor(FObjectInitializer(static_cast<UObject*>(Memory)));
		// Objects made inside the constructor push and pop their own records above this one, so
		// the top is this object's record again.
		State.PendingConstructions.pop_back();
		return static_cast<UObject*>(Memory);
	}
}

// ---------------------------------------------------------------------------------------------
// UObject

UObject::UObject()
{
	InitializeFromPendingConstruction();
}

UObject::UObject(const FObjectInitializer&)
{
	InitializeFromPendingConstruction();
}

UObject::~UObject() = default;

// Runs as part of the base constructor, so the class, outer, name and slot are set before any
// derived constructor body executes.
void UObject::InitializeFromPendingConstruction()
{
	FObjectState& State = FObjectState::Get();
	// The address comparison matters as much as the empty check: a UObject made as a local inside
	// another object's constructor finds a record on the stack, but not one for its own address.
	checkf(!State.PendingConstructions.empty() && State.PendingConstructions.back().Memory == this,
		TEXT("Objects are made with NewObject (or CreateDefaultSubobject), not with new or on the stack"));
	const FPendingConstruction& Pending = State.PendingConstructions.back();
	ClassPrivate = Pending.Class;
	OuterPrivate = Pending.Outer;
	NamePrivate = Pending.Name;
	ObjectFlags = Pending.Flags;

	// An object rebuilt in place keeps its slot, serial number and alignment, so weak pointers to
	// the former object resolve to this one. Its flags start afresh, which drops an earlier
	// garbage or root mark.
	if (Pending.ReuseIndex != INDEX_NONE)
	{
		InternalIndex = Pending.ReuseIndex;
		FObjectItem& Item = State.Items[static_cast<size_t>(InternalIndex)];
		Item.Object = this;
		Item.Flags = EInternalObjectFlags::None;
	}
	else
	{
		// Freed slots are used before the table grows, so slot order says nothing about age.
		if (!State.FreeIndices.empty())
		{
			InternalIndex = State.FreeIndices.back();
			State.FreeIndices.pop_back();
		}
		else
		{
			InternalIndex = static_cast<int32>(State.Items.size());
			State.Items.emplace_back();
		}
		FObjectItem& Item = State.Items[static_cast<size_t>(InternalIndex)];
		Item.Object = this;
		// Tells apart successive users of one slot. If slot 7 held serial 40 and now holds 93, a
		// weak pointer with 7 and 40 no longer resolves.
		Item.SerialNumber = State.NextSerialNumber++;
		Item.Flags = EInternalObjectFlags::None;
		Item.Alignment = Pending.Alignment;
	}
	FObjectItem& Item = State.Items[static_cast<size_t>(InternalIndex)];
	// What is made while native types are being registered counts as native and rooted: collection
	// keeps it, and RemoveFromRoot leaves its root mark alone.
	if (State.NativeRegistrationDepth > 0)
	{
		Item.Flags |= EInternalObjectFlags::Native | EInternalObjectFlags::RootSet;
	}
	// The object flag is only a request. It moves into the slot, where the collector looks, and is
	// then cleared.
	if (HasAnyFlags(RF_MarkAsRootSet))
	{
		Item.Flags |= EInternalObjectFlags::RootSet;
		ClearFlags(RF_MarkAsRootSet);
	}
	State.NameHash.emplace(NameKey(NamePrivate), this);
	if (HasAnyFlags(RF_ClassDefaultObject) && ClassPrivate)
	{
		// Set before the constructor body runs, so that code asking for the defaults finds this object.
		FObjectStateAccess::ClassDefaultObject(ClassPrivate) = this;
	}
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return FString(TEXT("None"));
	}
	FString Result;
	// StopOuter itself is left out, which makes the path relative to it. If it is not among the
	// outers, the recursion runs to the top and gives the full path.
	if (OuterPrivate && OuterPrivate != StopOuter)
	{
		Result = OuterPrivate->GetPathName(StopOuter);
		// Objects inside a package's top-level object are written with ':' (Map.Map:PersistentLevel).
		UObject* OuterOuter = OuterPrivate->GetOuter();
		// Only the step directly below the top-level object gets ':'. With an actor in the level
		// of the example above, the level's outer lies in a package and gives ':', while the
		// actor's outer lies in the map and gives '.', so the end reads Map:PersistentLevel.Actor.
		const bool bSubobjectDelimiter = !OuterPrivate->IsA(UPackage::StaticClass()) && OuterOuter && OuterOuter->IsA(UPackage::StaticClass());
		Result.AppendChar(bSubobjectDelimiter ? TCHAR(':') : TCHAR('.'));
	}
	Result += NamePrivate.ToString();
	return Result;
}

FString UObject::GetFullName(const UObject* StopOuter) const
{
	return (ClassPrivate ? ClassPrivate->GetName() : FString(TEXT("None"))) + TEXT(" ") + GetPathName(StopOuter);
}

// An object without an outer is its own outermost object.
UObject* UObject::GetOutermostObject() const
{
	const UObject* Top = this;
	while (Top->GetOuter())
	{
		Top = Top->GetOuter();
	}
	return const_cast<UObject*>(Top);
}

UPackage* UObject::GetOutermost() const
{
	UObject* Top = GetOutermostObject();
	// Null when the chain ends in something other than a package.
	return Top->IsA(UPackage::StaticClass()) ? static_cast<UPackage*>(Top) : nullptr;
}

UObject* UObject::GetTypedOuter(UClass* Target) const
{
	// Starts at the outer, so the object itself is not a candidate even if it is of the target
	// class.
	for (UObject* Outer = OuterPrivate; Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
	for (UObject* Outer = OuterPrivate; Outer; Outer = Outer->GetOuter())
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	// The chain of outers ends in null, so each object counts as inside a null outer. An object is
	// not inside itself.
	return SomeOuter == nullptr;
}

bool UObject::IsInPackage(const UPackage* SomePackage) const
{
	return GetOutermost() == SomePackage;
}

// This base version only passes the question up the outers; a default object belongs to no world
// and stops at once.
UWorld* UObject::GetWorld() const
{
	if (OuterPrivate && !HasAnyFlags(RF_ClassDefaultObject))
	{
		return OuterPrivate->GetWorld();
	}
	return nullptr;
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return SomeBase && ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

bool UObject::IsTemplate(EObjectFlags TemplateTypes) const
{
	// Outers count as well: a subobject of a default object is a template even if it carries none
	// of the flags itself.
	for (const UObject* Test = this; Test; Test = Test->GetOuter())
	{
		if (Test->HasAnyFlags(TemplateTypes))
		{
			return true;
		}
	}
	return false;
}

void UObject::AddToRoot()
{
	if (FObjectItem* Item = FindItem(this))
	{
		Item->Flags |= EInternalObjectFlags::RootSet;
	}
}

void UObject::RemoveFromRoot()
{
	if (FObjectItem* Item = FindItem(this))
	{
		// Native objects stay rooted whatever is asked, since they must outlive each collection.
		if ((Item->Flags & EInternalObjectFlags::Native) == EInternalObjectFlags::None)
		{
			Item->Flags &= ~EInternalObjectFlags::RootSet;
		}
	}
}

bool UObject::IsRooted() const
{
	return HasAnyInternalFlags(EInternalObjectFlags::RootSet);
}

void UObject::MarkAsGarbage()
{
	FObjectItem* Item = FindItem(this);
	if (!Item)
	{
		return;
	}
	// A rooted object is kept by the collector, so marking it would leave it alive yet refused by
	// IsValid. RemoveFromRoot has to come first.
	if ((Item->Flags & EInternalObjectFlags::RootSet) != EInternalObjectFlags::None)
	{
		UE_LOG(LogUObject, Error, TEXT("%s is in the root set and cannot be marked as garbage"), *GetFullName());
		return;
	}
	Item->Flags |= EInternalObjectFlags::Garbage;
	// Repeats the slot's mark in the object's own flags. The two must change together, as
	// ClearGarbage does.
	SetFlags(RF_MirroredGarbage);
}

void UObject::ClearGarbage()
{
	if (FObjectItem* Item = FindItem(this))
	{
		Item->Flags &= ~EInternalObjectFlags::Garbage;
	}
	ClearFlags(RF_MirroredGarbage);
}

// Tells only whether the object is registered and has a class. Garbage still passes, unlike in
// IsValid.
bool UObject::IsValidLowLevel() const
{
	return FindItem(this) != nullptr && ClassPrivate != nullptr;
}

bool UObject::IsValidLowLevelFast(bool) const
{
	return IsValidLowLevel();
}

void UObject::PostInitProperties()
{
}

void UObject::BeginDestroy()
{
}

void UObject::FinishDestroy()
{
}

bool UObject::ConditionalBeginDestroy()
{
	if (HasAnyFlags(RF_BeginDestroyed))
	{
		return false;
	}
	// Set before the virtual call, so a nested or later call returns false and BeginDestroy runs
	// once. Weak pointers and construction also read this flag to recognise a dying object.
	SetFlags(RF_BeginDestroyed);
	BeginDestroy();
	return true;
}

bool UObject::ConditionalFinishDestroy()
{
	if (HasAnyFlags(RF_FinishDestroyed))
	{
		return false;
	}
	SetFlags(RF_FinishDestroyed);
	FinishDestroy();
	return true;
}

bool UObject::Modify(bool)
{
	return false;
}

// A null name asks for a fresh unique one, and a null outer keeps the present one.
bool UObject::Rename(const TCHAR* InName, UObject* NewOuter, ERenameFlags Flags)
{
	UObject* TargetOuter = NewOuter ? NewOuter : OuterPrivate;
	FName TargetName = InName ? FName(InName) : MakeUniqueObjectName(TargetOuter, ClassPrivate);
	// Garbage objects hold on to their names here, so a rename onto one fails. Finding this very
	// object is fine: the name and outer stay as they are.
	UObject* Existing = FindObjectInOuter(TargetOuter, TargetName, true);
	if (Existing && Existing != this)
	{
		return false;
	}
	// Comes after the collision check, so a test gives the same answer as the real rename. With a
	// null name it still uses up a number of the class's counter.
	if ((Flags & REN_Test) != 0)
	{
		return true;
	}
	RenameObject(this, TargetName, TargetOuter);
	return true;
}

UObject* UObject::GetArchetype() const
{
	if (!ClassPrivate)
	{
		return nullptr;
	}
	if (HasAnyFlags(RF_ClassDefaultObject))
	{
		// A default object is modelled on the super class's default object, so the chain ends at
		// the class without a super class. Other objects use their own class's default.
		UClass* Super = ClassPrivate->GetSuperClass();
		return Super ? Super->GetDefaultObject() : nullptr;
	}
	return ClassPrivate->GetDefaultObject();
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	if (!Function)
	{
		UE_LOG(LogUObject, Error, TEXT("ProcessEvent on %s without a function"), *GetFullName());
		return;
	}
	UClass* Owner = Function->GetOwnerClass();
	// Static functions may run on any object, so only the others need an object of the owning
	// class.
	if (Owner && !Function->HasAnyFunctionFlags(FUNC_Static) && !IsA(Owner))
	{
		// A thunk would treat this object as one of the owner's class.
		UE_LOG(LogUObject, Error, TEXT("%s cannot run %s: it is no %s"), *GetFullName(), *Function->GetName(), *Owner->GetName());
		return;
	}
	if (Function->ParmsSize > 0 && Function->NumParms > 0 && Parms == nullptr)
	{
		UE_LOG(LogUObject, Error, TEXT("ProcessEvent of %s on %s without a parameter block"), *Function->GetName(), *GetFullName());
		return;
	}
	// A script body takes precedence: when there is one, the native function is not called.
	if (Function->ScriptBody)
	{
		Function->ScriptBody(this, Parms);
		return;
	}
	if (!Function->GetNativeFunc())
	{
		return; // an implementable event without a Blueprint body does nothing
	}
	FFrame Stack(this, Function, Parms, nullptr, Function->ChildProperties);
	// The return value lives inside the parameter block; with an offset of 8 it is written at
	// Parms + 8. MAX_uint16 stands for no return value, and then the thunk gets null.
	uint8* ReturnValue = Function->ReturnValueOffset != MAX_uint16 && Parms ? static_cast<uint8*>(Parms) + Function->ReturnValueOffset : nullptr;
	Function->Invoke(this, Stack, ReturnValue);
}

UFunction* UObject::FindFunction(FName InName) const
{
	return ClassPrivate ? ClassPrivate->FindFunctionByName(InName) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Function = FindFunction(InName);
	checkf(Function != nullptr, TEXT("Failed to find function %s in %s"), *InName.ToString(), *GetFullName());
	return Function;
}

UObject* UObject::CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient)
{
	UClass* Class = ClassToCreateByDefault ? ClassToCreateByDefault : ReturnType;
	// The override class must derive from the declared type, because the caller treats the result
	// as that type. An optional subobject fails silently, a required one with an error.
	if (!Class || (ReturnType && !Class->IsChildOf(ReturnType)))
	{
		UE_CLOG(bIsRequired, LogUObject, Error, TEXT("Cannot make the default subobject %s of %s"), *SubobjectName.ToString(), *GetFullName());
		return nullptr;
	}
	// Only public and transient pass from the owner. Its other flags, such as the default object
	// mark, must not reach the subobject.
	EObjectFlags Flags = RF_DefaultSubObject | (ObjectFlags & (RF_Public | RF_Transient));
	if (IsTemplate())
	{
		Flags |= RF_ArchetypeObject | RF_Public;
	}
	if (bIsTransient)
	{
		Flags |= RF_Transient;
	}
	FStaticConstructObjectParameters Params(Class);
	Params.Outer = this;
	Params.Name = SubobjectName;
	Params.SetFlags = Flags;
	// If the owner is being rebuilt in place, its earlier subobject of this name is still found
	// under the same outer address and, given the same class, is rebuilt in place as well.
	return StaticConstructObject_Internal(Params);
}

// False for null, garbage and unreachable objects. Like FindItem it reads the object, so it cannot
// test a pointer to freed memory.
bool IsValid(const UObject* Test)
{
	if (!Test)
	{
		return false;
	}
	const FObjectItem* Item = FindItem(Test);
	return Item && (Item->Flags & (EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable)) == EInternalObjectFlags::None;
}

// ---------------------------------------------------------------------------------------------
// Construction and lookup

FObjectInitializer::FObjectInitializer()
{
	FObjectState& State = FObjectState::Get();
	// Takes the object whose constructor is running, the innermost one if they are nested, or null
	// outside of construction.
	Obj = State.PendingConstructions.empty() ? nullptr : State.PendingConstructions.back().Memory;
}

UClass* FObjectInitializer::GetClass() const
{
	return Obj ? Obj->GetClass() : nullptr;
}

UObject* FObjectInitializer::GetArchetype() const
{
	// Null for a default object, unlike UObject::GetArchetype, which goes on to the super class's
	// default.
	return Obj && !Obj->HasAnyFlags(RF_ClassDefaultObject) && Obj->GetClass() ? Obj->GetClass()->GetDefaultObject(false) : nullptr;
}

const FObjectInitializer& FObjectInitializer::Get()
{
	static thread_local FObjectInitializer Current(nullptr);
	// Refreshed on each call, since the object under construction changes. The returned reference
	// is shared by the thread, so a later Get during a nested construction changes what it refers
	// to.
	Current = FObjectInitializer();
	return Current;
}

UObject* FObjectInitializer::CreateDefaultSubobject(UObject* Outer, FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault, bool bIsRequired,
	bool bIsTransient) const
{
	UObject* Owner = Outer ? Outer : Obj;
	return Owner ? Owner->CreateDefaultSubobject(SubobjectName, ReturnType, ClassToCreateByDefault, bIsRequired, bIsTransient) : nullptr;
}

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	UClass* MutableClass = const_cast<UClass*>(Class);
	// The plain name drops a numeric suffix, so a base of Foo_7 yields Foo_N and not Foo_7_N.
	const FString Base = BaseName.IsNone() ? (Class ? Class->GetName() : FString(TEXT("Object"))) : BaseName.GetPlainNameString();
	while (true)
	{
		// The counter belongs to the class, not to the base name or the outer. With the counter at
		// 3 and Foo_3 taken in this outer, the loop returns Foo_4 and leaves the counter at 5.
		const int32 Number = MutableClass ? MutableClass->ClassUnique++ : 0;
		FName Candidate(*FString::Printf(TEXT("%s_%d"), *Base, Number));
		// Garbage objects still occupy their names, so they are included.
		if (!FindObjectInOuter(Outer, Candidate, true))
		{
			return Candidate;
		}
	}
}

// The checked way to make an object. A failed check logs an error and returns null before any
// memory is taken or an existing object is changed.
UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	EnsureIntrinsicClasses();
	UClass* Class = const_cast<UClass*>(Params.Class);
	if (!Class)
	{
		UE_LOG(LogUObject, Error, TEXT("NewObject without a class"));
		return nullptr;
	}
	const bool bDefaultObject = (Params.SetFlags & RF_ClassDefaultObject) != 0;
	// Abstract classes still need a default object, so that one is let through.
	if (!bDefaultObject && Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogUObject, Error, TEXT("Cannot make an object of %s: the class is abstract"), *Class->GetPathName());
		return nullptr;
	}
	if (!Class->ClassConstructor)
	{
		UE_LOG(LogUObject, Error, TEXT("Cannot make an object of %s: the class has no constructor"), *Class->GetPathName());
		return nullptr;
	}
	UObject* Outer = Params.Outer;
	// Only packages may be top-level; anything else without an outer goes into the transient
	// package.
	if (!Outer && !Class->IsChildOf(UPackage::StaticClass()))
	{
		Outer = GetTransientPackage();
	}
	if (!bDefaultObject && Class->ClassWithin && Outer && !Outer->IsA(Class->ClassWithin))
	{
		UE_LOG(LogUObject, Error, TEXT("An object of %s must be inside a %s, not in %s"), *Class->GetName(), *Class->ClassWithin->GetName(), *Outer->GetFullName());
		return nullptr;
	}

	FObjectState& State = FObjectState::Get();
	FName Name = Params.Name;
	FPendingConstruction Pending;
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Outer, Class);
	}
	else if (UObject* Existing = FindObjectInOuter(Outer, Name, true))
	{
		// An object that is garbage or being destroyed cannot be rebuilt. It keeps its memory
		// until it is collected, but moves to a TRASH_ name to free the one wanted here.
		if (!IsValid(Existing) || Existing->HasAnyFlags(RF_BeginDestroyed))
		{
			RenameObject(Existing, MakeUniqueObjectName(Outer, Existing->GetClass(), FName(*(FString(TEXT("TRASH_")) + Name.ToString()))), Outer);
		}
		else if (Existing->GetClass() == Class)
		{
			// The engine makes the object again in the same place; pointers to the old one see the new one.
			FObjectItem* Item = FindItem(Existing);
			// Slot index and alignment must be read, and the hash entry removed by the old name,
			// before the destructor and memset wipe the object.
			Pending.ReuseIndex = FObjectStateAccess::GetIndex(Existing);
			Pending.Alignment = Item->Alignment;
			Pending.Memory = Existing;
			RemoveFromNameHash(Existing);
			Existing->~UObject();
			// The block fits because only an object of exactly this class is rebuilt, and the
			// constructor expects zeroed memory, as in a fresh block.
			std::memset(static_cast<void*>(Existing), 0, static_cast<SIZE_T>(Class->CppSize));
		}
		else
		{
			UE_LOG(LogUObject, Error, TEXT("Cannot make %s of %s in %s: an object of %s has that name"), *Name.ToString(), *Class->GetName(),
				Outer ? *Outer->GetPathName() : TEXT("None"), *Existing->GetClass()->GetName());
			return nullptr;
		}
	}
	// Memory is set already if an existing object is being rebuilt.
	if (!Pending.Memory)
	{
		const SIZE_T Alignment = std::max<SIZE_T>(static_cast<SIZE_T>(Class->CppAlignment), alignof(std::max_align_t));
		Pending.Memory = static_cast<UObject*>(AllocateObjectMemory(static_cast<SIZE_T>(Class->CppSize), Alignment));
		Pending.Alignment = static_cast<int32>(Alignment);
	}
	Pending.Class = Class;
	Pending.Outer = Outer;
	Pending.Name = Name;
	Pending.Flags = Params.SetFlags;

	FUObjectThreadContext& Context = FUObjectThreadContext::Get();
	// Constructors nest when they make subobjects. Putting back the saved value, not false, keeps
	// the flag set for the outer constructor.
	const bool bWasInConstructor = Context.IsInConstructor;
	Context.IsInConstructor = true;
	State.PendingConstructions.push_back(Pending);
	Class->ClassConstructor(FObjectInitializer(Pending.Memory));
	State.PendingConstructions.pop_back();
	Context.IsInConstructor = bWasInConstructor;

	UObject* Object = Pending.Memory;
	// The template must be of this class or one derived from it, or the property list would read
	// at offsets it does not have.
	if (Params.Template && Params.Template->IsA(Class))
	{
		for (FProperty* Property = Class->PropertyLink; Property; Property = Property->PropertyLinkNext)
		{
			// Transient properties keep what the constructor gave them unless the caller asks for
			// them.
			if (!Property->HasAnyPropertyFlags(CPF_Transient) || Params.bCopyTransientsFromClassDefaults)
			{
				Property->CopyCompleteValue_InContainer(Object, Params.Template);
			}
		}
	}
	// Follows the template copy, which would otherwise overwrite what is set here.
	// PostInitProperties comes last and sees the values of both steps.
	InitializeConfig(Object);
	Object->PostInitProperties();
	return Object;
}

UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* DestOuter, const FName DestName, EObjectFlags FlagMask)
{
	if (!SourceObject)
	{
		return nullptr;
	}
	FStaticConstructObjectParameters Params(SourceObject->GetClass());
	Params.Outer = DestOuter;
	Params.Name = DestName;
	// These flags describe the source's own role and life. Copied over, they would make the
	// duplicate the class default or a root, or keep its BeginDestroy and FinishDestroy from
	// running.
	Params.SetFlags = SourceObject->GetFlags() & FlagMask & ~(RF_ClassDefaultObject | RF_MarkAsRootSet | RF_BeginDestroyed | RF_FinishDestroyed);
	Params.Template = const_cast<UObject*>(SourceObject);
	return StaticConstructObject_Internal(Params);
}

// Takes one name, not a path, and looks only directly in InOuter; null means top-level objects. If
// the object found fails the flag or class filter, no other is tried.
UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass, EObjectFlags ExclusiveFlags, EInternalObjectFlags ExclusiveInternalFlags)
{
	// Native types that are queued but not yet registered could not be found otherwise.
	ProcessNewlyLoadedUObjects();
	UObject* Found = FindObjectInOuter(InOuter, InName, false);
	if (!Found || Found->HasAnyFlags(ExclusiveFlags) || Found->HasAnyInternalFlags(ExclusiveInternalFlags))
	{
		return nullptr;
	}
	if (Class && !(ExactClass ? Found->GetClass() == Class : Found->IsA(Class)))
	{
		return nullptr;
	}
	return Found;
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass)
{
	ProcessNewlyLoadedUObjects();
	if (!Name)
	{
		return nullptr;
	}
	// The path is relative to InOuter. The view stays valid because Name outlives this call.
	const FStringView Path = NormalizeObjectPathView(Name);
	UObject* Found = Path.IsEmpty() ? nullptr : ResolveRelativeView(InOuter, Path);
	// The walk accepts garbage objects, so the last one is checked here.
	if (!Found || !IsValid(Found))
	{
		return nullptr;
	}
	if (Class && !(ExactClass ? Found->GetClass() == Class : Found->IsA(Class)))
	{
		return nullptr;
	}
	return Found;
}

UObject* StaticFindFirstObject(UClass* Class, const TCHAR* Name, EFindFirstObjectOptions Options, ELogVerbosity::Type, const TCHAR*)
{
	ProcessNewlyLoadedUObjects();
	if (!Name)
	{
		return nullptr;
	}
	const FString Text = NormalizeObjectPath(Name);
	const bool bExact = (Options & EFindFirstObjectOptions::ExactClass) != EFindFirstObjectOptions::None;
	// A leading slash marks a full path. Anything else is taken as a short name and searched for
	// under all outers.
	if (Text.StartsWith(TEXT("/")))
	{
		return StaticFindObject(Class, nullptr, *Text, bExact);
	}
	FName ShortName(*Text, FNAME_Find);
	if (ShortName.IsNone())
	{
		return nullptr;
	}
	const bool bNativeFirst = (Options & EFindFirstObjectOptions::NativeFirst) != EFindFirstObjectOptions::None;
	FObjectState& State = FObjectState::Get();
	UObject* Best = nullptr;
	int32 BestRank = 0;
	auto Range = State.NameHash.equal_range(NameKey(ShortName));
	for (auto It = Range.first; It != Range.second; ++It)
	{
		UObject* Object = It->second;
		FObjectItem* Item = FindItem(Object);
		if (!Item || !IsLive(*Item, false) || Object->GetFName() != ShortName)
		{
			continue;
		}
		if (Class && !(bExact ? Object->GetClass() == Class : Object->IsA(Class)))
		{
			continue;
		}
		// The first made wins; with NativeFirst, registered types come before everything else.
		const bool bNative = (Item->Flags & EInternalObjectFlags::Native) != EInternalObjectFlags::None;
		// Without NativeFirst the rank is the serial number. With it, a native object of serial
		// 500 ranks 500 and another of serial 3 ranks 1073741827, so the native one wins. This
		// holds while serial numbers stay below 1 << 30.
		const int32 Rank = (bNativeFirst && !bNative ? 1 << 30 : 0) + Item->SerialNumber;
		if (!Best || Rank < BestRank)
		{
			Best = Object;
			BestRank = Rank;
		}
	}
	return Best;
}

// Tries memory first, then the completed path, and last a registered asset. Each try goes through
// StaticFindObject, so the class filter holds for all of them.
UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR*, uint32 LoadFlags, void*, bool, const void*)
{
	if (!Name)
	{
		return nullptr;
	}
	if (UObject* Found = StaticFindObject(Class, InOuter, Name))
	{
		return Found;
	}
	FString Path = NormalizeObjectPath(Name);
	if (InOuter)
	{
		// From here on the path is absolute, so the later lookups pass a null outer.
		Path = InOuter->GetPathName() + TEXT(".") + Path;
	}
	// "/Game/Folder/Asset" names the object of the same name inside the package.
	int32 LastSlash = INDEX_NONE;
	if (!Path.Contains(TEXT(".")) && Path.FindLastChar(TCHAR('/'), LastSlash))
	{
		// For /Game/Folder/Asset the last slash is at 12, so Mid(13) gives Asset and the path
		// becomes /Game/Folder/Asset.Asset.
		Path = Path + TEXT(".") + Path.Mid(LastSlash + 1);
		if (UObject* Found = StaticFindObject(Class, nullptr, *Path))
		{
			return Found;
		}
	}
	if (TryLoadRegisteredAsset(Path))
	{
		// Success of the load alone is not enough: the object must now be found under this path
		// and be of the class asked for.
		if (UObject* Found = StaticFindObject(Class, nullptr, *Path))
		{
			return Found;
		}
	}
	UE_CLOG((LoadFlags & (LOAD_NoWarn | LOAD_Quiet)) == 0, LogUObject, Warning, TEXT("Failed to load '%s': no such object%s%s"), *Path,
		Class ? TEXT(" of class ") : TEXT(""), Class ? *Class->GetName() : TEXT(""));
	return nullptr;
}

UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags, void* Sandbox)
{
	UClass* Class = Cast<UClass>(StaticLoadObject(UClass::StaticClass(), InOuter, Name, Filename, LoadFlags, Sandbox));
	// A null BaseClass accepts any class.
	if (Class && BaseClass && !Class->IsChildOf(BaseClass))
	{
		UE_LOG(LogUObject, Warning, TEXT("'%s' is not a child class of '%s'"), *Class->GetPathName(), *BaseClass->GetPathName());
		return nullptr;
	}
	return Class;
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	EnsureIntrinsicClasses();
	// A null or empty name gives a new package with a numbered /Temp/Untitled name.
	FName Name = PackageName && *PackageName ? FName(PackageName) : MakeUniqueObjectName(nullptr, UPackage::StaticClass(), FName(TEXT("/Temp/Untitled")));
	// Returns a live package of this name instead of making a second one. A garbage one is passed
	// over here, and the construction below then renames it out of the way.
	if (UObject* Existing = FindObjectInOuter(nullptr, Name, false))
	{
		if (UPackage* Package = Cast<UPackage>(Existing))
		{
			return Package;
		}
	}
	FStaticConstructObjectParameters Params(UPackage::StaticClass());
	Params.Name = Name;
	Params.SetFlags = RF_Public;
	return static_cast<UPackage*>(StaticConstructObject_Internal(Params));
}

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	return Cast<UPackage>(StaticFindObject(UPackage::StaticClass(), InOuter, PackageName));
}

void ProcessNewlyLoadedUObjects(FName, bool)
{
	static bool bProcessing = false;
	// The getters called below may look up objects and so end up here again. The nested call
	// returns at once and sees only what is registered so far.
	if (bProcessing)
	{
		return;
	}
	EnsureIntrinsicClasses();
	bProcessing = true;
	std::vector<FModuleTypes>& Pending = PendingModuleTypes();
	while (!Pending.empty())
	{
		std::vector<FModuleTypes> Modules;
		// Taking the list away lets getters queue further modules without disturbing the loop over
		// this batch; the outer loop then picks those up.
		Modules.swap(Pending);
		for (const FModuleTypes& Module : Modules)
		{
			// Made before the getters run, so the module's package is there for its types.
			FindOrCreateScriptPackage(Module.PackageName);
			for (SIZE_T Index = 0; Index < Module.Count; ++Index)
			{
				if (Module.Getters[Index])
				{
					Module.Getters[Index]();
				}
			}
		}
	}
	bProcessing = false;
}

bool IsLoading()
{
	return false;
}

bool IsSavingPackage(UObject*)
{
	return FObjectState::Get().bSavingPackage;
}

bool IsGarbageCollecting()
{
	const FObjectState& State = FObjectState::Get();
	// Either flag is enough; CollectGarbage in this file sets only the first.
	return State.bCollectingGarbage || State.bForcedGarbageCollecting;
}

FCoreUObjectDelegates::FPreLoadMapWithContextDelegate FCoreUObjectDelegates::PreLoadMapWithContext;
FCoreUObjectDelegates::FPostLoadMapDelegate FCoreUObjectDelegates::PostLoadMapWithWorld;

FCoreUObjectDelegates::FSimpleMulticastDelegate& FCoreUObjectDelegates::GetPreGarbageCollectDelegate()
{
	static FSimpleMulticastDelegate Delegate;
	return Delegate;
}

FCoreUObjectDelegates::FSimpleMulticastDelegate& FCoreUObjectDelegates::GetPostGarbageCollect()
{
	static FSimpleMulticastDelegate Delegate;
	return Delegate;
}

FUObjectThreadContext& FUObjectThreadContext::Get()
{
	static thread_local FUObjectThreadContext Context;
	return Context;
}

// ---------------------------------------------------------------------------------------------
// Iteration

namespace
{
	// Live objects in creation order.
	template <typename PredicateType>
	void CollectObjects(TArray<UObject*>& Results, PredicateType&& Predicate)
	{
		// Runs before the walk over the slots, as it may create objects. The predicate must not,
		// because pointers to slots are kept until the results are copied.
		ProcessNewlyLoadedUObjects();
		FObjectState& State = FObjectState::Get();
		std::vector<const FObjectItem*> Found;
		for (const FObjectItem& Item : State.Items)
		{
			if (IsLive(Item, false) && !Item.Object->HasAnyFlags(RF_BeginDestroyed) && Predicate(Item))
			{
				Found.push_back(&Item);
			}
		}
		// Slots are reused, so slot 2 may hold a younger object than slot 5. Serial numbers
		// restore the order of creation.
		std::sort(Found.begin(), Found.end(), [](const FObjectItem* A, const FObjectItem* B) { return A->SerialNumber < B->SerialNumber; });
		for (const FObjectItem* Item : Found)
		{
			// Appends to Results; what the caller had in it stays.
			Results.Add(Item->Object);
		}
	}
}

void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags,
	EInternalObjectFlags ExclusionInternalFlags)
{
	CollectObjects(Results, [&](const FObjectItem& Item) {
		const UObject* Object = Item.Object;
		if (Object->HasAnyFlags(ExcludeFlags) || (Item.Flags & ExclusionInternalFlags) != EInternalObjectFlags::None)
		{
			return false;
		}
		// A null class matches each object that passed the flag filters.
		return !ClassToLookFor || (bIncludeDerivedClasses ? Object->IsA(ClassToLookFor) : Object->GetClass() == ClassToLookFor);
	});
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects, EObjectFlags ExclusionFlags,
	EInternalObjectFlags ExclusionInternalFlags)
{
	CollectObjects(Results, [&](const FObjectItem& Item) {
		const UObject* Object = Item.Object;
		if (Object->HasAnyFlags(ExclusionFlags) || (Item.Flags & ExclusionInternalFlags) != EInternalObjectFlags::None)
		{
			return false;
		}
		// With a null outer, the nested form matches all that passed the filters, since
		// IsIn(nullptr) is true, while the direct form matches only top-level objects.
		return bIncludeNestedObjects ? Object != Outer && Object->IsIn(Outer) : Object->GetOuter() == Outer;
	});
}

UObject* FindObjectWithOuter(const UObject* Outer, const UClass* ClassToLookFor, FName NameToLookFor)
{
	// A given name needs just one hash lookup. Without one, the direct children are gathered in
	// creation order and the oldest that fits the class is returned.
	if (!NameToLookFor.IsNone())
	{
		UObject* Found = FindObjectInOuter(Outer, NameToLookFor, false);
		return Found && (!ClassToLookFor || Found->IsA(ClassToLookFor)) ? Found : nullptr;
	}
	TArray<UObject*> Objects;
	GetObjectsWithOuter(Outer, Objects, false);
	for (UObject* Object : Objects)
	{
		if (!ClassToLookFor || Object->IsA(ClassToLookFor))
		{
			return Object;
		}
	}
	return nullptr;
}

void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive)
{
	TArray<UObject*> Classes;
	GetObjectsOfClass(UClass::StaticClass(), Classes);
	for (UObject* Object : Classes)
	{
		UClass* Class = static_cast<UClass*>(Object);
		// IsChildOf also holds for the class itself, so that one is left out explicitly.
		if (Class != ClassToLookFor && (bRecursive ? Class->IsChildOf(ClassToLookFor) : Class->GetSuperClass() == ClassToLookFor))
		{
			Results.Add(Class);
		}
	}
}

// ---------------------------------------------------------------------------------------------
// Garbage collection

FGCObject::FGCObject()
{
	FObjectState::Get().Referencers.push_back(this);
}

FGCObject::FGCObject(const FGCObject&)
{
	// A copy has its own address and needs its own entry; without it the references held by the
	// copy would not be reported.
	FObjectState::Get().Referencers.push_back(this);
}

FGCObject::~FGCObject()
{
	std::vector<FGCObject*>& Referencers = FObjectState::Get().Referencers;
	Referencers.erase(std::remove(Referencers.begin(), Referencers.end(), this), Referencers.end());
}

namespace
{
	// Marks what is reachable from the roots; references to objects marked as garbage are cleared.
	class FReachabilityCollector final : public FReferenceCollector
	{
	public:
		explicit FReachabilityCollector(std::vector<uint8>& InReachable) : Reachable(InReachable) {}

		void HandleObjectReference(UObject*& Object, const UObject*) override
		{
			if (!Object)
			{
				return;
			}
			FObjectItem* Item = FindItem(Object);
			// Pointers to objects the table does not know are left as they are.
			if (!Item)
			{
				return;
			}
			if ((Item->Flags & EInternalObjectFlags::Garbage) != EInternalObjectFlags::None
				&& (Item->Flags & EInternalObjectFlags::RootSet) == EInternalObjectFlags::None)
			{
				// Object is a reference to the holder's own pointer, so this clears the field
				// itself. Rooted objects are exempt because they survive the collection.
				Object = nullptr;
				return;
			}
			Mark(Object);
		}

		void Mark(UObject* Object)
		{
			const size_t Index = static_cast<size_t>(FObjectStateAccess::GetIndex(Object));
			// Each object is queued only at its first visit, so cycles of references end.
			if (!Reachable[Index])
			{
				Reachable[Index] = 1;
				Pending.push_back(Object);
			}
		}

		// Works through a list instead of recursing, so long chains of references do not use up
		// the call stack. Objects in it are marked but not yet scanned.
		void Drain()
		{
			while (!Pending.empty())
			{
				UObject* Object = Pending.back();
				Pending.pop_back();
				UObject* Outer = Object->GetOuter();
				// An object keeps its outer alive, but not the other way round: an object that
				// only its outer contains, without a reference to it, is collected.
				HandleObjectReference(Outer, Object);
				UClass* Class = Object->GetClass();
				if (Class)
				{
					UObject* ClassObject = Class;
					HandleObjectReference(ClassObject, Object);
					for (FProperty* Property = Class->PropertyLink; Property; Property = Property->PropertyLinkNext)
					{
						if (Property->ContainsObjectReference())
						{
							// A property may be a fixed-size array, and each element can hold
							// references of its own.
							for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
							{
								Property->CollectObjectReferences(Property->ContainerPtrToValuePtr<void>(Object, Index), *this);
							}
						}
					}
					UClass::ClassAddReferencedObjectsType Last = nullptr;
					for (UClass* Current = Class; Current; Current = Current->GetSuperClass())
					{
						// A subclass may carry the same function as its super class. Comparing
						// with the last one called avoids running it twice in a row on the same
						// object.
						if (Current->ClassAddReferencedObjects && Current->ClassAddReferencedObjects != Last)
						{
							Last = Current->ClassAddReferencedObjects;
							Last(Object, *this);
						}
					}
				}
			}
		}

	private:
		std::vector<uint8>& Reachable;
		std::vector<UObject*> Pending;
	};
}

void CollectGarbage(EObjectFlags KeepFlags, bool)
{
	FObjectState& State = FObjectState::Get();
	// A call made from a destroy function during a collection returns without doing anything.
	if (State.bCollectingGarbage)
	{
		return;
	}
	FCoreUObjectDelegates::GetPreGarbageCollectDelegate().Broadcast();
	State.bCollectingGarbage = true;

	// One byte for each slot that exists now. Nothing may create objects during marking, since a
	// new slot would have no entry here.
	std::vector<uint8> Reachable(State.Items.size(), 0);
	FReachabilityCollector Collector(Reachable);
	for (const FObjectItem& Item : State.Items)
	{
		if (!Item.Object)
		{
			continue;
		}
		const bool bRoot = (Item.Flags & (EInternalObjectFlags::RootSet | EInternalObjectFlags::Native)) != EInternalObjectFlags::None;
		const bool bGarbage = (Item.Flags & EInternalObjectFlags::Garbage) != EInternalObjectFlags::None;
		const bool bKept = Item.Object->HasAnyFlags(RF_ClassDefaultObject) || (KeepFlags != RF_NoFlags && Item.Object->HasAnyFlags(KeepFlags));
		// Rooted and native objects are kept even when marked as garbage. Default objects and
		// those matching KeepFlags start the marking only if they are not garbage.
		if (bRoot || (bKept && !bGarbage))
		{
			Collector.Mark(Item.Object);
		}
	}
	// A copy, so that registering another referencer during a call does not invalidate the loop.
	std::vector<FGCObject*> Referencers = State.Referencers;
	for (FGCObject* Referencer : Referencers)
	{
		Referencer->AddReferencedObjects(Collector);
	}
	Collector.Drain();

	std::vector<UObject*> Unreachable;
	for (size_t Index = 0; Index < State.Items.size(); ++Index)
	{
		FObjectItem& Item = State.Items[Index];
		if (Item.Object && !Reachable[Index])
		{
			// The whole set is flagged before the first destroy call, so while these run, lookups
			// and ordinary weak pointers refuse each dying object, not just those already handled.
			Item.Flags |= EInternalObjectFlags::Unreachable;
			Unreachable.push_back(Item.Object);
		}
	}
	for (UObject* Object : Unreachable)
	{
		Object->ConditionalBeginDestroy();
	}
	// A pass of its own, as is the release below: destroy functions may still touch other dying
	// objects, because no memory is freed until all have begun and finished.
	for (UObject* Object : Unreachable)
	{
		Object->ConditionalFinishDestroy();
	}
	for (UObject* Object : Unreachable)
	{
		ReleaseObject(Object);
	}
	// Cleared before the broadcast, so a listener may start another collection.
	State.bCollectingGarbage = false;
	FCoreUObjectDelegates::GetPostGarbageCollect().Broadcast();
}

bool TryCollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	CollectGarbage(KeepFlags, bPerformFullPurge);
	return true;
}

// ---------------------------------------------------------------------------------------------
// Weak pointers

void FWeakObjectPtr::operator=(const UObject* Object)
{
	// A null or unregistered object finds no slot, and the weak pointer is reset.
	const FObjectItem* Item = FindItem(Object);
	if (Item)
	{
		ObjectIndex = FObjectStateAccess::GetIndex(Object);
		ObjectSerialNumber = Item->SerialNumber;
	}
	else
	{
		Reset();
	}
}

UObject* FWeakObjectPtr::Resolve(bool bEvenIfGarbage, bool bEvenIfUnreachable) const
{
	const FObjectItem* Item = FindItemByIndex(ObjectIndex);
	// An emptied slot has no object, and a reused one has another serial number; either way the
	// object meant is gone.
	if (!Item || !Item->Object || Item->SerialNumber != ObjectSerialNumber)
	{
		return nullptr;
	}
	if (!bEvenIfUnreachable && (Item->Flags & EInternalObjectFlags::Unreachable) != EInternalObjectFlags::None)
	{
		return nullptr;
	}
	// An object whose destruction has begun counts as garbage here, even without the slot's
	// garbage mark.
	if (!bEvenIfGarbage && ((Item->Flags & EInternalObjectFlags::Garbage) != EInternalObjectFlags::None || Item->Object->HasAnyFlags(RF_BeginDestroyed)))
	{
		return nullptr;
	}
	return Item->Object;
}

UObject* FWeakObjectPtr::Get() const
{
	return Resolve(false, false);
}

UObject* FWeakObjectPtr::Get(bool bEvenIfGarbage) const
{
	return Resolve(bEvenIfGarbage, false);
}

UObject* FWeakObjectPtr::GetEvenIfUnreachable() const
{
	return Resolve(true, true);
}

bool FWeakObjectPtr::IsValid(bool bEvenIfGarbage, bool) const
{
	return Resolve(bEvenIfGarbage, false) != nullptr;
}

bool FWeakObjectPtr::IsStale(bool bIncludingGarbage, bool) const
{
	// A pointer that was never set is not stale. The argument is inverted: for a garbage object,
	// IsStale(true) resolves without garbage, gets null and returns true, while IsStale(false)
	// still finds the object and returns false.
	return ObjectIndex != INDEX_NONE && Resolve(!bIncludingGarbage, false) == nullptr;
}
