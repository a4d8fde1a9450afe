// Mirrors the engine's UObject/Field.h: FFieldClass, FFieldVariant, TClass::StaticClass, FField, CastField, CastFieldChecked.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "Templates/Casts.h"

// Gives reflected properties a run-time type system separate from the one for UObject. A field
// points to an FFieldClass, and casts and IsA tests follow that class's chain of super classes
// instead of C++ RTTI. Ownership is held as an FFieldVariant, so a property can belong to a struct
// or sit inside another property, such as the element of an array. The class objects come from the
// StaticClass functions, and their addresses serve as the identity of a field kind.
class UObject;
class UStruct;
class UClass;
class FField;

// The class of a property kind (FIntProperty, FStructProperty...), for CastField and IsA.
class COREUOBJECT_API FFieldClass
{
public:
	FFieldClass(const TCHAR* InCPPName, FFieldClass* InSuperClass);

	FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	FFieldClass* GetSuperClass() const { return SuperClass; }
	bool IsChildOf(const FFieldClass* InClass) const;

private:
	FName Name;
	FFieldClass* SuperClass;
};

// The owner of a field: the struct that declares it, or the container property it is the element of.
class COREUOBJECT_API FFieldVariant
{
public:
	FFieldVariant() = default;
	// Both converting constructors are implicit, so an owner can be passed as a plain pointer.
	// They cast const away because the accessors hand out mutable pointers. A null pointer gives a
	// variant for which IsValid is false.
	FFieldVariant(const UObject* InObject) : Object(const_cast<UObject*>(InObject)) {}
	FFieldVariant(const FField* InField) : Field(const_cast<FField*>(InField)) {}

	bool IsUObject() const { return Object != nullptr; }
	bool IsValid() const { return Object != nullptr || Field != nullptr; }
	UObject* ToUObject() const { return Object; }
	FField* ToField() const { return Field; }
	explicit operator bool() const { return IsValid(); }

private:
	UObject* Object = nullptr;
	FField* Field = nullptr;
};

#define DECLARE_FIELD(TClass, TSuperClass, TStaticFlags) \
public:                                                  \
	typedef TSuperClass Super;                           \
	typedef TClass ThisClass;                            \
	static FFieldClass* StaticClass();

// The function-local static is built on the first call, and its initializer calls the super's
// StaticClass first. The chain is therefore ready base first, whatever the order of static
// initialization across modules. TClass needs the Super typedef from DECLARE_FIELD.
#define IMPLEMENT_FIELD(TClass)                                                   \
	FFieldClass* TClass::StaticClass()                                            \
	{                                                                             \
		static FFieldClass Class(TEXT(#TClass), TClass::Super::StaticClass());    \
		return &Class;                                                            \
	}

// A field that is not an object: properties of structs, classes and functions.
class COREUOBJECT_API FField
{
public:
	typedef FField ThisClass;
	static FFieldClass* StaticClass();

	FField(FFieldClass* InClass, FFieldVariant InOwner, const FName& InName, EObjectFlags InFlags);
	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;
	virtual ~FField() = default;

	FFieldClass* GetClass() const { return ClassPrivate; }
	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	FString GetAuthoredName() const { return GetName(); }
	EObjectFlags GetFlags() const { return FlagsPrivate; }
	bool IsA(const FFieldClass* FieldType) const { return ClassPrivate->IsChildOf(FieldType); }
	template <typename T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}

	FFieldVariant GetOwnerVariant() const { return Owner; }
	UObject* GetOwnerUObject() const;
	UStruct* GetOwnerStruct() const;
	UClass* GetOwnerClass() const;
	template <typename T>
	T* GetOwner() const
	{
		// Looks at the immediate owner only and picks the half of the variant that T can live in.
		// For the inner property of an array, GetOwner<FArrayProperty>() gives the array, while
		// GetOwner<UStruct>() gives null because the object half is empty.
		if constexpr (std::is_base_of_v<FField, T>)
		{
			FField* Field = Owner.ToField();
			return Field && Field->IsA<T>() ? static_cast<T*>(Field) : nullptr;
		}
		else
		{
			return Cast<T>(Owner.ToUObject());
		}
	}
	FString GetPathName() const;
	FString GetFullName() const;

	FField* Next = nullptr;

protected:
	FFieldClass* ClassPrivate;
	FFieldVariant Owner;
	FName NamePrivate;
	EObjectFlags FlagsPrivate;
};

// A null Src or a field of another kind gives null, so callers can test the result alone.
template <typename FieldType>
FieldType* CastField(FField* Src)
{
	return Src && Src->IsA<FieldType>() ? static_cast<FieldType*>(Src) : nullptr;
}
template <typename FieldType>
const FieldType* CastField(const FField* Src)
{
	return Src && Src->IsA<FieldType>() ? static_cast<const FieldType*>(Src) : nullptr;
}
// Null input fails the check as well as a wrong kind. Where checks are compiled out, the null
// result reaches the caller.
template <typename FieldType>
FieldType* CastFieldChecked(FField* Src)
{
	FieldType* Result = CastField<FieldType>(Src);
	check(Result != nullptr);
	return Result;
}
template <typename FieldType>
const FieldType* CastFieldChecked(const FField* Src)
{
	const FieldType* Result = CastField<FieldType>(Src);
	check(Result != nullptr);
	return Result;
}
