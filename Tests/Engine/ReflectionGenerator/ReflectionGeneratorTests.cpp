// The reflection generator run on small headers: what it refuses, with which message and line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
	// What one run of the generator left behind, copied into memory so that it outlasts the next
	// run in the same folder.
	struct FRun
	{
		// The generator's own exit code, or -1 if the process did not end by itself.
		int ExitCode = 0;
		// The text the generator wrote to its error stream.
		std::string Errors;
		// The content of Sample.gen.cpp, empty if there is no such file.
		std::string GeneratedSource;
	};

	// Runs the generator as a separate program, without the engine harness. Each test works in a
	// temporary folder of its own, which holds the header, the error text and the two output
	// folders.
	class FReflectionGeneratorTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The test name in the path keeps the tests of this fixture out of each other's
			// folders when they run at the same time.
			Folder = std::filesystem::temp_directory_path() / ("tavro-reflection-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
				::testing::UnitTest::GetInstance()->current_test_info()->name());
			// A run that was cut short never reached TearDown, so its files may still be here and
			// could be taken for fresh output.
			std::filesystem::remove_all(Folder);
			std::filesystem::create_directories(Folder);
		}
		void TearDown() override { std::filesystem::remove_all(Folder); }

		// Writes Sample.h (the text after the usual includes) and runs the generator over it.
		FRun Generate(const std::string& Body, bool bWithGeneratedInclude = true)
		{
			const std::filesystem::path Header = Folder / "Sample.h";
			std::ofstream(Header) << "#pragma once\n#include \"UObject/Object.h\"\n" << (bWithGeneratedInclude ? "#include \"Sample.generated.h\"\n" : "") << Body;
			const std::filesystem::path ErrorFile = Folder / "errors.txt";
			// The paths are quoted because the temporary folder may contain spaces. The shell
			// sends the error stream to errors.txt, from which it is read back.
			const std::string Command = std::string("\"") + TAVRO_REFLECTION_GENERATOR + "\" --module Sample --api SAMPLE_API --include-dir \"" +
				(Folder / "Inc").string() + "\" --source-dir \"" + (Folder / "Src").string() + "\" \"" + Header.string() + "\" 2> \"" + ErrorFile.string() + "\"";
			FRun Run;
			const int Status = std::system(Command.c_str());
			// On POSIX systems std::system returns a wait status, not the exit code. A generator
			// ended by a signal gives -1 and so cannot pass for a refusal, which is exit code 1.
			Run.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
			Run.Errors = Read(ErrorFile);
			// Output files are named after the header, here Sample. The folder is not emptied
			// between runs of one test, so check ExitCode before relying on this text: it may come
			// from an earlier run.
			Run.GeneratedSource = Read(Folder / "Src" / "Sample.gen.cpp");
			return Run;
		}

		// A file that cannot be opened gives an empty string, so a missing output shows up as a
		// text that is not found.
		static std::string Read(const std::filesystem::path& Path)
		{
			std::ifstream File(Path);
			std::stringstream Text;
			Text << File.rdbuf();
			return Text.str();
		}

		// Reads the file at the moment of the call, so it shows the state after the latest run;
		// unlike the source, the header is not kept in FRun.
		std::string GeneratedHeader() const { return Read(Folder / "Inc" / "Sample.generated.h"); }

		// Set in SetUp and deleted with its content in TearDown.
		std::filesystem::path Folder;
	};
}

