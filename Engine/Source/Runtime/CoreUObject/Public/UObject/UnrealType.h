// Mirrors the engine's UObject/UnrealType.h: FProperty, TProperty, FBoolProperty, FNumericProperty, TProperty_Numeric, TClass and more.
#pragma once

// Properties: the typed fields of structs, classes and functions, working on raw memory.

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/Field.h"
#include "UObject/ScriptDelegates.h"

// Describes the reflected fields of structs, classes and functions, and reads, writes, compares,
// converts and copies their values through untyped addresses. An FProperty knows where its value
// lies in a container; ContainerPtrToValuePtr turns a container address into a value address,
// which the other methods then work on. Subclasses add what depends on the type, and container
// properties combine inner properties for the elements with a table of functions for the storage.
// The script helpers bind such a property to one container value, while TFieldIterator walks the
// fields of a struct and its bases. The accessors shown cast without checking, so the caller must
// pair each address with the right property.
class FOutputDevice;
class FReferenceCollector;
class UEnum;
class UScriptStruct;

// Describes a field and holds no value itself, so one property serves every instance of its
// struct. Methods with a Container parameter add the offset; the others expect the address of the
// value itself.
class COREUOBJECT_API FProperty : public FField
{
	DECLARE_FIELD(FProperty, FField, CASTCLASS_FProperty)

public:
	// How values of the property's C++ type are made, copied and destroyed.
	struct FValueOps
	{
		// Plain function pointers let one property class serve many C++ types. Construct starts
		// from raw memory and Destruct ends the value's life, so the two must be paired.
		void (*Construct)(void* Dest);
		void (*Destruct)(void* Dest);
		void (*Copy)(void* Dest, const void* Src);
		bool bZeroConstructor;
		bool bNoDestructor;
	};

	FProperty(FFieldClass* InClass, FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
		int32 InElementSize, int32 InAlignment, const FValueOps* InOps);

	// Length of a fixed C array member, 1 for a single value. This is not the element count of a
	// TArray, which belongs to the value.
	int32 ArrayDim = 1;
	int32 ElementSize = 0;
	EPropertyFlags PropertyFlags = CPF_None;
	// Link of a chain separate from the Next pointer, which is the one TFieldIterator follows.
	FProperty* PropertyLinkNext = nullptr;

	// Covers the whole fixed array: an int32 member declared with [4] has ArrayDim 4 and
	// ElementSize 4, so 16 bytes.
	int32 GetSize() const { return ArrayDim * ElementSize; }
	int32 GetElementSize() const { return ElementSize; }
	virtual int32 GetMinAlignment() const { return MinAlignment; }
	int32 GetOffset_ForInternal() const { return Offset_Internal; }
	int32 GetOffset_ForUFunction() const { return Offset_Internal; }
	int32 GetOffset_ForDebug() const { return Offset_Internal; }
	// Moves the place where this property looks in every container, so it must match the real
	// layout before any value is accessed.
	void SetOffset_Internal(int32 NewOffset) { Offset_Internal = NewOffset; }
	const FValueOps* GetValueOps() const { return ValueOps; }

	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	// Adds to the flags already set and removes none. To replace flags, call ClearPropertyFlags
	// first.
	void SetPropertyFlags(EPropertyFlags NewFlags) { PropertyFlags |= NewFlags; }
	void ClearPropertyFlags(EPropertyFlags FlagsToClear) { PropertyFlags &= ~FlagsToClear; }
	// With flags 0b101 and a check for 0b011, this is true because one bit matches, while
	// HasAllPropertyFlags is false. For a check of 0 this gives false and HasAllPropertyFlags
	// gives true.
	bool HasAnyPropertyFlags(EPropertyFlags FlagsToCheck) const { return (PropertyFlags & FlagsToCheck) != 0; }
	bool HasAllPropertyFlags(EPropertyFlags FlagsToCheck) const { return (PropertyFlags & FlagsToCheck) == FlagsToCheck; }

	template <typename ValueType = void>
	ValueType* ContainerPtrToValuePtr(void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		// With offset 16, element size 4 and index 2 the value lies at 16 + 4 * 2 = 24 bytes into
		// the container. The index is not checked against ArrayDim, and the container must be an
		// instance of the struct the offset was made for.
		return reinterpret_cast<ValueType*>(static_cast<uint8*>(ContainerPtr) + Offset_Internal + static_cast<SIZE_T>(ElementSize) * ArrayIndex);
	}
	template <typename ValueType = void>
	const ValueType* ContainerPtrToValuePtr(const void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<const ValueType*>(static_cast<const uint8*>(ContainerPtr) + Offset_Internal + static_cast<SIZE_T>(ElementSize) * ArrayIndex);
	}
	template <typename ValueType = void>
	ValueType* ContainerPtrToValuePtrForDefaults(UStruct*, void* ContainerPtr, int32 ArrayIndex = 0) const
	{
		return ContainerPtrToValuePtr<ValueType>(ContainerPtr, ArrayIndex);
	}

