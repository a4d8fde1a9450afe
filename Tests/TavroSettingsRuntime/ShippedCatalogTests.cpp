// The shipped translation catalogs as the runtime reads them in the demo project: its language
// setting offers English and the cultures of its catalogs, and a player who runs the game in
// German or French reads the pages, the framework's questions and the demo's own items in it.
#include "HAL/FileManager.h"
#include "Internationalization/Internationalization.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/CoreStandIn.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// DEMO_PROJECT_PATH names a file in the demo's folder, so GetPath drops the file name. The
	// trailing slash is needed because callers append a folder with a plain +.
	FString DemoProjectDir()
	{
		return FPaths::GetPath(FString(TEXT(DEMO_PROJECT_PATH))) + TEXT("/");
	}

	// Puts ids, labels and order into one string, so a single comparison also catches a missing,
	// extra or misplaced option.
	std::string OptionList(const TArray<FZQDriverOption>& Options)
	{
		TArray<FString> Rows;
		for (const FZQDriverOption& Option : Options)
		{
			Rows.Add(Option.Id + TEXT(" \"") + Option.Label.ToString() + TEXT("\""));
		}
		return ZQText::ToStdString(FString::Join(Rows, TEXT(", ")));
	}

	// Both ids must match. The pointer refers into Model, so it is good only as long as that model
	// is; nullptr means no such item.
	const zq::MenuItem* FindItem(const zq::Model& Model, const char* MenuId, const char* ItemId)
	{
		for (const zq::Menu& Menu : Model.menus)
		{
			for (const zq::MenuItem& Item : Menu.items)
			{
				if (Menu.id == MenuId && Item.id == ItemId)
				{
					return &Item;
				}
			}
		}
		return nullptr;
	}
}

class FTavroShippedCatalogTest : public FTavroRuntimeTest
{
protected:
	// The demo's recipes and catalogs, copied into the test's project folder.
	void UseDemoRecipesAndCatalogs()
	{
		// FindFiles does not descend into subfolders, so the catalog folder is listed on its own.
		const FString Folders[] = {TEXT("Config/TavroSettings"), TEXT("Config/TavroSettings/loc")};
		for (const FString& Folder : Folders)
		{
			TArray<FString> Names;
			// The flags ask for files and not directories. The / binds tighter than the +, so the
			// folder and the pattern are joined before the demo path goes in front.
			IFileManager::Get().FindFiles(Names, *(DemoProjectDir() + Folder / TEXT("*.*")), true, false);
			ASSERT_FALSE(Names.IsEmpty()) << ZQText::ToStdString(Folder);
			for (const FString& Name : Names)
			{
				FString Text;
				ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *(DemoProjectDir() + Folder / Name)));
				WriteProjectFile(Folder / Name, Text);
			}
		}
	}
};

TEST_F(FTavroShippedCatalogTest, TheDemosLanguageSettingOffersEnglishGermanAndFrench)
{
	// The files have to be in place before the game starts, since nothing later in the test
	// compiles the recipes again.
	UseDemoRecipesAndCatalogs();
	StartGame(1);
	FZQRuntime& Runtime = RequireEngineRuntime();
	ASSERT_EQ(Runtime.GetCompilation().diagnostics.ToText(), "");
	TArray<FZQDriverOption> Options;
	SettingDriver(Runtime, "locale.culture").GetOptions(SettingContext(Runtime, "locale.culture"), Options);
	// Sorted by their native names; the templates beside the catalogs are no culture.
	EXPECT_EQ(OptionList(Options), "de \"Deutsch\", en \"English\", fr \"Français\"");
	EXPECT_TRUE(Runtime.GetFacts().FindRef(TEXT("cap.culture_switch")).boolean);
}

TEST_F(FTavroShippedCatalogTest, APlayersCultureGivesThePagesTheQuestionsAndTheDemosItemsInItsLanguage)
{
	UseDemoRecipesAndCatalogs();
	StartGame(1);
	FZQRuntime& Runtime = RequireEngineRuntime();
	struct FCase
	{
		const TCHAR* Culture;
		const char* Pages;
		const char* KeepQuestion;
		const char* Countdown;
		const char* DemoItem;
	};
	const FCase Cases[] = {
		{TEXT("en"), "Graphics|Display|Audio|Controls|Accessibility", "Keep these display settings?", "Reverting in 9 s", "Get It on Fab"},
		{TEXT("de"), "Grafik|Anzeige|Audio|Steuerung|Barrierefreiheit", "Diese Anzeigeeinstellungen beibehalten?", "Wird in 9 s zurückgesetzt",
			"Auf Fab holen"},
		{TEXT("fr"), "Graphismes|Affichage|Audio|Commandes|Accessibilité", "Conserver ces paramètres d'affichage\u00a0?",
			"Rétablissement dans 9\u00a0s", "Obtenir sur Fab"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ZQText::ToStdString(Case.Culture));
		// The same runtime serves all three cultures with no restart or recompile between them, so
		// texts must follow the culture that is current when they are asked for.
		ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(Case.Culture));
		FZQPageList List;
		Runtime.BuildPages(List, GetLocalPlayer(0));
		TArray<FString> Labels;
		for (const FZQPageView& Page : List.Pages)
		{
			Labels.Add(Page.Label.ToString());
		}
		EXPECT_EQ(ZQText::ToStdString(FString::Join(Labels, TEXT("|"))), Case.Pages);
		// The second argument is the English default. The German and French cases expect something
		// else, so a lookup that fell back to it would fail.
		EXPECT_EQ(ZQText::ToStdString(Runtime.GetText(TEXT("keep_display_question"), TEXT("Keep these display settings?")).ToString()), Case.KeepQuestion);
		// The pattern is translated first and the number filled in afterwards: 9 in "Reverting in
		// {0} s" gives "Reverting in 9 s".
		const FText Countdown = FText::Format(Runtime.GetText(TEXT("seconds_left"), TEXT("Reverting in {0} s")), FText::AsNumber(9));
		EXPECT_EQ(ZQText::ToStdString(Countdown.ToString()), Case.Countdown);
		// The item is looked up by its ids, which stay the same in each culture, while its label
		// goes through MakeText.
		const zq::MenuItem* Fab = FindItem(Runtime.GetModel(), "main", "main.fab");
		ASSERT_NE(Fab, nullptr);
		EXPECT_EQ(ZQText::ToStdString(Runtime.MakeText(Fab->label).ToString()), Case.DemoItem);
	}
}
