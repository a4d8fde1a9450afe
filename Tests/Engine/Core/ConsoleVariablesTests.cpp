/*
 * Checks how a console variable picks the value in force from several Sets made at different
 * priorities and tags, and what callbacks, ini files, console input and a new world do to it. The
 * tests mostly create variables through the fixture's Register, then drive them with Set and Unset
 * and read back the value and the priority bits of the flags. Variables live in the global console
 * manager, not in the fixture, so names and leftover state are shared between loop rounds unless a
 * test uses a fresh name or unregisters. SetFromIni plays the part of a configuration file by
 * writing an entry and then applying the section it is in.
 */
#include "EngineTestHarness.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"

namespace
{
	// A value read from the configuration file's console variable section, as the engine applies it.
	void SetFromIni(const FString& IniFile, const TCHAR* Name, const TCHAR* Value, uint32 SetBy)
	{
		// The entry has to be in the config cache before the section is applied, because the apply
		// step is given only the section and the file, not the name or the value.
		GConfig->SetString(TEXT("ConsoleVariables"), Name, Value, IniFile);
		ApplyCVarSettingsFromIni(TEXT("ConsoleVariables"), *IniFile, SetBy);
	}

	// Unlike the variables made by Register, this one exists before any test runs. The new-world
	// test relies on its 0.0f default to see that a reset took place.
	TAutoConsoleVariable<float> CVarStaticScale(TEXT("Test.StaticScale"), 0.0f, TEXT("Registered at static initialisation."));

	enum class EOp
	{
		Set,
		Unset
	};

	// One action on the variable under test. A null Tag means no tag, and Value is left null for
	// Unset, which does not read it.
	struct FStep
	{
		EOp Op;
		uint32 Priority;
		const TCHAR* Tag;
		const TCHAR* Value;
	};

	// A sequence of steps applied to a fresh variable, with the value and priority that must be in
	// force after the last one. States in between are not checked.
	struct FLadderCase
	{
		const char* Name;
		TArray<FStep> Steps;
		const TCHAR* ExpectedValue;
		uint32 ExpectedPriority;
	};

	// Lets the tables write nullptr for "no tag", which becomes NAME_None, so that an untagged Set
	// and an untagged Unset name the same entry.
	FName TagOf(const TCHAR* Tag)
	{
		return Tag ? FName(Tag) : FName(NAME_None);
	}

	class FConsoleVariablesTest : public FEngineTest
	{
	protected:
		// The default of 7 matters: ladder cases that end with nothing but the constructor's value
		// expect the text "7".
		IConsoleVariable* Register(const TCHAR* Name, int32 Default = 7)
		{
			return IConsoleManager::Get().RegisterConsoleVariable(Name, Default, TEXT("A test variable."));
		}
	};
}

