// The generic drivers: settings bound to console variables (map, scale, priorities, the engine's
// own value) and to reflected getters, setters and follow-up calls.
#include "Drivers/ZQSettingDriver.h"
#include "Engine/GameInstance.h"
#include "HAL/IConsoleManager.h"
#include "ReflectTestTypes.h"
#include "DriverTestSupport.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/ObjectStandIn.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <cstring>

namespace
{
	// Drives the "cvar" and "reflect" setting drivers directly, without going through a menu, and
	// checks what reaches the console variable or the reflected object. SetUp registers the
	// variables, UseRecipeText compiles a recipe into a new runtime, and each test then passes
	// contexts made from ids such as "p.flag" (page, then setting) to IsAvailable, Read, Apply or
	// FinishApply. Tests that need the audio subsystem call StartGame first, because they fetch it
	// from the game instance. Console variables and class default objects live outside the
	// runtime, so their state does not go away with it.
	const char* const CVarRecipe = R"(page p "P" {
  toggle flag "Flag" {
    bind cvar t.Flag
    default false
  }
  slider percent "Percent" {
    bind cvar t.Percent scale 100
    range 0 .. 1
    default 1
  }
  slider plain "Plain" {
    bind cvar t.Plain
    range 0 .. 1
    default 1
  }
  choice level "Level" {
    bind cvar t.Level map {
      low 0
      high 1
    }
    options {
      low "Low"
      medium "Medium"
      high "High"
    }
    default low
  }
  choice word "Word" {
    bind cvar t.Word
    options {
      Epic "Epic"
    }
    default Epic
  }
  slider current "Current" {
    bind cvar t.Current priority current
    range 0 .. 10
    default 1
  }
  slider game "Game" {
    bind cvar t.Game priority game
    range 0 .. 10
    default 1
  }
  slider engine "Engine" {
    bind cvar t.Engine
    range 0 .. 100
  }
  toggle locked "Locked" {
    bind cvar t.ReadOnly
  }
  toggle cheat "Cheat" {
    bind cvar t.Cheat
  }
  toggle missing "Missing" {
    bind cvar t.Missing
  }
}
)";

	// The bindings vary in how they name things: volume gives the full class path and an extra
	// argument, unknown=1, that must not stop it from working; muted gives the short class name
	// and writes the follow-up in lower case. Others lack a usable getter, setter or class.
	const char* const ReflectRecipe = R"(page a "Audio" {
  slider volume "Volume" {
    bind reflect "/Script/ReflectTestTypes.ReflectTestAudioSubsystem" get GetVolume set SetVolume save SaveAudio channel=Music unknown=1
    range 0 .. 1
    default 1
  }
  toggle muted "Muted" {
    bind reflect "ReflectTestAudioSubsystem" get IsMuted set SetMuted save saveaudio
    default false
  }
  choice quality "Quality" {
    bind reflect "/Script/ReflectTestTypes.ReflectTestAudioSubsystem" get GetQuality set SetQuality
    options {
      low "Low"
      high "High"
    }
    default high
  }
  choice mode "Mode" {
    bind reflect "/Script/ReflectTestTypes.ReflectTestLibrary" get GetMode set TakeMode
    options {
      epic "Epic"
    }
    default epic
  }
  toggle hidden "Hidden" {
    bind reflect "/Script/ReflectTestTypes.ReflectTestLibrary" get GetMode set NativeOnly
    default false
  }
  toggle badgetter "Bad getter" {
    bind reflect "/Script/ReflectTestTypes.ReflectTestAudioSubsystem" get NoSuchGetter set SetMuted
    default false
  }
  toggle missing "Missing" {
    bind reflect "/Script/Missing.Options" get IsOn set SetOn
    default false
  }
  toggle twin "Twin" {
    bind reflect "ReflectTestTwin" get IsOn set SetOn
    default false
  }
}
)";
}

class FTavroGenericDriverTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		IConsoleManager& Console = IConsoleManager::Get();
		// All of these start at "0" with the priority a registration gives. t.Missing is left out
		// on purpose of the list, so that p.missing names a variable that does not exist.
		for (const TCHAR* Name : {TEXT("t.Flag"), TEXT("t.Percent"), TEXT("t.Plain"), TEXT("t.Level"), TEXT("t.Word"), TEXT("t.Current"), TEXT("t.Game")})
		{
			Console.RegisterConsoleVariable(Name, TEXT("0"), TEXT("A test variable."));
		}
		// Starts at 40, the number the engine value test later records as the engine's default.
		Console.RegisterConsoleVariable(TEXT("t.Engine"), TEXT("40"), TEXT("A test variable."));
		// These two flags are what p.locked and p.cheat are refused for; their recipe entries are
		// otherwise ordinary toggles.
		Console.RegisterConsoleVariable(TEXT("t.ReadOnly"), TEXT("0"), TEXT("A test variable."), ECVF_ReadOnly);
		Console.RegisterConsoleVariable(TEXT("t.Cheat"), TEXT("0"), TEXT("A test variable."), ECVF_Cheat);
	}

	// Replaces the runtime, so nothing a driver prepared for an earlier recipe carries over. It
	// returns void because ASSERT_TRUE leaves the enclosing function with a plain return.
	void UseRecipeText(const char* Text)
	{
		Runtime = MakeRuntime();
		ASSERT_TRUE(UseRecipe(*Runtime, Text));
	}

	FZQDriverContext ContextOf(const char* Id) const { return SettingContext(*Runtime, Id); }

	// Dereferences the result unchecked, so Key has to be the name of a driver the runtime has.
	FZQSettingDriver& Driver(const TCHAR* Key) const { return *Runtime->FindDriverByName(FName(Key)); }

	static IConsoleVariable& Variable(const TCHAR* Name) { return *IConsoleManager::Get().FindConsoleVariable(Name); }
	// The flags word holds the behaviour flags and the priority of the last write together; the
	// mask keeps the priority, ready to compare with the ECVF_SetBy values.
	static uint32 SetBy(const TCHAR* Name) { return static_cast<uint32>(Variable(Name).GetFlags()) & ECVF_SetByMask; }

	// Null until UseRecipeText has run; ContextOf and Driver dereference it, so they come after
	// that call.
	TSharedPtr<FZQRuntime> Runtime;
};

TEST_F(FTavroGenericDriverTest, ConsoleVariableAvailability)
{
	UseRecipeText(CVarRecipe);
	struct FCase
	{
		const char* Id;
		bool bAvailable;
	};
	const FCase Cases[] = {{"p.flag", true}, {"p.locked", false}, {"p.cheat", false}, {"p.missing", false}};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Driver(TEXT("cvar")).IsAvailable(ContextOf(Case.Id)), Case.bAvailable) << Case.Id;
	}
}

