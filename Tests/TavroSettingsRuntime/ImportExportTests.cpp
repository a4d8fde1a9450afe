// Import and export: the menu's export to the export file and the clipboard, its import from the
// clipboard or that file, the library's JSON and file functions with their limits and messages,
// and the recipes' texts for translators as rows and as a CSV file.
#include "DriverTestSupport.h"
#include "Engine/LocalPlayer.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformApplicationMisc.h"
#include "ImportExport/ZQImportExport.h"
#include "Input/ZQInputService.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Runtime/ZQRuntime.h"
#include "RuntimeTestFixtures.h"
#include "TavroSettingsLibrary.h"
#include "TavroSettingsProjectSettings.h"
#include "Views/ZQPageViews.h"
#include "ZQText.h"

namespace
{
	// "quality" is a preset over "p.detail"; "p.mode" confirms its changes.
	const char* const ExportRecipe = R"(page p "P" {
  slider detail "Detail" {
    range 0 .. 1
    default 0.5
    scope machine
  }
  slider volume "Volume" {
    range 0 .. 1
    default 0.5
  }
  choice quality "Quality" {
    options {
      low "Low" {
        set p.detail 0
      }
      custom "Custom"
    }
    fallback custom
    scope machine
  }
  choice mode "Window mode" {
    options {
      windowed "Windowed"
      fullscreen "Fullscreen"
      borderless "Borderless" {
        enabled when cap.nothing
      }
    }
    default windowed
    apply confirm
    scope machine
  }
}
)";

	// An export of the values given as JSON members of the machine scope.
	FString MakeExport(const char* MachineValues)
	{
		// The members are pasted between the braces as they are, without escaping, so pass them
		// without outer braces: "p.detail": 0.25 gives a machine scope of {"values": {"p.detail":
		// 0.25}}. The user scope stays empty.
		return ZQText::ToFString(std::string(R"({"format": "tavro-settings/1", "complete": true, "schema": 1, "machine": {"values": {)") + MachineValues
			+ R"(}}, "user": {"values": {}, "bindings": {}}})");
	}

	// Folds the whole result into one line, so that a single comparison covers the verdict, the
	// three counts and the messages. With no messages the line ends in a colon and a space, which
	// is why the expected texts of accepted imports end that way.
	std::string DescribeResult(const FTavroSettingsImportResult& Result)
	{
		return U8(FString::Printf(TEXT("%s, %d applied, %d refused, %d unknown: %s"), Result.bSuccess ? TEXT("accepted") : TEXT("refused"), Result.Applied, Result.Rejected,
			Result.Unknown, *FString::Join(Result.Messages, TEXT(" | "))));
	}

	// A setting without a value is shown as a default-constructed value instead of stopping the
	// test, so a wrong id turns up as a failed comparison.
	std::string ValueOf(const FZQRuntime& Runtime, const TCHAR* Id)
	{
		return ShownValue(Runtime.GetSettingValue(Id).Get(zq::Value()));
	}
}

class FTavroImportExportTest : public FTavroRuntimeTest
{
protected:
	FZQRuntime& StartWithRecipe()
	{
		FZQRuntime& Runtime = StartGameWithRecipe(1, ExportRecipe);
		// The export path is the same for the tests here. Deleting first means that a file found
		// later was written by the running test and not left by an earlier one.
		IFileManager::Get().Delete(*ZQRuntimePrivate::GetExportPath());
		return Runtime;
	}
};

