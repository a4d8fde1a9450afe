// The layers text: its sources, one layer per document with loading content, translated tips and
// level titles, absolute image paths, and imports read only inside the read roots.
#include "Flow/ZQLoadingExportLayers.h"
#include "Internationalization/Internationalization.h"
#include "RecipeFolderFixture.h"
#include "StandIn/ObjectStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsRecipe.h"
#include "UObject/SoftObjectPtr.h"
#include "ZQText.h"

class FLoadingLayersTest : public FTavroRecipeFolderTest
{
protected:
	void TearDown() override
	{
		// The German test changes the language of the whole process, so English is restored before
		// the base class takes its folders down.
		FInternationalization::Get().SetCurrentLanguage(TEXT("en"));
		FTavroRecipeFolderTest::TearDown();
	}

	// The layers text with the world's root folder written "<root>/".
	FString Layers(FZQRuntime& Runtime) const
	{
		// Sources are collected anew on each call. The text carries absolute paths, so the root
		// folder is replaced by a fixed mark to let the expected texts be written out; the mark
		// ends in a slash because the replaced folder path does.
		FString Text = ZQBridge::WriteLoadingLayers(Runtime, ZQBridge::CollectLayerSources(Runtime));
		Text.ReplaceInline(*GetRootDir(), TEXT("<root>/"), ESearchCase::CaseSensitive);
		return Text;
	}

	// Makes a recipe asset available at Path and lists it in the project settings. The strings are
	// captured by value, so the factory may build the recipe after the caller's temporaries are
	// gone.
	static void AddRecipeAsset(const TCHAR* Path, const FString& SourceFile, const FString& Text)
	{
		StandIn::RegisterAsset(Path, [SourceFile, Text](UPackage* Package, FName Name) -> UObject* {
			UTavroSettingsRecipe* Recipe = NewObject<UTavroSettingsRecipe>(reinterpret_cast<UObject*>(Package), Name, RF_Public | RF_Standalone);
			Recipe->SourceFile = SourceFile;
			Recipe->Text = Text;
			return Recipe;
		});
		// The soft pointer is made from the path alone, so listing the asset does not load it
		// here.
		ProjectSettings().Recipes.Add(TSoftObjectPtr<UTavroSettingsRecipe>(FSoftObjectPath(Path)));
	}
};

TEST_F(FLoadingLayersTest, WithoutLoadingContentTheTextIsTheHeaderAlone)
{
	WriteFile(ResourcesDir() + TEXT("catalog/a.zqset"), "zqset 1\npage p \"P\" {\n}\n");
	// This document does have a loading block, but music, an image with two arguments and a string
	// named title are none of them exported. With nothing left to write it gets no layer at all,
	// not an empty one.
	WriteFile(ResourcesDir() + TEXT("catalog/b.zqset"), "zqset 1\nloading {\n  music \"only\"\n  image \"a\" \"b\"\n}\nstrings {\n  title \"T\"\n}\n");
	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
	EXPECT_FSTREQ(Layers(*Runtime), TEXT("zqset 1\n"));
}

