// Texts and value formats: framework texts by key with their English defaults, model texts from the
// project settings, the engine's translations and the catalogs with culture fallback, the text
// cache and the culture, the project's text keys, the ten number formats under two cultures, row
// value texts, and values read from text.
#include "AllocationCounter.h"
#include "DriverTestSupport.h"
#include "Drivers/ZQDriverValues.h"
#include "Internationalization/Internationalization.h"
#include "Project/ZQProjectTexts.h"
#include "Recipes/ZQValueFormats.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/CoreStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQCulture.h"
#include "ZQModel.h"
#include "ZQPoCatalog.h"
#include "ZQText.h"

namespace
{
	// The tests below find these settings as page id plus setting id, such as t.level, and
	// dereference the result without a null check, so renaming one here crashes them. The text
	// "quiet" is a single space on purpose: it tells a blank text, which is kept, from an empty
	// one, which counts as absent. The slider gives no format and no step, so a test that needs
	// either sets it on a copy.
	const char* const TextRecipe = R"(strings {
  apply "Apply"
  quiet " "
}
page t "Texts" {
  toggle flag "Flag"
  slider level "Level" {
    range 0 .. 100
    default 50
  }
  choice mode "Mode" {
    options {
      fast "Fast"
      slow "Slow"
    }
    default fast
  }
  info about "About"
  button go "Go" {
    action open_page t
  }
}
)";

	zq::Text MakeKeyedText(const char* Namespace, const char* Key, const char* Source)
	{
		return zq::Text(Namespace, Key, Source);
	}

	// The project settings this file changes, put back as they were.
	class FProjectTextsScope
	{
	public:
		// Copies the six fields the tests may touch. The default object is shared by the whole
		// process, so a test that changes a further field needs it saved here and restored in the
		// destructor, or the change leaks into later tests.
		FProjectTextsScope() : Settings(*GetMutableDefault<UTavroSettingsProjectSettings>()), Saved(Settings.GameTitle), Items(Settings.ExtraMainMenuItems),
			Groups(Settings.ConflictGroups), Lines(Settings.QualityPresetLines), Rules(Settings.SettingRules), Customs(Settings.CustomSettings)
		{
		}
		~FProjectTextsScope()
		{
			Settings.GameTitle = Saved;
			Settings.ExtraMainMenuItems = Items;
			Settings.ConflictGroups = Groups;
			Settings.QualityPresetLines = Lines;
			Settings.SettingRules = Rules;
			Settings.CustomSettings = Customs;
		}

		// Must stay declared before the saved copies: members are initialised in declaration
		// order, and the copies read through this reference.
		UTavroSettingsProjectSettings& Settings;

	private:
		FText Saved;
		TArray<FTavroMenuItem> Items;
		TArray<FTavroInputConflictGroup> Groups;
		TArray<FTavroPresetLine> Lines;
		TArray<FTavroSettingRule> Rules;
		TArray<FTavroSettingsCustomSetting> Customs;
	};

	// Appends to the settings' arrays without clearing them, so it needs an FProjectTextsScope
	// around it to be undone. Each reference from AddDefaulted_GetRef is filled before the same
	// array grows again, because growth can move the elements and leave the reference dangling.
	void FillProjectTexts(UTavroSettingsProjectSettings& Settings)
	{
		Settings.GameTitle = FText::FromString(TEXT("Tavro Quest"));
		FTavroMenuItem& Credits = Settings.ExtraMainMenuItems.AddDefaulted_GetRef();
		Credits.Id = FName(TEXT("credits"));
		Credits.Label = FText::FromString(TEXT("Credits"));
		Credits.ConfirmText = FText::FromString(TEXT("Roll the credits?"));
		FTavroInputConflictGroup& Vehicle = Settings.ConflictGroups.AddDefaulted_GetRef();
		Vehicle.Id = FName(TEXT("vehicle"));
		Vehicle.Label = FText::FromString(TEXT("Vehicle"));
		FTavroPresetLine& Ultra = Settings.QualityPresetLines.AddDefaulted_GetRef();
		Ultra.Level = FName(TEXT("ultra"));
		Ultra.LevelLabel = FText::FromString(TEXT("Ultra+"));
		Ultra.Setting = TEXT("graphics.shadows");
		Ultra.Value = TEXT("epic");
		// The forced value is the same for each rule, since the text lookup under test depends
		// only on setting, condition and reason.
		const auto AddRule = [&Settings](const TCHAR* Setting, const TCHAR* Condition, const TCHAR* Reason) {
			FTavroSettingRule& Rule = Settings.SettingRules.AddDefaulted_GetRef();
			Rule.Setting = Setting;
			Rule.Condition = Condition;
			Rule.Value = TEXT("low");
			Rule.Reason = FText::FromString(Reason);
		};
		AddRule(TEXT("gfx.shadows"), TEXT("platform.handheld"), TEXT("Handhelds keep shadows low."));
		// Not a valid rule: it does not count.
		AddRule(TEXT("gfx.shadows"), TEXT(""), TEXT("Never written."));
		// Spelled in another case, yet it still counts for gfx.shadows. With the rule without a
		// condition skipped, it answers index 1, not 2.
		AddRule(TEXT("GFX.Shadows"), TEXT("platform.console"), TEXT("Consoles keep shadows low."));
		FTavroSettingsCustomSetting& Fov = Settings.CustomSettings.AddDefaulted_GetRef();
		Fov.Id = TEXT("game.fov");
		Fov.Label = FText::FromString(TEXT("Field of view"));
		FTavroSettingsCustomOption& Wide = Fov.Options.AddDefaulted_GetRef();
		Wide.Id = TEXT("wide");
		Wide.Label = FText::FromString(TEXT("Wide"));
	}
}

