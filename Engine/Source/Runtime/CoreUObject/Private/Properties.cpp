/*
 * Implements reflected properties: objects that compare, hash, copy, clear and convert to and from
 * text a value known just by its address. FProperty handles lifetime and copying through ValueOps,
 * a table of functions for the value's type, while subclasses supply comparison, text and object
 * references. Export appends to a string; import takes a position in the text and returns the
 * position after the value, or null on failure, which lets structs and containers chain the
 * readers of their parts. They pass PPF_Delimited down, so that nested strings are quoted and can
 * be told from the separators around them. Arrays, maps and sets are reached through script
 * helpers, which forward to operation tables held by the property.
 */
#include "UObject/UnrealType.h"

#include "ObjectState.h"
#include "PropertyText.h"
#include "UObject/GCObject.h"
#include "UObject/SoftObjectPtr.h"

#include <cstring>
#include <vector>

using namespace UE::CoreUObject::Private;
using namespace UE::CoreUObject::Private::PropertyText;

// ---------------------------------------------------------------------------------------------
// Fields

FFieldClass::FFieldClass(const TCHAR* InCPPName, FFieldClass* InSuperClass) : SuperClass(InSuperClass)
{
	// One leading F is dropped: "FFloatProperty" becomes "FloatProperty". A name that starts with
	// another letter is kept whole.
	const TCHAR* Name = InCPPName[0] == TCHAR('F') ? InCPPName + 1 : InCPPName;
	this->Name = FName(Name);
}

bool FFieldClass::IsChildOf(const FFieldClass* InClass) const
{
	// Classes are compared by address up the chain, so a class counts as its own child and a null
	// InClass gives false.
	for (const FFieldClass* Class = this; Class; Class = Class->SuperClass)
	{
		if (Class == InClass)
		{
			return true;
		}
	}
	return false;
}

FFieldClass* FField::StaticClass()
{
	// The address of this static is the identity of the type, which is why the function must hand
	// out the same object on each call.
	static FFieldClass Class(TEXT("FField"), nullptr);
	return &Class;
}

FField::FField(FFieldClass* InClass, FFieldVariant InOwner, const FName& InName, EObjectFlags InFlags)
	: ClassPrivate(InClass), Owner(InOwner), NamePrivate(InName), FlagsPrivate(InFlags)
{
}

UObject* FField::GetOwnerUObject() const
{
	// A field can be owned by another field, as the element property of an array is by the array
	// property. The walk climbs until it meets an object, or ends with null when a field has no
	// owner.
	FFieldVariant Current = Owner;
	while (!Current.IsUObject() && Current.ToField())
	{
		Current = Current.ToField()->GetOwnerVariant();
	}
	return Current.ToUObject();
}

UStruct* FField::GetOwnerStruct() const
{
	UObject* Object = GetOwnerUObject();
	// The nearest object owner decides; when it is not a struct type the result is null and the
	// search does not go further out.
	return Object && Object->IsA(UStruct::StaticClass()) ? static_cast<UStruct*>(Object) : nullptr;
}

// For a function's parameter the nearest object is the UFunction, so the result is null even
// though that function lies in a class.
UClass* FField::GetOwnerClass() const
{
	UObject* Object = GetOwnerUObject();
	return Object && Object->IsA(UClass::StaticClass()) ? static_cast<UClass*>(Object) : nullptr;
}

FString FField::GetPathName() const
{
	// A colon separates the object from its field and a dot separates field from field:
	// "/Script/Game.Bag:Items" for a property, "/Script/Game.Bag:Items.Element" for a field inside
	// it. Without an owner the bare name is returned.
	if (FField* OwnerField = Owner.ToField())
	{
		return OwnerField->GetPathName() + TEXT(".") + GetName();
	}
	UObject* Object = Owner.ToUObject();
	return (Object ? Object->GetPathName() + TEXT(":") : FString()) + GetName();
}

FString FField::GetFullName() const
{
	return ClassPrivate->GetName() + TEXT(" ") + GetPathName();
}

IMPLEMENT_FIELD(FProperty)
IMPLEMENT_FIELD(FBoolProperty)
IMPLEMENT_FIELD(FNumericProperty)
IMPLEMENT_FIELD(FInt8Property)
IMPLEMENT_FIELD(FInt16Property)
IMPLEMENT_FIELD(FIntProperty)
IMPLEMENT_FIELD(FInt64Property)
IMPLEMENT_FIELD(FByteProperty)
IMPLEMENT_FIELD(FUInt16Property)
IMPLEMENT_FIELD(FUInt32Property)
IMPLEMENT_FIELD(FUInt64Property)
IMPLEMENT_FIELD(FFloatProperty)
IMPLEMENT_FIELD(FDoubleProperty)
IMPLEMENT_FIELD(FEnumProperty)
IMPLEMENT_FIELD(FStrProperty)
IMPLEMENT_FIELD(FNameProperty)
IMPLEMENT_FIELD(FTextProperty)
IMPLEMENT_FIELD(FStructProperty)
IMPLEMENT_FIELD(FObjectPropertyBase)
IMPLEMENT_FIELD(FObjectProperty)
IMPLEMENT_FIELD(FWeakObjectProperty)
IMPLEMENT_FIELD(FSoftObjectProperty)
IMPLEMENT_FIELD(FClassProperty)
IMPLEMENT_FIELD(FSoftClassProperty)
IMPLEMENT_FIELD(FArrayProperty)
IMPLEMENT_FIELD(FMapProperty)
IMPLEMENT_FIELD(FSetProperty)
IMPLEMENT_FIELD(FDelegateProperty)
IMPLEMENT_FIELD(FMulticastDelegateProperty)
IMPLEMENT_FIELD(FMulticastInlineDelegateProperty)

// ---------------------------------------------------------------------------------------------
// FProperty

FProperty::FProperty(FFieldClass* InClass, FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
	int32 InElementSize, int32 InAlignment, const FValueOps* InOps)
	: FField(InClass, InOwner, InName, InObjectFlags), ElementSize(InElementSize), PropertyFlags(InFlags), Offset_Internal(InOffset),
	  MinAlignment(InAlignment), ValueOps(InOps)
{
}

FString FProperty::GetCPPMacroType(FString& ExtendedTypeText) const
{
	// Emptied so that text left by an earlier call is not taken for a part of this type.
	ExtendedTypeText.Empty();
	return GetCPPType();
}

bool FProperty::SameType(const FProperty* Other) const
{
	// Compares the exact field class and the size, so two array properties match here whatever
	// their elements are. A null Other gives false.
	return Other && GetClass() == Other->GetClass() && GetSize() == Other->GetSize();
}

// Expects raw memory and turns it into a live value. Calling it on a value that is already live
// would drop whatever that value owns without releasing it.
void FProperty::InitializeValue(void* Dest) const
{
	if (!ValueOps || ValueOps->bZeroConstructor)
	{
		// One fill covers the whole fixed-size array, since GetSize spans its elements. A property
		// without ValueOps is treated as plain bytes for which zero is a valid value.
		std::memset(Dest, 0, static_cast<SIZE_T>(GetSize()));
		return;
	}
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		// Elements lie ElementSize bytes apart: with a size of 12, index 2 starts at byte 24.
		ValueOps->Construct(static_cast<uint8*>(Dest) + static_cast<SIZE_T>(Index) * static_cast<SIZE_T>(ElementSize));
	}
}

// Leaves raw memory behind; InitializeValue has to run before the memory is used as a value again.
void FProperty::DestroyValue(void* Dest) const
{
	if (!ValueOps || ValueOps->bNoDestructor)
	{
		return;
	}
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		ValueOps->Destruct(static_cast<uint8*>(Dest) + static_cast<SIZE_T>(Index) * static_cast<SIZE_T>(ElementSize));
	}
}

// Needs a live value on entry and leaves a default one, for the whole fixed-size array.
// ClearValue_InContainer does the same for a single element.
void FProperty::ClearValue(void* Data) const
{
	DestroyValue(Data);
	InitializeValue(Data);
}

void FProperty::ClearValue_InContainer(void* Container, int32 ArrayIndex) const
{
	void* Value = ContainerPtrToValuePtr<void>(Container, ArrayIndex);
	if (ValueOps && !ValueOps->bNoDestructor)
	{
		ValueOps->Destruct(Value);
	}
	// Mirrors InitializeValue for one element: the fill is ElementSize bytes, not GetSize, so the
	// neighbours in a fixed-size array stay as they are.
	if (!ValueOps || ValueOps->bZeroConstructor)
	{
		std::memset(Value, 0, static_cast<SIZE_T>(ElementSize));
	}
	else
	{
		ValueOps->Construct(Value);
	}
}

