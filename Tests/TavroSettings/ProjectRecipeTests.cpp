// The project recipe written from the project settings: its token rules, its exact text for each
// kind of entry and for the entries it leaves out, and that the text compiles over a base model.

#include "EngineTestHarness.h"
#include "InputCoreTypes.h"
#include "Project/ZQProjectRecipe.h"
#include "Project/ZQQuality.h"
#include "TavroSettingsProjectSettings.h"
#include "UObject/StrongObjectPtr.h"
#include "ZQCompile.h"
#include "ZQLexer.h"
#include "ZQText.h"

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace
{
	using FSetUp = std::function<void(UTavroSettingsProjectSettings&)>;

	// What the catalog and the engine providers would give: pages, a preset, a field of view and
	// both menus.
	const char* const BaseRecipe =
		"zqset 1\n"
		"page graphics \"Graphics\" {\n"
		"  section quality \"Quality\" {\n"
		"    choice preset \"Quality\" {\n"
		"      fallback custom\n"
		"      options {\n"
		"        custom \"Custom\"\n"
		"        low \"Low\" {\n"
		"          set shadows low\n"
		"        }\n"
		"        medium \"Medium\" {\n"
		"          set shadows low\n"
		"        }\n"
		"        high \"High\" {\n"
		"          set shadows high\n"
		"        }\n"
		"        epic \"Epic\" {\n"
		"          set shadows high\n"
		"        }\n"
		"      }\n"
		"    }\n"
		"    choice shadows \"Shadows\" {\n"
		"      options {\n"
		"        low \"Low\"\n"
		"        high \"High\"\n"
		"      }\n"
		"    }\n"
		"    slider view_distance \"View distance\" {\n"
		"      range 0 .. 100\n"
		"      default 50\n"
		"    }\n"
		"    choice lighting_method \"Lighting\" {\n"
		"      options {\n"
		"        lumen \"Lumen\"\n"
		"        baked \"Baked\"\n"
		"      }\n"
		"    }\n"
		"    toggle lumen_hwrt \"Hardware ray tracing\"\n"
		"  }\n"
		"}\n"
		"page camera \"Camera\" {\n"
		"  section view \"View\" {\n"
		"    slider fov \"Field of view\" {\n"
		"      range 60 .. 120\n"
		"      default 90\n"
		"      bind driver camera.fov\n"
		"    }\n"
		"  }\n"
		"}\n"
		"menu main {\n"
		"  item play \"Play\" {\n"
		"    action play\n"
		"  }\n"
		"}\n"
		"menu pause {\n"
		"  item resume \"Resume\" {\n"
		"    action resume\n"
		"  }\n"
		"}\n";

	// Compiles the sources in the given order and returns the model together with the diagnostics.
	// A failed compile is not signalled in another way, so a caller that reads the model has to
	// look at the diagnostics first. SetUp passes the base recipe alone; the other callers pass
	// the base and then the written text.
	zq::Compilation CompileSources(const std::vector<zq::RecipeSource>& Sources)
	{
		zq::Compilation Compilation;
		zq::CompileOptions Options;
		Options.textNamespace = "TavroSettings";
		zq::SourceSet{Sources}.CompileModel(Compilation, Options);
		return Compilation;
	}

	// Keeps diagnostics of every severity, so a comparison with an empty vector also fails on a
	// warning. ErrorsOverBase is the looser check, which lets anything below an error pass.
	// Turning them into text lets a failed comparison print the messages.
	std::vector<std::string> DiagnosticLines(const zq::Compilation& Compilation)
	{
		std::vector<std::string> Lines;
		for (const zq::Diagnostic& Diagnostic : Compilation.diagnostics)
		{
			Lines.push_back(Diagnostic.ToText());
		}
		return Lines;
	}

	// The tokens of a text as kind and value, with every diagnostic of the lexer.
	std::vector<std::string> LexTokens(const std::string& Text)
	{
		// The lexer keeps a plain pointer to this list, so the list is declared first and outlives
		// it.
		zq::Diagnostics Diagnostics;
		zq::Lexer Lexer;
		Lexer.text = Text;
		Lexer.documentName = std::make_shared<const std::string>("token");
		Lexer.diagnostics = &Diagnostics;
		std::vector<zq::Token> Tokens;
		Lexer.Run(Tokens);
		std::vector<std::string> Lines;
		for (const zq::Token& Token : Tokens)
		{
			// The closing End token is dropped, so a text that reads as one token gives a vector
			// of exactly one line.
			if (Token.kind != zq::TokenKind::End)
			{
				// The kind number tells a word from a string with the same characters, and the
				// unit is joined on so that a number with a unit cannot pass for a bare one.
				Lines.push_back(std::to_string(int(Token.kind)) + ":" + Token.text + Token.unit);
			}
		}
		// Diagnostics go into the same list after the tokens. A token that is read correctly but
		// with a complaint therefore gives two lines and fails a comparison with one.
		for (const zq::Diagnostic& Diagnostic : Diagnostics)
		{
			Lines.push_back(Diagnostic.ToText());
		}
		return Lines;
	}

	// Ends each text with a newline, the last one included, so that blocks can be joined with a
	// plus sign and still match the written recipe character for character.
	FString Lines(std::initializer_list<const char*> Texts)
	{
		FString Text;
		for (const char* Line : Texts)
		{
			Text += ZQText::ToFString(Line) + TEXT("\n");
		}
		return Text;
	}

	// Each expected recipe in the case tables starts with these two lines. The blocks after them
	// keep a fixed order: pages, hide and enable lines for settings, the input block, menus,
	// overrides, and the field of view last.
	const FString Head = Lines({"zqset 1", "namespace \"TavroSettings.Project\""});
	// The input block of default project settings: remapping on, the pause keys reserved.
	const FString DefaultInput = Lines({"input {", "    remap_unmappable true", "    reserve Escape Gamepad_Special_Right", "}"});
	// The closing block of default project settings. The reference of 90 lies within the base
	// range of 60 to 120, so there is a default line and no range line.
	const FString DefaultFov = Lines({"override camera.fov {", "    default 90", "}"});

	// Builds an entry with an empty label and section unless the case sets them. The remaining
	// fields keep the struct's defaults, and the expected texts depend on those: a toggle that is
	// not changed gives "default true" and "scope user".
	FTavroSettingsCustomSetting Custom(const TCHAR* Id, ETavroSettingsCustomKind Kind)
	{
		FTavroSettingsCustomSetting Setting;
		Setting.Id = Id;
		// An empty section is what puts the setting into "section main" in the expected texts.
		// Clearing it here keeps the cases independent of the struct's own default.
		Setting.Section.Empty();
		Setting.Kind = Kind;
		return Setting;
	}

	// With no label given, the written option gets the automatic one made from its id, as
	// story_mode gives "Story mode".
	FTavroSettingsCustomOption Option(const TCHAR* Id, const TCHAR* Label = TEXT(""))
	{
		FTavroSettingsCustomOption Result;
		Result.Id = Id;
		Result.Label = FText::FromString(Label);
		return Result;
	}

	// Sets just the id and the action. The expected blocks count on the struct's defaults for the
	// rest: an empty confirmation, not destructive, and order 100. Without a label the item line
	// holds the id alone.
	FTavroMenuItem MenuItem(const TCHAR* Id, ETavroMenuAction Action)
	{
		FTavroMenuItem Item;
		Item.Id = FName(Id);
		Item.Action = Action;
		return Item;
	}

	// The preset field keeps its default, which the cases need to mean the quality preset: their
	// lines come out under "override graphics.preset". A case that wants another target sets the
	// field itself.
	FTavroPresetLine PresetLine(const TCHAR* Level, const TCHAR* Setting, const TCHAR* Value, const TCHAR* LevelLabel = TEXT(""))
	{
		FTavroPresetLine Line;
		Line.Level = FName(Level);
		Line.Setting = Setting;
		Line.Value = Value;
		Line.LevelLabel = FText::FromString(LevelLabel);
		return Line;
	}

	// An empty reason leaves the quoted text off the end of the force line; an empty condition or
	// value makes the whole rule drop out of the recipe.
	FTavroSettingRule Rule(const TCHAR* Setting, const TCHAR* Condition, const TCHAR* Value, const TCHAR* Reason = TEXT(""))
	{
		FTavroSettingRule Result;
		Result.Setting = Setting;
		Result.Condition = Condition;
		Result.Value = Value;
		Result.Reason = FText::FromString(Reason);
		return Result;
	}

	// Making a soft pointer from a path loads nothing, so the paths in the cases need not name
	// real assets.
	TSoftObjectPtr<UInputMappingContext> Context(const TCHAR* Path)
	{
		return TSoftObjectPtr<UInputMappingContext>(FSoftObjectPath(Path));
	}

	// A table row: what the case changes on default project settings and the whole text it must give.
	struct FWriteCase
	{
		// Printed with a failure through the trace, so it should tell the cases of one table
		// apart.
		const char* Name;
		// Runs on a settings object made for this case alone, so it has to set up all that the
		// case needs.
		FSetUp SetUp;
		// Compared as a whole, so a changed indent, a moved block or an extra line fails the case.
		FString Expected;
	};
}