class FTavroTextFormatTest : public FTavroRuntimeTest
{
protected:
	// Uses EXPECT, not ASSERT, because ASSERT returns without a value and cannot stand in a
	// function that returns one. A recipe that fails to compile therefore marks the test as failed
	// but lets it run on.
	TSharedRef<FZQRuntime> MakeTextRuntime()
	{
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		EXPECT_TRUE(UseRecipe(*Runtime, TextRecipe));
		return Runtime;
	}
};

TEST_F(FTavroTextFormatTest, AFrameworkTextIsTheRecipesElseItsDefaultElseItsKey)
{
	const TSharedRef<FZQRuntime> Runtime = MakeTextRuntime();
	struct FCase
	{
		const TCHAR* Key;
		const TCHAR* Default;
		const char* Text;
	};
	// One row for each step of the fallback: the recipe's "Apply" beats the default "Use", an
	// unknown key takes the default, and with an empty default the key itself shows. The last row
	// proves that a lone space is a real text and does not fall through to the default.
	const FCase Cases[] = {
		{TEXT("apply"), TEXT("Use"), "Apply"},
		{TEXT("not_in_recipes"), TEXT("Default"), "Default"},
		{TEXT("not_in_recipes"), TEXT(""), "not_in_recipes"},
		{TEXT("quiet"), TEXT("Default"), " "},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Key));
		EXPECT_EQ(U8(Runtime->GetText(Case.Key, Case.Default).ToString()), Case.Text);
	}
	// A recipe text with an empty source counts as absent, so the default shows.
	zq::Compilation Compilation = Runtime->GetCompilation();
	// Edits a local copy of the compilation; the runtime sees the new string only once
	// UseCompilation hands the copy back.
	Compilation.model.strings["empty"] = zq::Text("TavroSettings", "empty", "");
	Runtime->UseCompilation(MoveTemp(Compilation), false);
	EXPECT_EQ(U8(Runtime->GetText(TEXT("empty"), TEXT("Fallback")).ToString()), "Fallback");
}

