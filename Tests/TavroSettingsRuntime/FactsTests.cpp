// The runtime's facts: names answered in every namespace, supported(), the platform and project
// facts, the menu facts, the game's own facts and the report of unknown names in conditions.
#include "DriverTestSupport.h"
#include "Engine/GameInstance.h"
#include "EngineTestHarness.h"
#include "Flow/ZQMenuController.h"
#include "Flow/ZQMenuFacts.h"
#include "RuntimeTestFixtures.h"
#include "Screen/ZQScreenAdapter.h"
#include "StandIn/CoreStandIn.h"
#include "TavroMenuSubsystem.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQStore.h"

#include <string>
#include <vector>

namespace
{
	// The providers differ on purpose: dlss has two modes, fsr has one and is disabled by the
	// fixture, taa has none. The condition of g.probe puts two names from unknown namespaces ahead
	// of cap.dlss, which is true once the runtime has started, so they are met before it.
	// game.mode is unset but lies in a known namespace.
	const char* const ProviderRecipe = R"(provider dlss "DLSS" {
  kind upscaler
  mode quality "Quality"
  mode performance "Performance"
}
provider fsr "FSR" {
  kind upscaler
  mode quality "Quality"
}
provider taa "TAA" {
  kind upscaler
}
page g "Graphics" {
  toggle probe "Probe" {
    visible when Cap.dlss or other.word or game.mode or cap.dlss
  }
}
)";

	// none, true, false, a number's text or a quoted string.
	std::string Describe(const zq::Value& Value)
	{
		switch (Value.kind)
		{
		case zq::ValueKind::None:
			return "none";
		case zq::ValueKind::Bool:
			return Value.boolean ? "true" : "false";
		// The quotes keep a text apart from the other kinds: the string false shows as 'false' and
		// the boolean as false, and an empty text is still visible.
		case zq::ValueKind::String:
			return "'" + Value.text + "'";
		default:
			return Value.ToText();
		}
	}

	// Keeps the order of the tags, so a comparison with the joined text also fails when the same
	// tags come in another order.
	std::string JoinTags(const std::vector<std::string>& Tags)
	{
		std::string Joined;
		for (const std::string& Tag : Tags)
		{
			Joined += (Joined.empty() ? "" : " ") + Tag;
		}
		return Joined;
	}
}

class FTavroFactsTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		// Spelled with spaces and capitals although the recipe's id is fsr. The tests expect fsr
		// to be disabled, so project names are matched trimmed and without regard to case.
		GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies = {TEXT(" FSR ")};
	}

	void TearDown() override
	{
		// The settings are a class default object shared by the whole process, so what a test
		// leaves in these lists would reach the tests after it. The other project flags are not
		// reset here; a test that changes them sets them back itself.
		UTavroSettingsProjectSettings* ProjectSettings = GetMutableDefault<UTavroSettingsProjectSettings>();
		ProjectSettings->DisabledTechnologies.Reset();
		ProjectSettings->AudioChannels.Reset();
		FTavroRuntimeTest::TearDown();
	}

	// A runtime over the provider recipe, started when asked.
	static TSharedRef<FZQRuntime> MakeProviderRuntime(bool bStart)
	{
		// With bStart false the providers are not yet known to be supported: cap.dlss reads false
		// there and true on a started runtime. The recipe is installed last in both cases, so the
		// two differ in the start alone.
		TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		if (bStart)
		{
			Runtime->Start();
		}
		// EXPECT rather than ASSERT, because googletest's fatal assertions return without a value
		// and cannot be used in a function that returns one.
		EXPECT_TRUE(UseRecipe(*Runtime, ProviderRecipe));
		return Runtime;
	}
};