TEST_F(FTavroGenericDriverTest, ConsoleVariableTextsReadAsSettingValues)
{
	UseRecipeText(CVarRecipe);
	struct FCase
	{
		const char* Id;
		const TCHAR* Variable;
		const TCHAR* Text;
		// The value read, as "<kind> <text>".
		const char* Expected;
	};
	// With scale 100 the variable's 50 reads as 50 / 100 = 0.5. Map entries are matched as numbers
	// with some tolerance, so 1.00001 still finds "high 1", while 7 matches no entry and reads as
	// none. Blanks around a word are dropped. A value of kind none has an empty text, hence the
	// trailing space in "none ".
	const FCase Cases[] = {
		{"p.flag", TEXT("t.Flag"), TEXT("True"), "bool true"},
		{"p.flag", TEXT("t.Flag"), TEXT("2"), "bool true"},
		{"p.flag", TEXT("t.Flag"), TEXT("0"), "bool false"},
		{"p.flag", TEXT("t.Flag"), TEXT("yes"), "none "},
		{"p.percent", TEXT("t.Percent"), TEXT("50"), "number 0.5"},
		{"p.percent", TEXT("t.Percent"), TEXT("half"), "none "},
		{"p.level", TEXT("t.Level"), TEXT("1.00001"), "string high"},
		{"p.level", TEXT("t.Level"), TEXT("0"), "string low"},
		{"p.level", TEXT("t.Level"), TEXT("7"), "none "},
		{"p.word", TEXT("t.Word"), TEXT(" Epic "), "string Epic"},
	};
	// Indexed by the number of the value's kind, so the order here must follow that enum.
	static const char* const Kinds[] = {"none", "bool", "number", "string"};
	for (const FCase& Case : Cases)
	{
		// Console priority outranks the registered value, and repeated writes at the same priority
		// are accepted, so rows sharing a variable replace each other's text.
		Variable(Case.Variable).Set(Case.Text, IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
		const zq::Value Value = Driver(TEXT("cvar")).Read(ContextOf(Case.Id));
		EXPECT_EQ(std::string(Kinds[int(Value.kind)]) + " " + Value.ToText(), Case.Expected) << Case.Id << " " << U8(Case.Text);
	}
}

TEST_F(FTavroGenericDriverTest, AppliedValuesSetTheirTextsAtTheDriversPriority)
{
	UseRecipeText(CVarRecipe);
	struct FCase
	{
		const char* Id;
		const TCHAR* Variable;
		zq::Value Value;
		bool bApplied;
		const TCHAR* Text;
		uint32 SetBy;
	};
	// Rows run in order on shared variables: the refused "medium" expects the "1" that "high" left
	// behind. Scaling works the other way from reading, 0.25 * 100 = 25. The sum 0.1 + 0.2 is
	// slightly above 0.3 as a double, and the text must come out as a short 0.3.
	const FCase Cases[] = {
		{"p.percent", TEXT("t.Percent"), zq::Value::FromNumber(0.25), true, TEXT("25"), ECVF_SetByGameOverride},
		{"p.plain", TEXT("t.Plain"), zq::Value::FromNumber(0.1 + 0.2), true, TEXT("0.3"), ECVF_SetByGameOverride},
		{"p.flag", TEXT("t.Flag"), zq::Value::FromBool(true), true, TEXT("1"), ECVF_SetByGameOverride},
		{"p.level", TEXT("t.Level"), zq::Value::FromString("high"), true, TEXT("1"), ECVF_SetByGameOverride},
		// No map entry: refused, nothing set.
		{"p.level", TEXT("t.Level"), zq::Value::FromString("medium"), false, TEXT("1"), ECVF_SetByGameOverride},
		{"p.game", TEXT("t.Game"), zq::Value::FromNumber(4), true, TEXT("4"), ECVF_SetByGameSetting},
		// `current` on a variable only its constructor set writes at GameOverride.
		{"p.current", TEXT("t.Current"), zq::Value::FromNumber(2), true, TEXT("2"), ECVF_SetByGameOverride},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Driver(TEXT("cvar")).Apply(ContextOf(Case.Id), Case.Value), Case.bApplied) << Case.Id;
		EXPECT_EQ(U8(Variable(Case.Variable).GetString()), U8(Case.Text)) << Case.Id;
		EXPECT_EQ(SetBy(Case.Variable), Case.SetBy) << Case.Id;
	}
}

TEST_F(FTavroGenericDriverTest, AHigherPriorityKeepsItsValueUnlessThePriorityIsCurrent)
{
	UseRecipeText(CVarRecipe);
	// The command line ranks above GameOverride, the priority this binding writes at, so the
	// driver must report failure and leave 0.9 in place.
	Variable(TEXT("t.Plain")).Set(TEXT("0.9"), IConsoleVariable::FSetContext(ECVF_SetByCommandline, NAME_None));
	EXPECT_FALSE(Driver(TEXT("cvar")).Apply(ContextOf("p.plain"), zq::Value::FromNumber(0.5)));
	EXPECT_EQ(U8(Variable(TEXT("t.Plain")).GetString()), "0.9");

	Variable(TEXT("t.Current")).Set(TEXT("9"), IConsoleVariable::FSetContext(ECVF_SetByCommandline, NAME_None));
	// With `priority current` the driver writes at the priority the variable already has. The
	// write is not outranked, and the variable still counts as set by the command line afterwards.
	EXPECT_TRUE(Driver(TEXT("cvar")).Apply(ContextOf("p.current"), zq::Value::FromNumber(3)));
	EXPECT_EQ(U8(Variable(TEXT("t.Current")).GetString()), "3");
	EXPECT_EQ(SetBy(TEXT("t.Current")), uint32(ECVF_SetByCommandline));
}

