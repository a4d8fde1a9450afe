// The four loading facts of a player or of the shared values, the look flags, and the facts text.
#include "Flow/ZQLoadingExportFacts.h"
#include "Flow/ZQLoadingExportLook.h"
#include "Internationalization/Internationalization.h"
#include "RecipeFolderFixture.h"
#include "UI/ZQLook.h"
#include "ZQText.h"

namespace
{
	// Three settings, each bound to one driver key and addressed as page.setting, for example
	// access.motion. The scale's default of 1.25 differs from the 1 reported when nothing is
	// bound, so a result shows which of the two was read.
	const char* const AccessRecipe = "zqset 1\n"
									 "page access \"Accessibility\" {\n"
									 "  toggle motion \"Reduce motion\" {\n    bind driver access.reduce_motion\n  }\n"
									 "  toggle contrast \"High contrast\" {\n    bind driver access.high_contrast\n  }\n"
									 "  slider scale \"UI scale\" {\n    bind driver display.ui_scale\n    range 0.5 .. 3\n    default 1.25\n  }\n"
									 "}\n";

	// Joins the facts as name=value in the order received, so one string comparison checks names,
	// values and order together. A true motion fact followed by English gives
	// "access.reduce_motion=true culture=en".
	FString Describe(const std::vector<ZQBridge::FLoadingFact>& Facts)
	{
		TArray<FString> Parts;
		for (const ZQBridge::FLoadingFact& Fact : Facts)
		{
			Parts.Add(ZQText::ToFString(Fact.Name) + TEXT("=") + ZQText::ToFString(Fact.Value.ToText()));
		}
		return FString::Join(Parts, TEXT(" "));
	}
}

class FLoadingFactsTest : public FTavroRuntimeTest
{
protected:
	void TearDown() override
	{
		// The current language belongs to the process and not to the runtime, so a test that
		// switched to French would pass it on to later tests without this.
		FInternationalization::Get().SetCurrentLanguage(TEXT("en"));
		FTavroRuntimeTest::TearDown();
	}
};