TEST_F(FTavroFactsTest, EveryNamespaceAnswersItsNamesBeforeAndAfterTheStart)
{
	struct FCase
	{
		const char* Name;
		const char* Before;
		const char* After;
	};
	// False and none mean different things. A name that is unset in a known namespace, such as
	// game.mode, reads false; a name whose namespace is unknown, or that has none, such as
	// other.word or plain, reads none. Cap.dlss reads none because cap is matched with its case,
	// while MENU.INGAME finds its fact regardless of case.
	const FCase Cases[] = {
		{"cap.dlss", "false", "true"},
		{"cap.dlss.supported", "false", "true"},
		// Provider ids are the model's, spelled exactly; the attribute ignores case.
		{"cap.DLSS.supported", "false", "false"},
		{"cap.dlss.SUPPORTED", "false", "true"},
		{"cap.dlss.supported.x", "false", "false"},
		{"cap.dlss.reason", "''", "''"},
		{"cap.dlss.REASON", "''", "''"},
		// A provider the project disables, whatever the resolver published.
		{"cap.fsr", "false", "false"},
		{"cap.fsr.supported", "false", "false"},
		{"cap.fsr.reason", "'Disabled by the project.'", "'Disabled by the project.'"},
		{"cap.nothing", "false", "false"},
		{"cap.nothing.reason", "''", "''"},
		{"cap.monitors", "2", "2"},
		{"cap.taa.reason", "'published'", "'published'"},
		{"Cap.dlss", "none", "none"},
		{"menu.ingame", "false", "false"},
		{"MENU.INGAME", "false", "false"},
		{"input.keyboard", "true", "true"},
		{"INPUT.Mouse", "true", "true"},
		{"platform.amiga", "false", "false"},
		{"net.client", "false", "false"},
		{"game.mode", "false", "false"},
		{"player.index", "false", "false"},
		{"screen.desktop", "true", "true"},
		{"project.custom", "'set'", "'set'"},
		{"other.word", "none", "none"},
		{"plain", "none", "none"},
		{"", "none", "none"},
	};
	for (const bool bStarted : {false, true})
	{
		const TSharedRef<FZQRuntime> Runtime = MakeProviderRuntime(bStarted);
		Runtime->SetFactValue(TEXT("cap.monitors"), zq::Value::FromNumber(2));
		// Published facts compete with the project's list here: cap.fsr is set to true with a
		// reason of its own, yet the answers must be false and the project's reason. taa is not
		// disabled, so its published reason comes through.
		Runtime->SetFactValue(TEXT("cap.fsr"), zq::Value::FromBool(true));
		Runtime->SetFactValue(TEXT("cap.fsr.reason"), zq::Value::FromString("published"));
		Runtime->SetFactValue(TEXT("cap.taa.reason"), zq::Value::FromString("published"));
		Runtime->SetFactValue(TEXT("project.custom"), zq::Value::FromString("set"));
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(Describe(Runtime->ResolveFact(Case.Name)), bStarted ? Case.After : Case.Before) << Case.Name << (bStarted ? " started" : " not started");
		}
	}
}

TEST_F(FTavroFactsTest, TheKeyboardAndMouseFactsFollowTheGamepadFact)
{
	struct FCase
	{
		const char* Name;
		// Unset means that the fact is absent, which is a different state from a fact stored as
		// false, though both must leave keyboard and mouse true.
		TOptional<zq::Value> Gamepad;
		const char* Keyboard;
	};
	// The gamepad fact counts by its truth, not by its kind: the number 1 turns keyboard and mouse
	// off just as a boolean true does.
	const FCase Cases[] = {
		{"no gamepad fact", {}, "true"},
		{"gamepad false", zq::Value::FromBool(false), "true"},
		{"gamepad true", zq::Value::FromBool(true), "false"},
		{"gamepad 1", zq::Value::FromNumber(1), "false"},
		{"gamepad empty text", zq::Value::FromString(""), "true"},
	};
	for (const FCase& Case : Cases)
	{
		const TSharedRef<FZQRuntime> Runtime = MakeProviderRuntime(false);
		// Taken out first so that the case without a gamepad fact holds even if the runtime stored
		// one when it was made.
		Runtime->GetFacts().Remove(TEXT("input.gamepad"));
		if (Case.Gamepad)
		{
			Runtime->SetFactValue(TEXT("input.gamepad"), *Case.Gamepad);
		}
		EXPECT_EQ(Describe(Runtime->ResolveFact("input.keyboard")), Case.Keyboard) << Case.Name;
		EXPECT_EQ(Describe(Runtime->ResolveFact("input.mouse")), Case.Keyboard) << Case.Name;
	}
	// A set keyboard fact answers for itself.
	const TSharedRef<FZQRuntime> Runtime = MakeProviderRuntime(false);
	// The keyboard is derived from the gamepad just as long as no keyboard fact is stored. Here no
	// gamepad was set to true, so the false can only come from the stored fact.
	Runtime->SetFactValue(TEXT("input.keyboard"), zq::Value::FromBool(false));
	EXPECT_EQ(Describe(Runtime->ResolveFact("input.keyboard")), "false");
}

