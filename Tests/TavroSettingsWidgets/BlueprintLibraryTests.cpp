// The Blueprint function library on the stand-in: values read and written by name, labels, menu
// item ids, and what the functions answer before a world or a player exists.
#include "Blueprint/ZQLibraryValues.h"
#include "Engine/World.h"
#include "RuntimeTestFixtures.h"
#include "Runtime/ZQRuntime.h"
#include "StandIn/EngineStandIn.h"
#include "TavroSettingsLibrary.h"
#include "WidgetTestSupport.h"
#include "ZQStore.h"
#include "ZQText.h"

#include <limits>
#include <string>

namespace
{
	// A setting's id is its page's name, a dot and its own name, as in lib.level. The tests rely
	// on these defaults where they store nothing: the flag starts true and the mode starts off.
	const char* const LibraryRecipeText = R"(page lib "Library" {
  slider level "Level" {
    range -10 .. 10
    step 0.5
    default 2.5
  }
  slider wide "Wide" {
    range -WIDE .. WIDE
  }
  toggle flag "Flag" {
    default true
  }
  choice mode "Mode" {
    options {
      off "Off"
      on "On"
    }
    default off
  }
}
)";

	// The recipe with the wide slider's range written out: 1e301, since the language has no exponents.
	const std::string LibraryRecipe = [] {
		std::string Text = LibraryRecipeText;
		// 1e301 lies above the 1e300 that a test stores, so the slider's range does not get in the
		// way of that value.
		const std::string Wide = "1" + std::string(301, '0');
		// Each pass searches from the start and ends because the replacement holds only digits.
		// The search is case-sensitive, so the slider's id "wide" and label "Wide" stay as they
		// are.
		for (std::size_t At = Text.find("WIDE"); At != std::string::npos; At = Text.find("WIDE"))
		{
			Text.replace(At, 4, Wide);
		}
		return Text;
	}();
}

using WidgetTest::U8;

class FBlueprintLibraryTest : public FTavroRuntimeTest
{
protected:
	// A value the store may hold however it came there (a saved document, a driver's read).
	static void PutShared(FZQRuntime& Runtime, const char* Id, const zq::Value& Value)
	{
		Runtime.GetSharedStore()->SetValue(Id, Value, false);
	}
};

TEST_F(FBlueprintLibraryTest, ValuesReadByNameFollowTheCoreValueAndNeverOverflow)
{
	// All rows share this one runtime and run in order, so a row can depend on what an earlier one
	// stored. The NaN row expects the -2147483649 left by the row before it.
	FZQRuntime& Runtime = StartGameWithRecipe(1, LibraryRecipe);
	const double Nan = std::numeric_limits<double>::quiet_NaN();
	const float Inf = std::numeric_limits<float>::infinity();
	struct FCase
	{
		const char* Id;
		// Kind none leaves the store as it is.
		zq::Value Stored;
		// Halves round upwards: 2.5 gives 3, -2.5 gives -2 and -0.5 gives 0. Numbers beyond int32
		// stop at its limits. The lowest one is written as -2147483647 - 1 because 2147483648 does
		// not fit an int before the minus sign applies.
		int32 Int;
		// Numbers beyond float's range become infinity, as 1e300 does. -2147483649 has no exact
		// float and reads as its nearest neighbour, -2147483648, while the text read keeps the
		// full number.
		float Float;
		// A number is true when it is not zero, judged before any rounding: -0.5 is true although
		// its integer is 0.
		bool bBool;
		const char* String;
	};
	const FCase Cases[] = {
		{"lib.level", zq::Value::FromNumber(2.5), 3, 2.5f, true, "2.5"},
		{"lib.level", zq::Value::FromNumber(-2.5), -2, -2.5f, true, "-2.5"},
		{"lib.level", zq::Value::FromNumber(-0.5), 0, -0.5f, true, "-0.5"},
		{"lib.wide", zq::Value::FromNumber(1e300), 2147483647, Inf, true, "1e+300"},
		{"lib.wide", zq::Value::FromNumber(-1e300), -2147483647 - 1, -Inf, true, "-1e+300"},
		{"lib.wide", zq::Value::FromNumber(2147483648.0), 2147483647, 2147483648.0f, true, "2147483648"},
		{"lib.wide", zq::Value::FromNumber(-2147483649.0), -2147483647 - 1, -2147483648.0f, true, "-2147483649"},
		// The store never holds a value that is not a number: it keeps the last one.
		{"lib.wide", zq::Value::FromNumber(Nan), -2147483647 - 1, -2147483648.0f, true, "-2147483649"},
		{"lib.flag", zq::Value(), 1, 1.0f, true, "true"},
		{"lib.flag", zq::Value::FromBool(false), 0, 0.0f, false, "false"},
		// A non-empty text is true.
		{"lib.mode", zq::Value(), 0, 0.0f, true, "off"},
		// Not declared: every read gives its fallback.
		{"lib.nope", zq::Value(), -7, -7.5f, false, "fallback"},
		{"", zq::Value(), -7, -7.5f, false, "fallback"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Id);
		if (Case.Stored.kind != zq::ValueKind::None)
		{
			PutShared(Runtime, Case.Id, Case.Stored);
		}
		const FString Id = UTF8_TO_TCHAR(Case.Id);
		// The fallback is for ids that are not declared, not for values that fail to convert: the
		// text "off" reads as 0 here, not as -7.
		EXPECT_EQ(UTavroSettingsLibrary::GetSettingInt(nullptr, Id, -7), Case.Int);
		EXPECT_EQ(UTavroSettingsLibrary::GetSettingFloat(nullptr, Id, -7.5f), Case.Float);
		EXPECT_EQ(UTavroSettingsLibrary::GetSettingBool(nullptr, Id, false), Case.bBool);
		EXPECT_EQ(U8(UTavroSettingsLibrary::GetSettingString(nullptr, Id, TEXT("fallback"))), Case.String);
	}
	// This read takes no fallback, so the type None is how a caller learns that the id is not
	// declared.
	EXPECT_EQ(UTavroSettingsLibrary::GetSettingValue(nullptr, TEXT("lib.nope")).Type, ETavroSettingsValueType::None);
	EXPECT_EQ(UTavroSettingsLibrary::GetSettingValue(nullptr, TEXT("lib.mode")).Type, ETavroSettingsValueType::String);
}

