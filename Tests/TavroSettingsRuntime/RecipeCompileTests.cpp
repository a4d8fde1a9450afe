// Compiling the runtime's recipes through the process-wide cache, and reloading them: what is
// compiled again, what is reported, and which values survive.
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "RecipeFolderFixture.h"
#include "Recipes/ZQRecipeCache.h"
#include "Runtime/ZQEngineRuntime.h"
#include "StandIn/PluginStandIn.h"
#include "TavroSettingsSubsystem.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// One page with three settings, addressed as page and setting, such as "g.level". dx12 applies
	// at restart, and gamma has no default of its own, so that a default from the engine can be
	// told apart.
	const char* const SettingsRecipe = R"(zqset 1
page g "Graphics" {
  slider level "Level" {
    range 0 .. 10
    step 1
    default 1
  }
  toggle dx12 "DirectX 12" {
    default false
    apply restart
  }
  slider gamma "Gamma" {
    range 0 .. 5
    step 0.5
  }
}
)";

	FString Summary(int32 Pages, int32 Settings, int32 Errors)
	{
		// Has to match the log line word for word. Providers, themes and warnings are fixed at 0,
		// so it fits only recipes that have none.
		return FString::Printf(TEXT("%d pages, %d settings, 0 providers, 0 themes compiled (%d errors, 0 warnings)."), Pages, Settings, Errors);
	}
}

class FTavroRecipeCompileTest : public FTavroRecipeFolderTest
{
};

TEST_F(FTavroRecipeCompileTest, TheSummaryComesOnlyWithANewCompileAndDiagnosticsEveryTime)
{
	// The bogus line is an error, but the page before it still compiles: one page, one error.
	WriteFile(ProjectRecipeDir() + TEXT("a.zqset"), "zqset 1\npage p \"P\" { }\nbogus\n");
	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
	ASSERT_TRUE(Runtime->GetRecipes().GetCompiledRecipes().IsValid());
	// Making the runtime has already compiled the folder, so the summary is there before any call
	// to CompileRecipes.
	EXPECT_EQ(CountLogLines(Summary(1, 0, 1)), 1) << ZQText::ToStdString(DescribeLog());

	struct FStep
	{
		const char* Name;
		const char* NewText; // null: the file stays
		int32 NewCompiles;
		int32 Summaries;
		int32 DiagnosticLines;
	};
	// An unchanged folder is served from the cache: no compile and no summary, but the error is
	// reported again. Only the new text counts as a compile.
	const FStep Steps[] = {
		{"nothing changed", nullptr, 0, 0, 1},
		{"nothing changed again", nullptr, 0, 0, 1},
		{"a new text", "zqset 1\npage p \"P\" { }\npage q \"Q\" { }\nbogus\n", 1, 1, 1},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		if (Step.NewText)
		{
			WriteFile(ProjectRecipeDir() + TEXT("a.zqset"), Step.NewText);
		}
		ClearLog();
		// The cache and its counter are shared by the whole process, so earlier tests count too
		// and only the difference means anything.
		const int32 CompilesBefore = FZQRecipeCache::Get().FullCompileCount;
		const uint32 RevisionBefore = Runtime->GetRecipeRevision();
		Runtime->CompileRecipes(false);
		EXPECT_EQ(FZQRecipeCache::Get().FullCompileCount - CompilesBefore, Step.NewCompiles);
		EXPECT_EQ(CountLogLinesContaining(TEXT(" compiled (")), Step.Summaries);
		EXPECT_EQ(CountLogLinesContaining(TEXT("a.zqset:")), Step.DiagnosticLines) << ZQText::ToStdString(DescribeLog());
		// The revision moves on by one even when the cached set is used again.
		EXPECT_EQ(Runtime->GetRecipeRevision(), RevisionBefore + 1);
	}
	EXPECT_EQ(Runtime->GetModel().pages.size(), 2u);
}