TEST_F(FTavroFactsTest, AnAnswerReadBeforeAChangeOfTheFactsFollowsTheChange)
{
	// One runtime for every step: each name is read before its change, so that a kept answer would
	// show through, and after it.
	const TSharedRef<FZQRuntime> Runtime = MakeProviderRuntime(false);
	Runtime->SetFactValue(TEXT("project.custom"), zq::Value::FromString("one"));
	Runtime->SetFactValue(TEXT("cap.monitors"), zq::Value::FromNumber(2));
	struct FStep
	{
		const char* Change;
		const char* Name;
		const char* Before;
		const char* After;
		TFunction<void(FZQRuntime&)> Apply;
	};
	// The order matters, since a step starts from what earlier ones left: project.custom goes from
	// 'one' to 'two' to 'three' and then, once removed, to false, because project is a known
	// namespace. Moving or dropping a step breaks the Before value of a later one.
	const FStep Steps[] = {
		{"a fact set again", "project.custom", "'one'", "'two'", [](FZQRuntime& R) { R.SetFactValue(TEXT("project.custom"), zq::Value::FromString("two")); }},
		{"a fact set in another case", "project.custom", "'two'", "'three'", [](FZQRuntime& R) { R.SetFactValue(TEXT("PROJECT.CUSTOM"), zq::Value::FromString("three")); }},
		{"a fact removed", "project.custom", "'three'", "false", [](FZQRuntime& R) { R.GetFacts().Remove(TEXT("project.custom")); }},
		{"a new fact", "game.level", "false", "3", [](FZQRuntime& R) { R.SetFactValue(TEXT("game.level"), zq::Value::FromNumber(3)); }},
		{"the fact another follows", "input.keyboard", "true", "false", [](FZQRuntime& R) { R.SetFactValue(TEXT("input.gamepad"), zq::Value::FromBool(true)); }},
		{"a menu opened", "menu.ingame", "false", "true", [](FZQRuntime& R) { R.SetMenuFacts(true, false); }},
		{"the menu closed", "menu.ingame", "true", "false", [](FZQRuntime& R) { R.SetMenuFacts(false, false); }},
		{"the screen profile", "screen.tv", "false", "true", [](FZQRuntime& R) { R.GetFacts().UpdateScreen(ETavroScreenProfile::TV); }},
		{"the platform facts again", "platform.steamdeck", "false", "true",
			[](FZQRuntime& R) {
				// Changing the variable alone is not enough: the platform facts are stored values
				// and follow it when UpdatePlatformFacts computes them again.
				StandIn::SetEnvironmentVariable(TEXT("SteamDeck"), TEXT("1"));
				R.UpdatePlatformFacts();
			}},
		{"a published capability", "cap.monitors", "2", "3", [](FZQRuntime& R) { R.SetFactValue(TEXT("cap.monitors"), zq::Value::FromNumber(3)); }},
		// The project settings change without a word to the runtime.
		{"a technology the project disables", "cap.dlss.reason", "''", "'Disabled by the project.'",
			[](FZQRuntime&) { GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies.Add(TEXT("dlss")); }},
	};
	for (const FStep& Step : Steps)
	{
		EXPECT_EQ(Describe(Runtime->ResolveFact(Step.Name)), Step.Before) << Step.Change;
		Step.Apply(*Runtime);
		EXPECT_EQ(Describe(Runtime->ResolveFact(Step.Name)), Step.After) << Step.Change;
	}
	StandIn::SetEnvironmentVariable(TEXT("SteamDeck"), TEXT(""));
}