TEST_F(FTavroTextFormatTest, AModelTextComesFromTheProjectTheEngineOrTheCatalogsOfTheCulture)
{
	FProjectTextsScope Project;
	const TSharedRef<FZQRuntime> Runtime = MakeTextRuntime();
	zq::PoCatalog German;
	German.Language = "de";
	German.Entries.push_back({"TavroSettings", "t.catalog", "Catalog", "Katalog", false});
	German.Entries.push_back({"TavroSettings.Project", "menu.main.title.0", "Untitled", "Ohne Titel", false});
	Runtime->GetRecipes().GetTranslations().AddCatalog(German);
	// Registered for de-DE itself, while the catalog above knows only "de", so the two sources
	// reach the same culture by different routes.
	StandIn::AddTranslation(TEXT("de-DE"), TEXT("TavroSettings"), TEXT("t.engine"), TEXT("Engine"), TEXT("Maschine"));
	struct FCase
	{
		const char* Name;
		zq::Text Text;
		const char* English;
		const char* German;
	};
	// The texts with an empty namespace still find entries filed under "TavroSettings", so an
	// empty namespace stands for that one. An empty source gives an empty text even though
	// t.engine has a translation: the source is checked before any lookup can win.
	const FCase Cases[] = {
		{"the engine's translation", MakeKeyedText("", "t.engine", "Engine"), "Engine", "Maschine"},
		// The catalog has the language only; the regional culture falls back to it.
		{"a catalog's translation", MakeKeyedText("", "t.catalog", "Catalog"), "Catalog", "Katalog"},
		{"no translation", MakeKeyedText("", "t.none", "Plain"), "Plain", "Plain"},
		{"without a key: the source", MakeKeyedText("", "", "Unkeyed"), "Unkeyed", "Unkeyed"},
		{"without a source: empty", MakeKeyedText("", "t.engine", ""), "", ""},
		// An empty project text falls through to the engine and the catalogs.
		{"an empty project text", MakeKeyedText("TavroSettings.Project", "menu.main.title.0", "Untitled"), "Untitled", "Ohne Titel"},
	};
	// German runs first so that the English pass on the same runtime would show any German text
	// left in the cache.
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("de-DE")));
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(U8(Runtime->MakeText(Case.Text).ToString()), Case.German);
	}
	// The culture change empties the cache: every text is made again in English.
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("en")));
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(U8(Runtime->MakeText(Case.Text).ToString()), Case.English);
	}
	// A project text comes first once the project gives one; keyless texts are never cached.
	const int32 Cached = Runtime->GetRecipes().NumCachedTexts();
	Runtime->MakeText(MakeKeyedText("", "", "Unkeyed"));
	EXPECT_EQ(Runtime->GetRecipes().NumCachedTexts(), Cached);
	Project.Settings.GameTitle = FText::FromString(TEXT("Tavro Quest"));
	// Needed because the English pass has already cached this key as "Untitled"; writing the
	// settings field does not touch the cache. The lower-case namespace in the next line shows
	// that namespaces, too, match without regard to case.
	Runtime->ClearTextCache();
	EXPECT_EQ(U8(Runtime->MakeText(MakeKeyedText("tavrosettings.project", "menu.main.title.0", "Untitled")).ToString()), "Tavro Quest");
}

TEST_F(FTavroTextFormatTest, AWarmTextCacheMakesTextsWithoutAllocating)
{
	const TSharedRef<FZQRuntime> Runtime = MakeTextRuntime();
	const zq::Text Texts[] = {MakeKeyedText("", "t.a", "A"), MakeKeyedText("Game", "t.b", "B"), MakeKeyedText("", "T.A", "A"), MakeKeyedText("", "t.empty", "")};
	// Warms the cache. Only the second pass is counted, as the first has to build and store the
	// texts.
	for (const zq::Text& Text : Texts)
	{
		Runtime->MakeText(Text);
	}
	// Declared outside the block so that the counter is gone before EXPECT_EQ runs, and the count
	// is read while the counter is still alive.
	int64_t Allocations = 0;
	{
		const FAllocationCounter Counter;
		for (const zq::Text& Text : Texts)
		{
			const FText Made = Runtime->MakeText(Text);
			static_cast<void>(Made);
		}
		Allocations = Counter.GetCount();
	}
	EXPECT_EQ(Allocations, 0);
	// Keys compare without regard to case: "t.a" and "T.A" are one entry.
	EXPECT_EQ(Runtime->GetRecipes().NumCachedTexts(), 2);
}

