// The plan's console variables: set as a configuration file sets them, refused for read-only and
// cheat variables, kept for variables that register later.
#include "EngineTestHarness.h"
#include "HAL/IConsoleManager.h"
#include "Modules/ModuleManager.h"
#include "ZQLaunchApply.h"
#include "ZQLaunchPlan.h"

namespace
{
	// Two tests compare whole log messages against this text, so a change to the launch code's
	// wording must be repeated here.
	const TCHAR* const SkippedFormat = TEXT("Launch plan: console variable '%s' cannot be set at launch; skipped.");

	FString SkippedLine(const TCHAR* Name)
	{
		return FString::Printf(SkippedFormat, Name);
	}

	// Only the console variables are filled in; every other field of the plan keeps its default.
	FZQLaunchPlan PlanOf(TArray<FString> ConsoleVariable)
	{
		FZQLaunchPlan Plan;
		Plan.ConsoleVariable = MoveTemp(ConsoleVariable);
		return Plan;
	}

	// Gives null for a name that is not registered, and callers here dereference the result
	// unchecked, so ask only for names that SetUp or a loaded module has registered.
	IConsoleVariable* Find(const TCHAR* Name)
	{
		return IConsoleManager::Get().FindConsoleVariable(Name);
	}

	// Joins each entry back into "name=value", so one array comparison checks names, trimmed
	// values, order and count together.
	TArray<FString> WaitingNames(const TArray<FZQLaunchConsoleVariable>& Waiting)
	{
		TArray<FString> Names;
		for (const FZQLaunchConsoleVariable& Entry : Waiting)
		{
			Names.Add(Entry.Name + TEXT("=") + Entry.Value);
		}
		return Names;
	}

	// A module that registers its variables when it starts, as plugin modules do.
	class FLateVariablesModule final : public IModuleInterface
	{
	public:
		void StartupModule() override
		{
			// Both variables start at 1 while the plan asks for 3 and 0, so the value alone tells
			// whether the plan reached them.
			IConsoleManager::Get().RegisterConsoleVariable(TEXT("late.Quality"), 1, TEXT("Registered by a late module."));
			IConsoleManager::Get().RegisterConsoleVariable(TEXT("late.Locked"), 1, TEXT("Read-only, registered by a late module."), ECVF_ReadOnly);
		}
		void ShutdownModule() override
		{
			// Passing false drops the variable's state as well, so a later load would start from 1
			// again.
			IConsoleManager::Get().UnregisterConsoleObject(TEXT("late.Quality"), false);
			IConsoleManager::Get().UnregisterConsoleObject(TEXT("late.Locked"), false);
		}
	};
}

// The module name must match the string given to LoadModule and UnloadModule in the last test.
IMPLEMENT_MODULE(FLateVariablesModule, LaunchTestLateVariables)

class FLaunchConsoleVariableTest : public FEngineTest
{
protected:
	void SetUp() override
	{
		IConsoleManager& Manager = IConsoleManager::Get();
		Manager.RegisterConsoleVariable(TEXT("test.Int"), 0, TEXT(""));
		Manager.RegisterConsoleVariable(TEXT("test.Text"), TEXT("start"), TEXT(""));
		Manager.RegisterConsoleVariable(TEXT("test.ReadOnly"), 0, TEXT(""), ECVF_ReadOnly);
		Manager.RegisterConsoleVariable(TEXT("test.Cheat"), 0, TEXT(""), ECVF_Cheat);
		// Commands share the name table with variables, so this name is found although it has no
		// value to set.
		Manager.RegisterConsoleCommand(TEXT("test.Command"), TEXT(""), FConsoleCommandDelegate::CreateLambda([]() {}));
	}
};

TEST_F(FLaunchConsoleVariableTest, ElementsAreSplitAtTheFirstEqualsSignAndTrimmed)
{
	struct FCase
	{
		const TCHAR* Element;
		const TCHAR* Variable;
		const TCHAR* Value;
	};
	// The cases run on the same variables without a reset, so neighbouring cases use different
	// values: were " test.Int = 4 " ignored, the 3 from the case before would remain and fail the
	// check.
	const FCase Cases[] = {
		{TEXT("test.Int=3"), TEXT("test.Int"), TEXT("3")},
		{TEXT("  test.Int  =  4  "), TEXT("test.Int"), TEXT("4")},
		{TEXT("TEST.INT=5"), TEXT("test.Int"), TEXT("5")},
		{TEXT("test.Text=a=b"), TEXT("test.Text"), TEXT("a=b")},
		{TEXT("test.Text=two words"), TEXT("test.Text"), TEXT("two words")},
		{TEXT("test.Text="), TEXT("test.Text"), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Element));
		EXPECT_TRUE(ZQLaunch::ApplyConsoleVariables(PlanOf({Case.Element})).IsEmpty());
		EXPECT_FSTREQ(Find(Case.Variable)->GetString(), FString(Case.Value));
		// The flags also hold bits such as cheat and read-only; the mask leaves just the priority
		// of the last setter.
		EXPECT_EQ(uint32(Find(Case.Variable)->GetFlags()) & ECVF_SetByMask, uint32(ECVF_SetByConsoleVariablesIni));
	}
	EXPECT_EQ(GetLogLines().Num(), 0) << TCHAR_TO_UTF8(*DescribeLog());
}