TEST_F(FTavroFactsTest, SupportedAnswersForProvidersAndTheirModes)
{
	struct FCase
	{
		const char* Name;
		const char* Function;
		std::vector<zq::Value> Args;
		const char* Before;
		const char* After;
	};
	const auto S = [](const char* Text) { return zq::Value::FromString(Text); };
	// None means that the call itself was not understood, through a different name, different case
	// or no argument; false means that it was understood and the provider or mode is not
	// supported. Modes are matched by id and case, so "Quality", the label, fails where quality
	// succeeds. Arguments after the second are ignored.
	const FCase Cases[] = {
		{"no arguments", "supported", {}, "none", "none"},
		{"another function", "active", {S("dlss")}, "none", "none"},
		{"case of the function name", "Supported", {S("dlss")}, "none", "none"},
		{"a provider", "supported", {S("dlss")}, "false", "true"},
		{"a provider without modes", "supported", {S("taa")}, "false", "true"},
		{"a disabled provider", "supported", {S("fsr")}, "false", "false"},
		{"an unknown provider", "supported", {S("xess")}, "false", "false"},
		{"a mode", "supported", {S("dlss"), S("quality")}, "false", "true"},
		{"a mode with another case", "supported", {S("dlss"), S("Quality")}, "false", "false"},
		{"an unknown mode", "supported", {S("dlss"), S("ultra")}, "false", "false"},
		{"an empty mode of a provider without modes", "supported", {S("taa"), S("")}, "false", "false"},
		{"arguments after the mode", "supported", {S("dlss"), S("performance"), S("x")}, "false", "true"},
		{"a mode of a disabled provider", "supported", {S("fsr"), S("quality")}, "false", "false"},
	};
	for (const bool bStarted : {false, true})
	{
		const TSharedRef<FZQRuntime> Runtime = MakeProviderRuntime(bStarted);
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(Describe(Runtime->CallConditionFunction(Case.Function, Case.Args)), bStarted ? Case.After : Case.Before) << Case.Name;
		}
	}
}

TEST_F(FTavroFactsTest, PlatformFactsFollowTheEnvironmentTheDeviceAndThePlatformName)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* SteamDeck;
		bool bHandheld;
		const TCHAR* PlatformName;
		const char* Tags;
	};
	// The platform name adds a tag and removes none: desktop and windows stay even for XSX or PS5,
	// and xb1 shows that case does not matter. SteamDeck=1 brings two tags, handheld and
	// steamdeck, while a value of 0 counts as not set. Tags come in a fixed order, so handheld
	// stands before windows.
	const FCase Cases[] = {
		{"a Windows desktop", TEXT(""), false, TEXT("Windows"), "desktop windows"},
		{"SteamDeck=1", TEXT("1"), false, TEXT("Windows"), "desktop handheld windows steamdeck"},
		{"SteamDeck=0", TEXT("0"), false, TEXT("Windows"), "desktop windows"},
		{"a handheld PC", TEXT(""), true, TEXT("Windows"), "desktop handheld windows"},
		{"an Xbox Series name", TEXT(""), false, TEXT("XSX"), "desktop windows xbox"},
		{"an Xbox One name", TEXT(""), false, TEXT("xb1"), "desktop windows xbox"},
		{"a PlayStation name", TEXT(""), false, TEXT("PS5"), "desktop windows playstation"},
		{"a Switch name", TEXT(""), false, TEXT("Switch"), "desktop windows switch"},
	};
	for (const FCase& Case : Cases)
	{
		// The three inputs have to be in place before MakeRuntime, because the tags are read from
		// the new runtime without a further update.
		StandIn::SetEnvironmentVariable(TEXT("SteamDeck"), Case.SteamDeck);
		StandIn::SetHandheldDevice(Case.bHandheld);
		StandIn::SetPlatformName(Case.PlatformName);
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		EXPECT_EQ(JoinTags(Runtime->GetPlatformTags()), Case.Tags) << Case.Name;
		int32 TrueFacts = 0;
		// Each of the eleven words must exist as a fact, also when it is false. The true ones are
		// then counted against the tags: with SteamDeck=1 both numbers are 4, so a tag without its
		// fact, or a fact without its tag, fails.
		for (const char* Word : {"desktop", "console", "handheld", "mobile", "windows", "linux", "mac", "xbox", "playstation", "switch", "steamdeck"})
		{
			const zq::Value* Fact = Runtime->GetFacts().Find(ZQText::ToFString(std::string("platform.") + Word));
			ASSERT_NE(Fact, nullptr) << Word;
			TrueFacts += Fact->IsTruthy() ? 1 : 0;
		}
		EXPECT_EQ(TrueFacts, int32(Runtime->GetPlatformTags().size())) << Case.Name;
	}
}

