// The items and title a menu screen keeps between frames: they follow every change of what the
// menu model works them out from exactly as a fresh refresh would, and an idle frame asks the model
// nothing unless an answer it used follows state no revision records.
#include "Flow/ZQMenus.h"
#include "GeneralProjectSettings.h"
#include "Internationalization/Internationalization.h"
#include "ScreensTest.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQModel.h"
#include "ZQStore.h"

#include <functional>

namespace
{
	// A pause menu each of whose items or title reads another input of the model.
	const char* const KeptItemsRecipe = R"(zqset 1
page video "Video" {
  toggle hdr "HDR" {
    default false
  }
}
menu main {
  item play "Play" {
    action play
  }
}
menu pause {
  title "In the lobby" when game.lobby
  title "Paused"
  item resume "Resume" {
    action resume
    order 10
  }
  item online "Online" {
    action event "online"
    enabled when net.client else "Join a game first."
    order 20
  }
  item extra "Extra" {
    action event "extra"
    visible when game.extra
    order 30
  }
  item hdr "HDR test" {
    action event "hdr"
    enabled when video.hdr else "Turn HDR on first."
    order 40
  }
  item switch "Switch" {
    action event "switch"
    visible when platform.switch
    order 50
  }
  item quit "Quit" {
    action quit
    destructive
    order 70
  }
}
)";

	// Flattens the items and the title into one line so that a single string comparison covers
	// order, ids, labels, enabled state and reasons. A menu titled Paused with a disabled Online
	// item reads: 'Paused': pause.online=Online(off: Join a game first.). The second test compares
	// against literals in this format, so changing it means changing those too.
	std::string DescribeViews(const TArray<FTavroMenuItemView>& Items, const FText& Title)
	{
		FString Text = TEXT("'") + Title.ToString() + TEXT("':");
		for (const FTavroMenuItemView& Item : Items)
		{
			// A name keeps the letter case it was first made with in the process.
			Text += TEXT(" ") + Item.Id.ToString().ToLower() + TEXT("=") + Item.Label.ToString();
			// The reason is written only for a disabled item, so a reason kept on an enabled item
			// does not show in a comparison.
			Text += Item.bEnabled ? FString() : TEXT("(off: ") + Item.DisabledReason.ToString() + TEXT(")");
		}
		return ScreensTest::U8(Text);
	}
}

// The cases change state that belongs to the process and not to one game: the project's displayed
// title, the disabled technologies and the culture. The fixture puts each of them back, or the
// next test would start from what the last case left.
class FMenuScreenKeptItemsTest : public FScreensTest
{
protected:
	void SetUp() override
	{
		FScreensTest::SetUp();
		// Read before the test body runs, since some cases overwrite the title on the settings'
		// default object.
		SavedTitle = GetMutableDefault<UGeneralProjectSettings>()->ProjectDisplayedTitle;
	}

	void TearDown() override
	{
		GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies.Reset();
		GetMutableDefault<UGeneralProjectSettings>()->ProjectDisplayedTitle = SavedTitle;
		// Cases leave the culture at German or French, and labels compared in a later test are
		// written in English.
		FInternationalization::Get().SetCurrentCulture(TEXT("en"));
		FScreensTest::TearDown();
	}

	FText SavedTitle;

	// What a refresh made now gives for the screen's kind and player.
	std::string DescribeFresh(FZQRuntime& Runtime, ETavroScreen Kind)
	{
		ULocalPlayer* const Player = GetLocalPlayer(0);
		// Goes straight to the model's builders and past the screen, so nothing the screen has
		// kept can leak into the expected value.
		return DescribeViews(ZQMenus::BuildMenuItems(&Runtime, Kind, Player), ZQMenus::BuildMenuTitle(&Runtime, Kind, Player, true));
	}
};