TEST_F(FTavroGenericDriverTest, ASettingBackAtTheEngineValueStopsOverridingTheEngine)
{
	UseRecipeText(CVarRecipe);
	// The recipe gives p.engine no default; this is the value the driver compares with to tell an
	// override from a return to the engine's own value.
	Runtime->GetSharedStore()->SetEngineDefault("p.engine", zq::Value::FromNumber(40));
	EXPECT_TRUE(Driver(TEXT("cvar")).Apply(ContextOf("p.engine"), zq::Value::FromNumber(70)));
	EXPECT_EQ(U8(Variable(TEXT("t.Engine")).GetString()), "70");

	// Equal to the engine default, so the override has to be withdrawn. Writing 40 at GameOverride
	// would give the same text here, but the lower-ranking scalability write of 55 below would
	// then be ignored and the read would return 40.
	EXPECT_TRUE(Driver(TEXT("cvar")).Apply(ContextOf("p.engine"), zq::Value::FromNumber(40)));
	EXPECT_EQ(U8(Variable(TEXT("t.Engine")).GetString()), "40");
	// The engine's own later change shows through.
	Variable(TEXT("t.Engine")).Set(TEXT("55"), IConsoleVariable::FSetContext(ECVF_SetByScalability, NAME_None));
	EXPECT_EQ(Driver(TEXT("cvar")).Read(ContextOf("p.engine")).ToNumber(), 55.0);
}

TEST_F(FTavroGenericDriverTest, ReflectedGettersAndSettersCarryTheValue)
{
	// The game comes first: the subsystem is fetched from its game instance and would not be there
	// otherwise.
	StartGame();
	UseRecipeText(ReflectRecipe);
	UReflectTestAudioSubsystem* Audio = GetGameInstance()->GetSubsystem<UReflectTestAudioSubsystem>();
	ASSERT_NE(Audio, nullptr);
	FZQSettingDriver& Reflect = Driver(TEXT("reflect"));

	struct FAvailability
	{
		const char* Id;
		bool bAvailable;
	};
	// a.badgetter has an existing class and setter, yet the unknown getter alone makes it
	// unavailable. a.hidden counts as available although its setter is refused later, when a value
	// is applied.
	const FAvailability Availability[] = {
		{"a.volume", true}, {"a.muted", true}, {"a.mode", true}, {"a.hidden", true}, {"a.badgetter", false}, {"a.missing", false},
	};
	for (const FAvailability& Case : Availability)
	{
		EXPECT_EQ(Reflect.IsAvailable(ContextOf(Case.Id)), Case.bAvailable) << Case.Id;
	}

	Audio->Volume = 0.5f;
	Audio->bMuted = true;
	struct FRead
	{
		const char* Id;
		const char* Expected;
	};
	// Volume and muted return what was just stored in the subsystem; quality is not touched by the
	// test, so "high" is the value the subsystem starts with. The missing class reads as an empty
	// text.
	const FRead Reads[] = {{"a.volume", "0.5"}, {"a.muted", "true"}, {"a.quality", "high"}, {"a.mode", "epic"}, {"a.missing", ""}};
	for (const FRead& Case : Reads)
	{
		EXPECT_EQ(Reflect.Read(ContextOf(Case.Id)).ToText(), Case.Expected) << Case.Id;
	}

	EXPECT_TRUE(Reflect.Apply(ContextOf("a.volume"), zq::Value::FromNumber(0.25)));
	EXPECT_TRUE(Reflect.Apply(ContextOf("a.muted"), zq::Value::FromBool(false)));
	EXPECT_TRUE(Reflect.Apply(ContextOf("a.quality"), zq::Value::FromString("low")));
	EXPECT_FLOAT_EQ(Audio->Volume, 0.25f);
	// The channel is no part of the setting's value: it comes from channel=Music in the binding
	// and is passed with each call.
	EXPECT_EQ(U8(Audio->LastChannel), "Music");
	EXPECT_FALSE(Audio->bMuted);
	EXPECT_EQ(U8(Audio->Quality), "low");
	// A setter Blueprints cannot call is refused.
	EXPECT_FALSE(Reflect.Apply(ContextOf("a.hidden"), zq::Value::FromBool(true)));
	// Received sits on the class default object, which other tests share; this holds because the
	// test that fills it empties it again at its end.
	EXPECT_TRUE(GetDefault<UReflectTestLibrary>()->Received.IsEmpty());

	// Both settings name the same follow-up: it runs once for the batch.
	EXPECT_EQ(Audio->NumSaves, 0);
	// Apply only queues the follow-up. Volume names it SaveAudio and muted saveaudio, so telling
	// names apart by case would give two saves.
	Reflect.FinishApply(*Runtime);
	EXPECT_EQ(Audio->NumSaves, 1);
	// Nothing was applied since the last call, so no follow-up is due.
	Reflect.FinishApply(*Runtime);
	EXPECT_EQ(Audio->NumSaves, 1);
}