TEST_F(FLoadingFactsTest, FourFactsInTheirOrderFromFactsSettingsAndTheLanguage)
{
	const struct
	{
		const char* Name;
		const char* Recipe;
		// Null where a case needs no change; an unset TFunction tests false and the loop skips the
		// call.
		TFunction<void(FZQRuntime&)> Change;
		const TCHAR* Facts;
	} Cases[] = {
		{"no bound settings", "zqset 1\npage p \"P\" {\n  toggle t \"T\" {\n    bind store\n  }\n}\n", nullptr,
			TEXT("access.reduce_motion=false access.high_contrast=false access.ui_scale=1 culture=en")},
		{"defaults of the bound settings", AccessRecipe, nullptr,
			TEXT("access.reduce_motion=false access.high_contrast=false access.ui_scale=1.25 culture=en")},
		{"settings on", AccessRecipe,
			[](FZQRuntime& Runtime) {
				// Contrast is left alone in this case, so the expected text also shows that a
				// change to two settings does not disturb the third fact.
				Runtime.SetSettingValue(TEXT("access.motion"), zq::Value::FromBool(true), true, nullptr);
				Runtime.SetSettingValue(TEXT("access.scale"), zq::Value::FromNumber(2.0), true, nullptr);
			},
			TEXT("access.reduce_motion=true access.high_contrast=false access.ui_scale=2 culture=en")},
		{"a fact wins over the setting", AccessRecipe,
			[](FZQRuntime& Runtime) {
				// The setting is put to false and the fact to the number 1, so the true in the
				// expected text can only come from the fact. It also shows that the number 1 is
				// written as true.
				Runtime.SetSettingValue(TEXT("access.contrast"), zq::Value::FromBool(false), true, nullptr);
				Runtime.SetFactValue(TEXT("access.high_contrast"), zq::Value::FromNumber(1.0));
			},
			TEXT("access.reduce_motion=false access.high_contrast=true access.ui_scale=1.25 culture=en")},
		{"a language change at once", AccessRecipe, [](FZQRuntime&) { FInternationalization::Get().SetCurrentLanguage(TEXT("fr")); },
			TEXT("access.reduce_motion=false access.high_contrast=false access.ui_scale=1.25 culture=fr")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case gets its own runtime, so values and facts set by one row cannot reach the
		// next.
		TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		ASSERT_TRUE(UseRecipe(*Runtime, Case.Recipe));
		if (Case.Change)
		{
			Case.Change(*Runtime);
		}
		EXPECT_FSTREQ(Describe(ZQBridge::CollectLoadingFacts(*Runtime, nullptr)), Case.Facts);
		// A new runtime does not undo a language change, so English is put back before the next
		// row, whose expected text may name culture=en.
		FInternationalization::Get().SetCurrentLanguage(TEXT("en"));
	}
}

TEST_F(FLoadingFactsTest, HighContrastLookFlagReadsTheFactThenTheFirstBoundSetting)
{
	// Both toggles bind the same key, but only the second defaults to true. If the last one
	// decided, or if any bound toggle were enough, the first check below would be true instead of
	// false.
	const char* const TwoBound = "zqset 1\n"
								 "page access \"Accessibility\" {\n"
								 "  toggle first \"First\" {\n    bind driver access.high_contrast\n  }\n"
								 "  toggle second \"Second\" {\n    bind driver access.high_contrast\n    default true\n  }\n"
								 "}\n";
	TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	ASSERT_TRUE(UseRecipe(*Runtime, TwoBound));
	EXPECT_FALSE(ZQLook::IsHighContrast(&Runtime.Get())) << "the first bound setting decides, off";
	Runtime->SetSettingValue(TEXT("access.first"), zq::Value::FromBool(true), true, nullptr);
	EXPECT_TRUE(ZQLook::IsHighContrast(&Runtime.Get()));
	// Turned off again first, so the true that follows comes from the fact. The text "yes" counts
	// as on.
	Runtime->SetSettingValue(TEXT("access.first"), zq::Value::FromBool(false), true, nullptr);
	Runtime->SetFactValue(TEXT("access.high_contrast"), zq::Value::FromString("yes"));
	EXPECT_TRUE(ZQLook::IsHighContrast(&Runtime.Get()));
	// Without a runtime there is neither a fact nor a setting to read, and the answer is off.
	EXPECT_FALSE(ZQLook::IsHighContrast(nullptr));
}

TEST_F(FLoadingFactsTest, TheHighContrastProbeFollowsFactsValuesAndRecompilesThatSendNoEvent)
{
	// In this recipe the first toggle decides and is off; in SecondOnly the remaining toggle is on
	// by default. In NoneBound a toggle is on by default but has no driver binding, so it must not
	// count.
	const std::string TwoBound = "zqset 1\n"
								 "page access \"Accessibility\" {\n"
								 "  toggle first \"First\" {\n    bind driver access.high_contrast\n  }\n"
								 "  toggle second \"Second\" {\n    bind driver access.high_contrast\n    default true\n  }\n"
								 "}\n";
	const std::string SecondOnly = "zqset 1\npage access \"Accessibility\" {\n  toggle second \"Second\" {\n    bind driver access.high_contrast\n    default true\n  }\n}\n";
	const std::string NoneBound = "zqset 1\npage access \"Accessibility\" {\n  toggle first \"First\" {\n    default true\n  }\n}\n";
	TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	ASSERT_TRUE(UseRecipe(*Runtime, TwoBound));
	// One probe asked after every step, as the FPS counter asks four times a second, must agree
	// with the plain question each time.
	FZQHighContrastProbe Probe;
	// The steps share one runtime and one probe, so each expected answer rests on the steps before
	// it and the rows cannot be reordered on their own.
	struct FStep
	{
		const char* Name;
		TFunction<void()> Change;
		bool bHighContrast;
	};
	// The expected answers alternate at every step, so a probe that kept its last answer through
	// any one of them fails there. After the recompile to SecondOnly the answer is on through that
	// toggle's default, although the fact was last set to false.
	const FStep Steps[] = {
		{"the first bound setting, off", [] {}, false},
		{"its value turned on", [&] { Runtime->SetSettingValue(TEXT("access.first"), zq::Value::FromBool(true), true, nullptr); }, true},
		{"and off", [&] { Runtime->SetSettingValue(TEXT("access.first"), zq::Value::FromBool(false), true, nullptr); }, false},
		{"the fact set", [&] { Runtime->SetFactValue(TEXT("access.high_contrast"), zq::Value::FromString("yes")); }, true},
		{"the fact false", [&] { Runtime->SetFactValue(TEXT("access.high_contrast"), zq::Value::FromBool(false)); }, false},
		{"a recompile binds another setting", [&] { ASSERT_TRUE(UseRecipe(*Runtime, SecondOnly)); }, true},
		{"a recompile binds none", [&] { ASSERT_TRUE(UseRecipe(*Runtime, NoneBound)); }, false},
		{"the fact again", [&] { Runtime->SetFactValue(TEXT("access.high_contrast"), zq::Value::FromBool(true)); }, true},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		// An ASSERT inside a step's lambda leaves only the lambda, so after a failed recompile the
		// loop still goes on to the comparisons below.
		Step.Change();
		// The plain question is checked against the same expected value first, so a failure tells
		// whether the probe alone is stale or the underlying answer is different.
		EXPECT_EQ(ZQLook::IsHighContrast(&Runtime.Get()), Step.bHighContrast);
		EXPECT_EQ(Probe.IsHighContrast(&Runtime.Get()), Step.bHighContrast);
	}
	// Another runtime is asked afresh.
	TSharedRef<FZQRuntime> Other = MakeRuntime();
	// The probe last answered on for the first runtime. This recipe binds nothing, so an answer
	// carried over from that runtime would show up as on.
	ASSERT_TRUE(UseRecipe(*Other, NoneBound));
	EXPECT_FALSE(Probe.IsHighContrast(&Other.Get()));
	EXPECT_FALSE(Probe.IsHighContrast(nullptr));
}

TEST_F(FLoadingFactsTest, FactsTextOfAPlayerAndOfTheSharedValues)
{
	FZQRuntime& Runtime = StartGameWithRecipe(1, AccessRecipe);
	ULocalPlayer* Player = GetLocalPlayer(0);
	Runtime.SetSettingValue(TEXT("access.motion"), zq::Value::FromBool(true), true, Player);
	// Taken from the function and not written out, so the expected text does not depend on the
	// plugin's version.
	const FString Source = ZQBridge::GetSourceText();
	// The cast gives both list entries one type; a bare nullptr beside Player would leave the
	// list's type undeducible. The motion setting was changed through Player, yet it reads on for
	// the null player too, so both rounds expect the same text. Here booleans are written on and
	// off, not true and false as in Describe.
	for (ULocalPlayer* Asked : {static_cast<ULocalPlayer*>(nullptr), Player})
	{
		EXPECT_FSTREQ(ZQBridge::ExportFacts(Runtime, Asked, 9),
			TEXT("zqlook 1\nsource \"") + Source + TEXT("\" revision 9\nfont_scale 1\n")
				TEXT("facts { access.reduce_motion on; access.high_contrast off; access.ui_scale 1.25; culture \"en\" }\n"));
	}
}