TEST_F(FTavroImportExportTest, TheMenusExportWritesTheFileAndTheClipboardAndSaysWhere)
{
	FZQRuntime& Runtime = StartWithRecipe();
	// 0.25 differs from the recipe's default of 0.5, so finding it in the document shows that the
	// current value is exported and not the default.
	ASSERT_EQ(Runtime.SetSettingValue(TEXT("p.detail"), zq::Value::FromNumber(0.25), true, nullptr), 1);
	// Counting starts after the set call, so the single event expected at the end is one that
	// arrived from here on.
	FValueEventLog Events(Runtime);
	Runtime.ExportToFile(GetLocalPlayer(0));

	// The document is built a second time here and compared with what the export wrote. This
	// relies on two documents made from unchanged settings being identical, so content that
	// differs from call to call would break the comparisons below.
	const FString Text = Runtime.MakeExportDocument();
	EXPECT_TRUE(Text.Contains(TEXT("\"tavro-settings/1\"")));
	EXPECT_TRUE(Text.Contains(TEXT("\"p.detail\": 0.25")));
	EXPECT_TRUE(Text.Contains(TEXT("\"engine\": \"unreal ")));
	// Raw bytes are compared, because loading the file as a string would swallow a byte order mark
	// and hide a change of encoding.
	TArray<uint8> Bytes;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Bytes, *ZQRuntimePrivate::GetExportPath()));
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(Bytes.GetData()), size_t(Bytes.Num())), U8(Text));
	FString Clipboard;
	FPlatformApplicationMisc::ClipboardPaste(Clipboard);
	EXPECT_EQ(U8(Clipboard), U8(Text));
	EXPECT_EQ(Runtime.GetMenuRequest().Kind, FName(TEXT("message")));
	EXPECT_EQ(U8(Runtime.GetMenuRequest().Message.ToString()), "Settings exported.");
	EXPECT_EQ(U8(Runtime.GetMenuRequest().Argument), U8(FPaths::ConvertRelativePathToFull(ZQRuntimePrivate::GetExportPath())));
	EXPECT_EQ(Runtime.GetMenuRequest().Player.Get(), GetLocalPlayer(0));
	EXPECT_EQ(Events.ValuesChanged, 1);
}

