/*
 * Checks the config cache by the text it writes and the values it reads back. Tests change values
 * through GConfig, flush, and compare the file on disk; where reading is the point, UnloadFile
 * drops the copy in memory first, since otherwise the check would never reach the file. Game and
 * engine settings are read as project defaults with the saved file on top, and only the saved file
 * is written by their flush.
 */
#include "EngineTestHarness.h"
#include "HAL/FileManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

namespace
{
	class FConfigCacheTest : public FEngineTest
	{
	protected:
		// ReadProjectFile and WriteProjectFile take paths relative to the project, while the ini
		// names start with its directory. A name without that prefix comes back unchanged.
		FString SavedRelative(const FString& Filename) const
		{
			FString Relative = Filename;
			Relative.RemoveFromStart(GetProjectDir());
			return Relative;
		}
	};

	const TCHAR* Launch = TEXT("TavroSettings.Launch");
}

TEST_F(FConfigCacheTest, ValuesAndArraysRoundTripThroughStableText)
{
	GConfig->SetString(Launch, TEXT("SwapChainProvider"), TEXT("FFXSwapchainProvider"), GGameUserSettingsIni);
	GConfig->SetArray(Launch, TEXT("Remove"), {TEXT("StreamlineDXGI"), TEXT("XeSS")}, GGameUserSettingsIni);
	// An empty array leaves no line in the file, so after reloading it reads as zero entries, the
	// same as a key that was never set.
	GConfig->SetArray(Launch, TEXT("RemoveWhenKept"), {}, GGameUserSettingsIni);
	// The repeated value is written with a dot, because plus adds only what is missing and would
	// lose the second copy on reading. The last value gets quotes, or its surrounding spaces would
	// be trimmed.
	GConfig->SetArray(Launch, TEXT("ConsoleVariable"), {TEXT("r.VSync=0"), TEXT("r.VSync=0"), TEXT(" spaced ")}, GGameUserSettingsIni);
	GConfig->SetBool(TEXT("Other"), TEXT("bFlag"), false, GGameUserSettingsIni);
	GConfig->Flush(false, GGameUserSettingsIni);

	EXPECT_FSTREQ(ReadProjectFile(SavedRelative(GGameUserSettingsIni)),
		TEXT("[TavroSettings.Launch]\n"
			 "SwapChainProvider=FFXSwapchainProvider\n"
			 "+Remove=StreamlineDXGI\n"
			 "+Remove=XeSS\n"
			 "+ConsoleVariable=r.VSync=0\n"
			 ".ConsoleVariable=r.VSync=0\n"
			 "+ConsoleVariable=\" spaced \"\n"
			 "\n"
			 "[Other]\n"
			 "bFlag=False\n"));

	GConfig->UnloadFile(GGameUserSettingsIni);
	FString Provider;
	TArray<FString> Remove;
	TArray<FString> Variables;
	TArray<FString> Kept;
	// Starts as true, so that the stored False is seen to arrive.
	bool bFlag = true;
	EXPECT_TRUE(GConfig->GetString(Launch, TEXT("SwapChainProvider"), Provider, GGameUserSettingsIni));
	EXPECT_EQ(GConfig->GetArray(Launch, TEXT("Remove"), Remove, GGameUserSettingsIni), 2);
	EXPECT_EQ(GConfig->GetArray(Launch, TEXT("ConsoleVariable"), Variables, GGameUserSettingsIni), 3);
	EXPECT_EQ(GConfig->GetArray(Launch, TEXT("RemoveWhenKept"), Kept, GGameUserSettingsIni), 0);
	EXPECT_TRUE(GConfig->GetBool(TEXT("Other"), TEXT("bFlag"), bFlag, GGameUserSettingsIni));
	EXPECT_FSTREQ(Provider, TEXT("FFXSwapchainProvider"));
	EXPECT_EQ(Variables, TArray<FString>({TEXT("r.VSync=0"), TEXT("r.VSync=0"), TEXT(" spaced ")}));
	EXPECT_FALSE(bFlag);
}

TEST_F(FConfigCacheTest, AFlushThatChangesNothingLeavesTheFileUntouched)
{
	GConfig->SetString(Launch, TEXT("SwapChainProvider"), TEXT("A"), GGameUserSettingsIni);
	GConfig->Flush(false, GGameUserSettingsIni);
	const FString Path = GGameUserSettingsIni;
	// A time stamp well in the past shows whether the file was written again, with no need to wait
	// for the clock to move on.
	const FDateTime Old(2020, 1, 1);
	ASSERT_TRUE(IFileManager::Get().SetTimeStamp(*Path, Old));

	// Writing the same value, or emptying the section and writing it again, gives the same text.
	GConfig->SetString(Launch, TEXT("SwapChainProvider"), TEXT("A"), GGameUserSettingsIni);
	GConfig->Flush(false, GGameUserSettingsIni);
	GConfig->EmptySection(Launch, GGameUserSettingsIni);
	GConfig->SetString(Launch, TEXT("SwapChainProvider"), TEXT("A"), GGameUserSettingsIni);
	GConfig->Flush(false, GGameUserSettingsIni);
	EXPECT_EQ(IFileManager::Get().GetTimeStamp(*Path), Old);

	// The counterpart to the checks above: a real change must still reach the disk, or a flush
	// that never wrote would pass.
	GConfig->SetString(Launch, TEXT("SwapChainProvider"), TEXT("B"), GGameUserSettingsIni);
	GConfig->Flush(false, GGameUserSettingsIni);
	EXPECT_NE(IFileManager::Get().GetTimeStamp(*Path), Old);
}