TEST_F(FLaunchConsoleVariableTest, JunkElementsAreSkippedSilentlyAndTheOthersStillApply)
{
	// Three elements have no equals sign and two have a blank name, one of them only after
	// trimming. The good element stands last to show that junk does not end the loop.
	const TArray<FZQLaunchConsoleVariable> Waiting =
		ZQLaunch::ApplyConsoleVariables(PlanOf({TEXT("test.Int"), TEXT(""), TEXT("=7"), TEXT("   =8"), TEXT("test.Int 9"), TEXT("test.Text=kept")}));
	EXPECT_EQ(Find(TEXT("test.Int"))->GetInt(), 0);
	EXPECT_FSTREQ(Find(TEXT("test.Text"))->GetString(), FString(TEXT("kept")));
	// Junk must not be kept for later either, since no variable could ever claim it.
	EXPECT_EQ(WaitingNames(Waiting), TArray<FString>());
	EXPECT_EQ(GetLogLines().Num(), 0) << TCHAR_TO_UTF8(*DescribeLog());
}

TEST_F(FLaunchConsoleVariableTest, ReadOnlyCheatAndCommandNamesAreSkippedOnceWithAWarning)
{
	// Four of the six elements are refused but three warnings are expected: TEST.READONLY is
	// test.ReadOnly in another case and is not reported twice.
	const TArray<FZQLaunchConsoleVariable> Waiting = ZQLaunch::ApplyConsoleVariables(PlanOf({TEXT("test.ReadOnly=1"), TEXT("test.Cheat=1"),
		TEXT("test.Int=2"), TEXT("test.Command=1"), TEXT("TEST.READONLY=3"), TEXT("test.Text=after")}));
	EXPECT_TRUE(Waiting.IsEmpty());
	EXPECT_EQ(Find(TEXT("test.ReadOnly"))->GetInt(), 0);
	EXPECT_EQ(Find(TEXT("test.Cheat"))->GetInt(), 0);
	// The priority is still the one given at registration, so no set got through, not even one
	// that wrote the same value.
	EXPECT_EQ(uint32(Find(TEXT("test.Cheat"))->GetFlags()) & ECVF_SetByMask, uint32(ECVF_SetByConstructor));
	EXPECT_EQ(Find(TEXT("test.Int"))->GetInt(), 2);
	EXPECT_FSTREQ(Find(TEXT("test.Text"))->GetString(), FString(TEXT("after")));
	EXPECT_EQ(GetLogMessages(TEXT("LogTavroSettingsLaunch")),
		TArray<FString>({SkippedLine(TEXT("test.ReadOnly")), SkippedLine(TEXT("test.Cheat")), SkippedLine(TEXT("test.Command"))}));
}

TEST_F(FLaunchConsoleVariableTest, AValueSetAtAHigherPriorityStays)
{
	struct FCase
	{
		EConsoleVariableFlags SetBefore;
		int32 Expected;
	};
	// The plan sets at the ConsoleVariablesIni priority: the first three rank above it and keep
	// their 1, the last two rank below it and give way to 5.
	const FCase Cases[] = {
		{ECVF_SetByCommandline, 1},
		{ECVF_SetByConsole, 1},
		{ECVF_SetByHotfix, 1},
		{ECVF_SetByGameOverride, 5},
		{ECVF_SetByScalability, 5},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(GetConsoleVariableSetByName(Case.SetBefore)));
		IConsoleVariable* Variable = Find(TEXT("test.Int"));
		Variable->Set(TEXT("1"), IConsoleVariable::FSetContext(Case.SetBefore, NAME_None));
		ZQLaunch::ApplyConsoleVariables(PlanOf({TEXT("test.Int=5")}));
		EXPECT_EQ(Variable->GetInt(), Case.Expected);
		// Both layers are removed so that the next case starts clean. A console value left behind
		// would outrank the game override case, which would then read 1 instead of 5.
		Variable->Unset(Case.SetBefore);
		Variable->Unset(ECVF_SetByConsoleVariablesIni, TEXT("TavroSettings"));
	}
}

TEST_F(FLaunchConsoleVariableTest, AVariableThatRegistersLaterGetsItsValueUnderTheSameTest)
{
	TArray<FZQLaunchConsoleVariable> Waiting =
		ZQLaunch::ApplyConsoleVariables(PlanOf({TEXT(" late.Quality = 3 "), TEXT("late.Locked=0"), TEXT("never.Registered=1"), TEXT("test.Int=6")}));
	// Names unknown so far wait in plan order, already trimmed, while test.Int is applied at once
	// and does not wait.
	EXPECT_EQ(WaitingNames(Waiting), TArray<FString>({TEXT("late.Quality=3"), TEXT("late.Locked=0"), TEXT("never.Registered=1")}));
	EXPECT_EQ(Find(TEXT("test.Int"))->GetInt(), 6);

	// With nothing newly registered, a pass must leave the list as it was.
	ZQLaunch::ApplyWaitingConsoleVariables(Waiting);
	EXPECT_EQ(Waiting.Num(), 3);

	FModuleManager::Get().LoadModule(TEXT("LaunchTestLateVariables"));
	// Both late names leave the list, late.Quality because it was set and late.Locked because it
	// was refused; the name still unknown goes on waiting without a warning.
	ZQLaunch::ApplyWaitingConsoleVariables(Waiting);
	EXPECT_EQ(WaitingNames(Waiting), TArray<FString>({TEXT("never.Registered=1")}));
	EXPECT_EQ(Find(TEXT("late.Quality"))->GetInt(), 3);
	EXPECT_EQ(uint32(Find(TEXT("late.Quality"))->GetFlags()) & ECVF_SetByMask, uint32(ECVF_SetByConsoleVariablesIni));
	EXPECT_EQ(Find(TEXT("late.Locked"))->GetInt(), 1);
	EXPECT_EQ(GetLogMessages(TEXT("LogTavroSettingsLaunch")), TArray<FString>({SkippedLine(TEXT("late.Locked"))}));
	// Unloading runs ShutdownModule, which takes the late variables out of the console manager
	// that the tests share.
	FModuleManager::Get().UnloadModule(TEXT("LaunchTestLateVariables"));
}
