// Where the runtime's recipes come from: the folders and their order, the process-wide file
// cache, byte-order marks, recipe assets, and the folders an import may read.
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "RecipeFolderFixture.h"
#include "Recipes/ZQRecipeSources.h"
#include "StandIn/ObjectStandIn.h"
#include "StandIn/PluginStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsRecipe.h"
#include "ZQText.h"

// Writes recipe files and assets into a scratch world and checks which sources come back, in which
// order and with which text. Some tests ask a runtime from MakeFolderRuntime through
// CollectRecipeSources, others call the file cache directly through Scan or ScanFolder. Describe
// flattens the sources into "name=text" lines, so one array comparison covers names, texts and
// order together. The cache is one object for the whole process, so what it remembers from one
// scan affects the next, and several tests depend on exactly that. The last test compiles a recipe
// with an import and compares the diagnostics instead.
class FTavroRecipeSourcesTest : public FTavroRecipeFolderTest
{
protected:
	// "name=text" per source, names relative to the world's root.
	TArray<FString> Describe(const FZQRecipeSources& Sources) const
	{
		TArray<FString> Lines;
		for (const TTuple<FString, FString>& Source : Sources)
		{
			// The project recipe's text is the writer's, whose own tests read it.
			const bool bProjectRecipe = Source.Get<0>() == TEXT("[Project Settings]");
			Lines.Add(bProjectRecipe ? Source.Get<0>() : Relative(Source.Get<0>()) + TEXT("=") + Source.Get<1>());
		}
		return Lines;
	}

	TArray<FString> Scan(const FString& Folder) const
	{
		FZQRecipeSources Sources;
		// The extension is passed without its dot. The list is new for each call, so the result
		// holds this scan's sources alone, while the cache behind it keeps its entries between
		// calls.
		FZQRecipeFileCache::Get().ScanFolder(Folder, TEXT("zqset"), Sources);
		return Describe(Sources);
	}

	void WriteEveryFolder()
	{
		// Each file holds its own short name as text, so an expected line shows that the text came
		// from the right file. Writing b before A keeps creation order from passing for name
		// order.
		WriteFile(ResourcesDir() + TEXT("catalog/b.zqset"), "b");
		WriteFile(ResourcesDir() + TEXT("catalog/A.zqset"), "A");
		// This file and notes.txt appear in no expected list: a folder's scan does not descend
		// into subfolders and takes only files with the recipe extension.
		WriteFile(ResourcesDir() + TEXT("catalog/sub/c.zqset"), "c");
		WriteFile(ResourcesDir() + TEXT("catalog/notes.txt"), "n");
		WriteFile(ResourcesDir() + TEXT("providers/unreal/p.zqset"), "p");
		WriteFile(ResourcesDir() + TEXT("themes/t.zqset"), "t");
		WriteFile(ProjectRecipeDir() + TEXT("x.zqset"), "x");
		WriteFile(HostDir() + TEXT("h.zqset"), "h");
	}
};