TEST_F(FConsoleVariablesTest, PriorityLadderKeepsOneValuePerPriorityAndTag)
{
	const TCHAR* Tavro = TEXT("TavroSettings");
	// Each Set is kept under its priority and tag, and the highest priority is in force. In the
	// replace case, 1 and then 2 are set at Game Override with the same tag, and a single Unset
	// leads to 7 at Constructor; had both been stacked, 1 would have come back. With tags A and B
	// at that priority, both are stored, so unsetting B's 2 reveals A's 1.
	const FLadderCase Cases[] = {
		{"a higher priority wins", {{EOp::Set, ECVF_SetByGameSetting, Tavro, TEXT("1")}, {EOp::Set, ECVF_SetByGameOverride, Tavro, TEXT("2")}}, TEXT("2"), ECVF_SetByGameOverride},
		{"a lower Set never displaces a higher value", {{EOp::Set, ECVF_SetByConsole, nullptr, TEXT("2")}, {EOp::Set, ECVF_SetByGameOverride, Tavro, TEXT("1")}}, TEXT("2"), ECVF_SetByConsole},
		{"unsetting the top reveals the next", {{EOp::Set, ECVF_SetByGameSetting, Tavro, TEXT("1")}, {EOp::Set, ECVF_SetByGameOverride, Tavro, TEXT("2")}, {EOp::Unset, ECVF_SetByGameOverride, Tavro, nullptr}}, TEXT("1"), ECVF_SetByGameSetting},
		{"a value set below the top waits and comes back", {{EOp::Set, ECVF_SetByConsole, nullptr, TEXT("2")}, {EOp::Set, ECVF_SetByGameOverride, Tavro, TEXT("1")}, {EOp::Unset, ECVF_SetByConsole, nullptr, nullptr}}, TEXT("1"), ECVF_SetByGameOverride},
		{"unset needs the same tag", {{EOp::Set, ECVF_SetByGameOverride, Tavro, TEXT("3")}, {EOp::Unset, ECVF_SetByGameOverride, nullptr, nullptr}}, TEXT("3"), ECVF_SetByGameOverride},
		{"unset needs the same priority", {{EOp::Set, ECVF_SetByGameOverride, Tavro, TEXT("3")}, {EOp::Unset, ECVF_SetByGameSetting, Tavro, nullptr}}, TEXT("3"), ECVF_SetByGameOverride},
		{"two tags at one priority: the latest wins, unsetting it reveals the other",
			{{EOp::Set, ECVF_SetByGameOverride, TEXT("A"), TEXT("1")}, {EOp::Set, ECVF_SetByGameOverride, TEXT("B"), TEXT("2")}, {EOp::Unset, ECVF_SetByGameOverride, TEXT("B"), nullptr}}, TEXT("1"), ECVF_SetByGameOverride},
		{"setting the same priority and tag again replaces the value", {{EOp::Set, ECVF_SetByGameOverride, Tavro, TEXT("1")}, {EOp::Set, ECVF_SetByGameOverride, Tavro, TEXT("2")}, {EOp::Unset, ECVF_SetByGameOverride, Tavro, nullptr}}, TEXT("7"), ECVF_SetByConstructor},
		{"unsetting below the top changes nothing now", {{EOp::Set, ECVF_SetByGameSetting, Tavro, TEXT("1")}, {EOp::Set, ECVF_SetByCode, nullptr, TEXT("2")}, {EOp::Unset, ECVF_SetByGameSetting, Tavro, nullptr}, {EOp::Unset, ECVF_SetByCode, nullptr, nullptr}}, TEXT("7"), ECVF_SetByConstructor},
		{"the constructor's value cannot be unset", {{EOp::Unset, ECVF_SetByConstructor, nullptr, nullptr}}, TEXT("7"), ECVF_SetByConstructor},
		{"the console-variables ini sits above game override", {{EOp::Set, ECVF_SetByConsoleVariablesIni, nullptr, TEXT("1")}, {EOp::Set, ECVF_SetByGameOverride, Tavro, TEXT("2")}}, TEXT("1"), ECVF_SetByConsoleVariablesIni},
		{"level 0x0D beats the console-variables ini", {{EOp::Set, ECVF_SetByConsoleVariablesIni, nullptr, TEXT("1")}, {EOp::Set, 0x0D000000u, nullptr, TEXT("3")}}, TEXT("3"), 0x0D000000u},
	};
	for (const FLadderCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case registers the same name again, which works as a fresh start only because the
		// end of the loop body drops the state.
		IConsoleVariable* Variable = Register(TEXT("Test.Ladder"));
		for (const FStep& Step : Case.Steps)
		{
			if (Step.Op == EOp::Set)
			{
				Variable->Set(Step.Value, IConsoleVariable::FSetContext(EConsoleVariableFlags(Step.Priority), TagOf(Step.Tag)));
			}
			else
			{
				Variable->Unset(EConsoleVariableFlags(Step.Priority), TagOf(Step.Tag));
			}
		}
		EXPECT_FSTREQ(Variable->GetString(), Case.ExpectedValue);
		// GetFlags also carries bits such as ECVF_ReadOnly, so the mask is needed to compare the
		// priority alone.
		EXPECT_EQ(uint32(Variable->GetFlags()) & ECVF_SetByMask, Case.ExpectedPriority);
		// Passing false discards the stored values. With true, the next case would begin with what
		// this one left instead of 7.
		IConsoleManager::Get().UnregisterConsoleObject(Variable, false);
	}
}