// Each case builds a screen, lets it settle, changes one input and compares the next frame with a
// fresh refresh. The runtime is shared and most changes stay in force: after the first case Extra
// is visible in each later pause menu. A new case must therefore change something that no earlier
// case has already changed, or the check that the result differs from before fails.
TEST_F(FMenuScreenKeptItemsTest, KeptItemsFollowEachInputOfTheModelAsAFreshRefreshWould)
{
	FZQRuntime& Runtime = StartScreensGame();
	ASSERT_TRUE(UseScreensRecipe(Runtime, KeptItemsRecipe));
	// Looks the label up when called and not when the table is built, so a case reads the recipe
	// that is loaded when its change runs. The id must name an item of that recipe, because the
	// result is dereferenced directly.
	const auto LabelOf = [&Runtime](const char* Id) -> const zq::Text& { return ZQMenus::FindMenuItemExact(Runtime.GetModel(), Id)->label; };
	struct FCase
	{
		const char* Input;
		std::function<void()> Change;
		ETavroScreen Kind;
		// Runs before the screen is made, so what it sets is already part of the Before text and
		// does not count as the change. Cases that need no setup keep the empty default.
		std::function<void()> Prepare = []() {};
	};
	const FCase Cases[] = {
		{"a runtime fact a visible when reads", [&]() { Runtime.SetFactValue(TEXT("game.extra"), zq::Value::FromBool(true)); }, ETavroScreen::PauseMenu},
		{"a runtime fact the title reads", [&]() { Runtime.SetFactValue(TEXT("game.lobby"), zq::Value::FromBool(true)); }, ETavroScreen::PauseMenu},
		{"a platform fact", [&]() { Runtime.GetFacts().GetMap().Add(TEXT("platform.switch"), zq::Value::FromBool(true)); }, ETavroScreen::PauseMenu},
		{"a value an enabled when reads", [&]() { Runtime.SetSettingValue(TEXT("video.hdr"), zq::Value::FromBool(true), true, nullptr); }, ETavroScreen::PauseMenu},
		{"the net mode in the player's store", [&]() { Runtime.SetPlayerFact(GetLocalPlayer(0), TEXT("net.client"), zq::Value::FromBool(true)); }, ETavroScreen::PauseMenu},
		{"a text put in the runtime's cache",
			[&]() {
				const zq::Text& Label = LabelOf("pause.resume");
				// The cache key is namespace, colon, key, with TavroSettings standing in for an
				// empty namespace. A label with no namespace and the key K is thus cached under
				// TavroSettings:K. Any other key would leave the label as it was.
				Runtime.GetRecipes().CacheText(ZQText::ToFString((Label.ns.empty() ? std::string("TavroSettings") : std::string(Label.ns)) + ":" + std::string(Label.key)),
					FText::FromString(TEXT("Carry on")));
			},
			ETavroScreen::PauseMenu},
		{"the culture",
			[&]() {
				const zq::Text& Label = LabelOf("pause.quit");
				// The translation has to be registered under the same namespace and key the label
				// is looked up with, and before the culture switches, so that the switch alone
				// turns Quit into Beenden.
				StandIn::AddTranslation(TEXT("de"), ZQText::ToFString(Label.ns.empty() ? std::string("TavroSettings") : std::string(Label.ns)), ZQText::ToFString(std::string(Label.key)),
					TEXT("Quit"), TEXT("Beenden"));
				// A fatal assertion inside a lambda leaves only the lambda. The loop goes on, and
				// the check that the fresh text differs from Before then stops the test if nothing
				// changed.
				ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("de")));
			},
			ETavroScreen::PauseMenu},
		{"a recipe reload",
			[&]() {
				std::string Text = KeptItemsRecipe;
				// The 8 is the length of the word Resume with its two quotes. Only the label
				// changes; the id stays pause.resume, so the screen cannot rely on ids to notice
				// the reload.
				Text.replace(Text.find("\"Resume\""), 8, "\"Back to the game\"");
				ASSERT_TRUE(UseScreensRecipe(Runtime, Text));
			},
			ETavroScreen::PauseMenu},
		{"the project's displayed title", [&]() { GetMutableDefault<UGeneralProjectSettings>()->ProjectDisplayedTitle = FText::FromString(TEXT("Skyreach Deluxe")); },
			ETavroScreen::MainMenu},
		{"the culture the game's title is made in", [&]() { ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("fr"))); }, ETavroScreen::MainMenu,
			[&]() {
				// The German case left its culture in force. Starting from English makes the later
				// switch to French the only change the screen sees.
				FInternationalization::Get().SetCurrentCulture(TEXT("en"));
				StandIn::AddTranslation(TEXT("fr"), TEXT("TavroTest"), TEXT("GameTitle"), TEXT("{GameName} Deluxe"), TEXT("{GameName} de luxe"));
				// The title carries a namespace and key, so its text follows the culture while the
				// stored setting stays the same. A screen that watched only the setting would miss
				// the switch.
				GetMutableDefault<UGeneralProjectSettings>()->ProjectDisplayedTitle = NSLOCTEXT("TavroTest", "GameTitle", "{GameName} Deluxe");
			}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Input);
		Case.Prepare();
		FScreenOptions Options;
		Options.Kind = Case.Kind;
		const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime, Options);
		// The first frames let the screen settle, so the change has to be noticed by an idle
		// screen and not by its first refresh.
		Frames(*Screen, 3);
		const std::string Before = DescribeViews(Screen->GetItems(), Screen->GetTitle());
		ASSERT_EQ(Before, DescribeFresh(Runtime, Case.Kind));
		Case.Change();
		// The change is one a fresh refresh shows, so a screen that kept what it had would fail here.
		const std::string Fresh = DescribeFresh(Runtime, Case.Kind);
		ASSERT_NE(Fresh, Before);
		// One frame is all the screen gets: a change may not show a frame late.
		Frames(*Screen, 1);
		EXPECT_EQ(DescribeViews(Screen->GetItems(), Screen->GetTitle()), Fresh);
	}
}