TEST_F(FTavroRecipeSourcesTest, SourcesComeInTheirFoldersOrderEachFolderFlatInNameOrderIgnoringCase)
{
	WriteEveryFolder();
	const FString Plugin = TEXT("Plugin/TavroSettings/Resources/TavroSettings/");
	const FString Project = Relative(ProjectRecipeDir());
	struct FCase
	{
		const char* Name;
		bool bHostFolder;
		bool bIgnoreProject;
		bool bPlugin;
		TArray<FString> Expected;
	};
	// The order of the cases matters: those that need the plugin must stand before the first that
	// removes it. "[Project Settings]" goes away together with the project's folder when the
	// project is ignored, while the host folder stays.
	const FCase Cases[] = {
		{"every folder", true, false, true,
			{Plugin + TEXT("catalog/A.zqset=A"), Plugin + TEXT("catalog/b.zqset=b"), Plugin + TEXT("providers/unreal/p.zqset=p"),
				Plugin + TEXT("themes/t.zqset=t"), TEXT("[Project Settings]"), Project + TEXT("x.zqset=x"), TEXT("Host/h.zqset=h")}},
		{"without a host folder", false, false, true,
			{Plugin + TEXT("catalog/A.zqset=A"), Plugin + TEXT("catalog/b.zqset=b"), Plugin + TEXT("providers/unreal/p.zqset=p"),
				Plugin + TEXT("themes/t.zqset=t"), TEXT("[Project Settings]"), Project + TEXT("x.zqset=x")}},
		{"ignoring the project", true, true, true,
			{Plugin + TEXT("catalog/A.zqset=A"), Plugin + TEXT("catalog/b.zqset=b"), Plugin + TEXT("providers/unreal/p.zqset=p"),
				Plugin + TEXT("themes/t.zqset=t"), TEXT("Host/h.zqset=h")}},
		{"without the plugin", false, false, false, {TEXT("[Project Settings]"), Project + TEXT("x.zqset=x")}},
		{"without the plugin, ignoring the project", false, true, false, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		if (!Case.bPlugin)
		{
			// Nothing in the loop registers the plugin again, so the removal also holds for the
			// cases after this one.
			StandIn::RemovePlugin(TEXT("TavroSettings"));
		}
		const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime(Case.bHostFolder, Case.bIgnoreProject);
		FZQRecipeSources Sources;
		Runtime->CollectRecipeSources(Sources);
		EXPECT_EQ(Describe(Sources), Case.Expected);
	}
}

TEST_F(FTavroRecipeSourcesTest, AFileIsReadAgainOnlyWhenItsSizeOrTimeChanged)
{
	const FString Folder = ProjectRecipeDir();
	const FString Path = Folder + TEXT("a.zqset");
	WriteFile(Path, "zqset 1");
	ASSERT_EQ(Scan(Folder), TArray<FString>({Relative(Path) + TEXT("=zqset 1")}));
	// Base for the time shifts below. Each step sets the time from this moment, not from the step
	// before.
	const FDateTime Written = IFileManager::Get().GetTimeStamp(*Path);

	struct FStep
	{
		const char* Name;
		const char* NewText; // null leaves the file as it is
		int32 TimeShiftSeconds; // against the first write
		const TCHAR* Expected;
	};
	// The steps build on each other. "zqset 2" has the same 7 bytes and the restored time, so the
	// cache still answers "zqset 1". Moving the time by 5 seconds then brings out "zqset 2".
	// "zqset 33" keeps that time but has 8 bytes, so the size alone causes the new read.
	const FStep Steps[] = {
		{"unchanged", nullptr, 0, TEXT("zqset 1")},
		{"new text, same size and time", "zqset 2", 0, TEXT("zqset 1")},
		{"touched", nullptr, 5, TEXT("zqset 2")},
		{"new size, same time", "zqset 33", 5, TEXT("zqset 33")},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		if (Step.NewText)
		{
			WriteFile(Path, Step.NewText);
		}
		// This must follow the write, which leaves a new time on the file. Without the reset, the
		// steps that keep the time would change it too and would no longer test the size by
		// itself.
		IFileManager::Get().SetTimeStamp(*Path, Written + FTimespan::FromSeconds(Step.TimeShiftSeconds));
		EXPECT_EQ(Scan(Folder), TArray<FString>({Relative(Path) + TEXT("=") + Step.Expected}));
	}

	IFileManager::Get().Delete(*Path);
	EXPECT_EQ(Scan(Folder), TArray<FString>());
	// The path is the cache's key, so a scan that no longer finds the file must also drop its
	// entry, not just leave it out of the result.
	EXPECT_FALSE(FZQRecipeFileCache::Get().Entries.Contains(Path));
}

TEST_F(FTavroRecipeSourcesTest, AScanForgetsOnlyTheGoneFilesOfItsOwnFolder)
{
	const FString Folder = ProjectRecipeDir();
	for (const TCHAR* Name : {TEXT("a.zqset"), TEXT("gone.zqset"), TEXT("sub/s.zqset")})
	{
		WriteFile(Folder + Name, "zqset 1");
	}
	Scan(Folder);
	// The first scan does not reach into the subfolder, so this second one is needed to put
	// s.zqset into the cache before both files are deleted.
	Scan(Folder + TEXT("sub"));
	IFileManager::Get().Delete(*(Folder + TEXT("gone.zqset")));
	IFileManager::Get().Delete(*(Folder + TEXT("sub/s.zqset")));
	// Only the parent is scanned again. Its path is also the beginning of the subfolder's paths,
	// so forgetting by path prefix alone would wrongly drop sub/s.zqset as well.
	Scan(Folder);
	const TMap<FString, FZQRecipeFileCache::FEntry>& Entries = FZQRecipeFileCache::Get().Entries;
	EXPECT_TRUE(Entries.Contains(Folder + TEXT("a.zqset")));
	EXPECT_FALSE(Entries.Contains(Folder + TEXT("gone.zqset")));
	// The subfolder's entry waits for a scan of the subfolder.
	EXPECT_TRUE(Entries.Contains(Folder + TEXT("sub/s.zqset")));
}

TEST_F(FTavroRecipeSourcesTest, AByteOrderMarkIsDroppedFromFilesOfMoreThanTwoBytes)
{
	struct FCase
	{
		const char* Name;
		std::string Bytes;
		const TCHAR* Text;
	};
	const FCase Cases[] = {
		{"mark and text", "\xEF\xBB\xBFzqset 1", TEXT("zqset 1")},
		{"the mark alone", "\xEF\xBB\xBF", TEXT("")},
		{"empty", "", TEXT("")},
		{"no mark", "zqset 1", TEXT("zqset 1")},
	};
	int32 Index = 0;
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A folder for each case means that a scan finds exactly one file, under a path the cache
		// has not seen in an earlier case.
		const FString Folder = ProjectRecipeDir() + FString::Printf(TEXT("case%d"), Index++);
		WriteFile(Folder + TEXT("/r.zqset"), Case.Bytes);
		FZQRecipeSources Sources;
		FZQRecipeFileCache::Get().ScanFolder(Folder, TEXT("zqset"), Sources);
		// An empty file, or one with nothing but the mark, still counts as a source with empty
		// text. The assertion stops the test before the index below could read an empty list.
		ASSERT_EQ(Sources.Num(), 1);
		EXPECT_FSTREQ(Sources[0].Get<1>(), Case.Text);
	}
}