TEST_F(FConsoleVariablesTest, EachLevelOutranksTheOnesBeforeIt)
{
	// Listed from lowest to highest. The loops below use the index as the rank, so a level put in
	// the wrong place makes one of them fail.
	const uint32 Ladder[] = {ECVF_SetByConstructor, ECVF_SetByScalability, ECVF_SetByGameSetting, ECVF_SetByProjectSetting, ECVF_SetByGameOverride,
		ECVF_SetByConsoleVariablesIni, ECVF_SetByCommandline, ECVF_SetByCode, ECVF_SetByConsole};
	IConsoleVariable* Variable = Register(TEXT("Test.Order"), 0);
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Ladder)); ++Index)
	{
		// Going up, each Set must take effect at once: index 0 gives 10, replacing the
		// constructor's 0, and index 8 gives 18.
		Variable->Set(Index + 10, EConsoleVariableFlags(Ladder[Index]));
		EXPECT_EQ(Variable->GetInt(), Index + 10) << "set at level " << Index;
	}
	// Going down from the level just under the top, the values 107 to 100 are written, and the
	// top's 18 must stay in force throughout.
	for (int32 Index = int32(UE_ARRAY_COUNT(Ladder)) - 2; Index >= 0; --Index)
	{
		Variable->Set(Index + 100, EConsoleVariableFlags(Ladder[Index]));
		EXPECT_EQ(Variable->GetInt(), int32(UE_ARRAY_COUNT(Ladder)) - 1 + 10) << "set below the top at level " << Index;
	}
	// Pins the number itself, since the ladder test also uses a raw level, 0x0D000000, that has to
	// lie above this one.
	EXPECT_EQ(uint32(ECVF_SetByConsoleVariablesIni), 0x09000000u);
}

TEST_F(FConsoleVariablesTest, ASetContextSetsAtItsPriorityOrReplacesTheValueInForce)
{
	// MaxPriority matters only to the replace mode here. The rows show that ECVF_SetByConstructor
	// leaves the replacement unbounded, while a higher level caps the priority it is written at.
	struct FCase
	{
		const char* Name;
		IConsoleVariable::FSetContext::EPriorityMode Mode;
		EConsoleVariableFlags MaxPriority;
		uint32 ExpectedPriority;
		int32 ExpectedValue;
	};
	// Plain Set stores 9 at Game Setting, under Console, so 2 stays. Replacing without a bound
	// writes 9 at Console itself, so 9 is read. Replacing with Code as the bound writes 9 at Code,
	// which is still below Console, so 2 stays.
	const FCase Cases[] = {
		// The variable holds 2 at Console over 1 at Scalability; each case writes 9 at Game Setting.
		{"set: kept below the top", IConsoleVariable::FSetContext::Set, ECVF_SetByConstructor, ECVF_SetByConsole, 2},
		{"replace current: at the top's priority", IConsoleVariable::FSetContext::ReplaceCurrent, ECVF_SetByConstructor, ECVF_SetByConsole, 9},
		{"replace current, bounded: at the bound", IConsoleVariable::FSetContext::ReplaceCurrent, ECVF_SetByCode, ECVF_SetByConsole, 2},
	};
	for (int32 Index = 0; Index < int32(UE_ARRAY_COUNT(Cases)); ++Index)
	{
		const FCase& Case = Cases[Index];
		SCOPED_TRACE(Case.Name);
		// A name per index gives each case an untouched variable, as nothing is unregistered in
		// this loop.
		IConsoleVariable* Variable = Register(*FString::Printf(TEXT("Test.Context%d"), Index), 0);
		Variable->Set(TEXT("1"), IConsoleVariable::FSetContext(ECVF_SetByScalability, NAME_None));
		Variable->Set(TEXT("2"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
		// The context starts at Game Setting in every case, so only the mode and the bound can
		// cause the different results.
		IConsoleVariable::FSetContext Context(ECVF_SetByGameSetting, NAME_None);
		Context.PriorityMode = Case.Mode;
		Context.MaxPriority = Case.MaxPriority;
		Variable->Set(TEXT("9"), Context);
		EXPECT_EQ(uint32(Variable->GetFlags()) & ECVF_SetByMask, Case.ExpectedPriority);
		EXPECT_EQ(Variable->GetInt(), Case.ExpectedValue);
	}
}

TEST_F(FConsoleVariablesTest, ChangeCallbacksFollowTheValueInForce)
{
	IConsoleVariable* Variable = Register(TEXT("Test.Callback"), 0);
	TArray<int32> Seen;
	// The callback reads the variable rather than receiving a value, so Seen also shows that the
	// new value is already in force when the callback runs.
	Variable->OnChangedDelegate().AddLambda([&Seen](IConsoleVariable* Changed) { Seen.Add(Changed->GetInt()); });

	Variable->Set(1, ECVF_SetByGameOverride, FName(TEXT("TavroSettings")));
	Variable->Set(2, ECVF_SetByConsole);
	Variable->Set(3, ECVF_SetByGameSetting);
	Variable->Unset(ECVF_SetByGameSetting);
	// Takes away the 2 and reveals the tagged 1 from Game Override. That is a change of the value
	// in force, so it is the third and last call.
	Variable->Unset(ECVF_SetByConsole);

	// The lower Set and the unset below the top change nothing, so they call nobody.
	const TArray<int32> Expected = {1, 2, 1};
	EXPECT_EQ(Seen, Expected);
}

TEST_F(FConsoleVariablesTest, IniValuesForUnregisteredNamesApplyAtRegistration)
{
	// No variable has this name yet, so the value has to wait in the console manager. The lookup
	// that follows shows that waiting does not create a variable.
	SetFromIni(GGameUserSettingsIni, TEXT("Test.Late"), TEXT("5"), ECVF_SetByConsoleVariablesIni);
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("Test.Late")), nullptr);

	// The default of 1 is stored as the constructor's value, and the waiting 5 goes on top at the
	// priority it was applied with.
	IConsoleVariable* Variable = Register(TEXT("Test.Late"), 1);
	EXPECT_EQ(Variable->GetInt(), 5);
	EXPECT_EQ(uint32(Variable->GetFlags()) & ECVF_SetByMask, uint32(ECVF_SetByConsoleVariablesIni));
	EXPECT_FSTREQ(Variable->GetDefaultValue(), TEXT("1"));

	// Game Override ranks below the console-variables ini, so the 5 that came from the file stays
	// in force.
	Variable->Set(2, ECVF_SetByGameOverride);
	EXPECT_EQ(Variable->GetInt(), 5);

	// A registered name takes the value at once.
	SetFromIni(GGameUserSettingsIni, TEXT("test.late"), TEXT("9"), ECVF_SetByCommandline);
	// The entry was written as "test.late", so names match whatever their case. It wins over 5
	// because Command Line outranks the console-variables ini.
	EXPECT_EQ(Variable->GetInt(), 9);
}