TEST_F(FTavroTextFormatTest, AKeyReadAgainWhereAnotherKeyWasReadGivesItsOwnText)
{
	const TSharedRef<FZQRuntime> Runtime = MakeTextRuntime();
	// Puts t.b in the cache with the source "Bee", which the reused buffer below must find again.
	EXPECT_EQ(U8(Runtime->MakeText(MakeKeyedText("", "t.b", "Bee")).ToString()), "Bee");
	// One buffer holds first one key and then another of the same length, as a freed and reused
	// text would.
	std::string Bytes = "t.a";
	zq::Text Text;
	// Kept refers to the bytes of the buffer, so Bytes must outlive Text, and the writes below
	// change the key in place. They keep the length at three, so the string does not reallocate.
	Text.key = zq::ModelText::Kept(Bytes);
	Text.source = zq::ModelText::Kept("Ay");
	EXPECT_EQ(U8(Runtime->MakeText(Text).ToString()), "Ay");
	// The repeat takes the path for a text already seen at this address, the one that could go
	// wrong once the bytes change.
	EXPECT_EQ(U8(Runtime->MakeText(Text).ToString()), "Ay");
	Bytes[2] = 'b';
	// The key now reads t.b, so the cached "Bee" must come back although Text still carries the
	// source "Ay". A cache that trusted the address and length alone would answer "Ay".
	EXPECT_EQ(U8(Runtime->MakeText(Text).ToString()), "Bee");
	Bytes[2] = 'c';
	EXPECT_EQ(U8(Runtime->MakeText(Text).ToString()), "Ay");
	// The entries are t.b, t.a and t.c; t.c was new, so it took its text from the source "Ay".
	EXPECT_EQ(Runtime->GetRecipes().NumCachedTexts(), 3);
}