	// The C++ type as the engine names it: "int32", "FString", "UTexture2D*"; containers give
	// "TArray" with their element type in ExtendedTypeText.
	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const = 0;
	virtual FString GetCPPMacroType(FString& ExtendedTypeText) const;
	bool SameType(const FProperty* Other) const;

	// Values (of all ArrayDim elements unless named Single).
	void InitializeValue(void* Dest) const;
	void DestroyValue(void* Dest) const;
	// Differs from DestroyValue in what it leaves behind: a cleared value can still be used,
	// whereas a destroyed one must be initialized again first.
	void ClearValue(void* Data) const;
	void CopySingleValue(void* Dest, const void* Src) const;
	void CopyCompleteValue(void* Dest, const void* Src) const;
	void InitializeValue_InContainer(void* Container) const { InitializeValue(ContainerPtrToValuePtr<void>(Container)); }
	void DestroyValue_InContainer(void* Container) const { DestroyValue(ContainerPtrToValuePtr<void>(Container)); }
	void ClearValue_InContainer(void* Container, int32 ArrayIndex = 0) const;
	// The same offset is applied to both sides, so source and destination must both be containers
	// of the struct that owns this property.
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const { CopyCompleteValue(ContainerPtrToValuePtr<void>(Dest), ContainerPtrToValuePtr<void>(Src)); }
	void CopySingleValue_InContainer(void* Dest, const void* Src, int32 ArrayIndex = 0) const
	{
		// One index serves both sides, so element 2 is copied to element 2; moving between indices
		// takes CopySingleValue with two addresses.
		CopySingleValue(ContainerPtrToValuePtr<void>(Dest, ArrayIndex), ContainerPtrToValuePtr<void>(Src, ArrayIndex));
	}
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const = 0;
	bool Identical_InContainer(const void* A, const void* B, int32 ArrayIndex = 0, uint32 PortFlags = 0) const;
	virtual uint32 GetValueTypeHash(const void* Src) const;

	// Text forms, as configuration files and ExportText use them. Strings and names are quoted
	// when PPF_Delimited is set (inside structs and containers).
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const = 0;
	bool ExportText_Direct(FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const;
	bool ExportText_InContainer(int32 Index, FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const;
	// Returns the text after the value, or null when the text is no value of this property.
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* PropertyPtr, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText = nullptr) const;
	const TCHAR* ImportText_InContainer(const TCHAR* Buffer, void* Container, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText = nullptr) const;

	// Object references held (strongly) by a value, for the garbage collector.
	virtual bool ContainsObjectReference() const { return false; }
	// Takes the value as non-const because a collector may clear the references inside it. A
	// property class that can answer true from ContainsObjectReference has to override this as
	// well, as the object, struct and container properties do.
	virtual void CollectObjectReferences(void* Value, FReferenceCollector& Collector) const;

protected:
	// The hook that each concrete property type fills in; callers use the public, non-virtual
	// ImportText_Direct.
	virtual const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const = 0;

	// Bytes from the start of the container to the first element.
	int32 Offset_Internal = 0;
	int32 MinAlignment = 1;
	// Held by plain pointer, so the table must outlive the property.
	const FValueOps* ValueOps = nullptr;
};

// Values of properties whose C++ type is InTCppType.
template <typename InTCppType, class TInPropertyBaseClass>
class TProperty : public TInPropertyBaseClass
{
public:
	typedef InTCppType TCppType;
	using TInPropertyBaseClass::TInPropertyBaseClass;

	// Value-initialized, so numbers come out as zero and strings as empty.
	static TCppType GetDefaultPropertyValue() { return TCppType(); }
	// Expects the address of the value, not of its container, and returns a reference into that
	// memory. It is static: the property's offset plays no part, which is why the InContainer
	// variants exist.
	static const TCppType& GetPropertyValue(const void* A) { return *static_cast<const TCppType*>(A); }
	static TCppType* GetPropertyValuePtr(void* A) { return static_cast<TCppType*>(A); }
	static const TCppType* GetPropertyValuePtr(const void* A) { return static_cast<const TCppType*>(A); }
	// Assigns to an existing value. Raw memory must be initialized first, or the assignment of a
	// type such as FString would act on garbage.
	static void SetPropertyValue(void* A, const TCppType& Value) { *static_cast<TCppType*>(A) = Value; }
	// Returns a copy; use GetPropertyValuePtr_InContainer to change the value in place.
	TCppType GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		// The base class depends on a template parameter, so this-> and the template keyword are
		// needed for the compiler to parse the call.
		return GetPropertyValue(this->template ContainerPtrToValuePtr<void>(Container, ArrayIndex));
	}
	TCppType* GetPropertyValuePtr_InContainer(void* Container, int32 ArrayIndex = 0) const
	{
		return GetPropertyValuePtr(this->template ContainerPtrToValuePtr<void>(Container, ArrayIndex));
	}
	void SetPropertyValue_InContainer(void* Container, const TCppType& Value, int32 ArrayIndex = 0) const
	{
		SetPropertyValue(this->template ContainerPtrToValuePtr<void>(Container, ArrayIndex), Value);
	}
};

