// The glyph manifest: its reading rules on small manifests, its icon files and their containment,
// and the loads at runtime start and recipe reload that keep an unchanged manifest.
#include "HAL/FileManager.h"
#include "InputCoreTypes.h"
#include "MenuTestSupport.h"
#include "StandIn/FileStandIn.h"
#include "UI/ZQGlyphs.h"

namespace
{
	// The member is quoted as JSON already, so Manifest can paste it in front of a case's own
	// members without escaping anything.
	const char* const Format = "\"format\": \"tavro-glyphs/1\"";

	// Builds a whole manifest from the members of a case. The comma is added only when there are
	// members, so an empty string still gives valid JSON: {"format": "tavro-glyphs/1"}.
	std::string Manifest(const std::string& Members)
	{
		return "{" + std::string(Format) + (Members.empty() ? "" : ", " + Members) + "}";
	}

	// One line per key and per native colour of the family, in name order.
	std::string DescribeFamily(const FZQGlyphFamily* Family, const FString& GlyphsDir)
	{
		// A family that was not found reads differently from one without keys or colours, which
		// gives an empty text.
		if (!Family)
		{
			return "(none)";
		}
		// Cuts the glyphs folder off the front of a path, so that the expectations hold wherever
		// the test folder lies. The ".." parts of a path are left as they are, and a path that
		// does not begin with the folder is shown whole.
		const auto Relative = [&GlyphsDir](const FString& Path) { return std::string(TCHAR_TO_UTF8(*(Path.StartsWith(GlyphsDir) ? Path.RightChop(GlyphsDir.Len()) : Path))); };
		TArray<FName> Keys;
		Family->Keys.GetKeys(Keys);
		// Sorted by text, so that the result does not depend on the order in which the manifest
		// was read into the map.
		Keys.Sort([](const FName& A, const FName& B) { return A.ToString().Compare(B.ToString(), ESearchCase::IgnoreCase) < 0; });
		std::string Text;
		for (const FName& Key : Keys)
		{
			const FZQGlyphKeyEntry& Entry = Family->Keys[Key];
			char Cap[32];
			// %g drops trailing zeros: a cap of 2.5 prints as "2.5" and the default of 1.0 as "1".
			std::snprintf(Cap, sizeof(Cap), "%g", Entry.CapWidth);
			// Empty pictures and texts still print their label, while " right" and " virtual_of="
			// appear only when set. A plain key therefore ends at its cap.
			Text += std::string(TCHAR_TO_UTF8(*Key.ToString())) + ": icon=" + Relative(Entry.Icon) + " alt=" + Relative(Entry.AltIcon) + " plate=" + Relative(Entry.Plate) +
				" text=" + TCHAR_TO_UTF8(*Entry.Text) + " cap=" + Cap + (Entry.bRight ? " right" : "") +
				(Entry.VirtualOf.IsNone() ? "" : std::string(" virtual_of=") + TCHAR_TO_UTF8(*Entry.VirtualOf.ToString())) + "\n";
		}
		TArray<FName> Colored;
		Family->NativeColors.GetKeys(Colored);
		for (const FName& Key : Colored)
		{
			// The colour is held as linear values; converting with the sRGB curve gives back the
			// bytes written in the manifest, so "#F00" prints as FF0000FF.
			const FColor Color = Family->NativeColors[Key].ToFColor(true);
			char Line[96];
			std::snprintf(Line, sizeof(Line), "%s color=%02X%02X%02X%02X\n", TCHAR_TO_UTF8(*Key.ToString()), Color.R, Color.G, Color.B, Color.A);
			Text += Line;
		}
		return Text;
	}
}

// Puts the three pictures that the cases name on disk before each test. A picture whose file is
// missing loads as an empty path, so without them no icon would show in a description.
class FTavroGlyphManifestTest : public FTavroMenuTest
{
protected:
	void SetUp() override
	{
		FTavroMenuTest::SetUp();
		for (const TCHAR* Icon : {TEXT("a.svg"), TEXT("b.svg"), TEXT("plates/round.svg")})
		{
			WriteFile(GlyphsDir() + Icon, SquareSvg());
		}
	}

