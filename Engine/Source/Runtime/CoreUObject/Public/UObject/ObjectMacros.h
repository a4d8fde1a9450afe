// Mirrors the engine's UObject/ObjectMacros.h.
#pragma once

// The reflection markup (UCLASS, USTRUCT, UENUM, UPROPERTY, UFUNCTION, GENERATED_BODY) and the
// flags of objects, classes, properties and structs. The markup expands to nothing by itself; the
// build's reflection generator reads it and writes each header's X.generated.h, whose macros
// GENERATED_BODY() and the dynamic delegate declarations pick up by file and line.

#include "CoreMinimal.h"

#include <new>
#include <type_traits>

// Gives reflected headers the macros, accessor templates and bit flags they compile against. A
// class body macro pastes a name from CURRENT_FILE_ID and the line number, so CURRENT_FILE_ID and
// the macro of that name must both be defined before the class body is reached. The flag enums
// have fixed-width underlying types, and those passed to UE_COREUOBJECT_FLAG_OPERATORS get bitwise
// operators that keep the enum's type. Masks such as CLASS_Inherit and CPF_ParmFlags are macros
// over those operators, so they too have the enum's type.
class UObject;
class UClass;
class UStruct;
class UScriptStruct;
class UEnum;
class UFunction;
class UPackage;
class FProperty;
class FObjectInitializer;
class FReferenceCollector;
struct FFrame;

// Without these, combining two values of an unscoped enum yields an integer that C++ will not
// assign back to the enum, and a scoped enum has no bitwise operators at all. Each operator works
// on the underlying type and casts back, so ~ also sets bits that have no enumerator: ~RF_Public
// is 0xFFFFFFFE. It defines free functions, so use it at namespace scope after the enum.
#define UE_COREUOBJECT_FLAG_OPERATORS(Enum) \
	inline constexpr Enum operator|(Enum A, Enum B) { return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) | static_cast<std::underlying_type_t<Enum>>(B)); } \
	inline constexpr Enum operator&(Enum A, Enum B) { return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) & static_cast<std::underlying_type_t<Enum>>(B)); } \
	inline constexpr Enum operator^(Enum A, Enum B) { return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) ^ static_cast<std::underlying_type_t<Enum>>(B)); } \
	inline constexpr Enum operator~(Enum A) { return static_cast<Enum>(~static_cast<std::underlying_type_t<Enum>>(A)); } \
	inline Enum& operator|=(Enum& A, Enum B) { return A = A | B; } \
	inline Enum& operator&=(Enum& A, Enum B) { return A = A & B; } \
	inline Enum& operator^=(Enum& A, Enum B) { return A = A ^ B; }

// Reflection markup. The generator reads the arguments; the compiler sees nothing.
#define UCLASS(...)
#define USTRUCT(...)
#define UENUM(...)
#define UINTERFACE(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UPARAM(...)
// Stands after an enumerator inside the enum's list; because it expands to nothing, the comma that
// follows still belongs to the list.
#define UMETA(...)
#define UDELEGATE(...)

#define BODY_MACRO_COMBINE_INNER(A, B, C, D) A##B##C##D
// The extra level is needed because ## pastes its operands unexpanded. Passing through here first
// turns CURRENT_FILE_ID and __LINE__ into their values; calling the inner macro directly would
// give the literal name CURRENT_FILE_ID___LINE___GENERATED_BODY.
#define BODY_MACRO_COMBINE(A, B, C, D) BODY_MACRO_COMBINE_INNER(A, B, C, D)

#define GENERATED_BODY(...) BODY_MACRO_COMBINE(CURRENT_FILE_ID, _, __LINE__, _GENERATED_BODY)
// Forwards to the same name as GENERATED_BODY(), since __LINE__ is still the line where the outer
// macro was written.
#define GENERATED_UCLASS_BODY(...) GENERATED_BODY()
#define GENERATED_USTRUCT_BODY(...) GENERATED_BODY()

// Type accessors, specialised by the generated code of each reflected type.
template <typename T>
UClass* StaticClass();
// Only declared here, so naming a type that has no specialisation compiles but fails at link time.
// T appears in no parameter and must be spelled out, as in StaticStruct<FMyStruct>().
template <typename T>
UScriptStruct* StaticStruct();
template <typename T>
UEnum* StaticEnum();

