// The shipped recipes as the runtime reads them from the plugin's folders and the demo project:
// the project recipe written over them compiles cleanly, an unchanged set comes from the recipe
// cache, a game without recipes of its own gets the five pages and both menus, and the demo's
// input assets give the Controls page its Jump and Interact rows.
#include "Engine/LocalPlayer.h"
#include "EnhancedInputComponent.h"
#include "HAL/FileManager.h"
#include "InputMappingContext.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Recipes/ZQRecipeCache.h"
#include "RuntimeTestFixtures.h"
#include "Sound/SoundClass.h"
#include "StandIn/ObjectStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQStore.h"
#include "ZQText.h"

#include <functional>

namespace
{
	// Ends in a slash because callers append to it with a plain +. In DemoDir() + Folder / Name
	// the / is evaluated first, so the folder and the name are joined before the demo path is put
	// in front.
	FString DemoDir()
	{
		return FPaths::GetPath(FString(TEXT(DEMO_PROJECT_PATH))) + TEXT("/");
	}

	// Keeps the list's order, so a page in the wrong place fails the comparison just as a missing
	// one does.
	std::string PageIds(const FZQPageList& List)
	{
		TArray<FString> Ids;
		for (const FZQPageView& Page : List.Pages)
		{
			Ids.Add(Page.Id);
		}
		return ZQText::ToStdString(FString::Join(Ids, TEXT(" ")));
	}

	// The items of the menu that its conditions show over the store, as "<item id> ...".
	std::string VisibleItems(FZQRuntime& Runtime, const char* MenuId)
	{
		std::string Items;
		for (const zq::Menu& Menu : Runtime.GetModel().menus)
		{
			if (Menu.id != MenuId)
			{
				continue;
			}
			for (const zq::MenuItem& Item : Menu.items)
			{
				// An item can be in the model and still not be shown: either its own hidden flag
				// is set or its conditions fail over the current store. Both are checked, so facts
				// must be set before this is called.
				if (!Item.hidden && zq::StoreOps::GetItemState(*Runtime.GetSharedStore(), Item).bVisible)
				{
					Items += (Items.empty() ? "" : " ") + Item.id;
				}
			}
		}
		return Items;
	}

	std::string Diagnostics(const FZQRuntime& Runtime)
	{
		return Runtime.GetCompilation().diagnostics.ToText();
	}
}