TEST_F(FTavroRecipeCompileTest, TheSeventhDistinctCompileEvictsTheLeastRecentlyUsedSet)
{
	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
	TArray<uint64> Keys;
	for (int32 Index = 0; Index < 7; ++Index)
	{
		WriteFile(ProjectRecipeDir() + TEXT("a.zqset"), "zqset 1\npage p" + std::to_string(Index) + " \"P\" { }\n");
		Runtime->CompileRecipes(false);
		Keys.Add(Runtime->GetRecipes().GetCompiledRecipes()->Key);
	}
	const FZQRecipeCache::FSets& Sets = FZQRecipeCache::Get().FullSets;
	// Checked before the loop indexes the sets; seven compiles have left six.
	ASSERT_EQ(Sets.Num(), 6);
	// Most recently used first.
	for (int32 Index = 0; Index < 6; ++Index)
	{
		// Newest first: Sets[0] has Keys[6] and Sets[5] has Keys[1]. Keys[0], the oldest, is gone.
		EXPECT_EQ(Sets[Index]->Key, Keys[6 - Index]);
	}

	// The first text compiles again; the second, still cached, moves to the front.
	const int32 CompilesBefore = FZQRecipeCache::Get().FullCompileCount;
	// Writing the p1 text again gives the same key as before, so the set is found at the end of
	// the list, where the next new compile would have evicted it.
	WriteFile(ProjectRecipeDir() + TEXT("a.zqset"), "zqset 1\npage p1 \"P\" { }\n");
	Runtime->CompileRecipes(false);
	EXPECT_EQ(FZQRecipeCache::Get().FullCompileCount, CompilesBefore);
	EXPECT_EQ(Sets[0]->Key, Keys[1]);
	// The p0 set was evicted, so the same text has to be compiled once more.
	WriteFile(ProjectRecipeDir() + TEXT("a.zqset"), "zqset 1\npage p0 \"P\" { }\n");
	Runtime->CompileRecipes(false);
	EXPECT_EQ(FZQRecipeCache::Get().FullCompileCount, CompilesBefore + 1);
}

TEST_F(FTavroRecipeCompileTest, AChangedImportedFileMakesTheSetStaleAndCompilesAnew)
{
	WriteFile(ProjectRecipeDir() + TEXT("a.zqset"), "zqset 1\nimport \"lib/b.zqset\"\n");
	struct FStep
	{
		const char* Name;
		const char* ImportedText; // null: the imported file is gone; empty: it stays as it is
		int32 NewCompiles;
		size_t Pages;
	};
	// A missing import is a state of its own: losing the file compiles once and leaves no pages,
	// and while it stays away the cache serves that result. When the file returns with its first
	// text, it is compiled again rather than taken from the first step's set.
	const FStep Steps[] = {
		{"first compile", "zqset 1\npage p \"P\" { }\n", 1, 1},
		{"unchanged", "", 0, 1},
		{"the imported file grows", "zqset 1\npage p \"P\" { }\npage q \"Q\" { }\n", 1, 2},
		{"the imported file is gone", nullptr, 1, 0},
		{"still gone", nullptr, 0, 0},
		{"it is back", "zqset 1\npage p \"P\" { }\n", 1, 1},
	};
	const FString Imported = ProjectRecipeDir() + TEXT("lib/b.zqset");
	TSharedPtr<FZQRuntime> Runtime;
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		if (Step.ImportedText && *Step.ImportedText)
		{
			WriteFile(Imported, Step.ImportedText);
		}
		else if (!Step.ImportedText)
		{
			IFileManager::Get().Delete(*Imported);
		}
		const int32 CompilesBefore = FZQRecipeCache::Get().FullCompileCount;
		// The runtime is made inside the first step, after the imported file is written and the
		// counter read, so its initial compile is the one counted there.
		if (!Runtime)
		{
			Runtime = MakeFolderRuntime();
		}
		else
		{
			Runtime->CompileRecipes(false);
		}
		EXPECT_EQ(FZQRecipeCache::Get().FullCompileCount - CompilesBefore, Step.NewCompiles);
		EXPECT_EQ(Runtime->GetModel().pages.size(), Step.Pages);
	}
}