// Builds on FProperty directly instead of TProperty, so it repeats the accessors, here as
// non-static methods.
class COREUOBJECT_API FBoolProperty : public FProperty
{
	DECLARE_FIELD(FBoolProperty, FProperty, CASTCLASS_FBoolProperty)

public:
	typedef bool TCppType;
	using FProperty::FProperty;

	static bool GetDefaultPropertyValue() { return false; }
	bool GetPropertyValue(const void* A) const { return *static_cast<const bool*>(A); }
	void SetPropertyValue(void* A, bool Value) const { *static_cast<bool*>(A) = Value; }
	bool GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const { return GetPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex)); }
	void SetPropertyValue_InContainer(void* Container, bool Value, int32 ArrayIndex = 0) const { SetPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex), Value); }
	// Holds because the accessors read and write one whole bool; no bit mask is involved.
	bool IsNativeBool() const { return true; }
	uint8 GetBoolSize() const { return sizeof(bool); }

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

// Numbers: integers of every width and both floating-point types.
class COREUOBJECT_API FNumericProperty : public FProperty
{
	DECLARE_FIELD(FNumericProperty, FProperty, CASTCLASS_FNumericProperty)

public:
	using FProperty::FProperty;

	virtual bool IsFloatingPoint() const = 0;
	virtual bool IsInteger() const = 0;
	// Null unless a subclass carries an enum, as FByteProperty does. IsEnum() is derived from it,
	// so overriding this one method is enough.
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	bool IsEnum() const { return GetIntPropertyEnum() != nullptr; }
	// The two overloads differ only in signedness. An argument of type int converts equally well
	// to both and is ambiguous, so callers need an exact int64 or uint64.
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	virtual void SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const;
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
	virtual FString GetNumericPropertyValueToString(const void* Data) const;
	// A range test for callers to make first, since the integer setters of TProperty_Numeric
	// narrow without checking.
	bool CanHoldValue(int64 Value) const;

	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

// Implements the whole numeric interface once for each C++ type by static_cast, so generic code
// can read or write any number as int64, uint64 or double without knowing its width.
template <typename InTCppType>
class TProperty_Numeric : public TProperty<InTCppType, FNumericProperty>
{
public:
	using TCppType = InTCppType;
	using TProperty<InTCppType, FNumericProperty>::TProperty;

	bool IsFloatingPoint() const override { return std::is_floating_point_v<TCppType>; }
	bool IsInteger() const override { return std::is_integral_v<TCppType>; }
	// Narrows silently: 300 stored in a uint8 becomes 300 - 256 = 44.
	void SetIntPropertyValue(void* Data, uint64 Value) const override { *static_cast<TCppType*>(Data) = static_cast<TCppType>(Value); }
	// Negative values wrap in unsigned types: -1 stored in a uint8 becomes 255.
	void SetIntPropertyValue(void* Data, int64 Value) const override { *static_cast<TCppType*>(Data) = static_cast<TCppType>(Value); }
	// For integer types the fraction is cut off towards zero, so 2.9 becomes 2 and -2.9 becomes
	// -2. The truncated value must fit the type, as the language leaves other conversions
	// undefined.
	void SetFloatingPointPropertyValue(void* Data, double Value) const override { *static_cast<TCppType*>(Data) = static_cast<TCppType>(Value); }
	// A uint64 value above the int64 maximum comes out negative; use the unsigned getter for such
	// types.
	int64 GetSignedIntPropertyValue(const void* Data) const override { return static_cast<int64>(*static_cast<const TCppType*>(Data)); }
	// A negative integer wraps: an int32 of -1 comes out as 18446744073709551615.
	uint64 GetUnsignedIntPropertyValue(const void* Data) const override { return static_cast<uint64>(*static_cast<const TCppType*>(Data)); }
	// A double holds integers exactly only up to 2^53, so larger 64-bit values may be rounded.
	double GetFloatingPointPropertyValue(const void* Data) const override { return static_cast<double>(*static_cast<const TCppType*>(Data)); }
	bool Identical(const void* A, const void* B, uint32 = 0) const override
	{
		// A null B stands for the default value, so a stored 0 is identical to null and a stored 5
		// is not. A has no such fallback and must not be null.
		return *static_cast<const TCppType*>(A) == (B ? *static_cast<const TCppType*>(B) : TCppType());
	}
	uint32 GetValueTypeHash(const void* Src) const override { return GetTypeHash(*static_cast<const TCppType*>(Src)); }
};

// Generates a complete property class for one number type; only the type name it reports differs.
// The flag name is pasted together from CASTCLASS_ and the class name, so a constant spelled
// exactly that way must exist for each use.
#define TAVRO_DECLARE_NUMERIC_PROPERTY(TClass, TCpp, CppName)                                                        \
	class COREUOBJECT_API TClass : public TProperty_Numeric<TCpp>                                                     \
	{                                                                                                                  \
		DECLARE_FIELD(TClass, TProperty_Numeric<TCpp>, CASTCLASS_##TClass)                                             \
                                                                                                                       \
	public:                                                                                                            \
		using TProperty_Numeric<TCpp>::TProperty_Numeric;                                                              \
		FString GetCPPType(FString* = nullptr, uint32 = 0) const override { return FString(TEXT(CppName)); }          \
	};

// There is no line for uint8 here: FByteProperty below covers it and is written out because it may
// also carry an enum.
TAVRO_DECLARE_NUMERIC_PROPERTY(FInt8Property, int8, "int8")
TAVRO_DECLARE_NUMERIC_PROPERTY(FInt16Property, int16, "int16")
TAVRO_DECLARE_NUMERIC_PROPERTY(FIntProperty, int32, "int32")
TAVRO_DECLARE_NUMERIC_PROPERTY(FInt64Property, int64, "int64")
TAVRO_DECLARE_NUMERIC_PROPERTY(FUInt16Property, uint16, "uint16")
TAVRO_DECLARE_NUMERIC_PROPERTY(FUInt32Property, uint32, "uint32")
TAVRO_DECLARE_NUMERIC_PROPERTY(FUInt64Property, uint64, "uint64")
TAVRO_DECLARE_NUMERIC_PROPERTY(FFloatProperty, float, "float")
TAVRO_DECLARE_NUMERIC_PROPERTY(FDoubleProperty, double, "double")

// A byte, optionally holding a value of an enum (TEnumAsByte).
class COREUOBJECT_API FByteProperty : public TProperty_Numeric<uint8>
{
	DECLARE_FIELD(FByteProperty, TProperty_Numeric<uint8>, CASTCLASS_FByteProperty)

public:
	using TProperty_Numeric<uint8>::TProperty_Numeric;