TEST_F(FTavroFactsTest, AReloadRecomputesTheProjectFactsAndKeepsTheMenuAndInputFacts)
{
	UTavroSettingsProjectSettings* ProjectSettings = GetMutableDefault<UTavroSettingsProjectSettings>();
	ProjectSettings->bSuspendFrameGenerationInMenu = false;
	ProjectSettings->bMainMenu = true;
	ProjectSettings->bPauseMenu = false;
	FTavroSettingsAudioChannel Score;
	Score.Channel = FName(TEXT("Score"));
	Score.SoundClasses.Add(FSoftObjectPath(TEXT("/Game/Audio/Music.Music")));
	FTavroSettingsAudioChannel Chatter;
	Chatter.Channel = FName(TEXT("Chatter"));
	FTavroSettingsAudioChannel Unnamed;
	Unnamed.ControlBuses.Add(FSoftObjectPath(TEXT("/Game/Audio/Bus.Bus")));
	// The channels cover three outcomes. Score has a name and a sound class, so
	// project.audio.score becomes true, with the name in lower case. Chatter has a name but no
	// asset and gets no fact. The third has a bus but no channel name to build a fact from.
	ProjectSettings->AudioChannels = {Score, Chatter, Unnamed};

	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	// Stored by hand under project, with no setting behind it, so the update has to drop it. The
	// menu and input facts set next do not come from the project settings and have to survive the
	// same update.
	Runtime->SetFactValue(TEXT("project.stale"), zq::Value::FromBool(true));
	Runtime->SetFactValue(TEXT("menu.ingame"), zq::Value::FromBool(true));
	Runtime->SetFactValue(TEXT("input.gamepad"), zq::Value::FromBool(true));
	Runtime->UpdatePlatformFacts();

	struct FCase
	{
		const char* Name;
		const char* Value;
	};
	const FCase Cases[] = {
		{"project.stale", "false"},
		{"project.fg_menu_suspend", "false"},
		{"project.audio.score", "true"},
		{"project.audio.chatter", "false"},
		{"project.main_menu", "true"},
		{"project.pause_menu", "false"},
		{"menu.ingame", "true"},
		{"menu.mainmenu", "false"},
		{"menu.compact", "false"},
		{"menu.detail_on_demand", "false"},
		{"input.gamepad", "true"},
		{"input.keyboard", "false"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Describe(Runtime->ResolveFact(Case.Name)), Case.Value) << Case.Name;
	}
	// ResolveFact reads false for a missing project fact as well as for a stored false, so the
	// table above cannot tell the two apart; looking into the facts themselves can.
	EXPECT_FALSE(Runtime->GetFacts().Contains(TEXT("project.stale")));
	EXPECT_FALSE(Runtime->GetFacts().Contains(TEXT("project.audio.chatter")));
	// TearDown resets just the two lists, so these flags of the shared settings object are set
	// back by hand.
	ProjectSettings->bSuspendFrameGenerationInMenu = true;
	ProjectSettings->bMainMenu = false;
	ProjectSettings->bPauseMenu = true;
}