class FTavroShippedRecipeTest : public FTavroRuntimeTest
{
protected:
	// The settings are recorded after the base set-up and before a test body changes them, so
	// Saved is the baseline that each later restore returns to.
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		Saved = *GetDefault<UTavroSettingsProjectSettings>();
	}

	// Restores even when a test stops early at a fatal assertion, so its changes do not reach the
	// next test.
	void TearDown() override
	{
		RestoreSettings();
		FTavroRuntimeTest::TearDown();
	}

	// The project settings object outlives the test's world.
	void RestoreSettings()
	{
		// Goes field by field. A case that changes another setting needs that setting added here,
		// in FSavedSettings and in its assignment operator, or the change outlives the test.
		UTavroSettingsProjectSettings& Settings = *GetMutableDefault<UTavroSettingsProjectSettings>();
		Settings.Theme = Saved.Theme;
		Settings.PaletteOverrides = Saved.PaletteOverrides;
		Settings.HiddenPages = Saved.HiddenPages;
		Settings.HiddenMenuItems = Saved.HiddenMenuItems;
		Settings.AudioChannels = Saved.AudioChannels;
		Settings.bShowLightingMethod = Saved.bShowLightingMethod;
		Settings.InputContexts = Saved.InputContexts;
	}

	// The demo project's recipes and input assets, copied into the test's project folder.
	void UseDemoProject()
	{
		// Subfolders are not searched, so only files directly in these two folders are copied. The
		// copy has to happen before StartGame for the game to start with them.
		const FString Folders[] = {TEXT("Config/TavroSettings"), TEXT("Content/Input")};
		for (const FString& Folder : Folders)
		{
			TArray<FString> Names;
			IFileManager::Get().FindFiles(Names, *(DemoDir() + Folder / TEXT("*.*")), true, false);
			// An empty list would mean a wrong path; failing here names the folder instead of
			// leaving a later comparison to fail for no clear reason.
			ASSERT_FALSE(Names.IsEmpty()) << ZQText::ToStdString(Folder);
			for (const FString& Name : Names)
			{
				FString Text;
				ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *(DemoDir() + Folder / Name)));
				WriteProjectFile(Folder / Name, Text);
			}
		}
	}

	// A plain struct holds the values because a UObject cannot be copied by assignment.
	struct FSavedSettings
	{
		FString Theme;
		TMap<FName, FLinearColor> PaletteOverrides;
		TArray<FString> HiddenPages;
		TArray<FString> HiddenMenuItems;
		TArray<FTavroSettingsAudioChannel> AudioChannels;
		bool bShowLightingMethod = true;
		TArray<TSoftObjectPtr<UInputMappingContext>> InputContexts;

		FSavedSettings& operator=(const UTavroSettingsProjectSettings& Settings)
		{
			Theme = Settings.Theme;
			PaletteOverrides = Settings.PaletteOverrides;
			HiddenPages = Settings.HiddenPages;
			HiddenMenuItems = Settings.HiddenMenuItems;
			AudioChannels = Settings.AudioChannels;
			bShowLightingMethod = Settings.bShowLightingMethod;
			InputContexts = Settings.InputContexts;
			return *this;
		}
	};
	FSavedSettings Saved;
};

