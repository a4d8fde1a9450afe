/*
 * Pins down how strings, names and paths behave where engine code relies on it: formatting, case
 * rules, searching, number parsing, UTF-8 conversion and name numbering. Most tests put inputs
 * beside expected results and compare them one by one, in a table where there are many. The tests
 * share no state of their own, but names live in a table that outlasts a test, so the name test
 * uses spellings of its own.
 */
#include "EngineTestHarness.h"

TEST(StringsTest, PrintfFormatsAsC)
{
	struct FCase
	{
		FString Actual;
		const TCHAR* Expected;
	};
	// Rounding works on the binary value. 0.125 and 2.5 are exact halves and go to the even digit,
	// giving 0.12 and 2, while 0.05 is stored slightly above a half and gives 0.1. Nine digits of
	// 0.1f show the float's error, but nine digits of the double do not.
	const FCase Cases[] = {
		{FString::Printf(TEXT("%s|%d"), TEXT("abc"), -12), TEXT("abc|-12")},
		{FString::Printf(TEXT("%.3f|%u"), 2.0005, 7u), TEXT("2.001|7")},
		{FString::Printf(TEXT("%08x|%.2f|%d"), 0xBEEFu, 0.125, 3), TEXT("0000beef|0.12|3")},
		{FString::Printf(TEXT("#%08X"), 0xFF8000FFu), TEXT("#FF8000FF")},
		{FString::Printf(TEXT("\\u{%X}"), 0x1F600u), TEXT("\\u{1F600}")},
		{FString::Printf(TEXT("%s|%lld|%lld;"), TEXT("x"), int64(-9000000000LL), int64(5)), TEXT("x|-9000000000|5;")},
		{FString::Printf(TEXT("%02d|%.9g|%.9g|%.6g|%g"), 7, 0.1f, 0.1, 1234567.0, 0.5), TEXT("07|0.100000001|0.1|1.23457e+06|0.5")},
		{FString::Printf(TEXT("%.0f|%.1f|%5.1f|%-4d|"), 2.5, 0.05, 3.14159, 9), TEXT("2|0.1|  3.1|9   |")},
		{FString::Printf(TEXT("%c%c|%%|%s"), TEXT('o'), 'k', "narrow"), TEXT("ok|%|narrow")},
		{FString::Printf(TEXT("%d|%u"), true, uint8(255)), TEXT("1|255")},
		{FString::Printf(TEXT("%s"), *FString(TEXT("Grüße"))), TEXT("Grüße")},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_FSTREQ(Case.Actual, Case.Expected);
	}
}

TEST(StringsTest, ComparisonIgnoresCaseWhereTheEngineDoes)
{
	const FString Mixed = TEXT("TavroSettings.Launch");
	EXPECT_TRUE(Mixed == TEXT("tavrosettings.launch"));
	// Equals respects case by default, unlike the == operator above and StartsWith below.
	EXPECT_FALSE(Mixed.Equals(TEXT("tavrosettings.launch")));
	EXPECT_TRUE(Mixed.Equals(TEXT("tavrosettings.launch"), ESearchCase::IgnoreCase));
	EXPECT_TRUE(Mixed.StartsWith(TEXT("TAVRO")));
	EXPECT_FALSE(Mixed.StartsWith(TEXT("TAVRO"), ESearchCase::CaseSensitive));
	EXPECT_TRUE(FString(TEXT("apple")) < FString(TEXT("Banana")));
	// Compare respects case by default, so 'a' (97) sorts after 'B' (66), the reverse of the <
	// operator.
	EXPECT_GT(FString(TEXT("apple")).Compare(TEXT("Banana")), 0);
	// Strings that are equal without case must hash alike, or the map lookups below would miss.
	EXPECT_EQ(GetTypeHash(Mixed), GetTypeHash(Mixed.ToUpper()));
	// Letters outside ASCII keep their case in string comparisons.
	EXPECT_FALSE(FString(TEXT("Ä")) == TEXT("ä"));

	TMap<FString, int32> Facts;
	Facts.Add(TEXT("Culture"), 1);
	// This key equals the first one, so the entry's value becomes 2 and no second entry is made.
	Facts.Add(TEXT("CULTURE"), 2);
	EXPECT_EQ(Facts.Num(), 1);
	EXPECT_EQ(Facts.FindRef(TEXT("culture")), 2);
}

