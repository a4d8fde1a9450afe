// Page views: the pages each kind of player may open, full page views and their rows, shared
// values shown read-only, key-binding pages while bindings are managed, titles and labels, and the
// reports of missing drivers and unknown names.
#include "DriverTestSupport.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Internationalization/Internationalization.h"
#include "Runtime/ZQRuntime.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/EngineStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "Views/ZQPageViews.h"
#include "ZQCulture.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// "shared" holds shared values only, "mixed" a value of each player's own beside a shared one,
	// "keys" only a key-binding block, "bare" a value of each player's own in the section the
	// compiler makes, with a label from its id, and a setting whose driver is missing.
	const char* const PageRecipe = R"(page shared "Shared" {
  slider gamma "Gamma" {
    range 0 .. 1
    default 0.5
    scope machine
  }
}
page mixed "Mixed" {
  section basics "Basics" {
    slider volume "Volume" {
      range 0 .. 1
      default 0.5
    }
    slider master "Master" {
      range 0 .. 1
      default 0.5
      scope machine
    }
    toggle odd "Odd" {
      visible when foo.bar
    }
  }
}
page keys "Keys" {
  bindings keyboard "Keyboard" {
    device kbm
  }
}
page bare {
  toggle gone "Gone" {
    bind driver test.missing
  }
  toggle here "Here"
}
)";

	// "<id> '<label>' <sections>" per page, the sections as "<id> '<label>' [<row ids>]".
	std::string DescribePage(const FZQPageView& Page)
	{
		FString Text = Page.Id + TEXT(" '") + Page.Label.ToString() + TEXT("'");
		for (const FZQSectionView& Section : Page.Sections)
		{
			TArray<FString> Ids;
			for (const FZQSettingView& Row : Section.Rows)
			{
				Ids.Add(Row.Id);
			}
			Text += TEXT(" ") + Section.Id + TEXT(" '") + Section.Label.ToString() + TEXT("' [") + FString::Join(Ids, TEXT(",")) + TEXT("]");
		}
		if (Page.bBindings)
		{
			Text += TEXT(" bindings");
		}
		return U8(Text);
	}

	std::string DescribePages(const FZQPageList& List)
	{
		std::string Text = U8(List.Title.ToString()) + ":";
		for (const FZQPageView& Page : List.Pages)
		{
			Text += " {" + DescribePage(Page) + "}";
		}
		return Text;
	}

	// "<label> <value>, enabled|disabled (<reason>)[, own]".
	std::string DescribeRow(const FZQSettingView& Row)
	{
		return U8(FString::Printf(TEXT("%s %s, %s%s"), *Row.Label.ToString(), *Row.ValueText.ToString(),
			Row.bEnabled ? TEXT("enabled") : *(TEXT("disabled (") + Row.DisabledReason.ToString() + TEXT(")")), Row.bPerPlayer ? TEXT(", own") : TEXT("")));
	}
}

class FTavroPageViewTest : public FTavroRuntimeTest
{
protected:
	FZQRuntime& StartWith(int32 NumPlayers) { return StartGameWithRecipe(NumPlayers, PageRecipe); }
};

TEST_F(FTavroPageViewTest, EachPlayerListsThePagesThatOfferItSomething)
{
	FZQRuntime& Runtime = StartWith(2);
	struct FCase
	{
		int32 Player;
		const char* Pages;
	};
	const FCase Cases[] = {
		{-1, "Settings: {shared 'Shared'} {mixed 'Mixed'} {keys 'Keys' bindings} {bare 'Bare'}"},
		{0, "Settings: {shared 'Shared'} {mixed 'Mixed'} {keys 'Keys' bindings} {bare 'Bare'}"},
		// Player 2 sees shared values read-only: a page of its own values comes whole, a page of
		// shared values only is left out, a key-binding page stays short.
		{1, "Settings: {mixed 'Mixed' mixed.basics 'Basics' [mixed.volume,mixed.master]} {keys 'Keys' bindings} {bare 'Bare' bare.main '' [bare.here]}"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Player);
		FZQPageList List;
		Runtime.BuildPages(List, Case.Player >= 0 ? GetLocalPlayer(Case.Player) : nullptr);
		EXPECT_EQ(DescribePages(List), Case.Pages);
	}
}

TEST_F(FTavroPageViewTest, PagesOfSharedValuesAreBlankForRestrictedPlayersAndRowsSayWhoSetsThem)
{
	FZQRuntime& Runtime = StartWith(2);
	StandIn::FGameStartOptions Second;
	Second.WorldType = EWorldType::PIE;
	UGameInstance* SecondGame = StandIn::StartGame(Second);
	ULocalPlayer* OtherWindow = SecondGame->GetLocalPlayers()[0];
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("mixed.master"), zq::Value::FromNumber(0.75), true, nullptr), 1);

	EXPECT_EQ(DescribePage(Runtime.BuildPageView(TEXT("shared"), GetLocalPlayer(0))), "shared 'Shared' shared.main '' [shared.gamma]");
	EXPECT_EQ(DescribePage(Runtime.BuildPageView(TEXT("shared"), GetLocalPlayer(1))), " ''");
	EXPECT_EQ(DescribePage(Runtime.BuildPageView(TEXT("nothing"), GetLocalPlayer(0))), " ''");
	struct FCase
	{
		const TCHAR* Id;
		ULocalPlayer* Player;
		const char* Row;
	};
	const FCase Cases[] = {
		{TEXT("mixed.master"), GetLocalPlayer(0), "Master 0.75, enabled"},
		{TEXT("mixed.master"), GetLocalPlayer(1), "Master 0.75, disabled (Set by Player 1)"},
		{TEXT("mixed.master"), OtherWindow, "Master 0.75, disabled (Set in the first game window)"},
		{TEXT("mixed.volume"), GetLocalPlayer(1), "Volume 0.5, enabled, own"},
		{TEXT("mixed.nothing"), GetLocalPlayer(0), " , enabled"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Id));
		EXPECT_EQ(DescribeRow(Runtime.BuildRowView(Case.Id, Case.Player)), Case.Row);
	}
}