// Each flag is a single bit, so values can be joined with | and tested with &. The uint32 base is
// what lets 0x80000000 fit. Bits 0x04000000 and 0x20000000 have no name here.
enum EObjectFlags : uint32
{
	RF_NoFlags = 0x00000000,
	RF_Public = 0x00000001,
	RF_Standalone = 0x00000002,
	RF_MarkAsNative = 0x00000004,
	RF_Transactional = 0x00000008,
	RF_ClassDefaultObject = 0x00000010,
	RF_ArchetypeObject = 0x00000020,
	RF_Transient = 0x00000040,
	RF_MarkAsRootSet = 0x00000080,
	RF_TagGarbageTemp = 0x00000100,
	RF_NeedInitialization = 0x00000200,
	RF_NeedLoad = 0x00000400,
	RF_KeepForCooker = 0x00000800,
	RF_NeedPostLoad = 0x00001000,
	RF_NeedPostLoadSubobjects = 0x00002000,
	RF_NewerVersionExists = 0x00004000,
	RF_BeginDestroyed = 0x00008000,
	RF_FinishDestroyed = 0x00010000,
	RF_BeingRegenerated = 0x00020000,
	RF_DefaultSubObject = 0x00040000,
	RF_WasLoaded = 0x00080000,
	RF_TextExportTransient = 0x00100000,
	RF_LoadCompleted = 0x00200000,
	RF_InheritableComponentTemplate = 0x00400000,
	RF_DuplicateTransient = 0x00800000,
	RF_StrongRefOnFrame = 0x01000000,
	RF_NonPIEDuplicateTransient = 0x02000000,
	RF_WillBeLoaded = 0x08000000,
	RF_HasExternalPackage = 0x10000000,
	RF_MirroredGarbage = 0x40000000,
	RF_AllocatedInSharedPage = 0x80000000,
};
UE_COREUOBJECT_FLAG_OPERATORS(EObjectFlags)

#define RF_AllFlags static_cast<EObjectFlags>(0xffffffff)
#define GARBAGE_COLLECTION_KEEPFLAGS RF_NoFlags

enum class EInternalObjectFlags : int32
{
	// A separate set from EObjectFlags whose bits must not be mixed with it: RootSet is 1 << 30,
	// or 0x40000000, the same number as RF_MirroredGarbage.
	None = 0,
	ReachabilityFlag0 = 1 << 0,
	PendingConstruction = 1 << 20,
	Garbage = 1 << 21,
	Async = 1 << 22,
	Native = 1 << 25,
	Unreachable = 1 << 28,
	// Bit 30 is the highest that a positive int32 can hold; a flag on bit 31 would land on the
	// sign bit.
	RootSet = 1 << 30,
};
// The result of & is still a scoped enum and does not convert to bool, so a test has to compare
// it, as in (Flags & EInternalObjectFlags::Garbage) != EInternalObjectFlags::None.
UE_COREUOBJECT_FLAG_OPERATORS(EInternalObjectFlags)

enum EClassFlags : uint32
{
	// All 32 bits of this enum are taken, so a further flag needs a wider underlying type, and so
	// do the variables that store the value.
	CLASS_None = 0x00000000u,
	// Not part of CLASS_Inherit, so a class derived from an abstract one does not become abstract
	// through that mask.
	CLASS_Abstract = 0x00000001u,
	CLASS_DefaultConfig = 0x00000002u,
	CLASS_Config = 0x00000004u,
	CLASS_Transient = 0x00000008u,
	CLASS_Optional = 0x00000010u,
	CLASS_MatchedSerializers = 0x00000020u,
	CLASS_ProjectUserConfig = 0x00000040u,
	CLASS_Native = 0x00000080u,
	CLASS_NoExport = 0x00000100u,
	CLASS_NotPlaceable = 0x00000200u,
	CLASS_PerObjectConfig = 0x00000400u,
	CLASS_ReplicationDataIsSetUp = 0x00000800u,
	CLASS_EditInlineNew = 0x00001000u,
	CLASS_CollapseCategories = 0x00002000u,
	CLASS_Interface = 0x00004000u,
	CLASS_CustomConstructor = 0x00008000u,
	CLASS_Const = 0x00010000u,
	CLASS_NeedsDeferredDependencyLoading = 0x00020000u,
	CLASS_CompiledFromBlueprint = 0x00040000u,
	CLASS_MinimalAPI = 0x00080000u,
	CLASS_RequiredAPI = 0x00100000u,
	CLASS_DefaultToInstanced = 0x00200000u,
	CLASS_TokenStreamAssembled = 0x00400000u,
	CLASS_HasInstancedReference = 0x00800000u,
	CLASS_Hidden = 0x01000000u,
	CLASS_Deprecated = 0x02000000u,
	CLASS_HideDropDown = 0x04000000u,
	CLASS_GlobalUserConfig = 0x08000000u,
	CLASS_Intrinsic = 0x10000000u,
	CLASS_Constructed = 0x20000000u,
	CLASS_ConfigDoNotCheckDefaults = 0x40000000u,
	CLASS_NewerVersionExists = 0x80000000u,
};
// These operators give CLASS_Inherit the type EClassFlags. For a base with CLASS_Abstract |
// CLASS_Config, which is 0x5, masking with CLASS_Inherit leaves 0x4, CLASS_Config alone.
UE_COREUOBJECT_FLAG_OPERATORS(EClassFlags)