// Holds the model of the base recipe and the steps the cases share. WriteWith turns changed
// project settings into recipe text against that model, ErrorsOverBase compiles the text on top of
// the base, and ExpectCases runs both for each row of a table. The model is built again for each
// test and is not changed after SetUp.
class FZQProjectRecipeTest : public FEngineTest
{
protected:
	// The base recipe has to compile without even a warning, because later checks blame
	// diagnostics on the written text. A fatal failure here keeps googletest from running the test
	// body, so no test goes on with an empty model.
	void SetUp() override
	{
		FEngineTest::SetUp();
		const zq::Compilation Compilation = CompileSources({{"catalog/base.zqset", BaseRecipe}});
		ASSERT_EQ(DiagnosticLines(Compilation), std::vector<std::string>{});
		// Copied out, since the compilation that holds the model ends with this function.
		Base = Compilation.model;
	}

	// The recipe of default project settings changed by the case.
	FString WriteWith(const FSetUp& Change) const
	{
		// The strong pointer keeps the garbage collector from taking the object while it is
		// changed and written. A new object for each call starts from the class defaults, so
		// nothing leaks from one case into the next.
		const TStrongObjectPtr<UTavroSettingsProjectSettings> Settings(NewObject<UTavroSettingsProjectSettings>());
		Change(*Settings);
		// The writer needs the base model for what depends on existing entries: whether a page or
		// section needs a label, how an item or level is spelled there, and which range the field
		// of view has.
		return ZQProjectRecipe::Write(*Settings, Base);
	}

	// The errors of the base recipe compiled with the written text after it.
	std::vector<std::string> ErrorsOverBase(const FString& Written) const
	{
		// The base comes first because the written text extends and overrides what the base
		// declares, such as "page graphics" without a label or "override camera.fov".
		const zq::Compilation Compilation =
			CompileSources({{"catalog/base.zqset", BaseRecipe}, {"[Project Settings]", ZQText::ToStdString(Written)}});
		std::vector<std::string> Errors;
		for (const zq::Diagnostic& Diagnostic : Compilation.diagnostics)
		{
			if (Diagnostic.severity == zq::Severity::Error)
			{
				Errors.push_back(Diagnostic.ToText());
			}
		}
		return Errors;
	}

	// Checks each row twice, for its exact text and for compiling over the base. An expected text
	// that was itself written wrongly would pass the first check and be caught by the second. Both
	// checks are non-fatal, so one failing row does not hide the others.
	void ExpectCases(const std::vector<FWriteCase>& Cases) const
	{
		for (const FWriteCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			const FString Written = WriteWith(Case.SetUp);
			// FString compares with == without regard to case. As std::string the texts must also
			// agree in case, which matters for rows that test whose spelling is kept, such as
			// "Gameplay" against "gameplay".
			EXPECT_EQ(ZQText::ToStdString(Written), ZQText::ToStdString(Case.Expected));
			EXPECT_EQ(ErrorsOverBase(Written), std::vector<std::string>{});
		}
	}

	// Filled by SetUp, then handed to Write by reference and to CheckRule by pointer.
	zq::Model Base;
};

// A dotted id is one or more plain words joined by single dots, and a plain word holds ASCII
// letters, digits and underscores without starting with a digit. So "a.1b" fails on its second
// part, "a..b" on an empty part, and each plain word in the table is a dotted id as well.
TEST(ZQProjectRecipeTokens, WordsAndDottedIds)
{
	struct FCase
	{
		// The tested text, also printed as the trace of a failure.
		const TCHAR* Text;
		bool bPlainWord;
		bool bDottedId;
	};
	// The rows with a dot at the start, at the end or doubled stand for the three places where a
	// part can be empty. The accented word shows that letters outside ASCII do not count, and the
	// last row that an empty text is neither.
	const FCase Cases[] = {
		{TEXT("window_mode"), true, true},
		{TEXT("_a1"), true, true},
		{TEXT("graphics.preset"), false, true},
		{TEXT("a.b_2.c"), false, true},
		{TEXT("1a"), false, false},
		{TEXT("a.1b"), false, false},
		{TEXT("a..b"), false, false},
		{TEXT(".a"), false, false},
		{TEXT("a."), false, false},
		{TEXT("a-b"), false, false},
		{TEXT("a b"), false, false},
		{TEXT("caf\u00e9"), false, false},
		{TEXT(""), false, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ZQText::ToStdString(Case.Text));
		EXPECT_EQ(ZQProjectRecipe::IsPlainWord(Case.Text), Case.bPlainWord);
		EXPECT_EQ(ZQProjectRecipe::IsDottedId(Case.Text), Case.bDottedId);
	}
}

// Follows a value there and back: QuoteIfNeeded writes a token, and the real lexer must read that
// token as the same text. Checking both ends catches a form that looks right in the recipe but
// that the lexer would split, refuse or take for another kind.
TEST(ZQProjectRecipeTokens, ValueTokensReadBackAsTheTrimmedText)
{
	// Each text, the token written for it, and the one token the lexer reads from that (kind 0 word,
	// 1 string, 2 number).
	struct FCase
	{
		// What a developer might type, blanks at the ends included.
		const TCHAR* Text;
		// The exact token in the recipe. Plain words and simple decimal numbers stay bare, the
		// rest is quoted.
		const TCHAR* Token;
		// The form LexTokens gives: the kind number, a colon and the decoded text.
		const char* Read;
	};
	// Some rows look like a bare token but must be quoted: a dotted id, a leading plus, a number
	// with a bare dot at either end, a unit or an exponent. In quoted text a carriage return is
	// dropped, a newline and a tab get short escapes, and other control characters become
	// hexadecimal ones without leading zeros, so code 27 is written as 1B. Accented letters pass
	// unescaped.
	const FCase Cases[] = {
		{TEXT("window_mode"), TEXT("window_mode"), "0:window_mode"},
		{TEXT("_a1"), TEXT("_a1"), "0:_a1"},
		{TEXT(" 120 "), TEXT("120"), "2:120"},
		{TEXT("-0.5"), TEXT("-0.5"), "2:-0.5"},
		{TEXT("0"), TEXT("0"), "2:0"},
		{TEXT("display.window_mode"), TEXT("\"display.window_mode\""), "1:display.window_mode"},
		{TEXT("1a"), TEXT("\"1a\""), "1:1a"},
		{TEXT("+3"), TEXT("\"+3\""), "1:+3"},
		{TEXT(".5"), TEXT("\".5\""), "1:.5"},
		{TEXT("5."), TEXT("\"5.\""), "1:5."},
		{TEXT("-"), TEXT("\"-\""), "1:-"},
		{TEXT("."), TEXT("\".\""), "1:."},
		{TEXT("5ms"), TEXT("\"5ms\""), "1:5ms"},
		{TEXT("1.2.3"), TEXT("\"1.2.3\""), "1:1.2.3"},
		{TEXT("1e5"), TEXT("\"1e5\""), "1:1e5"},
		{TEXT("a\tb"), TEXT("\"a\\tb\""), "1:a\tb"},
		{TEXT("say \"hi\""), TEXT("\"say \\\"hi\\\"\""), "1:say \"hi\""},
		{TEXT("C:\\Games"), TEXT("\"C:\\\\Games\""), "1:C:\\Games"},
		{TEXT("two\r\nlines"), TEXT("\"two\\nlines\""), "1:two\nlines"},
		{TEXT("bell\u0007 esc\u001b del\u007f"), TEXT("\"bell\\u{7} esc\\u{1B} del\\u{7F}\""), "1:bell\a esc\x1b del\x7f"},
		{TEXT("caf\u00e9"), TEXT("\"caf\u00e9\""), "1:caf\xC3\xA9"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ZQText::ToStdString(Case.Text));
		const FString Token = ZQProjectRecipe::QuoteIfNeeded(Case.Text);
		EXPECT_EQ(ZQText::ToStdString(Token), ZQText::ToStdString(Case.Token));
		// A vector of one element demands that the token is read as exactly one token and without
		// a diagnostic.
		EXPECT_EQ(LexTokens(ZQText::ToStdString(Token)), std::vector<std::string>{Case.Read});
	}
	// Digits past the largest double would read as infinity, which the lexer refuses.
	const FString Huge = FString::ChrN(400, TEXT('9'));
	// The largest double has 309 digits, so 400 nines lie far beyond it. The text is made of
	// digits only, yet it must come out as Quote would write it.
	EXPECT_EQ(ZQProjectRecipe::QuoteIfNeeded(Huge), ZQProjectRecipe::Quote(Huge));
	// A blank text gives no token at all, not a pair of empty quotes. That leaves "nothing typed"
	// apart from a value, as with the preset line that turns into an unset when its value is
	// blank.
	EXPECT_EQ(ZQProjectRecipe::QuoteIfNeeded(TEXT("   ")), FString());
	EXPECT_EQ(ZQProjectRecipe::QuoteIfNeeded(TEXT("")), FString());
}