TEST_F(FReflectionGeneratorTest, DeclarationsItCannotReflectFailWithTheirReason)
{
	struct FCase
	{
		const char* Body;
		// A part of the expected error; the file, line and declaration in front of it are left to
		// the test of the message format.
		const char* Message;
	};
	// For the delegate row with "takes 5 arguments, found 3": TwoParams needs the delegate's name
	// plus a type and a name for each of two parameters, 1 + 2 * 2 = 5, and the row gives FOnA,
	// int32 and Value.
	const FCase Cases[] = {
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tuint8 bFlag : 1;\n};\n",
			"bit-field UPROPERTY bFlag is not supported; declare it as bool"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY(EditAnywher)\n\tint32 Value;\n};\n", "unknown UPROPERTY specifier 'EditAnywher'"},
		{"UCLASS(Abstrct)\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n", "unknown UCLASS specifier 'Abstrct'"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint Value;\n};\n", "type 'int' cannot be reflected; use int32"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tFString* Text;\n};\n",
			"only pointers to UObject classes can be reflected, not FString*"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tUObject Value;\n};\n", "UObject classes are held by pointer"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tTArray<TArray<int32>> Grid;\n};\n",
			"containers of containers cannot be reflected"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tTSharedPtr<int32> Shared;\n};\n", "template TSharedPtr cannot be reflected"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tESome::Type Value;\n};\n",
			"a namespaced enum property is declared as TEnumAsByte<ESome::Type>"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid F(int32 A);\n\tUFUNCTION()\n\tvoid F(float A);\n};\n",
			"reflected functions cannot be overloaded: F"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid F(int32);\n};\n", "every parameter of a reflected function needs a name"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(BlueprintImplementableEvent)\n\tstatic void F();\n};\n",
			"Blueprint events cannot be static (F)"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION(BlueprintNativeEvent)\n\tvirtual void F();\n};\n",
			"Blueprint event F must not be virtual"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tint32& F();\n};\n", "F returns a reference"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUCLASS()\n\tclass UB : public UObject {};\n};\n", "UCLASS cannot be nested inside UA"},
		{"UCLASS()\nclass UA\n{\n\tGENERATED_BODY()\n};\n", "UCLASS UA needs a base class"},
		{"UCLASS()\nclass FA : public UObject\n{\n\tGENERATED_BODY()\n};\n", "UCLASS names start with U or A: FA"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tUPROPERTY()\n\tint32 Value;\n};\n", "UA needs GENERATED_BODY() in its body"},
		{"USTRUCT()\nstruct FA\n{\n\tGENERATED_BODY()\n\tUFUNCTION()\n\tvoid F();\n};\n", "UFUNCTION is not allowed in a USTRUCT"},
		{"UENUM()\nnamespace EA\n{\n\tenum Type\n\t{\n\t\tOne\n\t};\n}\n", "UENUM EA needs an underlying type"},
		{"UENUM()\nenum class AColor : uint8 { Red };\n", "enum names start with E: AColor"},
		{"UINTERFACE()\nclass UA : public UInterface\n{\n\tGENERATED_BODY()\n};\n", "UINTERFACE is not supported"},
		{"DECLARE_DYNAMIC_MULTICAST_DELEGATE_RetVal_OneParam(bool, FOnA, int32, Value);\n", "multicast delegates cannot return a value"},
		{"DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnA, int32, Value);\n", "takes 5 arguments, found 3"},
		{"DECLARE_DYNAMIC_MULTICAST_SPARSE_DELEGATE(FOnA, UA, OnA);\n", "sparse dynamic delegates are not supported"},
		{"namespace Game\n{\n\tUCLASS()\n\tclass UA : public UObject\n\t{\n\t\tGENERATED_BODY()\n\t};\n}\n", "UCLASS must be used at global scope"},
		{"UFUNCTION()\nvoid Free();\n", "UFUNCTION is only allowed inside the body of a UCLASS or USTRUCT"},
		{"#if PLATFORM_SOMETHING\nUCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n#endif\n", "whose condition the generator cannot evaluate"},
	};
	for (const FCase& Case : Cases)
	{
		// The cases have no names, so the header text itself tells which one failed.
		SCOPED_TRACE(Case.Body);
		const FRun Run = Generate(Case.Body);
		// Exactly 1, so that a crash, reported as -1, does not count as a refusal.
		EXPECT_EQ(Run.ExitCode, 1);
		EXPECT_NE(Run.Errors.find(Case.Message), std::string::npos) << Run.Errors;
	}
}

TEST_F(FReflectionGeneratorTest, IncludesOfTheGeneratedHeaderAreChecked)
{
	// The declaration itself is in order; passing false leaves out the generated include and makes
	// that the only thing wrong.
	const FRun Missing = Generate("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n", false);
	EXPECT_EQ(Missing.ExitCode, 1);
	EXPECT_NE(Missing.Errors.find("UCLASS needs #include \"Sample.generated.h\" as the last include before it"), std::string::npos) << Missing.Errors;

	// The body is placed after the generated include, so its own #include becomes the last one. No
	// reflected type is needed for this check to fail the run.
	const FRun Late = Generate("#include \"Other.h\"\n");
	EXPECT_EQ(Late.ExitCode, 1);
	EXPECT_NE(Late.Errors.find("Sample.generated.h must be the last #include of the header"), std::string::npos) << Late.Errors;
}