// Flags a class takes over from its base class.
#define CLASS_Inherit                                                                                                                   \
	(CLASS_Transient | CLASS_Optional | CLASS_DefaultConfig | CLASS_Config | CLASS_PerObjectConfig | CLASS_ConfigDoNotCheckDefaults |   \
		CLASS_NotPlaceable | CLASS_Const | CLASS_HasInstancedReference | CLASS_Deprecated | CLASS_DefaultToInstanced | CLASS_GlobalUserConfig | \
		CLASS_ProjectUserConfig | CLASS_NeedsDeferredDependencyLoading)

enum EPropertyFlags : uint64
{
	// Property flags need 64 bits: from CPF_RepNotify upwards the values lie above the uint32
	// range, and storing them in a 32-bit variable would silently drop them.
	CPF_None = 0,
	CPF_Edit = 0x0000000000000001ull,
	CPF_ConstParm = 0x0000000000000002ull,
	CPF_BlueprintVisible = 0x0000000000000004ull,
	CPF_ExportObject = 0x0000000000000008ull,
	CPF_BlueprintReadOnly = 0x0000000000000010ull,
	CPF_Net = 0x0000000000000020ull,
	CPF_EditFixedSize = 0x0000000000000040ull,
	// One of the six bits gathered in CPF_ParmFlags, which comes to 0x8008582. They are not
	// adjacent, so use the mask and not a range check.
	CPF_Parm = 0x0000000000000080ull,
	CPF_OutParm = 0x0000000000000100ull,
	CPF_ZeroConstructor = 0x0000000000000200ull,
	CPF_ReturnParm = 0x0000000000000400ull,
	CPF_DisableEditOnTemplate = 0x0000000000000800ull,
	CPF_NonNullable = 0x0000000000001000ull,
	CPF_Transient = 0x0000000000002000ull,
	CPF_Config = 0x0000000000004000ull,
	CPF_RequiredParm = 0x0000000000008000ull,
	CPF_DisableEditOnInstance = 0x0000000000010000ull,
	CPF_EditConst = 0x0000000000020000ull,
	CPF_GlobalConfig = 0x0000000000040000ull,
	CPF_InstancedReference = 0x0000000000080000ull,
	CPF_DuplicateTransient = 0x0000000000200000ull,
	CPF_SaveGame = 0x0000000001000000ull,
	CPF_NoClear = 0x0000000002000000ull,
	CPF_ReferenceParm = 0x0000000008000000ull,
	CPF_BlueprintAssignable = 0x0000000010000000ull,
	CPF_Deprecated = 0x0000000020000000ull,
	CPF_IsPlainOldData = 0x0000000040000000ull,
	CPF_RepSkip = 0x0000000080000000ull,
	CPF_RepNotify = 0x0000000100000000ull,
	CPF_Interp = 0x0000000200000000ull,
	CPF_NonTransactional = 0x0000000400000000ull,
	CPF_EditorOnly = 0x0000000800000000ull,
	CPF_NoDestructor = 0x0000001000000000ull,
	CPF_AutoWeak = 0x0000004000000000ull,
	CPF_ContainsInstancedReference = 0x0000008000000000ull,
	CPF_AssetRegistrySearchable = 0x0000010000000000ull,
	CPF_SimpleDisplay = 0x0000020000000000ull,
	CPF_AdvancedDisplay = 0x0000040000000000ull,
	CPF_Protected = 0x0000080000000000ull,
	CPF_BlueprintCallable = 0x0000100000000000ull,
	CPF_BlueprintAuthorityOnly = 0x0000200000000000ull,
	CPF_TextExportTransient = 0x0000400000000000ull,
	CPF_NonPIEDuplicateTransient = 0x0000800000000000ull,
	CPF_ExposeOnSpawn = 0x0001000000000000ull,
	CPF_PersistentInstance = 0x0002000000000000ull,
	CPF_UObjectWrapper = 0x0004000000000000ull,
	CPF_HasGetValueTypeHash = 0x0008000000000000ull,
	// Access takes three separate bits, not a small number, so each level is tested with its own
	// flag.
	CPF_NativeAccessSpecifierPublic = 0x0010000000000000ull,
	CPF_NativeAccessSpecifierProtected = 0x0020000000000000ull,
	CPF_NativeAccessSpecifierPrivate = 0x0040000000000000ull,
	CPF_SkipSerialization = 0x0080000000000000ull,
	// CPF_TObjectPtrWrapper joins this bit with CPF_UObjectWrapper. A nonzero & with that mask is
	// true when either bit is set; to require both, compare the result with the mask.
	CPF_TObjectPtr = 0x0100000000000000ull,
	CPF_AllowSelfReference = 0x0400000000000000ull,
};
UE_COREUOBJECT_FLAG_OPERATORS(EPropertyFlags)