// Both helpers have to give text the recipe can hold as it is: numbers without an exponent, and
// labels already in their quotes.
TEST(ZQProjectRecipeTokens, NumbersAndAutomaticLabels)
{
	// Numbers are rounded to six decimals and lose trailing zeros, so 1.2345678 gives 1.234568 and
	// 90.0 gives 90. A negative value that rounds to zero also loses its sign. 1e20 is written out
	// in digits, since a token with an exponent would not count as a number.
	const std::pair<double, const char*> Numbers[] = {
		{0.5, "0.5"}, {90.0, "90"}, {1.2345678, "1.234568"}, {-2.5, "-2.5"}, {0.0, "0"},
		{-0.0000001, "0"}, {1e-7, "0"}, {100.0, "100"}, {1e20, "100000000000000000000"},
	};
	for (const auto& [Value, Text] : Numbers)
	{
		// The value is added to the message because the loop sets no trace to name the row.
		EXPECT_EQ(ZQText::ToStdString(ZQProjectRecipe::FormatNumber(Value)), Text) << Value;
	}
	// Underscores become spaces and the first character is raised to upper case, nothing else. For
	// "_x" the first character is the underscore, so the label starts with a space and the x stays
	// small; a leading digit stays as it is.
	const std::pair<const TCHAR*, const char*> Labels[] = {
		{TEXT("show_hints"), "\"Show hints\""},
		{TEXT("Ultra"), "\"Ultra\""},
		{TEXT("x"), "\"X\""},
		{TEXT("_x"), "\" x\""},
		{TEXT("2d_mode"), "\"2d mode\""},
	};
	for (const auto& [Id, Label] : Labels)
	{
		EXPECT_EQ(ZQText::ToStdString(ZQProjectRecipe::AutoLabel(Id)), Label);
	}
}

// Sets the baseline that the other tables build on: with nothing changed the writer still gives
// the header, the input block and the field of view. The second row adds the plain id lists and
// shows that their lines come before the input block.
TEST_F(FZQProjectRecipeTest, DefaultSettingsGiveTheHeaderTheInputBlockAndTheFieldOfView)
{
	ExpectCases({
		{"defaults", [](UTavroSettingsProjectSettings&) {}, Head + DefaultInput + DefaultFov},
		{"ids of pages, settings and optional settings",
			[](UTavroSettingsProjectSettings& S) {
				// An id with a space and one with an empty part are skipped without a trace in the
				// recipe, and the good id beside them is still written.
				S.HiddenPages = {TEXT("camera"), TEXT("bad page"), TEXT("a..b")};
				S.HiddenSettings = {TEXT("graphics.shadows"), TEXT("")};
				// The trailing dot leaves an empty last part, so this id is refused as well.
				S.EnabledOptionalSettings = {TEXT("graphics.view_distance"), TEXT("graphics.")};
			},
			Head + Lines({"hide camera", "hide graphics.shadows", "enable graphics.view_distance"}) + DefaultInput + DefaultFov},
	});
}