void FProperty::CopySingleValue(void* Dest, const void* Src) const
{
	// Copying a value onto itself must do nothing; memcpy is not defined for overlapping memory.
	if (Dest == Src)
	{
		return;
	}
	if (ValueOps)
	{
		ValueOps->Copy(Dest, Src);
	}
	else
	{
		std::memcpy(Dest, Src, static_cast<SIZE_T>(ElementSize));
	}
}

void FProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	// Goes element by element because ValueOps->Copy handles a single value; a property with an
	// ArrayDim of 1 makes one pass.
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		const SIZE_T Offset = static_cast<SIZE_T>(Index) * static_cast<SIZE_T>(ElementSize);
		CopySingleValue(static_cast<uint8*>(Dest) + Offset, static_cast<const uint8*>(Src) + Offset);
	}
}

// A null B is passed on as null and not turned into an offset from null. The comparisons below
// read it as the default value of the type.
bool FProperty::Identical_InContainer(const void* A, const void* B, int32 ArrayIndex, uint32 PortFlags) const
{
	return Identical(ContainerPtrToValuePtr<void>(A, ArrayIndex), B ? ContainerPtrToValuePtr<void>(B, ArrayIndex) : nullptr, PortFlags);
}

uint32 FProperty::GetValueTypeHash(const void*) const
{
	// A constant agrees with the rule that equal values hash equally, at the price of putting all
	// values of such a type into one bucket.
	return 0;
}

// Returns false and leaves ValueStr untouched when the value equals Delta, so a caller can tell
// "same as default" from an exported empty text. Without Delta the value is exported
// unconditionally.
bool FProperty::ExportText_Direct(FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	if (Delta && Identical(Data, Delta, static_cast<uint32>(PortFlags)))
	{
		return false;
	}
	ExportTextItem_Direct(ValueStr, Data, Delta, Parent, PortFlags, ExportRootScope);
	return true;
}

bool FProperty::ExportText_InContainer(int32 Index, FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	// The same index is applied to the value and to its default, so element 2 is compared with
	// element 2.
	return ExportText_Direct(ValueStr, ContainerPtrToValuePtr<void>(Data, Index), Delta ? ContainerPtrToValuePtr<void>(Delta, Index) : nullptr, Parent, PortFlags,
		ExportRootScope);
}

// The null checks for the whole family sit here, so the ImportTextValue overrides may read Buffer
// and write the value without testing them. Nested values should be read through this method for
// the same reason.
const TCHAR* FProperty::ImportText_Direct(const TCHAR* Buffer, void* PropertyPtr, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	if (!Buffer || !PropertyPtr)
	{
		return nullptr;
	}
	return ImportTextValue(Buffer, PropertyPtr, OwnerObject, PortFlags, ErrorText);
}

const TCHAR* FProperty::ImportText_InContainer(const TCHAR* Buffer, void* Container, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	// No index is taken, so for a fixed-size array this reads the first element.
	return ImportText_Direct(Buffer, ContainerPtrToValuePtr<void>(Container), OwnerObject, PortFlags, ErrorText);
}

// The base version reports nothing; property types that hold objects override it.
void FProperty::CollectObjectReferences(void*, FReferenceCollector&) const
{
}

namespace
{
	bool IsDelimited(int32 PortFlags)
	{
		return (PortFlags & PPF_Delimited) != 0;
	}

	// A temporary value of a property's type.
	struct FTemporaryValue
	{
		// The 16 extra bytes leave room for Get to move the start up to a 16-byte boundary, which
		// costs 15 bytes at the most.
		explicit FTemporaryValue(const FProperty* InProperty) : Property(InProperty), Memory(static_cast<SIZE_T>(InProperty->GetSize()) + 16)
		{
			Property->InitializeValue(Get());
		}
		~FTemporaryValue() { Property->DestroyValue(Get()); }
		// A copy would duplicate the bytes of the value, and both copies would then destroy what
		// it owns.
		FTemporaryValue(const FTemporaryValue&) = delete;
		FTemporaryValue& operator=(const FTemporaryValue&) = delete;

		void* Get()
		{
			const UPTRINT Address = reinterpret_cast<UPTRINT>(Memory.data());
			// Rounds up to a multiple of 16: 0x1008 becomes 0x1010, and 0x1010 stays as it is. The
			// vector is not resized after construction, so repeated calls give the same address.
			return reinterpret_cast<void*>((Address + 15) & ~UPTRINT(15));
		}

		// Borrowed: the property must outlive the temporary, whose destructor still needs it.
		const FProperty* Property;
		std::vector<uint8> Memory;
	};

	// Reads "(A, B, ...)". ReadElement gets the text at an element and returns the text after
	// it, or null when the element cannot be read.
	template <typename ElementReaderType>
	const TCHAR* ReadList(const TCHAR* Buffer, ElementReaderType&& ReadElement)
	{
		Buffer = SkipWhitespace(Buffer);
		if (*Buffer != TCHAR('('))
		{
			return nullptr;
		}
		Buffer = SkipWhitespace(Buffer + 1);
		// "()" is a valid empty list, and ReadElement is not called for it.
		if (*Buffer == TCHAR(')'))
		{
			return Buffer + 1;
		}
		while (true)
		{
			Buffer = ReadElement(Buffer);
			if (!Buffer)
			{
				// The elements read so far have already been handed to the caller's container;
				// nothing is undone here.
				return nullptr;
			}
			Buffer = SkipWhitespace(Buffer);
			if (*Buffer == TCHAR(','))
			{
				Buffer = SkipWhitespace(Buffer + 1);
				if (*Buffer == TCHAR(')'))
				{
					return Buffer + 1; // a trailing comma ends the list
				}
				continue;
			}
			// After an element just a comma or the closing bracket is accepted. Text that ends
			// early, such as "(1", stops at the terminator and fails.
			return *Buffer == TCHAR(')') ? Buffer + 1 : nullptr;
		}
	}
}

// ---------------------------------------------------------------------------------------------
// Bool

FString FBoolProperty::GetCPPType(FString*, uint32) const
{
	return FString(TEXT("bool"));
}

bool FBoolProperty::Identical(const void* A, const void* B, uint32) const
{
	// A null B stands for false, the default of the type.
	return GetPropertyValue(A) == (B ? GetPropertyValue(B) : false);
}

void FBoolProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += GetPropertyValue(PropertyValue) ? TEXT("True") : TEXT("False");
}

const TCHAR* FBoolProperty::ImportTextValue(const TCHAR* Buffer, void* Value, UObject*, int32 PortFlags, FOutputDevice*) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, IsDelimited(PortFlags));
	bool bValue = false;
	// The token is parsed into a local first, so unreadable text leaves the property as it was.
	if (!End || !ParseBool(Token, bValue))
	{
		return nullptr;
	}
	SetPropertyValue(Value, bValue);
	return End;
}

// ---------------------------------------------------------------------------------------------
// Numbers

void FNumericProperty::SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const
{
	// Text that is not a number stores zero here, whereas ImportTextValue keeps the old value and
	// returns null.
	const FString Text(Value);
	if (IsFloatingPoint())
	{
		double Number = 0.0;
		SetFloatingPointPropertyValue(Data, ParseDouble(Text, Number) ? Number : 0.0);
	}
	else
	{
		int64 Number = 0;
		SetIntPropertyValue(Data, ParseInteger(Text, Number) ? Number : int64(0));
	}
}

FString FNumericProperty::GetNumericPropertyValueToString(const void* Data) const
{
	if (IsFloatingPoint())
	{
		// A float is formatted from its own four bytes. Widened to double first, 0.1f would carry
		// digits it never had, as in 0.10000000149.
		return GetElementSize() == sizeof(float) ? FormatFloat(*static_cast<const float*>(Data)) : FormatDouble(GetFloatingPointPropertyValue(Data));
	}
	// Unsigned 64-bit values need their own format: 9223372036854775808 would come out negative if
	// read as signed. The smaller unsigned types fit into int64 and take the common path below.
	if (GetElementSize() == sizeof(uint64) && GetClass() == FUInt64Property::StaticClass())
	{
		return FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(GetUnsignedIntPropertyValue(Data)));
	}
	return FString::Printf(TEXT("%lld"), static_cast<long long>(GetSignedIntPropertyValue(Data)));
}

