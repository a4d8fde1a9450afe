// Mirrors the engine's UObject/Class.h: UField, UStruct, UScriptStruct, TCppStructOps, UEnum, UFunction and more.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Field.h"
#include "UObject/Object.h"
#include "UObject/Script.h"

#include <unordered_map>

class UScriptStruct;

// The script struct of a C++ type that is not a USTRUCT of its own (the core maths types).
template <typename T>
struct TBaseStructure
{
	static UScriptStruct* Get() { return T::StaticStruct(); }
};

#define TAVRO_DECLARE_BASE_STRUCTURE(Type)          \
	template <>                                     \
	struct COREUOBJECT_API TBaseStructure<Type>     \
	{                                               \
		static UScriptStruct* Get();                \
	};                                              \
	template <>                                     \
	COREUOBJECT_API UScriptStruct* StaticStruct<Type>();

template <typename T>
UScriptStruct* StaticStruct()
{
	return TBaseStructure<T>::Get();
}

class FArchive;
class FOutputDevice;
class FProperty;
class UClass;

// Base of the reflection objects that live in a package or a class: enums, structs, functions.
class COREUOBJECT_API UField : public UObject
{
	DECLARE_CASTED_CLASS_INTRINSIC_NO_CTOR(UField, UObject)

public:
	UField* Next = nullptr;

	UClass* GetOwnerClass() const;
	UStruct* GetOwnerStruct() const;
};

// A type with properties: the base of script structs, classes and functions.
class COREUOBJECT_API UStruct : public UField
{
	DECLARE_CASTED_CLASS_INTRINSIC_NO_CTOR(UStruct, UField)

public:
	~UStruct() override;

	UStruct* GetSuperStruct() const { return SuperStruct; }
	// The struct whose fields this one inherits: none for functions, whose parameters are their own.
	virtual UStruct* GetInheritanceSuper() const { return SuperStruct; }
	void SetSuperStruct(UStruct* NewSuperStruct) { SuperStruct = NewSuperStruct; }
	bool IsChildOf(const UStruct* SomeBase) const;
	template <class T>
	bool IsChildOf() const
	{
		return IsChildOf(T::StaticClass());
	}

	int32 GetPropertiesSize() const { return PropertiesSize; }
	int32 GetStructureSize() const { return PropertiesSize; }
	int32 GetMinAlignment() const { return MinAlignment; }
	// A property of this struct or one of its bases; names compare ignoring case.
	FProperty* FindPropertyByName(FName InName) const;

	// Construction and destruction of a value of this struct's layout.
	virtual void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	virtual void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;

	virtual const TCHAR* GetPrefixCPP() const { return TEXT("F"); }
	// Links the properties: offsets are set, the property chain of this struct and its bases is built.
	virtual void StaticLink(bool bRelinkExistingProperties = false);

	// Properties declared by this struct, in declaration order.
	FField* ChildProperties = nullptr;
	// Functions (of a class) declared by this struct.
	UField* Children = nullptr;
	// Every property of this struct, then of its bases.
	FProperty* PropertyLink = nullptr;

	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;

protected:
	UStruct* SuperStruct = nullptr;
};

// A reflected C++ struct (USTRUCT).
class COREUOBJECT_API UScriptStruct : public UStruct
{
	DECLARE_CASTED_CLASS_INTRINSIC_NO_CTOR(UScriptStruct, UStruct)

public:
	// What the object system needs to handle values of the C++ type.
	struct COREUOBJECT_API ICppStructOps
	{
		ICppStructOps(int32 InSize, int32 InAlignment) : Size(InSize), Alignment(InAlignment) {}
		virtual ~ICppStructOps() = default;

