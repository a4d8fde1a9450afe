/*
 * Checks how switches and values are picked out of command line text. The parser is handed its
 * text directly, so only the closing check of FCommandLine changes the command line the whole
 * process shares.
 */
#include "EngineTestHarness.h"
#include "Misc/CommandLine.h"
#include "Misc/Parse.h"

TEST(CommandLineTest, SwitchesMatchWholeWordsIgnoringCase)
{
	struct FCase
	{
		const TCHAR* Line;
		bool bFound;
	};
	// A switch needs a dash or slash before it and has to end with the word. Inside the quoted
	// value of another option it does not count.
	const FCase Cases[] = {
		{TEXT("Game -NoTavroLaunchPlan"), true},
		{TEXT("-notavrolaunchplan -windowed"), true},
		{TEXT("/NoTavroLaunchPlan"), true},
		{TEXT("-NoTavroLaunchPlanX"), false},
		{TEXT("-XNoTavroLaunchPlan"), false},
		{TEXT("NoTavroLaunchPlan"), false},
		{TEXT("-log=\"-NoTavroLaunchPlan\""), false},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(FParse::Param(Case.Line, TEXT("NoTavroLaunchPlan")), Case.bFound) << TCHAR_TO_UTF8(Case.Line);
	}
	EXPECT_TRUE(FParse::Param(TEXT("-hdr"), TEXT("hdr")));
	EXPECT_FALSE(FParse::Param(TEXT("-nohdr"), TEXT("hdr")));
}

TEST(CommandLineTest, ValuesEndAtTheNextSeparator)
{
	struct FCase
	{
		const TCHAR* Line;
		bool bFound;
		const TCHAR* Value;
	};
	// The name searched for includes the equals sign. A comma ends an unquoted value, so TV,other
	// gives TV, while quotes keep the space in two words. A name found only inside a longer word
	// is no match.
	const FCase Cases[] = {
		{TEXT("-ZQScreenProfile=handheld -log"), true, TEXT("handheld")},
		{TEXT("-zqscreenprofile=TV,other"), true, TEXT("TV")},
		{TEXT("-ZQScreenProfile=\"two words\" -x"), true, TEXT("two words")},
		{TEXT("-ZQScreenProfile="), true, TEXT("")},
		{TEXT("-XZQScreenProfile=tv"), false, TEXT("")},
		{TEXT("-log"), false, TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Line));
		FString Value;
		EXPECT_EQ(FParse::Value(Case.Line, TEXT("ZQScreenProfile="), Value), Case.bFound);
		EXPECT_FSTREQ(Value, Case.Value);
	}
	float Scale = 0.0f;
	EXPECT_TRUE(FParse::Value(TEXT("-ZQOsScale=1.25 -x"), TEXT("ZQOsScale="), Scale));
	EXPECT_FLOAT_EQ(Scale, 1.25f);
	EXPECT_FALSE(FParse::Value(TEXT("-x"), TEXT("ZQOsScale="), Scale));
	EXPECT_TRUE(FCommandLine::Set(TEXT("-ZQOsScale=2")));
	EXPECT_FSTREQ(FString(FCommandLine::Get()), TEXT("-ZQOsScale=2"));
}