TEST_F(FTavroRecipeSourcesTest, RecipeAssetsFollowTheFoldersAndAFileAlreadyReadIsNotASecondSource)
{
	WriteFile(ProjectRecipeDir() + TEXT("menu.zqset"), "file");
	struct FAsset
	{
		const TCHAR* Path;
		FString SourceFile;
		const TCHAR* Text;
	};
	// Plain has no source file and is named by its asset path. FromFile points to the menu.zqset
	// already read, so "asset copy" must not appear. FromContent takes the full path of its source
	// file as its name, although no such file is written here.
	const FAsset Assets[] = {
		{TEXT("/Game/Recipes/Plain.Plain"), FString(), TEXT("plain")},
		{TEXT("/Game/Recipes/FromFile.FromFile"), TEXT("Config/TavroSettings/menu.zqset"), TEXT("asset copy")},
		{TEXT("/Game/Recipes/FromContent.FromContent"), TEXT("Content/Recipes/extra.zqset"), TEXT("content")},
		{TEXT("/Game/Recipes/FromSaved.FromSaved"), TEXT("Saved/extra.zqset"), TEXT("saved")},
	};
	for (const FAsset& Asset : Assets)
	{
		const FString SourceFile = Asset.SourceFile;
		const FString Text = Asset.Text;
		// The lambda holds copies of both strings, so it does not depend on the loop variable
		// whenever it runs.
		StandIn::RegisterAsset(Asset.Path, [SourceFile, Text](UPackage* Package, FName Name) -> UObject* {
			UTavroSettingsRecipe* Recipe = NewObject<UTavroSettingsRecipe>(reinterpret_cast<UObject*>(Package), Name, RF_Public | RF_Standalone);
			Recipe->SourceFile = SourceFile;
			Recipe->Text = Text;
			return Recipe;
		});
		ProjectSettings().Recipes.Add(TSoftObjectPtr<UTavroSettingsRecipe>(FSoftObjectPath(Asset.Path)));
	}
	// An empty reference adds no source, and the missing asset after it adds only a log line.
	ProjectSettings().Recipes.Add(TSoftObjectPtr<UTavroSettingsRecipe>());
	ProjectSettings().Recipes.Add(TSoftObjectPtr<UTavroSettingsRecipe>(FSoftObjectPath(TEXT("/Game/Recipes/Missing.Missing"))));

	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
	// With deferral off, collecting has to load the assets, which is what makes the missing one
	// report its failure.
	Runtime->GetRecipes().SetAssetsDeferred(false);
	ClearLog();
	FZQRecipeSources Sources;
	Runtime->CollectRecipeSources(Sources);
	const FString Project = Relative(FPaths::ConvertRelativePathToFull(FPaths::ProjectDir()));
	EXPECT_EQ(Describe(Sources), TArray<FString>({TEXT("[Project Settings]"), Relative(ProjectRecipeDir()) + TEXT("menu.zqset=file"),
		TEXT("/Game/Recipes/Plain.Plain=plain"), Project + TEXT("Content/Recipes/extra.zqset=content"),
		// A file of the Saved folder cannot be where imports resolve from.
		TEXT("/Game/Recipes/FromSaved.FromSaved=saved")}));
	EXPECT_EQ(CountLogLines(TEXT("Recipe asset /Game/Recipes/Missing.Missing cannot be loaded.")), 1) << ZQText::ToStdString(DescribeLog());

	// While assets are deferred, an asset not loaded yet is left out silently.
	ClearLog();
	Runtime->GetRecipes().SetAssetsDeferred(true);
	Sources.Empty();
	Runtime->CollectRecipeSources(Sources);
	EXPECT_EQ(CountLogLinesContaining(TEXT("cannot be loaded")), 0);
}