TEST_F(FTavroShippedRecipeTest, TheProjectRecipeOverTheShippedSetCompilesCleanlyWithAndWithoutTheDemo)
{
	// Builds one channel row together with the sound class it points to: "Music" gives the path
	// /Game/Audio/SC_Music.SC_Music, registered as an asset so that the row's soft path has
	// something behind it.
	const auto Channel = [](const TCHAR* Name) {
		FTavroSettingsAudioChannel Row;
		Row.Channel = FName(Name);
		const FString Path = FString(TEXT("/Game/Audio/SC_")) + Name + TEXT(".SC_") + Name;
		StandIn::RegisterAsset<USoundClass>(*Path);
		Row.SoundClasses.Add(FSoftObjectPath(Path));
		return Row;
	};
	// SetUp changes the project settings before the game starts; the other strings are what the
	// started game must then show. MainItems holds without the demo's recipes and DemoMainItems
	// with them, where main.styles and main.fab come in before main.quit.
	struct FCase
	{
		const char* Name;
		std::function<void(UTavroSettingsProjectSettings&)> SetUp;
		const char* Pages;
		const char* AudioRows;
		const char* MainItems;
		const char* DemoMainItems;
	};
	// Channel names reach the row ids in lower case, so "Music" and "voice" give audio.music and
	// audio.voice after audio.master, which is there in each case.
	const FCase Cases[] = {
		{"as shipped", [](UTavroSettingsProjectSettings&) {}, "graphics display audio controls accessibility", "audio.master",
			"main.play main.settings main.quit", "main.play main.settings main.styles main.fab main.quit"},
		{"audio channels of the project",
			[&](UTavroSettingsProjectSettings& Settings) { Settings.AudioChannels = {Channel(TEXT("Music")), Channel(TEXT("voice"))}; },
			"graphics display audio controls accessibility", "audio.master audio.music audio.voice", "main.play main.settings main.quit",
			"main.play main.settings main.styles main.fab main.quit"},
		{"a custom theme",
			[](UTavroSettingsProjectSettings& Settings) {
				// The theme and the accent colour must leave pages, rows and items as shipped;
				// what this case adds is that they compile without a diagnostic.
				Settings.Theme = TEXT("paper");
				Settings.PaletteOverrides.Add(FName(TEXT("accent")), FLinearColor(0.9f, 0.2f, 0.1f, 1.0f));
			},
			"graphics display audio controls accessibility", "audio.master", "main.play main.settings main.quit",
			"main.play main.settings main.styles main.fab main.quit"},
		{"a hidden page, a hidden item and no lighting method",
			[](UTavroSettingsProjectSettings& Settings) {
				// Hiding the page takes the last of the five ids away, and hiding main.quit
				// removes it from both expected menus although the desktop fact is set below.
				Settings.HiddenPages = {TEXT("accessibility")};
				Settings.HiddenMenuItems = {TEXT("main.quit")};
				Settings.bShowLightingMethod = false;
			},
			"graphics display audio controls", "audio.master", "main.play main.settings", "main.play main.settings main.styles main.fab"},
	};
	// The pass without the demo must come first: the copied files stay in the test's project
	// folder for the rest of the test.
	for (const bool bDemo : {false, true})
	{
		if (bDemo)
		{
			UseDemoProject();
		}
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(std::string(Case.Name) + (bDemo ? ", with the demo's recipes" : ""));
			// Each case starts from the saved settings. Without this the theme case would still
			// have the Music and voice channels of the case before it and show three audio rows
			// instead of one. Restore and SetUp both come before StartGame, so the recipes are
			// compiled from the settled values.
			RestoreSettings();
			Case.SetUp(*GetMutableDefault<UTavroSettingsProjectSettings>());
			StartGame(1);
			FZQRuntime& Runtime = RequireEngineRuntime();
			EXPECT_EQ(Diagnostics(Runtime), "");
			EXPECT_NE(Runtime.GetModel().FindString("keep_display_question"), nullptr);

			FZQPageList List;
			Runtime.BuildPages(List, GetLocalPlayer(0));
			EXPECT_EQ(PageIds(List), Case.Pages);
			const FZQPageView Audio = Runtime.BuildPageView(TEXT("audio"), GetLocalPlayer(0));
			TArray<FString> AudioRows;
			for (const FZQSectionView& Section : Audio.Sections)
			{
				for (const FZQSettingView& Row : Section.Rows)
				{
					// The page may hold other rows, so only channel-like ids are collected.
					// Effects and ui are included though no case expects them: a row for a channel
					// that the project did not configure then fails the comparison.
					if (Row.Id.StartsWith(TEXT("audio.master")) || Row.Id.StartsWith(TEXT("audio.music")) || Row.Id.StartsWith(TEXT("audio.effects"))
						|| Row.Id.StartsWith(TEXT("audio.voice")) || Row.Id.StartsWith(TEXT("audio.ui")))
					{
						AudioRows.Add(Row.Id);
					}
				}
			}
			EXPECT_EQ(ZQText::ToStdString(FString::Join(AudioRows, TEXT(" "))), Case.AudioRows);
			// main.quit shows only on desktop, so the fact is set here to make the menu
			// independent of the machine that runs the test.
			Runtime.SetFactValue(TEXT("platform.desktop"), zq::Value::FromBool(true));
			EXPECT_EQ(VisibleItems(Runtime, "main"), bDemo ? Case.DemoMainItems : Case.MainItems);
			// A setting that is absent and one that is present but hidden both count as not shown.
			// The null check comes first because the second lookup is dereferenced.
			EXPECT_EQ(Runtime.GetModel().FindSetting("graphics.lighting_method") != nullptr
					&& !Runtime.GetModel().FindSetting("graphics.lighting_method")->hidden,
				GetDefault<UTavroSettingsProjectSettings>()->bShowLightingMethod);
			// Ends this game so that the next case starts anew and compiles with its own settings.
			StopGame();
		}
	}
}