	// Null for a plain number. GetIntPropertyEnum returns it, so setting it is what makes IsEnum()
	// true.
	UEnum* Enum = nullptr;

	UEnum* GetIntPropertyEnum() const override { return Enum; }
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

// A value of a scoped enum, stored as its underlying integer.
class COREUOBJECT_API FEnumProperty : public FProperty
{
	// The field parent is FProperty, not FNumericProperty, so a cast to the numeric type does not
	// match; go through GetUnderlyingProperty() for the integer.
	DECLARE_FIELD(FEnumProperty, FProperty, CASTCLASS_FEnumProperty)

public:
	using FProperty::FProperty;
	~FEnumProperty() override;

	UEnum* GetEnum() const { return Enum; }
	void SetEnum(UEnum* InEnum) { Enum = InEnum; }
	FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
	// Only replaces the pointer; a property that was set before is not released here.
	void SetUnderlyingProperty(FNumericProperty* InProperty) { UnderlyingProp = InProperty; }

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	uint32 GetValueTypeHash(const void* Src) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;

private:
	// Knows the width and signedness of the stored integer. It is null until SetUnderlyingProperty
	// is called, so it has to be set before values are handled.
	FNumericProperty* UnderlyingProp = nullptr;
	UEnum* Enum = nullptr;
};

class COREUOBJECT_API FStrProperty : public TProperty<FString, FProperty>
{
	// FProperty is named as the parent although TProperty lies between them: TProperty only adds
	// C++ accessors and declares no field class of its own.
	DECLARE_FIELD(FStrProperty, FProperty, CASTCLASS_FStrProperty)

public:
	using TProperty<FString, FProperty>::TProperty;

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	uint32 GetValueTypeHash(const void* Src) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

class COREUOBJECT_API FNameProperty : public TProperty<FName, FProperty>
{
	DECLARE_FIELD(FNameProperty, FProperty, CASTCLASS_FNameProperty)

public:
	using TProperty<FName, FProperty>::TProperty;

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	uint32 GetValueTypeHash(const void* Src) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

// Unlike the string and name properties it does not override GetValueTypeHash, so hashing a text
// value falls to the base implementation.
class COREUOBJECT_API FTextProperty : public TProperty<FText, FProperty>
{
	DECLARE_FIELD(FTextProperty, FProperty, CASTCLASS_FTextProperty)

public:
	using TProperty<FText, FProperty>::TProperty;

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

class COREUOBJECT_API FStructProperty : public FProperty
{
	DECLARE_FIELD(FStructProperty, FProperty, CASTCLASS_FStructProperty)

public:
	using FProperty::FProperty;