TEST_F(FConsoleVariablesTest, ReadsConvertBetweenKinds)
{
	// One text written to a variable, and what each of the four getters must then return.
	struct FCase
	{
		const char* Name;
		IConsoleVariable* Variable;
		const TCHAR* Value;
		int32 Int;
		float Float;
		bool Bool;
		const TCHAR* String;
	};
	IConsoleManager& Manager = IConsoleManager::Get();
	IConsoleVariable* IntVar = Manager.RegisterConsoleVariable(TEXT("Test.Int"), 0, TEXT(""));
	IConsoleVariable* FloatVar = Manager.RegisterConsoleVariable(TEXT("Test.Float"), 0.0f, TEXT(""));
	IConsoleVariable* BoolVar = Manager.RegisterConsoleVariable(TEXT("Test.Bool"), false, TEXT(""));
	IConsoleVariable* StringVar = Manager.RegisterConsoleVariable(TEXT("Test.String"), TEXT("auto"), TEXT(""));
	// Text is first converted to the variable's own kind, and reads convert from that. An int
	// given "2.75" stores 2, so its float is 2.0 and its string "2". A float of 0.5 reads as int 0
	// but as bool true, so the bool is not taken from the truncated int.
	const FCase Cases[] = {
		{"int from digits", IntVar, TEXT("3"), 3, 3.0f, true, TEXT("3")},
		{"int from a fraction truncates", IntVar, TEXT("2.75"), 2, 2.0f, true, TEXT("2")},
		{"int from a word is zero", IntVar, TEXT("abc"), 0, 0.0f, false, TEXT("0")},
		{"float", FloatVar, TEXT("0.5"), 0, 0.5f, true, TEXT("0.5")},
		{"float keeps one decimal", FloatVar, TEXT("100"), 100, 100.0f, true, TEXT("100.0")},
		{"bool from a word", BoolVar, TEXT("True"), 1, 1.0f, true, TEXT("true")},
		{"bool from a number", BoolVar, TEXT("0"), 0, 0.0f, false, TEXT("false")},
		{"string keeps its text", StringVar, TEXT("handheld"), 0, 0.0f, false, TEXT("handheld")},
		{"string with a number", StringVar, TEXT("1.5"), 1, 1.5f, true, TEXT("1.5")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Cases share the four variables. As each Set uses the same priority and no tag, it
		// replaces the value of the case before.
		Case.Variable->Set(Case.Value, IConsoleVariable::FSetContext(ECVF_SetByCode, NAME_None));
		EXPECT_EQ(Case.Variable->GetInt(), Case.Int);
		EXPECT_FLOAT_EQ(Case.Variable->GetFloat(), Case.Float);
		EXPECT_EQ(Case.Variable->GetBool(), Case.Bool);
		EXPECT_FSTREQ(Case.Variable->GetString(), Case.String);
	}
}

TEST_F(FConsoleVariablesTest, ReadOnlyVariablesRefuseOnlyTheConsole)
{
	IConsoleVariable* Variable = IConsoleManager::Get().RegisterConsoleVariable(TEXT("Test.ReadOnly"), 1, TEXT(""), ECVF_ReadOnly);
	EXPECT_TRUE(Variable->TestFlags(ECVF_ReadOnly));
	Variable->Set(2, ECVF_SetByConsole);
	EXPECT_EQ(Variable->GetInt(), 1);
	// Code ranks below Console, so reading 3 also proves that the refused 2 was not stored; it
	// would otherwise still be on top.
	Variable->Set(3, ECVF_SetByCode);
	EXPECT_EQ(Variable->GetInt(), 3);
}

TEST_F(FConsoleVariablesTest, ReferenceVariablesReadAndWriteTheirCppVariable)
{
	// The console variable refers to this integer and keeps no copy, so a direct write shows in
	// GetInt and a Set shows here. Being static, it still holds 33 if the test is run again, which
	// is harmless because 20 is assigned before the first check.
	static int32 Budget = 16;
	FAutoConsoleVariableRef Ref(TEXT("Test.Budget"), Budget, TEXT(""));
	Budget = 20;
	EXPECT_EQ(Ref->GetInt(), 20);
	Ref->Set(33, ECVF_SetByGameOverride);
	EXPECT_EQ(Budget, 33);
}

TEST_F(FConsoleVariablesTest, ConsoleInputSetsAtConsolePriority)
{
	IConsoleVariable* Variable = Register(TEXT("Test.Input"), 0);
	// The input call needs an output device; this one swallows whatever is printed, as only the
	// return value and the variable are checked.
	struct FNullDevice : FOutputDevice
	{
		void Serialize(const TCHAR*, ELogVerbosity::Type, const FName&) override {}
	} Device;
	// True means that a command was recognised. The lower-case name finds "Test.Input", and an
	// unknown name gives false below.
	EXPECT_TRUE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("test.input 4"), Device, nullptr));
	EXPECT_EQ(Variable->GetInt(), 4);
	EXPECT_EQ(uint32(Variable->GetFlags()) & ECVF_SetByMask, uint32(ECVF_SetByConsole));
	EXPECT_FALSE(IConsoleManager::Get().ProcessUserConsoleInput(TEXT("Test.Missing 1"), Device, nullptr));
}

