// The demo's styles: the list, the facts each theme gives, steps from menu events with their wrap and
// their single reload, a style applied again, and the store page.
#include "DemoTest.h"
#include "Misc/App.h"
#include "StandIn/CoreStandIn.h"
#include "ZQRuntimeHooks.h"

#include <gtest/gtest.h>

namespace
{
	// "<fact>" of every fact the demo set true, in the list's order.
	std::string TrueStyleFacts(const UTavroMenuSubsystem& Menu)
	{
		std::string Text;
		for (const TPair<FString, bool>& Fact : Menu.GetMenuController()->GameFacts)
		{
			if (Fact.Value && Fact.Key.StartsWith(TEXT("demo_style_")))
			{
				// Names are joined by spaces, so a second true fact would lengthen the text and
				// fail a comparison with a single name.
				Text += (Text.empty() ? "" : " ") + DemoTest::U8(Fact.Key);
			}
		}
		return Text;
	}

	// Counts the facts whether true or false: one for each of the 20 styles plus demo_style_other
	// makes 21.
	int32 CountStyleFacts(const UTavroMenuSubsystem& Menu)
	{
		int32 Count = 0;
		for (const TPair<FString, bool>& Fact : Menu.GetMenuController()->GameFacts)
		{
			Count += Fact.Key.StartsWith(TEXT("demo_style_")) ? 1 : 0;
		}
		return Count;
	}
}

class FDemoStyleTest : public FDemoTest
{
protected:
	// Counts the runtime's recipe reloads from here on.
	void CountReloads()
	{
		ReloadHandle = FZQRuntimeHooks::Subscribe(FSimpleDelegate::CreateLambda([this]() { ++Reloads; }));
		// A fatal assertion here leaves only this helper; the calling test carries on.
		ASSERT_TRUE(ReloadHandle.IsValid());
	}

	void TearDown() override
	{
		// The subscribed lambda captures this fixture, so it has to go before the fixture does.
		// This also covers a test that a fatal assertion ended early, and it runs with an unset
		// handle in tests that never subscribed.
		FZQRuntimeHooks::RemoveHook(ReloadHandle);
		FDemoTest::TearDown();
	}

	FDelegateHandle ReloadHandle;
	int32 Reloads = 0;
};

TEST_F(FDemoStyleTest, TheListHoldsTheTwentyShippedStylesWithTheirNames)
{
	const TArray<FTavroDemoStyle>& Styles = UTavroDemoSubsystem::GetStyleIds();
	// Other tests rely on this order by index: 0 is vanguard, 1 is noir, 19 is fjord.
	ASSERT_EQ(Styles.Num(), 20);
	FString Ids;
	for (const FTavroDemoStyle& Style : Styles)
	{
		Ids += (Ids.IsEmpty() ? TEXT("") : TEXT(" ")) + Style.Id;
	}
	EXPECT_EQ(DemoTest::U8(Ids), "vanguard noir arcade holo chronicle paper pixel cozy sport rebel fathom phosphor retrowave sumi implant somber eerie frontier orbit fjord");
	EXPECT_EQ(DemoTest::U8(Styles[0].Name.ToString()), "Vanguard");
	EXPECT_EQ(DemoTest::U8(Styles[19].Name.ToString()), "Fjord");
	// Every one of them is a theme the framework ships.
	FZQRuntime& Runtime = [&]() -> FZQRuntime& { StartGame(1); return RequireEngineRuntime(); }();
	for (const FTavroDemoStyle& Style : Styles)
	{
		FString Used;
		const zq::Theme* Theme = Runtime.FindTheme(Style.Id, Used);
		ASSERT_NE(Theme, nullptr);
		// The id is compared as well, so another theme returned in place of the requested one
		// would fail.
		EXPECT_EQ(Theme->Id, DemoTest::U8(Style.Id));
	}
}

