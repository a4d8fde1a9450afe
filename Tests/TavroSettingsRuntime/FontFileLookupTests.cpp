// The skin's lookup of the font files a theme's font roles name: the candidates in order, the
// plugin font folder last, the read roots of the runtime the skin was built from, and the cache.
#include "Misc/Paths.h"
#include "RecipeFolderFixture.h"
#include "Recipes/ZQRecipeSources.h"
#include "StandIn/FileStandIn.h"
#include "UI/ZQMenuSkin.h"
#include "ZQTheme.h"

// Runs the skin's font lookup over files written into a fixture tree and checks both the answer
// and the file system calls behind it. SetUp puts one font each in the plugin's resources, the
// plugin's font folder, the project's Saved folder and a host folder. Lookup folds answer and
// recorded calls into one string, so order, result and caching are compared together. The second
// test passes paths outside the read roots, counts the refusals in the log, then tries two of them
// on a skin built from a runtime.
class FZQFontFileLookupTest : public FTavroRecipeFolderTest
{
protected:
	void SetUp() override
	{
		FTavroRecipeFolderTest::SetUp();
		WriteFile(ResourcesDir() + TEXT("fonts/Title.ttf"), "title");
		WriteFile(PluginDir() + TEXT("Source/ThirdParty/Fonts/Inter-Bold.ttf"), "inter");
		// The saved and host fonts really exist, so an empty answer for them comes from a refusal
		// and not from a missing file.
		WriteFile(SavedFont(), "saved");
		WriteFile(HostDir() + TEXT("fonts/Host.ttf"), "host");
	}

	FString SavedFont() const { return FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()) + TEXT("Fonts/Saved.ttf"); }

	// A skin set up without a runtime, its theme's folder "themes" (relative to the plugin).
	TSharedRef<FZQMenuSkin> MakeSkin() const
	{
		zq::Theme Theme;
		Theme.Id = "t";
		Theme.Directory = "themes";
		const TSharedRef<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
		// PluginDir() ends in a slash, which LeftChop(1) takes off before the folder is handed to
		// the skin.
		Skin->SetTheme(Theme, false, FZQPalette(), PluginDir().LeftChop(1), 1.0f);
		return Skin;
	}

	// The answer with the root folder cut off, then each path the lookup asked the file system about.
	FString Lookup(const FZQMenuSkin& Skin, const FString& File, const FString& Base) const
	{
		// Recording spans just the one lookup. An answer from the cache therefore leaves nothing
		// after the arrow, and an empty answer shows as "-".
		StandIn::StartRecordingFileCalls();
		const FString Found = Skin.FindFontFile(File, Base);
		TArray<FString> Asked;
		for (const FString& Path : StandIn::StopRecordingFileCalls())
		{
			Asked.Add(Relative(Path));
		}
		return (Found.IsEmpty() ? FString(TEXT("-")) : Relative(Found)) + TEXT(" <- ") + FString::Join(Asked, TEXT(", "));
	}
};

TEST_F(FZQFontFileLookupTest, CandidatesAreTriedInOrderAndTheFirstFileThatExistsIsTaken)
{
	const FString P = TEXT("Plugin/TavroSettings/");
	struct FCase
	{
		const char* Name;
		FString File;
		FString Base;
		FString Expected;
	};
	// In the first case fonts/Inter_Regular.ttf is expected twice: the parent of "themes" is the
	// plugin folder itself, so the second and third candidates are the same path. The last
	// candidate keeps just the file's own name, without "fonts/".
	const FCase Cases[] = {
		{"a relative theme folder and no base: beside it, its parent, then the plugin folder and the plugin's fonts", TEXT("fonts/Inter_Regular.ttf"), TEXT(""),
			TEXT("- <- ") + P + TEXT("themes/fonts/Inter_Regular.ttf, ") + P + TEXT("fonts/Inter_Regular.ttf, ") + P + TEXT("fonts/Inter_Regular.ttf, ") + P +
				TEXT("Source/ThirdParty/Fonts/Inter_Regular.ttf")},
		{"beside the base folder's parent: themes/../fonts", TEXT("fonts/Title.ttf"), ResourcesDir() + TEXT("themes"),
			P + TEXT("Resources/TavroSettings/fonts/Title.ttf <- ") + P + TEXT("Resources/TavroSettings/themes/fonts/Title.ttf, ") + P +
				TEXT("Resources/TavroSettings/fonts/Title.ttf")},
		{"a relative base folder lies under the plugin folder", TEXT("fonts/Title.ttf"), TEXT("Resources/TavroSettings/themes"),
			P + TEXT("Resources/TavroSettings/fonts/Title.ttf <- ") + P + TEXT("Resources/TavroSettings/themes/fonts/Title.ttf, ") + P +
				TEXT("Resources/TavroSettings/fonts/Title.ttf")},
		{"an absolute file first", ResourcesDir() + TEXT("fonts/Title.ttf"), TEXT(""),
			P + TEXT("Resources/TavroSettings/fonts/Title.ttf <- ") + P + TEXT("Resources/TavroSettings/fonts/Title.ttf")},
		{"the plugin's fonts last", TEXT("fonts/Inter-Bold.ttf"), TEXT(""),
			P + TEXT("Source/ThirdParty/Fonts/Inter-Bold.ttf <- ") + P + TEXT("themes/fonts/Inter-Bold.ttf, ") + P + TEXT("fonts/Inter-Bold.ttf, ") + P +
				TEXT("fonts/Inter-Bold.ttf, ") + P + TEXT("Source/ThirdParty/Fonts/Inter-Bold.ttf")},
		{"an empty file name asks nothing", TEXT(""), TEXT("x"), TEXT("- <- ")},
	};
	for (const FCase& Case : Cases)
	{
		// A new skin per case, since a cached answer from an earlier case would hide the calls.
		EXPECT_FSTREQ(Lookup(*MakeSkin(), Case.File, Case.Base), Case.Expected) << Case.Name;
	}

	// Answers, empty ones too, are kept per base folder and file.
	const TSharedRef<FZQMenuSkin> Skin = MakeSkin();
	Lookup(*Skin, TEXT("fonts/Inter_Regular.ttf"), TEXT(""));
	Lookup(*Skin, TEXT("fonts/Title.ttf"), ResourcesDir() + TEXT("themes"));
	EXPECT_FSTREQ(Lookup(*Skin, TEXT("fonts/Inter_Regular.ttf"), TEXT("")), TEXT("- <- "));
	EXPECT_FSTREQ(Lookup(*Skin, TEXT("fonts/Title.ttf"), ResourcesDir() + TEXT("themes")), P + TEXT("Resources/TavroSettings/fonts/Title.ttf <- "));
	// One entry for the miss and one for the hit; the two repeated lookups added none.
	EXPECT_EQ(Skin->GetCacheCounts().FontFiles, 2);
}