	// Goes through Load, which reads the file whether or not its time stamp moved, so cases that
	// follow each other quickly cannot see the manifest of the case before. The family is turned
	// into text at once, and no pointer into the manifest outlives the next load.
	std::string LoadAndDescribe(const std::string& Json, const TCHAR* Family)
	{
		WriteManifest(Json);
		FZQGlyphManifest::Load(ResourcesDir());
		return DescribeFamily(FZQGlyphManifest::Get().FindFamily(FName(Family)), GlyphsDir());
	}
};

TEST_F(FTavroGlyphManifestTest, KeysReadTheirIconsPlatesCapsSidesAndColours)
{
	struct FCase
	{
		const char* Name;
		std::string Members;
		std::string Expected;
	};
	// A fallback shows as the default value. In "cap and plate names" key C names a cap and a
	// plate that are not declared, and gets cap 1 and no plate. In "native colours" the five
	// digits of C give an all-zero colour, while the empty D and the number E give no entry at
	// all. In "key names differing in case" the first spelling stays and the later text wins.
	const FCase Cases[] = {
		{"every member of a key",
			R"("caps": {"wide": 2.5}, "plates": {"round": {"icon": "plates/round.svg"}},
			   "families": {"xbox": {"keys": {"Gamepad_FaceButton_Bottom": {"icon": "a.svg", "alt_icon": "b.svg", "text": "A", "plate": "round",
			   "cap": "wide", "side": "right", "virtual_of": "Gamepad_FaceButton_Right"}}}})",
			"Gamepad_FaceButton_Bottom: icon=a.svg alt=b.svg plate=plates/round.svg text=A cap=2.5 right virtual_of=Gamepad_FaceButton_Right\n"},
		{"an empty key", R"("families": {"xbox": {"keys": {"A": {}}}})", "A: icon= alt= plate= text= cap=1\n"},
		// Cap and plate names ignore letter case; a cap written as a string is 1.
		{"cap and plate names",
			R"("caps": {"WIDE": 2, "tall": "3"}, "plates": {"Round": {"icon": "plates/round.svg"}},
			   "families": {"xbox": {"keys": {"A": {"cap": "wide", "plate": "ROUND"}, "B": {"cap": "tall"}, "C": {"cap": "none", "plate": "square"}}}})",
			"A: icon= alt= plate=plates/round.svg text= cap=2\nB: icon= alt= plate= text= cap=1\nC: icon= alt= plate= text= cap=1\n"},
		// Only "right" itself marks the right-hand key.
		{"sides", R"("families": {"xbox": {"keys": {"A": {"side": "right"}, "B": {"side": "Right"}, "C": {"side": "left"}, "D": {"side": 1}}}})",
			"A: icon= alt= plate= text= cap=1 right\nB: icon= alt= plate= text= cap=1\nC: icon= alt= plate= text= cap=1\nD: icon= alt= plate= text= cap=1\n"},
		// A member of another type is absent; an empty virtual_of names nothing.
		{"members of other types", R"("families": {"xbox": {"keys": {"A": {"icon": 5, "text": ["x"], "virtual_of": ""}, "B": "text"}, "native_colors": []}})",
			"A: icon= alt= plate= text= cap=1\nB: icon= alt= plate= text= cap=1\n"},
		{"missing pictures", R"("plates": {"gone": {"icon": "plates/gone.svg"}}, "families": {"xbox": {"keys": {"A": {"icon": "gone.svg", "alt_icon": "", "plate": "gone"}}}})",
			"A: icon= alt= plate= text= cap=1\n"},
		{"native colours",
			R"("families": {"xbox": {"native_colors": {"A": "#F00", "B": "00FF0080", "C": "12345", "D": "", "E": 7}}})",
			"A color=FF0000FF\nB color=00FF0080\nC color=00000000\n"},
		// Two family names equal as engine names: the later in byte order replaces the whole family.
		{"families differing in case", R"("families": {"Xbox": {"keys": {"A": {"text": "upper"}}}, "xbox": {"keys": {"B": {"text": "lower"}}}})",
			"B: icon= alt= plate= text=lower cap=1\n"},
		{"key names differing in case", R"("families": {"xbox": {"keys": {"Zed_Key": {"text": "upper"}, "zed_key": {"text": "lower"}}}})",
			"Zed_Key: icon= alt= plate= text=lower cap=1\n"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(LoadAndDescribe(Manifest(Case.Members), TEXT("xbox")), Case.Expected);
	}
	// The log gathers over all the cases: wrong types, unknown names and missing pictures fall
	// back without a message.
	EXPECT_EQ(GetLogLines().Num(), 0) << TCHAR_TO_UTF8(*DescribeLog());
}