// Theme names match without regard to case. An empty or unlisted theme has index -1 and sets
// demo_style_other, so exactly one fact is true in every case.
TEST_F(FDemoStyleTest, EachThemeGivesOneTrueFact)
{
	const struct
	{
		const TCHAR* Theme;
		int32 Index;
		const char* TrueFacts;
	} Cases[] = {
		{TEXT(""), -1, "demo_style_other"},
		{TEXT("noir"), 1, "demo_style_noir"},
		{TEXT("NOIR"), 1, "demo_style_noir"},
		{TEXT("fjord"), 19, "demo_style_fjord"},
		{TEXT("mine"), -1, "demo_style_other"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(DemoTest::U8(Case.Theme));
		UTavroDemoSubsystem& Subsystem = StartDemo(Case.Theme);
		EXPECT_EQ(UTavroDemoSubsystem::GetCurrentStyleIndex(), Case.Index);
		EXPECT_EQ(TrueStyleFacts(Menu()), Case.TrueFacts);
		EXPECT_EQ(CountStyleFacts(Menu()), 21);
		// Publishing again must leave the same single fact true.
		Subsystem.PublishStyleFacts();
		EXPECT_EQ(TrueStyleFacts(Menu()), Case.TrueFacts);
		StopGame();
	}
}

// Steps are summed until the tick and applied as one change. From noir at index 1, three steps
// forward reach 4, chronicle; three back reach -2, which wraps to 18, orbit. From a theme outside
// the list, next goes to the first style and previous to the last.
TEST_F(FDemoStyleTest, MenuEventsStepThroughTheListWithWrapAndOneReloadPerTick)
{
	const struct
	{
		const TCHAR* Theme;
		std::vector<const TCHAR*> Events;
		const char* Applied;
		int32 Reloads;
	} Cases[] = {
		{TEXT(""), {TEXT("demo.next_style")}, "vanguard", 1},
		{TEXT(""), {TEXT("demo.previous_style")}, "fjord", 1},
		{TEXT("mine"), {TEXT("demo.next_style")}, "vanguard", 1},
		{TEXT("fjord"), {TEXT("demo.next_style")}, "vanguard", 1},
		{TEXT("vanguard"), {TEXT("demo.previous_style")}, "fjord", 1},
		{TEXT("noir"), {TEXT("demo.next_style"), TEXT("demo.next_style"), TEXT("demo.next_style")}, "chronicle", 1},
		{TEXT("noir"), {TEXT("demo.previous_style"), TEXT("demo.previous_style"), TEXT("demo.previous_style")}, "orbit", 1},
		// Steps that add up to nothing change nothing.
		{TEXT("noir"), {TEXT("demo.next_style"), TEXT("demo.previous_style")}, "noir", 0},
		{TEXT("noir"), {TEXT("demo.other")}, "noir", 0},
	};
	for (const auto& Case : Cases)
	{
		FString Label = Case.Theme;
		for (const TCHAR* Event : Case.Events)
		{
			Label += FString(TEXT(" ")) + Event;
		}
		SCOPED_TRACE(DemoTest::U8(Label));
		StartDemo(Case.Theme);
		// Subscribed after the start, so that only reloads caused by the events are counted.
		CountReloads();
		for (const TCHAR* Event : Case.Events)
		{
			MenuEvent(Event);
		}
		Tick();
		EXPECT_EQ(DemoTest::U8(GetDefault<UTavroSettingsProjectSettings>()->Theme), Case.Applied);
		EXPECT_EQ(Reloads, Case.Reloads);
		EXPECT_EQ(TrueStyleFacts(Menu()), std::string("demo_style_") + Case.Applied);
		// Each case subscribes anew; a hook left in place would count the next case's reload
		// twice.
		FZQRuntimeHooks::RemoveHook(ReloadHandle);
		Reloads = 0;
		StopGame();
	}
}

TEST_F(FDemoStyleTest, ApplyingTheStyleInForceReloadsNothingButPublishesTheFactsAgain)
{
	UTavroDemoSubsystem& Subsystem = StartDemo(TEXT("NOIR"));
	CountReloads();
	// Made wrong by hand, so that only a fresh publication can turn it true again.
	Menu().SetMenuFact(TEXT("demo_style_noir"), false);
	Subsystem.ApplyStyleAt(1);
	EXPECT_EQ(Reloads, 0);
	// The spelling is kept, which shows that the setting was not rewritten.
	EXPECT_EQ(DemoTest::U8(GetDefault<UTavroSettingsProjectSettings>()->Theme), "NOIR");
	EXPECT_EQ(TrueStyleFacts(Menu()), "demo_style_noir");
	// Outside the list nothing is applied.
	Subsystem.ApplyStyleAt(20);
	Subsystem.ApplyStyleAt(-1);
	EXPECT_EQ(Reloads, 0);
	// A direct call to a different style reloads at once, without waiting for a tick.
	Subsystem.ApplyStyleAt(0);
	EXPECT_EQ(Reloads, 1);
	EXPECT_EQ(DemoTest::U8(GetDefault<UTavroSettingsProjectSettings>()->Theme), "vanguard");
	// The recompiled recipes hold the new theme: the look the menus read is vanguard's.
	FString Used;
	// The empty name asks for the theme in force.
	const zq::Theme* Theme = RequireEngineRuntime().FindTheme(FString(), Used);
	ASSERT_NE(Theme, nullptr);
	EXPECT_EQ(Theme->Id, "vanguard");
}

// An unattended run opens nothing and logs no refusal, even for an address that would otherwise be
// accepted.
TEST_F(FDemoStyleTest, TheStorePageOpensOnlyAnHttpsAddressAndNothingWhenUnattended)
{
	const struct
	{
		const TCHAR* Url;
		bool bUnattended;
		const char* Launched;
		bool bRefusalLogged;
	} Cases[] = {
		{TEXT("https://www.fab.com/listings/tavro"), false, "https://www.fab.com/listings/tavro", false},
		{TEXT(""), false, "", true},
		{TEXT("file:///etc/passwd"), false, "", true},
		{TEXT("http://www.fab.com/"), false, "", true},
		{TEXT("javascript:alert(1)"), false, "", true},
		{TEXT("https://www.fab.com/listings/tavro"), true, "", false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(DemoTest::U8(Case.Url));
		UTavroDemoSubsystem& Subsystem = StartDemo();
		Subsystem.StorePageUrl = Case.Url;
		StandIn::SetUnattended(Case.bUnattended);
		ClearLog();
		// The list of launched addresses grows across cases, so this case's share is whatever
		// follows the count taken here.
		const int32 Before = StandIn::GetLaunchedURLs().Num();
		MenuEvent(TEXT("demo.fab"));
		// The handler only remembers the request; the next tick acts on it.
		EXPECT_EQ(StandIn::GetLaunchedURLs().Num(), Before);
		Tick();
		TArray<FString> Launched = StandIn::GetLaunchedURLs();
		Launched.RemoveAt(0, Before);
		EXPECT_EQ(DemoTest::U8(FString::Join(Launched, TEXT(" | "))), Case.Launched);
		EXPECT_EQ(CountLogLines(TEXT("demo.fab: StorePageUrl is not an https address; nothing is opened.")), Case.bRefusalLogged ? 1 : 0);
		// The request is taken once.
		Tick();
		// Launched holds one entry at most, and a second tick must add none.
		EXPECT_EQ(StandIn::GetLaunchedURLs().Num(), Before + Launched.Num());
		StandIn::SetUnattended(false);
		StopGame();
	}
}