bool FNumericProperty::CanHoldValue(int64 Value) const
{
	if (IsFloatingPoint())
	{
		// Floating-point types accept the whole int64 range, even where the stored number would be
		// rounded.
		return true;
	}
	const int32 Bits = GetElementSize() * 8;
	// Signedness is not stored in the property; it is taken from the exact field class, so a new
	// unsigned type must be added to this test.
	const bool bUnsigned = GetClass() == FByteProperty::StaticClass() || GetClass() == FUInt16Property::StaticClass()
		|| GetClass() == FUInt32Property::StaticClass() || GetClass() == FUInt64Property::StaticClass();
	// Kept apart because shifting an int64 by 64 bits is undefined. An int64 value always fits a
	// signed 64-bit property, and fits an unsigned one unless it is negative.
	if (Bits >= 64)
	{
		return !bUnsigned || Value >= 0;
	}
	// With 8 bits the limits are 0 to 255 unsigned and -128 to 127 signed.
	const int64 Min = bUnsigned ? 0 : -(int64(1) << (Bits - 1));
	const int64 Max = bUnsigned ? (int64(1) << Bits) - 1 : (int64(1) << (Bits - 1)) - 1;
	return Value >= Min && Value <= Max;
}

void FNumericProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += GetNumericPropertyValueToString(PropertyValue);
}

const TCHAR* FNumericProperty::ImportTextValue(const TCHAR* Buffer, void* Value, UObject*, int32 PortFlags, FOutputDevice*) const
{
	FString Token;
	// Tokenising and parsing both come before the write, so on failure the old number stays.
	const TCHAR* End = ReadToken(Buffer, Token, IsDelimited(PortFlags));
	if (!End)
	{
		return nullptr;
	}
	if (IsFloatingPoint())
	{
		double Number = 0.0;
		if (!ParseDouble(Token, Number))
		{
			return nullptr;
		}
		SetFloatingPointPropertyValue(Value, Number);
		return End;
	}
	int64 Number = 0;
	if (!ParseInteger(Token, Number))
	{
		return nullptr;
	}
	SetIntPropertyValue(Value, Number);
	return End;
}

FString FByteProperty::GetCPPType(FString*, uint32) const
{
	// A plain enum named EKind gives "TEnumAsByte<EKind>", since such an enum has no byte size of
	// its own; an enum class is named directly, and a byte without an enum is "uint8".
	if (Enum && Enum->GetCppForm() != UEnum::ECppForm::EnumClass)
	{
		return FString::Printf(TEXT("TEnumAsByte<%s>"), *Enum->CppType);
	}
	return Enum ? Enum->CppType : FString(TEXT("uint8"));
}

void FByteProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	const uint8 Value = *static_cast<const uint8*>(PropertyValue);
	// A value that has no name in the enum is written as a number, which ImportTextValue can read
	// back.
	if (Enum && Enum->IsValidEnumValue(Value))
	{
		ValueStr += Enum->GetNameStringByValue(Value);
		return;
	}
	FNumericProperty::ExportTextItem_Direct(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}

const TCHAR* FByteProperty::ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	if (Enum)
	{
		FString Token;
		const TCHAR* End = ReadToken(Buffer, Token, IsDelimited(PortFlags));
		if (!End)
		{
			return nullptr;
		}
		const int64 EnumValue = Enum->GetValueByNameString(Token);
		// INDEX_NONE means that the token is not a name of the enum. The text is then read again
		// from Buffer as a plain number, without asking whether the enum has that value;
		// FEnumProperty is stricter.
		if (EnumValue != INDEX_NONE)
		{
			*static_cast<uint8*>(Value) = static_cast<uint8>(EnumValue);
			return End;
		}
	}
	return FNumericProperty::ImportTextValue(Buffer, Value, OwnerObject, PortFlags, ErrorText);
}

// ---------------------------------------------------------------------------------------------
// Enum

FEnumProperty::~FEnumProperty()
{
	// The enum property owns the property that does its storage, so that one must not be shared.
	delete UnderlyingProp;
}

FString FEnumProperty::GetCPPType(FString*, uint32) const
{
	return Enum ? Enum->CppType : FString(TEXT("uint8"));
}

bool FEnumProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	return UnderlyingProp && UnderlyingProp->Identical(A, B, PortFlags);
}

uint32 FEnumProperty::GetValueTypeHash(const void* Src) const
{
	return UnderlyingProp ? UnderlyingProp->GetValueTypeHash(Src) : 0;
}

void FEnumProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	if (!UnderlyingProp)
	{
		return;
	}
	// The storage property knows the width, so an enum of one, two or four bytes is widened
	// correctly before the name is looked up.
	const int64 Value = UnderlyingProp->GetSignedIntPropertyValue(PropertyValue);
	if (Enum && Enum->IsValidEnumValue(Value))
	{
		ValueStr += Enum->GetNameStringByValue(Value);
		return;
	}
	UnderlyingProp->ExportTextItem_Direct(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}

const TCHAR* FEnumProperty::ImportTextValue(const TCHAR* Buffer, void* Value, UObject*, int32 PortFlags, FOutputDevice*) const
{
	// Both are needed: the enum to check the text, the underlying property to store the result.
	if (!UnderlyingProp || !Enum)
	{
		return nullptr;
	}
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, IsDelimited(PortFlags));
	if (!End)
	{
		return nullptr;
	}
	int64 EnumValue = Enum->GetValueByNameString(Token);
	if (EnumValue == INDEX_NONE)
	{
		int64 Number = 0;
		// A number is accepted when it is the value of an enumerator. With the values 0, 1 and 2,
		// the text "2" is read and "7" is refused.
		if (!ParseInteger(Token, Number) || !Enum->IsValidEnumValue(Number))
		{
			return nullptr;
		}
		EnumValue = Number;
	}
	// Written through the underlying property, so that no more bytes than the enum occupies are
	// touched.
	UnderlyingProp->SetIntPropertyValue(Value, EnumValue);
	return End;
}

// ---------------------------------------------------------------------------------------------
// Strings, names, texts

FString FStrProperty::GetCPPType(FString*, uint32) const
{
	return FString(TEXT("FString"));
}

bool FStrProperty::Identical(const void* A, const void* B, uint32) const
{
	const FString& Left = GetPropertyValue(A);
	// The explicit comparison is needed because FString's == ignores case; here "Save" and "save"
	// are different values. A null B stands for the empty string.
	return B ? Left.Equals(GetPropertyValue(B), ESearchCase::CaseSensitive) : Left.IsEmpty();
}

uint32 FStrProperty::GetValueTypeHash(const void* Src) const
{
	return GetTypeHash(GetPropertyValue(Src));
}

void FStrProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	// Inside a struct or list the string is quoted, so that a comma or bracket in it cannot end
	// the element. At top level it is written bare.
	if (IsDelimited(PortFlags))
	{
		AppendQuoted(ValueStr, GetPropertyValue(PropertyValue));
	}
	else
	{
		ValueStr += GetPropertyValue(PropertyValue);
	}
}

const TCHAR* FStrProperty::ImportTextValue(const TCHAR* Buffer, void* Value, UObject*, int32 PortFlags, FOutputDevice*) const
{
	if (!IsDelimited(PortFlags))
	{
		// The whole text, untrimmed: configuration values are strings as written.
		SetPropertyValue(Value, FString(Buffer));
		// The end returned is the terminator: undelimited strings consume the whole buffer, so
		// nothing can follow them.
		return Buffer + std::char_traits<TCHAR>::length(Buffer);
	}
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, true);
	if (!End)
	{
		return nullptr;
	}
	SetPropertyValue(Value, Token);
	return End;
}

FString FNameProperty::GetCPPType(FString*, uint32) const
{
	return FString(TEXT("FName"));
}

bool FNameProperty::Identical(const void* A, const void* B, uint32) const
{
	// A null B is compared as the default FName.
	return GetPropertyValue(A) == (B ? GetPropertyValue(B) : FName());
}

uint32 FNameProperty::GetValueTypeHash(const void* Src) const
{
	return GetTypeHash(GetPropertyValue(Src));
}

void FNameProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FString Text = GetPropertyValue(PropertyValue).ToString();
	// Names follow the rule of strings: quoted when nested, bare at top level.
	if (IsDelimited(PortFlags))
	{
		AppendQuoted(ValueStr, Text);
	}
	else
	{
		ValueStr += Text;
	}
}

const TCHAR* FNameProperty::ImportTextValue(const TCHAR* Buffer, void* Value, UObject*, int32 PortFlags, FOutputDevice*) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, IsDelimited(PortFlags));
	if (!End)
	{
		return nullptr;
	}
	// An empty token and "None" both give the default name.
	SetPropertyValue(Value, Token.IsEmpty() || Token == TEXT("None") ? FName() : FName(*Token));
	return End;
}

FString FTextProperty::GetCPPType(FString*, uint32) const
{
	return FString(TEXT("FText"));
}