TEST_F(FTavroRecipeCompileTest, AReloadKeepsSavedValuesEngineDefaultsAndRestartFlags)
{
	WriteFile(ProjectRecipeDir() + TEXT("a.zqset"), SettingsRecipe);
	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
	ASSERT_NE(Runtime->GetModel().FindSetting("g.level"), nullptr);
	// The default is given to both the runtime and its store. As the recipe has none for gamma,
	// the 3 expected after the reload can come only from here.
	Runtime->RecordEngineDefault("g.gamma", zq::Value::FromNumber(3));
	Runtime->GetSharedStore()->SetEngineDefault("g.gamma", zq::Value::FromNumber(3));
	Runtime->GetSharedStore()->ChangeValue("g.level", zq::Value::FromNumber(7), nullptr);
	Runtime->GetSharedStore()->ChangeValue("g.dx12", zq::Value::FromBool(true), nullptr);

	TArray<FString> Events;
	Runtime->OnRecipesReloaded().AddLambda([&Events] { Events.Add(TEXT("recipes reloaded")); });
	Runtime->OnValuesChanged().AddLambda([&Events] { Events.Add(TEXT("values changed")); });
	// A new file: the reload compiles a new set.
	WriteFile(ProjectRecipeDir() + TEXT("b.zqset"), "zqset 1\npage h \"H\" { }\n");
	ClearLog();
	Runtime->ReloadRecipes();

	// The order matters to listeners: the new recipes are announced before the values.
	EXPECT_EQ(Events, TArray<FString>({TEXT("recipes reloaded"), TEXT("values changed")}));
	EXPECT_EQ(CountLogLines(TEXT("Recipes reloaded.")), 1);
	// Pages g and h, the three settings of g, and no errors.
	EXPECT_EQ(CountLogLines(Summary(2, 3, 0)), 1) << ZQText::ToStdString(DescribeLog());
	struct FCase
	{
		const char* Id;
		const char* Value;
		bool bRestart;
	};
	// 7 and true differ from the recipe's defaults, 1 and false, so they show that changed values
	// survive. The restart flag stays with dx12, whose recipe asks for a restart; level was
	// changed too but needs none.
	const FCase Cases[] = {
		{"g.level", "7", false},
		{"g.dx12", "true", true},
		{"g.gamma", "3", false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Id);
		const zq::StoreEntry* Entry = Runtime->GetSharedStore()->FindEntry(Case.Id);
		ASSERT_NE(Entry, nullptr);
		EXPECT_EQ(Entry->Current.ToText(), Case.Value);
		EXPECT_EQ(Entry->bRestartRequired, Case.bRestart);
	}
}

TEST_F(FTavroRecipeCompileTest, ReloadingThroughTheLibraryNeedsTheEngineRuntime)
{
	// Before a game has started there is no engine runtime to reload, and the call reports that by
	// returning false.
	EXPECT_FALSE(ZQReloadRecipes());
	StartGame();
	ClearLog();
	EXPECT_TRUE(ZQReloadRecipes());
	EXPECT_EQ(CountLogLines(TEXT("Recipes reloaded.")), 1);
	StopGame();
}

TEST_F(FTavroRecipeCompileTest, BrokenRecipesLeaveTheRuntimeStartingWithWhatCompiled)
{
	struct FCase
	{
		const char* Name;
		bool bPlugin;
		const char* Broken;
	};
	const FCase Cases[] = {
		{"a recipe with errors", true, "zqset 1\npage broken {\n"},
		{"an import outside the recipe folders", true, "zqset 1\nimport \"../../Saved/x.zqset\"\n"},
		{"no plugin folder", false, ""},
	};
	// The case without the plugin folder comes last, because the plugin is removed and not put
	// back.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		if (!Case.bPlugin)
		{
			StandIn::RemovePlugin(TEXT("TavroSettings"));
		}
		WriteFile(ProjectRecipeDir() + TEXT("a.zqset"), SettingsRecipe);
		WriteFile(ProjectRecipeDir() + TEXT("b.zqset"), Case.Broken);
		ClearLog();
		const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
		Runtime->Start();
		EXPECT_TRUE(Runtime->IsStarted());
		// a.zqset is sound in each case, so its settings have to be there whatever is wrong beside
		// it.
		EXPECT_NE(Runtime->GetModel().FindSetting("g.level"), nullptr);
		EXPECT_EQ(CountLogLines(TEXT("The TavroSettings plugin folder was not found: the shipped recipes are not loaded.")), Case.bPlugin ? 0 : 1);
		EXPECT_EQ(Runtime->GetCompilation().diagnostics.ErrorCount() > 0, *Case.Broken != 0);
		// Each case makes and starts its own runtime, so each is shut down before the next one
		// begins.
		Runtime->Shutdown();
	}
}