// The part of a custom setting's id before the dot names its page, and the rest gives the
// automatic label: gameplay.show_hints goes to page gameplay as "Show hints". The setting itself
// is written with its full id. The rows go from single kinds to grouping and then to entries that
// are left out.
TEST_F(FZQProjectRecipeTest, CustomSettingsBecomePagesSectionsAndSettings)
{
	ExpectCases({
		{"a toggle on a new page",
			[](UTavroSettingsProjectSettings& S) {
				FTavroSettingsCustomSetting Hints = Custom(TEXT("gameplay.show_hints"), ETavroSettingsCustomKind::Toggle);
				Hints.bDefaultOn = false;
				S.CustomSettings = {Hints};
			},
			Head + Lines({"page gameplay \"Gameplay\" {", "    section main {", "        toggle gameplay.show_hints \"Show hints\" {",
						  "            default false", "            scope user", "        }", "    }", "}"}) +
				DefaultInput + DefaultFov},
		{"a slider whose default lies outside its range and whose format is not a format word",
			[](UTavroSettingsProjectSettings& S) {
				// Three fields are adjusted here: the default of 2 is pulled back to the maximum
				// of 1, a step of 0 gives no step line, and "Percent" gives no format line.
				FTavroSettingsCustomSetting Slider = Custom(TEXT("gameplay.speed"), ETavroSettingsCustomKind::Slider);
				Slider.Min = 0.0;
				Slider.Max = 1.0;
				Slider.Step = 0.0;
				Slider.Default = 2.0;
				Slider.Format = TEXT("Percent");
				S.CustomSettings = {Slider};
			},
			Head + Lines({"page gameplay \"Gameplay\" {", "    section main {", "        slider gameplay.speed \"Speed\" {",
						  "            range 0 .. 1", "            default 1", "            scope user", "        }", "    }", "}"}) +
				DefaultInput + DefaultFov},
		{"a slider with its step, a format word, a pattern format, a description and machine scope",
			[](UTavroSettingsProjectSettings& S) {
				FTavroSettingsCustomSetting Delay = Custom(TEXT("gameplay.delay"), ETavroSettingsCustomKind::Slider);
				Delay.Min = -10.0;
				Delay.Max = 250.5;
				Delay.Step = 0.25;
				// The default is rounded to six decimals but not moved to the step: 1.234568 is no
				// multiple of 0.25 and is still written.
				Delay.Default = 1.2345678;
				Delay.Format = TEXT("ms");
				Delay.Description = FText::FromString(TEXT("How long."));
				// Turns "scope user" into "scope machine".
				Delay.bPerMachine = true;
				FTavroSettingsCustomSetting Range = Custom(TEXT("gameplay.range"), ETavroSettingsCustomKind::Slider);
				Range.Label = FText::FromString(TEXT("Reach"));
				Range.Min = 1.0;
				Range.Max = 50.0;
				Range.Step = 1.0;
				Range.Default = 10.0;
				// A pattern with a placeholder is written in quotes, while the format word ms of
				// the slider before it stays bare.
				Range.Format = TEXT("{0} m");
				S.CustomSettings = {Delay, Range};
			},
			Head + Lines({"page gameplay \"Gameplay\" {", "    section main {", "        slider gameplay.delay \"Delay\" {",
						  "            desc \"How long.\"", "            range -10 .. 250.5", "            step 0.25", "            default 1.234568",
						  "            format ms", "            scope machine", "        }", "        slider gameplay.range \"Reach\" {",
						  "            range 1 .. 50", "            step 1", "            default 10", "            format \"{0} m\"",
						  "            scope user", "        }", "    }", "}"}) +
				DefaultInput + DefaultFov},
		{"a choice keeps the options with plain-word ids and falls back to the first of them",
			[](UTavroSettingsProjectSettings& S) {
				FTavroSettingsCustomSetting Mode = Custom(TEXT("gameplay.mode"), ETavroSettingsCustomKind::Choice);
				// "2fast" starts with a digit and "bad id" holds a space, so neither can be an
				// option id. The two others are kept in their order, one with the automatic label
				// and one with its own.
				Mode.Options = {Option(TEXT("2fast")), Option(TEXT("story_mode")), Option(TEXT("hard"), TEXT("Very hard")),
								Option(TEXT("bad id"))};
				// Names an option that is dropped, so the default has to move to story_mode, the
				// first one kept. Writing it would give the choice a default that it does not
				// offer.
				Mode.DefaultOption = TEXT("2fast");
				FTavroSettingsCustomSetting Named = Custom(TEXT("gameplay.named"), ETavroSettingsCustomKind::Choice);
				Named.Options = {Option(TEXT("a")), Option(TEXT("b"))};
				Named.DefaultOption = TEXT("b");
				FTavroSettingsCustomSetting Cased = Custom(TEXT("gameplay.cased"), ETavroSettingsCustomKind::Choice);
				Cased.Options = {Option(TEXT("a")), Option(TEXT("b"))};
				// Options are matched with regard to case: "B" is not "b", and the default falls
				// back to "a". Pages, sections and menu items are matched without regard to case.
				Cased.DefaultOption = TEXT("B");
				S.CustomSettings = {Mode, Named, Cased};
			},
			Head + Lines({"page gameplay \"Gameplay\" {", "    section main {", "        choice gameplay.mode \"Mode\" {",
						  "            options {", "                story_mode \"Story mode\"", "                hard \"Very hard\"", "            }",
						  "            default story_mode", "            scope user", "        }", "        choice gameplay.named \"Named\" {",
						  "            options {", "                a \"A\"", "                b \"B\"", "            }", "            default b",
						  "            scope user", "        }", "        choice gameplay.cased \"Cased\" {", "            options {",
						  "                a \"A\"", "                b \"B\"", "            }", "            default a", "            scope user",
						  "        }", "    }", "}"}) +
				DefaultInput + DefaultFov},
		{"pages and sections the base has keep their labels; a dotted section is a full id",
			[](UTavroSettingsProjectSettings& S) {
				// Four ways to name a section. The base already has quality, so it gets no label;
				// post_effects is new and is labelled "Post effects"; camera.view is a full id and
				// is written as it stands; and Main gets no label although the base page has no
				// such section.
				FTavroSettingsCustomSetting Grain = Custom(TEXT("graphics.grain"), ETavroSettingsCustomKind::Toggle);
				Grain.Section = TEXT("quality");
				FTavroSettingsCustomSetting Blur = Custom(TEXT("graphics.blur"), ETavroSettingsCustomKind::Toggle);
				Blur.Section = TEXT("post_effects");
				FTavroSettingsCustomSetting Haze = Custom(TEXT("camera.haze"), ETavroSettingsCustomKind::Toggle);
				Haze.Section = TEXT("camera.view");
				FTavroSettingsCustomSetting Main = Custom(TEXT("graphics.sharpen"), ETavroSettingsCustomKind::Toggle);
				Main.Section = TEXT("Main");
				S.CustomSettings = {Grain, Blur, Haze, Main};
			},
			Head + Lines({"page graphics {", "    section quality {", "        toggle graphics.grain \"Grain\" {", "            default true",
						  "            scope user", "        }", "    }", "    section post_effects \"Post effects\" {",
						  "        toggle graphics.blur \"Blur\" {", "            default true", "            scope user", "        }", "    }",
						  "    section Main {", "        toggle graphics.sharpen \"Sharpen\" {", "            default true", "            scope user",
						  "        }", "    }", "}", "page camera {", "    section camera.view {", "        toggle camera.haze \"Haze\" {",
						  "            default true", "            scope user", "        }", "    }", "}"}) +
				DefaultInput + DefaultFov},
		{"pages and sections group without regard to case, in order of first appearance",
			[](UTavroSettingsProjectSettings& S) {
				// The page is opened by Gameplay.first and keeps that spelling, and
				// gameplay.second joins it although extras.other lies between them. In the same
				// way "MAIN" joins the section main that the first setting opened.
				FTavroSettingsCustomSetting First = Custom(TEXT("Gameplay.first"), ETavroSettingsCustomKind::Toggle);
				FTavroSettingsCustomSetting Other = Custom(TEXT("extras.other"), ETavroSettingsCustomKind::Toggle);
				FTavroSettingsCustomSetting Second = Custom(TEXT("gameplay.second"), ETavroSettingsCustomKind::Toggle);
				Second.Section = TEXT("MAIN");
				S.CustomSettings = {First, Other, Second};
			},
			Head + Lines({"page Gameplay \"Gameplay\" {", "    section main {", "        toggle Gameplay.first \"First\" {",
						  "            default true", "            scope user", "        }", "        toggle gameplay.second \"Second\" {",
						  "            default true", "            scope user", "        }", "    }", "}", "page extras \"Extras\" {",
						  "    section main {", "        toggle extras.other \"Other\" {", "            default true", "            scope user",
						  "        }", "    }", "}"}) +
				DefaultInput + DefaultFov},
		{"entries that cannot be written are left out",
			[](UTavroSettingsProjectSettings& S) {
				// Each of these fails for a reason of its own: no dot and so no page, an empty id
				// part, a section of two words, a range from 1 to 1, a choice whose options all
				// have unusable ids, and an endless maximum.
				FTavroSettingsCustomSetting NoDot = Custom(TEXT("orphan"), ETavroSettingsCustomKind::Toggle);
				FTavroSettingsCustomSetting BadId = Custom(TEXT("gameplay..x"), ETavroSettingsCustomKind::Toggle);
				FTavroSettingsCustomSetting BadSection = Custom(TEXT("gameplay.y"), ETavroSettingsCustomKind::Toggle);
				BadSection.Section = TEXT("two words");
				FTavroSettingsCustomSetting EmptyRange = Custom(TEXT("gameplay.flat"), ETavroSettingsCustomKind::Slider);
				EmptyRange.Min = 1.0;
				EmptyRange.Max = 1.0;
				FTavroSettingsCustomSetting NoOptions = Custom(TEXT("gameplay.none"), ETavroSettingsCustomKind::Choice);
				NoOptions.Options = {Option(TEXT("9lives")), Option(TEXT(""))};
				FTavroSettingsCustomSetting Endless = Custom(TEXT("gameplay.endless"), ETavroSettingsCustomKind::Slider);
				Endless.Max = INFINITY;
				// A good entry at the end on the same page shows that the refused ones neither
				// stop the writer nor leave an empty section behind.
				FTavroSettingsCustomSetting Kept = Custom(TEXT("gameplay.kept"), ETavroSettingsCustomKind::Toggle);
				S.CustomSettings = {NoDot, BadId, BadSection, EmptyRange, NoOptions, Endless, Kept};
			},
			Head + Lines({"page gameplay \"Gameplay\" {", "    section main {", "        toggle gameplay.kept \"Kept\" {",
						  "            default true", "            scope user", "        }", "    }", "}"}) +
				DefaultInput + DefaultFov},
		{"numbers that cannot be written: a default that is not a number starts at the minimum, an endless step is left out",
			[](UTavroSettingsProjectSettings& S) {
				// The range has to be finite or the slider is dropped, but the step and the
				// default have a way out: an infinite step loses its line, and a default that is
				// not a number becomes the minimum, here 2.
				FTavroSettingsCustomSetting Slider = Custom(TEXT("gameplay.gain"), ETavroSettingsCustomKind::Slider);
				Slider.Min = 2.0;
				Slider.Max = 8.0;
				Slider.Step = INFINITY;
				Slider.Default = NAN;
				// Cleared so that a default format of the struct cannot add a line to the expected
				// text.
				Slider.Format.Empty();
				S.CustomSettings = {Slider};
			},
			Head + Lines({"page gameplay \"Gameplay\" {", "    section main {", "        slider gameplay.gain \"Gain\" {",
						  "            range 2 .. 8", "            default 2", "            scope user", "        }", "    }", "}"}) +
				DefaultInput + DefaultFov},
	});
}