bool FTextProperty::Identical(const void* A, const void* B, uint32) const
{
	const FText& Left = GetPropertyValue(A);
	// The displayed strings are compared, with case. Two texts with different keys but the same
	// string therefore count as identical.
	return B ? Left.ToString().Equals(GetPropertyValue(B).ToString(), ESearchCase::CaseSensitive) : Left.IsEmpty();
}

void FTextProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32 PortFlags, UObject*) const
{
	const FText& Text = GetPropertyValue(PropertyValue);
	const TOptional<FString> Namespace = FTextInspector::GetNamespace(Text);
	const TOptional<FString> Key = FTextInspector::GetKey(Text);
	const FString* Source = FTextInspector::GetSourceString(Text);
	// A key is checked for even when the string is empty, because an empty text with a key must
	// still go through the branch below or its key would be lost. Without one, an empty text is
	// written as a pair of quotes when nested and as nothing at top level.
	if (Text.IsEmpty() && !(Key.IsSet() && !Key.GetValue().IsEmpty()))
	{
		if (IsDelimited(PortFlags))
		{
			ValueStr += TEXT("\"\"");
		}
	}
	else if (Key.IsSet() && !Key.GetValue().IsEmpty())
	{
		// Gives, for example, NSLOCTEXT("Menu", "Start", "Start game"), the form that
		// ImportTextValue recognises.
		ValueStr += TEXT("NSLOCTEXT(");
		AppendQuoted(ValueStr, Namespace.IsSet() ? Namespace.GetValue() : FString());
		ValueStr += TEXT(", ");
		AppendQuoted(ValueStr, Key.GetValue());
		ValueStr += TEXT(", ");
		// The source string is preferred to the displayed one, which may be a translation.
		AppendQuoted(ValueStr, Source ? *Source : Text.ToString());
		ValueStr += TEXT(")");
	}
	else if (Text.IsCultureInvariant())
	{
		// The wrapper keeps the culture-invariant mark: a plain string would come back through
		// FText::FromString.
		ValueStr += TEXT("INVTEXT(");
		AppendQuoted(ValueStr, Text.ToString());
		ValueStr += TEXT(")");
	}
	else if (IsDelimited(PortFlags))
	{
		AppendQuoted(ValueStr, Text.ToString());
	}
	else
	{
		ValueStr += Text.ToString();
	}
}

namespace
{
	// Reads the quoted arguments of NSLOCTEXT("ns", "key", "source") and its kind.
	const TCHAR* ReadTextMacro(const TCHAR* Buffer, int32 Count, TArray<FString>& Out)
	{
		// Buffer stands just after the macro's name. Exactly Count quoted arguments are expected,
		// and Out receives them in order; on failure it may hold some of them.
		Buffer = SkipWhitespace(Buffer);
		if (*Buffer != TCHAR('('))
		{
			return nullptr;
		}
		++Buffer;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			FString Argument;
			Buffer = ReadQuoted(SkipWhitespace(Buffer), Argument);
			if (!Buffer)
			{
				return nullptr;
			}
			Out.Add(Argument);
			Buffer = SkipWhitespace(Buffer);
			// A comma is required between arguments but not taken after the last, so with a Count
			// of 3 two commas are read and a third one makes the closing test fail.
			if (Index + 1 < Count)
			{
				if (*Buffer != TCHAR(','))
				{
					return nullptr;
				}
				++Buffer;
			}
		}
		return *Buffer == TCHAR(')') ? Buffer + 1 : nullptr;
	}
}

const TCHAR* FTextProperty::ImportTextValue(const TCHAR* Buffer, void* Value, UObject*, int32 PortFlags, FOutputDevice*) const
{
	const TCHAR* Start = SkipWhitespace(Buffer);
	const FString Head(Start);
	TArray<FString> Arguments;
	if (Head.StartsWith(TEXT("NSLOCTEXT"), ESearchCase::CaseSensitive))
	{
		// 9 is the length of "NSLOCTEXT", which puts the reader on the opening bracket; the two
		// shorter macro names below have 7 letters.
		const TCHAR* End = ReadTextMacro(Start + 9, 3, Arguments);
		if (!End)
		{
			return nullptr;
		}
		SetPropertyValue(Value, FText::AsLocalizable_Advanced(*Arguments[0], *Arguments[1], *Arguments[2]));
		return End;
	}
	if (Head.StartsWith(TEXT("LOCTEXT"), ESearchCase::CaseSensitive))
	{
		const TCHAR* End = ReadTextMacro(Start + 7, 2, Arguments);
		if (!End)
		{
			return nullptr;
		}
		// LOCTEXT names no namespace, so its two arguments are the key and the source string.
		SetPropertyValue(Value, FText::AsLocalizable_Advanced(TEXT(""), *Arguments[0], *Arguments[1]));
		return End;
	}
	if (Head.StartsWith(TEXT("INVTEXT"), ESearchCase::CaseSensitive))
	{
		const TCHAR* End = ReadTextMacro(Start + 7, 1, Arguments);
		if (!End)
		{
			return nullptr;
		}
		// INVTEXT has a single argument and restores the text as culture invariant, matching the
		// export.
		SetPropertyValue(Value, FText::AsCultureInvariant(Arguments[0]));
		return End;
	}
	FString Token;
	// A leading quote switches to delimited reading even at top level, where FStrProperty would
	// keep the quotes as part of the string.
	const TCHAR* End = IsDelimited(PortFlags) || *Start == TCHAR('"') ? ReadToken(Start, Token, true) : ReadToken(Start, Token, false);
	if (!End)
	{
		return nullptr;
	}
	SetPropertyValue(Value, FText::FromString(Token));
	return End;
}

// ---------------------------------------------------------------------------------------------
// Structs

FString FStructProperty::GetCPPType(FString*, uint32) const
{
	return Struct ? Struct->GetStructCPPName() : FString(TEXT("FStruct"));
}

bool FStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	if (!Struct)
	{
		// Without a struct type there are no fields that could differ.
		return true;
	}
	if (!B)
	{
		// A struct's default need not be all zeros, so a real default value is built for the
		// comparison and destroyed on return.
		FTemporaryValue Default(this);
		return Struct->CompareScriptStruct(A, Default.Get(), PortFlags);
	}
	return Struct->CompareScriptStruct(A, B, PortFlags);
}

uint32 FStructProperty::GetValueTypeHash(const void* Src) const
{
	return Struct ? Struct->GetStructTypeHash(Src) : 0;
}

void FStructProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	if (Struct)
	{
		Struct->ExportText(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
	}
}

const TCHAR* FStructProperty::ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	// The property's name is passed along, but UScriptStruct::ImportText leaves that parameter
	// unnamed and does not use it.
	return Struct ? Struct->ImportText(Buffer, Value, OwnerObject, PortFlags, ErrorText, GetName()) : nullptr;
}

bool FStructProperty::ContainsObjectReference() const
{
	if (!Struct)
	{
		return false;
	}
	for (FProperty* Property = Struct->PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		// Nested structs and containers answer for themselves, so a reference several levels down
		// is found; the search stops at the first one.
		if (Property->ContainsObjectReference())
		{
			return true;
		}
	}
	return false;
}

void FStructProperty::CollectObjectReferences(void* Value, FReferenceCollector& Collector) const
{
	// Struct is used without a check: ask ContainsObjectReference first, which is false for a
	// property without a struct. This loop does the same for its fields.
	for (FProperty* Property = Struct->PropertyLink; Property; Property = Property->PropertyLinkNext)
	{
		if (Property->ContainsObjectReference())
		{
			// A fixed-size array stores its elements inside the struct, so each has to be visited
			// by index.
			for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
			{
				Property->CollectObjectReferences(Property->ContainerPtrToValuePtr<void>(Value, Index), Collector);
			}
		}
	}
}