		virtual bool HasZeroConstructor() const = 0;
		virtual void Construct(void* Dest) const = 0;
		virtual bool HasDestructor() const = 0;
		virtual void Destruct(void* Dest) const = 0;
		virtual bool IsPlainOldData() const = 0;
		virtual void Copy(void* Dest, const void* Src, int32 ArrayDim) const = 0;
		// False when the type has no operator==; Identical then compares property by property.
		virtual bool HasIdentical() const = 0;
		virtual bool Identical(const void* A, const void* B, uint32 PortFlags, bool& bOutResult) const = 0;
		virtual bool HasExportTextItem() const = 0;
		virtual bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const = 0;
		virtual bool HasImportTextItem() const = 0;
		virtual bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const = 0;
		virtual bool HasGetTypeHash() const = 0;
		virtual uint32 GetStructTypeHash(const void* Src) const = 0;

		int32 GetSize() const { return Size; }
		int32 GetAlignment() const { return Alignment; }

	private:
		int32 Size;
		int32 Alignment;
	};

	// The operations of a struct's C++ type, from its traits.
	template <class CPPSTRUCT>
	struct TCppStructOps : public ICppStructOps
	{
		TCppStructOps() : ICppStructOps(sizeof(CPPSTRUCT), alignof(CPPSTRUCT)) {}

		bool HasZeroConstructor() const override { return false; }
		void Construct(void* Dest) const override { ::new (Dest) CPPSTRUCT(); }
		bool HasDestructor() const override { return !std::is_trivially_destructible_v<CPPSTRUCT>; }
		void Destruct(void* Dest) const override { static_cast<CPPSTRUCT*>(Dest)->~CPPSTRUCT(); }
		bool IsPlainOldData() const override { return std::is_trivially_copyable_v<CPPSTRUCT> && std::is_trivially_destructible_v<CPPSTRUCT>; }
		void Copy(void* Dest, const void* Src, int32 ArrayDim) const override
		{
			for (int32 Index = 0; Index < ArrayDim; ++Index)
			{
				static_cast<CPPSTRUCT*>(Dest)[Index] = static_cast<const CPPSTRUCT*>(Src)[Index];
			}
		}
		bool HasIdentical() const override { return requires(const CPPSTRUCT& A) { { A == A } -> std::convertible_to<bool>; }; }
		bool Identical(const void* A, const void* B, uint32, bool& bOutResult) const override
		{
			if constexpr (requires(const CPPSTRUCT& Value) { { Value == Value } -> std::convertible_to<bool>; })
			{
				bOutResult = *static_cast<const CPPSTRUCT*>(A) == *static_cast<const CPPSTRUCT*>(B);
				return true;
			}
			else
			{
				(void)A;
				(void)B;
				bOutResult = false;
				return false;
			}
		}
		bool HasExportTextItem() const override
		{
			return requires(const CPPSTRUCT& Value, FString& Text) { Value.ExportTextItem(Text, Value, static_cast<UObject*>(nullptr), 0, static_cast<UObject*>(nullptr)); };
		}
		bool ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override
		{
			if constexpr (requires(const CPPSTRUCT& Value, FString& Text) { Value.ExportTextItem(Text, Value, static_cast<UObject*>(nullptr), 0, static_cast<UObject*>(nullptr)); })
			{
				const CPPSTRUCT& Value = *static_cast<const CPPSTRUCT*>(PropertyValue);
				return Value.ExportTextItem(ValueStr, DefaultValue ? *static_cast<const CPPSTRUCT*>(DefaultValue) : CPPSTRUCT(), Parent, PortFlags, ExportRootScope);
			}
			else
			{
				(void)ValueStr, (void)PropertyValue, (void)DefaultValue, (void)Parent, (void)PortFlags, (void)ExportRootScope;
				return false;
			}
		}
		bool HasImportTextItem() const override
		{
			return requires(CPPSTRUCT& Value, const TCHAR*& Buffer) { Value.ImportTextItem(Buffer, 0, static_cast<UObject*>(nullptr), static_cast<FOutputDevice*>(nullptr)); };
		}
		bool ImportTextItem(const TCHAR*& Buffer, void* Data, int32 PortFlags, UObject* OwnerObject, FOutputDevice* ErrorText) const override
		{
			if constexpr (requires(CPPSTRUCT& Value, const TCHAR*& Text) { Value.ImportTextItem(Text, 0, static_cast<UObject*>(nullptr), static_cast<FOutputDevice*>(nullptr)); })
			{
				return static_cast<CPPSTRUCT*>(Data)->ImportTextItem(Buffer, PortFlags, OwnerObject, ErrorText);
			}
			else
			{
				(void)Buffer, (void)Data, (void)PortFlags, (void)OwnerObject, (void)ErrorText;
				return false;
			}
		}
		bool HasGetTypeHash() const override { return requires(const CPPSTRUCT& Value) { GetTypeHash(Value); }; }
		uint32 GetStructTypeHash(const void* Src) const override
		{
			if constexpr (requires(const CPPSTRUCT& Value) { GetTypeHash(Value); })
			{
				return GetTypeHash(*static_cast<const CPPSTRUCT*>(Src));
			}
			else
			{
				(void)Src;
				return 0;
			}
		}
	};