TEST_F(FTavroImportExportTest, TheMenusImportReadsTheClipboardThenTheExportFile)
{
	FZQRuntime& Runtime = StartWithRecipe();
	// The padding fills up to 4194305 characters, one more than 4 * 1024 * 1024. Spaces after the
	// closing brace leave the JSON valid, so length is the one reason to pass over this text.
	const FString Oversized = MakeExport(R"("p.detail": 0.75)") + FString::ChrN(4194305 - MakeExport(R"("p.detail": 0.75)").Len(), TEXT(' '));
	ASSERT_EQ(Oversized.Len(), 4194305);
	struct FCase
	{
		const char* Name;
		FString Clipboard;
		// Unset: no export file.
		TOptional<FString> File;
		// Text that is no export, or is too long, counts as nothing found. Text that carries the
		// format marker but breaks off is taken for an export and reported as one that could not
		// be imported.
		const char* Message;
		const char* Detail;
	};
	const FCase Cases[] = {
		{"an export on the clipboard", MakeExport(R"("p.detail": 0.75)"), {}, "Settings imported.", "0.75"},
		{"other text on the clipboard", TEXT("shopping list"), MakeExport(R"("p.detail": 0.25)"), "Settings imported.", "0.25"},
		{"the clipboard before the file", MakeExport(R"("p.detail": 0.75)"), MakeExport(R"("p.detail": 0.25)"), "Settings imported.", "0.75"},
		{"neither", TEXT("shopping list"), {}, "No exported settings were found.", "0.5"},
		{"an export one character over the limit", Oversized, {}, "No exported settings were found.", "0.5"},
		{"an empty file", FString(), FString(), "No exported settings were found.", "0.5"},
		{"a broken export", TEXT("{\"format\": \"tavro-settings/1\", \"machine\": "), {}, "These settings could not be imported.", "0.5"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Puts the value back to 0.5, so that a case expecting 0.5 shows that nothing was
		// imported. The call may find 0.5 already there, as in the first case, hence at most 1 and
		// not exactly 1.
		ASSERT_LE(Runtime.SetSettingValue(TEXT("p.detail"), zq::Value::FromNumber(0.5), true, nullptr), 1);
		FPlatformApplicationMisc::ClipboardCopy(*Case.Clipboard);
		// Without this the file of the case before would still be there, and the case with neither
		// source would import it.
		IFileManager::Get().Delete(*ZQRuntimePrivate::GetExportPath());
		// Unset and empty are different cases: an unset file is not written at all, while an empty
		// string writes a file with no content.
		if (Case.File.IsSet())
		{
			ASSERT_TRUE(ZQRuntimePrivate::WriteUtf8File(ZQRuntimePrivate::GetExportPath(), Case.File.GetValue()));
		}
		Runtime.ImportExportFile(GetLocalPlayer(0));
		EXPECT_EQ(Runtime.GetMenuRequest().Kind, FName(TEXT("message")));
		EXPECT_EQ(U8(Runtime.GetMenuRequest().Message.ToString()), Case.Message);
		EXPECT_EQ(ValueOf(Runtime, TEXT("p.detail")), Case.Detail);
	}
}

TEST_F(FTavroImportExportTest, ImportsCountWhatWasAppliedRefusedAndUnknownAndSetPresetsFirst)
{
	FZQRuntime& Runtime = StartWithRecipe();
	struct FCase
	{
		const char* Values;
		const char* Result;
		const char* Detail;
		// The preset reads "low" while p.detail is 0 and its fallback "custom" otherwise. With
		// "low" and 0.75 both imported, detail goes to 0 and then to 0.75, which no longer matches
		// the option, so the preset ends at "custom".
		const char* Quality;
	};
	const FCase Cases[] = {
		{R"("p.detail": 0.25, "p.mode": "fullscreen")", "accepted, 2 applied, 0 refused, 0 unknown: ", "0.25", "custom"},
		// The preset sets detail to 0 first; the value of its own comes after it.
		{R"("p.quality": "low", "p.detail": 0.75)", "accepted, 2 applied, 0 refused, 0 unknown: ", "0.75", "custom"},
		{R"("p.quality": "low")", "accepted, 1 applied, 0 refused, 0 unknown: ", "0", "low"},
		{R"("p.gone": 1, "p.detail": 0.25)", "accepted, 1 applied, 0 refused, 1 unknown: ", "0.25", "custom"},
		{R"("p.detail": "loud", "p.volume": 0.25)", R"(accepted, 1 applied, 1 refused, 0 unknown: <input>: warning ZQ724: "p.detail" refused: "loud" is not a value of this setting)", "0.5", "custom"},
		// The setter refuses an option this machine does not offer; the rest still applies.
		{R"("p.mode": "borderless", "p.detail": 0.25)", "accepted, 1 applied, 1 refused, 0 unknown: p.mode: value borderless refused here.", "0.25", "custom"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Values);
		// Back to the defaults, detail 0.5 and quality "custom", so that neither depends on the
		// case before. The row that refuses "loud" relies on this to find 0.5.
		Runtime.GetSharedStore()->ResetAll(nullptr);
		EXPECT_EQ(DescribeResult(UTavroSettingsLibrary::ImportSettingsFromJson(MakeExport(Case.Values))), Case.Result);
		EXPECT_EQ(ValueOf(Runtime, TEXT("p.detail")), Case.Detail);
		EXPECT_EQ(ValueOf(Runtime, TEXT("p.quality")), Case.Quality);
	}
	// A text that is no export, or one over the core's limit, sets nothing.
	const FString Padded = MakeExport(R"("p.detail": 0.25)") + FString::ChrN(1048577, TEXT(' '));
	// The padding alone is 1048577 bytes, one over the limit, whatever the export in front of it
	// takes. Unpadded, that export would set detail to 0.25, so reading 0.5 below shows that the
	// refusal came before any value was set.
	const TPair<FString, const char*> Refused[] = {
		{TEXT("not json"), "refused, 0 applied, 0 refused, 0 unknown: <input>:1:1: error ZQ721: import refused: not valid JSON: expected a value, found 'n'"},
		{Padded, "refused, 0 applied, 0 refused, 0 unknown: <input>: error ZQ720: import refused: larger than 1048576 bytes"},
	};
	for (const TPair<FString, const char*>& Case : Refused)
	{
		Runtime.GetSharedStore()->ResetAll(nullptr);
		// Cleared for each text, so that the count of exactly one log line below belongs to this
		// import alone.
		ClearLog();
		EXPECT_EQ(DescribeResult(UTavroSettingsLibrary::ImportSettingsFromJson(Case.Key)), Case.Value);
		EXPECT_EQ(ValueOf(Runtime, TEXT("p.detail")), "0.5");
		EXPECT_EQ(CountLogLinesContaining(TEXT("Import refused: ")), 1);
	}
}

TEST_F(FTavroImportExportTest, AnImportFromTheMenuConfirmsDisplayChangesAndTheLibrarysAppliesThem)
{
	FZQRuntime& Runtime = StartWithRecipe();
	const FString Text = MakeExport(R"("p.mode": "fullscreen")");
	// The library's import applies the mode at once: the new value is in place and no setting
	// waits for confirmation, although the recipe marks p.mode with "apply confirm".
	EXPECT_TRUE(UTavroSettingsLibrary::ImportSettingsFromJson(Text).bSuccess);
	EXPECT_EQ(Runtime.GetDisplayConfirmation().SettingIds.Num(), 0);
	EXPECT_EQ(ValueOf(Runtime, TEXT("p.mode")), "fullscreen");

	// The mode has to go back to "windowed" first. Importing "fullscreen" over "fullscreen" would
	// change nothing and leave nothing to confirm.
	Runtime.GetSharedStore()->ResetAll(nullptr);
	FPlatformApplicationMisc::ClipboardCopy(*Text);
	Runtime.ImportExportFile(nullptr);
	EXPECT_EQ(U8(FString::Join(Runtime.GetDisplayConfirmation().SettingIds, TEXT(","))), "p.mode");
}

TEST_F(FTavroImportExportTest, TheLibrarysFileFunctionsTakeTheirPathOrTheExportFile)
{
	FZQRuntime& Runtime = StartWithRecipe();
	const FString Folder = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Exports/Deep"));
	const FString Written = UTavroSettingsLibrary::ExportSettingsToFile(Folder / TEXT("Mine.json"));
	EXPECT_EQ(U8(Written), U8(FPaths::ConvertRelativePathToFull(Folder / TEXT("Mine.json"))));
	// An empty path stands for the menu's export file. This call also creates the file that the
	// import case with an empty path reads further down, so it has to come before the table runs.
	EXPECT_EQ(U8(UTavroSettingsLibrary::ExportSettingsToFile(FString())), U8(FPaths::ConvertRelativePathToFull(ZQRuntimePrivate::GetExportPath())));
	// Neither touches the clipboard or the menu.
	EXPECT_TRUE(Runtime.GetMenuRequest().Kind.IsNone());

	const FString Large = FPaths::ProjectSavedDir() / TEXT("Large.json");
	// One character over 4194304, and nothing but spaces. The expected message speaks of the size
	// and not of bad JSON, so the size is judged before the content.
	ASSERT_TRUE(ZQRuntimePrivate::WriteUtf8File(Large, FString::ChrN(4194305, TEXT(' '))));
	const FString Missing = FPaths::ProjectSavedDir() / TEXT("Missing.json");
	struct FCase
	{
		FString Path;
		// A std::string and not a literal, because two of the expected messages contain full paths
		// that are known only at run time.
		std::string Result;
	};
	const FCase Cases[] = {
		// Every current value is exported: the four settings.
		{Folder / TEXT("Mine.json"), "accepted, 4 applied, 0 refused, 0 unknown: "},
		{FString(), "accepted, 4 applied, 0 refused, 0 unknown: "},
		{Missing, "refused, 0 applied, 0 refused, 0 unknown: " + U8(Missing) + ": file not found."},
		{Large, "refused, 0 applied, 0 refused, 0 unknown: " + U8(Large) + ": file too large to be exported settings."},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Path));
		EXPECT_EQ(DescribeResult(UTavroSettingsLibrary::ImportSettingsFromFile(Case.Path)), Case.Result);
	}
}