// The project's own reserved keys, its contexts and the remapping flag come first, then the pause
// keys, the groups and the shared contexts. The pause keys are reserved only while the pause menu
// is on and the game has no pause action of its own.
TEST_F(FZQProjectRecipeTest, TheInputBlockReservesKeysAndListsContextsGroupsAndSharedContexts)
{
	ExpectCases({
		{"reserved keys (an empty and an unknown key are not valid), contexts and remapping",
			[](UTavroSettingsProjectSettings& S) {
				// Only the two valid keys reach the reserve line. The pause keys are not merged
				// into it but follow on a line of their own.
				S.ReservedKeys = {EKeys::SpaceBar, FKey(), FKey(TEXT("Two Words")), EKeys::F13};
				// The unset context is skipped; writing it would leave a context line with no
				// path.
				S.InputContexts = {Context(TEXT("/Game/Input/IMC_Walk.IMC_Walk")), TSoftObjectPtr<UInputMappingContext>()};
				S.bRemapUnmappableActions = false;
			},
			Head + Lines({"input {", "    reserve SpaceBar F13", "    context \"/Game/Input/IMC_Walk.IMC_Walk\"",
						  "    remap_unmappable false", "    reserve Escape Gamepad_Special_Right", "}"}) +
				DefaultFov},
		{"the game's own pause action or no pause menu reserves no pause keys",
			[](UTavroSettingsProjectSettings& S) {
				S.PauseAction = TSoftObjectPtr<UInputAction>(FSoftObjectPath(TEXT("/Game/Input/IA_Pause.IA_Pause")));
			},
			Head + Lines({"input {", "    remap_unmappable true", "}"}) + DefaultFov},
		{"no pause menu",
			[](UTavroSettingsProjectSettings& S) { S.bPauseMenu = false; },
			Head + Lines({"input {", "    remap_unmappable true", "}"}) + DefaultFov},
		{"conflict groups: trimmed ids, the first of an id only, none without contexts",
			[](UTavroSettingsProjectSettings& S) {
				// With the pause menu off the block has no reserve line, which keeps this row to
				// groups and shared contexts.
				S.bPauseMenu = false;
				// This group has no contexts and is not written, but it still claims its id. The
				// next one is called "Combat", the same id without regard to case, and so it is
				// dropped too although it has a context.
				FTavroInputConflictGroup Empty;
				Empty.Id = FName(TEXT("combat"));
				FTavroInputConflictGroup Again;
				Again.Id = FName(TEXT("Combat"));
				Again.Contexts = {Context(TEXT("/Game/Input/IMC_Fight.IMC_Fight"))};
				FTavroInputConflictGroup Driving;
				// The blanks around the id are trimmed before it is checked, so " on_foot " is
				// written as on_foot and labelled "On foot". Its unset context is skipped like the
				// ones in the main list.
				Driving.Id = FName(TEXT(" on_foot "));
				Driving.Contexts = {Context(TEXT("/Game/Input/IMC_Walk.IMC_Walk")), TSoftObjectPtr<UInputMappingContext>()};
				FTavroInputConflictGroup Vehicle;
				Vehicle.Id = FName(TEXT("vehicle"));
				// The quotes inside the label must come out escaped, or they would end the string
				// early.
				Vehicle.Label = FText::FromString(TEXT("In a \"car\""));
				Vehicle.Contexts = {Context(TEXT("/Game/Input/IMC_Drive.IMC_Drive"))};
				FTavroInputConflictGroup BadId;
				BadId.Id = FName(TEXT("two words"));
				BadId.Contexts = {Context(TEXT("/Game/Input/IMC_Fly.IMC_Fly"))};
				S.ConflictGroups = {Empty, Again, Driving, Vehicle, BadId};
				S.SharedContexts = {Context(TEXT("/Game/Input/IMC_Look.IMC_Look"))};
			},
			Head + Lines({"input {", "    remap_unmappable true", "    group on_foot \"On foot\" {",
						  "        context \"/Game/Input/IMC_Walk.IMC_Walk\"", "    }", "    group vehicle \"In a \\\"car\\\"\" {",
						  "        context \"/Game/Input/IMC_Drive.IMC_Drive\"", "    }", "    shared {",
						  "        context \"/Game/Input/IMC_Look.IMC_Look\"", "    }", "}"}) +
				DefaultFov},
	});
}