	~UScriptStruct() override;

	ICppStructOps* GetCppStructOps() const { return CppStructOps; }
	void SetCppStructOps(ICppStructOps* InOps) { CppStructOps = InOps; }
	EStructFlags StructFlags = STRUCT_NoFlags;

	void InitializeStruct(void* Dest, int32 ArrayDim = 1) const override;
	void DestroyStruct(void* Dest, int32 ArrayDim = 1) const override;
	void CopyScriptStruct(void* Dest, const void* Src, int32 ArrayDim = 1) const;
	void ClearScriptStruct(void* Dest, int32 ArrayDim = 1) const;
	bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const;
	uint32 GetStructTypeHash(const void* Src) const;

	// "(X=1.0,Y=2.0)"; with Defaults, only the fields that differ from them.
	void ExportText(FString& ValueStr, const void* Value, const void* Defaults, UObject* OwnerObject, int32 PortFlags, UObject* ExportRootScope,
		bool bAllowNativeOverride = true) const;
	// Reads the form ExportText writes; returns the text after the value, or null on an error.
	const TCHAR* ImportText(const TCHAR* Buffer, void* Value, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText, const FString& StructName,
		bool bAllowNativeOverride = true) const;

	FString GetStructCPPName() const { return FString(TEXT("F")) + GetName(); }
	const TCHAR* GetPrefixCPP() const override { return TEXT("F"); }

private:
	ICppStructOps* CppStructOps = nullptr;
};

// A reflected enumeration. Enumerators are stored with their full names ("EColor::Red" for scoped
// and namespaced enums) followed by the automatic "EColor_MAX" one past the largest value.
class COREUOBJECT_API UEnum : public UField
{
	DECLARE_CASTED_CLASS_INTRINSIC_NO_CTOR(UEnum, UField)

public:
	enum class ECppForm : uint8
	{
		Regular,
		Namespaced,
		EnumClass
	};

	enum class EEnumFlags : uint8
	{
		None = 0,
		Flags = 1,
	};

	enum class EGetByNameFlags : uint8
	{
		None = 0,
		ErrorIfNotFound = 1,
		CaseSensitive = 2,
		CheckAuthoredName = 4,
	};

	// Sets the enumerators; adds the _MAX one unless the enum has flags semantics.
	bool SetEnums(TArray<TPair<FName, int64>>& InNames, ECppForm InCppForm, EEnumFlags InFlags = EEnumFlags::None, bool bAddMaxKeyIfMissing = true);
	void SetDisplayName(int32 Index, const FString& DisplayName);