// The order of the two steps shows in a"b: escaping gives a\"b, doubling the quotes gives a\""b,
// and the outer quotes come last. Line breaks become a backslash and a letter, which keeps a row
// on one line of the file.
TEST(FTavroSettingsTextsCsv, FieldsAreEscapedThenQuotedAsStringTables)
{
	struct FCase
	{
		const TCHAR* Field;
		const char* Quoted;
	};
	const FCase Cases[] = {
		{TEXT("plain"), R"("plain")"},
		{TEXT("a\"b"), R"("a\""b")"},
		{TEXT("it's"), R"("it\'s")"},
		{TEXT("two\nlines\tand\r"), R"("two\nlines\tand\r")"},
		{TEXT("back\\slash"), R"("back\\slash")"},
		{TEXT(""), R"("")"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(U8(ZQRuntimePrivate::QuoteCsvField(Case.Field)), Case.Quoted);
	}
}

TEST_F(FTavroImportExportTest, TextsForTranslatorsAreListedOnceAndWrittenAsCsv)
{
	StartWithRecipe();
	const TArray<FTavroSettingsText> Texts = UTavroSettingsLibrary::GetSettingsTexts();
	TArray<FString> Lines;
	for (const FTavroSettingsText& Text : Texts)
	{
		Lines.Add(Text.Namespace + TEXT(" ") + Text.Key + TEXT(" ") + Text.English);
	}
	EXPECT_TRUE(Lines.Contains(TEXT("TavroSettings input.category.General General"))) << U8(FString::Join(Lines, TEXT("\n")));

	// Without a path nothing can be written, and -1 tells this apart from a file with zero rows.
	EXPECT_EQ(UTavroSettingsLibrary::ExportSettingsTextsToCsv(FString(), FString()), -1);
	const FString Path = FPaths::ProjectSavedDir() / TEXT("Loc/Texts.csv");
	const int32 Written = UTavroSettingsLibrary::ExportSettingsTextsToCsv(Path, FString());
	FString Csv;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Csv, *Path));
	TArray<FString> CsvLines;
	Csv.ParseIntoArray(CsvLines, TEXT("\n"));
	// The count returned leaves out the header row. ParseIntoArray drops empty pieces by default,
	// so the line break at the end of the file adds no row to the comparison.
	EXPECT_EQ(Written, CsvLines.Num() - 1);
	EXPECT_TRUE(Csv.StartsWith(TEXT("Key,SourceString\n"), ESearchCase::CaseSensitive));
	// The line breaks on both sides make this match a complete row, so extra columns or a longer
	// key would fail.
	EXPECT_TRUE(Csv.Contains(TEXT("\n\"input.category.General\",\"General\"\n"), ESearchCase::CaseSensitive)) << U8(Csv);
}