// Items lose the prefix of their own menu, so main.Play in the main menu list is the item play.
// When the base has an item with that id in another case, the base's spelling is written, which
// makes the entry extend that item and not add a second one beside it.
TEST_F(FZQProjectRecipeTest, MenusGetTheTitleTheProjectItemsAndHiddenItems)
{
	ExpectCases({
		{"the title opens the main menu; an item that differs from a recipe item in case extends it",
			[](UTavroSettingsProjectSettings& S) {
				// The blanks around the title are trimmed. A title of nothing but blanks is still
				// written, as an empty string, as a later row shows.
				S.GameTitle = FText::FromString(TEXT("  Tavro  "));
				FTavroMenuItem Play = MenuItem(TEXT("main.Play"), ETavroMenuAction::Play);
				Play.Label = FText::FromString(TEXT("Start"));
				S.ExtraMainMenuItems = {Play};
			},
			Head + DefaultInput +
				Lines({"menu main {", "    title \"Tavro\"", "    item play \"Start\" {", "        action play", "        confirm \"\"",
					   "        destructive false", "        order 100", "    }", "}"}) +
				DefaultFov},
		{"every action, confirmation, desktop-only items and orders",
			[](UTavroSettingsProjectSettings& S) {
				FTavroMenuItem Level = MenuItem(TEXT("arena"), ETavroMenuAction::OpenLevel);
				// The object path is cut down to the package: /Game/Maps/Arena.Arena is written as
				// /Game/Maps/Arena.
				Level.Level = TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/Maps/Arena.Arena")));
				// An item that opens a level but names none is left out altogether.
				FTavroMenuItem NoLevel = MenuItem(TEXT("nowhere"), ETavroMenuAction::OpenLevel);
				FTavroMenuItem Options = MenuItem(TEXT("video_options"), ETavroMenuAction::Settings);
				// A dotted page is not written, and the item is kept with a bare "action
				// settings". The next item names the page graphics, which does go into the action.
				Options.Page = TEXT("graphics.advanced");
				// Asking for confirmation without a text gives "Are you sure?". Without the flag
				// the confirmation is written as an empty string.
				Options.bConfirm = true;
				FTavroMenuItem Graphics = MenuItem(TEXT("graphics"), ETavroMenuAction::Settings);
				Graphics.Page = TEXT("graphics");
				Graphics.bConfirm = true;
				Graphics.ConfirmText = FText::FromString(TEXT("Open it?"));
				FTavroMenuItem Shop = MenuItem(TEXT("shop"), ETavroMenuAction::Event);
				// Trimmed at both ends, but the blank inside stays, since the name is written in
				// quotes.
				Shop.EventName = FName(TEXT(" Open Shop "));
				Shop.bDesktopOnly = true;
				// The order is only written down, negative values included. The items stay in list
				// order in the recipe, so shop with -5 still comes after graphics with 100.
				Shop.Order = -5;
				// Repeats shop without regard to case. The first entry wins, and this one is
				// dropped although its action differs.
				FTavroMenuItem Again = MenuItem(TEXT("Shop"), ETavroMenuAction::Quit);
				// An event item without an event name uses its own id, here "credits".
				FTavroMenuItem Credits = MenuItem(TEXT("credits"), ETavroMenuAction::Event);
				FTavroMenuItem Bad = MenuItem(TEXT("two words"), ETavroMenuAction::Quit);
				FTavroMenuItem Quit = MenuItem(TEXT("quit"), ETavroMenuAction::Quit);
				Quit.bDestructive = true;
				S.ExtraMainMenuItems = {Level, NoLevel, Options, Graphics, Shop, Again, Credits, Bad, Quit};
				// The pause menu follows the same rules with its own prefix: pause.restart becomes
				// restart, and "Resume" takes the spelling of the base item. The entry main.play
				// bears the prefix of the other menu and is left out.
				S.ExtraPauseMenuItems = {MenuItem(TEXT("pause.restart"), ETavroMenuAction::Restart),
										 MenuItem(TEXT("leave"), ETavroMenuAction::MainMenu), MenuItem(TEXT("Resume"), ETavroMenuAction::Resume),
										 MenuItem(TEXT("main.play"), ETavroMenuAction::Play)};
			},
			Head + DefaultInput +
				Lines({"menu main {", "    item arena {", "        action open_level \"/Game/Maps/Arena\"", "        confirm \"\"",
					   "        destructive false", "        order 100", "    }", "    item video_options {", "        action settings",
					   "        confirm \"Are you sure?\"", "        destructive false", "        order 100", "    }", "    item graphics {",
					   "        action settings graphics", "        confirm \"Open it?\"", "        destructive false", "        order 100",
					   "    }", "    item shop {", "        action event \"Open Shop\"", "        confirm \"\"", "        destructive false",
					   "        visible when platform.desktop", "        order -5", "    }", "    item credits {",
					   "        action event \"credits\"", "        confirm \"\"", "        destructive false", "        order 100", "    }",
					   "    item quit {", "        action quit", "        confirm \"\"", "        destructive true", "        order 100", "    }",
					   "}", "menu pause {", "    item restart {", "        action restart", "        confirm \"\"", "        destructive false",
					   "        order 100", "    }", "    item leave {", "        action main_menu", "        confirm \"\"",
					   "        destructive false", "        order 100", "    }", "    item resume {", "        action resume",
					   "        confirm \"\"", "        destructive false", "        order 100", "    }", "}"}) +
				DefaultFov},
		{"a blank title",
			[](UTavroSettingsProjectSettings& S) { S.GameTitle = FText::FromString(TEXT("  ")); },
			Head + DefaultInput + Lines({"menu main {", "    title \"\"", "}"}) + DefaultFov},
		{"hidden items of either menu",
			[](UTavroSettingsProjectSettings& S) {
				// Two lines come out of six entries. "Main.play" adds no second line for the item
				// play, options is neither of the two menus, "main" names no item, and "a b" is
				// not a word.
				S.HiddenMenuItems = {TEXT("main.play"), TEXT("pause.resume"), TEXT("Main.play"), TEXT("options.x"), TEXT("main"), TEXT("main.a b")};
			},
			Head + DefaultInput + Lines({"hide main.play", "hide pause.resume"}) + DefaultFov},
	});
}

// Covers the lines that change settings the base already has: hide lines come right after the
// input block, then the preset override, then one override block for each setting with rules.
TEST_F(FZQProjectRecipeTest, RenderingOverridesHideSettingsChangePresetsAndForceValues)
{
	ExpectCases({
		{"lighting method and hardware ray tracing hidden",
			[](UTavroSettingsProjectSettings& S) {
				S.bShowLightingMethod = false;
				S.bShowLumenHardwareRayTracing = false;
			},
			Head + DefaultInput + Lines({"hide graphics.lighting_method", "hide graphics.lumen_hwrt"}) + DefaultFov},
		{"preset levels: a new level with its first label, an existing one in its own case, unset lines",
			[](UTavroSettingsProjectSettings& S) {
				// Aimed at graphics.shadows and not at the quality preset, this line must not end
				// up in the override of graphics.preset.
				FTavroPresetLine NotPreset = PresetLine(TEXT("ultra"), TEXT("graphics.view_distance"), TEXT("100"));
				NotPreset.Preset = TEXT("graphics.shadows");
				FTavroPresetLine NoLevel = PresetLine(TEXT(""), TEXT("graphics.view_distance"), TEXT("100"));
				// The lines are gathered by level in order of first appearance. The ultra level
				// comes first and takes its label from its second line, the first that has one.
				// "HIGH" is written as high, the base's spelling, and needs no label. The value "
				// 80 " is trimmed, and a blank value becomes an unset. The last four lines are
				// left out.
				S.QualityPresetLines = {
					PresetLine(TEXT("ultra"), TEXT("graphics.shadows"), TEXT("high")),
					PresetLine(TEXT("HIGH"), TEXT("graphics.view_distance"), TEXT(" 80 ")),
					PresetLine(TEXT("ultra"), TEXT("graphics.view_distance"), TEXT("100"), TEXT("Ultra \"max\"")),
					PresetLine(TEXT("high"), TEXT("graphics.shadows"), TEXT("  ")),
					NotPreset,
					NoLevel,
					PresetLine(TEXT("two words"), TEXT("graphics.shadows"), TEXT("low")),
					PresetLine(TEXT("low"), TEXT("graphics..shadows"), TEXT("low")),
				};
			},
			Head + DefaultInput +
				Lines({"override graphics.preset {", "    options {", "        ultra \"Ultra \\\"max\\\"\" {",
					   "            set graphics.shadows high", "            set graphics.view_distance 100", "        }", "        high {",
					   "            set graphics.view_distance 80", "            unset graphics.shadows", "        }", "    }", "}"}) +
				DefaultFov},
		{"a level without any label gets the automatic one",
			[](UTavroSettingsProjectSettings& S) {
				// The base has no cinematic level, so a label is needed, and it is made from the
				// level's id.
				S.QualityPresetLines = {PresetLine(TEXT("cinematic"), TEXT("graphics.shadows"), TEXT("high"))};
			},
			Head + DefaultInput +
				Lines({"override graphics.preset {", "    options {", "        cinematic \"Cinematic\" {",
					   "            set graphics.shadows high", "        }", "    }", "}"}) +
				DefaultFov},
		{"rules: grouped by setting in order of the first written one, refused conditions left out",
			[](UTavroSettingsProjectSettings& S) {
				// Rules may name custom settings as well as those of the base. The rule for
				// gameplay.HINTS finds this one and is written with the spelling it has here.
				FTavroSettingsCustomSetting Hints = Custom(TEXT("gameplay.hints"), ETavroSettingsCustomKind::Toggle);
				S.CustomSettings = {Hints};
				// The first rule is refused for the semicolon in its condition and so does not
				// count for the order: view_distance comes before shadows. An unknown setting, an
				// empty condition, a blank value and an id with a space also keep a rule out.
				S.SettingRules = {
					Rule(TEXT("graphics.shadows"), TEXT("platform.handheld; hide graphics"), TEXT("low")),
					Rule(TEXT("graphics.view_distance"), TEXT("platform.handheld"), TEXT("25"), TEXT("Too far \"away\"")),
					Rule(TEXT("graphics.shadows"), TEXT("platform.mobile"), TEXT("low")),
					Rule(TEXT("Graphics.View_Distance"), TEXT("platform.console"), TEXT("-0.5")),
					Rule(TEXT("gameplay.HINTS"), TEXT("platform.console"), TEXT("false")),
					Rule(TEXT("graphics.unknown"), TEXT("platform.console"), TEXT("1")),
					Rule(TEXT("graphics.shadows"), TEXT(""), TEXT("low")),
					Rule(TEXT("graphics.shadows"), TEXT("platform.console"), TEXT("   ")),
					Rule(TEXT("graphics shadows"), TEXT("platform.console"), TEXT("low")),
				};
			},
			Head +
				Lines({"page gameplay \"Gameplay\" {", "    section main {", "        toggle gameplay.hints \"Hints\" {",
					   "            default true", "            scope user", "        }", "    }", "}"}) +
				DefaultInput +
				Lines({"override graphics.view_distance {", "    force 25 when platform.handheld \"Too far \\\"away\\\"\"", "}",
					   "override graphics.shadows {", "    force low when platform.mobile", "}", "override gameplay.hints {",
					   "    force false when platform.console", "}"}) +
				DefaultFov},
	});
}