TEST_F(FConfigCacheTest, EngineFilesLayerTheSavedFileOverTheProjectDefaults)
{
	WriteProjectFile(TEXT("Config/DefaultGame.ini"),
		TEXT("[/Script/TavroSettings.TavroSettingsProjectSettings]\n"
			 "bManageLaunchPlan=False\n"
			 "Theme=noir\n"
			 "+ThemeIds=noir\n"
			 "+ThemeIds=paper\n"));
	bool bManage = true;
	EXPECT_TRUE(GConfig->GetBool(TEXT("/Script/TavroSettings.TavroSettingsProjectSettings"), TEXT("bManageLaunchPlan"), bManage, GGameIni));
	EXPECT_FALSE(bManage);

	const TCHAR* Section = TEXT("/Script/TavroSettings.TavroSettingsProjectSettings");
	GConfig->SetString(Section, TEXT("Theme"), TEXT("paper"), GGameIni);
	// The default list holds noir and paper. The saved file therefore clears the array before
	// adding paper, as a plus line alone would leave noir in place on the next load.
	GConfig->SetArray(Section, TEXT("ThemeIds"), {TEXT("paper")}, GGameIni);
	// The defaults still contain this key, so leaving it out of the saved file would bring False
	// back after a reload. The clearing line written for it is what keeps it absent.
	GConfig->RemoveKey(Section, TEXT("bManageLaunchPlan"), GGameIni);
	GConfig->Flush(false, GGameIni);

	// Only what differs from the defaults reaches the saved file.
	EXPECT_FSTREQ(ReadProjectFile(SavedRelative(GGameIni)),
		TEXT("[/Script/TavroSettings.TavroSettingsProjectSettings]\n"
			 "Theme=paper\n"
			 "!ThemeIds=ClearArray\n"
			 "+ThemeIds=paper\n"
			 "!bManageLaunchPlan=ClearArray\n"));

	GConfig->UnloadFile(GGameIni);
	TArray<FString> Ids;
	EXPECT_EQ(GConfig->GetArray(Section, TEXT("ThemeIds"), Ids, GGameIni), 1);
	EXPECT_FSTREQ(GConfig->GetStr(Section, TEXT("Theme"), GGameIni), TEXT("paper"));
	// The return value is what counts here: false means that the key is absent, not that it holds
	// False.
	EXPECT_FALSE(GConfig->GetBool(Section, TEXT("bManageLaunchPlan"), bManage, GGameIni));
}