TEST_F(FTavroTextFormatTest, TheProjectSettingsAnswerTheProjectRecipesTextKeys)
{
	FProjectTextsScope Project;
	FillProjectTexts(Project.Settings);
	struct FCase
	{
		const TCHAR* Key;
		// Empty: no text.
		const char* Text;
	};
	// Case rules differ by part of the key, and the table pins them. The title key and a menu
	// item's id ignore case, but the item's word "label" does not. Conflict group ids are exact.
	// For a custom setting it is the reverse of a menu item: its id and option ids are exact,
	// while "label" ignores case.
	const FCase Cases[] = {
		{TEXT("menu.main.title.0"), "Tavro Quest"},
		{TEXT("MENU.Main.Title.0"), "Tavro Quest"},
		{TEXT("menu.main.credits.label"), "Credits"},
		{TEXT("menu.main.credits.confirm"), "Roll the credits?"},
		{TEXT("menu.main.CREDITS.label"), "Credits"},
		{TEXT("menu.pause.credits.label"), ""},
		{TEXT("menu.main.credits.LABEL"), ""},
		{TEXT("input.group.vehicle"), "Vehicle"},
		{TEXT("input.group.Vehicle"), ""},
		{TEXT("input.group.plane"), ""},
		// The n-th valid rule of the setting, its id compared without regard to case.
		{TEXT("gfx.shadows.force.0"), "Handhelds keep shadows low."},
		{TEXT("gfx.shadows.force.1"), "Consoles keep shadows low."},
		{TEXT("gfx.shadows.force.2"), ""},
		{TEXT("gfx.shadows.force.x"), ""},
		{TEXT("graphics.preset.opt.ultra"), "Ultra+"},
		{TEXT("GRAPHICS.PRESET.opt.ultra"), "Ultra+"},
		{TEXT("graphics.preset.opt.high"), ""},
		{TEXT("graphics.preset.opt.ultra.x"), ""},
		{TEXT("game.fov.label"), "Field of view"},
		{TEXT("game.fov.LABEL"), "Field of view"},
		{TEXT("game.fov.desc"), ""},
		{TEXT("game.fov.opt.wide"), "Wide"},
		{TEXT("game.fov.opt.WIDE"), ""},
		{TEXT("Game.fov.label"), ""},
		{TEXT(""), ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(U8(Case.Key));
		FText Text;
		const bool bFound = ZQText::FindProjectText(Case.Key, Text);
		// An empty expectation stands for "not found", so the return value is checked against it
		// as well as the text.
		EXPECT_EQ(bFound, *Case.Text != 0);
		EXPECT_EQ(bFound ? U8(Text.ToString()) : std::string(), Case.Text);
	}
}

TEST_F(FTavroTextFormatTest, TheTenFormatsShowNumbersInTheCurrentCulture)
{
	const TSharedRef<FZQRuntime> Runtime = MakeTextRuntime();
	const zq::Setting& Level = *Runtime->GetModel().FindSetting("t.level");
	struct FCase
	{
		const char* Format;
		double Number;
		const char* English;
		// German writes a decimal comma and a no-break space before the percent sign.
		const char* German;
	};
	// Two rounding rules meet here. Formats without decimals take a half up, so 2.5 gives 3 and
	// 59.5 gives 60, while formats with decimals take it to the even digit, so 0.25 gives 0.2.
	// "percent" multiplies by 100 and shows at most two decimals, dropping zeros: 0.1234 gives
	// 12.34% and 0.5 gives 50%. "percent100" takes the number as it is. Format words ignore case,
	// and a frame rate of zero or below reads as Unlimited.
	const FCase Cases[] = {
		{"int", 2.5, "3", "3"},
		{"INT", 1234.4, "1234", "1234"},
		{"decimal1", 0.25, "0.2", "0,2"},
		{"decimal1", 3, "3.0", "3,0"},
		{"decimal2", 1.5, "1.50", "1,50"},
		{"percent", 0.5, "50%", "50\u00A0%"},
		{"percent", 0.1234, "12.34%", "12,34\u00A0%"},
		{"percent100", 100, "100%", "100\u00A0%"},
		{"degrees", 89.5, "90°", "90°"},
		{"ms", 16.66, "16.7 ms", "16,7 ms"},
		{"fps", 59.5, "60 FPS", "60 FPS"},
		{"fps", 0, "Unlimited", "Unlimited"},
		{"fps", -30, "Unlimited", "Unlimited"},
		{"nits", 400.4, "400 nits", "400 nits"},
		{"multiplier", 2, "×2.0", "×2,0"},
		// Halves round to even.
		{"multiplier", 1.125, "×1.12", "×1,12"},
		// Any other word: the step's digits, and the word as the pattern when it holds {0}.
		{"{0} px", 12.5, "13 px", "13 px"},
		{"", 42.4, "42", "42"},
	};
	for (const char* Culture : {"en", "de"})
	{
		ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(UTF8_TO_TCHAR(Culture)));
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(std::string(Culture) + " " + Case.Format + " " + std::to_string(Case.Number));
			// Works on a copy, so the model's own slider keeps its empty format for the next case.
			zq::Setting Slider = Level;
			Slider.format = zq::ModelText(Case.Format);
			// The first letter of the culture picks the column, which works only while "en" is the
			// one culture here that starts with e.
			EXPECT_EQ(U8(ZQFormats::FormatNumber(*Runtime, Slider, Case.Number).ToString()), *Culture == 'e' ? Case.English : Case.German);
		}
	}
	// The culture is shared by the process. The step cases below expect a decimal point, and so
	// may tests that run later.
	FInternationalization::Get().SetCurrentCulture(TEXT("en"));

	// Without a format the step decides the digits: a twentieth of 0 .. 1 needs two.
	struct FStepCase
	{
		double Min;
		double Max;
		double Step;
		bool bWhole;
		double Number;
		const char* Text;
	};
	// A step of 0 means none is given. The first row then derives 0.05 from the range and shows
	// two decimals; a step of 0.5 needs one, and 2.25 becomes 2.2 by rounding to even; a step of 1
	// needs none. Whole numbers show no decimals whatever the range, so 12.5 becomes 13.
	const FStepCase StepCases[] = {
		{0, 1, 0, false, 0.333, "0.33"},
		{0, 100, 0, true, 12.5, "13"},
		{0, 10, 0.5, false, 2.25, "2.2"},
		{0, 10, 1, false, 2.25, "2"},
	};
	for (const FStepCase& Case : StepCases)
	{
		SCOPED_TRACE(Case.Text);
		zq::Setting Slider = Level;
		Slider.format = zq::ModelText();
		Slider.min = Case.Min;
		Slider.max = Case.Max;
		Slider.step = Case.Step;
		Slider.wholeNumbers = Case.bWhole;
		EXPECT_EQ(U8(ZQFormats::FormatNumber(*Runtime, Slider, Case.Number).ToString()), Case.Text);
	}
}