TEST_F(FReflectionGeneratorTest, MessagesNameTheFileAndLine)
{
	const FRun Run = Generate("UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n\tUPROPERTY()\n\tint Value;\n};\n");
	// The UPROPERTY is on line 8: three lines of includes come first.
	EXPECT_NE(Run.Errors.find("Sample.h:8: error: UPROPERTY Value: type 'int' cannot be reflected; use int32"), std::string::npos) << Run.Errors;
}

TEST_F(FReflectionGeneratorTest, EditorOnlyDeclarationsAreLeftOut)
{
	const FRun Run = Generate(
		"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n"
		"#if WITH_EDITORONLY_DATA\n\tUPROPERTY()\n\tint32 EditorValue;\n#endif\n"
		"#if WITH_EDITOR\n\tvirtual void PostEditChangeProperty(int32 Anything) override;\n#else\n\tUPROPERTY()\n\tint32 GameValue;\n#endif\n"
		"\tPRAGMA_DISABLE_DEPRECATION_WARNINGS\n\tUPROPERTY()\n\tint32 Kept;\n\tPRAGMA_ENABLE_DEPRECATION_WARNINGS\n"
		"\tint32 Plain = 3;\n\tvoid Helper() { if (Plain) { Plain = 2; } }\n"
		"};\n");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Errors;
	// Searched without quotes, so that any mention of the name fails the test, not just a
	// registration.
	EXPECT_EQ(Run.GeneratedSource.find("EditorValue"), std::string::npos);
	EXPECT_NE(Run.GeneratedSource.find("TEXT(\"GameValue\")"), std::string::npos);
	EXPECT_NE(Run.GeneratedSource.find("TEXT(\"Kept\")"), std::string::npos);
	// Searched with its quotes, as a registered name would appear.
	EXPECT_EQ(Run.GeneratedSource.find("\"Plain\""), std::string::npos);
}

TEST_F(FReflectionGeneratorTest, OrdinaryMembersAroundReflectedOnesAreSkipped)
{
	// The members in front are forms on which a search for the next semicolon or brace goes wrong:
	// a braced initializer, a lambda with a semicolon inside, nested types, a template with a
	// body. After and Done come last, so they are found only if the generator recognised where
	// each earlier member ends.
	const FRun Run = Generate(
		"UCLASS()\nclass SAMPLE_API UA final : public UObject, public IOther\n{\n\tGENERATED_BODY()\npublic:\n"
		"\tUA() : Value(1), List{1, 2} { Value = 2; }\n"
		"\tvirtual ~UA() override {}\n"
		"\tTFunction<void()> Callback = [this]() { Value = 3; };\n"
		"\tstruct FInner { int32 A; };\n"
		"\tenum class EInner : uint8 { A, B };\n"
		"\tDECLARE_DELEGATE(FNative);\n"
		"\tstatic_assert(sizeof(int32) == 4);\n"
		"\tfriend class UOther;\n"
		"\tusing Super::PostLoad;\n"
		"\ttemplate <typename T> T Get() const { return T(); }\n"
		"\tint32 Value = 0;\n\tTArray<int32> List;\n"
		"\tUPROPERTY()\n\tint32 After;\n"
		"\tUFUNCTION()\n\tvoid Done();\n"
		"};\n");
	EXPECT_EQ(Run.ExitCode, 0) << Run.Errors;
	EXPECT_NE(Run.GeneratedSource.find("TEXT(\"After\")"), std::string::npos);
	EXPECT_NE(Run.GeneratedSource.find("TEXT(\"Done\")"), std::string::npos);
	// The member Value has no UPROPERTY, so its quoted name must not appear, although it is used
	// in the constructor and the lambda.
	EXPECT_EQ(Run.GeneratedSource.find("\"Value\""), std::string::npos);
	// The class has a constructor of its own, so it does not take its base's.
	EXPECT_EQ(GeneratedHeader().find("using Super::Super;"), std::string::npos);

	// This class declares only a destructor, which does not count as a constructor, so it does
	// take its base's. The run overwrites Sample.generated.h, which is why the header of the first
	// class is checked before it.
	const FRun Plain = Generate("UCLASS()\nclass UB : public UObject\n{\n\tGENERATED_BODY()\n\tvirtual ~UB();\n};\n");
	EXPECT_EQ(Plain.ExitCode, 0) << Plain.Errors;
	EXPECT_NE(GeneratedHeader().find("using Super::Super;"), std::string::npos);
}

