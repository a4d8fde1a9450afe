/*
 * Implements single and multicast script delegates, which hold a weak object reference and a
 * function name and look the function up by that name at each call. A bind only stores the pair;
 * running it resolves the object, finds its UFunction and passes the raw parameter block to
 * ProcessEvent. The multicast form keeps an ordered list of such pairs and drops dead ones when
 * bindings are added or removed. Two helpers at the top turn macro text into a function name and
 * check a binding against a delegate's signature.
 */
#include "UObject/ScriptDelegates.h"

#include "ObjectState.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

using namespace UE::CoreUObject::Private;

namespace UE::Delegates::Private
{
	// Reduces macro text to the bare function name: "&AMyActor::OnHit" finds the last "::" at
	// index 9, and Mid(11) leaves "OnHit".
	FName GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName)
	{
		FString Name(InMacroFunctionName);
		Name.TrimStartAndEndInline();
		const int32 Scope = Name.Find(TEXT("::"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		if (Scope != INDEX_NONE)
		{
			Name = Name.Mid(Scope + 2);
		}
		// Still needed when the text has no scope, as in "&OnHit".
		Name.RemoveFromStart(TEXT("&"));
		// Trims again because blanks may have followed the "::" or the "&".
		Name.TrimStartAndEndInline();
		return FName(*Name);
	}

	// Returns false only for a named function that is missing or has other parameters, and logs
	// the reason. A null Signature skips the parameter check, so any reflected function of that
	// name passes.
	bool CanBindToSignature(const UObject* Object, FName FunctionName, const UFunction* Signature)
	{
		if (!Object || FunctionName.IsNone())
		{
			return true; // an empty binding is dropped from lists and calls nothing
		}
		const UFunction* Function = Object->FindFunction(FunctionName);
		if (!Function)
		{
			UE_LOG(LogUObject, Error, TEXT("Cannot bind %s.%s: the class has no reflected function of that name (a UFUNCTION is needed)"),
				*Object->GetName(), *FunctionName.ToString());
			return false;
		}
		if (Signature && !Function->IsSignatureCompatibleWith(Signature))
		{
			UE_LOG(LogUObject, Error, TEXT("Cannot bind %s.%s to %s: its parameters differ from the delegate's"), *Object->GetName(), *FunctionName.ToString(),
				*Signature->GetName());
			return false;
		}
		return true;
	}
}

// Nothing is checked here: a wrong name is stored as it is and only shows in IsBound or when the
// delegate runs.
void FScriptDelegate::BindUFunction(UObject* InObject, const FName& InFunctionName)
{
	Object = InObject;
	FunctionName = InFunctionName;
}

// Looks the function up as well, so a live object without a function of that name counts as not
// bound.
bool FScriptDelegate::IsBound() const
{
	const UObject* Target = Object.Get();
	return Target && !FunctionName.IsNone() && Target->FindFunction(FunctionName) != nullptr;
}

// The null test matters: a binding whose object is gone resolves to null and would otherwise match
// a null argument.
bool FScriptDelegate::IsBoundToObject(const void* InUserObject) const
{
	return InUserObject && Object.Get() == InUserObject;
}

bool FScriptDelegate::IsBoundToObjectEvenIfUnreachable(const void* InUserObject) const
{
	return InUserObject && Object.GetEvenIfUnreachable() == InUserObject;
}

// Tells the multicast list which entries it may drop. The function lookup is left out, so an entry
// naming a missing function stays in the list.
bool FScriptDelegate::IsCompactable() const
{
	return FunctionName.IsNone() || !Object.Get(true);
}

void FScriptDelegate::Unbind()
{
	Object.Reset();
	FunctionName = FName();
}

UObject* FScriptDelegate::GetUObject()
{
	return Object.Get();
}

const UObject* FScriptDelegate::GetUObject() const
{
	return Object.Get();
}

UObject* FScriptDelegate::GetUObjectEvenIfUnreachable() const
{
	return Object.GetEvenIfUnreachable();
}

bool FScriptDelegate::operator==(const FScriptDelegate& Other) const
{
	return Object == Other.Object && FunctionName == Other.FunctionName;
}

FString FScriptDelegate::Describe() const
{
	const UObject* Target = Object.Get();
	return Target ? Target->GetPathName() + TEXT(".") + FunctionName.ToString() : FString(TEXT("<Unbound>"));
}

// Parameters must have the layout of the bound function's parameter block, since it is handed on
// untyped. On an unbound delegate or a missing function this logs an error and returns with the
// block untouched.
void FScriptDelegate::Invoke(void* Parameters) const
{
	UObject* Target = Object.Get();
	if (!Target || FunctionName.IsNone())
	{
		UE_LOG(LogUObject, Error, TEXT("A dynamic delegate that is not bound was executed (%s)"), *FunctionName.ToString());
		return;
	}
	UFunction* Function = Target->FindFunction(FunctionName);
	if (!Function)
	{
		UE_LOG(LogUObject, Error, TEXT("A dynamic delegate names %s, which %s does not have"), *FunctionName.ToString(), *Target->GetFullName());
		return;
	}
	Target->ProcessEvent(Function, Parameters);
}

bool FMulticastScriptDelegate::Contains(const FScriptDelegate& InDelegate) const
{
	return InvocationList.Contains(InDelegate);
}

// Matches by identity even if the object is already unreachable; a null InObject matches nothing.
bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (Delegate.GetFunctionName() == InFunctionName && Delegate.IsBoundToObjectEvenIfUnreachable(InObject))
		{
			return true;
		}
	}
	return false;
}