TEST_F(FTavroGlyphManifestTest, OnlyTheExactFormatIsRead)
{
	const std::string Families = R"("families": {"xbox": {"keys": {"A": {"text": "A"}}}})";
	struct FCase
	{
		std::string Json;
		// Null when the manifest must be accepted, otherwise a part of the one message expected.
		const char* Logged;
	};
	const FCase Cases[] = {
		{"{\"format\": \"tavro-glyphs/1\", " + Families + "}", nullptr},
		{"{\"format\": \"Tavro-Glyphs/1\", " + Families + "}", "the format is not tavro-glyphs/1"},
		{"{\"format\": \"tavro-glyphs/1 \", " + Families + "}", "the format is not tavro-glyphs/1"},
		{"{\"format\": 1, " + Families + "}", "the format is not tavro-glyphs/1"},
		{"{" + Families + "}", "the format is not tavro-glyphs/1"},
		{"[1, 2]", "the format is not tavro-glyphs/1"},
		{"{\"format\": \"tavro-glyphs/1\", " + Families, "1:"},
		{std::string(70, '[') + std::string(70, ']'), "1:"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Json.substr(0, 60));
		// Each case counts its own messages, so those of the case before must go.
		ClearLog();
		const std::string Described = LoadAndDescribe(Case.Json, TEXT("xbox"));
		// The first case loads the family successfully, so "(none)" in the second also shows that
		// a refused manifest does not leave the earlier one in place.
		EXPECT_EQ(Described, Case.Logged ? "(none)" : "A: icon= alt= plate= text=A cap=1\n");
		// The flag says that a load took place, not that the manifest was accepted.
		EXPECT_TRUE(FZQGlyphManifest::Get().bLoaded);
		if (Case.Logged)
		{
			// Stops the test when there is no message, since the next checks index the first line.
			ASSERT_EQ(GetLogLines().Num(), 1) << TCHAR_TO_UTF8(*DescribeLog());
			EXPECT_TRUE(GetLogLines()[0].Message.Contains(UTF8_TO_TCHAR(Case.Logged))) << TCHAR_TO_UTF8(*DescribeLog());
			EXPECT_TRUE(GetLogLines()[0].Message.Contains(TEXT("manifest.json")));
		}
		else
		{
			EXPECT_EQ(GetLogLines().Num(), 0) << TCHAR_TO_UTF8(*DescribeLog());
		}
	}
	// A missing file is an empty manifest, loaded, without a message.
	ClearLog();
	IFileManager::Get().Delete(*(GlyphsDir() + TEXT("manifest.json")));
	FZQGlyphManifest::Load(ResourcesDir());
	EXPECT_TRUE(FZQGlyphManifest::Get().Families.IsEmpty());
	EXPECT_EQ(FZQGlyphManifest::Get().Stamp, FDateTime(0));
	EXPECT_EQ(GetLogLines().Num(), 0);
}