// The default must lie within the slider's range, so a reference outside it moves just the nearer
// end: 130 gives 60 to 130, and 40 gives 40 to 120. A value that is not a number has no place in a
// recipe, so the whole block is left out.
TEST_F(FZQProjectRecipeTest, TheReferenceFieldOfViewBecomesTheDefaultAndWidensTheRange)
{
	// The inner function takes the value by copy, because it is stored in the table and called
	// after this one has returned.
	const auto Fov = [](float Value) { return [Value](UTavroSettingsProjectSettings& S) { S.ReferenceFov = Value; }; };
	ExpectCases({
		{"inside the range", Fov(100.5f), Head + DefaultInput + Lines({"override camera.fov {", "    default 100.5", "}"})},
		{"above the range", Fov(130.0f), Head + DefaultInput + Lines({"override camera.fov {", "    default 130", "    range 60 .. 130", "}"})},
		{"below the range", Fov(40.0f), Head + DefaultInput + Lines({"override camera.fov {", "    default 40", "    range 40 .. 120", "}"})},
		{"not a number leaves the recipe's own default", Fov(NAN), Head + DefaultInput},
	});
}

// Texts the developer typed go into the recipe as they are: whatever they hold, the recipe compiles
// and each text reaches the model unchanged, carriage returns aside.
TEST_F(FZQProjectRecipeTest, TypedTextsNeverBreakTheRecipe)
{
	// Each text aims at another way to end a string early or be misread: quotes and braces, both
	// kinds of line break, control characters, backslashes and comment marks, and characters
	// beyond ASCII, one of them beyond 16 bits.
	const FString Texts[] = {
		TEXT("Say \"hi\" } {"),
		TEXT("two\r\nlines\nthree"),
		TEXT("tab\there, bell\u0007, escape\u001b, delete\u007f, unit\u001f"),
		TEXT("back\\slash \\n // not a comment /* nor this */ ;"),
		TEXT("\u00e9t\u00e9 \u2014 \U0001F600"),
	};
	for (const FString& Typed : Texts)
	{
		SCOPED_TRACE(ZQText::ToStdString(Typed));
		const FText Text = FText::FromString(Typed);
		// Puts the same text into six places and, behind a prefix, into the title. Capturing by
		// reference is fine because WriteWith calls the function before it returns.
		const FString Written = WriteWith([&Text, &Typed](UTavroSettingsProjectSettings& S) {
			FTavroSettingsCustomSetting Choice = Custom(TEXT("gameplay.mode"), ETavroSettingsCustomKind::Choice);
			Choice.Label = Text;
			Choice.Description = Text;
			FTavroSettingsCustomOption Easy = Option(TEXT("easy"));
			Easy.Label = Text;
			Choice.Options = {Easy};
			S.CustomSettings = {Choice};
			S.GameTitle = FText::FromString(TEXT("Title ") + Text.ToString());
			FTavroMenuItem Item = MenuItem(TEXT("shop"), ETavroMenuAction::Event);
			Item.Label = Text;
			Item.bConfirm = true;
			Item.ConfirmText = Text;
			S.ExtraMainMenuItems = {Item};
			S.SettingRules = {Rule(TEXT("graphics.shadows"), TEXT("platform.handheld"), TEXT("low"), *Typed)};
		});
		const zq::Compilation Compilation =
			CompileSources({{"catalog/base.zqset", BaseRecipe}, {"[Project Settings]", ZQText::ToStdString(Written)}});
		// Fatal, and strict about warnings too: the lines below index into the model, and that
		// makes sense only after a clean compile. The written recipe is printed to show which text
		// broke it.
		ASSERT_EQ(DiagnosticLines(Compilation), std::vector<std::string>{}) << ZQText::ToStdString(Written);

		// Just the carriage return is removed, so "two", return, newline, "lines" is expected with
		// the newline alone.
		const std::string Expected = ZQText::ToStdString(Typed.Replace(TEXT("\r"), TEXT(""), ESearchCase::CaseSensitive));
		const zq::Setting* Mode = Compilation.model.FindSetting("gameplay.mode");
		const zq::Setting* Shadows = Compilation.model.FindSetting("graphics.shadows");
		ASSERT_NE(Mode, nullptr);
		ASSERT_NE(Shadows, nullptr);
		// The sizes are checked with fatal assertions before the first element is read. The base
		// has no force rule for shadows, so the one found is the rule written here.
		ASSERT_EQ(Mode->options.size(), 1u);
		ASSERT_EQ(Shadows->forceRules.size(), 1u);
		const zq::Menu* Main = nullptr;
		for (const zq::Menu& Menu : Compilation.model.menus)
		{
			// Keeps a pointer into the compiled model, which lives until the end of this round of
			// the loop.
			Main = Menu.id == "main" ? &Menu : Main;
		}
		ASSERT_NE(Main, nullptr);
		// The base's play item is at position 0 and the added shop at position 1, which the checks
		// below rely on.
		ASSERT_EQ(Main->items.size(), 2u);
		ASSERT_EQ(Main->titles.size(), 1u);
		const std::vector<std::string> Reached = {Mode->label.source, Mode->desc.source, Mode->options[0].label.source,
			Shadows->forceRules[0].reason.source, Main->items[1].label.source, Main->items[1].confirm.source};
		// One comparison for all six places; a failure prints the whole list, and the position
		// shows which place changed the text.
		EXPECT_EQ(Reached, std::vector<std::string>(6, Expected));
		EXPECT_EQ(Main->titles[0].text.source, "Title " + Expected);
	}
}

// A condition goes into the recipe unquoted, so one that could end the block, add a statement or
// open a comment is refused, and the rules after it still hold.
TEST_F(FZQProjectRecipeTest, ConditionsThatCouldBreakTheRecipeAreRefused)
{
	// Operators between names are allowed, as the second row shows. Refused are the semicolon,
	// braces, both comment openers, an empty condition and control characters: a tab, a lone
	// carriage return, and codes 1, 127 and 133.
	const std::pair<const TCHAR*, bool> Conditions[] = {
		{TEXT("platform.handheld"), true},
		{TEXT("not platform.desktop and platform.handheld"), true},
		{TEXT("platform.handheld; hide graphics"), false},
		{TEXT("platform.handheld {"), false},
		{TEXT("platform.handheld }\nhide graphics"), false},
		{TEXT("platform.handheld // always"), false},
		{TEXT("platform.handheld /* always */"), false},
		{TEXT("platform.handheld\r"), false},
		{TEXT("platform.handheld\tor platform.mobile"), false},
		{TEXT("platform.handheld\u0001"), false},
		{TEXT("platform.handheld\u007f"), false},
		{TEXT("platform.handheld\u0085"), false},
		{TEXT(""), false},
	};
	// Used only for CheckRule. WriteWith makes its own object, so this one keeps its defaults
	// throughout the loop.
	const TStrongObjectPtr<UTavroSettingsProjectSettings> Settings(NewObject<UTavroSettingsProjectSettings>());
	for (const auto& [Condition, bWritten] : Conditions)
	{
		SCOPED_TRACE(ZQText::ToStdString(Condition));
		const FTavroSettingRule Refusable = Rule(TEXT("graphics.shadows"), Condition, TEXT("low"));
		// Asked with and without a model. The setting exists in the base, so the answer can depend
		// on the condition alone and must be the same both times.
		EXPECT_EQ(ZQProjectRecipe::CheckRule(Refusable, *Settings, &Base), bWritten);
		EXPECT_EQ(ZQProjectRecipe::CheckRule(Refusable, *Settings, nullptr), bWritten);

		const FString Written = WriteWith([&Refusable](UTavroSettingsProjectSettings& S) {
			// The second rule is a good one for another setting. It must survive whether or not
			// the first is refused.
			S.SettingRules = {Refusable, Rule(TEXT("graphics.view_distance"), TEXT("platform.console"), TEXT("10"))};
		});
		const zq::Compilation Compilation =
			CompileSources({{"catalog/base.zqset", BaseRecipe}, {"[Project Settings]", ZQText::ToStdString(Written)}});
		EXPECT_EQ(DiagnosticLines(Compilation), std::vector<std::string>{}) << ZQText::ToStdString(Written);
		const zq::Setting* Shadows = Compilation.model.FindSetting("graphics.shadows");
		const zq::Setting* Distance = Compilation.model.FindSetting("graphics.view_distance");
		ASSERT_NE(Shadows, nullptr);
		ASSERT_NE(Distance, nullptr);
		// The compiled model shows what the text really did: one rule when the condition was
		// accepted, none when it was refused.
		EXPECT_EQ(Shadows->forceRules.size(), bWritten ? 1u : 0u);
		EXPECT_EQ(Distance->forceRules.size(), 1u);
		// Two of the conditions carry "hide graphics". If such a piece got through as a statement
		// of its own, the page would be hidden.
		EXPECT_FALSE(Compilation.model.FindPage("graphics")->hidden);
	}
	// Without a model the setting need not exist; with one it must, in the base or the custom settings.
	const FTavroSettingRule Unknown = Rule(TEXT("gameplay.hints"), TEXT("platform.console"), TEXT("true"));
	EXPECT_TRUE(ZQProjectRecipe::CheckRule(Unknown, *Settings, nullptr));
	EXPECT_FALSE(ZQProjectRecipe::CheckRule(Unknown, *Settings, &Base));
}