	// The constructors do not take the struct, so it has to be assigned after construction and
	// before values are used.
	UScriptStruct* Struct = nullptr;

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	uint32 GetValueTypeHash(const void* Src) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;
	// The answer depends on what the struct contains, so it cannot be a constant as in
	// FObjectProperty.
	bool ContainsObjectReference() const override;
	void CollectObjectReferences(void* Value, FReferenceCollector& Collector) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

// References to objects: raw pointers and TObjectPtr, weak, soft and class references.
class COREUOBJECT_API FObjectPropertyBase : public FProperty
{
	DECLARE_FIELD(FObjectPropertyBase, FProperty, CASTCLASS_FObjectPropertyBase)

public:
	using FProperty::FProperty;

	UClass* PropertyClass = nullptr;

	// Stores the class only; values already held are not checked against it.
	void SetPropertyClass(UClass* NewPropertyClass) { PropertyClass = NewPropertyClass; }
	// With its setter, this hides how the reference is stored: callers deal in UObject* whether
	// the memory holds a raw, weak or soft reference. Null does not prove an empty value, since a
	// soft reference may name an object that is not loaded.
	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const = 0;
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const = 0;
	UObject* GetObjectPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		return GetObjectPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex));
	}
	void SetObjectPropertyValue_InContainer(void* Container, UObject* Value, int32 ArrayIndex = 0) const
	{
		SetObjectPropertyValue(ContainerPtrToValuePtr<void>(Container, ArrayIndex), Value);
	}

	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
	FString GetClassPrefixedName(const UClass* Class) const;
};

class COREUOBJECT_API FObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FObjectProperty, FObjectPropertyBase, CASTCLASS_FObjectProperty)

public:
	typedef UObject* TCppType;
	using FObjectPropertyBase::FObjectPropertyBase;

	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	uint32 GetValueTypeHash(const void* Src) const override;
	// Constant because this kind of value is a strong reference. The weak and soft properties keep
	// the inherited false, so they do not keep their objects alive.
	bool ContainsObjectReference() const override { return true; }
	void CollectObjectReferences(void* Value, FReferenceCollector& Collector) const override;
};
using FObjectPtrProperty = FObjectProperty;

// Leaves ContainsObjectReference and CollectObjectReferences as inherited, which is what makes the
// reference weak for the collector.
class COREUOBJECT_API FWeakObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FWeakObjectProperty, FObjectPropertyBase, CASTCLASS_FWeakObjectProperty)

public:
	using FObjectPropertyBase::FObjectPropertyBase;

	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
};

class COREUOBJECT_API FSoftObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FSoftObjectProperty, FObjectPropertyBase, CASTCLASS_FSoftObjectProperty)

public:
	using FObjectPropertyBase::FObjectPropertyBase;

	// The object when it is loaded; nothing is loaded here.
	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	// Overridden because a soft value is identified by its path: two different paths whose objects
	// are both unloaded would resolve to null alike.
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

class COREUOBJECT_API FClassProperty : public FObjectProperty
{
	DECLARE_FIELD(FClassProperty, FObjectProperty, CASTCLASS_FClassProperty)

public:
	using FObjectProperty::FObjectProperty;

	// The base class that the referenced class should derive from, whereas the inherited
	// PropertyClass describes the referenced object, which is itself a class.
	UClass* MetaClass = nullptr;

	void SetMetaClass(UClass* NewMetaClass) { MetaClass = NewMetaClass; }
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
};

// Derives from the soft object property and not from FClassProperty, so a cast to FClassProperty
// does not match it. That is why it has its own MetaClass.
class COREUOBJECT_API FSoftClassProperty : public FSoftObjectProperty
{
	DECLARE_FIELD(FSoftClassProperty, FSoftObjectProperty, CASTCLASS_FSoftClassProperty)

public:
	using FSoftObjectProperty::FSoftObjectProperty;

	UClass* MetaClass = nullptr;

	void SetMetaClass(UClass* NewMetaClass) { MetaClass = NewMetaClass; }
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
};

// The operations of one TArray type, so that arrays of any element can be worked on by property.
struct FScriptArrayOps
{
	int32 (*Num)(const void* Array);
	// The address is good only until the array changes size, since growing may move the storage.
	uint8* (*GetData)(void* Array);
	void (*Resize)(void* Array, int32 NewNum);
	void (*InsertDefaulted)(void* Array, int32 Index, int32 Count);
	void (*RemoveAt)(void* Array, int32 Index, int32 Count);
};

// Work on an array value is split: ArrayOps handles the storage of the concrete TArray type, Inner
// handles a single element. Both must be set before values are used.
class COREUOBJECT_API FArrayProperty : public FProperty
{
	DECLARE_FIELD(FArrayProperty, FProperty, CASTCLASS_FArrayProperty)

public:
	using FProperty::FProperty;
	~FArrayProperty() override;