TEST_F(FTavroGlyphManifestTest, IconFilesOutsideThePluginAreRefusedBeforeTheFileSystemIsAsked)
{
	// The glyphs folder lies five folders below the world's root, beside the project.
	ASSERT_FSTREQ(GlyphsDir(), GetRootDir() + TEXT("Plugin/TavroSettings/Resources/TavroSettings/glyphs/"));
	// The next line cuts the root's length off the project's path, which is only right when the
	// project lies below the root.
	ASSERT_TRUE(GetProjectDir().StartsWith(GetRootDir()));
	// Five steps up lead from the glyphs folder to the root, and the rest of the project's path
	// leads down again.
	const FString Project = TEXT("../../../../../") + GetProjectDir().RightChop(GetRootDir().Len());
	WriteFile(GetRootDir() + TEXT("Beside/x.svg"), SquareSvg());
	// This picture exists, so the empty icon of key D comes from the refusal and not from a
	// missing file.
	WriteFile(GetProjectDir() + TEXT("Saved/x.svg"), SquareSvg());
	WriteFile(GetProjectDir() + TEXT("Content/UI/x.svg"), SquareSvg());
	WriteFile(PluginDir() + TEXT("Resources/Elsewhere/c.svg"), SquareSvg());
	const std::string ProjectText(TCHAR_TO_UTF8(*Project));
	// Outside: beside the plugin and in the project's Saved folder. Inside: another folder of the
	// plugin and the project's Content folder, each reached with "..".
	const std::string Json = Manifest(R"("plates": {"p": {"icon": "../../../../Beside/x.svg"}},
		"families": {"xbox": {"keys": {"A": {"icon": "../../../../Beside/x.svg", "plate": "p"}, "B": {"icon": "a.svg"},
		"C": {"icon": "a.svg", "alt_icon": "../../Elsewhere/c.svg"}, "D": {"icon": ")" + ProjectText + R"(Saved/x.svg"},
		"E": {"icon": ")" + ProjectText + R"(Content/UI/x.svg"}}}})");
	// A refusal empties only the picture concerned; the key itself stays. Accepted paths keep
	// their ".." as the manifest wrote them.
	const std::string Expected = "A: icon= alt= plate= text= cap=1\nB: icon=a.svg alt= plate= text= cap=1\nC: icon=a.svg alt=../../Elsewhere/c.svg plate= text= cap=1\n"
								 "D: icon= alt= plate= text= cap=1\nE: icon=" + ProjectText + "Content/UI/x.svg alt= plate= text= cap=1\n";
	std::string Described;
	const TArray<FString> Asked = RecordFileCalls([&] { Described = LoadAndDescribe(Json, TEXT("xbox")); });
	EXPECT_EQ(Described, Expected);
	for (const FString& Refused : {GlyphsDir() + TEXT("../../../../Beside/x.svg"), GlyphsDir() + Project + TEXT("Saved/x.svg")})
	{
		EXPECT_EQ(CountCalls(Asked, Refused), 0);
		// One message for each path, although the first is named twice, by the icon of A and by
		// the plate "p".
		EXPECT_EQ(CountLogLines(FString::Printf(TEXT("The file '%s' lies outside the plugin and project folders; it is not read."), *Refused)), 1)
			<< TCHAR_TO_UTF8(*DescribeLog());
	}
	EXPECT_EQ(CountLogLinesContaining(TEXT("lies outside the plugin and project folders")), 2) << TCHAR_TO_UTF8(*DescribeLog());
	// Each path is asked about once per load however often the manifest names it.
	EXPECT_EQ(CountCalls(Asked, GlyphsDir() + TEXT("a.svg")), 1);

	// Loaded again: the refused paths are not reported again.
	const TArray<FString> Again = RecordFileCalls([this] { FZQGlyphManifest::Load(ResourcesDir()); });
	EXPECT_EQ(CountLogLinesContaining(TEXT("lies outside the plugin and project folders")), 2);
	// The answer about a file is not carried over from one load to the next, unlike the report of
	// a refused path.
	EXPECT_EQ(CountCalls(Again, GlyphsDir() + TEXT("a.svg")), 1);
}

