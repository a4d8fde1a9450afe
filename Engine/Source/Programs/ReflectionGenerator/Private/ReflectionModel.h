#pragma once

#include <set>
#include <string>
#include <vector>

namespace ReflectionGenerator
{
	// A C++ type as written in a reflected declaration.
	struct FTypeRef
	{
		std::string Name; // qualified name without template arguments: "TArray", "ESelectInfo::Type", "int32"
		std::vector<FTypeRef> Args;
		bool bConst = false; // the value is const: const FString&, const UObject*
		int PointerDepth = 0;
		bool bReference = false;
		std::string Text; // the type as written, normalised: "const TArray<FString>&"

		bool IsVoid() const { return Name == "void" && PointerDepth == 0; }
	};

	// One specifier of a UCLASS/UPROPERTY/... list: Key, Key=Value or Key=(A, B).
	struct FSpecifier
	{
		std::string Key;
		std::string Value; // unquoted text of a single value; the raw text of a list
		bool bHasValue = false;
	};

	struct FPropertyDecl
	{
		std::string Name;
		FTypeRef Type;
		std::vector<FSpecifier> Specifiers;
		int ArrayDim = 1;
		std::string Access;
		int Line = 0;
	};

	struct FParamDecl
	{
		std::string Name;
		FTypeRef Type;
		bool bRefSpecifier = false; // UPARAM(ref): passed by reference but an input
		bool bHasDefault = false;
		int Line = 0;
	};

	enum class EFunctionKind
	{
		Native,               // a C++ function reached by name (callable, pure or not Blueprint-visible)
		NativeEvent,          // BlueprintNativeEvent: an override may replace the _Implementation
		ImplementableEvent,   // BlueprintImplementableEvent: only an override has a body
	};

	struct FFunctionDecl
	{
		std::string Name;
		FTypeRef ReturnType;
		std::vector<FParamDecl> Params;
		std::vector<FSpecifier> Specifiers;
		EFunctionKind Kind = EFunctionKind::Native;
		bool bStatic = false;
		bool bConst = false;
		bool bVirtual = false;
		std::string Access;
		int Line = 0;
	};

	enum class EEnumForm
	{
		Regular,    // enum EFoo : uint8 { ... }
		Namespaced, // namespace EFoo { enum Type : uint8 { ... }; }
		EnumClass,  // enum class EFoo : uint8 { ... }
	};

	struct FEnumeratorDecl
	{
		std::string Name;
		std::string DisplayName;
		int Line = 0;
	};

	struct FEnumDecl
	{
		std::string Name;       // "ESampleColor", "ESelectInfo"
		std::string CppType;    // "ESampleColor", "ESelectInfo::Type"
		std::string Underlying; // "uint8"
		EEnumForm Form = EEnumForm::EnumClass;
		std::vector<FEnumeratorDecl> Enumerators;
		std::vector<FSpecifier> Specifiers;
		int Line = 0;
	};

	struct FDelegateDecl
	{
		std::string Name; // "FOnSomething"
		bool bMulticast = false;
		bool bHasReturn = false;
		FTypeRef ReturnType;
		std::vector<FParamDecl> Params;
		std::string OuterClass; // the class whose body declares it; empty at global scope
		int FirstLine = 0;
		int LastLine = 0;
	};

	struct FClassDecl
	{
		bool bStruct = false;
		std::string Name;  // "USampleObject", "FSamplePoint"
		std::string Super; // first base class; empty when none
		std::vector<FSpecifier> Specifiers;
		int BodyFirstLine = 0; // the lines of GENERATED_BODY()
		int BodyLastLine = 0;
		bool bLegacyClassBody = false; // GENERATED_UCLASS_BODY(): declares the initializer constructor
		std::vector<FPropertyDecl> Properties;
		std::vector<FFunctionDecl> Functions;
		std::set<std::string> MemberNames;    // names of every member the body declares
		bool bDeclaresAddReferencedObjects = false;
		int Line = 0;
	};

	struct FHeaderDecl
	{
		std::string Path;
		std::string BaseName; // file name without ".h"
		std::vector<FEnumDecl> Enums;
		std::vector<FClassDecl> Classes; // classes and structs in declaration order
		std::vector<FDelegateDecl> Delegates;
		bool bIncludesGeneratedHeader = false;

		bool HasReflection() const { return !Enums.empty() || !Classes.empty() || !Delegates.empty(); }
	};

	struct FDiagnostic
	{
		std::string Path;
		int Line = 0;
		std::string Message;
	};

	// Helpers shared by the parser and the writer.
	const FSpecifier* FindSpecifier(const std::vector<FSpecifier>& Specifiers, const char* Key);
	bool HasSpecifier(const std::vector<FSpecifier>& Specifiers, const char* Key);
	std::string StripPrefix(const std::string& TypeName); // "USampleObject" -> "SampleObject"
}