TEST_F(FBlueprintLibraryTest, SettersTakeTheRuntimesCoercionAndAreRefusedWhereItRefuses)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, LibraryRecipe);
	APlayerController* Player = GetPlayerController(0);
	FTavroSettingsValue On;
	On.Type = ETavroSettingsValueType::String;
	On.String = TEXT("on");
	struct FCase
	{
		const char* Call;
		// The setters run one by one in the loop below, not while the table is built. They capture
		// Player and On by reference, so both must outlive the loop.
		TFunction<bool()> Set;
		bool bAccepted;
		const char* Id;
		// The setting's text after the call. For a refused call it is the value an earlier row
		// left, which shows that the refusal changed nothing.
		const char* After;
	};
	// The order of rows matters. The empty value is refused and lib.mode keeps the "on" of the row
	// before; the undeclared id is refused and lib.level keeps the 1.5 of the second row. The
	// first row also shows that the text "0.5" is turned into a slider's number, and the second
	// that a call without a player is accepted.
	const FCase Cases[] = {
		{"string 0.5 on a slider", [&] { return UTavroSettingsLibrary::SetSettingString(nullptr, TEXT("lib.level"), TEXT("0.5"), Player); }, true, "lib.level", "0.5"},
		{"float", [&] { return UTavroSettingsLibrary::SetSettingFloat(nullptr, TEXT("lib.level"), 1.5f, nullptr); }, true, "lib.level", "1.5"},
		{"bool", [&] { return UTavroSettingsLibrary::SetSettingBool(nullptr, TEXT("lib.flag"), false, Player); }, true, "lib.flag", "false"},
		{"value", [&] { return UTavroSettingsLibrary::SetSettingValue(nullptr, TEXT("lib.mode"), On, Player); }, true, "lib.mode", "on"},
		{"as player", [&] { return UTavroSettingsLibrary::SetSettingValueAsPlayer(nullptr, TEXT("lib.mode"), FTavroSettingsValue(), Player); }, false, "lib.mode", "on"},
		{"string on an undeclared id", [&] { return UTavroSettingsLibrary::SetSettingString(nullptr, TEXT("lib.nope"), TEXT("0.5"), Player); }, false, "lib.level", "1.5"},
		{"an option that does not exist", [&] { return UTavroSettingsLibrary::SetSettingString(nullptr, TEXT("lib.mode"), TEXT("sideways"), Player); }, false, "lib.mode", "on"},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Set(), Case.bAccepted) << Case.Call;
		// The result is dereferenced, so Id must name a declared setting. That is why the row for
		// lib.nope looks at lib.level.
		EXPECT_EQ(Runtime.GetSettingValue(std::string(Case.Id))->ToText(), Case.After) << Case.Call;
	}
}