TEST_F(FTavroShippedRecipeTest, AnUnchangedShippedSetIsServedFromTheRecipeCache)
{
	StartGame(1);
	FZQRuntime& Runtime = RequireEngineRuntime();
	ASSERT_EQ(Diagnostics(Runtime), "");
	// The counters belong to a cache shared by the whole process and may already have counted
	// earlier compiles, so the test compares them with their values after the start, not with
	// fixed numbers.
	const int32 FullCompiles = FZQRecipeCache::Get().FullCompileCount;
	const int32 BaseCompiles = FZQRecipeCache::Get().BaseCompileCount;
	// Nothing in the folders or settings has changed since the start, so this call must leave both
	// counters alone and still give a complete model.
	Runtime.CompileRecipes(true);
	EXPECT_EQ(FZQRecipeCache::Get().FullCompileCount, FullCompiles);
	EXPECT_EQ(FZQRecipeCache::Get().BaseCompileCount, BaseCompiles);
	EXPECT_EQ(Runtime.GetModel().pages.size(), 5u);

	// A runtime of its own over the same folders shares the compiled set too.
	const TSharedRef<FZQRuntime> Other = MakeRuntime();
	EXPECT_EQ(FZQRecipeCache::Get().FullCompileCount, FullCompiles);
	// Equal counters show that nothing was compiled again; this shows that the second runtime also
	// ended up with the same set as the first.
	EXPECT_EQ(Other->GetRecipes().GetCompiledRecipes(), Runtime.GetRecipes().GetCompiledRecipes());
}

TEST_F(FTavroShippedRecipeTest, AGameWithoutRecipesOfItsOwnShowsTheFivePagesAndBothMenusByTheirFacts)
{
	StartGame(1);
	FZQRuntime& Runtime = RequireEngineRuntime();
	FZQPageList List;
	Runtime.BuildPages(List, GetLocalPlayer(0));
	EXPECT_EQ(PageIds(List), "graphics display audio controls accessibility");
	TArray<FString> Labels;
	for (const FZQPageView& Page : List.Pages)
	{
		// Pairs each label with its icon, such as "Graphics:graphics", so an icon attached to the
		// wrong page is noticed.
		Labels.Add(Page.Label.ToString() + TEXT(":") + Page.Icon.ToString());
	}
	EXPECT_EQ(ZQText::ToStdString(FString::Join(Labels, TEXT(" "))),
		"Graphics:graphics Display:display Audio:audio Controls:controls Accessibility:accessibility");

	struct FCase
	{
		bool bCanContinue;
		bool bStandalone;
		bool bDesktop;
		const char* Main;
		const char* Pause;
	};
	// Each fact has its own effect. can_continue puts main.continue first, standalone decides
	// between pause.main_menu and pause.leave_game, and desktop adds the quit item to both menus.
	// The last row has all three off and keeps only what depends on none of them.
	const FCase Cases[] = {
		{false, true, true, "main.play main.settings main.quit", "pause.resume pause.settings pause.main_menu pause.quit"},
		{true, true, true, "main.continue main.play main.settings main.quit", "pause.resume pause.settings pause.main_menu pause.quit"},
		{false, false, true, "main.play main.settings main.quit", "pause.resume pause.settings pause.leave_game pause.quit"},
		{false, false, false, "main.play main.settings", "pause.resume pause.settings pause.leave_game"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "continue " << Case.bCanContinue << ", standalone " << Case.bStandalone << ", desktop " << Case.bDesktop);
		// All three facts are set in each case, so nothing carries over from the previous one. The
		// menus are read again from the same runtime, without a recompile, so visibility has to
		// follow the facts as they change.
		Runtime.SetFactValue(TEXT("game.can_continue"), zq::Value::FromBool(Case.bCanContinue));
		Runtime.SetFactValue(TEXT("net.standalone"), zq::Value::FromBool(Case.bStandalone));
		Runtime.SetFactValue(TEXT("platform.desktop"), zq::Value::FromBool(Case.bDesktop));
		EXPECT_EQ(VisibleItems(Runtime, "main"), Case.Main);
		EXPECT_EQ(VisibleItems(Runtime, "pause"), Case.Pause);
	}
}

