// The input service's test fixture.
#include "InputServiceTest.h"

#include "EnhancedInputDeveloperSettings.h"
#include "GameFramework/InputSettings.h"
#include "Misc/Paths.h"
#include "TavroSettingsProjectSettings.h"
#include "UObject/Package.h"
#include "ZQCompile.h"
#include "ZQText.h"

// What the tests change in the project's, Enhanced Input's and the engine's input settings.
struct FZQInputServiceTest::FSaved
{
	// These initial values are placeholders: SetUp overwrites every field before a test body runs.
	bool bManageKeyBindings = true;
	bool bRemapUnmappableActions = true;
	bool bPauseMenu = true;
	TArray<FKey> PauseKeys;
	TSoftObjectPtr<UInputAction> PauseAction;
	TArray<FKey> ReservedKeys;
	TArray<TSoftObjectPtr<UInputMappingContext>> InputContexts;
	bool bEnableUserSettings = false;
	TArray<FDefaultContextSetting> DefaultMappingContexts;
	TArray<FKey> ConsoleKeys;
};

void FZQInputServiceTest::SetUp()
{
	FEnhancedInputTest::SetUp();
	UTavroSettingsProjectSettings& Settings = Project();
	// The copy is taken before the two settings at the end of SetUp are switched off, so TearDown
	// puts back the values from before the test and not the fixture's own.
	Saved = MakeShared<FSaved>();
	Saved->bManageKeyBindings = Settings.bManageKeyBindings;
	Saved->bRemapUnmappableActions = Settings.bRemapUnmappableActions;
	Saved->bPauseMenu = Settings.bPauseMenu;
	Saved->PauseKeys = Settings.PauseKeys;
	Saved->PauseAction = Settings.PauseAction;
	Saved->ReservedKeys = Settings.ReservedKeys;
	Saved->InputContexts = Settings.InputContexts;
	Saved->bEnableUserSettings = Developer().bEnableUserSettings;
	Saved->DefaultMappingContexts = Developer().DefaultMappingContexts;
	Saved->ConsoleKeys = GetMutableDefault<UInputSettings>()->ConsoleKeys;
	// The engine's runtime leaves key bindings alone; the tests' runtimes manage them by option.
	Settings.bManageKeyBindings = false;
	// The pause rows join only the tests about them.
	Settings.bPauseMenu = false;
}

void FZQInputServiceTest::TearDown()
{
	// The settings objects are class defaults shared by the whole process. A value left changed
	// here would carry over into the tests that run next.
	UTavroSettingsProjectSettings& Settings = Project();
	Settings.bManageKeyBindings = Saved->bManageKeyBindings;
	Settings.bRemapUnmappableActions = Saved->bRemapUnmappableActions;
	Settings.bPauseMenu = Saved->bPauseMenu;
	Settings.PauseKeys = Saved->PauseKeys;
	Settings.PauseAction = Saved->PauseAction;
	Settings.ReservedKeys = Saved->ReservedKeys;
	Settings.InputContexts = Saved->InputContexts;
	Developer().bEnableUserSettings = Saved->bEnableUserSettings;
	Developer().DefaultMappingContexts = Saved->DefaultMappingContexts;
	GetMutableDefault<UInputSettings>()->ConsoleKeys = Saved->ConsoleKeys;
	// Lets go of the contexts before the base class tears down, so the fixture no longer keeps
	// them from being collected.
	Assets.Reset();
	FEnhancedInputTest::TearDown();
}

TSharedRef<FZQRuntime> FZQInputServiceTest::MakeInputRuntime(const std::string& Recipe, const FZQRuntimeOptions& Options)
{
	FZQRuntimeOptions Managed = Options;
	// Fills in the option only when the caller left it unset. A test that passes false keeps false
	// and gets an unmanaged runtime.
	if (!Managed.ManageKeyBindings.IsSet())
	{
		Managed.ManageKeyBindings = true;
	}
	TSharedRef<FZQRuntime> Runtime = FZQRuntime::Create();
	Runtime->Configure(Managed);
	// With an empty text the runtime is given no compilation at all, which is not the same as
	// compiling an empty recipe.
	if (!Recipe.empty())
	{
		UseInputRecipe(*Runtime, Recipe);
	}
	return Runtime;
}

bool FZQInputServiceTest::UseInputRecipe(FZQRuntime& Runtime, const std::string& Recipe)
{
	zq::SourceSet Sources;
	Sources.sources.push_back({"input.zqset", Recipe});
	zq::Compilation Compilation;
	const bool bCompiled = Sources.Compile(Compilation, zq::CompileOptions());
	for (const zq::Diagnostic& Diagnostic : Compilation.diagnostics)
	{
		// Only errors fail the test; other diagnostics pass without a word.
		if (Diagnostic.severity == zq::Severity::Error)
		{
			ADD_FAILURE() << Diagnostic.ToText();
		}
	}
	// Has to come after the loop, because the move takes the diagnostics away. The runtime
	// receives the compilation even when it did not compile, so callers go by the return value or
	// the recorded failures.
	Runtime.UseCompilation(MoveTemp(Compilation), false);
	return bCompiled;
}