TEST_F(FBlueprintLibraryTest, LabelsIdsAndMenuItemIdsComeFromTheCompiledModel)
{
	// Without an engine: the fallbacks.
	EXPECT_FALSE(UTavroSettingsLibrary::AreSettingsLoaded());
	// These checks have to come before StartGameWithRecipe below, which loads the recipe and ends
	// the fallback state.
	EXPECT_TRUE(UTavroSettingsLibrary::GetAllSettingIds().IsEmpty());
	EXPECT_TRUE(UTavroSettingsLibrary::GetSettingLabel(TEXT("lib.level")).IsEmpty());
	const TArray<FString> Defaults = UTavroSettingsLibrary::GetMenuItemIdOptions();
	// With no recipe loaded, the picker still offers this built-in list, and the joined text fixes
	// its order as well as its content.
	EXPECT_EQ(U8(FString::Join(Defaults, TEXT(" "))),
		"main.continue main.play main.settings main.quit pause.resume pause.settings pause.main_menu pause.leave_game pause.quit");

	StartGameWithRecipe(1, LibraryRecipe + R"(page zed "Zed" {
  toggle Alpha "Alpha" {
    default true
  }
}
menu pause {
  item resume "Resume" {
    action resume
  }
}
)");
	EXPECT_TRUE(UTavroSettingsLibrary::AreSettingsLoaded());
	// Ids come in the order of declaration, page by page. The picker's list below holds the same
	// ids sorted, so lib.flag moves ahead of lib.level.
	EXPECT_EQ(U8(FString::Join(UTavroSettingsLibrary::GetAllSettingIds(), TEXT(" "))), "lib.level lib.wide lib.flag lib.mode zed.Alpha");
	// The editor's pickers: ignoring case.
	EXPECT_EQ(U8(FString::Join(UTavroSettingsLibrary::GetSettingIdOptions(), TEXT(" "))), "lib.flag lib.level lib.mode lib.wide zed.Alpha");
	// The recipe's menu replaces the built-in list as a whole: declaring pause with one item also
	// removes the main menu's ids.
	EXPECT_EQ(U8(FString::Join(UTavroSettingsLibrary::GetMenuItemIdOptions(), TEXT(" "))), "pause.resume");
	struct FCase
	{
		const TCHAR* Id;
		const char* Label;
	};
	// Labels are looked up by exact case, so LIB.LEVEL finds nothing. An unknown id gives an empty
	// text, not the id itself.
	const FCase Cases[] = {
		{TEXT("lib.level"), "Level"},
		{TEXT("lib.nope"), ""},
		{TEXT("LIB.LEVEL"), ""},
		{TEXT(""), ""},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(U8(UTavroSettingsLibrary::GetSettingLabel(Case.Id).ToString()), Case.Label) << U8(Case.Id);
	}
}

TEST_F(FBlueprintLibraryTest, BeforeAnyWorldTheRuntimeStaysUnstartedAndTheSettingsMenuSaysWhy)
{
	StandIn::StartEngine();
	FZQRuntime& Runtime = RequireEngineRuntime();
	// The shutdown leaves a runtime that exists but is not started, the state the rest of the test
	// asks about.
	Runtime.Shutdown();
	ASSERT_FALSE(Runtime.IsStarted());

	EXPECT_FALSE(UTavroSettingsLibrary::AreSettingsLoaded());
	const TArray<FString> Ids = UTavroSettingsLibrary::GetAllSettingIds();
	// The ids come from the model, which can be read without starting the runtime. The next check
	// makes sure that listing them did not start it.
	EXPECT_EQ(Ids.Num(), int32(Runtime.GetModel().settings.size()));
	EXPECT_FALSE(Runtime.IsStarted());

	// Clearing first means the count below sees only what OpenSettingsMenu writes.
	ClearLog();
	EXPECT_FALSE(UTavroSettingsLibrary::OpenSettingsMenu(nullptr, FTavroSettingsOpenOptions()));
	EXPECT_EQ(CountLogLines(TEXT("OpenSettingsMenu: no local player to show the menu to yet. Call it after Begin Play.")), 1) << U8(DescribeLog());
	// Without a player the menu functions do nothing and say no.
	EXPECT_FALSE(UTavroSettingsLibrary::OpenPauseMenu(nullptr));
	EXPECT_FALSE(UTavroSettingsLibrary::IsSettingsMenuOpen(nullptr));
	// Checked again because the menu calls above must not start the runtime as a side effect
	// either.
	EXPECT_FALSE(Runtime.IsStarted());
}

