// The project's rendering set-up as the runtime reads it: the summary and facts of projects on
// the stand-in's console variables, scalability sections and renderer answers; the log line; the
// claims of default post features; and the lighting drivers.
#include "Drivers/ZQLightingDrivers.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Project/ZQProjectRendering.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/RHIStandIn.h"
#include "StandIn/RenderCoreStandIn.h"
#include "ZQText.h"

namespace
{
	// An aggregate, so a row may give just a name and a value and leave the priority at the
	// constructor's.
	struct FRenderingVariable
	{
		const TCHAR* Name;
		const TCHAR* Value;
		// The priority the project (or scalability) set it at; the constructor leaves the default.
		EConsoleVariableFlags SetBy = ECVF_SetByConstructor;
	};

	// The variables a test project has, each registered with the value at its priority.
	void RegisterRenderingVariables(std::initializer_list<FRenderingVariable> Variables)
	{
		// A variable that already exists is not registered again. A row without a priority
		// therefore leaves an existing variable at its old value, and a test that needs a clean
		// start has to unregister it first.
		IConsoleManager& Console = IConsoleManager::Get();
		for (const FRenderingVariable& Variable : Variables)
		{
			IConsoleVariable* Registered = Console.FindConsoleVariable(Variable.Name);
			if (!Registered)
			{
				Registered = Console.RegisterConsoleVariable(Variable.Name, Variable.Value, TEXT("A test variable."));
			}
			if (Variable.SetBy != ECVF_SetByConstructor)
			{
				// The console manager ignores a value set at a lower priority than the one in
				// force, so a repeated call changes a variable only at the same priority or a
				// higher one.
				Registered->Set(Variable.Value, IConsoleVariable::FSetContext(Variable.SetBy, NAME_None));
			}
		}
	}

	// A missing fact gets a text of its own, which lets a table expect absence just as it expects
	// a value. Booleans become true or false, and other kinds give their stored text.
	FString RenderingFactText(const FZQFactMap& Facts, const FString& Name)
	{
		const zq::Value* Value = Facts.Find(Name);
		if (!Value)
		{
			return TEXT("(missing)");
		}
		if (Value->kind == zq::ValueKind::Bool)
		{
			return Value->IsTruthy() ? TEXT("true") : TEXT("false");
		}
		return ZQText::ToFString(Value->text);
	}

	// The variable must be registered, as the result of the lookup is dereferenced without a
	// check.
	int32 CVarInt(const TCHAR* Name)
	{
		return IConsoleManager::Get().FindConsoleVariable(Name)->GetInt();
	}

	// A missing fact counts as not off, so tests that expect true also prove that the fact is
	// published.
	bool IsBloomOff(const FZQRuntime& Runtime)
	{
		const zq::Value* Fact = Runtime.FindFact(TEXT("project.bloom_off"));
		return Fact && Fact->IsTruthy();
	}

	// The flags hold other bits beside the priority; the mask leaves just the part that compares
	// with an ECVF_SetBy value.
	uint32 CVarPriority(const TCHAR* Name)
	{
		return uint32(IConsoleManager::Get().FindConsoleVariable(Name)->GetFlags()) & ECVF_SetByMask;
	}
}

// Lets a test state a project as console variables plus a scalability file and get its facts
// without starting a runtime.
class FTavroProjectRenderingTest : public FTavroRuntimeTest
{
protected:
	void UseScalability(const FString& Text)
	{
		WriteProjectFile(TEXT("Config/DefaultScalability.ini"), Text);
		// Dropping the cached file makes the next read come from the text just written; otherwise
		// the sections of an earlier case could still be served.
		GConfig->UnloadFile(GScalabilityIni);
	}

	// Runs the three steps in the order they depend on: read the settings, detect the record from
	// them, publish the record as facts. The record is handed out as well, for tests that look at
	// its levels or its description.
	FZQFactMap DetectFacts(FZQProjectRendering& OutRecord)
	{
		OutRecord = ZQProjectRendering::Detect(ZQProjectRendering::ReadSettings());
		FZQFactMap Facts;
		ZQProjectRendering::PublishFacts(OutRecord, Facts);
		return Facts;
	}
};