	int32 NumEnums() const { return Names.Num(); }
	FName GetNameByIndex(int32 Index) const;
	FName GetNameByValue(int64 InValue) const;
	FString GetNameStringByIndex(int32 Index) const;
	FString GetNameStringByValue(int64 InValue) const;
	FString GetAuthoredNameStringByIndex(int32 Index) const { return GetNameStringByIndex(Index); }
	FString GetAuthoredNameStringByValue(int64 InValue) const { return GetNameStringByValue(InValue); }
	int64 GetValueByIndex(int32 Index) const;
	// Short ("Red") or full ("EColor::Red") names, ignoring case; INDEX_NONE when unknown.
	int64 GetValueByName(FName InName, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int64 GetValueByNameString(const FString& SearchString, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int32 GetIndexByName(FName InName, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int32 GetIndexByNameString(const FString& SearchString, EGetByNameFlags Flags = EGetByNameFlags::None) const;
	int32 GetIndexByValue(int64 InValue) const;
	bool IsValidEnumValue(int64 InValue) const { return GetIndexByValue(InValue) != INDEX_NONE; }
	bool IsValidEnumName(FName InName) const { return GetIndexByName(InName) != INDEX_NONE; }
	int64 GetMaxEnumValue() const;
	FText GetDisplayNameTextByIndex(int32 Index) const;
	FText GetDisplayNameTextByValue(int64 InValue) const;
	ECppForm GetCppForm() const { return CppForm; }
	bool HasAnyEnumFlags(EEnumFlags InFlags) const { return (static_cast<uint8>(EnumFlags) & static_cast<uint8>(InFlags)) != 0; }
	FString GenerateEnumPrefix() const;

	template <typename EnumType>
	static FString GetValueAsString(const EnumType EnumValue)
	{
		return StaticEnum<EnumType>()->GetNameStringByValue(static_cast<int64>(EnumValue));
	}
	template <typename EnumType>
	static FName GetValueAsName(const EnumType EnumValue)
	{
		return StaticEnum<EnumType>()->GetNameByValue(static_cast<int64>(EnumValue));
	}
	template <typename EnumType>
	static FText GetDisplayValueAsText(const EnumType EnumValue)
	{
		return StaticEnum<EnumType>()->GetDisplayNameTextByValue(static_cast<int64>(EnumValue));
	}

	FString CppType;

protected:
	TArray<TPair<FName, int64>> Names;
	TArray<FString> DisplayNames;
	ECppForm CppForm = ECppForm::Regular;
	EEnumFlags EnumFlags = EEnumFlags::None;
};

// A reflected function: its parameters are its properties, laid out as the parameter block that
// ProcessEvent takes.
class COREUOBJECT_API UFunction : public UStruct
{
	DECLARE_CASTED_CLASS_INTRINSIC_NO_CTOR(UFunction, UStruct)

public:
	~UFunction() override;

	EFunctionFlags FunctionFlags = FUNC_None;
	uint8 NumParms = 0;
	uint16 ParmsSize = 0;
	uint16 ReturnValueOffset = MAX_uint16;

	FNativeFuncPtr GetNativeFunc() const { return Func; }
	void SetNativeFunc(FNativeFuncPtr InFunc) { Func = InFunc; }
	void Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL);
	FProperty* GetReturnProperty() const;
	UClass* GetOuterUClass() const;
	UClass* GetOwnerClass() const;
	UFunction* GetSuperFunction() const;
	bool HasAnyFunctionFlags(EFunctionFlags FlagsToCheck) const { return (FunctionFlags & FlagsToCheck) != 0; }
	bool HasAllFunctionFlags(EFunctionFlags FlagsToCheck) const { return (FunctionFlags & FlagsToCheck) == FlagsToCheck; }
	// Same parameters in number, size, offset and kind.
	bool IsSignatureCompatibleWith(const UFunction* OtherFunction) const;
	UStruct* GetInheritanceSuper() const override { return nullptr; }
	void StaticLink(bool bRelinkExistingProperties = false) override;

	// The body of a Blueprint override (set only on functions of classes made for tests).
	TFunction<void(UObject* Context, void* Parms)> ScriptBody;
	// An override shares the parameters of the function it overrides.
	bool bSharesParameters = false;

private:
	FNativeFuncPtr Func = nullptr;
};

// The signature of a dynamic delegate.
class COREUOBJECT_API UDelegateFunction : public UFunction
{
	DECLARE_CASTED_CLASS_INTRINSIC_NO_CTOR(UDelegateFunction, UFunction)
};

// A class of objects. Native classes come from the reflection generator; classes made at run time
// for tests stand in for Blueprint classes.
class COREUOBJECT_API UClass : public UStruct
{
	DECLARE_CASTED_CLASS_INTRINSIC_NO_CTOR(UClass, UStruct)

public:
	using ClassConstructorType = void (*)(const FObjectInitializer&);
	using ClassAddReferencedObjectsType = void (*)(UObject*, FReferenceCollector&);

	UClass* GetSuperClass() const { return static_cast<UClass*>(SuperStruct); }
	bool IsChildOf(const UStruct* SomeBase) const { return UStruct::IsChildOf(SomeBase); }
	template <class T>
	bool IsChildOf() const
	{
		return UStruct::IsChildOf(T::StaticClass());
	}

	bool HasAnyClassFlags(EClassFlags FlagsToCheck) const { return (ClassFlags & FlagsToCheck) != 0; }
	bool HasAllClassFlags(EClassFlags FlagsToCheck) const { return (ClassFlags & FlagsToCheck) == FlagsToCheck; }
	EClassFlags GetClassFlags() const { return ClassFlags; }
	bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }

	// The class default object; made (and filled from configuration) on first use unless bCreateIfNeeded is false.
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <class T>
	T* GetDefaultObject() const
	{
		return static_cast<T*>(GetDefaultObject());
	}
	FName GetDefaultObjectName() const;

	// Finds a function of this class, or (by default) of its bases; names compare ignoring case.
	UFunction* FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper = EIncludeSuperFlag::IncludeSuper) const;
	void AddFunctionToFunctionMap(UFunction* Function, FName FuncName);