// Each case settles a screen, clears the list of unknown names, makes its change and runs one
// frame, then clears the list again and runs one idle frame. A name in the list after a frame
// means that the frame evaluated the conditions.
TEST_F(FMenuScreenKeptItemsTest, AnIdleFrameAsksTheModelNothingUnlessAnAnswerFollowsNoRevision)
{
	FZQRuntime& Runtime = StartScreensGame();
	// An unknown name joins the store's list each time a condition reads it: the list shows whether
	// a frame evaluated the menu's conditions.
	std::string Plain = KeptItemsRecipe;
	// The 23 is the length of the replaced condition. The unknown name stands before the or, so it
	// is read whatever game.extra holds, and the item still shows exactly when game.extra is true.
	Plain.replace(Plain.find("visible when game.extra"), 23, "visible when mystery.name or game.extra");
	// A capability answer follows the project settings as they are now, so no revision keeps it.
	std::string WithCapability = Plain;
	// Replacing zero characters inserts the item in front of Quit. Its order of 60 puts it between
	// HDR test at 40 and Quit at 70. It is built from Plain, so the unknown name still shows each
	// evaluation.
	WithCapability.replace(WithCapability.find("  item quit"), 0, "  item upscale \"Upscaling\" {\n    action event \"upscale\"\n    visible when cap.fsr.supported\n    order 60\n  }\n");
	struct FCase
	{
		const char* What;
		// A reference to one of the two recipe strings above, which must stay alive and unchanged
		// while the table is in use. The same goes for the strings behind Items.
		const std::string& Recipe;
		std::function<void()> Change;
		bool bChangeFrameEvaluates;
		bool bIdleFrameEvaluates;
		const char* Items;
	};
	const char* const Base = "'Paused': pause.resume=Resume pause.online=Online(off: Join a game first.)";
	const char* const Rest = " pause.hdr=HDR test(off: Turn HDR on first.) pause.quit=Quit";
	const std::string Idle = std::string(Base) + Rest;
	const std::string Extra = std::string(Base) + " pause.extra=Extra" + Rest;
	const std::string HdrOn = std::string(Base) + " pause.hdr=HDR test pause.quit=Quit";
	const std::string Upscale = std::string(Base) + " pause.hdr=HDR test(off: Turn HDR on first.) pause.upscale=Upscaling pause.quit=Quit";
	// With the plain recipe a change costs one evaluation and the next frame none. With the
	// capability item both frames evaluate, even when nothing changed, because no revision would
	// tell the screen that the answer is out of date.
	const FCase Cases[] = {
		{"nothing changed", Plain, []() {}, false, false, Idle.c_str()},
		{"a fact changed", Plain, [&]() { Runtime.SetFactValue(TEXT("game.extra"), zq::Value::FromBool(true)); }, true, false, Extra.c_str()},
		{"a value changed", Plain, [&]() { Runtime.SetSettingValue(TEXT("video.hdr"), zq::Value::FromBool(true), true, nullptr); }, true, false, HdrOn.c_str()},
		{"an item on a capability", WithCapability, []() {}, true, true, Upscale.c_str()},
		{"the project turns the capability off", WithCapability, []() { GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies.Add(TEXT("fsr")); }, true, true,
			Idle.c_str()},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		ASSERT_TRUE(UseScreensRecipe(Runtime, Case.Recipe));
		Runtime.SetFactValue(TEXT("cap.fsr.supported"), zq::Value::FromBool(true));
		FScreenOptions Options;
		Options.Kind = ETavroScreen::PauseMenu;
		const TSharedRef<SZQMenuScreen> Screen = MakeScreen(&Runtime, Options);
		// Loading the recipe and setting the fact are changes as well. These frames absorb them,
		// so that only the case's own change is left to be seen.
		Frames(*Screen, 3);
		zq::Store& Store = *ZQMenus::FindPlayerOrPrimary(Runtime, GetLocalPlayer(0));
		Store.UnknownNames.clear();
		Case.Change();
		Frames(*Screen, 1);
		EXPECT_EQ(!Store.UnknownNames.empty(), Case.bChangeFrameEvaluates);
		// Without this the names from the change frame would still be there and the idle frame
		// would seem to have evaluated.
		Store.UnknownNames.clear();
		Frames(*Screen, 1);
		EXPECT_EQ(!Store.UnknownNames.empty(), Case.bIdleFrameEvaluates);
		EXPECT_EQ(DescribeViews(Screen->GetItems(), Screen->GetTitle()), Case.Items);
		// Comes after both checks of the list because a fresh refresh evaluates the conditions
		// itself and would add the unknown name.
		EXPECT_EQ(DescribeViews(Screen->GetItems(), Screen->GetTitle()), DescribeFresh(Runtime, ETavroScreen::PauseMenu));
		// Undoes what any case may have changed. If game.extra stayed true, for example, the next
		// case would list Extra, which its expected text does not have.
		GetMutableDefault<UTavroSettingsProjectSettings>()->DisabledTechnologies.Reset();
		Runtime.SetFactValue(TEXT("game.extra"), zq::Value::FromBool(false));
		Runtime.SetSettingValue(TEXT("video.hdr"), zq::Value::FromBool(false), true, nullptr);
	}
}