void UScriptStruct::ExportText(FString& ValueStr, const void* Value, const void* Defaults, UObject* OwnerObject, int32 PortFlags, UObject* ExportRootScope,
	bool bAllowNativeOverride) const
{
	// The struct's own C++ export has priority. When it returns false the generic field list below
	// is written instead.
	if (bAllowNativeOverride && CppStructOps && CppStructOps->HasExportTextItem()
		&& CppStructOps->ExportTextItem(ValueStr, Value, Defaults, OwnerObject, PortFlags, ExportRootScope))
	{
		return;
	}
	ValueStr += TEXT("(");
	bool bFirst = true;
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		FProperty* Property = *It;
		// Transient fields are left out unless the caller asks for them with PPF_IncludeTransient.
		if (Property->HasAnyPropertyFlags(CPF_Transient) && (PortFlags & PPF_IncludeTransient) == 0)
		{
			continue;
		}
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			const void* Element = Property->ContainerPtrToValuePtr<void>(Value, Index);
			const void* DefaultElement = Defaults ? Property->ContainerPtrToValuePtr<void>(Defaults, Index) : nullptr;
			// Fields equal to the default are left out: with X=1, Y=2 and a default of X=1, Y=0
			// the text is "(Y=2)". A struct equal to its default gives "()". Import leaves unnamed
			// fields alone, so it must start from the same default.
			if (DefaultElement && Property->Identical(Element, DefaultElement, static_cast<uint32>(PortFlags)))
			{
				continue;
			}
			// A flag and not the index decides about the comma, since skipped fields may come
			// first.
			if (!bFirst)
			{
				ValueStr += TEXT(",");
			}
			bFirst = false;
			ValueStr += Property->GetName();
			if (Property->ArrayDim > 1)
			{
				// Elements of a fixed-size array are written as separate entries, such as
				// "Slots[2]=5".
				ValueStr += FString::Printf(TEXT("[%d]"), Index);
			}
			ValueStr += TEXT("=");
			// From here down the text is nested, so strings must be quoted whatever the caller's
			// own flags were.
			Property->ExportTextItem_Direct(ValueStr, Element, DefaultElement, OwnerObject, PortFlags | PPF_Delimited, ExportRootScope);
		}
	}
	ValueStr += TEXT(")");
}

const TCHAR* UScriptStruct::ImportText(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText, const FString&,
	bool bAllowNativeOverride) const
{
	Buffer = SkipWhitespace(Buffer);
	if (bAllowNativeOverride && CppStructOps && CppStructOps->HasImportTextItem())
	{
		// The C++ reader gets a copy of the position, so a failed attempt leaves Buffer at the
		// start for the generic reader.
		const TCHAR* Cursor = Buffer;
		if (CppStructOps->ImportTextItem(Cursor, Value, PortFlags, OwnerObject, ErrorText))
		{
			return Cursor;
		}
		// After a failed C++ read the generic form is tried just when the text opens with a
		// bracket.
		if (*Buffer != TCHAR('('))
		{
			return nullptr;
		}
	}
	if (*Buffer != TCHAR('('))
	{
		return nullptr;
	}
	++Buffer;
	while (true)
	{
		Buffer = SkipWhitespace(Buffer);
		// Tested at the top of each round, which accepts "()" as well as a comma before the
		// closing bracket.
		if (*Buffer == TCHAR(')'))
		{
			return Buffer + 1;
		}
		FString Name;
		// The terminator also ends the name, so text that breaks off fails at the test for "="
		// below and is not read past its end.
		while (*Buffer && *Buffer != TCHAR('=') && *Buffer != TCHAR(',') && *Buffer != TCHAR(')') && *Buffer != TCHAR('['))
		{
			Name.AppendChar(*Buffer++);
		}
		Name.TrimStartAndEndInline();
		int32 Index = 0;
		if (*Buffer == TCHAR('['))
		{
			FString Digits;
			++Buffer;
			while (*Buffer && *Buffer != TCHAR(']'))
			{
				Digits.AppendChar(*Buffer++);
			}
			int64 Parsed = 0;
			// The index must be closed and numeric: "Slots[2" and "Slots[x]" are both refused.
			if (*Buffer != TCHAR(']') || !ParseInteger(Digits, Parsed))
			{
				return nullptr;
			}
			Index = static_cast<int32>(Parsed);
			++Buffer;
			Buffer = SkipWhitespace(Buffer);
		}
		if (*Buffer != TCHAR('='))
		{
			return nullptr;
		}
		Buffer = SkipWhitespace(Buffer + 1);
		// FNAME_Find looks the name up without adding it, so unknown field names in a text do not
		// fill the name table.
		FProperty* Property = FindPropertyByName(FName(*Name, FNAME_Find));
		// An index outside the fixed-size array is treated like an unknown field: for four Slots,
		// "Slots[4]=5" is skipped and reading goes on.
		if (Property && Index >= 0 && Index < Property->ArrayDim)
		{
			// Fields are written into Value as they are read. When a later one fails the earlier
			// ones keep their new contents, so a caller that needs all or nothing has to read into
			// a copy.
			Buffer = Property->ImportText_Direct(Buffer, Property->ContainerPtrToValuePtr<void>(Value, Index), OwnerObject, PortFlags | PPF_Delimited, ErrorText);
			if (!Buffer)
			{
				return nullptr;
			}
		}
		else
		{
			// A field this struct does not have: its value is skipped.
			FString Skipped;
			Buffer = ReadToken(Buffer, Skipped, true);
			if (!Buffer)
			{
				return nullptr;
			}
		}
		Buffer = SkipWhitespace(Buffer);
		if (*Buffer == TCHAR(','))
		{
			// The loop goes on with the next field; a closing bracket is left in place for the
			// test at the top.
			++Buffer;
		}
		else if (*Buffer != TCHAR(')'))
		{
			return nullptr;
		}
	}
}

// ---------------------------------------------------------------------------------------------
// Object references

bool FObjectPropertyBase::Identical(const void* A, const void* B, uint32) const
{
	// The resolved objects are compared, so a weak reference whose object is gone equals null.
	return GetObjectPropertyValue(A) == (B ? GetObjectPropertyValue(B) : nullptr);
}

void FObjectPropertyBase::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	UObject* Object = GetObjectPropertyValue(PropertyValue);
	ValueStr += Object ? Object->GetPathName() : FString(TEXT("None"));
}

const TCHAR* FObjectPropertyBase::ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, IsDelimited(PortFlags));
	if (!End)
	{
		return nullptr;
	}
	if (Token.IsEmpty() || Token.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		// "None" is a successful read that clears the reference, unlike an object that cannot be
		// found, which fails and keeps the old one.
		SetObjectPropertyValue(Value, nullptr);
		return End;
	}
	UClass* Expected = PropertyClass ? PropertyClass : UObject::StaticClass();
	// "ClassName(Property=Value,...)": a new object of that class with the owner as its outer.
	int32 Open = INDEX_NONE;
	// Class properties are excluded, as their value is a class and not an instance. Open must be
	// above zero so that a class name stands before the bracket.
	if (OwnerObject && !CastField<FClassProperty>(this) && Token.EndsWith(TEXT(")")) && Token.FindChar(TCHAR('('), Open) && Open > 0)
	{
		// For "Sword(Damage=5)" the bracket is at 5: the class name is "Sword", and the property
		// list starts at the bracket.
		UClass* Class = Cast<UClass>(StaticFindFirstObject(UClass::StaticClass(), *Token.Left(Open)));
		// The class must exist, fit the property and be instantiable; otherwise the read fails
		// before anything is created.
		if (!Class || !Class->IsChildOf(Expected) || Class->HasAnyClassFlags(CLASS_Abstract))
		{
			return nullptr;
		}
		UObject* SubObject = NewObject<UObject>(OwnerObject, Class);
		const FString Properties = Token.Mid(Open);
		const TCHAR* Cursor = SkipWhitespace(*Properties + 1);
		while (*Cursor && *Cursor != TCHAR(')'))
		{
			FString Name;
			while (*Cursor && *Cursor != TCHAR('=') && *Cursor != TCHAR(',') && *Cursor != TCHAR(')'))
			{
				Name.AppendChar(*Cursor++);
			}
			// Unlike a struct, an inline object refuses unknown property names: a wrong name makes
			// the whole read fail.
			FProperty* Property = *Cursor == TCHAR('=') ? Class->FindPropertyByName(FName(*Name.TrimStartAndEnd())) : nullptr;
			if (!Property)
			{
				return nullptr;
			}
			// SubObject is passed as the owner, so an inline object nested in this one gets it as
			// its outer.
			Cursor = Property->ImportText_Direct(SkipWhitespace(Cursor + 1), Property->ContainerPtrToValuePtr<void>(SubObject), SubObject, PortFlags | PPF_Delimited, ErrorText);
			if (!Cursor)
			{
				return nullptr;
			}
			Cursor = SkipWhitespace(Cursor);
			if (*Cursor == TCHAR(','))
			{
				Cursor = SkipWhitespace(Cursor + 1);
			}
		}
		if (*Cursor != TCHAR(')'))
		{
			return nullptr;
		}
		// Assigned after the whole list has been read, so the failures above leave the property
		// pointing at its former object.
		SetObjectPropertyValue(Value, SubObject);
		return End;
	}
	// The object is found or loaded by its path and must be of the expected class. Warnings are
	// turned off, as the null result tells the caller.
	UObject* Object = StaticLoadObject(Expected, nullptr, *Token, nullptr, LOAD_NoWarn);
	if (!Object)
	{
		return nullptr;
	}
	if (const FClassProperty* ClassProperty = CastField<FClassProperty>(this))
	{
		// A class property's value is itself a class, hence the cast. MetaClass narrows the
		// choice: with a MetaClass of AActor, a class that does not derive from it is refused.
		if (ClassProperty->MetaClass && !static_cast<UClass*>(Object)->IsChildOf(ClassProperty->MetaClass))
		{
			return nullptr;
		}
	}
	SetObjectPropertyValue(Value, Object);
	return End;
}