TEST_F(FBlueprintLibraryTest, TheLoadingScreenFunctionsSayThatNoProviderIsEnabled)
{
	const FString Warning =
		TEXT("Show Loading Screen (or a loading screen hold) was called, but no loading screen provider is enabled in this project; nothing is shown.");
	StartGameWithRecipe(1, LibraryRecipe);
	// Cleared after the game has started, so that startup lines cannot add to the count.
	ClearLog();
	UTavroSettingsLibrary::ShowLoadingScreen(GetGameWorld(), FText::FromString(TEXT("Loading")));
	UTavroSettingsLibrary::HideLoadingScreen(GetGameWorld());
	UTavroSettingsLibrary::AddLoadingScreenHold(GetGameWorld(), TEXT("streaming"));
	UTavroSettingsLibrary::RemoveLoadingScreenHold(GetGameWorld());
	// Four calls give four lines: the warning is repeated for each call, including the two that
	// hide or release, and has the same wording whichever function was called.
	EXPECT_EQ(CountLogLines(Warning), 4) << U8(DescribeLog());
}

TEST_F(FBlueprintLibraryTest, AKeysGlyphTakesTheNamedFamilyAndAKeyboardKeyIsAKeycap)
{
	StartGameWithRecipe(1, LibraryRecipe);
	struct FCase
	{
		FKey Key;
		ETavroGlyphFamily Family;
		// "<family> <keycap or icon> <has text>"
		const char* Glyph;
	};
	// The A key is a keyboard key, so Auto resolves to keyboard and mouse from the key itself.
	// Auto and Controller name no particular pad, which is why an invalid key falls back to
	// keyboard and mouse for them too.
	const FCase Cases[] = {
		// An invalid key: the requested family for a pad family, keyboard and mouse otherwise.
		{FKey(), ETavroGlyphFamily::Xbox, "Xbox icon no-text"},
		{FKey(), ETavroGlyphFamily::PlayStation, "PlayStation icon no-text"},
		{FKey(), ETavroGlyphFamily::Nintendo, "Nintendo icon no-text"},
		{FKey(), ETavroGlyphFamily::Generic, "Generic icon no-text"},
		{FKey(), ETavroGlyphFamily::Auto, "KeyboardMouse icon no-text"},
		{FKey(), ETavroGlyphFamily::Controller, "KeyboardMouse icon no-text"},
		{FKey(), ETavroGlyphFamily::KeyboardMouse, "KeyboardMouse icon no-text"},
		{EKeys::A, ETavroGlyphFamily::KeyboardMouse, "KeyboardMouse keycap text"},
		{EKeys::A, ETavroGlyphFamily::Auto, "KeyboardMouse keycap text"},
	};
	for (const FCase& Case : Cases)
	{
		const FTavroInputGlyph Glyph = UTavroSettingsLibrary::GetInputGlyph(Case.Key, Case.Family, 32.0f);
		// The key comes back as it was passed, even when it is invalid.
		EXPECT_EQ(Glyph.Key, Case.Key);
		// Reflection supplies the family's name, so a renamed enum entry changes the text compared
		// below.
		const UEnum* Families = StaticEnum<ETavroGlyphFamily>();
		EXPECT_EQ(U8(FString::Printf(TEXT("%s %s %s"), *Families->GetNameStringByValue(int64(Glyph.Family)), Glyph.bKeycap ? TEXT("keycap") : TEXT("icon"),
					 Glyph.Text.IsEmpty() ? TEXT("no-text") : TEXT("text"))),
			Case.Glyph)
			<< U8(Case.Key.ToString());
		// Only an invalid key is held to having no brush; for a valid key either answer passes.
		EXPECT_FALSE(Glyph.bHasBrush && !Case.Key.IsValid());
	}
	// Without an action there is no key to show.
	EXPECT_FALSE(UTavroSettingsLibrary::GetInputGlyphForAction(nullptr, nullptr, ETavroGlyphFamily::Auto, 32.0f).Key.IsValid());
}
