/*
 * Checks the text a player would read: argument filling, numbers by culture, translations,
 * comparison, case mapping and base direction. Many results depend on the current culture, which
 * is global state, so tests switch it before the checks that need it. Texts made before a switch
 * are read again after it, to show that they are rebuilt from their value or key and not frozen
 * when made.
 */
#include "EngineTestHarness.h"
#include "Internationalization/Internationalization.h"

namespace
{
	class FTextTest : public FEngineTest
	{
	};
}

TEST_F(FTextTest, FormatFillsOrderedAndNamedArguments)
{
	EXPECT_FSTREQ(FText::Format(FText::FromString(TEXT("{0} FPS · {1} ms")), FText::AsNumber(60), FText::FromString(TEXT("16.7"))).ToString(), TEXT("60 FPS · 16.7 ms"));
	// Arguments are picked by index, so they can be used in another order and more than once.
	EXPECT_FSTREQ(FText::Format(FText::FromString(TEXT("{1}{0}{1}")), FText::FromString(TEXT("a")), FText::FromString(TEXT("b"))).ToString(), TEXT("bab"));
	// A placeholder without an argument stays in the result as written.
	EXPECT_FSTREQ(FText::Format(FText::FromString(TEXT("{0} and {2}")), FText::FromString(TEXT("a"))).ToString(), TEXT("a and {2}"));
	// A backtick makes the brace after it plain text.
	EXPECT_FSTREQ(FText::Format(FText::FromString(TEXT("`{0`} {0}")), FText::FromString(TEXT("x"))).ToString(), TEXT("{0} x"));

	FFormatNamedArguments Named;
	Named.Add(TEXT("GameName"), FText::FromString(TEXT("Demo")));
	Named.Add(TEXT("RHIName"), FText::FromString(TEXT("D3D12")));
	EXPECT_FSTREQ(FText::Format(FText::FromString(TEXT("{GameName} ({RHIName})")), Named).ToString(), TEXT("Demo (D3D12)"));
	// Names and values are passed in pairs, and the number is turned into text on the way.
	EXPECT_FSTREQ(FText::FormatNamed(FText::FromString(TEXT("{Count} left")), TEXT("Count"), 3).ToString(), TEXT("3 left"));
}