TEST_F(FTavroPageViewTest, KeyBindingPagesAreListedOnlyWhileBindingsAreManaged)
{
	FZQRuntime& Runtime = StartWith(1);
	Runtime.GetMutableOptions().ManageKeyBindings = false;
	FZQPageList List;
	Runtime.BuildPages(List, nullptr);
	EXPECT_EQ(DescribePages(List), "Settings: {shared 'Shared'} {mixed 'Mixed'} {bare 'Bare'}");
	EXPECT_EQ(DescribePage(Runtime.BuildPageView(TEXT("keys"), nullptr)), "keys 'Keys'");

	// Managed, the page shows the rows of its block: here the pause row the project gives.
	Runtime.GetMutableOptions().ManageKeyBindings = true;
	const FZQPageView Keys = Runtime.BuildPageView(TEXT("keys"), nullptr);
	EXPECT_EQ(DescribePage(Keys), "keys 'Keys' keys.keyboard.0 'General' [zq:pause:kbm] bindings");
	EXPECT_FALSE(Keys.bGamepad);
	EXPECT_EQ(Keys.Slots, 1);
}

TEST_F(FTavroPageViewTest, TheProjectsMenuTitleReplacesTheTitleText)
{
	FZQRuntime& Runtime = StartWith(1);
	UTavroSettingsProjectSettings* ProjectSettings = GetMutableDefault<UTavroSettingsProjectSettings>();
	const FText Before = ProjectSettings->MenuTitle;
	ProjectSettings->MenuTitle = FText::FromString(TEXT("Options"));
	FZQPageList List;
	Runtime.BuildPages(List, nullptr);
	ProjectSettings->MenuTitle = Before;
	EXPECT_EQ(U8(List.Title.ToString()), "Options");
}

TEST_F(FTavroPageViewTest, MissingDriversAndUnknownNamesAreReportedOncePerCompile)
{
	ClearLog();
	FZQRuntime& Runtime = StartWith(1);
	for (int32 Pass = 0; Pass < 2; ++Pass)
	{
		FZQPageList List;
		Runtime.BuildPages(List, nullptr);
		Runtime.BuildPageView(TEXT("bare"), nullptr);
		Runtime.BuildPageView(TEXT("mixed"), nullptr);
	}
	EXPECT_EQ(DescribePage(Runtime.BuildPageView(TEXT("bare"), nullptr)), "bare 'Bare' bare.main '' [bare.here]");
	EXPECT_EQ(CountLogLines(TEXT("bare.gone: no driver 'test.missing' in this adapter; the setting is hidden.")), 1) << U8(DescribeLog());
	EXPECT_EQ(CountLogLines(TEXT("Unknown name 'foo.bar' in a condition: read as false.")), 1);
}

TEST_F(FTavroPageViewTest, LabelsComeFromTheEnginesTranslationsThenTheCatalogsForTheCurrentCulture)
{
	FZQRuntime& Runtime = StartWith(1);
	const zq::Text& Shared = Runtime.GetModel().FindPage("shared")->label;
	const zq::Text& Mixed = Runtime.GetModel().FindPage("mixed")->label;
	zq::PoCatalog Catalog;
	Catalog.Language = "de";
	Catalog.Entries.push_back({Shared.ns.empty() ? "TavroSettings" : Shared.ns, Shared.key, Shared.source, "Geteilt", false});
	Catalog.Entries.push_back({Mixed.ns.empty() ? "TavroSettings" : Mixed.ns, Mixed.key, Mixed.source, "Gemischt", false});
	Runtime.GetRecipes().GetTranslations().AddCatalog(Catalog);
	StandIn::AddTranslation(TEXT("de"), ZQText::ToFString(Mixed.ns.empty() ? "TavroSettings" : Mixed.ns), ZQText::ToFString(Mixed.key), TEXT("Mixed"), TEXT("Vermischt"));
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("de")));
	Runtime.ClearTextCache();
	FZQPageList List;
	Runtime.BuildPages(List, nullptr);
	EXPECT_EQ(DescribePages(List), "Settings: {shared 'Geteilt'} {mixed 'Vermischt'} {keys 'Keys' bindings} {bare 'Bare'}");
	// The engine's text follows the culture on its own; a catalog's translation stays as it was made.
	FInternationalization::Get().SetCurrentCulture(TEXT("en"));
	EXPECT_EQ(DescribePages(List), "Settings: {shared 'Geteilt'} {mixed 'Mixed'} {keys 'Keys' bindings} {bare 'Bare'}");
}