TEST_F(FTavroFactsTest, MenuFactsChangeOnlyWhenTheOpenMenusChange)
{
	struct FStep
	{
		bool bOpen;
		bool bMainMenu;
		const char* InGame;
		const char* MainMenu;
		int32 Broadcasts;
	};
	// A broadcast is expected when the pair of open and main menu really changes. The step {false,
	// true} follows a closed menu: with nothing open the main-menu flag has no effect, so it
	// counts as no change.
	const FStep Steps[] = {
		{true, false, "true", "false", 1},
		{true, false, "true", "false", 0},
		{true, true, "false", "true", 1},
		{true, true, "false", "true", 0},
		{false, false, "false", "false", 1},
		{false, true, "false", "false", 0},
		{true, false, "true", "false", 1},
	};
	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	int32 Broadcasts = 0;
	Runtime->OnValuesChanged().AddLambda([&Broadcasts] { ++Broadcasts; });
	int32 Index = 0;
	for (const FStep& Step : Steps)
	{
		Runtime->SetFactValue(TEXT("menu.compact"), zq::Value::FromBool(true));
		// Cleared after the layout fact is stored, so that a broadcast caused by storing it is not
		// counted as one of SetMenuFacts.
		Broadcasts = 0;
		Runtime->SetMenuFacts(Step.bOpen, Step.bMainMenu);
		EXPECT_EQ(Describe(Runtime->ResolveFact("menu.ingame")), Step.InGame) << "step " << Index;
		EXPECT_EQ(Describe(Runtime->ResolveFact("menu.mainmenu")), Step.MainMenu) << "step " << Index;
		EXPECT_EQ(Broadcasts, Step.Broadcasts) << "step " << Index;
		EXPECT_EQ(Runtime->IsMenuOpen(), Step.bOpen) << "step " << Index;
		// Closing clears the layout facts of the menu widget.
		EXPECT_EQ(Describe(Runtime->ResolveFact("menu.compact")), Step.bOpen || Step.Broadcasts == 0 ? "true" : "false") << "step " << Index;
		++Index;
	}
}

TEST_F(FTavroFactsTest, UnknownNamesInConditionsAreReportedOncePerCompile)
{
	const TSharedRef<FZQRuntime> Runtime = MakeProviderRuntime(true);
	const zq::Setting* Probe = Runtime->GetModel().FindSetting("g.probe");
	ASSERT_NE(Probe, nullptr);
	// Returns the messages rather than a number, so the first check can compare texts and order
	// and the last one just the total.
	const auto CountReports = [this] {
		TArray<FString> Reported;
		for (const FCapturedLogLine& Line : GetLogLines())
		{
			if (Line.Message.StartsWith(TEXT("Unknown name")))
			{
				Reported.Add(Line.Message);
			}
		}
		return Reported;
	};
	// game.mode is missing from this list although it has no value: its namespace is known, so it
	// is an ordinary false.
	const TArray<FString> Expected = {TEXT("Unknown name 'Cap.dlss' in a condition: read as false."), TEXT("Unknown name 'other.word' in a condition: read as false.")};
	for (int32 Round = 0; Round < 2; ++Round)
	{
		// Working out the setting's state evaluates its condition, which notes the unknown names
		// in the store; ReportUnknownNames then logs them and empties the notes. The second round
		// notes the same names again, and they must not be logged twice.
		zq::StoreOps::GetSettingState(*Runtime->GetSharedStore(), *Probe);
		Runtime->ReportUnknownNames(*Runtime->GetSharedStore());
	}
	EXPECT_EQ(CountReports(), Expected);
	EXPECT_TRUE(Runtime->GetSharedStore()->UnknownNames.empty());
	// A compile empties the notices: each name is reported again once.
	Runtime->CompileRecipes(false);
	ASSERT_TRUE(UseRecipe(*Runtime, ProviderRecipe));
	// The setting is looked up again because Probe points into the model that was in use before
	// the compile.
	zq::StoreOps::GetSettingState(*Runtime->GetSharedStore(), *Runtime->GetModel().FindSetting("g.probe"));
	Runtime->ReportUnknownNames(*Runtime->GetSharedStore());
	// Two names reported before the compile and the same two after it.
	EXPECT_EQ(CountReports().Num(), 4);
}