TEST_F(FTavroGenericDriverTest, AnAmbiguousShortClassNameIsRefusedOnce)
{
	// Found classes stay cached for the process, so the two classes of one short name carry a name
	// that no other test looks up first.
	StandIn::FBlueprintClassBuilder(UReflectTestLibrary::StaticClass(), TEXT("ReflectTestAmbiguous"), TEXT("/Game/Blueprints")).Build();
	// Same short name under another package path, so a lookup by short name finds two candidates
	// and cannot choose.
	StandIn::FBlueprintClassBuilder(UReflectTestLibrary::StaticClass(), TEXT("ReflectTestAmbiguous"), TEXT("/Game/Other")).Build();
	UseRecipeText(R"(page a "Audio" {
  toggle twin "Twin" {
    bind reflect "ReflectTestAmbiguous" get IsOn set SetOn
    default false
  }
}
)");
	FZQSettingDriver& Reflect = Driver(TEXT("reflect"));
	EXPECT_FALSE(Reflect.IsAvailable(ContextOf("a.twin")));
	// Asked a second time so that the single message expected below shows the report is not
	// repeated.
	EXPECT_FALSE(Reflect.IsAvailable(ContextOf("a.twin")));
	TArray<FString> Messages = GetLogMessages(FName(TEXT("LogTavroSettings")));
	// The compile's summary line is not this test's.
	Messages.RemoveAll([](const FString& Message) { return Message.Contains(TEXT(" compiled (")); });
	// Stops the test on a wrong count, as the next line reads the first element.
	ASSERT_EQ(Messages.Num(), 1);
	EXPECT_EQ(U8(Messages[0]), "a.twin: class name ReflectTestAmbiguous is ambiguous; write its full path");
}

namespace
{
	// Setters without getters, for the tests of prepared calls. Noted and volume mix the changing
	// value with a fixed text from the binding; echo passes just the value.
	const char* const PreparedRecipe = R"(page a "Audio" {
  slider noted "Noted" {
    bind reflect "/Script/ReflectTestTypes.ReflectTestAudioSubsystem" set SetNoted Note=first
    range 0 .. 1
    default 1
  }
  choice echo "Echo" {
    bind reflect "/Script/ReflectTestTypes.ReflectTestAudioSubsystem" set SetEcho
    options {
      inner "Inner"
      outer "Outer"
    }
    default outer
  }
  slider volume "Volume" {
    bind reflect "/Script/ReflectTestTypes.ReflectTestAudioSubsystem" set SetVolume channel=Music
    range 0 .. 1
    default 1
  }
}
)";
}