TEST_F(FTavroProjectRenderingTest, TextTruthIsTrueOrANonZeroInteger)
{
	// Spaces around the text and letter case do not matter, but the whole text must be the word
	// true or an integer other than zero. So "-3" is true, while "1x" and "0.5" are not integers,
	// "-0" is zero and "-" has no digits.
	const TPair<const TCHAR*, bool> Cases[] = {
		{TEXT(" TRUE "), true}, {TEXT("true"), true}, {TEXT("1"), true}, {TEXT("-3"), true}, {TEXT(" 2 "), true},
		{TEXT("yes"), false}, {TEXT("0.5"), false}, {TEXT("0"), false}, {TEXT("-0"), false}, {TEXT(""), false}, {TEXT("-"), false}, {TEXT("1x"), false},
	};
	for (const TPair<const TCHAR*, bool>& Case : Cases)
	{
		EXPECT_EQ(ZQProjectRendering::IsTrueText(Case.Key), Case.Value) << TCHAR_TO_UTF8(Case.Key);
	}
}

TEST_F(FTavroProjectRenderingTest, ProjectsGiveTheirSummaryFacts)
{
	struct FCase
	{
		const char* Name;
		std::initializer_list<FRenderingVariable> Variables;
		const TCHAR* Scalability;
		bool bRayTracingHardware;
		// "fact=text" lines the project must publish.
		std::initializer_list<const TCHAR*> Facts;
	};
	// In the first row levels 0 and 1 forbid Lumen, level 2 allows it, and levels 3 and 4 have no
	// section and keep the allowed default, so it starts at high. One gap in the middle, or only
	// the Cine level off, gives mixed. A 0 from the project settings outranks the scalability
	// sections and gives none. Lumen as a whole is off without both distance fields and ray
	// tracing. Method 3 is a plugin for global illumination but none for reflections, and the word
	// "lumen" is not read as a method.
	const FCase Cases[] = {
		{"Lumen from high, reflections unset",
			{{TEXT("r.DynamicGlobalIlluminationMethod"), TEXT("1"), ECVF_SetByProjectSetting}},
			TEXT("[GlobalIlluminationQuality@0]\nr.Lumen.DiffuseIndirect.Allow=0\n[GlobalIlluminationQuality@1]\nr.Lumen.DiffuseIndirect.Allow = 0\n")
				TEXT("[GlobalIlluminationQuality@2]\nr.Lumen.DiffuseIndirect.Allow=1\n"),
			true,
			{TEXT("project.gi_method=lumen"), TEXT("project.reflection_method=screen_space"), TEXT("project.lumen=true"),
				TEXT("project.lumen_gi_from=high"), TEXT("project.lumen_gi.low=false"), TEXT("project.lumen_gi.medium=false"),
				TEXT("project.lumen_gi.high=true"), TEXT("project.lumen_gi.cinematic=true"), TEXT("project.lumen_reflections_from=low"),
				TEXT("project.lumen_reflections.low=true"), TEXT("project.distance_fields=true"), TEXT("project.hardware_rt=false"),
				TEXT("project.bloom_off=false"), TEXT("project.motion_blur_off=false"), TEXT("project.lens_flares_off=true")}},
		{"Lumen at low and epic but not high",
			{{TEXT("r.DynamicGlobalIlluminationMethod"), TEXT("1"), ECVF_SetByProjectSetting},
				{TEXT("r.Lumen.DiffuseIndirect.Allow"), TEXT("1"), ECVF_SetByScalability}},
			TEXT("[GlobalIlluminationQuality@2]\nr.Lumen.DiffuseIndirect.Allow=0\n[ReflectionQuality@Cine]\nr.Lumen.Reflections.Allow=false\n"),
			true,
			{TEXT("project.lumen_gi_from=mixed"), TEXT("project.lumen_gi.high=false"), TEXT("project.lumen_gi.epic=true"),
				TEXT("project.lumen_reflections_from=mixed"), TEXT("project.lumen_reflections.cinematic=false"), TEXT("project.lumen=true")}},
		{"Lumen global illumination switched off by the project",
			{{TEXT("r.DynamicGlobalIlluminationMethod"), TEXT("1"), ECVF_SetByProjectSetting},
				{TEXT("r.Lumen.DiffuseIndirect.Allow"), TEXT("0"), ECVF_SetByProjectSetting}},
			TEXT("[GlobalIlluminationQuality@0]\nr.Lumen.DiffuseIndirect.Allow=1\n"),
			true,
			{TEXT("project.lumen=false"), TEXT("project.lumen_gi_from=none"), TEXT("project.lumen_gi.low=false"),
				TEXT("project.lumen_gi.cinematic=false"), TEXT("project.gi_method=lumen")}},
		{"no ray tracing in the RHI",
			{{TEXT("r.DynamicGlobalIlluminationMethod"), TEXT("1"), ECVF_SetByProjectSetting},
				{TEXT("r.RayTracing"), TEXT("1"), ECVF_SetByProjectSetting},
				{TEXT("r.GenerateMeshDistanceFields"), TEXT("0"), ECVF_SetByProjectSetting}},
			TEXT(""),
			false,
			{TEXT("project.hardware_rt=false"), TEXT("project.lumen_hwrt=false"), TEXT("project.distance_fields=false"), TEXT("project.lumen=false")}},
		{"hardware ray tracing, the other features and defaults",
			{{TEXT("r.DynamicGlobalIlluminationMethod"), TEXT("2"), ECVF_SetByProjectSetting},
				{TEXT("r.ReflectionMethod"), TEXT("1"), ECVF_SetByProjectSetting},
				{TEXT("r.RayTracing"), TEXT("1"), ECVF_SetByProjectSetting},
				{TEXT("r.Shadow.Virtual.Enable"), TEXT("1"), ECVF_SetByProjectSetting},
				{TEXT("r.MegaLights.EnableForProject"), TEXT("1"), ECVF_SetByProjectSetting},
				{TEXT("r.MegaLights.Allowed"), TEXT("0"), ECVF_SetByProjectSetting},
				{TEXT("r.DefaultFeature.Bloom"), TEXT("False"), ECVF_SetByProjectSetting},
				{TEXT("r.DefaultFeature.LensFlare"), TEXT("True"), ECVF_SetByProjectSetting}},
			TEXT(""),
			true,
			{TEXT("project.gi_method=screen_space"), TEXT("project.reflection_method=lumen"), TEXT("project.hardware_rt=true"),
				TEXT("project.lumen_hwrt=true"), TEXT("project.lumen=false"), TEXT("project.vsm=true"), TEXT("project.nanite=true"),
				TEXT("project.megalights=false"), TEXT("project.bloom_off=true"), TEXT("project.motion_blur_off=false"),
				TEXT("project.lens_flares_off=false")}},
		{"method words and a plugin method",
			{{TEXT("r.DynamicGlobalIlluminationMethod"), TEXT("lumen"), ECVF_SetByProjectSetting},
				{TEXT("r.ReflectionMethod"), TEXT("3"), ECVF_SetByProjectSetting}},
			TEXT("[GlobalIlluminationQuality@0]\nr.Lumen.DiffuseIndirect.Allow\nno equals sign here\n"),
			true,
			{TEXT("project.gi_method=none"), TEXT("project.reflection_method=none"), TEXT("project.lumen=false"),
				TEXT("project.lumen_gi_from=low"), TEXT("project.lumen_gi.low=true")}},
		{"a plugin's global illumination",
			{{TEXT("r.DynamicGlobalIlluminationMethod"), TEXT("3"), ECVF_SetByProjectSetting}},
			TEXT(""),
			true,
			{TEXT("project.gi_method=plugin"), TEXT("project.lumen=false")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		IConsoleManager& Console = IConsoleManager::Get();
		// The variables outlive a case, so each name that a row registers must also stand in this
		// list, or its value would carry over to the next row. It also gives the rows their truly
		// unset variables.
		for (const TCHAR* Name : {TEXT("r.DynamicGlobalIlluminationMethod"), TEXT("r.ReflectionMethod"), TEXT("r.GenerateMeshDistanceFields"), TEXT("r.RayTracing"),
				 TEXT("r.Lumen.DiffuseIndirect.Allow"), TEXT("r.Lumen.Reflections.Allow"), TEXT("r.Shadow.Virtual.Enable"), TEXT("r.MegaLights.EnableForProject"),
				 TEXT("r.MegaLights.Allowed"), TEXT("r.DefaultFeature.Bloom"), TEXT("r.DefaultFeature.LensFlare")})
		{
			// Passing false drops the variable's state instead of keeping it for a later
			// registration under the same name.
			Console.UnregisterConsoleObject(Name, false);
		}
		RegisterRenderingVariables(Case.Variables);
		UseScalability(Case.Scalability);
		// Set for each case, as ray tracing counts only when the project asks for it and the RHI
		// has it: the fourth row turns r.RayTracing on and still expects hardware_rt to be false.
		StandIn::SetRayTracingSupported(Case.bRayTracingHardware);

		FZQProjectRendering Record;
		const FZQFactMap Facts = DetectFacts(Record);
		for (const TCHAR* Line : Case.Facts)
		{
			FString Name;
			FString Expected;
			// Splits at the first equals sign, into the fact's name and the text expected for it.
			FString(Line).Split(TEXT("="), &Name, &Expected);
			EXPECT_FSTREQ(RenderingFactText(Facts, Name), Expected) << TCHAR_TO_UTF8(*Name);
		}
		// Five levels of each list, named as the runtime's quality levels.
		for (const TCHAR* Level : {TEXT("low"), TEXT("medium"), TEXT("high"), TEXT("epic"), TEXT("cinematic")})
		{
			// The level facts exist even where Lumen is off, so a recipe can name them in any of
			// these projects.
			EXPECT_TRUE(Facts.Contains(FString(TEXT("project.lumen_gi.")) + Level)) << TCHAR_TO_UTF8(Level);
			EXPECT_TRUE(Facts.Contains(FString(TEXT("project.lumen_reflections.")) + Level)) << TCHAR_TO_UTF8(Level);
		}
	}
}

TEST_F(FTavroProjectRenderingTest, TheLevelsFollowTheScalabilityLevelCountAndAHugeSectionIsRead)
{
	RegisterRenderingVariables({{TEXT("r.DynamicGlobalIlluminationMethod"), TEXT("1"), ECVF_SetByProjectSetting}});
	// With three levels the names are low, medium and cinematic: the last level takes the
	// cinematic name whatever the count, and high and epic drop out.
	IConsoleManager::Get().FindConsoleVariable(TEXT("sg.GlobalIlluminationQuality.NumLevels"))->Set(TEXT("3"), IConsoleVariable::FSetContext(ECVF_SetByCode, NAME_None));
	FString Huge = TEXT("[GlobalIlluminationQuality@1]\n");
	for (int32 Line = 0; Line < 10000; ++Line)
	{
		Huge += FString::Printf(TEXT("r.Test%d=%d\n"), Line, Line);
	}
	// The line that matters comes last, after 10000 others, so a reader that stopped early would
	// miss it and report level 1 as allowed.
	Huge += TEXT("r.Lumen.DiffuseIndirect.Allow=0\n");
	UseScalability(Huge);

	const FZQProjectRenderingInput Input = ZQProjectRendering::ReadSettings();
	EXPECT_EQ(Input.LevelCount, 3);
	// Asserted before the lookup below, because indexing a map by a missing key stops the program.
	ASSERT_TRUE(Input.ScalabilitySections.Contains(TEXT("GlobalIlluminationQuality@1")));
	EXPECT_EQ(Input.ScalabilitySections[TEXT("GlobalIlluminationQuality@1")].Num(), 10001);

	FZQProjectRendering Record;
	const FZQFactMap Facts = DetectFacts(Record);
	// Only level 1 has a section that forbids Lumen. Its neighbours keep the default, so the list
	// has a gap and the summary reads mixed, while the untouched reflections start at low.
	EXPECT_EQ(Record.LumenGILevels, TArray<bool>({true, false, true}));
	EXPECT_EQ(Record.LumenReflectionLevels, TArray<bool>({true, true, true}));
	const TPair<const TCHAR*, const TCHAR*> Expected[] = {
		{TEXT("project.lumen_gi_from"), TEXT("mixed")},
		{TEXT("project.lumen_gi.low"), TEXT("true")},
		{TEXT("project.lumen_gi.medium"), TEXT("false")},
		{TEXT("project.lumen_gi.cinematic"), TEXT("true")},
		{TEXT("project.lumen_gi.high"), TEXT("(missing)")},
		{TEXT("project.lumen_reflections_from"), TEXT("low")},
	};
	for (const TPair<const TCHAR*, const TCHAR*>& Fact : Expected)
	{
		EXPECT_FSTREQ(RenderingFactText(Facts, Fact.Key), Fact.Value) << TCHAR_TO_UTF8(Fact.Key);
	}
}

TEST_F(FTavroProjectRenderingTest, AProjectWithoutAnyOfTheVariablesReadsTheDefaults)
{
	UseScalability(TEXT(""));
	FZQProjectRendering Record;
	const FZQFactMap Facts = DetectFacts(Record);
	// Detection marks the record as read even when it found nothing but defaults; that mark
	// separates it from the bare record at the end of this test.
	EXPECT_TRUE(Record.bValid);
	// The levels are worked out apart from the method, which is why the line can say that Lumen is
	// off and still name low as the level it is allowed from.
	EXPECT_FSTREQ(ZQProjectRendering::Describe(Record),
		TEXT("Project rendering: global illumination none, reflections screen_space, Lumen off (global illumination from low, reflections from low), ")
		TEXT("distance fields off, hardware ray tracing off (Lumen off), virtual shadow maps off, Nanite on, MegaLights off; ")
		TEXT("defaults: bloom on, motion blur on, lens flares off."));
	// The lens flare default differs from the other two: without its variable it counts as off,
	// whereas bloom and motion blur count as on.
	EXPECT_FSTREQ(RenderingFactText(Facts, TEXT("project.lens_flares_off")), TEXT("true"));
	// A record the runtime has not read yet reports nothing off.
	EXPECT_FALSE(FZQProjectRendering().IsEffectUnknown(TEXT("lens_flares")));
}

TEST_F(FTavroProjectRenderingTest, AStartLogsTheLineOnceAndEditorHostedRuntimesShareOneReading)
{
	RegisterRenderingVariables({{TEXT("r.DynamicGlobalIlluminationMethod"), TEXT("1"), ECVF_SetByProjectSetting},
		{TEXT("r.DefaultFeature.Bloom"), TEXT("0"), ECVF_SetByProjectSetting}, {TEXT("r.GenerateMeshDistanceFields"), TEXT("1"), ECVF_SetByProjectSetting}});
	UseScalability(TEXT(""));
	const FString Line =
		TEXT("Project rendering: global illumination lumen, reflections screen_space, Lumen on (global illumination from low, reflections from low), ")
		TEXT("distance fields on, hardware ray tracing off (Lumen off), virtual shadow maps off, Nanite on, MegaLights off; ")
		TEXT("defaults: bloom off, motion blur on, lens flares off.");

	// A game runtime reads the project for itself at its start, so it sees the variables
	// registered just above whatever an earlier test has read.
	const TSharedRef<FZQRuntime> Game = MakeRuntime();
	Game->Start();
	EXPECT_TRUE(Game->IsStarted());
	EXPECT_TRUE(Game->GetProjectRendering().bValid);
	EXPECT_EQ(CountLogLines(Line), 1) << TCHAR_TO_UTF8(*DescribeLog());
	EXPECT_TRUE(Game->GetProjectRendering().bLumen);
	Game->Shutdown();

	// Editor-hosted runtimes: one reading per process, so a later project change is not seen and
	// at most the first start of the process logs.
	ClearLog();
	FZQRuntimeOptions Options;
	// The commandlet option is what puts this runtime among the editor-hosted ones that share a
	// reading.
	Options.bCommandlet = true;
	const TSharedRef<FZQRuntime> First = MakeRuntime(Options);
	First->Start();
	// The shared reading may stem from an earlier test in the same process, so its content is not
	// known here. The second runtime is compared with the first and not with fixed values, and the
	// log may hold one line or none.
	const bool bFirstLumen = First->GetProjectRendering().bLumen;
	// Changes the method between the two starts. A second runtime that read for itself would find
	// method 2, screen space, in place of what the first one has.
	RegisterRenderingVariables({{TEXT("r.DynamicGlobalIlluminationMethod"), TEXT("2"), ECVF_SetByProjectSetting}});
	const TSharedRef<FZQRuntime> Second = MakeRuntime(Options);
	Second->Start();
	EXPECT_EQ(Second->GetProjectRendering().bLumen, bFirstLumen);
	EXPECT_EQ(Second->GetProjectRendering().GIMethod, First->GetProjectRendering().GIMethod);
	EXPECT_LE(CountLogLinesContaining(TEXT("Project rendering: ")), 1);
	First->Shutdown();
	Second->Shutdown();
}

TEST_F(FTavroProjectRenderingTest, AClaimTurnsTheFeatureFactFalseOnceAndBroadcastsOnce)
{
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	FZQProjectRendering Rendering;
	Rendering.bBloomDefault = false;
	Runtime->SetProjectRendering(Rendering);
	// Taken before the claims, to be compared with the description after them.
	const FString LogLine = ZQProjectRendering::Describe(Runtime->GetProjectRendering());
	int32 Broadcasts = 0;
	Runtime->OnValuesChanged().AddLambda([&Broadcasts]() { ++Broadcasts; });
	ASSERT_TRUE(IsBloomOff(*Runtime));

	struct FStep
	{
		const TCHAR* Feature;
		bool bBloomOff;
		int32 Broadcasts;
	};
	// The broadcast numbers are running totals. The first claim matches in capitals and
	// broadcasts, its repeat finds nothing left to change, motion blur was not off in this record,
	// and vignette has no default of its own here, so the total stays at 1.
	const FStep Steps[] = {
		{TEXT("BLOOM"), false, 1},
		{TEXT("bloom"), false, 1},
		{TEXT("motion_blur"), false, 1},
		{TEXT("vignette"), false, 1},
	};
	for (const FStep& Step : Steps)
	{
		Runtime->NoteEffectSeen(Step.Feature);
		EXPECT_EQ(IsBloomOff(*Runtime), Step.bBloomOff) << TCHAR_TO_UTF8(Step.Feature);
		EXPECT_EQ(Broadcasts, Step.Broadcasts) << TCHAR_TO_UTF8(Step.Feature);
	}
	// The line written at start keeps the project's default.
	EXPECT_TRUE(LogLine.Contains(TEXT("bloom off,")));
	// A claim changes the published fact but not the stored project default, so the description
	// still says that bloom is off although the fact is now false.
	EXPECT_FSTREQ(ZQProjectRendering::Describe(Runtime->GetProjectRendering()), LogLine);
}

// Gives the lighting drivers a record filled in by hand, without detection, and variables at three
// different priorities, so that withdrawing a forced value has something recognisable to fall back
// to.
class FTavroLightingDriverTest : public FTavroProjectRenderingTest
{
protected:
	void SetUp() override
	{
		FTavroProjectRenderingTest::SetUp();
		// These starting values are what a detached driver must bring back: both Allow variables
		// at 1 from their constructor, SSR quality 3 from scalability and hardware ray tracing 1
		// from the project settings.
		RegisterRenderingVariables({{TEXT("r.Lumen.DiffuseIndirect.Allow"), TEXT("1")}, {TEXT("r.Lumen.Reflections.Allow"), TEXT("1")},
			{TEXT("r.SSR.Quality"), TEXT("3"), ECVF_SetByScalability}, {TEXT("r.Lumen.HardwareRayTracing"), TEXT("1"), ECVF_SetByProjectSetting}});
		Runtime = MakeRuntime();
		FZQProjectRendering Rendering;
		Rendering.bLumen = true;
		Rendering.bLumenHWRT = true;
		Rendering.bDistanceFields = true;
		Runtime->SetProjectRendering(Rendering);
	}

	// The key must belong to a registered driver; the lookup is dereferenced unchecked.
	FZQSettingDriver& Driver(FName Key) const { return *Runtime->FindDriverByName(Key); }
	// The lighting drivers need only the runtime, so the two other members stay null and no recipe
	// is loaded for these tests.
	FZQDriverContext Context() const { return FZQDriverContext{Runtime.Get(), nullptr, nullptr}; }

	// "<diffuse> <reflections> <ssr>", each variable's value.
	static FString LightingValues()
	{
		return FString::Printf(TEXT("%d %d %d"), CVarInt(TEXT("r.Lumen.DiffuseIndirect.Allow")), CVarInt(TEXT("r.Lumen.Reflections.Allow")), CVarInt(TEXT("r.SSR.Quality")));
	}

	TSharedPtr<FZQRuntime> Runtime;
};

TEST_F(FTavroLightingDriverTest, TheDriversAreAvailableOnlyWhereTheProjectAllows)
{
	struct FCase
	{
		bool bLumen;
		bool bLumenHWRT;
		bool bDistanceFields;
		bool bMethod;
		bool bHwrt;
	};
	// The method setting follows Lumen alone. The hardware switch needs all three flags: rows two
	// to four each clear one of them, and each makes it unavailable.
	const FCase Cases[] = {
		{true, true, true, true, true},
		{true, true, false, true, false},
		{true, false, true, true, false},
		{false, true, true, false, false},
	};
	for (const FCase& Case : Cases)
	{
		FZQProjectRendering Rendering;
		Rendering.bLumen = Case.bLumen;
		Rendering.bLumenHWRT = Case.bLumenHWRT;
		Rendering.bDistanceFields = Case.bDistanceFields;
		Runtime->SetProjectRendering(Rendering);
		SCOPED_TRACE(testing::Message() << Case.bLumen << Case.bLumenHWRT << Case.bDistanceFields);
		EXPECT_EQ(Driver(FZQLightingMethodDriver::Key()).IsAvailable(Context()), Case.bMethod);
		EXPECT_EQ(Driver(FZQLumenHwrtDriver::Key()).IsAvailable(Context()), Case.bHwrt);
		// Holds for the rows where the method is unavailable as well: the driver hides itself
		// without giving a reason.
		EXPECT_TRUE(Driver(FZQLightingMethodDriver::Key()).GetUnavailableReason(Context()).IsEmpty());
	}
}

TEST_F(FTavroLightingDriverTest, EachLightingMethodForcesAndWithdrawsItsVariablesAtGameOverride)
{
	FZQSettingDriver& Method = Driver(FZQLightingMethodDriver::Key());
	struct FStep
	{
		const char* Value;
		bool bAnswer;
		const TCHAR* Values;
		const TCHAR* Read;
	};
	// Values are diffuse, reflections and SSR. Going from off to screen_space lifts the forced 0
	// from SSR, so scalability's 3 shows again, and lumen brings both Allow variables back to 1.
	// The unknown word is refused, but it does not keep the off state before it: the values return
	// to 1 1 3 and read as lumen.
	const FStep Steps[] = {
		{"off", true, TEXT("0 0 0"), TEXT("off")},
		{"screen_space", true, TEXT("0 0 3"), TEXT("screen_space")},
		{"lumen", true, TEXT("1 1 3"), TEXT("lumen")},
		{"off", true, TEXT("0 0 0"), TEXT("off")},
		{"sideways", false, TEXT("1 1 3"), TEXT("lumen")},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Value);
		EXPECT_EQ(Method.Apply(Context(), zq::Value::FromString(Step.Value)), Step.bAnswer);
		EXPECT_FSTREQ(LightingValues(), Step.Values);
		EXPECT_FSTREQ(ZQText::ToFString(Method.Read(Context()).text), Step.Read);
	}
	// The refused step left nothing forced to 0, so off is applied again to have three overrides
	// to examine.
	ASSERT_TRUE(Method.Apply(Context(), zq::Value::FromString("off")));
	for (const TCHAR* Name : {TEXT("r.Lumen.DiffuseIndirect.Allow"), TEXT("r.Lumen.Reflections.Allow"), TEXT("r.SSR.Quality")})
	{
		EXPECT_EQ(CVarPriority(Name), uint32(ECVF_SetByGameOverride)) << TCHAR_TO_UTF8(Name);
		// Withdrawn under another tag, the framework's value stays.
		IConsoleManager::Get().FindConsoleVariable(Name)->Unset(ECVF_SetByGameOverride, FName(TEXT("SomeoneElse")));
		// An override is withdrawn by priority and tag together, so another owner's Unset at the
		// same priority must leave the driver's 0 in place.
		EXPECT_EQ(CVarInt(Name), 0) << TCHAR_TO_UTF8(Name);
	}
	Method.Detach(*Runtime);
	EXPECT_FSTREQ(LightingValues(), TEXT("1 1 3"));
	// The priority shows that the override was removed. Had the driver written 3 back itself, the
	// value would match but the variable would still be held at game override, and later
	// scalability changes could not reach it.
	EXPECT_EQ(CVarPriority(TEXT("r.SSR.Quality")), uint32(ECVF_SetByScalability));
}

TEST_F(FTavroLightingDriverTest, AConsoleSetValueIsKeptAndTheApplySaysSo)
{
	FZQSettingDriver& Method = Driver(FZQLightingMethodDriver::Key());
	// The console outranks game override, so the driver's 0 for SSR cannot take effect.
	IConsoleManager::Get().FindConsoleVariable(TEXT("r.SSR.Quality"))->Set(TEXT("2"), IConsoleVariable::FSetContext(ECVF_SetByConsole, NAME_None));
	// Apply answers false because one of three variables kept another value, but the other two are
	// still forced to 0.
	EXPECT_FALSE(Method.Apply(Context(), zq::Value::FromString("off")));
	EXPECT_FSTREQ(LightingValues(), TEXT("0 0 2"));
	// Read works from the values in force and not from the last request: Lumen is off in both
	// places and SSR is still at 2, which is the screen space method.
	EXPECT_FSTREQ(ZQText::ToFString(Method.Read(Context()).text), TEXT("screen_space"));
	Method.Detach(*Runtime);
	// Detaching lifts just the driver's own overrides; the 2 from the console stays.
	EXPECT_FSTREQ(LightingValues(), TEXT("1 1 2"));

	FZQSettingDriver& Hwrt = Driver(FZQLumenHwrtDriver::Key());
	// The value is the same 1 as before, but the command line priority is above game override, so
	// the switch can no longer force it to 0.
	IConsoleManager::Get().FindConsoleVariable(TEXT("r.Lumen.HardwareRayTracing"))->Set(TEXT("1"), IConsoleVariable::FSetContext(ECVF_SetByCommandline, NAME_None));
	EXPECT_FALSE(Hwrt.Apply(Context(), zq::Value::FromBool(false)));
	EXPECT_EQ(CVarInt(TEXT("r.Lumen.HardwareRayTracing")), 1);
}

TEST_F(FTavroLightingDriverTest, TheHardwareRayTracingSwitchForcesOffAndDetachRestores)
{
	FZQSettingDriver& Hwrt = Driver(FZQLumenHwrtDriver::Key());
	EXPECT_TRUE(Hwrt.Read(Context()).IsTruthy());
	// Off is applied twice with on in between, to show that the switch can be forced again after
	// it has been turned back, and to leave an override for the detach below.
	const TPair<bool, int32> Steps[] = {{false, 0}, {true, 1}, {false, 0}};
	for (const TPair<bool, int32>& Step : Steps)
	{
		EXPECT_TRUE(Hwrt.Apply(Context(), zq::Value::FromBool(Step.Key)));
		EXPECT_EQ(CVarInt(TEXT("r.Lumen.HardwareRayTracing")), Step.Value);
		EXPECT_EQ(Hwrt.Read(Context()).IsTruthy(), Step.Key);
	}
	EXPECT_EQ(CVarPriority(TEXT("r.Lumen.HardwareRayTracing")), uint32(ECVF_SetByGameOverride));
	Hwrt.Detach(*Runtime);
	EXPECT_EQ(CVarInt(TEXT("r.Lumen.HardwareRayTracing")), 1);
	// Both value and priority are back at the project's, so nothing of the override remains to
	// block a later change.
	EXPECT_EQ(CVarPriority(TEXT("r.Lumen.HardwareRayTracing")), uint32(ECVF_SetByProjectSetting));

	// Without the variable the switch cannot fail.
	IConsoleManager::Get().UnregisterConsoleObject(TEXT("r.Lumen.HardwareRayTracing"), false);
	EXPECT_TRUE(Hwrt.Apply(Context(), zq::Value::FromBool(false)));
	// With no variable to look at, the driver reads as off instead of failing.
	EXPECT_FALSE(Hwrt.Read(Context()).IsTruthy());
}