TEST_F(FLoadingLayersTest, LayersCarryTheLoadingStatementsOfEachDocument)
{
	// Mixes statements that are kept with ones that are dropped: the two-argument tip, the empty
	// tip, music, other_key and the two-valued level_bad are missing from the expected text. The
	// hold loses its block and min_time its trailing comment. The relative image resolves against
	// the layer's root and not against catalog, giving TavroSettings/images/a.png, while the /Game
	// path stays as it is.
	WriteFile(ResourcesDir() + TEXT("catalog/a.zqset"),
		"zqset 1\n"
		"loading {\n"
		"  image \"images/a.png\"\n"
		"  image \"/Game/Loading/Title\"\n"
		"  tip \"First tip\"\n"
		"  tip \"Two\" \"args\"\n"
		"  tip \"\"\n"
		"  hold until_ready {\n    x 1\n  }\n"
		"  min_time 2s // kept short\n"
		"  music \"x\"\n"
		"}\n"
		"page p \"P\" {\n}\n"
		"loading {\n  tip \"Second tip\"\n  max_time 10\n}\n"
		"strings {\n  level_arena \"Arena\"\n  loading_title \"Loading\"\n  other_key \"Other\"\n  level_bad \"A\" \"B\"\n}\n");
	// The namespace decides which translations apply. This level_arena has an entry under Game and
	// becomes "Die Arena"; the same key in a.zqset belongs to TavroSettings, has no entry there
	// and stays "Arena". Tips count from 0, so loading.tip.1 is "World", while "Hello" has no
	// translation and keeps its own text.
	WriteFile(ProjectRecipeDir() + TEXT("p.zqset"),
		"zqset 1\nnamespace \"Game\"\nloading {\n  tip \"Hello\"\n  tip \"World\"\n  image \"pics/p.png\"\n}\nstrings {\n  level_arena \"Arena\"\n}\n");
	// A recipe in a subfolder that nothing imports: the expected text has no layer for it.
	WriteFile(ProjectRecipeDir() + TEXT("sub/deep.zqset"), "zqset 1\nloading {\n  tip \"deep\"\n}\n");
	WriteFile(ProjectRecipeDir() + TEXT("loc/de.po"),
		"msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\n"
		"msgctxt \"Game:ui.level_arena\"\nmsgid \"Arena\"\nmsgstr \"Die Arena\"\n\n"
		"msgctxt \"Game:loading.tip.1\"\nmsgid \"World\"\nmsgstr \"Welt\"\n\n"
		// The second block's tip is the document's second: tips of other shapes take no number.
		"msgctxt \"TavroSettings:loading.tip.1\"\nmsgid \"Second tip\"\nmsgstr \"Zweiter Tipp\"\n");
	FInternationalization::Get().SetCurrentLanguage(TEXT("de"));
	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();

	const FString Plugin = TEXT("<root>/Plugin/TavroSettings/Resources/TavroSettings");
	// The last character, the folder's closing slash, is cut off because the expected texts below
	// add their own before each file name.
	const FString ProjectFolder = TEXT("<root>/") + Relative(ProjectRecipeDir()).LeftChop(1);
	// The plugin's layer stands before the project's, the two loading blocks of one document stay
	// separate, and statements keep their order within a block.
	EXPECT_FSTREQ(Layers(*Runtime),
		TEXT("zqset 1\n")
		TEXT("layer \"") + Plugin + TEXT("/catalog/a.zqset\" root \"") + Plugin + TEXT("\" namespace \"TavroSettings\" {\n")
		TEXT("    loading {\n")
		TEXT("        image \"") + Plugin + TEXT("/images/a.png\"\n")
		TEXT("        image \"/Game/Loading/Title\"\n")
		TEXT("        tip \"First tip\"\n")
		TEXT("        hold until_ready\n")
		TEXT("        min_time 2s\n")
		TEXT("    }\n")
		TEXT("    loading {\n")
		TEXT("        tip \"Zweiter Tipp\"\n")
		TEXT("        max_time 10\n")
		TEXT("    }\n")
		TEXT("    strings {\n")
		TEXT("        level_arena \"Arena\"\n")
		TEXT("        loading_title \"Loading\"\n")
		TEXT("    }\n")
		TEXT("}\n")
		TEXT("layer \"") + ProjectFolder + TEXT("/p.zqset\" root \"") + ProjectFolder + TEXT("\" namespace \"Game\" {\n")
		TEXT("    loading {\n")
		TEXT("        tip \"Hello\"\n")
		TEXT("        tip \"Welt\"\n")
		TEXT("        image \"") + ProjectFolder + TEXT("/pics/p.png\"\n")
		TEXT("    }\n")
		TEXT("    strings {\n")
		TEXT("        level_arena \"Die Arena\"\n")
		TEXT("    }\n")
		TEXT("}\n"));
}