TEST_F(FTavroGenericDriverTest, APreparedSetterConvertsAgainWhatItsCallMayChangeAndOutlivesCollections)
{
	StartGame();
	UseRecipeText(PreparedRecipe);
	UReflectTestAudioSubsystem* Audio = GetGameInstance()->GetSubsystem<UReflectTestAudioSubsystem>();
	ASSERT_NE(Audio, nullptr);
	FZQSettingDriver& Reflect = Driver(TEXT("reflect"));

	// The setter appends to its text parameter: every call gets the binding's text again.
	EXPECT_TRUE(Reflect.Apply(ContextOf("a.noted"), zq::Value::FromNumber(0.25)));
	EXPECT_TRUE(Reflect.Apply(ContextOf("a.noted"), zq::Value::FromNumber(0.5)));
	// A collection empties the kept parameter blocks; the next call fills them again.
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	EXPECT_TRUE(Reflect.Apply(ContextOf("a.noted"), zq::Value::FromNumber(0.75)));
	EXPECT_FLOAT_EQ(Audio->Volume, 0.75f);
	// One note per apply, the one after the collection included. A parameter block reused without
	// refilling would show the text the setter had appended to in the second note.
	ASSERT_EQ(Audio->Notes.Num(), 3);
	for (const FString& Note : Audio->Notes)
	{
		EXPECT_EQ(U8(Note), "first");
	}

	// Values and the binding's texts in turn, each call with its own value.
	struct FApply
	{
		double Volume;
		float Expected;
	};
	// Large and small values alternate, so a value left over from the previous call would be
	// noticed, 0.9 instead of 0.0 for instance.
	const FApply Applies[] = {{0.1, 0.1f}, {0.9, 0.9f}, {0.0, 0.0f}, {1.0, 1.0f}};
	for (const FApply& Case : Applies)
	{
		EXPECT_TRUE(Reflect.Apply(ContextOf("a.volume"), zq::Value::FromNumber(Case.Volume)));
		EXPECT_FLOAT_EQ(Audio->Volume, Case.Expected) << Case.Volume;
		EXPECT_EQ(U8(Audio->LastChannel), "Music") << Case.Volume;
	}
}

TEST_F(FTavroGenericDriverTest, ASetterReachedAgainFromItsOwnCallKeepsBothValues)
{
	StartGame();
	UseRecipeText(PreparedRecipe);
	UReflectTestAudioSubsystem* Audio = GetGameInstance()->GetSubsystem<UReflectTestAudioSubsystem>();
	ASSERT_NE(Audio, nullptr);
	FZQSettingDriver& Reflect = Driver(TEXT("reflect"));
	int32 NumInner = 0;
	bool bInnerApplied = false;
	// Called from inside SetEcho. The outer call's value starts one nested Apply on the same
	// binding; the nested call arrives with "inner", fails the first condition and so ends the
	// recursion after one level.
	GReflectTestEchoHook = [&](const FString& Value) {
		if (Value == TEXT("outer") && NumInner++ == 0)
		{
			bInnerApplied = Reflect.Apply(ContextOf("a.echo"), zq::Value::FromString("inner"));
		}
	};
	const bool bOuterApplied = Reflect.Apply(ContextOf("a.echo"), zq::Value::FromString("outer"));
	// The hook is global and captures this test's locals by reference, so it must be gone before
	// they are.
	GReflectTestEchoHook = nullptr;
	EXPECT_TRUE(bOuterApplied);
	EXPECT_TRUE(bInnerApplied);
	// The inner call had a block of its own: the outer call's value was not overwritten under it.
	ASSERT_EQ(Audio->Echoes.Num(), 2);
	// The inner call finishes while the outer one is still inside the hook, so its value is
	// recorded first. With one shared parameter block the second entry would read "inner" as well.
	EXPECT_EQ(U8(Audio->Echoes[0]), "inner");
	EXPECT_EQ(U8(Audio->Echoes[1]), "outer");
	// The binding's own call serves the next apply again.
	EXPECT_TRUE(Reflect.Apply(ContextOf("a.echo"), zq::Value::FromString("inner")));
	ASSERT_EQ(Audio->Echoes.Num(), 3);
	EXPECT_EQ(U8(Audio->Echoes[2]), "inner");
}