TEST_F(FConfigCacheTest, ArrayPrefixesFollowTheEngineConvention)
{
	struct FCase
	{
		const char* Name;
		const TCHAR* Defaults;
		const TCHAR* Saved;
		TArray<FString> Expected;
	};
	// Defaults are read first and Saved on top. With a in the defaults, saving plus a and plus b
	// gives a, b, while a dot line with a gives a, a. Plain keys add up within one file, but a
	// plain key in the later file replaces everything before it.
	const FCase Cases[] = {
		{"repeated keys of one file add up", TEXT("[S]\nK=a\nK=b\n"), TEXT(""), {TEXT("a"), TEXT("b")}},
		{"a plain key of a later file replaces", TEXT("[S]\nK=a\nK=b\n"), TEXT("[S]\nK=c\n"), {TEXT("c")}},
		{"plus adds what is missing", TEXT("[S]\n+K=a\n"), TEXT("[S]\n+K=a\n+K=b\n"), {TEXT("a"), TEXT("b")}},
		{"dot adds always", TEXT("[S]\n+K=a\n"), TEXT("[S]\n.K=a\n"), {TEXT("a"), TEXT("a")}},
		{"minus removes", TEXT("[S]\n+K=a\n+K=b\n"), TEXT("[S]\n-K=a\n"), {TEXT("b")}},
		{"bang clears", TEXT("[S]\n+K=a\n+K=b\n"), TEXT("[S]\n!K=ClearArray\n+K=c\n"), {TEXT("c")}},
		{"comments and blank lines are skipped", TEXT("; note\n[S]\n\n# other\nK = spaced value \n"), TEXT(""), {TEXT("spaced value")}},
		{"quotes keep surrounding spaces", TEXT("[S]\nK=\" a \"\n"), TEXT(""), {TEXT(" a ")}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		WriteProjectFile(TEXT("Config/DefaultEngine.ini"), Case.Defaults);
		// Written even for cases with no saved lines, so that the saved file of the case before
		// cannot carry over. The unload that follows does the same for the values in memory.
		WriteProjectFile(SavedRelative(GEngineIni), Case.Saved);
		GConfig->UnloadFile(GEngineIni);
		TArray<FString> Values;
		GConfig->GetArray(TEXT("S"), TEXT("K"), Values, GEngineIni);
		EXPECT_EQ(Values, Case.Expected);
	}
}

TEST_F(FConfigCacheTest, MissingEntriesReadAsAbsentAndSectionsListInOrder)
{
	// Given a value beforehand to show that a failed read leaves the caller's variable alone,
	// which lets callers preset a default.
	FString Value = TEXT("kept");
	EXPECT_FALSE(GConfig->GetString(TEXT("Nowhere"), TEXT("Key"), Value, GGameIni));
	EXPECT_FSTREQ(Value, TEXT("kept"));
	EXPECT_FALSE(GConfig->GetString(TEXT("Nowhere"), TEXT("Key"), Value, FString()));

	WriteProjectFile(TEXT("Config/DefaultScalability.ini"), TEXT("[GlobalIlluminationQuality@0]\nr.Lumen.DiffuseIndirect.Allow=0\nr.SSR.Quality=0\n[GlobalIlluminationQuality@Cine]\nr.Lumen.DiffuseIndirect.Allow=1\n"));
	TArray<FString> Lines;
	EXPECT_TRUE(GConfig->GetSection(TEXT("GlobalIlluminationQuality@0"), Lines, GScalabilityIni));
	EXPECT_EQ(Lines, TArray<FString>({TEXT("r.Lumen.DiffuseIndirect.Allow=0"), TEXT("r.SSR.Quality=0")}));
	TArray<FString> Sections;
	GConfig->GetSectionNames(GScalabilityIni, Sections);
	EXPECT_EQ(Sections, TArray<FString>({TEXT("GlobalIlluminationQuality@0"), TEXT("GlobalIlluminationQuality@Cine")}));
}

TEST_F(FConfigCacheTest, OtherFilesAreReadAndWrittenAsTheyAre)
{
	// Addressed by its own path, the defaults file is a single file without layers, so its flush
	// writes plain keys and no clearing lines.
	const FString Defaults = FPaths::ProjectConfigDir() / TEXT("DefaultGame.ini");
	GConfig->SetString(TEXT("/Script/TavroSettings.TavroSettingsProjectSettings"), TEXT("MaxVisibleToasts"), TEXT("4"), Defaults);
	GConfig->Flush(false, Defaults);
	EXPECT_FSTREQ(ReadProjectFile(TEXT("Config/DefaultGame.ini")), TEXT("[/Script/TavroSettings.TavroSettingsProjectSettings]\nMaxVisibleToasts=4\n"));
}

TEST_F(FConfigCacheTest, AFileHandsOutItsSectionsAsMultimapsOfValues)
{
	GConfig->SetArray(Launch, TEXT("Remove"), {TEXT("StreamlineDXGI"), TEXT("XeSS"), TEXT("FFX")}, GGameUserSettingsIni);
	GConfig->SetString(Launch, TEXT("SwapChainProvider"), TEXT("FFXSwapchainProvider"), GGameUserSettingsIni);

	FConfigFile* File = GConfig->Find(GGameUserSettingsIni);
	ASSERT_NE(File, nullptr);
	EXPECT_EQ(File->Find(TEXT("Missing")), nullptr);
	const FConfigSection* Section = File->Find(Launch);
	ASSERT_NE(Section, nullptr);
	// Num counts values and not distinct keys: three for Remove and one for SwapChainProvider.
	EXPECT_EQ(Section->Num(), 4);
	EXPECT_EQ(Section->Num(FName(TEXT("Remove"))), 3);
	ASSERT_NE(Section->Find(FName(TEXT("SwapChainProvider"))), nullptr);
	EXPECT_FSTREQ(Section->Find(FName(TEXT("SwapChainProvider")))->GetValue(), TEXT("FFXSwapchainProvider"));

	// Without the order flag MultiFind returns the newest value first, so callers for whom the
	// order of entries matters have to ask for it.
	const struct
	{
		bool bMaintainOrder;
		TArray<FString> Expected;
	} Orders[] = {
		{true, {TEXT("StreamlineDXGI"), TEXT("XeSS"), TEXT("FFX")}},
		{false, {TEXT("FFX"), TEXT("XeSS"), TEXT("StreamlineDXGI")}},
	};
	for (const auto& Order : Orders)
	{
		TArray<FString> Values;
		Section->MultiFind(FName(TEXT("Remove")), Values, Order.bMaintainOrder);
		EXPECT_EQ(Values, Order.Expected) << "keeping the order: " << Order.bMaintainOrder;
	}

	// A section added through the file is there for the cache's readers.
	FConfigSection* Added = File->FindOrAddSection(TEXT("Added"));
	ASSERT_NE(Added, nullptr);
	// Asking again has to return the same section, not a second one of that name.
	EXPECT_EQ(File->FindOrAddSection(TEXT("Added")), Added);
	// Added straight to the section, without a setter or a flush, and the cache's getter must see
	// it at once.
	Added->Add(FName(TEXT("Key")), FConfigValue(TEXT("Value")));
	EXPECT_FSTREQ(GConfig->GetStr(TEXT("Added"), TEXT("Key"), GGameUserSettingsIni), TEXT("Value"));
}