FString FObjectPropertyBase::GetClassPrefixedName(const UClass* Class) const
{
	// The C++ prefix is put back, as in "A" + "Actor"; without a class the general "UObject" is
	// used.
	return Class ? FString(Class->GetPrefixCPP()) + Class->GetName() : FString(TEXT("UObject"));
}

UObject* FObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	return *static_cast<UObject* const*>(PropertyValueAddress);
}

void FObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	*static_cast<UObject**>(PropertyValueAddress) = Value;
}

FString FObjectProperty::GetCPPType(FString*, uint32) const
{
	const FString Name = GetClassPrefixedName(PropertyClass);
	// The same property is spelled "TObjectPtr<UTexture>" or "UTexture*", depending on the flag.
	return HasAnyPropertyFlags(CPF_TObjectPtr) ? FString::Printf(TEXT("TObjectPtr<%s>"), *Name) : Name + TEXT("*");
}

uint32 FObjectProperty::GetValueTypeHash(const void* Src) const
{
	// The address is hashed, so the result holds for the running process and must not be stored.
	return PointerHash(GetObjectPropertyValue(Src));
}

void FObjectProperty::CollectObjectReferences(void* Value, FReferenceCollector& Collector) const
{
	// The property's own slot is passed by reference, so the collector can clear it in place.
	Collector.HandleObjectReference(*static_cast<UObject**>(Value), nullptr);
}

UObject* FWeakObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	// Get checks that the object still exists, so a stale weak pointer reads as null.
	return static_cast<const FWeakObjectPtr*>(PropertyValueAddress)->Get();
}

void FWeakObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	*static_cast<FWeakObjectPtr*>(PropertyValueAddress) = Value;
}

FString FWeakObjectProperty::GetCPPType(FString*, uint32) const
{
	return FString::Printf(TEXT("TWeakObjectPtr<%s>"), *GetClassPrefixedName(PropertyClass));
}

UObject* FSoftObjectProperty::GetObjectPropertyValue(const void* PropertyValueAddress) const
{
	// Gives null for an asset that is not in memory; reading the property does not load it. The
	// comparison and text methods below therefore work with the reference itself.
	return static_cast<const FSoftObjectPtr*>(PropertyValueAddress)->Get();
}

void FSoftObjectProperty::SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const
{
	*static_cast<FSoftObjectPtr*>(PropertyValueAddress) = Value;
}

FString FSoftObjectProperty::GetCPPType(FString*, uint32) const
{
	return FString::Printf(TEXT("TSoftObjectPtr<%s>"), *GetClassPrefixedName(PropertyClass));
}

bool FSoftObjectProperty::Identical(const void* A, const void* B, uint32) const
{
	const FSoftObjectPtr& Left = *static_cast<const FSoftObjectPtr*>(A);
	// Compares the references and not the resolved objects, so two different assets that are not
	// loaded do not both pass for null.
	return B ? Left == *static_cast<const FSoftObjectPtr*>(B) : Left.IsNull();
}

void FSoftObjectProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	const FSoftObjectPtr& Value = *static_cast<const FSoftObjectPtr*>(PropertyValue);
	// An asset that is not loaded still exports its path; the base class would write "None" for
	// it.
	ValueStr += Value.IsNull() ? FString(TEXT("None")) : Value.ToString();
}

const TCHAR* FSoftObjectProperty::ImportTextValue(const TCHAR* Buffer, void* Value, UObject*, int32 PortFlags, FOutputDevice*) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token, IsDelimited(PortFlags));
	if (!End)
	{
		return nullptr;
	}
	FSoftObjectPtr& Target = *static_cast<FSoftObjectPtr*>(Value);
	if (Token.IsEmpty() || Token.Equals(TEXT("None"), ESearchCase::IgnoreCase))
	{
		Target.Reset();
	}
	else
	{
		// Stores the path without loading or looking for the asset, so a path to nothing is
		// accepted here.
		Target = FSoftObjectPath(Token);
	}
	return End;
}

FString FClassProperty::GetCPPType(FString*, uint32) const
{
	// TObjectPtr wins when both flags are set; "TSubclassOf" is the one form that names MetaClass.
	if (HasAnyPropertyFlags(CPF_UObjectWrapper) && !HasAnyPropertyFlags(CPF_TObjectPtr))
	{
		return FString::Printf(TEXT("TSubclassOf<%s>"), *GetClassPrefixedName(MetaClass));
	}
	return HasAnyPropertyFlags(CPF_TObjectPtr) ? FString(TEXT("TObjectPtr<UClass>")) : FString(TEXT("UClass*"));
}

FString FSoftClassProperty::GetCPPType(FString*, uint32) const
{
	return FString::Printf(TEXT("TSoftClassPtr<%s>"), *GetClassPrefixedName(MetaClass));
}

// ---------------------------------------------------------------------------------------------
// Arrays

FArrayProperty::~FArrayProperty()
{
	// The array property owns its element property.
	delete Inner;
}

FString FArrayProperty::GetCPPType(FString* ExtendedTypeText, uint32) const
{
	// The element type travels separately: the result is "TArray" and the extended text "<int32>",
	// and a caller that wants the full type joins the two.
	if (ExtendedTypeText && Inner)
	{
		*ExtendedTypeText = FString(TEXT("<")) + Inner->GetCPPType() + TEXT(">");
	}
	return FString(TEXT("TArray"));
}

bool FArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptArrayHelper Left(this, A);
	if (!B)
	{
		return Left.Num() == 0;
	}
	FScriptArrayHelper Right(this, B);
	// The lengths are compared first, which also keeps the loop within the bounds of both arrays.
	if (Left.Num() != Right.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < Left.Num(); ++Index)
	{
		if (!Inner->Identical(Left.GetRawPtr(Index), Right.GetRawPtr(Index), PortFlags))
		{
			return false;
		}
	}
	return true;
}

void FArrayProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptArrayHelper Helper(this, PropertyValue);
	ValueStr += TEXT("(");
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		if (Index > 0)
		{
			ValueStr += TEXT(",");
		}
		// Elements get no default, so they are written in full, and as nested text so that strings
		// are quoted.
		Inner->ExportTextItem_Direct(ValueStr, Helper.GetRawPtr(Index), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
	}
	ValueStr += TEXT(")");
}

const TCHAR* FArrayProperty::ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	FScriptArrayHelper Helper(this, Value);
	// Emptied before reading, so the text replaces the contents. After a failure the array holds
	// what was read up to that point, not its former elements.
	Helper.EmptyValues();
	return ReadList(Buffer, [&](const TCHAR* Element) {
		const int32 Index = Helper.AddValue();
		// The element is read directly into its new place in the array; the pointer is fetched
		// after AddValue because growing may move the data.
		return Inner->ImportText_Direct(Element, Helper.GetRawPtr(Index), OwnerObject, PortFlags | PPF_Delimited, ErrorText);
	});
}

bool FArrayProperty::ContainsObjectReference() const
{
	return Inner && Inner->ContainsObjectReference();
}

void FArrayProperty::CollectObjectReferences(void* Value, FReferenceCollector& Collector) const
{
	// Inner is used unchecked, so ContainsObjectReference has to be asked first, as
	// FStructProperty does.
	FScriptArrayHelper Helper(this, Value);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		Inner->CollectObjectReferences(Helper.GetRawPtr(Index), Collector);
	}
}

// Borrows the property and the array. The const is cast away so that one helper serves readers and
// writers; a helper made from a const value must be used for reading alone.
FScriptArrayHelper::FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray)
	: Property(InProperty), Array(const_cast<void*>(InArray)), ElementSize(InProperty->Inner ? InProperty->Inner->GetElementSize() : 0)
{
}

int32 FScriptArrayHelper::Num() const
{
	return Property->ArrayOps->Num(Array);
}

uint8* FScriptArrayHelper::GetRawPtr(int32 Index)
{
	// The pointer holds until the array is resized. With 8-byte elements, index 3 lies 24 bytes
	// in.
	return Property->ArrayOps->GetData(Array) + static_cast<SIZE_T>(Index) * static_cast<SIZE_T>(ElementSize);
}