TEST_F(FTavroTextFormatTest, ARowsValueTextFollowsItsKind)
{
	const TSharedRef<FZQRuntime> Runtime = MakeTextRuntime();
	struct FCase
	{
		const char* Id;
		zq::Value Value;
		const char* Text;
	};
	// A toggle also accepts a number, with 0 as Off. An info row shows its string unchanged, and a
	// button has no value text, whatever value it is given.
	const FCase Cases[] = {
		{"t.flag", zq::Value::FromBool(true), "On"},
		{"t.flag", zq::Value::FromNumber(0), "Off"},
		{"t.level", zq::Value::FromNumber(55), "55"},
		{"t.mode", zq::Value::FromString("slow"), "Slow"},
		// A value that is no option's id shows as it is.
		{"t.mode", zq::Value::FromString("SLOW"), "SLOW"},
		{"t.about", zq::Value::FromString("v1.2"), "v1.2"},
		{"t.go", zq::Value::FromString("x"), ""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Id);
		EXPECT_EQ(U8(Runtime->FormatValue(*Runtime->GetModel().FindSetting(Case.Id), Case.Value, *Runtime->GetSharedStore()).ToString()), Case.Text);
	}
}

TEST_F(FTavroTextFormatTest, ValuesAreReadFromTextByTheSettingsKind)
{
	const TSharedRef<FZQRuntime> Runtime = MakeTextRuntime();
	struct FCase
	{
		const char* Id;
		const TCHAR* Text;
		const char* Value;
	};
	// A toggle always gets a value: "on", "true" and "1" in any case give true, and other words,
	// even "yes" or an empty text, give false. A slider can fail instead: "twelve" is no number,
	// so the result is an empty value, shown as "none", and not 0.
	const FCase Cases[] = {
		{"t.flag", TEXT("ON"), "true"},
		{"t.flag", TEXT("On"), "true"},
		{"t.flag", TEXT("1"), "true"},
		{"t.flag", TEXT("True"), "true"},
		{"t.flag", TEXT("yes"), "false"},
		{"t.flag", TEXT(""), "false"},
		{"t.level", TEXT("12.5"), "12.5"},
		{"t.level", TEXT("twelve"), "none"},
		{"t.mode", TEXT("slow"), "slow"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Id) + " " + U8(Case.Text));
		EXPECT_EQ(ShownValue(ZQDrivers::ValueFromText(*Runtime->GetModel().FindSetting(Case.Id), Case.Text)), Case.Value);
	}
	// An empty value turns into an empty text here; the word "none" above comes from the test
	// helper ShownValue.
	EXPECT_EQ(U8(ZQDrivers::ValueToString(zq::Value())), "");
	EXPECT_EQ(U8(ZQDrivers::ValueToString(zq::Value::FromNumber(0.5))), "0.5");
}