	// Describes one element, whose address is computed from the array's data and not from the
	// owner of the array.
	FProperty* Inner = nullptr;
	const FScriptArrayOps* ArrayOps = nullptr;

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;
	// Follows from the element type: an array of numbers has nothing for the collector, an array
	// of objects does.
	bool ContainsObjectReference() const override;
	void CollectObjectReferences(void* Value, FReferenceCollector& Collector) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

// The operations of one TMap or TSet type; elements are visited by index in insertion order.
struct FScriptMapOps
{
	int32 (*Num)(const void* Map);
	// Gives writable memory, but a key must not be changed so that it compares or hashes
	// differently, or lookups will miss it.
	void* (*GetKey)(void* Map, int32 Index);
	void* (*GetValue)(void* Map, int32 Index); // null for sets
	// Adds the pair (or replaces the value of an equal key); returns its index.
	int32 (*Add)(void* Map, const void* Key, const void* Value);
	int32 (*Find)(const void* Map, const void* Key);
	void (*RemoveAt)(void* Map, int32 Index);
	void (*Empty)(void* Map);
};

// Combines two inner properties, for key and value, with the MapOps table that handles the storage
// of the concrete TMap type.
class COREUOBJECT_API FMapProperty : public FProperty
{
	DECLARE_FIELD(FMapProperty, FProperty, CASTCLASS_FMapProperty)

public:
	using FProperty::FProperty;
	~FMapProperty() override;

	FProperty* KeyProp = nullptr;
	FProperty* ValueProp = nullptr;
	const FScriptMapOps* MapOps = nullptr;

	FProperty* GetKeyProperty() const { return KeyProp; }
	FProperty* GetValueProperty() const { return ValueProp; }

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;
	bool ContainsObjectReference() const override;
	void CollectObjectReferences(void* Value, FReferenceCollector& Collector) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

class COREUOBJECT_API FSetProperty : public FProperty
{
	DECLARE_FIELD(FSetProperty, FProperty, CASTCLASS_FSetProperty)

public:
	using FProperty::FProperty;
	~FSetProperty() override;

	FProperty* ElementProp = nullptr;
	// Sets reuse the map table: the element takes the place of the key, and GetValue yields null.
	const FScriptMapOps* SetOps = nullptr;

	FProperty* GetElementProperty() const { return ElementProp; }

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;
	bool ContainsObjectReference() const override;
	void CollectObjectReferences(void* Value, FReferenceCollector& Collector) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

class COREUOBJECT_API FDelegateProperty : public FProperty
{
	DECLARE_FIELD(FDelegateProperty, FProperty, CASTCLASS_FDelegateProperty)

public:
	using FProperty::FProperty;

	// The function whose parameters bound functions have to match.
	UFunction* SignatureFunction = nullptr;

	// Hides nothing but a cast: the address must be that of an FScriptDelegate value. The
	// InContainer variant adds the offset.
	FScriptDelegate* GetPropertyValuePtr(void* PropertyValueAddress) const { return static_cast<FScriptDelegate*>(PropertyValueAddress); }
	FScriptDelegate* GetPropertyValuePtr_InContainer(void* Container, int32 ArrayIndex = 0) const { return GetPropertyValuePtr(ContainerPtrToValuePtr<void>(Container, ArrayIndex)); }

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;
};

class COREUOBJECT_API FMulticastDelegateProperty : public FProperty
{
	DECLARE_FIELD(FMulticastDelegateProperty, FProperty, CASTCLASS_FMulticastDelegateProperty)

public:
	using FProperty::FProperty;

	UFunction* SignatureFunction = nullptr;

	const FMulticastScriptDelegate* GetMulticastDelegate(const void* PropertyValue) const { return static_cast<const FMulticastScriptDelegate*>(PropertyValue); }
	// Replaces the whole value, including its bindings; AddDelegate and RemoveDelegate change
	// single ones.
	void SetMulticastDelegate(void* PropertyValue, FMulticastScriptDelegate ScriptDelegate) const;
	// Through the property on an object (Parent) or its value: Add, Remove, Clear.
	void AddDelegate(FScriptDelegate ScriptDelegate, UObject* Parent = nullptr, void* PropertyValue = nullptr) const;
	// Both location arguments default to null, so the caller has to supply either the owning
	// object or the address of the value.
	void RemoveDelegate(const FScriptDelegate& ScriptDelegate, UObject* Parent = nullptr, void* PropertyValue = nullptr) const;
	void ClearDelegate(UObject* Parent = nullptr, void* PropertyValue = nullptr) const;

	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;

private:
	// Turns the choice between Parent and PropertyValue into one delegate address for the add,
	// remove and clear methods.
	FMulticastScriptDelegate* ResolveValue(UObject* Parent, void* PropertyValue) const;
};

// Adds no behaviour, only a field class of its own, so type tests can tell it from the general
// multicast property.
class COREUOBJECT_API FMulticastInlineDelegateProperty : public FMulticastDelegateProperty
{
	DECLARE_FIELD(FMulticastInlineDelegateProperty, FMulticastDelegateProperty, CASTCLASS_FMulticastInlineDelegateProperty)

public:
	using FMulticastDelegateProperty::FMulticastDelegateProperty;
};

// Element access to an array value through its property.
class COREUOBJECT_API FScriptArrayHelper
{
public:
	// Takes a const address, yet the helper can change the array, so constness is not enforced
	// here. Property and array are only pointed to and must outlive the helper.
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray);