TEST_F(FTextTest, NumbersFollowTheOptionsAndTheCulture)
{
	struct FCase
	{
		const char* Name;
		double Value;
		FNumberFormattingOptions Options;
		const TCHAR* Culture;
		const TCHAR* Expected;
	};
	const FNumberFormattingOptions NoGrouping = FNumberFormattingOptions::DefaultNoGrouping();
	// Equal minimum and maximum fix the count at one decimal. 2.25 is an exact half in binary, so
	// it tests the rounding mode: away from zero gives 2.3, where half to even would give 2.2.
	const FNumberFormattingOptions OneDecimal = FNumberFormattingOptions().SetUseGrouping(false).SetMinimumFractionalDigits(1).SetMaximumFractionalDigits(1).SetRoundingMode(ERoundingMode::HalfFromZero);
	// Leaves the rounding mode at its default, half to even, so 2.5 becomes 2 and 3.5 becomes 4.
	// Other rows copy these options and change the mode.
	const FNumberFormattingOptions Whole = FNumberFormattingOptions().SetMaximumFractionalDigits(0);
	const FCase Cases[] = {
		{"grouping by default", 1234567.0, FNumberFormattingOptions(), TEXT("en"), TEXT("1,234,567")},
		{"no grouping", 2560.0, NoGrouping, TEXT("en"), TEXT("2560")},
		{"three decimals at most", 0.12345, FNumberFormattingOptions(), TEXT("en"), TEXT("0.123")},
		{"exactly one decimal, halves away from zero", 2.25, OneDecimal, TEXT("en"), TEXT("2.3")},
		{"negative halves away from zero", -2.25, OneDecimal, TEXT("en"), TEXT("-2.3")},
		{"halves to even", 2.5, Whole, TEXT("en"), TEXT("2")},
		{"halves to even, odd", 3.5, Whole, TEXT("en"), TEXT("4")},
		{"halves up", 2.5, FNumberFormattingOptions(Whole).SetRoundingMode(ERoundingMode::HalfFromZero), TEXT("en"), TEXT("3")},
		{"towards zero", 2.9, FNumberFormattingOptions(Whole).SetRoundingMode(ERoundingMode::ToZero), TEXT("en"), TEXT("2")},
		{"rounding to zero drops the sign", -0.4, Whole, TEXT("en"), TEXT("0")},
		{"German separators", 1234.5, FNumberFormattingOptions(), TEXT("de"), TEXT("1.234,5")},
		{"French separators", 1234.5, FNumberFormattingOptions(), TEXT("fr"), TEXT("1\u202F234,5")},
		{"always a sign", 3.0, FNumberFormattingOptions().SetAlwaysSign(true), TEXT("en"), TEXT("+3")},
		{"minimum integral digits", 5.0, FNumberFormattingOptions().SetMinimumIntegralDigits(3), TEXT("en"), TEXT("005")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// An assertion, because comparing against the row's expected text means nothing if the
		// culture did not change.
		ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(Case.Culture));
		EXPECT_FSTREQ(FText::AsNumber(Case.Value, &Case.Options).ToString(), Case.Expected);
	}
	// Fixes the culture for the checks below, whatever row ran last.
	FInternationalization::Get().SetCurrentCulture(TEXT("en"));
	// The value does not fit in 32 bits, so this also covers the 64-bit path.
	EXPECT_FSTREQ(FText::AsNumber(int64(-9876543210LL)).ToString(), TEXT("-9,876,543,210"));
	EXPECT_FSTREQ(FText::AsPercent(0.5f).ToString(), TEXT("50%"));
	EXPECT_FSTREQ(FText::AsMemory(512).ToString(), TEXT("512 B"));
	// The cast comes first so that the product is worked out in 64 bits; 8 * 1024^3 is 2^33, too
	// large for an int.
	EXPECT_FSTREQ(FText::AsMemory(uint64(8) * 1024 * 1024 * 1024).ToString(), TEXT("8 GiB"));
	// Units step by 1024: 1536 MiB is 1.5 GiB.
	EXPECT_FSTREQ(FText::AsMemory(uint64(1536) * 1024 * 1024).ToString(), TEXT("1.5 GiB"));
}

TEST_F(FTextTest, GeneratedAndLocalizedTextsFollowTheCulture)
{
	// Made under the starting culture and read again under German, where the same text gives
	// "1,5".
	const FText Number = FText::AsNumber(1.5);
	const FText Localized = NSLOCTEXT("TavroSettings", "Apply", "Apply");
	StandIn::AddTranslation(TEXT("de"), TEXT("TavroSettings"), TEXT("Apply"), TEXT("Apply"), TEXT("Übernehmen"));
	// The source text recorded here differs from the one in NSLOCTEXT, so the French entry must be
	// passed over.
	StandIn::AddTranslation(TEXT("fr"), TEXT("TavroSettings"), TEXT("Apply"), TEXT("Old source"), TEXT("Appliquer"));
	int32 CultureChanges = 0;
	FInternationalization::Get().OnCultureChanged().AddLambda([&CultureChanges]() { ++CultureChanges; });

	EXPECT_FSTREQ(Localized.ToString(), TEXT("Apply"));
	// The translation was added for "de", so finding it under "de-DE" shows the fallback to the
	// parent culture.
	EXPECT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("de-DE")));
	EXPECT_FSTREQ(Number.ToString(), TEXT("1,5"));
	EXPECT_FSTREQ(Localized.ToString(), TEXT("Übernehmen"));
	// The source string does not follow the culture; it stays as written in the code.
	EXPECT_FSTREQ(*FTextInspector::GetSourceString(Localized), TEXT("Apply"));
	EXPECT_FSTREQ(Localized.BuildSourceString(), TEXT("Apply"));
	// A translation made for another source text is not used.
	EXPECT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("fr")));
	EXPECT_FSTREQ(Localized.ToString(), TEXT("Apply"));
	// An unknown culture is refused and the current one stays.
	EXPECT_FALSE(FInternationalization::Get().SetCurrentCulture(TEXT("xx-Unknown")));
	EXPECT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("fr")));
	// Only real changes are announced: to "de-DE" and to "fr". The refused culture and the second
	// "fr" add nothing.
	EXPECT_EQ(CultureChanges, 2);
	EXPECT_FSTREQ(FInternationalization::Get().GetCurrentCulture()->GetName(), TEXT("fr"));
	EXPECT_FSTREQ(FInternationalization::Get().GetCulture(TEXT("de"))->GetNativeName(), TEXT("Deutsch"));
	// The most specific name comes first, and language with region ranks before language with
	// script.
	EXPECT_EQ(FInternationalization::Get().GetPrioritizedCultureNames(TEXT("zh-Hans-CN")), TArray<FString>({TEXT("zh-Hans-CN"), TEXT("zh-CN"), TEXT("zh-Hans"), TEXT("zh")}));
}