// Duplicates are kept, so a binding added twice runs twice. Compaction comes before the append, so
// an empty binding added here stays until the next compaction.
void FMulticastScriptDelegate::Add(const FScriptDelegate& InDelegate)
{
	CompactInvocationList();
	InvocationList.Add(InDelegate);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& InDelegate)
{
	CompactInvocationList();
	if (!InvocationList.Contains(InDelegate))
	{
		InvocationList.Add(InDelegate);
	}
}

// Removes one match at most and keeps the order of the rest; of two equal bindings the later one
// survives.
void FMulticastScriptDelegate::RemoveFirst(const UObject* InObject, FName InFunctionName)
{
	for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
	{
		const FScriptDelegate& Delegate = InvocationList[Index];
		if (Delegate.GetFunctionName() == InFunctionName && Delegate.IsBoundToObjectEvenIfUnreachable(InObject))
		{
			// Delegate refers into the array and must not be used after this removal.
			InvocationList.RemoveAt(Index);
			return;
		}
	}
}

void FMulticastScriptDelegate::Remove(const FScriptDelegate& InDelegate)
{
	// If the object is already gone this passes null and matches nothing; the compaction below
	// then drops the dead entry.
	RemoveFirst(InDelegate.GetUObjectEvenIfUnreachable(), InDelegate.GetFunctionName());
	CompactInvocationList();
}

void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	RemoveFirst(InObject, InFunctionName);
	CompactInvocationList();
}

// Drops the object's bindings and the dead entries in a single pass. With a null Object it only
// compacts.
void FMulticastScriptDelegate::RemoveAll(const UObject* Object)
{
	InvocationList.RemoveAll([Object](const FScriptDelegate& Delegate) { return Delegate.IsBoundToObjectEvenIfUnreachable(Object) || Delegate.IsCompactable(); });
}

// An object appears once per binding, so it can be listed several times.
TArray<UObject*> FMulticastScriptDelegate::GetAllObjects() const
{
	TArray<UObject*> Objects;
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (UObject* Object = const_cast<UObject*>(Delegate.GetUObject()))
		{
			Objects.Add(Object);
		}
	}
	return Objects;
}

TArray<UObject*> FMulticastScriptDelegate::GetAllObjectsEvenIfUnreachable() const
{
	TArray<UObject*> Objects;
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (UObject* Object = Delegate.GetUObjectEvenIfUnreachable())
		{
			Objects.Add(Object);
		}
	}
	return Objects;
}

// Order counts: the same bindings added in a different order compare unequal.
bool FMulticastScriptDelegate::operator==(const FMulticastScriptDelegate& Other) const
{
	if (InvocationList.Num() != Other.InvocationList.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
	{
		if (InvocationList[Index] != Other.InvocationList[Index])
		{
			return false;
		}
	}
	return true;
}

// Const because it changes only the stored list, not which live bindings there are.
void FMulticastScriptDelegate::CompactInvocationList() const
{
	InvocationList.RemoveAll([](const FScriptDelegate& Delegate) { return Delegate.IsCompactable(); });
}

FString FMulticastScriptDelegate::Describe() const
{
	FString Text(TEXT("("));
	for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
	{
		if (Index > 0)
		{
			Text += TEXT(",");
		}
		Text += InvocationList[Index].ToString<UObject>();
	}
	return Text + TEXT(")");
}

void FMulticastScriptDelegate::Broadcast(void* Parameters) const
{
	// A copy: handlers may change the list while it runs.
	const FInvocationList Bindings = InvocationList;
	// A handler added during the broadcast waits for the next one, and one removed during it still
	// runs if its object is alive. All handlers get the same parameter block, so each sees what
	// earlier ones wrote.
	for (const FScriptDelegate& Delegate : Bindings)
	{
		// Resolved just before each call, so an object destroyed by an earlier handler is skipped.
		UObject* Target = const_cast<UObject*>(Delegate.GetUObject());
		if (!Target)
		{
			continue;
		}
		// Unlike a single delegate's Invoke, a missing function is passed over without a log
		// entry.
		if (UFunction* Function = Target->FindFunction(Delegate.GetFunctionName()))
		{
			Target->ProcessEvent(Function, Parameters);
		}
	}
}