TEST_F(FTavroRecipeSourcesTest, AnImportIsReadOnlyInsideThePluginProjectRecipeContentAndHostFolders)
{
	const FString Project = FPaths::ConvertRelativePathToFull(FPaths::ProjectDir());
	// The files that are to be refused, apart from the share, exist on disk too, so their refusal
	// comes from where they lie and not from a missing file.
	WriteFile(ResourcesDir() + TEXT("lib/plugin.zqset"), "");
	WriteFile(ProjectRecipeDir() + TEXT("lib/project.zqset"), "");
	WriteFile(Project + TEXT("Content/content.zqset"), "");
	WriteFile(Project + TEXT("Saved/saved.zqset"), "");
	WriteFile(Project + TEXT("Config/other.zqset"), "");
	WriteFile(HostDir() + TEXT("lib/host.zqset"), "");
	WriteFile(GetRootDir() + TEXT("Elsewhere/x.zqset"), "");
	struct FCase
	{
		const char* Name;
		FString Import; // as written in the project's recipe file
		bool bRead;
	};
	// Relative imports start at the folder of main.zqset, so two steps up from the recipe folder
	// reach the project folder. The climbing case begins inside a permitted folder and leaves it
	// through its ".." parts, so the path must be resolved before it is compared with the roots.
	const FCase Cases[] = {
		{"the project's recipe folder", TEXT("lib/project.zqset"), true},
		{"the plugin's folder", ResourcesDir() + TEXT("lib/plugin.zqset"), true},
		{"the project's content", TEXT("../../Content/content.zqset"), true},
		{"the host folder", HostDir() + TEXT("lib/host.zqset"), true},
		{"the project's saved folder", TEXT("../../Saved/saved.zqset"), false},
		{"the project's own configuration", TEXT("../other.zqset"), false},
		{"a folder of no root", GetRootDir() + TEXT("Elsewhere/x.zqset"), false},
		{"climbing out of a root", TEXT("lib/../../../../Elsewhere/x.zqset"), false},
		{"a share", TEXT("//server/share/x.zqset"), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		WriteFile(ProjectRecipeDir() + TEXT("main.zqset"), "zqset 1\nimport \"" + ZQText::ToStdString(Case.Import) + "\"\n");
		// The host folder has to be switched on here, as the host case expects its import to be
		// read.
		const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime(true);
		TArray<FString> Lines;
		for (const zq::Diagnostic& Diagnostic : Runtime->GetCompilation().diagnostics)
		{
			Lines.Add(Relative(ZQText::ToFString(Diagnostic.ToText())));
		}
		// A permitted import must leave no diagnostics at all, even though the imported file is
		// empty. A refused one gives exactly one, which quotes the import as it was written.
		const TArray<FString> Expected = Case.bRead ? TArray<FString>()
			: TArray<FString>({Relative(ProjectRecipeDir()) + TEXT("main.zqset:2:8: error ZQ804: import '") + Case.Import
				+ TEXT("' lies outside the recipe folders; it is not read (import a file of the plugin or project recipe folders)")});
		EXPECT_EQ(Lines, Expected);
	}
}