class FTavroGameFactsTest : public FTavroRuntimeTest
{
protected:
	// Looked up at each call, because a new StartGame brings a new game instance with its own menu
	// subsystem.
	UTavroMenuSubsystem* GetMenus() const { return UGameInstance::GetSubsystem<UTavroMenuSubsystem>(GetGameInstance()); }
};

TEST_F(FTavroGameFactsTest, TheMenuControllerPublishesTheProjectFlagsAndRecordsTheNetMode)
{
	struct FCase
	{
		const char* Name;
		ENetMode NetMode;
		bool bMainMenu;
	};
	const FCase Cases[] = {
		{"standalone, main menu", NM_Standalone, true},
		{"listen server", NM_ListenServer, false},
		{"client", NM_Client, false},
	};
	for (const FCase& Case : Cases)
	{
		// Has to be set before StartGame, since the menu controller publishes the project flags
		// while the game starts.
		GetMutableDefault<UTavroSettingsProjectSettings>()->bMainMenu = Case.bMainMenu;
		StandIn::FGameStartOptions Options;
		Options.NetMode = Case.NetMode;
		StartGame(Options);
		ASSERT_NE(GetMenus(), nullptr) << Case.Name;
		const FZQMenuController* Controller = GetMenus()->GetMenuController();
		ASSERT_NE(Controller, nullptr) << Case.Name;
		EXPECT_EQ(Controller->NetMode, Case.NetMode) << Case.Name;
		FZQRuntime* Runtime = GetEngineRuntime();
		ASSERT_NE(Runtime, nullptr) << Case.Name;
		EXPECT_EQ(Describe(Runtime->ResolveFact("project.main_menu")), Case.bMainMenu ? "true" : "false") << Case.Name;
		EXPECT_EQ(Describe(Runtime->ResolveFact("project.pause_menu")), "true") << Case.Name;
		// A reload keeps them.
		Runtime->ReloadRecipes();
		EXPECT_EQ(Describe(Runtime->ResolveFact("project.main_menu")), Case.bMainMenu ? "true" : "false") << Case.Name;
		StopGame();
	}
	// This fixture has no TearDown of its own, so the shared project flag is put back here.
	GetMutableDefault<UTavroSettingsProjectSettings>()->bMainMenu = false;
}

TEST_F(FTavroGameFactsTest, SetMenuFactStoresTheGameFactAndBroadcastsOnlyAChange)
{
	struct FStep
	{
		const TCHAR* Name;
		bool bValue;
		int32 Broadcasts;
	};
	// Setting a name for the first time is a change even when the value is false, so ranked
	// broadcasts although an unset fact would read false too. COOP is the same fact as coop and
	// already true, so it stays silent.
	const FStep Steps[] = {
		{TEXT("coop"), true, 1},
		{TEXT("coop"), true, 0},
		{TEXT("COOP"), true, 0},
		{TEXT("coop"), false, 1},
		{TEXT(""), true, 0},
		{TEXT("ranked"), false, 1},
	};
	StartGame(2);
	FZQRuntime* Runtime = GetEngineRuntime();
	ASSERT_NE(Runtime, nullptr);
	int32 Broadcasts = 0;
	// The engine's runtime outlives this test's counter.
	const FDelegateHandle Counter = Runtime->OnValuesChanged().AddLambda([&Broadcasts] { ++Broadcasts; });
	for (const FStep& Step : Steps)
	{
		Broadcasts = 0;
		GetMenus()->SetMenuFact(FName(Step.Name), Step.bValue);
		EXPECT_EQ(Broadcasts, Step.Broadcasts) << U8(Step.Name);
	}
	Runtime->OnValuesChanged().Remove(Counter);
	const TMap<FString, bool>& GameFacts = GetMenus()->GetMenuController()->GameFacts;
	// The count carries the proof, because FindRef also answers false for a missing key. Two
	// entries mean that coop and COOP share one and that the nameless step stored nothing.
	EXPECT_EQ(GameFacts.Num(), 2);
	EXPECT_EQ(GameFacts.FindRef(TEXT("coop")), false);
	EXPECT_EQ(GameFacts.FindRef(TEXT("ranked")), false);
}
