/*
 * Builds the argument memory for a reflected function call and turns properties into text for
 * tests to compare. A parameter block constructs its values in a zeroed buffer, lets callers fill
 * and read them by name, and destroys them when it goes out of scope, so it must outlive the call
 * that uses it. The free functions read a single property of an object or a function's whole
 * signature. Parameter walks stop at the first property without CPF_Parm, so they rely on
 * parameters preceding locals.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"

#include <vector>

// A function's parameter block, made and destroyed as engine code does before ProcessEvent:
// zeroed, aligned, constructed where the type needs it. Parameters are set and read as text.
class FParameterBlock
{
public:
	// The 64 spare bytes leave room for Memory() to move the start forward to an aligned address.
	explicit FParameterBlock(UFunction* InFunction) : Function(InFunction), Storage(static_cast<SIZE_T>(InFunction->ParmsSize) + 64, 0)
	{
		for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			if (!It->HasAnyPropertyFlags(CPF_ZeroConstructor))
			{
				It->InitializeValue_InContainer(Memory());
			}
		}
	}
	~FParameterBlock()
	{
		for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			if (!It->HasAnyPropertyFlags(CPF_NoDestructor))
			{
				It->DestroyValue_InContainer(Memory());
			}
		}
	}
	// A copied buffer would hold bytes of values whose destructors then run twice.
	FParameterBlock(const FParameterBlock&) = delete;
	FParameterBlock& operator=(const FParameterBlock&) = delete;

	void* Memory()
	{
		const SIZE_T Alignment = static_cast<SIZE_T>(FMath::Max(16, Function->GetMinAlignment()));
		const UPTRINT Address = reinterpret_cast<UPTRINT>(Storage.data());
		// Rounds up to the next multiple of a power-of-two alignment: with 16, an address ending
		// in 0x08 moves to 0x10, and one already aligned stays.
		return reinterpret_cast<void*>((Address + Alignment - 1) & ~(UPTRINT(Alignment) - 1));
	}

	FProperty* Find(const TCHAR* Name) const
	{
		for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
		{
			if (It->GetName().Equals(Name, ESearchCase::IgnoreCase))
			{
				return *It;
			}
		}
		return nullptr;
	}

	// False means either that no parameter has this name or that the text could not be parsed for
	// its type.
	bool Set(const TCHAR* Name, const TCHAR* Text)
	{
		FProperty* Property = Find(Name);
		return Property && Property->ImportText_InContainer(Text, Memory(), nullptr, PPF_None) != nullptr;
	}

	// An unknown name gives an empty string, the same result as a parameter whose exported text is
	// empty.
	FString Get(const TCHAR* Name)
	{
		FString Text;
		if (FProperty* Property = Find(Name))
		{
			Property->ExportTextItem_Direct(Text, Property->ContainerPtrToValuePtr<void>(Memory()), nullptr, nullptr, PPF_None);
		}
		return Text;
	}

	// Name must be an existing parameter and T its real C++ type. The reference points into
	// Storage and ends with the block.
	template <class T>
	T& Value(const TCHAR* Name)
	{
		return *Find(Name)->ContainerPtrToValuePtr<T>(Memory());
	}

private:
	UFunction* Function;
	std::vector<uint8> Storage;
};

// A property's value on an object, as ExportText writes it.
inline FString ExportOf(const UObject* Object, const TCHAR* Name)
{
	FProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
	FString Text;
	if (Property)
	{
		Property->ExportTextItem_Direct(Text, Property->ContainerPtrToValuePtr<void>(Object), nullptr, nullptr, PPF_None);
	}
	return Text;
}

// "Name(Param: Type, ...) -> Result", parameters in declaration order with their flags.
inline FString DescribeSignature(const UFunction* Function)
{
	FString Params;
	FString Result = TEXT("void");
	for (TFieldIterator<FProperty> It(Function); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
	{
		FString Extended;
		FString Type = It->GetCPPType(&Extended) + Extended;
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			// The return value goes after the arrow, so it skips the list and its separator.
			Result = Type;
			continue;
		}
		if (!Params.IsEmpty())
		{
			Params += TEXT(", ");
		}
		Params += It->GetName() + TEXT(": ") + Type;
		if (It->HasAnyPropertyFlags(CPF_OutParm))
		{
			Params += It->HasAnyPropertyFlags(CPF_ReferenceParm) ? TEXT(" (ref)") : TEXT(" (out)");
		}
		if (It->HasAnyPropertyFlags(CPF_ConstParm))
		{
			Params += TEXT(" (const)");
		}
	}
	return FString::Printf(TEXT("%s(%s) -> %s"), *Function->GetName(), *Params, *Result);
}