	FName GetConfigName() const { return ClassConfigName; }
	UClass* GetAuthoritativeClass() { return this; }
	const TCHAR* GetPrefixCPP() const override;

	void StaticLink(bool bRelinkExistingProperties = false) override;

	EClassFlags ClassFlags = CLASS_None;
	FName ClassConfigName;
	UClass* ClassWithin = nullptr;
	UObject* ClassGeneratedBy = nullptr;
	ClassConstructorType ClassConstructor = nullptr;
	ClassAddReferencedObjectsType ClassAddReferencedObjects = nullptr;
	// Counter for the names of new objects of this class.
	int32 ClassUnique = 0;
	// The size and alignment of the C++ class that objects of this class are made of.
	int32 CppSize = 0;
	int32 CppAlignment = 8;

private:
	friend class UObject;
	friend struct FObjectStateAccess;

	UObject* CreateDefaultObject();

	mutable UObject* ClassDefaultObject = nullptr;
	std::unordered_map<uint64, UFunction*> FuncMap;
};

// The class default object: the class's defaults, configuration applied for config classes.
template <class T>
const T* GetDefault()
{
	return static_cast<const T*>(T::StaticClass()->GetDefaultObject());
}
template <class T>
const T* GetDefault(UClass* Class)
{
	return static_cast<const T*>(Class->GetDefaultObject());
}
template <class T>
T* GetMutableDefault()
{
	return static_cast<T*>(T::StaticClass()->GetDefaultObject());
}
template <class T>
T* GetMutableDefault(UClass* Class)
{
	return static_cast<T*>(Class->GetDefaultObject());
}

template <class T>
T* TSubclassOf<T>::GetDefaultObject() const
{
	UClass* Result = Get();
	return Result ? static_cast<T*>(Result->GetDefaultObject()) : nullptr;
}

TAVRO_DECLARE_BASE_STRUCTURE(FVector2D)
TAVRO_DECLARE_BASE_STRUCTURE(FVector2f)
TAVRO_DECLARE_BASE_STRUCTURE(FIntPoint)
TAVRO_DECLARE_BASE_STRUCTURE(FVector)
TAVRO_DECLARE_BASE_STRUCTURE(FLinearColor)
TAVRO_DECLARE_BASE_STRUCTURE(FColor)

struct FSoftObjectPath;
struct FSoftClassPath;
struct FTopLevelAssetPath;
TAVRO_DECLARE_BASE_STRUCTURE(FSoftObjectPath)
TAVRO_DECLARE_BASE_STRUCTURE(FSoftClassPath)
TAVRO_DECLARE_BASE_STRUCTURE(FTopLevelAssetPath)