TEST_F(FReflectionGeneratorTest, EditorMetadataIsAcceptedAndLeftOutOfTheRegistration)
{
	struct FCase
	{
		const char* Body;
		// Shows that the declaration was registered, so that an empty output cannot pass the
		// search for unwanted words.
		const char* Registered; // a text the generated source must contain
	};
	// The expected texts show what does reach the output. Show is static, public and has default
	// arguments, which gives its three flags; the int32& parameter Count is marked as an out
	// parameter; config and PerObjectConfig become class flags. Of the enum's metadata, the
	// display name "TV" is kept.
	const FCase Cases[] = {
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\npublic:\n"
		 "\tUFUNCTION(BlueprintCallable, Category = \"A|B\", meta = (WorldContext = \"WorldContextObject\", AdvancedDisplay = \"Size,Player\", DisplayName = \"Show It\"))\n"
		 "\tstatic void Show(const UObject* WorldContextObject, float Size = 32.f, UObject* Player = nullptr);\n};\n",
			"FUNC_Static | FUNC_Public | FUNC_HasDefaults"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n"
		 "\tUFUNCTION(BlueprintCallable, meta = (GetOptions = \"GetIds\"))\n"
		 "\tvoid Reset(UPARAM(meta = (GetOptions = \"GetIds\")) const FString& SettingId, UPARAM(DisplayName = \"Out Count\") int32& Count);\n};\n",
			"TEXT(\"Count\"), offsetof(FTavroGenerated_UA::Reset_Parms, Count), CPF_Parm | CPF_OutParm"},
		{"UCLASS()\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n"
		 "\tUPROPERTY(EditAnywhere, meta = (ClampMin = \"0.0\", ClampMax = 32, EditCondition = \"bRound && Size > 0\", EditConditionHides))\n"
		 "\tfloat Size = 8.0f;\n};\n",
			"TEXT(\"Size\")"},
		{"UCLASS(config = Game, PerObjectConfig, meta = (DisplayName = \"Profile\"))\nclass UA : public UObject\n{\n\tGENERATED_BODY()\n};\n",
			"CLASS_Native | CLASS_Config | CLASS_PerObjectConfig"},
		{"USTRUCT(BlueprintType, meta = (HasNativeMake = \"/Script/Sample.Lib.Make\"))\nstruct FA\n{\n\tGENERATED_BODY()\n"
		 "\tUPROPERTY(meta = (ExposeOnSpawn = true))\n\tint32 Value = 0;\n};\n",
			"TEXT(\"Value\")"},
		{"UENUM(BlueprintType, meta = (ScriptName = \"Kinds\"))\nenum class EKind : uint8\n{\n"
		 "\tTv UMETA(DisplayName = \"TV\", ToolTip = \"A television\"),\n\tSecret UMETA(Hidden)\n};\n",
			"{TEXT(\"EKind::Tv\"), static_cast<int64>(EKind::Tv), TEXT(\"TV\")}"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Body);
		const FRun Run = Generate(Case.Body);
		EXPECT_EQ(Run.ExitCode, 0) << Run.Errors;
		EXPECT_NE(Run.GeneratedSource.find(Case.Registered), std::string::npos) << Run.GeneratedSource;
		// These names must not occur anywhere in the output. WorldContext could not be tested in
		// this way, since it is also the beginning of the parameter name WorldContextObject in the
		// first row.
		for (const char* Word : {"AdvancedDisplay", "GetOptions", "ClampMin", "EditCondition", "ExposeOnSpawn", "ToolTip", "ScriptName"})
		{
			EXPECT_EQ(Run.GeneratedSource.find(Word), std::string::npos) << Word;
		}
	}
}