UInputMappingContext* FZQInputServiceTest::MakeAssetContext(const TCHAR* PackageName)
{
	UPackage* Package = CreatePackage(PackageName);
	// The last part of the path names the object: "/Game/Input/IMC_Default" gives IMC_Default, so
	// the soft path "/Game/Input/IMC_Default.IMC_Default" finds it in memory without a file on
	// disk.
	const FString Name = FPaths::GetCleanFilename(PackageName);
	UInputMappingContext* Context = NewObject<UInputMappingContext>(Package, FName(Name), RF_Public);
	// Keeps the context alive until TearDown, also across collections that a test runs itself.
	Assets.Add(TStrongObjectPtr<UObject>(Context));
	return Context;
}

void FZQInputServiceTest::BuildRowsOf(FZQRuntime& Runtime, std::initializer_list<UInputMappingContext*> Contexts)
{
	FZQInputService& Input = Runtime.GetInputService();
	for (UInputMappingContext* Context : Contexts)
	{
		Input.Bridge.RememberContext(Context);
	}
	// Runs once after the whole list is remembered, so the rows are built from the contexts
	// together.
	Input.BuildBindableRows();
}

FString FZQInputServiceTest::DescribeRow(const FZQBindingRowDef& Row)
{
	TArray<FString> Keys;
	for (const FKey& Key : Row.DefaultKeys)
	{
		// An invalid key keeps its place as "-", so an empty slot stays visible between two set
		// ones.
		Keys.Add(Key.IsValid() ? Key.ToString() : FString(TEXT("-")));
	}
	FString Line = FString::Printf(TEXT("%s | %s | %s %d | %s | %s"), *Row.Id, *Row.Label.ToString(), *Row.Category.ToString(), Row.CategoryOrder,
		Row.Device == 1 ? TEXT("gamepad") : TEXT("kbm"), *FString::Join(Keys, TEXT(", ")));
	if (Row.bLocked)
	{
		Line += TEXT(" | locked");
	}
	// A negative index means no group; index 0 is a real group and prints "| group 0".
	if (Row.GroupIndex >= 0)
	{
		Line += FString::Printf(TEXT(" | group %d"), Row.GroupIndex);
	}
	return Line;
}

TArray<FString> FZQInputServiceTest::DescribeRows(FZQRuntime& Runtime)
{
	TArray<FString> Lines;
	for (const FZQBindingRowDef& Row : Runtime.GetInputService().Bridge.RowDefs)
	{
		Lines.Add(DescribeRow(Row));
	}
	return Lines;
}

const FZQBindingRowDef* FZQInputServiceTest::FindRow(FZQRuntime& Runtime, const FString& Id)
{
	FZQInputService& Input = Runtime.GetInputService();
	const int32* Index = Input.Bridge.RowIndex.Find(Id);
	// Points into the RowDefs array, so the result must not be kept across a rebuild of the rows.
	// An unknown id gives null.
	return Index ? &Input.Bridge.RowDefs[*Index] : nullptr;
}

UTavroSettingsProjectSettings& FZQInputServiceTest::Project()
{
	// The mutable class default is the object that readers of the project settings see, so a
	// change takes effect without saving a config.
	return *GetMutableDefault<UTavroSettingsProjectSettings>();
}

UEnhancedInputDeveloperSettings& FZQInputServiceTest::Developer()
{
	return *GetMutableDefault<UEnhancedInputDeveloperSettings>();
}

FString DescribeBindingRows(const zq::BindingOverrides& Rows)
{
	TArray<FString> Lines;
	for (const auto& [Id, Keys] : Rows)
	{
		TArray<FString> Names;
		for (const std::string& Key : Keys)
		{
			Names.Add(ZQText::ToFString(Key));
		}
		// A row without keys is written as "id=", which keeps it apart from a row that is missing.
		Lines.Add(ZQText::ToFString(Id) + TEXT("=") + FString::Join(Names, TEXT(",")));
	}
	return FString::Join(Lines, TEXT("; "));
}

zq::BindingOverrides MakeBindingRows(std::initializer_list<std::pair<const std::string, std::vector<std::string>>> Rows)
{
	zq::BindingOverrides Overrides;
	for (const auto& Row : Rows)
	{
		Overrides.insert(Row);
	}
	return Overrides;
}

FString DescribeKeys(const TArray<FKey>& Keys)
{
	TArray<FString> Names;
	for (const FKey& Key : Keys)
	{
		// Uses the key's name and not its display text, so {SpaceBar, invalid} becomes
		// "SpaceBar,-".
		Names.Add(Key.IsValid() ? Key.GetFName().ToString() : FString(TEXT("-")));
	}
	return FString::Join(Names, TEXT(","));
}