TEST_F(FZQFontFileLookupTest, PathsOutsideTheReadRootsAreRefusedBeforeAnyFileSystemCall)
{
	const FString Message = TEXT("The file '%s' lies outside the plugin and project folders; it is not read.");
	struct FCase
	{
		const char* Name;
		FString File;
		FString Base;
		// The path refused, as the lookup put it together.
		FString Refused;
	};
	// In the climbing case three steps up from Plugin/TavroSettings/Resources/TavroSettings/ end
	// in Plugin/, one level above the plugin's own folder.
	const FCase Cases[] = {
		{"the project's Saved folder", SavedFont(), TEXT(""), SavedFont()},
		{"climbing out of the plugin", TEXT("../../../outside.ttf"), ResourcesDir(), ResourcesDir() + TEXT("../../../outside.ttf")},
		{"a UNC share", TEXT("//server/share/font.ttf"), TEXT(""), TEXT("//server/share/font.ttf")},
		{"a device path", TEXT("//./pipe/font.ttf"), TEXT(""), TEXT("//./pipe/font.ttf")},
		{"a host's recipe folder, for a skin without a runtime", HostDir() + TEXT("fonts/Host.ttf"), TEXT(""), HostDir() + TEXT("fonts/Host.ttf")},
	};
	for (const FCase& Case : Cases)
	{
		ClearLog();
		const TSharedRef<FZQMenuSkin> Skin = MakeSkin();
		StandIn::StartRecordingFileCalls();
		EXPECT_FSTREQ(Skin->FindFontFile(Case.File, Case.Base), TEXT("")) << Case.Name;
		// The extra slash spells the base differently, so the single log line has to hold for more
		// than an exact repeat of the first call.
		Skin->FindFontFile(Case.File, Case.Base + TEXT("/"));
		const TArray<FString> Asked = StandIn::StopRecordingFileCalls();
		// Just the refused path must be absent here; the lookup may still ask about its other
		// candidates.
		EXPECT_FALSE(Asked.ContainsByPredicate([&](const FString& Path) { return Path.Equals(Case.Refused, ESearchCase::IgnoreCase); })) << Case.Name;
		EXPECT_EQ(CountLogLines(FString::Printf(*Message, *Case.Refused)), 1) << Case.Name << ": reported once, asked twice\n" << TCHAR_TO_UTF8(*DescribeLog());
	}

	// A skin built from a runtime reads within the runtime's roots, its host folder among them.
	WriteFile(ResourcesDir() + TEXT("themes/themes.zqset"), "zqset 1\ntheme base { }\n");
	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime(true);
	const TSharedRef<FZQMenuSkin> Built = MakeShared<FZQMenuSkin>();
	ASSERT_TRUE(Built->Build(*Runtime, TEXT("base"), false));
	// The table above refuses this same host file for a skin without a runtime.
	EXPECT_FSTREQ(Relative(Built->FindFontFile(HostDir() + TEXT("fonts/Host.ttf"), TEXT(""))), TEXT("Host/fonts/Host.ttf"));
	EXPECT_FSTREQ(Built->FindFontFile(SavedFont(), TEXT("")), TEXT(""));
}