TEST_F(FTavroShippedRecipeTest, TheDemosInputAssetsLoadAndItsControlsPageListsJumpAndInteractWithTheirKeys)
{
	UseDemoProject();
	StartGame(1);

	struct FMapping
	{
		const TCHAR* Action;
		TArray<FKey> Keys;
	};
	// Array comparison respects order, so the keys stand in the order of the context's rows: W, S,
	// D, A and then the left stick for IA_Move.
	const FMapping Mappings[] = {
		{TEXT("IA_Move"), {EKeys::W, EKeys::S, EKeys::D, EKeys::A, EKeys::Gamepad_Left2D}},
		{TEXT("IA_Look"), {EKeys::Mouse2D, EKeys::Gamepad_Right2D}},
		{TEXT("IA_Jump"), {EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom}},
		{TEXT("IA_Interact"), {EKeys::F, EKeys::Gamepad_FaceButton_Left}},
	};
	const UInputMappingContext* Context = LoadObject<UInputMappingContext>(nullptr, TEXT("/Game/Input/IMC_Default.IMC_Default"));
	ASSERT_NE(Context, nullptr);
	for (const FMapping& Mapping : Mappings)
	{
		SCOPED_TRACE(ZQText::ToStdString(Mapping.Action));
		// An object path repeats the asset's name after the dot: IA_Jump becomes
		// /Game/Input/IA_Jump.IA_Jump.
		const FString Path = FString(TEXT("/Game/Input/")) + Mapping.Action + TEXT(".") + Mapping.Action;
		const UInputAction* Action = LoadObject<UInputAction>(nullptr, *Path);
		ASSERT_NE(Action, nullptr);
		TArray<FKey> Keys;
		for (const FEnhancedActionKeyMapping& Row : Context->GetMappings())
		{
			// Compares pointers, so the context's rows must refer to the very object that loading
			// the action by its path returns. A second copy of the action would leave Keys empty.
			if (Row.Action == Action)
			{
				Keys.Add(Row.Key);
			}
		}
		EXPECT_EQ(Keys, Mapping.Keys);
	}
	// Checked after the context and all four actions have been loaded, so a line skipped while
	// reading any of them is already in the log.
	EXPECT_EQ(CountLogLinesContaining(TEXT("the line is skipped")), 0) << ZQText::ToStdString(DescribeLog());

	FZQRuntime& Runtime = RequireEngineRuntime();
	ASSERT_EQ(Diagnostics(Runtime), "");
	const FZQPageView Controls = Runtime.BuildPageView(TEXT("controls"), GetLocalPlayer(0));
	EXPECT_TRUE(Controls.bBindings);
	EXPECT_EQ(Controls.Slots, 2);
	TArray<FString> Rows;
	for (const FZQSectionView& Section : Controls.Sections)
	{
		for (const FZQSettingView& Row : Section.Rows)
		{
			const FString Label = Row.Label.ToString();
			// Other rows on the page are passed over, so the comparison below depends only on
			// these two actions.
			if (Label == TEXT("Jump") || Label == TEXT("Interact"))
			{
				TArray<FString> Keys;
				for (const FKey& Key : Row.Keys)
				{
					// An invalid key is a free slot. Jump on device 0 has the space bar and one
					// free slot, which reads "SpaceBar,-"; its row for device 1 holds a single key
					// and no free slot.
					Keys.Add(Key.IsValid() ? Key.ToString() : TEXT("-"));
				}
				Rows.Add(Label + TEXT(" ") + FString::FromInt(Row.Device) + TEXT(" ") + FString::Join(Keys, TEXT(",")));
			}
		}
	}
	EXPECT_EQ(ZQText::ToStdString(FString::Join(Rows, TEXT("; "))), "Jump 0 SpaceBar,-; Interact 0 F,-; Jump 1 Gamepad_FaceButton_Bottom; Interact 1 Gamepad_FaceButton_Left");
}
