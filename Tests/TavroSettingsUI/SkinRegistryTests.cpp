// The registry's skins per runtime, theme id and contrast, rebuilt for a new UI scale or compile;
// the theme fallbacks; the palette cross-fade on the stand-in's clock; and the flags of the look.
#include "Misc/App.h"
#include "RecipeFolderFixture.h"
#include "SkinTestSupport.h"
#include "SlateTestWidgets.h"
#include "StandIn/SlateCoreStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQRuntimeLook.h"
#include "UI/ZQSkinRegistry.h"
#include "UI/ZQUI.h"
#include "Widgets/SBoxPanel.h"
#include "ZQValue.h"

using namespace SkinTest;

namespace
{
	// The accents tell the themes apart in the checks: green for base, red for noir, blue for
	// paper and yellow for noir in high contrast. Noir's row border names the accent, so it shows
	// whether styles follow the palette. The text starts right after the opening parenthesis to
	// keep "zqset 1" on the first line.
	const char* const ThemesRecipe = R"(zqset 1
theme base { palette { accent #00FF00 } }
theme noir extends base { palette { accent #FF0000; half #FF000080; ink #FFFFFF }
  style row { border 2 accent } variant high_contrast { palette { accent #FFFF00 } } }
theme paper extends base { palette { accent #0000FF } }
)";


	// The registry's record of the runtime's skin under that key; null when it has none.
	const FZQSkinRegistry::FSkinElement* FindElement(const FZQRuntime& Runtime, const TCHAR* Key)
	{
		for (const TUniquePtr<FZQSkinRegistry::FEntry>& Entry : FZQSkinRegistry::Get())
		{
			// The address alone is not enough: an entry can outlast its runtime, and a new runtime
			// may be given the same address. The weak pointer rules out such a leftover.
			if (Entry->RuntimePtr == &Runtime && Entry->Runtime.IsValid())
			{
				// The pointer leads into the registry's own container, so use it at once and do
				// not keep it across a call that may add or drop skins.
				return Entry->Skins.Find(Key);
			}
		}
		return nullptr;
	}
}

class FSkinRegistryTest : public FTavroRecipeFolderTest
{
protected:
	void TearDown() override
	{
		// The project settings outlive a test, so a scale of 1.25 left here would change the skins
		// of the next one.
		ProjectSettings().FontScale = 1.0f;
		FTavroRecipeFolderTest::TearDown();
	}

	TSharedRef<FZQRuntime> MakeThemedRuntime(const char* Recipe = ThemesRecipe)
	{
		// The recipe has to be on disk before the runtime is made from the folder. Each call
		// writes the same file, so a later call replaces the recipe of an earlier one.
		WriteFile(ResourcesDir() + TEXT("themes/themes.zqset"), Recipe);
		return MakeFolderRuntime();
	}
};

TEST_F(FSkinRegistryTest, OneSkinPerRuntimeThemeAndContrastRebuiltForANewScaleOrCompile)
{
	const TSharedRef<FZQRuntime> Runtime = MakeThemedRuntime();
	const TSharedPtr<FZQMenuSkin> First = FZQSkinRegistry::FindOrCreate(*Runtime, TEXT("paper"));
	ASSERT_TRUE(First.IsValid());
	// Asking again with nothing changed must give the same object, not an equal one.
	EXPECT_EQ(FZQSkinRegistry::FindOrCreate(*Runtime, TEXT("paper")), First);
	EXPECT_FSTREQ(First->GetThemeId(), TEXT("paper"));
	// The key holds what was asked for, the theme id and 0 or 1 for contrast. The signature holds
	// what the skin was built from: UI scale, compile generation and the theme used. A signature
	// that no longer fits has the skin under that key replaced.
	EXPECT_FSTREQ(FindElement(*Runtime, TEXT("paper|0"))->Signature, FString::Printf(TEXT("1.000|%u|paper"), ZQRuntimeLook::GetCompileGeneration(*Runtime)));

	// A new UI scale: a new skin, while the one handed out keeps its look.
	ProjectSettings().FontScale = 1.25f;
	const TSharedPtr<FZQMenuSkin> Scaled = FZQSkinRegistry::FindOrCreate(*Runtime, TEXT("paper"));
	// The key "paper|0" is unchanged here. Only the scale in the signature moved, from 1.000 to
	// 1.250.
	EXPECT_NE(Scaled, First);
	EXPECT_EQ(Scaled->GetUiScale(), 1.25f);
	EXPECT_EQ(First->GetUiScale(), 1.0f);
	EXPECT_EQ(Text(First->GetColor("accent", Magenta)), "0.000 0.000 1.000 1.000");
	EXPECT_FSTREQ(FindElement(*Runtime, TEXT("paper|0"))->Signature, FString::Printf(TEXT("1.250|%u|paper"), ZQRuntimeLook::GetCompileGeneration(*Runtime)));

	// A recompile: a new skin again.
	Runtime->CompileRecipes(false);
	// Theme and scale are as before, so the new compile generation alone has to cause the rebuild.
	const TSharedPtr<FZQMenuSkin> Recompiled = FZQSkinRegistry::FindOrCreate(*Runtime, TEXT("paper"));
	EXPECT_NE(Recompiled, Scaled);
	EXPECT_EQ(FZQSkinRegistry::FindOrCreate(*Runtime, TEXT("paper")), Recompiled);
	EXPECT_EQ(Text(Scaled->GetColor("accent", Magenta)), "0.000 0.000 1.000 1.000");

	// High contrast is a key of its own: both skins live side by side.
	const TSharedPtr<FZQMenuSkin> Normal = FZQSkinRegistry::FindOrCreate(*Runtime, TEXT("noir"));
	// The caller does not pass the contrast. The registry takes it from the runtime, so the same
	// call now leads to the key "noir|1".
	Runtime->SetFactValue(TEXT("access.high_contrast"), zq::Value::FromBool(true));
	const TSharedPtr<FZQMenuSkin> Contrast = FZQSkinRegistry::FindOrCreate(*Runtime, TEXT("noir"));
	EXPECT_NE(Contrast, Normal);
	EXPECT_TRUE(Contrast->IsHighContrastVariant());
	EXPECT_EQ(Text(Contrast->GetColor("accent", Magenta)), "1.000 1.000 0.000 1.000");
	Runtime->SetFactValue(TEXT("access.high_contrast"), zq::Value::FromBool(false));
	// The skin under "noir|0" was kept with a signature that still fits, so switching back returns
	// the same object without a rebuild.
	EXPECT_EQ(FZQSkinRegistry::FindOrCreate(*Runtime, TEXT("noir")), Normal);
	EXPECT_NE(FindElement(*Runtime, TEXT("noir|0")), nullptr);
	EXPECT_NE(FindElement(*Runtime, TEXT("noir|1")), nullptr);
}

TEST_F(FSkinRegistryTest, ThemeFallbacksAndTheProjectsTheme)
{
	struct FCase
	{
		const char* Name;
		const char* Recipe;
		const TCHAR* ProjectTheme;
		const TCHAR* Asked;
		// Built from the id asked for, even when another theme is used in its place.
		const TCHAR* Key;
		const TCHAR* Used;
	};
	// The order the cases pin down: the theme asked for, then noir, then base, then the first one
	// declared. In the third case aaa stands before base, which shows that base wins by name and
	// not by position.
	const FCase Cases[] = {
		{"the theme asked", ThemesRecipe, TEXT("noir"), TEXT("paper"), TEXT("paper|0"), TEXT("paper")},
		{"noir for an unknown id", ThemesRecipe, TEXT("noir"), TEXT("ghost"), TEXT("ghost|0"), TEXT("noir")},
		{"base without noir", "zqset 1\ntheme aaa { }\ntheme base { }\n", TEXT("noir"), TEXT("ghost"), TEXT("ghost|0"), TEXT("base")},
		{"the first theme", "zqset 1\ntheme aaa { }\ntheme bbb { }\n", TEXT("noir"), TEXT("ghost"), TEXT("ghost|0"), TEXT("aaa")},
		{"the project's theme", ThemesRecipe, TEXT("paper"), TEXT(""), TEXT("|0"), TEXT("paper")},
		{"noir for an unknown project theme", ThemesRecipe, TEXT("studio"), TEXT(""), TEXT("|0"), TEXT("noir")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ProjectSettings().Theme = Case.ProjectTheme;
		// A fresh runtime for each case, so no skin of an earlier case can answer the lookup.
		const TSharedRef<FZQRuntime> Runtime = MakeThemedRuntime(Case.Recipe);
		const TSharedPtr<FZQMenuSkin> Skin = FZQSkinRegistry::FindOrCreate(*Runtime, Case.Asked);
		ASSERT_TRUE(Skin.IsValid());
		EXPECT_FSTREQ(Skin->GetThemeId(), Case.Used);
		const FZQSkinRegistry::FSkinElement* Element = FindElement(*Runtime, Case.Key);
		ASSERT_NE(Element, nullptr);
		EXPECT_FSTREQ(Element->Key, Case.Key);
		// For "ghost" the key stays "ghost|0" while the signature ends in "|noir": the fallback
		// shows in the signature only.
		EXPECT_TRUE(Element->Signature.EndsWith(FString(TEXT("|")) + Case.Used));
		EXPECT_EQ(Element->Skin, Skin);
	}

	// With high contrast the project's theme is under "|1".
	ProjectSettings().Theme = TEXT("paper");
	const TSharedRef<FZQRuntime> Runtime = MakeThemedRuntime();
	Runtime->SetFactValue(TEXT("access.high_contrast"), zq::Value::FromBool(true));
	EXPECT_FSTREQ(FZQSkinRegistry::FindOrCreate(*Runtime, TEXT(""))->GetThemeId(), TEXT("paper"));
	EXPECT_NE(FindElement(*Runtime, TEXT("|1")), nullptr);

	// Without themes there is no skin.
	const TSharedRef<FZQRuntime> Bare = MakeThemedRuntime("zqset 1\n");
	EXPECT_FALSE(FZQSkinRegistry::FindOrCreate(*Bare, TEXT("noir")).IsValid());
}

TEST_F(FSkinRegistryTest, AReloadEmptiesTheRuntimesSkinsAndAGoneRuntimesEntryIsDropped)
{
	// A TSharedPtr and not a TSharedRef, because the test lets go of this runtime halfway through.
	TSharedPtr<FZQRuntime> Gone = MakeThemedRuntime();
	const TSharedPtr<FZQMenuSkin> Held = FZQSkinRegistry::FindOrCreate(*Gone, TEXT("noir"));
	const TSharedRef<FZQRuntime> Runtime = MakeThemedRuntime();
	const TSharedPtr<FZQMenuSkin> Before = FZQSkinRegistry::FindOrCreate(*Runtime, TEXT("noir"));
	ASSERT_NE(FindElement(*Runtime, TEXT("noir|0")), nullptr);

	Runtime->ReloadRecipes();
	EXPECT_EQ(FindElement(*Runtime, TEXT("noir|0")), nullptr);
	// The reload reached only its own runtime's skins; skins handed out still paint.
	EXPECT_NE(FindElement(*Gone, TEXT("noir|0")), nullptr);
	// Before has left the registry by now and lives on through this test's pointer, with its
	// styles still readable.
	EXPECT_EQ(Text(Before->GetBoxStyle(RowPart).Border.Fill.Color), "1.000 0.000 0.000 1.000");
	EXPECT_NE(FZQSkinRegistry::FindOrCreate(*Runtime, TEXT("noir")), Before);

	// Kept as an address to compare with. It must not be dereferenced after the reset below.
	const FZQRuntime* GonePointer = Gone.Get();
	Gone.Reset();
	// Letting go of a runtime does not remove its entry at once. The entry stays, with an expired
	// weak pointer, until the registry is next asked for a skin.
	EXPECT_TRUE(FZQSkinRegistry::Get().ContainsByPredicate([GonePointer](const TUniquePtr<FZQSkinRegistry::FEntry>& Entry) { return Entry->RuntimePtr == GonePointer; }));
	// The call is made for the live runtime, yet it clears out the entries of runtimes that are
	// gone. That leaves one entry.
	FZQSkinRegistry::FindOrCreate(*Runtime, TEXT("noir"));
	for (const TUniquePtr<FZQSkinRegistry::FEntry>& Entry : FZQSkinRegistry::Get())
	{
		EXPECT_TRUE(Entry->Runtime.IsValid());
	}
	EXPECT_EQ(FZQSkinRegistry::Get().Num(), 1);
	// A skin outlives the runtime it was built for.
	EXPECT_EQ(Text(Held->GetColor("accent", Magenta)), "1.000 0.000 0.000 1.000");
}

TEST_F(FSkinRegistryTest, CrossFadeOnTheApplicationClock)
{
	const TSharedRef<FZQRuntime> Runtime = MakeThemedRuntime();
	// Built directly and not through the registry, so the fade is stepped by this test alone.
	const TSharedPtr<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
	ASSERT_TRUE(Skin->Build(*Runtime, TEXT("noir"), false));
	// The look before: accent blue, half transparent red, no ink.
	FZQPalette Before = Skin->CapturePalette();
	// Accent, half and ink. Noir's accent replaces the one inherited from base and does not add a
	// fourth.
	EXPECT_EQ(Before.size(), 3u);
	Before["accent"] = zq::ThemeColor{0.0f, 0.0f, 1.0f, 1.0f};
	Before["half"] = zq::ThemeColor{1.0f, 0.0f, 0.0f, 0.0f};
	Before.erase("ink");

	Skin->BeginCrossFade(Before, 0.2f);
	ASSERT_TRUE(Skin->IsCrossFading());
	// Eased out cubic, mixed in linear light: accent is the linear mix of blue and red at e.
	struct FStep
	{
		float Delta;
		// The eased progress, used only to label the step in a failure message.
		const char* Eased;
		const char* Accent;
		const char* Half;
	};
	// With t the elapsed part of 0.2 s, e = 1 - (1 - t)^3. After 0.05 s t is 0.25 and e = 1 -
	// 0.421875 = 0.578125. The alpha of half runs from 0 to 128/255 = 0.502, so at that step it is
	// 0.578 x 0.502 = 0.290.
	const FStep Steps[] = {
		{0.0f, "0", "0.000 0.000 1.000 1.000", "1.000 0.000 0.000 0.000"},
		{0.05f, "0.578125", "0.578 0.000 0.422 1.000", "1.000 0.000 0.000 0.290"},
		{0.05f, "0.875", "0.875 0.000 0.125 1.000", "1.000 0.000 0.000 0.439"},
		{0.1f, "end", "1.000 0.000 0.000 1.000", "1.000 0.000 0.000 0.502"},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Eased);
		if (Step.Delta > 0.0f)
		{
			Tick(Step.Delta);
		}
		// The tick that finishes the fade still returns true, because it changes the colours once
		// more. The next one returns false.
		EXPECT_TRUE(Skin->TickCrossFade(FApp::GetCurrentTime()));
		EXPECT_EQ(Text(Skin->GetColor("accent", Magenta)), Step.Accent);
		EXPECT_EQ(Text(Skin->GetColor("half", Magenta)), Step.Half);
		// A colour only in the new palette shows at once; styles follow the palette in the same frame.
		EXPECT_EQ(Text(Skin->GetColor("ink", Magenta)), "1.000 1.000 1.000 1.000");
		EXPECT_EQ(Text(Skin->GetBoxStyle(RowPart).Border.Fill.Color), Step.Accent);
	}
	EXPECT_FALSE(Skin->IsCrossFading());
	EXPECT_FALSE(Skin->TickCrossFade(FApp::GetCurrentTime()));

	// The sRGB palette itself holds the encoded mix.
	Skin->BeginCrossFade(Before, 0.2f);
	Tick(0.1f);
	Skin->TickCrossFade(FApp::GetCurrentTime());
	// GetColor answers in linear light, while the captured palette is sRGB encoded. Halfway, red
	// is 0.875 linear and 0.943 encoded.
	const zq::ThemeColor Mixed = Skin->CapturePalette().at("accent");
	// FLinearColor serves only to print the four numbers here; no conversion takes place.
	EXPECT_EQ(Text(FLinearColor(Mixed.R, Mixed.G, Mixed.B, Mixed.A)), "0.943 0.000 0.389 1.000");
	// A new theme ends the fade.
	ASSERT_TRUE(Skin->Build(*Runtime, TEXT("noir"), false));
	EXPECT_FALSE(Skin->IsCrossFading());
	EXPECT_EQ(Text(Skin->GetColor("accent", Magenta)), "1.000 0.000 0.000 1.000");
}

TEST_F(FSkinRegistryTest, PictureOfACrossFadeFrameByFrame)
{
	const TSharedRef<FZQRuntime> Runtime = MakeThemedRuntime();
	const TSharedPtr<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
	ASSERT_TRUE(Skin->Build(*Runtime, TEXT("noir"), false));
	FZQPalette Before = Skin->CapturePalette();
	Before["accent"] = zq::ThemeColor{0.0f, 0.0f, 1.0f, 1.0f};
	Skin->BeginCrossFade(Before, 0.2f);

	// One 40 x 40 swatch of the accent per frame of 0.05 s, from blue to red.
	const TSharedRef<SHorizontalBox> Strip = SNew(SHorizontalBox);
	for (int32 Frame = 0; Frame < 5; ++Frame)
	{
		if (Frame > 0)
		{
			Tick(0.05f);
		}
		Skin->TickCrossFade(FApp::GetCurrentTime());
		// The colour is read while the strip is being built, so each box keeps the mix of its own
		// frame although all five are painted together afterwards.
		Strip->AddSlot().AutoWidth()[SNew(STestBox).Size(FVector2D(40.0, 40.0)).Color(Skin->GetColor("accent", Magenta))];
	}
	FSlateWindowElementList Elements;
	StandIn::LayOutAndPaint(*Strip, FVector2D(200.0, 40.0), 1.0f, Elements);
	StandIn::FRenderedImage Image;
	ASSERT_TRUE(StandIn::RenderFrame(Elements, 200, 40, StandIn::FRenderOptions(), Image));
	EXPECT_TRUE(WritePicture(Image, "cross-fade"));
	// e = 0, 0.578, 0.875, 0.984 and the end: red and blue mixed in linear light, shown in sRGB.
	const char* const Expected[] = {"0,0,255", "200,0,174", "240,0,99", "253,0,34", "255,0,0"};
	for (int32 Frame = 0; Frame < 5; ++Frame)
	{
		// Samples the middle of each swatch, x = 20, 60, 100, 140 and 180, away from the borders
		// between them.
		EXPECT_EQ(PixelText(Image, 40 * Frame + 20, 20), Expected[Frame]) << "frame " << Frame;
	}
}

TEST_F(FSkinRegistryTest, FadesThatDoNotStartOrEndAtOnce)
{
	const TSharedRef<FZQRuntime> Runtime = MakeThemedRuntime();
	const TSharedPtr<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
	ASSERT_TRUE(Skin->Build(*Runtime, TEXT("noir"), false));
	FZQPalette Blue = Skin->CapturePalette();
	Blue["accent"] = zq::ThemeColor{0.0f, 0.0f, 1.0f, 1.0f};
	FZQPalette Close = Skin->CapturePalette();
	// Moves red from 1.0 to 0.9991, just inside the 0.001 under which two palettes count as the
	// same.
	Close["accent"].R -= 0.0009f;

	struct FCase
	{
		const char* Name;
		// Null stands for an empty palette, which the loop passes in its place.
		const FZQPalette* From;
		float Duration;
		bool bStarts;
	};
	const FCase Cases[] = {
		{"duration 0", &Blue, 0.0f, false},
		{"a negative duration", &Blue, -1.0f, false},
		{"palettes within 0.001", &Close, 0.2f, false},
		{"an empty palette", nullptr, 0.2f, false},
		{"the shortest duration", &Blue, 0.0001f, true},
	};
	// All cases share one skin. That works because each ends with no fade running and the accent
	// back at red.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Skin->BeginCrossFade(Case.From ? *Case.From : FZQPalette(), Case.Duration);
		EXPECT_EQ(Skin->IsCrossFading(), Case.bStarts);
		Tick();
		// A fade that started ends on the first tick of the next frame; one that did not reports nothing.
		EXPECT_EQ(Skin->TickCrossFade(FApp::GetCurrentTime()), Case.bStarts);
		EXPECT_FALSE(Skin->IsCrossFading());
		EXPECT_EQ(Text(Skin->GetColor("accent", Magenta)), "1.000 0.000 0.000 1.000");
	}
	Skin->BeginCrossFade(Blue, 0.2f);
	// Resetting the skin must also stop a fade that is still under way.
	Skin->Reset();
	EXPECT_FALSE(Skin->IsCrossFading());
}

TEST_F(FSkinRegistryTest, AStartShowsTheOldColoursAtOnceAndANewStartCancelsARunningFade)
{
	const TSharedRef<FZQRuntime> Runtime = MakeThemedRuntime();
	const TSharedPtr<FZQMenuSkin> Skin = MakeShared<FZQMenuSkin>();
	ASSERT_TRUE(Skin->Build(*Runtime, TEXT("noir"), false));
	FZQPalette Blue = Skin->CapturePalette();
	Blue["accent"] = zq::ThemeColor{0.0f, 0.0f, 1.0f, 1.0f};
	// Captured before any fade, so it equals the palette each fade runs towards.
	const FZQPalette Same = Skin->CapturePalette();

	// Before any step the look shows the palette it had, styles included.
	Skin->BeginCrossFade(Blue, 0.2f);
	EXPECT_EQ(Text(Skin->GetColor("accent", Magenta)), "0.000 0.000 1.000 1.000");
	EXPECT_EQ(Text(Skin->GetBoxStyle(RowPart).Border.Fill.Color), "0.000 0.000 1.000 1.000");
	// The colours shown during a fade must not be stored as palette overrides, or they would
	// outlast it.
	EXPECT_TRUE(Skin->GetPaletteOverrides().empty());

	struct FCase
	{
		const char* Name;
		const FZQPalette* From;
		float Duration;
		bool bStarts;
		// The accent just after the new start.
		const char* Accent;
	};
	// Each new start comes halfway through a running fade from blue.
	const FCase Cases[] = {
		{"palettes within 0.001: the running fade stops at the new look", &Same, 0.2f, false, "1.000 0.000 0.000 1.000"},
		{"duration 0", &Blue, 0.0f, false, "1.000 0.000 0.000 1.000"},
		{"an empty palette", nullptr, 0.2f, false, "1.000 0.000 0.000 1.000"},
		{"a palette that differs starts again from its own colours", &Blue, 0.2f, true, "0.000 0.000 1.000 1.000"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Skin->BeginCrossFade(Blue, 0.2f);
		Tick(0.1f);
		ASSERT_TRUE(Skin->TickCrossFade(FApp::GetCurrentTime()));
		// Halfway in time is 0.875 eased, which proves a fade is really running when the next
		// start arrives.
		EXPECT_EQ(Text(Skin->GetColor("accent", Magenta)), "0.875 0.000 0.125 1.000");
		Skin->BeginCrossFade(Case.From ? *Case.From : FZQPalette(), Case.Duration);
		EXPECT_EQ(Skin->IsCrossFading(), Case.bStarts);
		EXPECT_EQ(Text(Skin->GetColor("accent", Magenta)), Case.Accent);
		EXPECT_EQ(Text(Skin->GetBoxStyle(RowPart).Border.Fill.Color), Case.Accent);
		// The restarted fade runs its whole length from the new start.
		Tick(0.1f);
		EXPECT_EQ(Skin->TickCrossFade(FApp::GetCurrentTime()), Case.bStarts);
		// Tells a restart from a continued fade: 0.1 s after the new start the mix is at 0.875
		// again, whereas counting from the first start the full 0.2 s would be over and the accent
		// red.
		EXPECT_EQ(Text(Skin->GetColor("accent", Magenta)), Case.bStarts ? "0.875 0.000 0.125 1.000" : "1.000 0.000 0.000 1.000");
		// Completes the restarted fade, so the next case starts from a settled look.
		Tick(0.1f);
		Skin->TickCrossFade(FApp::GetCurrentTime());
	}

	// A skin without a theme starts nothing.
	const TSharedRef<FZQMenuSkin> Empty = MakeShared<FZQMenuSkin>();
	Empty->BeginCrossFade(Blue, 0.2f);
	EXPECT_FALSE(Empty->IsCrossFading());
	// With no palette to look in, GetColor returns the fallback colour it was given.
	EXPECT_EQ(Text(Empty->GetColor("accent", Magenta)), Text(Magenta));
}

TEST_F(FSkinRegistryTest, BoolSettingsFromFactsElseTheBoundSetting)
{
	// The two toggles differ in their defaults, one on and one off, so the cases can tell a value
	// taken from the setting from a plain false.
	const char* const Recipe = R"(page access "A" {
  toggle contrast "High contrast" {
    bind driver access.high_contrast
    default true
  }
  toggle motion "Reduce motion" {
    bind driver access.reduce_motion
    default false
  }
})";
	// Without a runtime, and below with a runtime that has no recipe, the answer is false and not
	// an error.
	EXPECT_FALSE(ZQUI::GetBoolSetting(nullptr, TEXT("access.high_contrast")));
	const TSharedRef<FZQRuntime> Bare = MakeRuntime();
	EXPECT_FALSE(ZQUI::GetBoolSetting(&*Bare, TEXT("access.high_contrast")));

	const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
	ASSERT_TRUE(UseRecipe(*Runtime, Recipe));
	struct FCase
	{
		const char* Name;
		const TCHAR* Key;
		int32 Fact;
		bool bExpected;
	};
	// Fact -1: none published (a value of no kind).
	const FCase Cases[] = {
		{"contrast, no fact: the setting", TEXT("access.high_contrast"), -1, true},
		{"contrast, fact off: the setting", TEXT("access.high_contrast"), 0, true},
		{"motion, no fact: the setting", TEXT("access.reduce_motion"), -1, false},
		{"motion, fact off: the setting", TEXT("access.reduce_motion"), 0, false},
		{"motion, fact on", TEXT("access.reduce_motion"), 1, true},
		{"no such key", TEXT("access.sparkles"), -1, false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The cases run on one runtime, so each publishes its own fact first. The value of no kind
		// replaces whatever an earlier case left under the key.
		Runtime->SetFactValue(Case.Key, Case.Fact < 0 ? zq::Value() : zq::Value::FromBool(Case.Fact == 1));
		EXPECT_EQ(ZQUI::GetBoolSetting(&*Runtime, Case.Key), Case.bExpected);
	}
}
