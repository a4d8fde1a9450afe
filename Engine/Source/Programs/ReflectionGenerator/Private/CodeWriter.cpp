#include "CodeWriter.h"

#include "HeaderParser.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace ReflectionGenerator
{
	namespace
	{
		std::string Identifier(const std::string& Text)
		{
			std::string Out;
			for (char C : Text)
			{
				Out += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
			}
			return Out;
		}

		std::string FileId(const FModuleSettings& Module, const FHeaderDecl& Header)
		{
			return "FID_" + Identifier(Module.ModuleName) + "_" + Identifier(Header.BaseName) + "_h";
		}

		std::string Quote(const std::string& Text)
		{
			std::string Out = "TEXT(\"";
			for (char C : Text)
			{
				if (C == '"' || C == '\\')
				{
					Out += '\\';
				}
				Out += C;
			}
			return Out + "\")";
		}

		std::string JoinFlags(const std::vector<std::string>& Flags, const char* None)
		{
			if (Flags.empty())
			{
				return None;
			}
			std::string Out;
			for (const std::string& Flag : Flags)
			{
				if (!Out.empty())
				{
					Out += " | ";
				}
				Out += Flag;
			}
			return Out;
		}

		bool IsNamespacedEnum(const FTypeRef& Type)
		{
			return Type.PointerDepth == 0 && Type.Args.empty() && Type.Name.size() > 6 && Type.Name.ends_with("::Type");
		}

		// The type a parameter block stores for a parameter: a copy, with namespaced enums kept as bytes.
		std::string ParmStorageType(const FTypeRef& Type)
		{
			if (IsNamespacedEnum(Type))
			{
				return "TEnumAsByte<" + Type.Name + ">";
			}
			return TypeToString(Type, true);
		}

		std::string ClassGetter(const std::string& CppName) { return "TavroClassOf_" + CppName; }
		std::string StructGetter(const std::string& CppName) { return "TavroStructOf_" + CppName; }
		std::string EnumGetter(const std::string& Name) { return "TavroEnumOf_" + Name; }

		std::string DelegateQualifiedName(const FDelegateDecl& Delegate)
		{
			return Delegate.OuterClass.empty() ? Delegate.Name : Delegate.OuterClass + "::" + Delegate.Name;
		}

		std::string DelegateKey(const FDelegateDecl& Delegate)
		{
			return Delegate.OuterClass.empty() ? Delegate.Name : Delegate.OuterClass + "_" + Delegate.Name;
		}

		std::string DelegateGetter(const FDelegateDecl& Delegate) { return "TavroDelegateOf_" + DelegateKey(Delegate); }

		std::string ClassGetterList(const FTypeRef& Type)
		{
			std::vector<std::string> Names;
			CollectClassNames(Type, Names);
			std::string Out = "{";
			for (size_t I = 0; I < Names.size(); ++I)
			{
				Out += (I ? ", &" : "&") + ClassGetter(Names[I]);
			}
			return Out + "}";
		}

		std::string ParamList(const std::vector<FParamDecl>& Params)
		{
			std::string Out;
			for (size_t I = 0; I < Params.size(); ++I)
			{
				if (I > 0)
				{
					Out += ", ";
				}
				Out += Params[I].Type.Text + " " + Params[I].Name;
			}
			return Out;
		}

		std::string ParamTypeList(const std::vector<FParamDecl>& Params)
		{
			std::string Out;
			for (size_t I = 0; I < Params.size(); ++I)
			{
				if (I > 0)
				{
					Out += ", ";
				}
				Out += Params[I].Type.Text;
			}
			return Out;
		}

		std::string ReturnText(const FTypeRef& Type) { return Type.Text.empty() ? std::string("void") : Type.Text; }

		bool IsOutParam(const FParamDecl& Param)
		{
			return Param.Type.bReference && !Param.Type.bConst;
		}

		std::vector<std::string> ParamFlags(const FParamDecl& Param)
		{
			std::vector<std::string> Flags = {"CPF_Parm"};
			if (Param.Type.bConst)
			{
				Flags.push_back("CPF_ConstParm");
			}
			if (IsOutParam(Param))
			{
				Flags.push_back("CPF_OutParm");
				if (Param.bRefSpecifier)
				{
					Flags.push_back("CPF_ReferenceParm");
				}
			}
			return Flags;
		}

		std::vector<std::string> PropertyFlags(const FPropertyDecl& Property)
		{
			static const std::map<std::string, std::vector<std::string>> Table = {
				{"editanywhere", {"CPF_Edit"}},
				{"editdefaultsonly", {"CPF_Edit", "CPF_DisableEditOnInstance"}},
				{"editinstanceonly", {"CPF_Edit", "CPF_DisableEditOnTemplate"}},
				{"visibleanywhere", {"CPF_Edit", "CPF_EditConst"}},
				{"visibledefaultsonly", {"CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnInstance"}},
				{"visibleinstanceonly", {"CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnTemplate"}},
				{"blueprintreadwrite", {"CPF_BlueprintVisible"}},
				{"blueprintreadonly", {"CPF_BlueprintVisible", "CPF_BlueprintReadOnly"}},
				{"blueprintassignable", {"CPF_BlueprintAssignable"}},
				{"blueprintcallable", {"CPF_BlueprintCallable"}},
				{"blueprintauthorityonly", {"CPF_BlueprintAuthorityOnly"}},
				{"config", {"CPF_Config"}},
				{"globalconfig", {"CPF_GlobalConfig", "CPF_Config"}},
				{"transient", {"CPF_Transient"}},
				{"duplicatetransient", {"CPF_DuplicateTransient"}},
				{"nonpieduplicatetransient", {"CPF_NonPIEDuplicateTransient"}},
				{"nonpietransient", {"CPF_NonPIEDuplicateTransient"}},
				{"textexporttransient", {"CPF_TextExportTransient"}},
				{"nontransactional", {"CPF_NonTransactional"}},
				{"instanced", {"CPF_PersistentInstance", "CPF_ExportObject", "CPF_InstancedReference"}},
				{"export", {"CPF_ExportObject"}},
				{"editfixedsize", {"CPF_EditFixedSize"}},
				{"simpledisplay", {"CPF_SimpleDisplay"}},
				{"advanceddisplay", {"CPF_AdvancedDisplay"}},
				{"savegame", {"CPF_SaveGame"}},
				{"assetregistrysearchable", {"CPF_AssetRegistrySearchable"}},
				{"interp", {"CPF_Edit", "CPF_BlueprintVisible", "CPF_Interp"}},
				{"noclear", {"CPF_NoClear"}},
				{"replicated", {"CPF_Net"}},
				{"replicatedusing", {"CPF_Net", "CPF_RepNotify"}},
				{"notreplicated", {"CPF_RepSkip"}},
				{"skipserialization", {"CPF_SkipSerialization"}},
			};
			std::vector<std::string> Flags;
			for (const FSpecifier& Specifier : Property.Specifiers)
			{
				std::string Key = Specifier.Key;
				std::transform(Key.begin(), Key.end(), Key.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
				auto Found = Table.find(Key);
				if (Found == Table.end())
				{
					continue;
				}
				for (const std::string& Flag : Found->second)
				{
					if (std::find(Flags.begin(), Flags.end(), Flag) == Flags.end())
					{
						Flags.push_back(Flag);
					}
				}
			}
			Flags.push_back(Property.Access == "public" ? "CPF_NativeAccessSpecifierPublic"
				: Property.Access == "protected"         ? "CPF_NativeAccessSpecifierProtected"
														 : "CPF_NativeAccessSpecifierPrivate");
			return Flags;
		}

		bool SpecifierTrue(const std::vector<FSpecifier>& Specifiers, const char* Key)
		{
			const FSpecifier* Found = FindSpecifier(Specifiers, Key);
			if (!Found)
			{
				return false;
			}
			std::string Value = Found->Value;
			std::transform(Value.begin(), Value.end(), Value.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
			return !Found->bHasValue || Value == "true";
		}

		std::vector<std::string> FunctionFlags(const FFunctionDecl& Function)
		{
			std::vector<std::string> Flags;
			if (Function.Kind != EFunctionKind::ImplementableEvent)
			{
				Flags.push_back("FUNC_Native");
			}
			if (Function.Kind != EFunctionKind::Native)
			{
				Flags.push_back("FUNC_Event");
				Flags.push_back("FUNC_BlueprintEvent");
			}
			else if (!Function.bVirtual)
			{
				Flags.push_back("FUNC_Final");
			}
			if (SpecifierTrue(Function.Specifiers, "BlueprintCallable"))
			{
				Flags.push_back("FUNC_BlueprintCallable");
			}
			if (SpecifierTrue(Function.Specifiers, "BlueprintPure"))
			{
				if (std::find(Flags.begin(), Flags.end(), "FUNC_BlueprintCallable") == Flags.end())
				{
					Flags.push_back("FUNC_BlueprintCallable");
				}
				Flags.push_back("FUNC_BlueprintPure");
			}
			if (HasSpecifier(Function.Specifiers, "BlueprintAuthorityOnly"))
			{
				Flags.push_back("FUNC_BlueprintAuthorityOnly");
			}
			if (HasSpecifier(Function.Specifiers, "BlueprintCosmetic"))
			{
				Flags.push_back("FUNC_BlueprintCosmetic");
			}
			if (HasSpecifier(Function.Specifiers, "Exec"))
			{
				Flags.push_back("FUNC_Exec");
			}
			if (Function.bStatic)
			{
				Flags.push_back("FUNC_Static");
			}
			if (Function.bConst)
			{
				Flags.push_back("FUNC_Const");
			}
			Flags.push_back(Function.Access == "public" ? "FUNC_Public" : Function.Access == "protected" ? "FUNC_Protected" : "FUNC_Private");
			bool bOut = !Function.ReturnType.IsVoid();
			bool bDefaults = false;
			for (const FParamDecl& Param : Function.Params)
			{
				bOut = bOut || IsOutParam(Param);
				bDefaults = bDefaults || Param.bHasDefault;
			}
			if (bOut)
			{
				Flags.push_back("FUNC_HasOutParms");
			}
			if (bDefaults)
			{
				Flags.push_back("FUNC_HasDefaults");
			}
			return Flags;
		}

		struct FClassFlagInfo
		{
			std::vector<std::string> Set;
			std::vector<std::string> Clear;
			std::string ConfigName;
			std::string Within;
		};

		FClassFlagInfo ClassFlags(const FClassDecl& Class)
		{
			static const std::map<std::string, std::string> SetTable = {
				{"abstract", "CLASS_Abstract"}, {"defaultconfig", "CLASS_DefaultConfig"}, {"globaluserconfig", "CLASS_GlobalUserConfig"},
				{"projectuserconfig", "CLASS_ProjectUserConfig"}, {"transient", "CLASS_Transient"}, {"const", "CLASS_Const"},
				{"deprecated", "CLASS_Deprecated"}, {"hidedropdown", "CLASS_HideDropDown"}, {"hidden", "CLASS_Hidden"},
				{"minimalapi", "CLASS_MinimalAPI"}, {"editinlinenew", "CLASS_EditInlineNew"}, {"notplaceable", "CLASS_NotPlaceable"},
				{"defaulttoinstanced", "CLASS_DefaultToInstanced"}, {"collapsecategories", "CLASS_CollapseCategories"},
				{"perobjectconfig", "CLASS_PerObjectConfig"}, {"configdonotcheckdefaults", "CLASS_ConfigDoNotCheckDefaults"},
				{"optional", "CLASS_Optional"}};
			static const std::map<std::string, std::string> ClearTable = {
				{"nontransient", "CLASS_Transient"}, {"placeable", "CLASS_NotPlaceable"}, {"noteditinlinenew", "CLASS_EditInlineNew"},
				{"dontcollapsecategories", "CLASS_CollapseCategories"}};
			FClassFlagInfo Info;
			Info.Set.push_back("CLASS_Native");
			for (const FSpecifier& Specifier : Class.Specifiers)
			{
				std::string Key = Specifier.Key;
				std::transform(Key.begin(), Key.end(), Key.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
				if (auto Found = SetTable.find(Key); Found != SetTable.end())
				{
					Info.Set.push_back(Found->second);
				}
				if (auto Found = ClearTable.find(Key); Found != ClearTable.end())
				{
					Info.Clear.push_back(Found->second);
				}
				if (Key == "config")
				{
					Info.Set.push_back("CLASS_Config");
					Info.ConfigName = Specifier.Value;
				}
				if (Key == "within")
				{
					Info.Within = Specifier.Value;
				}
			}
			return Info;
		}

		// The lines of a macro definition, each but the last ending in a backslash.
		void MacroLines(std::ostringstream& Out, const std::vector<std::string>& Lines)
		{
			for (size_t I = 0; I < Lines.size(); ++I)
			{
				Out << Lines[I];
				if (I + 1 < Lines.size())
				{
					Out << " \\";
				}
				Out << '\n';
			}
		}

		void DefineForLines(std::ostringstream& Out, const std::string& Id, int First, int Last, const char* Suffix, const std::vector<std::string>& Body)
		{
			// Compilers differ on which line of a multi-line macro call __LINE__ names, so every line is defined.
			for (int Line = First; Line <= std::max(First, Last); ++Line)
			{
				std::vector<std::string> Lines = Body;
				Lines.insert(Lines.begin(), "#define " + Id + "_" + std::to_string(Line) + Suffix);
				MacroLines(Out, Lines);
				Out << '\n';
			}
		}

		std::vector<std::string> DelegateClassLines(const FDelegateDecl& Delegate)
		{
			std::string Return = Delegate.bHasReturn ? Delegate.ReturnType.Text : std::string("void");
			std::string Params = ParamList(Delegate.Params);
			std::string Types = ParamTypeList(Delegate.Params);
			std::vector<std::string> Lines;
			auto MethodPointers = [&](const std::string& Indent) {
				Lines.push_back(Indent + "template <class UserClass> using TMethodPtr = " + Return + " (UserClass::*)(" + Types + ");");
				Lines.push_back(Indent + "template <class UserClass> using TConstMethodPtr = " + Return + " (UserClass::*)(" + Types + ") const;");
			};
			if (Delegate.bMulticast)
			{
				Lines.push_back("class " + Delegate.Name + " : public TBaseDynamicMulticastDelegate<" + Delegate.Name + ">");
				Lines.push_back("{");
				Lines.push_back("public:");
				MethodPointers("\t");
				Lines.push_back("\tclass FDelegate : public TBaseDynamicDelegate<FDelegate>");
				Lines.push_back("\t{");
				Lines.push_back("\tpublic:");
				MethodPointers("\t\t");
				Lines.push_back("\t\tstatic UFunction* StaticSignatureFunction();");
				Lines.push_back("\t\tvoid Execute(" + Params + ") const;");
				Lines.push_back("\t\tvoid ExecuteIfBound(" + Params + ") const;");
				Lines.push_back("\t};");
				Lines.push_back("\tstatic UFunction* StaticSignatureFunction();");
				Lines.push_back("\tvoid Broadcast(" + Params + ") const;");
				Lines.push_back("}");
			}
			else
			{
				Lines.push_back("class " + Delegate.Name + " : public TBaseDynamicDelegate<" + Delegate.Name + ">");
				Lines.push_back("{");
				Lines.push_back("public:");
				MethodPointers("\t");
				Lines.push_back("\tstatic UFunction* StaticSignatureFunction();");
				Lines.push_back("\t" + Return + " Execute(" + Params + ") const;");
				if (!Delegate.bHasReturn)
				{
					Lines.push_back("\tvoid ExecuteIfBound(" + Params + ") const;");
				}
				Lines.push_back("}");
			}
			return Lines;
		}

		void CollectForwardClasses(const FTypeRef& Type, std::set<std::string>& Out)
		{
			std::vector<std::string> Names;
			CollectClassNames(Type, Names);
			Out.insert(Names.begin(), Names.end());
		}
	}

	std::string ModuleAnchorSymbol(const std::string& ModuleName)
	{
		return "TavroReflectionModule_" + Identifier(ModuleName);
	}

	std::string WriteGeneratedHeader(const FModuleSettings& Module, const FHeaderDecl& Header)
	{
		const std::string Id = FileId(Module, Header);
		std::ostringstream Out;
		Out << "// Generated by ReflectionGenerator from " << Header.BaseName << ".h. Do not edit.\n";
		Out << "#include \"UObject/ObjectMacros.h\"\n";
		Out << "#include \"UObject/ScriptMacros.h\"\n\n";
		Out << "#ifdef TAVRO_GENERATED_" << Id << "\n";
		Out << "#error \"" << Header.BaseName << ".generated.h is included twice; " << Header.BaseName << ".h needs #pragma once\"\n";
		Out << "#endif\n";
		Out << "#define TAVRO_GENERATED_" << Id << "\n\n";
		Out << "#undef CURRENT_FILE_ID\n";
		Out << "#define CURRENT_FILE_ID " << Id << "\n\n";

		std::set<std::string> ForwardClasses;
		for (const FDelegateDecl& Delegate : Header.Delegates)
		{
			for (const FParamDecl& Param : Delegate.Params)
			{
				CollectForwardClasses(Param.Type, ForwardClasses);
			}
			if (Delegate.bHasReturn)
			{
				CollectForwardClasses(Delegate.ReturnType, ForwardClasses);
			}
		}
		for (const FClassDecl& Class : Header.Classes)
		{
			if (!Class.bStruct)
			{
				ForwardClasses.insert(Class.Name);
				FClassFlagInfo Flags = ClassFlags(Class);
				if (!Flags.Within.empty())
				{
					ForwardClasses.insert("U" + Flags.Within);
				}
			}
			for (const FFunctionDecl& Function : Class.Functions)
			{
				for (const FParamDecl& Param : Function.Params)
				{
					CollectForwardClasses(Param.Type, ForwardClasses);
				}
				CollectForwardClasses(Function.ReturnType, ForwardClasses);
			}
		}
		for (const std::string& Name : ForwardClasses)
		{
			Out << "class " << Name << ";\n";
		}
		if (!ForwardClasses.empty())
		{
			Out << '\n';
		}

		for (const FEnumDecl& Enum : Header.Enums)
		{
			std::string Underlying = Enum.Underlying.empty() ? std::string() : " : " + Enum.Underlying;
			switch (Enum.Form)
			{
			case EEnumForm::EnumClass:
				Out << "enum class " << Enum.Name << Underlying << ";\n";
				break;
			case EEnumForm::Regular:
				Out << "enum " << Enum.Name << Underlying << ";\n";
				break;
			case EEnumForm::Namespaced:
				Out << "namespace " << Enum.Name << " { enum Type" << Underlying << "; }\n";
				break;
			}
			Out << "template <> " << Module.ApiMacro << " UEnum* StaticEnum<" << Enum.CppType << ">();\n\n";
		}

		for (const FDelegateDecl& Delegate : Header.Delegates)
		{
			if (Delegate.OuterClass.empty())
			{
				DefineForLines(Out, Id, Delegate.FirstLine, Delegate.LastLine, "_DELEGATE", DelegateClassLines(Delegate));
			}
		}

		for (const FClassDecl& Class : Header.Classes)
		{
			std::vector<std::string> Body;
			Body.push_back("\tfriend struct FTavroGenerated_" + Class.Name + ";");
			Body.push_back("public:");
			if (Class.bStruct)
			{
				Body.push_back("\tstatic UScriptStruct* StaticStruct();");
				if (!Class.Super.empty())
				{
					Body.push_back("\ttypedef " + Class.Super + " Super;");
				}
			}
			else
			{
				FClassFlagInfo Flags = ClassFlags(Class);
				Body.push_back("\ttypedef " + Class.Super + " Super;");
				Body.push_back("\ttypedef " + Class.Name + " ThisClass;");
				Body.push_back("\tstatic UClass* StaticClass();");
				if (!Flags.ConfigName.empty())
				{
					Body.push_back("\tstatic const TCHAR* StaticConfigName() { return " + Quote(Flags.ConfigName) + "; }");
				}
				Body.push_back("\ttemplate <class TavroConstructedClass> static void TavroConstructInstance(const FObjectInitializer& ObjectInitializer)");
				Body.push_back("\t{");
				Body.push_back("\t\tif constexpr (std::is_abstract_v<TavroConstructedClass>) { (void)ObjectInitializer; }");
				Body.push_back("\t\telse if constexpr (requires { ::new (static_cast<void*>(nullptr)) TavroConstructedClass(ObjectInitializer); }) { ::new (ObjectInitializer.GetObj()) TavroConstructedClass(ObjectInitializer); }");
				Body.push_back("\t\telse { ::new (ObjectInitializer.GetObj()) TavroConstructedClass(); }");
				Body.push_back("\t}");
				if (!Flags.Within.empty())
				{
					std::string Outer = "U" + Flags.Within;
					Body.push_back("\t" + Outer + "* GetOuter" + Outer + "() const { return reinterpret_cast<" + Outer + "*>(GetOuter()); }");
				}
				for (const FFunctionDecl& Function : Class.Functions)
				{
					if (Function.Kind != EFunctionKind::ImplementableEvent)
					{
						Body.push_back("\tDECLARE_FUNCTION(exec" + Function.Name + ");");
					}
					if (Function.Kind == EFunctionKind::NativeEvent && !Class.MemberNames.count(Function.Name + "_Implementation"))
					{
						Body.push_back("\tvirtual " + ReturnText(Function.ReturnType) + " " + Function.Name + "_Implementation(" + ParamList(Function.Params) + ")"
							+ (Function.bConst ? " const" : "") + ";");
					}
				}
				if (Class.bLegacyClassBody)
				{
					Body.push_back("\t" + Class.Name + "(const FObjectInitializer& ObjectInitializer);");
				}
				else if (!Class.MemberNames.count(Class.Name))
				{
					// Without constructors of its own the class is made as its base is.
					Body.push_back("\tusing Super::Super;");
				}
				else
				{
					Body.push_back("private:");
				}
			}
			for (const FDelegateDecl& Delegate : Header.Delegates)
			{
				if (Delegate.OuterClass == Class.Name)
				{
					DefineForLines(Out, Id, Delegate.FirstLine, Delegate.LastLine, "_DELEGATE", DelegateClassLines(Delegate));
				}
			}
			DefineForLines(Out, Id, Class.BodyFirstLine, Class.BodyLastLine, "_GENERATED_BODY", Body);
			if (Class.bStruct)
			{
				Out << "template <> " << Module.ApiMacro << " UScriptStruct* StaticStruct<struct " << Class.Name << ">();\n\n";
			}
			else
			{
				Out << "template <> " << Module.ApiMacro << " UClass* StaticClass<class " << Class.Name << ">();\n\n";
			}
		}
		return Out.str();
	}

	namespace
	{
		void WriteParmsStruct(std::ostringstream& Out, const std::string& Name, const std::vector<FParamDecl>& Params, const FTypeRef* Return, const char* Indent)
		{
			Out << Indent << "struct " << Name << "\n" << Indent << "{\n";
			for (const FParamDecl& Param : Params)
			{
				Out << Indent << "\t" << ParmStorageType(Param.Type) << " " << Param.Name << ";\n";
			}
			if (Return)
			{
				Out << Indent << "\t" << ParmStorageType(*Return) << " ReturnValue;\n";
			}
			if (Params.empty() && !Return)
			{
				Out << Indent << "\tuint8 Unused;\n"; // a parameter block is never zero-sized
			}
			Out << Indent << "};\n";
		}

		void WriteParamProperties(std::ostringstream& Out, const std::string& Owner, const std::string& Parms, const std::vector<FParamDecl>& Params,
			const FTypeRef* Return, const char* Indent)
		{
			for (const FParamDecl& Param : Params)
			{
				Out << Indent << "UE::CodeGen::AddProperty<" << ParmStorageType(Param.Type) << ">(" << Owner << ", " << Quote(Param.Name) << ", offsetof("
					<< Parms << ", " << Param.Name << "), " << JoinFlags(ParamFlags(Param), "CPF_None") << ", 1, " << ClassGetterList(Param.Type) << ");\n";
			}
			if (Return)
			{
				Out << Indent << "UE::CodeGen::AddProperty<" << ParmStorageType(*Return) << ">(" << Owner << ", TEXT(\"ReturnValue\"), offsetof(" << Parms
					<< ", ReturnValue), CPF_Parm | CPF_OutParm | CPF_ReturnParm, 1, " << ClassGetterList(*Return) << ");\n";
			}
		}

		// "Parms.A = A;" for each input, and the copy back of by-reference outputs.
		// The block is made from the arguments, in member order, and its return value is value
		// initialised: no member is ever left for an assignment to fill in later.
		std::string ParmsInitializer(const std::vector<FParamDecl>& Params, bool bReturn)
		{
			std::string Out = "{";
			for (size_t I = 0; I < Params.size(); ++I)
			{
				Out += (I > 0 ? ", " : "") + Params[I].Name;
			}
			if (bReturn)
			{
				Out += Params.empty() ? "{}" : ", {}";
			}
			return Out + "}";
		}

		void WriteParmsCopyBack(std::ostringstream& Out, const std::vector<FParamDecl>& Params, const char* Indent)
		{
			for (const FParamDecl& Param : Params)
			{
				if (IsOutParam(Param))
				{
					Out << Indent << Param.Name << " = Parms." << Param.Name << ";\n";
				}
			}
		}

		std::string CallArguments(const std::vector<FParamDecl>& Params)
		{
			std::string Out;
			for (size_t I = 0; I < Params.size(); ++I)
			{
				if (I > 0)
				{
					Out += ", ";
				}
				if (IsNamespacedEnum(Params[I].Type))
				{
					Out += "Parms." + Params[I].Name + ".GetValue()";
				}
				else
				{
					Out += "Parms." + Params[I].Name;
				}
			}
			return Out;
		}

		void QualifyType(FTypeRef& Type, const std::map<std::string, std::string>& Names)
		{
			auto Found = Names.find(Type.Name);
			if (Found != Names.end())
			{
				Type.Name = Found->second;
			}
			for (FTypeRef& Arg : Type.Args)
			{
				QualifyType(Arg, Names);
			}
			Type.Text = TypeToString(Type, false);
		}

		FClassDecl QualifyNestedDelegates(const FClassDecl& Class, const std::vector<FDelegateDecl>& Delegates)
		{
			std::map<std::string, std::string> Names;
			for (const FDelegateDecl& Delegate : Delegates)
			{
				if (Delegate.OuterClass == Class.Name)
				{
					Names[Delegate.Name] = Class.Name + "::" + Delegate.Name;
				}
			}
			FClassDecl Result = Class;
			if (Names.empty())
			{
				return Result;
			}
			for (FPropertyDecl& Property : Result.Properties)
			{
				QualifyType(Property.Type, Names);
			}
			for (FFunctionDecl& Function : Result.Functions)
			{
				QualifyType(Function.ReturnType, Names);
				for (FParamDecl& Param : Function.Params)
				{
					QualifyType(Param.Type, Names);
				}
			}
			return Result;
		}

		std::string DelegateSignatureName(const FDelegateDecl& Delegate)
		{
			return Delegate.Name.substr(1) + "__DelegateSignature";
		}
	}

	bool WriteGeneratedSource(const FModuleSettings& Module, const FHeaderDecl& Header, std::string& OutText, FDiagnostic& OutError)
	{
		std::ostringstream Out;
		Out << "// Generated by ReflectionGenerator from " << Header.BaseName << ".h. Do not edit.\n";
		if (!Header.HasReflection())
		{
			OutText = Out.str();
			return true;
		}
		if (!Header.bIncludesGeneratedHeader)
		{
			OutError = {Header.Path, 1, "declares reflected types but does not include " + Header.BaseName + ".generated.h"};
			return false;
		}
		Out << "#include \"UObject/GeneratedCppIncludes.h\"\n";
		Out << "#include \"" << Header.Path << "\"\n\n";
		Out << "#pragma GCC diagnostic ignored \"-Winvalid-offsetof\"\n\n";

		// Getters of the classes referenced by properties and parameters, defined by their own registration.
		std::set<std::string> Referenced;
		auto Reference = [&](const FTypeRef& Type) { CollectForwardClasses(Type, Referenced); };
		for (const FClassDecl& Class : Header.Classes)
		{
			for (const FPropertyDecl& Property : Class.Properties)
			{
				Reference(Property.Type);
			}
			for (const FFunctionDecl& Function : Class.Functions)
			{
				for (const FParamDecl& Param : Function.Params)
				{
					Reference(Param.Type);
				}
				if (!Function.ReturnType.IsVoid())
				{
					Reference(Function.ReturnType);
				}
			}
			if (!Class.bStruct)
			{
				Referenced.insert(Class.Name);
				FClassFlagInfo Flags = ClassFlags(Class);
				if (!Flags.Within.empty())
				{
					Referenced.insert("U" + Flags.Within);
				}
			}
		}
		for (const FDelegateDecl& Delegate : Header.Delegates)
		{
			for (const FParamDecl& Param : Delegate.Params)
			{
				Reference(Param.Type);
			}
			if (Delegate.bHasReturn)
			{
				Reference(Delegate.ReturnType);
			}
		}
		for (const std::string& Name : Referenced)
		{
			Out << "UClass* " << ClassGetter(Name) << "();\n";
		}
		Out << '\n';

		const std::string Package = Quote(Module.PackageName);

		for (const FEnumDecl& Enum : Header.Enums)
		{
			const char* Form = Enum.Form == EEnumForm::EnumClass ? "UEnum::ECppForm::EnumClass"
				: Enum.Form == EEnumForm::Namespaced             ? "UEnum::ECppForm::Namespaced"
																 : "UEnum::ECppForm::Regular";
			std::string Scope = Enum.Form == EEnumForm::Regular ? std::string() : Enum.Name + "::";
			Out << "UEnum* " << EnumGetter(Enum.Name) << "();\n";
			Out << "UEnum* " << EnumGetter(Enum.Name) << "()\n{\n";
			Out << "\tstatic UEnum* Enum = nullptr;\n";
			Out << "\tif (!Enum)\n\t{\n";
			Out << "\t\tstatic const UE::CodeGen::FEnumeratorParams Enumerators[] = {\n";
			for (const FEnumeratorDecl& Enumerator : Enum.Enumerators)
			{
				Out << "\t\t\t{" << Quote(Scope + Enumerator.Name) << ", static_cast<int64>(" << Scope << Enumerator.Name << "), "
					<< (Enumerator.DisplayName.empty() ? std::string("nullptr") : Quote(Enumerator.DisplayName)) << "},\n";
			}
			if (Enum.Enumerators.empty())
			{
				Out << "\t\t\t{nullptr, 0, nullptr},\n";
			}
			Out << "\t\t};\n";
			Out << "\t\tEnum = UE::CodeGen::ConstructEnum(" << Package << ", " << Quote(Enum.Name) << ", " << Quote(Enum.CppType) << ", " << Form
				<< ", Enumerators, " << Enum.Enumerators.size() << ", " << (HasSpecifier(Enum.Specifiers, "Flags") ? "true" : "false") << ");\n";
			Out << "\t}\n\treturn Enum;\n}\n";
			Out << "template <> UEnum* StaticEnum<" << Enum.CppType << ">()\n{\n\treturn " << EnumGetter(Enum.Name) << "();\n}\n\n";
		}

		for (const FDelegateDecl& Delegate : Header.Delegates)
		{
			const std::string Helper = "FTavroGeneratedDelegate_" + DelegateKey(Delegate);
			const std::string Qualified = DelegateQualifiedName(Delegate);
			const FTypeRef* Return = Delegate.bHasReturn ? &Delegate.ReturnType : nullptr;
			Out << "struct " << Helper << "\n{\n";
			WriteParmsStruct(Out, "FParms", Delegate.Params, Return, "\t");
			Out << "};\n";
			Out << "UFunction* " << DelegateGetter(Delegate) << "();\n";
			Out << "UFunction* " << DelegateGetter(Delegate) << "()\n{\n";
			Out << "\tstatic UFunction* Function = nullptr;\n";
			Out << "\tif (!Function)\n\t{\n";
			Out << "\t\tUObject* Outer = " << (Delegate.OuterClass.empty() ? "UE::CodeGen::ScriptPackage(" + Package + ")" : ClassGetter(Delegate.OuterClass) + "()") << ";\n";
			Out << "\t\tif (!Function)\n\t\t{\n";
			Out << "\t\t\tFunction = UE::CodeGen::ConstructDelegateSignature(Outer, " << Quote(DelegateSignatureName(Delegate)) << ", "
				<< (Delegate.bMulticast ? "true" : "false") << ", sizeof(" << Helper << "::FParms), alignof(" << Helper << "::FParms));\n";
			WriteParamProperties(Out, "Function", Helper + "::FParms", Delegate.Params, Return, "\t\t\t");
			Out << "\t\t\tUE::CodeGen::Link(Function);\n";
			Out << "\t\t}\n\t}\n\treturn Function;\n}\n";
			auto WriteInvoke = [&](const std::string& Owner, const std::string& Method, const char* Process, bool bReturn, bool bIfBound) {
				Out << (bReturn ? Delegate.ReturnType.Text : std::string("void")) << " " << Owner << "::" << Method << "(" << ParamList(Delegate.Params) << ") const\n{\n";
				if (bIfBound)
				{
					Out << "\tif (!IsBound())\n\t{\n\t\treturn;\n\t}\n";
				}
				Out << "\t" << Helper << "::FParms Parms" << ParmsInitializer(Delegate.Params, Delegate.bHasReturn) << ";\n";
				Out << "\t" << Process << "<UObject>(&Parms);\n";
				WriteParmsCopyBack(Out, Delegate.Params, "\t");
				if (bReturn)
				{
					Out << "\treturn Parms.ReturnValue;\n";
				}
				Out << "}\n";
			};
			Out << "UFunction* " << Qualified << "::StaticSignatureFunction()\n{\n\treturn " << DelegateGetter(Delegate) << "();\n}\n";
			if (Delegate.bMulticast)
			{
				WriteInvoke(Qualified, "Broadcast", "ProcessMulticastDelegate", false, false);
				Out << "UFunction* " << Qualified << "::FDelegate::StaticSignatureFunction()\n{\n\treturn " << DelegateGetter(Delegate) << "();\n}\n";
				WriteInvoke(Qualified + "::FDelegate", "Execute", "ProcessDelegate", false, false);
				WriteInvoke(Qualified + "::FDelegate", "ExecuteIfBound", "ProcessDelegate", false, true);
			}
			else
			{
				WriteInvoke(Qualified, "Execute", "ProcessDelegate", Delegate.bHasReturn, false);
				if (!Delegate.bHasReturn)
				{
					WriteInvoke(Qualified, "ExecuteIfBound", "ProcessDelegate", false, true);
				}
			}
			Out << '\n';
		}

		for (const FClassDecl& DeclaredClass : Header.Classes)
		{
			// Registration code runs outside the class, where its own delegate types need its name.
			const FClassDecl Class = QualifyNestedDelegates(DeclaredClass, Header.Delegates);
			const std::string Helper = "FTavroGenerated_" + Class.Name;
			const std::string Registered = StripPrefix(Class.Name);
			Out << "struct " << Helper << "\n{\n";
			for (const FFunctionDecl& Function : Class.Functions)
			{
				WriteParmsStruct(Out, Function.Name + "_Parms", Function.Params, Function.ReturnType.IsVoid() ? nullptr : &Function.ReturnType, "\t");
			}
			Out << "\tstatic " << (Class.bStruct ? "UScriptStruct" : "UClass") << "* Construct();\n";
			Out << "};\n\n";

			if (Class.bStruct)
			{
				std::vector<std::string> StructFlags = {"STRUCT_Native"};
				if (HasSpecifier(Class.Specifiers, "Atomic"))
				{
					StructFlags.push_back("STRUCT_Atomic");
				}
				if (HasSpecifier(Class.Specifiers, "Immutable"))
				{
					StructFlags.push_back("STRUCT_Immutable");
				}
				Out << "UScriptStruct* " << Helper << "::Construct()\n{\n";
				Out << "\tstatic UScriptStruct* Struct = nullptr;\n";
				Out << "\tif (!Struct)\n\t{\n";
				Out << "\t\tUScriptStruct* SuperStruct = " << (Class.Super.empty() ? std::string("nullptr") : "StaticStruct<" + Class.Super + ">()") << ";\n";
				Out << "\t\tif (!Struct)\n\t\t{\n";
				Out << "\t\t\tStruct = UE::CodeGen::ConstructScriptStruct<" << Class.Name << ">(" << Package << ", " << Quote(Registered) << ", SuperStruct, "
					<< JoinFlags(StructFlags, "STRUCT_NoFlags") << ");\n";
			}
			else
			{
				FClassFlagInfo Flags = ClassFlags(Class);
				Out << "UClass* " << Helper << "::Construct()\n{\n";
				Out << "\tstatic UClass* Class = nullptr;\n";
				Out << "\tif (!Class)\n\t{\n";
				Out << "\t\tUClass* SuperClass = " << Class.Super << "::StaticClass();\n";
				Out << "\t\tif (!Class)\n\t\t{\n";
				Out << "\t\t\tClass = UE::CodeGen::ConstructClass(" << Package << ", " << Quote(Registered) << ", SuperClass, sizeof(" << Class.Name
					<< "), alignof(" << Class.Name << "), EClassFlags(" << JoinFlags(Flags.Set, "CLASS_None") << "), EClassFlags("
					<< JoinFlags(Flags.Clear, "CLASS_None") << "), " << (Flags.ConfigName.empty() ? std::string("nullptr") : Quote(Flags.ConfigName)) << ", &"
					<< Class.Name << "::TavroConstructInstance<" << Class.Name << ">, "
					<< (Class.bDeclaresAddReferencedObjects ? "&" + Class.Name + "::AddReferencedObjects" : std::string("nullptr")) << ", "
					<< (Flags.Within.empty() ? std::string("nullptr") : "&" + ClassGetter("U" + Flags.Within)) << ");\n";
			}
			const char* Owner = Class.bStruct ? "Struct" : "Class";
			for (const FPropertyDecl& Property : Class.Properties)
			{
				Out << "\t\t\tUE::CodeGen::AddProperty<" << TypeToString(Property.Type, true) << ">(" << Owner << ", " << Quote(Property.Name) << ", offsetof("
					<< Class.Name << ", " << Property.Name << "), " << JoinFlags(PropertyFlags(Property), "CPF_None") << ", " << Property.ArrayDim << ", "
					<< ClassGetterList(Property.Type) << ");\n";
			}
			for (const FFunctionDecl& Function : Class.Functions)
			{
				const std::string Parms = Helper + "::" + Function.Name + "_Parms";
				Out << "\t\t\t{\n";
				Out << "\t\t\t\tUFunction* Function = UE::CodeGen::AddFunction(Class, " << Quote(Function.Name) << ", EFunctionFlags("
					<< JoinFlags(FunctionFlags(Function), "FUNC_None") << "), "
					<< (Function.Kind == EFunctionKind::ImplementableEvent ? std::string("nullptr") : "&" + Class.Name + "::exec" + Function.Name) << ", sizeof("
					<< Parms << "), alignof(" << Parms << "));\n";
				WriteParamProperties(Out, "Function", Parms, Function.Params, Function.ReturnType.IsVoid() ? nullptr : &Function.ReturnType, "\t\t\t\t");
				Out << "\t\t\t\tUE::CodeGen::Link(Function);\n";
				Out << "\t\t\t}\n";
			}
			for (const FDelegateDecl& Delegate : Header.Delegates)
			{
				if (Delegate.OuterClass == Class.Name)
				{
					Out << "\t\t\t" << DelegateGetter(Delegate) << "();\n";
				}
			}
			Out << "\t\t\tUE::CodeGen::Link(" << Owner << ");\n";
			Out << "\t\t}\n\t}\n\treturn " << Owner << ";\n}\n";

			if (Class.bStruct)
			{
				Out << "UScriptStruct* " << StructGetter(Class.Name) << "();\n";
				Out << "UScriptStruct* " << StructGetter(Class.Name) << "()\n{\n\treturn " << Helper << "::Construct();\n}\n";
				Out << "UScriptStruct* " << Class.Name << "::StaticStruct()\n{\n\treturn " << Helper << "::Construct();\n}\n";
				Out << "template <> UScriptStruct* StaticStruct<" << Class.Name << ">()\n{\n\treturn " << Helper << "::Construct();\n}\n\n";
				continue;
			}
			Out << "UClass* " << ClassGetter(Class.Name) << "()\n{\n\treturn " << Helper << "::Construct();\n}\n";
			Out << "UClass* " << Class.Name << "::StaticClass()\n{\n\treturn " << Helper << "::Construct();\n}\n";
			Out << "template <> UClass* StaticClass<" << Class.Name << ">()\n{\n\treturn " << Helper << "::Construct();\n}\n";

			for (const FFunctionDecl& Function : Class.Functions)
			{
				const std::string Parms = Helper + "::" + Function.Name + "_Parms";
				const bool bReturn = !Function.ReturnType.IsVoid();
				if (Function.Kind != EFunctionKind::ImplementableEvent)
				{
					const bool bUsesStack = bReturn || !Function.Params.empty();
					Out << "void " << Class.Name << "::exec" << Function.Name << "(UObject*" << (Function.bStatic ? "" : " Context") << ", FFrame&"
						<< (bUsesStack ? " Stack" : "") << ", void* const)\n{\n";
					if (bUsesStack)
					{
						Out << "\t" << Parms << "& Parms = *reinterpret_cast<" << Parms << "*>(Stack.Locals);\n";
					}
					std::string Callee = Function.bStatic ? Class.Name + "::" + Function.Name
						: "static_cast<" + Class.Name + "*>(Context)->" + Function.Name + (Function.Kind == EFunctionKind::NativeEvent ? "_Implementation" : "");
					Out << "\t" << (bReturn ? "Parms.ReturnValue = " : "") << Callee << "(" << CallArguments(Function.Params) << ");\n";
					Out << "}\n";
				}
				if (Function.Kind != EFunctionKind::Native)
				{
					Out << ReturnText(Function.ReturnType) << " " << Class.Name << "::" << Function.Name << "(" << ParamList(Function.Params) << ")"
						<< (Function.bConst ? " const" : "") << "\n{\n";
					Out << "\tstatic const FName FunctionName(" << Quote(Function.Name) << ");\n";
					Out << "\t" << Parms << " Parms" << ParmsInitializer(Function.Params, bReturn) << ";\n";
					Out << "\tconst_cast<" << Class.Name << "*>(this)->ProcessEvent(FindFunctionChecked(FunctionName), &Parms);\n";
					WriteParmsCopyBack(Out, Function.Params, "\t");
					if (bReturn)
					{
						Out << "\treturn Parms.ReturnValue;\n";
					}
					Out << "}\n";
				}
			}
			Out << '\n';
		}
		OutText = Out.str();
		return true;
	}

	std::string WriteModuleSource(const FModuleSettings& Module, const std::vector<FHeaderDecl>& Headers)
	{
		std::ostringstream Out;
		Out << "// Generated by ReflectionGenerator for module " << Module.ModuleName << ". Do not edit.\n";
		Out << "#include \"UObject/GeneratedCppIncludes.h\"\n\n";
		std::vector<std::string> Registrations;
		for (const FHeaderDecl& Header : Headers)
		{
			for (const FEnumDecl& Enum : Header.Enums)
			{
				Out << "UEnum* " << EnumGetter(Enum.Name) << "();\n";
				Registrations.push_back(EnumGetter(Enum.Name));
			}
			for (const FDelegateDecl& Delegate : Header.Delegates)
			{
				Out << "UFunction* " << DelegateGetter(Delegate) << "();\n";
				Registrations.push_back(DelegateGetter(Delegate));
			}
			for (const FClassDecl& Class : Header.Classes)
			{
				std::string Getter = Class.bStruct ? StructGetter(Class.Name) : ClassGetter(Class.Name);
				Out << (Class.bStruct ? "UScriptStruct* " : "UClass* ") << Getter << "();\n";
				Registrations.push_back(Getter);
			}
		}
		const std::string Anchor = ModuleAnchorSymbol(Module.ModuleName);
		Out << "\nextern \"C\" void " << Anchor << "();\n";
		Out << "extern \"C\" void " << Anchor << "()\n{\n}\n\n";
		Out << "namespace\n{\n";
		Out << "\tUObject* (*const TypeGetters[])() = {\n";
		for (const std::string& Getter : Registrations)
		{
			Out << "\t\t[]() -> UObject* { return " << Getter << "(); },\n";
		}
		if (Registrations.empty())
		{
			Out << "\t\tnullptr,\n";
		}
		Out << "\t};\n";
		Out << "\tconst UE::CodeGen::FModuleRegistration Registration(" << Quote(Module.PackageName) << ", TypeGetters, " << Registrations.size() << ");\n";
		Out << "}\n";
		return Out.str();
	}
}