TEST_F(FConsoleVariablesTest, ANewWorldKeepsStaticVariablesAndDropsTheRest)
{
	// Console is the top level of the ladder, so the reset has to remove even the strongest value
	// to get back to 0.
	CVarStaticScale->Set(TEXT("1.5"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
	// Added after the Set above, so that one cannot trigger it. From here on, a call means that
	// the callback outlived the reset.
	CVarStaticScale->OnChangedDelegate().AddLambda([](IConsoleVariable*) { ADD_FAILURE() << "a callback of an earlier world ran"; });
	Register(TEXT("Test.Dynamic"));
	// Leaves a value waiting for a name that is not registered. The reset must forget it, or the
	// registration below would read 3 instead of 1.
	SetFromIni(GGameIni, TEXT("Test.Pending"), TEXT("3"), ECVF_SetByConsoleVariablesIni);

	StandIn::ResetWorld();

	EXPECT_EQ(CVarStaticScale.GetValueOnGameThread(), 0.0f);
	EXPECT_EQ(uint32(CVarStaticScale->GetFlags()) & ECVF_SetByMask, uint32(ECVF_SetByConstructor));
	// The static object itself has to be found again, not a new variable under its name, because
	// its owner keeps using the pointer.
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("Test.StaticScale")), CVarStaticScale.AsVariable());
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("Test.Dynamic")), nullptr);
	EXPECT_EQ(Register(TEXT("Test.Pending"), 1)->GetInt(), 1);
	// Changes the value from 0 to 2, which would run the earlier callback and fail the test if the
	// reset had kept it.
	CVarStaticScale->Set(TEXT("2"), IConsoleVariable::FSetContext(ECVF_SetByCode, NAME_None));
}