TEST_F(FTextTest, ComparisonLevelsAndCaseMapping)
{
	const FText Lower = FText::FromString(TEXT("straße"));
	const FText Upper = FText::FromString(TEXT("STRASSE"));
	// Full case mapping can lengthen a text: the ß becomes two letters, so six characters turn
	// into seven.
	EXPECT_FSTREQ(Lower.ToUpper().ToString(), TEXT("STRASSE"));
	EXPECT_FSTREQ(FText::FromString(TEXT("Élan")).ToLower().ToString(), TEXT("élan"));
	EXPECT_TRUE(FText::FromString(TEXT("Menu")).EqualToCaseIgnored(FText::FromString(TEXT("MENU"))));
	EXPECT_FALSE(FText::FromString(TEXT("Menu")).EqualTo(FText::FromString(TEXT("MENU"))));
	// The primary level compares base letters only, so neither the accent nor the case counts.
	EXPECT_TRUE(FText::FromString(TEXT("Café")).EqualTo(FText::FromString(TEXT("cafe")), ETextComparisonLevel::Primary));
	EXPECT_LT(FText::FromString(TEXT("apple")).CompareTo(FText::FromString(TEXT("Banana"))), 0);
	// Order is linguistic, not by character code: case only breaks a tie, and the small letter
	// then comes first.
	EXPECT_LT(FText::FromString(TEXT("a")).CompareTo(FText::FromString(TEXT("A"))), 0);
	// Case mapping follows the culture too. Turkish has a dotted capital I, so the small i maps to
	// that letter.
	ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(TEXT("tr")));
	EXPECT_FSTREQ(FText::FromString(TEXT("istanbul")).ToUpper().ToString(), TEXT("İSTANBUL"));
	(void)Upper;
}

TEST_F(FTextTest, TheBaseDirectionIsThatOfTheFirstStronglyDirectionalCharacter)
{
	using TextBiDi::ETextDirection;
	const struct
	{
		const TCHAR* Text;
		ETextDirection Expected;
	} Cases[] = {
		{TEXT(""), ETextDirection::LeftToRight},
		{TEXT("Play"), ETextDirection::LeftToRight},
		{TEXT("\x0627\x0644\x0639\x0628"), ETextDirection::RightToLeft},
		{TEXT("12 - \x05E9\x05DC\x05D5\x05DD abc"), ETextDirection::RightToLeft},
		{TEXT("(3) \x00C9t\x00E9 \x0627"), ETextDirection::LeftToRight},
		{TEXT("\x041C\x0435\x043D\x044E"), ETextDirection::LeftToRight},
		{TEXT("\xD802\xDD00 x"), ETextDirection::RightToLeft},
		{TEXT("... 42 !"), ETextDirection::LeftToRight},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(TextBiDi::ComputeBaseDirection(Case.Text), Case.Expected) << TCHAR_TO_UTF8(Case.Text);
	}
}