TEST(StringsTest, SearchingAndSplitting)
{
	const FString Path = TEXT("a/b.c/d.zqset");
	EXPECT_EQ(Path.Find(TEXT("/"), ESearchCase::IgnoreCase, ESearchDir::FromEnd), 5);
	EXPECT_EQ(Path.Find(TEXT("/")), 1);
	// The search starts at index 2 and so passes the slash at 1, but the result still counts from
	// the start of the string.
	EXPECT_EQ(Path.Find(TEXT("/"), ESearchCase::IgnoreCase, ESearchDir::FromStart, 2), 5);
	EXPECT_EQ(Path.Find(TEXT("ZQSET")), 8);
	EXPECT_EQ(Path.Find(TEXT("ZQSET"), ESearchCase::CaseSensitive), INDEX_NONE);

	FString Left;
	FString Right;
	// Only the first separator splits. The right part keeps the second one, and the spaces on both
	// sides stay.
	EXPECT_TRUE(FString(TEXT("r.VSync = 1 = 2")).Split(TEXT("="), &Left, &Right));
	EXPECT_FSTREQ(Left, TEXT("r.VSync "));
	EXPECT_FSTREQ(Right, TEXT(" 1 = 2"));
	EXPECT_FALSE(FString(TEXT("novalue")).Split(TEXT("="), &Left, &Right));

	TArray<FString> Words;
	// A run of spaces, tabs or line ends counts as one separator, and those at the ends yield no
	// words.
	EXPECT_EQ(FString(TEXT("  one\ttwo\r\nthree  ")).ParseIntoArrayWS(Words), 3);
	EXPECT_EQ(Words, TArray<FString>({TEXT("one"), TEXT("two"), TEXT("three")}));
	// False keeps empty pieces, so the two commas give "a", an empty string and "b".
	EXPECT_EQ(FString(TEXT("a,,b")).ParseIntoArray(Words, TEXT(","), false), 3);
	EXPECT_FSTREQ(FString(TEXT(" \t padded \n")).TrimStartAndEnd(), TEXT("padded"));
	EXPECT_FSTREQ(FString(TEXT("a.b.c")).Replace(TEXT("."), TEXT("::")), TEXT("a::b::c"));
	EXPECT_FSTREQ(FString::Join(TArray<FString>({TEXT("a"), TEXT("b")}), TEXT(", ")), TEXT("a, b"));
}

TEST(StringsTest, WildcardsNumbersAndEscapes)
{
	struct FWildcard
	{
		const TCHAR* Text;
		const TCHAR* Pattern;
		bool bMatches;
	};
	// The pattern must cover the whole text, which is why the .bak name fails. A question mark
	// stands for exactly one character, so "a?" cannot match the three of "abc". Case is ignored.
	const FWildcard Wildcards[] = {
		{TEXT("Menu.ZQSET"), TEXT("*.zqset"), true},
		{TEXT("menu.zqset.bak"), TEXT("*.zqset"), false},
		{TEXT("r.ScreenPercentage"), TEXT("r.*Percent?ge"), true},
		{TEXT(""), TEXT("*"), true},
		{TEXT("abc"), TEXT("a?"), false},
	};
	for (const FWildcard& Case : Wildcards)
	{
		EXPECT_EQ(FString(Case.Text).MatchesWildcard(Case.Pattern), Case.bMatches) << TCHAR_TO_UTF8(Case.Text) << " ~ " << TCHAR_TO_UTF8(Case.Pattern);
	}

	struct FNumeric
	{
		const TCHAR* Text;
		bool bNumeric;
	};
	// A sign and one decimal point are allowed; a second point, an exponent or a leading space is
	// not.
	const FNumeric Numerics[] = {{TEXT("12"), true}, {TEXT("-1.5"), true}, {TEXT("+.5"), true}, {TEXT("1.2.3"), false}, {TEXT("1e5"), false}, {TEXT(" 1"), false}, {TEXT(""), false}};
	for (const FNumeric& Case : Numerics)
	{
		EXPECT_EQ(FString(Case.Text).IsNumeric(), Case.bNumeric) << TCHAR_TO_UTF8(Case.Text);
	}

	EXPECT_FSTREQ(FString(TEXT("a\\b\n\r\t'\"")).ReplaceCharWithEscapedChar(), TEXT("a\\\\b\\n\\r\\t\\'\\\""));
	// Each backslash is read together with the character after it, so a doubled backslash becomes
	// one and cannot start another escape.
	EXPECT_FSTREQ(FString(TEXT("a\\\\b\\n\\\"")).ReplaceEscapedCharWithChar(), TEXT("a\\b\n\""));
	EXPECT_FSTREQ(FString::SanitizeFloat(1.5), TEXT("1.5"));
	EXPECT_FSTREQ(FString::SanitizeFloat(100.0), TEXT("100.0"));
	// The second argument is the least number of decimals to keep; without it a whole number still
	// gets one.
	EXPECT_FSTREQ(FString::SanitizeFloat(100.0, 0), TEXT("100"));
	// Parsing skips leading space and stops at the first character that cannot belong to the
	// number: 2.5e1 is 25, and the x is ignored.
	EXPECT_EQ(FCString::Atod(TEXT(" 2.5e1x")), 25.0);
	EXPECT_EQ(FCString::Atoi(TEXT("-42abc")), -42);
}