int32 FScriptArrayHelper::AddValue()
{
	return AddValues(1);
}

int32 FScriptArrayHelper::AddValues(int32 Count)
{
	const int32 OldNum = Num();
	Property->ArrayOps->Resize(Array, OldNum + Count);
	// The index of the first new element: adding 2 to an array of 3 resizes it to 5 and returns 3.
	return OldNum;
}

void FScriptArrayHelper::InsertValues(int32 Index, int32 Count)
{
	Property->ArrayOps->InsertDefaulted(Array, Index, Count);
}

void FScriptArrayHelper::RemoveValues(int32 Index, int32 Count)
{
	Property->ArrayOps->RemoveAt(Array, Index, Count);
}

void FScriptArrayHelper::EmptyValues(int32)
{
	// The slack argument is ignored; the array is resized to zero.
	Property->ArrayOps->Resize(Array, 0);
}

void FScriptArrayHelper::Resize(int32 NewNum)
{
	Property->ArrayOps->Resize(Array, NewNum);
}

void FScriptArrayHelper::EmptyAndAddValues(int32 Count)
{
	// Emptying first means that no old element keeps its value in the new array.
	EmptyValues();
	AddValues(Count);
}

// ---------------------------------------------------------------------------------------------
// Maps and sets

FMapProperty::~FMapProperty()
{
	// The map property owns the properties of its key and its value.
	delete KeyProp;
	delete ValueProp;
}

FString FMapProperty::GetCPPType(FString* ExtendedTypeText, uint32) const
{
	if (ExtendedTypeText && KeyProp && ValueProp)
	{
		*ExtendedTypeText = FString::Printf(TEXT("<%s, %s>"), *KeyProp->GetCPPType(), *ValueProp->GetCPPType());
	}
	return FString(TEXT("TMap"));
}

bool FMapProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	FScriptMapHelper Left(this, A);
	if (!B)
	{
		return Left.Num() == 0;
	}
	FScriptMapHelper Right(this, B);
	if (Left.Num() != Right.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < Left.Num(); ++Index)
	{
		// Pairs are matched by key and not by position, so the order of insertion does not matter.
		// With equal counts and unique keys, looking from one side is enough.
		uint8* Other = Right.FindValueFromHash(Left.GetKeyPtr(Index));
		if (!Other || !ValueProp->Identical(Left.GetValuePtr(Index), Other, PortFlags))
		{
			return false;
		}
	}
	return true;
}

void FMapProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptMapHelper Helper(this, PropertyValue);
	ValueStr += TEXT("(");
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		// Pairs are bracketed inside the outer list: two integer keys with bool values give "((1,
		// True),(2, False))".
		ValueStr += Index > 0 ? TEXT(",(") : TEXT("(");
		KeyProp->ExportTextItem_Direct(ValueStr, Helper.GetKeyPtr(Index), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		ValueStr += TEXT(", ");
		ValueProp->ExportTextItem_Direct(ValueStr, Helper.GetValuePtr(Index), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
		ValueStr += TEXT(")");
	}
	ValueStr += TEXT(")");
}


const TCHAR* FMapProperty::ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	// The old pairs go before the text is looked at, so a failed read leaves the pairs added so
	// far.
	MapOps->Empty(Value);
	// Each pair is "(Key, Value)".
	return ReadList(Buffer, [&](const TCHAR* Pair) -> const TCHAR* {
		if (*Pair != TCHAR('('))
		{
			return nullptr;
		}
		// Key and value are read into temporaries, because a pair enters the map complete or not
		// at all. Their destructors release them on each of the returns below.
		FTemporaryValue Key(KeyProp);
		FTemporaryValue PairValue(ValueProp);
		const TCHAR* Cursor = KeyProp->ImportText_Direct(SkipWhitespace(Pair + 1), Key.Get(), OwnerObject, PortFlags | PPF_Delimited, ErrorText);
		Cursor = Cursor ? SkipWhitespace(Cursor) : nullptr;
		// A missing value, as in "(1)", is caught here before the value reader runs.
		if (!Cursor || *Cursor != TCHAR(','))
		{
			return nullptr;
		}
		Cursor = ValueProp->ImportText_Direct(SkipWhitespace(Cursor + 1), PairValue.Get(), OwnerObject, PortFlags | PPF_Delimited, ErrorText);
		Cursor = Cursor ? SkipWhitespace(Cursor) : nullptr;
		if (!Cursor || *Cursor != TCHAR(')'))
		{
			return nullptr;
		}
		MapOps->Add(Value, Key.Get(), PairValue.Get());
		// Steps over the pair's own closing bracket; ReadList deals with the comma or bracket of
		// the outer list.
		return Cursor + 1;
	});
}

bool FMapProperty::ContainsObjectReference() const
{
	return (KeyProp && KeyProp->ContainsObjectReference()) || (ValueProp && ValueProp->ContainsObjectReference());
}

void FMapProperty::CollectObjectReferences(void* Value, FReferenceCollector& Collector) const
{
	FScriptMapHelper Helper(this, Value);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		if (ValueProp->ContainsObjectReference())
		{
			// The value's slot in the map is passed itself, so the collector can clear it; keys
			// are handled differently below.
			ValueProp->CollectObjectReferences(Helper.GetValuePtr(Index), Collector);
		}
		if (KeyProp->ContainsObjectReference())
		{
			// A copy of the key: keys are never cleared, that would break the map.
			UObject* Key = nullptr;
			if (const FObjectProperty* ObjectKey = CastField<FObjectProperty>(KeyProp))
			{
				Key = ObjectKey->GetObjectPropertyValue(Helper.GetKeyPtr(Index));
				Collector.HandleObjectReference(Key, nullptr);
			}
		}
	}
}

// Borrows like the array helper: the map must outlive the helper, and one made from a const map is
// for reading.
FScriptMapHelper::FScriptMapHelper(const FMapProperty* InProperty, const void* InMap)
	: KeyProp(InProperty->KeyProp), ValueProp(InProperty->ValueProp), Property(InProperty), Map(const_cast<void*>(InMap))
{
}

int32 FScriptMapHelper::Num() const
{
	return Property->MapOps->Num(Map);
}

uint8* FScriptMapHelper::GetKeyPtr(int32 Index)
{
	// The loops in this section take the indices from 0 to Num() - 1 as valid, without testing for
	// gaps.
	return static_cast<uint8*>(Property->MapOps->GetKey(Map, Index));
}

uint8* FScriptMapHelper::GetValuePtr(int32 Index)
{
	return static_cast<uint8*>(Property->MapOps->GetValue(Map, Index));
}

int32 FScriptMapHelper::FindMapIndexWithKey(const void* KeyPtr) const
{
	return Property->MapOps->Find(Map, KeyPtr);
}

uint8* FScriptMapHelper::FindValueFromHash(const void* KeyPtr)
{
	const int32 Index = FindMapIndexWithKey(KeyPtr);
	// Null means that the key is absent. The pointer leads into the map, so fetch it again after
	// adding or removing pairs.
	return Index == INDEX_NONE ? nullptr : GetValuePtr(Index);
}

void FScriptMapHelper::AddPair(const void* KeyPtr, const void* ValuePtr)
{
	Property->MapOps->Add(Map, KeyPtr, ValuePtr);
}

bool FScriptMapHelper::RemovePair(const void* KeyPtr)
{
	const int32 Index = FindMapIndexWithKey(KeyPtr);
	if (Index == INDEX_NONE)
	{
		// An absent key is no error: the map is unchanged and the result says so.
		return false;
	}
	RemoveAt(Index);
	return true;
}

void FScriptMapHelper::RemoveAt(int32 Index)
{
	// Expects a valid index; RemovePair has checked it by this point.
	Property->MapOps->RemoveAt(Map, Index);
}

void FScriptMapHelper::EmptyValues(int32)
{
	// The slack argument is ignored, as in the array helper.
	Property->MapOps->Empty(Map);
}

FSetProperty::~FSetProperty()
{
	// The set property owns its element property.
	delete ElementProp;
}

FString FSetProperty::GetCPPType(FString* ExtendedTypeText, uint32) const
{
	if (ExtendedTypeText && ElementProp)
	{
		*ExtendedTypeText = FString(TEXT("<")) + ElementProp->GetCPPType() + TEXT(">");
	}
	return FString(TEXT("TSet"));
}