#define CPF_TObjectPtrWrapper (CPF_UObjectWrapper | CPF_TObjectPtr)
#define CPF_ParmFlags (CPF_Parm | CPF_OutParm | CPF_ReturnParm | CPF_RequiredParm | CPF_ReferenceParm | CPF_ConstParm)
#define CPF_AllFlags static_cast<EPropertyFlags>(0xFFFFFFFFFFFFFFFFull)

enum EStructFlags : uint32
{
	// Struct flags share some names with property flags but not their values: STRUCT_NoDestructor
	// is 0x00020000, which is CPF_EditConst among the property flags. Translate one to the other
	// by name, never by cast.
	STRUCT_NoFlags = 0x00000000,
	STRUCT_Native = 0x00000001,
	STRUCT_IdenticalNative = 0x00000002,
	STRUCT_HasInstancedReference = 0x00000008,
	STRUCT_NoExport = 0x00000010,
	STRUCT_Atomic = 0x00000020,
	STRUCT_Immutable = 0x00000040,
	STRUCT_AddStructReferencedObjects = 0x00000080,
	STRUCT_RequiredAPI = 0x00000200,
	STRUCT_ExportTextItemNative = 0x00001000,
	STRUCT_ImportTextItemNative = 0x00002000,
	STRUCT_CopyNative = 0x00008000,
	STRUCT_IsPlainOldData = 0x00010000,
	STRUCT_NoDestructor = 0x00020000,
	STRUCT_ZeroConstructor = 0x00040000,
};
UE_COREUOBJECT_FLAG_OPERATORS(EStructFlags)

// Flags of ExportText/ImportText.
enum EPropertyPortFlags : uint32
{
	// No operators are generated for this enum here, so PPF_Copy | PPF_Duplicate is a plain uint32
	// of 0x1800; keep it in a uint32 or cast it back.
	PPF_None = 0x00000000,
	PPF_Localized = 0x00000001,
	PPF_Delimited = 0x00000002,
	PPF_CheckReferences = 0x00000004,
	PPF_ExportsNotFullyQualified = 0x00000008,
	PPF_AttemptNonQualifiedSearch = 0x00000010,
	PPF_RestrictImportTypes = 0x00000020,
	PPF_Copy = 0x00000800,
	PPF_Duplicate = 0x00001000,
	PPF_SimpleObjectText = 0x00002000,
	PPF_ParsingDefaultProperties = 0x00008000,
	PPF_IncludeTransient = 0x00020000,
	PPF_PropertyWindow = 0x00080000,
	PPF_DebugDump = 0x00200000,
	PPF_ConsoleVariable = 0x02000000,
	PPF_ExportCpp = 0x08000000,
};

enum ERenameFlags : uint32
{
	// Combining these also gives a uint32, for example REN_Test | REN_DoNotDirty is 0x6, and needs
	// a cast to become ERenameFlags again.
	REN_None = 0x0000,
	REN_ForceNoResetLoaders = 0x0001,
	REN_Test = 0x0002,
	REN_DoNotDirty = 0x0004,
	REN_DontCreateRedirectors = 0x0010,
	REN_NonTransactional = 0x0020,
	REN_ForceGlobalUnique = 0x0040,
};

namespace EIncludeSuperFlag
{
	enum Type
	{
		// ExcludeSuper is 0 and IncludeSuper is 1, so a value used as a condition is true when the
		// super is included; keep this order. The namespace makes callers write
		// EIncludeSuperFlag::IncludeSuper, while the type is EIncludeSuperFlag::Type.
		ExcludeSuper,
		IncludeSuper
	};
}

#include "UObject/ScriptDelegates.h"