TEST(StringsTest, UTF8ConversionsAtTheSeam)
{
	const FString Text = TEXT("Grüße ✓ \U0001F600");
	const std::string Utf8 = TCHAR_TO_UTF8(*Text);
	// The literal is broken before the "e" because a hex escape takes in every hex digit that
	// follows it.
	EXPECT_EQ(Utf8, std::string("Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93 \xF0\x9F\x98\x80"));
	EXPECT_EQ(FString(UTF8_TO_TCHAR(Utf8.c_str())), Text);
	// Malformed input becomes U+FFFD instead of failing.
	EXPECT_FSTREQ(FString(UTF8_TO_TCHAR("a\xFF" "b\xC3")), TEXT("a\uFFFDb\uFFFD"));
	// 0xD800 is the first half of a surrogate pair. Without its second half it has no UTF-8 form,
	// so the bytes of U+FFFD come out instead.
	const TCHAR LoneSurrogate[] = {TEXT('x'), TCHAR(0xD800), 0};
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(LoneSurrogate)), std::string("x\xEF\xBF\xBD"));
}

TEST(StringsTest, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
	const FName First(TEXT("StandInTestName"));
	const FName Second(TEXT("STANDINTESTNAME"));
	EXPECT_EQ(First, Second);
	EXPECT_EQ(GetTypeHash(First), GetTypeHash(Second));
	EXPECT_FSTREQ(Second.ToString(), TEXT("StandInTestName"));
	// FNAME_Find only looks a name up, so an unknown one gives NAME_None and is not added.
	EXPECT_EQ(FName(TEXT("StandInNeverMade"), FNAME_Find), NAME_None);
	EXPECT_TRUE(FName(TEXT("None")).IsNone());
	EXPECT_TRUE(FName().IsNone());

	struct FNumbered
	{
		FName Name;
		const TCHAR* Text;
		int32 Number;
	};
	// The stored number is one more than the digits shown, and 0 means none: "Grain_2" holds 3 and
	// "Grain_0" holds 1. "Grain_02" stays whole because splitting it would lose the leading zero,
	// and "_5" because nothing precedes the underscore.
	const FNumbered Numbered[] = {
		{FName(TEXT("Grain_2")), TEXT("Grain_2"), 3},
		{FName(TEXT("Grain"), 3), TEXT("Grain_2"), 3},
		{FName(TEXT("Grain_0")), TEXT("Grain_0"), 1},
		{FName(TEXT("Grain_02")), TEXT("Grain_02"), 0},
		{FName(TEXT("_5")), TEXT("_5"), 0},
	};
	for (const FNumbered& Case : Numbered)
	{
		EXPECT_FSTREQ(Case.Name.ToString(), Case.Text);
		EXPECT_EQ(Case.Name.GetNumber(), Case.Number) << TCHAR_TO_UTF8(Case.Text);
	}
	EXPECT_EQ(FName(TEXT("Grain_2")), FName(TEXT("Grain"), 3));

	struct FDisplay
	{
		const TCHAR* Name;
		bool bIsBool;
		const TCHAR* Display;
	};
	// The leading b goes only when the name is said to be a bool. A run of capitals stays together
	// up to the one that starts the next word, so FPSLimit becomes FPS Limit.
	const FDisplay Displays[] = {
		{TEXT("bManageLaunchPlan"), true, TEXT("Manage Launch Plan")},
		{TEXT("IA_Pause_Menu"), false, TEXT("IA Pause Menu")},
		{TEXT("MaxFPSLimit"), false, TEXT("Max FPS Limit")},
		{TEXT("Volume2D"), false, TEXT("Volume 2D")},
	};
	for (const FDisplay& Case : Displays)
	{
		EXPECT_FSTREQ(FName::NameToDisplayString(Case.Name, Case.bIsBool), Case.Display);
	}
}

TEST(StringsTest, PathsJoinAndSplit)
{
	// A slash is added only when the left side has text that does not already end in a slash or
	// backslash.
	EXPECT_FSTREQ(FString(TEXT("Saved")) / TEXT("Config"), TEXT("Saved/Config"));
	EXPECT_FSTREQ(FString(TEXT("Saved/")) / TEXT("Config"), TEXT("Saved/Config"));
	EXPECT_FSTREQ(FString(TEXT("Saved\\")) / TEXT("Config"), TEXT("Saved\\Config"));
	EXPECT_FSTREQ(FString() / TEXT("Config"), TEXT("Config"));
}