TEST_F(FTavroGlyphManifestTest, LoadFromPluginReadsAgainOnlyWhenTheFolderOrTheFileChanged)
{
	WriteManifest(Manifest(R"("families": {"keyboard": {"keys": {"SpaceBar": {"text": "Space"}}}})"));
	const FString ManifestPath = GlyphsDir() + TEXT("manifest.json");
	FZQGlyphManifest& Glyphs = FZQGlyphManifest::Get();

	FZQGlyphManifest::LoadFromPlugin(ResourcesDir());
	// Resolving a glyph fills the cache, which then serves as a marker: a real read empties it, a
	// skipped one leaves it.
	ZQGlyphs::ResolveKeyGlyph(EKeys::SpaceBar, 5);
	ASSERT_EQ(Glyphs.GlyphCache.Num(), 1);

	// Unchanged: only its time stamp is asked, the glyph cache stays.
	EXPECT_EQ(RecordFileCalls([this] { FZQGlyphManifest::LoadFromPlugin(ResourcesDir()); }), TArray<FString>({ManifestPath}));
	EXPECT_EQ(Glyphs.GlyphCache.Num(), 1);

	// A touched file is read again.
	IFileManager::Get().SetTimeStamp(*ManifestPath, Glyphs.Stamp + FTimespan::FromSeconds(5.0));
	FZQGlyphManifest::LoadFromPlugin(ResourcesDir());
	// The content is the same as before, so only the emptied cache shows that the file was read.
	EXPECT_EQ(Glyphs.GlyphCache.Num(), 0);
	EXPECT_EQ(Glyphs.Families.Num(), 1);

	// A deleted file loads as an empty manifest, and keeps being asked for.
	IFileManager::Get().Delete(*ManifestPath);
	FZQGlyphManifest::LoadFromPlugin(ResourcesDir());
	EXPECT_TRUE(Glyphs.Families.IsEmpty());
	// With a zero stamp, the file written next counts as changed without its time being moved by
	// hand.
	EXPECT_EQ(Glyphs.Stamp, FDateTime(0));
	WriteManifest(Manifest(R"("families": {"mouse": {}})"));
	FZQGlyphManifest::LoadFromPlugin(ResourcesDir());
	// A family without any keys is still a family and can be found.
	EXPECT_NE(Glyphs.FindFamily(TEXT("mouse")), nullptr);

	// An empty folder means the plugin's own resources folder.
	FZQGlyphManifest::LoadFromPlugin(FString());
	EXPECT_FSTREQ(Glyphs.Folder, ZQGlyphs::GetResourcesDir());
	EXPECT_FSTREQ(ZQGlyphs::GetResourcesDir(), PluginDir() + TEXT("Resources/TavroSettings"));
}

TEST_F(FTavroGlyphManifestTest, TheRuntimeLoadsTheManifestAtStartAndAtEachRecipeReload)
{
	WriteManifest(Manifest(R"("families": {"keyboard": {"keys": {"SpaceBar": {"text": "Space"}}}})"));
	const TSharedRef<FZQRuntime> Runtime = MakeFolderRuntime();
	// Making the runtime loads nothing yet; the manifest is read in Start.
	EXPECT_FALSE(FZQGlyphManifest::Get().bLoaded);
	Runtime->Start();
	FZQGlyphManifest& Glyphs = FZQGlyphManifest::Get();
	EXPECT_TRUE(Glyphs.bLoaded);
	EXPECT_FSTREQ(Glyphs.Folder, Runtime->GetPluginFolder());
	ASSERT_NE(Glyphs.FindFamily(TEXT("keyboard")), nullptr);

	WriteManifest(Manifest(R"("families": {"mouse": {}})"));
	// The file may be rewritten within the resolution of its time stamp and would then count as
	// unchanged, so the stamp is moved on five seconds.
	IFileManager::Get().SetTimeStamp(*(GlyphsDir() + TEXT("manifest.json")), Glyphs.Stamp + FTimespan::FromSeconds(5.0));
	Runtime->ReloadRecipes();
	// The reload replaces the families instead of adding to them.
	EXPECT_EQ(Glyphs.FindFamily(TEXT("keyboard")), nullptr);
	EXPECT_NE(Glyphs.FindFamily(TEXT("mouse")), nullptr);
	Runtime->Shutdown();
}