TEST_F(FTavroImportExportTest, TextsTheProjectSettingsGiveAreLeftToTheProjectSettings)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, R"(namespace "TavroSettings.Project"
page game "Game" {
  toggle hints "Hints"
  toggle tips "Tips"
}
)");
	UTavroSettingsProjectSettings* ProjectSettings = GetMutableDefault<UTavroSettingsProjectSettings>();
	// The project settings are a default object shared by the whole process. The old list is kept
	// here and put back before the checks, so that a failed check cannot leave the changed list to
	// later tests.
	const TArray<FTavroSettingsCustomSetting> Before = ProjectSettings->CustomSettings;
	FTavroSettingsCustomSetting Hints;
	Hints.Id = TEXT("game.hints");
	Hints.Label = FText::FromString(TEXT("Gameplay hints"));
	ProjectSettings->CustomSettings = {Hints};
	TArray<FString> Lines;
	for (const FTavroSettingsText& Text : UTavroSettingsLibrary::GetSettingsTexts())
	{
		if (Text.Namespace == TEXT("TavroSettings.Project"))
		{
			Lines.Add(Text.Key + TEXT(" ") + Text.English);
		}
	}
	// The label has to be read while the custom entry is still in place, since the list is
	// restored on the next line.
	const FString HintsLabel = Runtime.BuildRowView(TEXT("game.hints"), nullptr).Label.ToString();
	ProjectSettings->CustomSettings = Before;
	// The label of game.hints is absent because the project settings give it, while the page title
	// and game.tips, which have no custom entry, stay in the list.
	EXPECT_EQ(U8(FString::Join(Lines, TEXT(", "))), "page.game Game, game.tips.label Tips");
	EXPECT_EQ(U8(HintsLabel), "Gameplay hints");
}

TEST_F(FTavroImportExportTest, KeyBindingsOfAnImportBecomeTheSharedPlayersAndGoOutWithTheNextExport)
{
	FZQRuntime& Runtime = StartWithRecipe();
	const FString Text = ZQText::ToFString(R"({"format": "tavro-settings/1", "complete": true, "schema": 1, "machine": {"values": {}}, "user": {"values": {}, "bindings": {"jump": ["SpaceBar", "Gamepad_FaceButton_Bottom"]}}})");
	// Applied counts values; the rows go to the input service whole.
	EXPECT_EQ(DescribeResult(UTavroSettingsLibrary::ImportSettingsFromJson(Text)), "accepted, 0 applied, 0 refused, 0 unknown: ");
	std::string Saved;
	// The null player asks for the shared player's bindings. Actions and keys are joined in the
	// order they are stored, so the comparison below also checks that SpaceBar stays before the
	// gamepad button.
	for (const auto& [Action, Keys] : Runtime.GetInputService().GetSavedBindings(nullptr))
	{
		Saved += Action + ":";
		for (const std::string& Key : Keys)
		{
			Saved += " " + Key;
		}
	}
	EXPECT_EQ(Saved, "jump: SpaceBar Gamepad_FaceButton_Bottom");
	EXPECT_TRUE(Runtime.MakeExportDocument().Contains(TEXT("\"jump\"")));
}