TEST_F(FTavroGenericDriverTest, AClassDefaultSetterIsKeptYetRefusesItsTargetOnceGarbage)
{
	StartGame();
	UseRecipeText(R"(page a "Audio" {
  choice pair "Pair" {
    bind reflect "/Script/ReflectTestTypes.ReflectTestLibrary" set TakePair Second=0.75
    options {
      Music "Music"
      Voice "Voice"
    }
    default Voice
  }
}
)");
	FZQSettingDriver& Reflect = Driver(TEXT("reflect"));
	// The binding's target is the class default object, so the test works on that same object to
	// read results and to mark it.
	UReflectTestLibrary* Library = GetMutableDefault<UReflectTestLibrary>();
	// The object is shared by the whole process; start from an empty record.
	Library->Received.Reset();
	enum class EBefore
	{
		Nothing,
		MarkGarbage,
		ClearGarbageAndCollect,
	};
	struct FCase
	{
		EBefore Before;
		const char* Value;
		bool bApplied;
		const char* Received;
	};
	// The rows depend on their order. A refused call leaves Received alone, so the garbage row
	// expects the "Music|0.75" of the row before it. The part after the bar is the binding's fixed
	// Second=0.75.
	const FCase Cases[] = {
		{EBefore::Nothing, "Music", true, "Music|0.75"},
		{EBefore::Nothing, "Voice", true, "Voice|0.75"},
		{EBefore::Nothing, "Music", true, "Music|0.75"},
		// The kept target is checked on every call.
		{EBefore::MarkGarbage, "Voice", false, "Music|0.75"},
		// A collection makes the binding find its target again.
		{EBefore::ClearGarbageAndCollect, "Voice", true, "Voice|0.75"},
		{EBefore::Nothing, "Music", true, "Music|0.75"},
	};
	for (const FCase& Case : Cases)
	{
		if (Case.Before == EBefore::MarkGarbage)
		{
			Library->MarkAsGarbage();
		}
		else if (Case.Before == EBefore::ClearGarbageAndCollect)
		{
			// The mark comes off before the collection, so the object is a valid target again by
			// the time the binding looks it up.
			Library->ClearGarbage();
			CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
		}
		EXPECT_EQ(Reflect.Apply(ContextOf("a.pair"), zq::Value::FromString(Case.Value)), Case.bApplied) << Case.Value;
		EXPECT_EQ(U8(Library->Received), Case.Received) << Case.Value;
	}
	// Leaves the shared object as other tests expect it: one of them checks that Received is
	// empty.
	Library->Received.Reset();
}

TEST_F(FTavroGenericDriverTest, ARecompiledRecipePreparesItsBindingsAnew)
{
	StartGame();
	UseRecipeText(PreparedRecipe);
	UReflectTestAudioSubsystem* Audio = GetGameInstance()->GetSubsystem<UReflectTestAudioSubsystem>();
	ASSERT_NE(Audio, nullptr);
	FZQSettingDriver& Reflect = Driver(TEXT("reflect"));
	EXPECT_TRUE(Reflect.Apply(ContextOf("a.volume"), zq::Value::FromNumber(0.5)));
	EXPECT_EQ(U8(Audio->LastChannel), "Music");

	// The same runtime and setting id, another text for the channel.
	std::string Text = PreparedRecipe;
	// Changes the channel and nothing else. The searched text has to match the recipe exactly,
	// since replace throws when find returns npos.
	Text.replace(Text.find("set SetVolume channel=Music"), std::strlen("set SetVolume channel=Music"), "set SetVolume channel=Voice");
	// Compiles into the existing runtime instead of calling UseRecipeText, whose new runtime would
	// hide a prepared call kept from the old recipe. Reflect also stays usable this way.
	ASSERT_TRUE(UseRecipe(*Runtime, Text));
	EXPECT_TRUE(Reflect.Apply(ContextOf("a.volume"), zq::Value::FromNumber(0.25)));
	EXPECT_FLOAT_EQ(Audio->Volume, 0.25f);
	// "Music" here would mean the call prepared for the first recipe was used again, even though
	// the new volume arrived.
	EXPECT_EQ(U8(Audio->LastChannel), "Voice");
}