	int32 Num() const;
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	// The pointer becomes stale once values are added, inserted or removed, as the storage may
	// move; fetch it again after such calls.
	uint8* GetRawPtr(int32 Index = 0);
	// Casting away const only lets both versions share one implementation; the result is handed
	// out as const again.
	const uint8* GetRawPtr(int32 Index = 0) const { return const_cast<FScriptArrayHelper*>(this)->GetRawPtr(Index); }
	int32 AddValue();
	int32 AddValues(int32 Count);
	void InsertValues(int32 Index, int32 Count = 1);
	void RemoveValues(int32 Index, int32 Count = 1);
	void EmptyValues(int32 Slack = 0);
	void Resize(int32 NewNum);
	void EmptyAndAddValues(int32 Count);

private:
	const FArrayProperty* Property;
	void* Array;
	int32 ElementSize;
};

class FScriptArrayHelper_InContainer : public FScriptArrayHelper
{
public:
	// ArrayIndex selects one array from a fixed C array of TArrays, not an element inside it. The
	// property is used to compute the address at once, so it must not be null.
	FScriptArrayHelper_InContainer(const FArrayProperty* InProperty, const void* InContainer, int32 ArrayIndex = 0)
		: FScriptArrayHelper(InProperty, InProperty->ContainerPtrToValuePtr<void>(InContainer, ArrayIndex))
	{
	}
};

// Pair access to a map value through its property; indices run from 0 to Num() - 1.
class COREUOBJECT_API FScriptMapHelper
{
public:
	FScriptMapHelper(const FMapProperty* InProperty, const void* InMap);