TEST_F(FConsoleVariablesTest, AnUnregisteredVariableStaysAllocatedFoundByNothingAndComesBackAsTheSameObject)
{
	IConsoleManager& Manager = IConsoleManager::Get();
	IConsoleVariable* Kept = Register(TEXT("Test.Kept"), 3);
	Kept->Set(8, ECVF_SetByGameOverride);
	IConsoleVariable* Dropped = Register(TEXT("Test.Dropped"), 3);

	// Pairs a way of unregistering with the value expected once the name is registered again with
	// a default of 4.
	struct FCase
	{
		const char* What;
		TFunction<void()> Unregister;
		IConsoleVariable* Variable;
		int32 ValueAfterRegisteringAgain;
	};
	// Kept holds 8 at Game Override, which outranks the new default of 4 when it returns. Dropped
	// loses its state, so the new default is what it reads.
	const FCase Cases[] = {
		{"by pointer, keeping its state", [&] { Manager.UnregisterConsoleObject(Kept, true); }, Kept, 8},
		{"by name, dropping its state", [&] { Manager.UnregisterConsoleObject(TEXT("Test.Dropped"), false); }, Dropped, 4},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		const FString Name = Case.Variable == Kept ? TEXT("Test.Kept") : TEXT("Test.Dropped");
		Case.Unregister();
		EXPECT_EQ(Manager.FindConsoleVariable(*Name), nullptr);
		EXPECT_TRUE(Case.Variable->TestFlags(ECVF_Unregistered));
		// Still readable through the pointer code kept.
		EXPECT_EQ(Case.Variable->GetInt(), Case.Variable == Kept ? 8 : 3);
		int32 NumVisited = 0;
		// The prefix also matches other variables, such as Test.StaticScale, so only visits to
		// this very name are counted.
		Manager.ForEachConsoleObjectThatStartsWith(FConsoleObjectVisitor::CreateLambda([&](const TCHAR* Visited, IConsoleObject*) { NumVisited += Name == Visited; }), TEXT("Test."));
		EXPECT_EQ(NumVisited, 0);

		// Registering the name again must revive the old object, so that pointers taken earlier
		// keep referring to the live variable.
		IConsoleVariable* Again = Register(*Name, 4);
		EXPECT_EQ(Again, Case.Variable);
		EXPECT_FALSE(Again->TestFlags(ECVF_Unregistered));
		EXPECT_EQ(Again->GetInt(), Case.ValueAfterRegisteringAgain);
		// The default comes from the latest registration, even where the set value was kept.
		EXPECT_FSTREQ(Again->GetDefaultValue(), TEXT("4"));
	}

	// A new world drops what the test registered the same way.
	IConsoleVariable* Dynamic = Register(TEXT("Test.Dynamic"), 6);
	// The pointer taken before the reset stays readable: the reset unregisters the variable but
	// does not free it.
	StandIn::ResetWorld();
	EXPECT_EQ(Manager.FindConsoleVariable(TEXT("Test.Dynamic")), nullptr);
	EXPECT_EQ(Dynamic->GetInt(), 6);
	EXPECT_TRUE(Dynamic->TestFlags(ECVF_Unregistered));
}