bool FSetProperty::Identical(const void* A, const void* B, uint32) const
{
	FScriptSetHelper Left(this, A);
	if (!B)
	{
		return Left.Num() == 0;
	}
	FScriptSetHelper Right(this, B);
	if (Left.Num() != Right.Num())
	{
		return false;
	}
	for (int32 Index = 0; Index < Left.Num(); ++Index)
	{
		// Membership is tested without regard to order; as the counts are equal and elements
		// unique, one direction proves equality.
		if (Right.FindElementIndex(Left.GetElementPtr(Index)) == INDEX_NONE)
		{
			return false;
		}
	}
	return true;
}

void FSetProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	FScriptSetHelper Helper(this, PropertyValue);
	ValueStr += TEXT("(");
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		if (Index > 0)
		{
			ValueStr += TEXT(",");
		}
		ElementProp->ExportTextItem_Direct(ValueStr, Helper.GetElementPtr(Index), nullptr, Parent, PortFlags | PPF_Delimited, ExportRootScope);
	}
	ValueStr += TEXT(")");
}

const TCHAR* FSetProperty::ImportTextValue(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	// As with maps, the text replaces the contents, and a failed read keeps the elements added
	// before it.
	SetOps->Empty(Value);
	return ReadList(Buffer, [&](const TCHAR* Element) -> const TCHAR* {
		// Read into a temporary because the set places an element by its value, which must be
		// final when it is added.
		FTemporaryValue Temporary(ElementProp);
		const TCHAR* End = ElementProp->ImportText_Direct(Element, Temporary.Get(), OwnerObject, PortFlags | PPF_Delimited, ErrorText);
		if (End)
		{
			SetOps->Add(Value, Temporary.Get(), nullptr);
		}
		return End;
	});
}

bool FSetProperty::ContainsObjectReference() const
{
	return ElementProp && ElementProp->ContainsObjectReference();
}

void FSetProperty::CollectObjectReferences(void* Value, FReferenceCollector& Collector) const
{
	FScriptSetHelper Helper(this, Value);
	for (int32 Index = 0; Index < Helper.Num(); ++Index)
	{
		if (const FObjectProperty* ObjectElement = CastField<FObjectProperty>(ElementProp))
		{
			// A copy of the pointer is reported, so clearing it cannot alter an element in place
			// and upset the set's lookup.
			UObject* Element = ObjectElement->GetObjectPropertyValue(Helper.GetElementPtr(Index));
			Collector.HandleObjectReference(Element, nullptr);
		}
	}
}

FScriptSetHelper::FScriptSetHelper(const FSetProperty* InProperty, const void* InSet)
	: ElementProp(InProperty->ElementProp), Property(InProperty), Set(const_cast<void*>(InSet))
{
}

int32 FScriptSetHelper::Num() const
{
	return Property->SetOps->Num(Set);
}

uint8* FScriptSetHelper::GetElementPtr(int32 Index)
{
	// Sets use an operation table with keys and values like a map's: the element takes the part of
	// the key, and AddElement passes null for the value.
	return static_cast<uint8*>(Property->SetOps->GetKey(Set, Index));
}

int32 FScriptSetHelper::FindElementIndex(const void* ElementPtr) const
{
	return Property->SetOps->Find(Set, ElementPtr);
}

void FScriptSetHelper::AddElement(const void* ElementPtr)
{
	Property->SetOps->Add(Set, ElementPtr, nullptr);
}

bool FScriptSetHelper::RemoveElement(const void* ElementPtr)
{
	const int32 Index = FindElementIndex(ElementPtr);
	// Looked up before removal, so an absent element leaves the set alone and gives false.
	if (Index == INDEX_NONE)
	{
		return false;
	}
	RemoveAt(Index);
	return true;
}

void FScriptSetHelper::RemoveAt(int32 Index)
{
	Property->SetOps->RemoveAt(Set, Index);
}

void FScriptSetHelper::EmptyElements(int32)
{
	Property->SetOps->Empty(Set);
}

// ---------------------------------------------------------------------------------------------
// Delegates

namespace
{
	FString SignatureTypeName(const UFunction* Signature)
	{
		if (!Signature)
		{
			return FString(TEXT("FScriptDelegate"));
		}
		FString Name = Signature->GetName();
		// The suffix that marks signature functions is cut and F put in front:
		// "OnHit__DelegateSignature" becomes "FOnHit".
		Name.RemoveFromEnd(TEXT("__DelegateSignature"));
		return FString(TEXT("F")) + Name;
	}

	void ExportBinding(FString& ValueStr, const FScriptDelegate& Delegate)
	{
		const UObject* Object = Delegate.GetUObject();
		// Written as the object's path, a dot and the function's name; a delegate without a live
		// object gives "None".
		ValueStr += Object ? Object->GetPathName() + TEXT(".") + Delegate.GetFunctionName().ToString() : FString(TEXT("None"));
	}
}

FString FDelegateProperty::GetCPPType(FString*, uint32) const
{
	return SignatureTypeName(SignatureFunction);
}

bool FDelegateProperty::Identical(const void* A, const void* B, uint32) const
{
	const FScriptDelegate& Left = *static_cast<const FScriptDelegate*>(A);
	// A null B stands for an unbound delegate.
	return B ? Left == *static_cast<const FScriptDelegate*>(B) : !Left.IsBound();
}

void FDelegateProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ExportBinding(ValueStr, *static_cast<const FScriptDelegate*>(PropertyValue));
}

const TCHAR* FDelegateProperty::ImportTextValue(const TCHAR*, void*, UObject*, int32, FOutputDevice*) const
{
	return nullptr; // bindings are made in code, never read from text
}

FString FMulticastDelegateProperty::GetCPPType(FString*, uint32) const
{
	return SignatureTypeName(SignatureFunction);
}

bool FMulticastDelegateProperty::Identical(const void* A, const void* B, uint32) const
{
	const FMulticastScriptDelegate& Left = *static_cast<const FMulticastScriptDelegate*>(A);
	// Compared with null, a multicast delegate is at its default when nothing is bound to it.
	return B ? Left == *static_cast<const FMulticastScriptDelegate*>(B) : !Left.IsBound();
}

void FMulticastDelegateProperty::ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void*, UObject*, int32, UObject*) const
{
	ValueStr += static_cast<const FMulticastScriptDelegate*>(PropertyValue)->ToString<UObject>();
}

const TCHAR* FMulticastDelegateProperty::ImportTextValue(const TCHAR*, void*, UObject*, int32, FOutputDevice*) const
{
	// Bindings cannot be read from text here either, so exported text serves for display.
	return nullptr;
}

// Finds the delegate for the three methods below. An address given by the caller wins, and Parent
// is then not consulted.
FMulticastScriptDelegate* FMulticastDelegateProperty::ResolveValue(UObject* Parent, void* PropertyValue) const
{
	if (PropertyValue)
	{
		return static_cast<FMulticastScriptDelegate*>(PropertyValue);
	}
	// The property's offset is meaningful just in objects of its owner class; in another object it
	// would point at unrelated memory. Otherwise the result is null and the callers do nothing.
	if (Parent && Parent->IsA(GetOwnerClass()))
	{
		return ContainerPtrToValuePtr<FMulticastScriptDelegate>(Parent);
	}
	return nullptr;
}

// Replaces the whole list of bindings. PropertyValue is used directly, without ResolveValue, so it
// must not be null.
void FMulticastDelegateProperty::SetMulticastDelegate(void* PropertyValue, FMulticastScriptDelegate ScriptDelegate) const
{
	*static_cast<FMulticastScriptDelegate*>(PropertyValue) = ScriptDelegate;
}

void FMulticastDelegateProperty::AddDelegate(FScriptDelegate ScriptDelegate, UObject* Parent, void* PropertyValue) const
{
	FMulticastScriptDelegate* Value = ResolveValue(Parent, PropertyValue);
	// A binding whose function does not fit the signature is dropped without a message, since
	// calling it later would pass parameters of the wrong shape.
	if (Value && UE::Delegates::Private::CanBindToSignature(ScriptDelegate.GetUObjectEvenIfUnreachable(), ScriptDelegate.GetFunctionName(), SignatureFunction))
	{
		Value->Add(ScriptDelegate);
	}
}

void FMulticastDelegateProperty::RemoveDelegate(const FScriptDelegate& ScriptDelegate, UObject* Parent, void* PropertyValue) const
{
	// Removal needs no signature check, as it cannot bring in a function that does not fit.
	if (FMulticastScriptDelegate* Value = ResolveValue(Parent, PropertyValue))
	{
		Value->Remove(ScriptDelegate);
	}
}

void FMulticastDelegateProperty::ClearDelegate(UObject* Parent, void* PropertyValue) const
{
	if (FMulticastScriptDelegate* Value = ResolveValue(Parent, PropertyValue))
	{
		// Removes the bindings but leaves the delegate itself in place, ready for new ones.
		Value->Clear();
	}
}