	int32 Num() const;
	// Same as Num() because the indices have no gaps. Loops written with GetMaxIndex() and
	// IsValidIndex() visit exactly the same pairs as loops up to Num().
	int32 GetMaxIndex() const { return Num(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	uint8* GetKeyPtr(int32 Index);
	uint8* GetValuePtr(int32 Index);
	// The value of the key, or null.
	uint8* FindValueFromHash(const void* KeyPtr);
	int32 FindMapIndexWithKey(const void* KeyPtr) const;
	// A key that is already present does not give a second pair: the Add operation of the map
	// replaces its value.
	void AddPair(const void* KeyPtr, const void* ValuePtr);
	bool RemovePair(const void* KeyPtr);
	// Indices stay without gaps, so removal changes which pair an index stands for. When removing
	// inside a loop, run from the last index down to 0.
	void RemoveAt(int32 Index);
	void EmptyValues(int32 Slack = 0);

	FProperty* KeyProp;
	FProperty* ValueProp;

private:
	const FMapProperty* Property;
	void* Map;
};

class FScriptMapHelper_InContainer : public FScriptMapHelper
{
public:
	// Finds the map inside its owner first; ArrayIndex picks one map of a fixed C array and is
	// unrelated to pair indices.
	FScriptMapHelper_InContainer(const FMapProperty* InProperty, const void* InContainer, int32 ArrayIndex = 0)
		: FScriptMapHelper(InProperty, InProperty->ContainerPtrToValuePtr<void>(InContainer, ArrayIndex))
	{
	}
};

class COREUOBJECT_API FScriptSetHelper
{
public:
	// Keeps only pointers to the property and the set, as the other helpers do, so both must
	// outlive the helper.
	FScriptSetHelper(const FSetProperty* InProperty, const void* InSet);

	int32 Num() const;
	// Indices run without gaps here too, so this bound and Num() are interchangeable.
	int32 GetMaxIndex() const { return Num(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	uint8* GetElementPtr(int32 Index);
	int32 FindElementIndex(const void* ElementPtr) const;
	void AddElement(const void* ElementPtr);
	bool RemoveElement(const void* ElementPtr);
	// As in the map helper, later indices must not be reused after a removal; go backwards when
	// removing in a loop.
	void RemoveAt(int32 Index);
	void EmptyElements(int32 Slack = 0);

	FProperty* ElementProp;

private:
	const FSetProperty* Property;
	void* Set;
};

namespace EFieldIteratorFlags
{
	enum SuperClassFlags
	{
		ExcludeSuper = 0,
		IncludeSuper
	};
	enum DeprecatedPropertyFlags
	{
		ExcludeDeprecated = 0,
		IncludeDeprecated
	};
	enum InterfaceClassFlags
	{
		ExcludeInterfaces = 0,
		IncludeInterfaces
	};
}

// The fields of type T (properties, or functions of a class) of a struct, in declaration order;
// with IncludeSuper those of its bases follow.
template <class T>
class TFieldIterator
{
	// Chooses the list to walk. Types derived from FField are properties, linked from
	// ChildProperties; others, such as UFunction, are UField objects linked from Children.
	static constexpr bool bIsProperty = std::is_base_of_v<FField, T>;
	using FLinkType = std::conditional_t<bIsProperty, FField, UField>;

public:
	explicit TFieldIterator(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags InSuperClassFlags = EFieldIteratorFlags::IncludeSuper,
		EFieldIteratorFlags::DeprecatedPropertyFlags InDeprecatedFieldFlags = EFieldIteratorFlags::IncludeDeprecated,
		EFieldIteratorFlags::InterfaceClassFlags = EFieldIteratorFlags::ExcludeInterfaces)
		: Struct(InStruct), bIncludeSuper(InSuperClassFlags == EFieldIteratorFlags::IncludeSuper),
		  bIncludeDeprecated(InDeprecatedFieldFlags == EFieldIteratorFlags::IncludeDeprecated)
	{
		// A null struct is allowed and gives an iterator that is already at its end.
		Field = Struct ? First(Struct) : nullptr;
		// The first field may be of the wrong type or deprecated, so the start needs the same
		// search as each later step.
		Settle();
	}

	explicit operator bool() const { return Field != nullptr; }
	bool operator!() const { return Field == nullptr; }
	// Must not be called at the end, because it reads the current field.
	TFieldIterator& operator++()
	{
		Field = Field->Next;
		Settle();
		return *this;
	}
	T* operator*() const { return static_cast<T*>(Field); }
	T* operator->() const { return static_cast<T*>(Field); }
	// The struct being walked at the moment: it changes to a base class once the iterator moves on
	// to inherited fields, so it tells which struct declares the current field.
	const UStruct* GetStruct() const { return Struct; }
	// Compares the current field only, so two finished iterators are equal whatever structs they
	// started from.
	bool operator==(const TFieldIterator& Other) const { return Field == Other.Field; }
	bool operator!=(const TFieldIterator& Other) const { return Field != Other.Field; }

private:
	static FLinkType* First(const UStruct* InStruct)
	{
		// The two lists have different pointer types, so the choice has to be made at compile
		// time.
		if constexpr (bIsProperty)
		{
			return InStruct->ChildProperties;
		}
		else
		{
			return InStruct->Children;
		}
	}

	bool Accepts(FLinkType* Candidate) const
	{
		if constexpr (bIsProperty)
		{
			if (!Candidate->IsA(T::StaticClass()))
			{
				return false;
			}
			// The deprecated flag exists on properties only, so this filter has no counterpart in
			// the function branch. The cast to FProperty assumes that T is a property class.
			return bIncludeDeprecated || !static_cast<FProperty*>(static_cast<FField*>(Candidate))->HasAnyPropertyFlags(CPF_Deprecated);
		}
		else
		{
			return Candidate->IsA(T::StaticClass());
		}
	}

	// Moves to the nearest acceptable field, starting with the current one. Say Derived has Count
	// (int32) and Label (FString), and its base has Title (FString). For FStrProperty it skips
	// Count and stops at Label; the next step runs off Derived's list, goes on to the base and
	// stops at Title; the step after that finds no further base and ends.
	void Settle()
	{
		// Repeats because a base may have no matching field at all, in which case the search must
		// go on to the base above it.
		while (true)
		{
			while (Field && !Accepts(Field))
			{
				Field = Field->Next;
			}
			// Stops on a match, or when bases are not wanted, or when there is no struct. In the
			// last two cases Field is null, which marks the end.
			if (Field || !bIncludeSuper || !Struct)
			{
				return;
			}
			Struct = Struct->GetInheritanceSuper();
			// Past the topmost base Field is still null from the search above, so returning here
			// leaves the iterator finished.
			if (!Struct)
			{
				return;
			}
			Field = First(Struct);
		}
	}

	const UStruct* Struct;
	FLinkType* Field = nullptr;
	bool bIncludeSuper;
	bool bIncludeDeprecated;
};

template <class T>
struct TFieldRange
{
	// Passes on only the choice about bases, so deprecated properties are included, as is the
	// iterator's default.
	explicit TFieldRange(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags InSuperClassFlags = EFieldIteratorFlags::IncludeSuper)
		: Begin(InStruct, InSuperClassFlags)
	{
	}

	// Carries no state: a range-based for loop only needs something to compare with, and the
	// comparison in FIterator asks the iterator itself whether it is finished.
	struct FSentinel
	{
	};
	struct FIterator
	{
		TFieldIterator<T> It;
		T* operator*() const { return *It; }
		FIterator& operator++()
		{
			++It;
			return *this;
		}
		bool operator!=(FSentinel) const { return static_cast<bool>(It); }
	};
	// Hands out a copy of the starting position. Begin itself never advances, so one range can be
	// looped over several times.
	FIterator begin() const { return FIterator{Begin}; }
	FSentinel end() const { return FSentinel{}; }

	TFieldIterator<T> Begin;
};