// Looks up the menu item that a text key of the form menu, menu name, item id and label or confirm
// belongs to. The lookup has to agree with the writer on prefixes, case and which of two equal ids
// counts.
TEST_F(FZQProjectRecipeTest, TextKeysFindTheProjectMenuItems)
{
	const TStrongObjectPtr<UTavroSettingsProjectSettings> Settings(NewObject<UTavroSettingsProjectSettings>());
	// Position 0 has an id the writer refuses, so no key finds it, not even one that spells it
	// exactly. Positions 1 and 2 are the same id without regard to case, and the first one wins,
	// so position 2 is never the answer.
	Settings->ExtraMainMenuItems = {MenuItem(TEXT("two words"), ETavroMenuAction::Quit), MenuItem(TEXT("main.Extras_Menu"), ETavroMenuAction::Event),
									MenuItem(TEXT("extras_menu"), ETavroMenuAction::Quit)};
	Settings->ExtraPauseMenuItems = {MenuItem(TEXT("pause.back_out"), ETavroMenuAction::Resume)};
	// Each key, the menu and position of the item it finds (-1 none), and the confirmation flag.
	struct FCase
	{
		const TCHAR* Key;
		// Points to the list inside the settings object, so the lists must not change once the
		// table is built. Null means that no item is expected.
		const TArray<FTavroMenuItem>* Menu;
		int32 Index;
		// Expected even when no item is found: menu.main.back_out.confirm finds nothing but still
		// sets the flag.
		bool bConfirm;
	};
	// Case is ignored in the item id only. "Menu" at the start or "Label" at the end makes the key
	// unknown, as does a missing last part or a menu other than main and pause. An item is looked
	// for in the menu the key names, not in the other one.
	const FCase Cases[] = {
		{TEXT("menu.main.extras_menu.label"), &Settings->ExtraMainMenuItems, 1, false},
		{TEXT("menu.main.EXTRAS_MENU.confirm"), &Settings->ExtraMainMenuItems, 1, true},
		{TEXT("menu.pause.back_out.label"), &Settings->ExtraPauseMenuItems, 0, false},
		{TEXT("menu.pause.extras_menu.label"), nullptr, -1, false},
		{TEXT("menu.main.back_out.confirm"), nullptr, -1, true},
		{TEXT("menu.main.extras_menu.Label"), nullptr, -1, false},
		{TEXT("menu.main.extras_menu"), nullptr, -1, false},
		{TEXT("Menu.main.extras_menu.label"), nullptr, -1, false},
		{TEXT("menu.options.extras_menu.label"), nullptr, -1, false},
		{TEXT("menu.main.two words.label"), nullptr, -1, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(ZQText::ToStdString(Case.Key));
		// Starts as the opposite of the expected value, so a lookup that leaves the flag untouched
		// fails.
		bool bConfirm = !Case.bConfirm;
		const FTavroMenuItem* Found = Settings->FindMenuItemByKey(Case.Key, bConfirm);
		// Compares addresses: the result must be the element in the settings' own list, not a copy
		// or an equal item elsewhere.
		EXPECT_EQ(Found, Case.Menu != nullptr ? &(*Case.Menu)[Case.Index] : nullptr);
		EXPECT_EQ(bConfirm, Case.bConfirm);
	}
}

TEST_F(FZQProjectRecipeTest, QualityLevelsAndTheFirstLaunchQualityHaveTheirNames)
{
	// Level, number of levels and name. The last level is cinematic whatever the count, so 3 is
	// epic out of 5 but cinematic out of 4. Levels between the named ones and the last get a
	// number, as 7 of 10 gives level7, and a level past the end, 12 of 10, counts as the last.
	const std::tuple<int32, int32, const char*> Levels[] = {
		{0, 5, "low"}, {1, 5, "medium"}, {2, 5, "high"}, {3, 5, "epic"}, {4, 5, "cinematic"}, {3, 4, "cinematic"},
		{7, 10, "level7"}, {9, 10, "cinematic"}, {12, 10, "cinematic"},
	};
	for (const auto& [Level, Count, Name] : Levels)
	{
		EXPECT_EQ(ZQText::ToStdString(ZQQuality::LevelName(Level, Count)), Name) << Level << " of " << Count;
	}

	const TStrongObjectPtr<UTavroSettingsProjectSettings> Settings(NewObject<UTavroSettingsProjectSettings>());
	// Leaving the choice to the engine gives an empty name, which is not a level, while automatic
	// detection has a word of its own.
	const std::pair<ETavroFirstLaunchQuality, const char*> Qualities[] = {
		{ETavroFirstLaunchQuality::Engine, ""}, {ETavroFirstLaunchQuality::Low, "low"}, {ETavroFirstLaunchQuality::Medium, "medium"},
		{ETavroFirstLaunchQuality::High, "high"}, {ETavroFirstLaunchQuality::Epic, "epic"},
		{ETavroFirstLaunchQuality::Cinematic, "cinematic"}, {ETavroFirstLaunchQuality::AutoDetect, "auto"},
	};
	for (const auto& [Quality, Name] : Qualities)
	{
		Settings->FirstLaunchQuality = Quality;
		EXPECT_EQ(ZQText::ToStdString(ZQQuality::FirstLaunchLevelName(Settings.Get(), false)), Name);
		// Handhelds follow the general choice until the project asks for their own.
		EXPECT_EQ(ZQText::ToStdString(ZQQuality::FirstLaunchLevelName(Settings.Get(), true)), Name);
	}
	// With the flag on, a handheld no longer follows the general choice: it gets "low" from its
	// own setting's default, while other devices get the epic set here.
	Settings->bFirstLaunchQualityOnHandhelds = true;
	Settings->FirstLaunchQuality = ETavroFirstLaunchQuality::Epic;
	EXPECT_EQ(ZQText::ToStdString(ZQQuality::FirstLaunchLevelName(Settings.Get(), true)), "low");
	EXPECT_EQ(ZQText::ToStdString(ZQQuality::FirstLaunchLevelName(Settings.Get(), false)), "epic");
	// Null settings are allowed and give the empty name, the same answer as leaving the choice to
	// the engine.
	EXPECT_EQ(ZQQuality::FirstLaunchLevelName(nullptr, true), FString());
}