TEST_F(FLoadingLayersTest, RecipeAssetsAreSourcesOnceAndBrokenRecipesStillYieldTheirStatements)
{
	WriteFile(ProjectRecipeDir() + TEXT("menu.zqset"), "zqset 1\nloading {\n  tip \"from the file\"\n}\n");
	// This asset names menu.zqset as its source file, so it and the file on disk are one document.
	// The file's text is the one used: "asset copy" must not appear, nor a second layer.
	AddRecipeAsset(TEXT("/Game/Recipes/Copy.Copy"), TEXT("Config/TavroSettings/menu.zqset"), TEXT("zqset 1\nloading {\n  tip \"asset copy\"\n}\n"));
	// With no source file the layer is named by its asset path, yet its root is the project's
	// recipe folder, so plain.png becomes a path in that folder. The malformed setting after the
	// loading block must not cost the document its image.
	AddRecipeAsset(TEXT("/Game/Recipes/Plain.Plain"), FString(), TEXT("zqset 1\nloading {\n  image \"plain.png\"\n}\nsetting ??? {\n"));
	// An empty reference and, on the next line, a path with no asset registered for it: neither
	// adds a layer or stops the other sources from being read.
	ProjectSettings().Recipes.Add(TSoftObjectPtr<UTavroSettingsRecipe>());
	ProjectSettings().Recipes.Add(TSoftObjectPtr<UTavroSettingsRecipe>(FSoftObjectPath(TEXT("/Game/Recipes/Missing.Missing"))));
	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();

	const FString ProjectFolder = TEXT("<root>/") + Relative(ProjectRecipeDir()).LeftChop(1);
	EXPECT_FSTREQ(Layers(*Runtime),
		TEXT("zqset 1\n")
		TEXT("layer \"") + ProjectFolder + TEXT("/menu.zqset\" root \"") + ProjectFolder + TEXT("\" namespace \"TavroSettings\" {\n")
		TEXT("    loading {\n        tip \"from the file\"\n    }\n}\n")
		TEXT("layer \"/Game/Recipes/Plain.Plain\" root \"") + ProjectFolder + TEXT("\" namespace \"TavroSettings\" {\n")
		TEXT("    loading {\n        image \"") + ProjectFolder + TEXT("/plain.png\"\n    }\n}\n"));
}

TEST_F(FLoadingLayersTest, ImportsAreReadOnlyInsideTheReadRoots)
{
	// The same text goes to both forbidden places, so a single import that got through would show
	// as an EVIL tip in the result.
	const std::string Evil = "zqset 1\nloading {\n  tip \"EVIL\"\n}\n";
	// Being inside the project is not enough: Saved lies outside the read roots, and its import
	// must be left out like the one from outside the project.
	WriteFile(GetProjectDir() + TEXT("Saved/evil.zqset"), Evil);
	WriteFile(GetRootDir() + TEXT("Outside/evil.zqset"), Evil);
	WriteFile(ProjectRecipeDir() + TEXT("lib/in.zqset"), "zqset 1\nloading {\n  tip \"inside\"\n}\n");
	// An absolute path to the outside file, so a check that only looked for ".." in imports would
	// not pass this test.
	const std::string Outside = ZQText::ToStdString(GetRootDir() + TEXT("Outside/evil.zqset"));
	// The relative imports climb two folders to the project and three to the root above it. The
	// permitted import comes after the refused ones, so a refusal must not end the reading of the
	// document.
	WriteFile(ProjectRecipeDir() + TEXT("main.zqset"),
		"zqset 1\n"
		"import \"../../Saved/evil.zqset\"\n"
		"import \"../../../Outside/evil.zqset\"\n"
		"import \"" + Outside + "\"\n"
		"import \"lib/in.zqset\"\n"
		"loading {\n  tip \"main\"\n}\n");
	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();

	const FString ProjectFolder = TEXT("<root>/") + Relative(ProjectRecipeDir()).LeftChop(1);
	// The imported document comes before the one that imports it, and its root is its own folder,
	// lib, not the recipe folder of main.zqset.
	EXPECT_FSTREQ(Layers(*Runtime),
		TEXT("zqset 1\n")
		TEXT("layer \"") + ProjectFolder + TEXT("/lib/in.zqset\" root \"") + ProjectFolder + TEXT("/lib\" namespace \"TavroSettings\" {\n")
		TEXT("    loading {\n        tip \"inside\"\n    }\n}\n")
		TEXT("layer \"") + ProjectFolder + TEXT("/main.zqset\" root \"") + ProjectFolder + TEXT("\" namespace \"TavroSettings\" {\n")
		TEXT("    loading {\n        tip \"main\"\n    }\n}\n"));
}
