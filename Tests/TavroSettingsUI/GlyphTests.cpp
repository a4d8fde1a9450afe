// Input glyphs: a key and a pad family resolved through the glyph manifest, labels by language,
// native colours, the glyph cache and the pad family of a reflected glyph family.
#include "Internationalization/Culture.h"
#include "Internationalization/Internationalization.h"
#include "InputCoreTypes.h"
#include "MenuTestSupport.h"
#include "UI/ZQGlyphs.h"

namespace
{
	const char* const GlyphManifest = R"({
		"format": "tavro-glyphs/1",
		"caps": {"wide": 2.5},
		"plates": {"round": {"icon": "plates/round.svg"}},
		"families": {
			"mouse": {"keys": {"LeftMouseButton": {"icon": "mouse_left.svg", "text": "Left Click"}}},
			"keyboard": {"keys": {"SpaceBar": {"text": "Space Bar", "cap": "wide"}, "LeftShift": {"text": "Shift", "icon": "shift.svg", "side": "right"},
				"RightShift": {"text": "Shift", "side": "right"}}},
			"xbox": {"keys": {"Gamepad_FaceButton_Bottom": {"icon": "xbox_a.svg", "text": "A"}, "Gamepad_LeftTrigger": {"icon": "xbox_lt.svg", "text": "Left Trigger"},
				"LeftMouseButton": {"icon": "xbox_a.svg"}, "SpaceBar": {"icon": "xbox_a.svg"}},
				"native_colors": {"Gamepad_FaceButton_Bottom": "#107C10"}},
			"playstation": {"keys": {"Gamepad_FaceButton_Bottom": {"icon": "ps_cross.svg", "text": "Cross", "plate": "round"},
				"Gamepad_FaceButton_Right": {"icon": "ps_circle.svg", "virtual_of": "Gamepad_FaceButton_Bottom"}},
				"native_colors": {"Gamepad_FaceButton_Bottom": "#7CB2E8"}},
			"nintendo": {"keys": {"Gamepad_FaceButton_Bottom": {"icon": "switch_b.svg", "text": "B"}}},
			"generic": {"keys": {"Gamepad_FaceButton_Bottom": {"text": "1"}}}
		}
	})";

	// "<kind> f<family> <found|missing> '<label>' icon=<file> plate=<file> mark=<mark> cap=<width> native=<RRGGBBAA>".
	std::string Describe(const FZQKeyGlyph& Glyph)
	{
		const FColor Native = Glyph.NativeColor.ToFColor(true);
		char Text[320];
		std::snprintf(Text, sizeof(Text), "%d f%d %s '%s' icon=%s plate=%s mark=%s cap=%g native=%02X%02X%02X%02X", int(Glyph.Kind), int(Glyph.Family),
			Glyph.bFound ? "found" : "missing", TCHAR_TO_UTF8(*Glyph.Label.ToString()), TCHAR_TO_UTF8(*FPaths::GetCleanFilename(Glyph.Icon)),
			TCHAR_TO_UTF8(*FPaths::GetCleanFilename(Glyph.Plate)), TCHAR_TO_UTF8(*Glyph.SideMark.ToString()), Glyph.CapWidth, Native.R, Native.G, Native.B, Native.A);
		return Text;
	}
}

class FTavroGlyphTest : public FTavroMenuTest
{
protected:
	void SetUp() override
	{
		FTavroMenuTest::SetUp();
		for (const TCHAR* Icon : {TEXT("mouse_left.svg"), TEXT("shift.svg"), TEXT("xbox_a.svg"), TEXT("xbox_lt.svg"), TEXT("ps_cross.svg"), TEXT("ps_circle.svg"),
				 TEXT("switch_b.svg"), TEXT("plates/round.svg")})
		{
			WriteFile(GlyphsDir() + Icon, SquareSvg());
		}
		WriteManifest(GlyphManifest);
	}
	void TearDown() override
	{
		FInternationalization::Get().SetCurrentCulture(TEXT("en"));
		FTavroMenuTest::TearDown();
	}
};

TEST_F(FTavroGlyphTest, KeysResolveByMouseThenPadThenKeyboardEntry)
{
	struct FCase
	{
		FKey Key;
		uint8 Family;
		const char* Expected;
	};
	const FCase Cases[] = {
		// A mouse entry wins over the pad family's entry of the same key.
		{EKeys::LeftMouseButton, 1, "1 f0 found 'Left Click' icon=mouse_left.svg plate= mark= cap=1 native=00000000"},
		{EKeys::LeftMouseButton, 7, "1 f0 found 'Left Click' icon=mouse_left.svg plate= mark= cap=1 native=00000000"},
		// Family 0 takes the Xbox entry of gamepad keys only, and reports itself as Xbox.
		{EKeys::Gamepad_FaceButton_Bottom, 0, "2 f1 found 'A' icon=xbox_a.svg plate= mark= cap=1 native=107C10FF"},
		{EKeys::SpaceBar, 0, "0 f0 found 'Space Bar' icon= plate= mark= cap=2.5 native=00000000"},
		// Family 1 takes the Xbox entry of any key.
		{EKeys::SpaceBar, 1, "2 f1 found 'Space' icon=xbox_a.svg plate= mark= cap=1 native=00000000"},
		{EKeys::Gamepad_FaceButton_Bottom, 2, "2 f2 found 'Cross' icon=ps_cross.svg plate=round.svg mark= cap=1 native=7CB2E8FF"},
		// A virtual key takes the native colour of the key it stands for.
		{EKeys::Gamepad_FaceButton_Right, 2, "2 f2 found 'Gamepad Face Button Right' icon=ps_circle.svg plate= mark= cap=1 native=7CB2E8FF"},
		{EKeys::Gamepad_FaceButton_Bottom, 3, "2 f3 found 'B' icon=switch_b.svg plate= mark= cap=1 native=00000000"},
		{EKeys::Gamepad_FaceButton_Bottom, 4, "2 f4 found '1' icon= plate= mark= cap=1 native=00000000"},
		// A pad family without the key falls to the keyboard family, then to the key's own name.
		{EKeys::SpaceBar, 3, "0 f0 found 'Space Bar' icon= plate= mark= cap=2.5 native=00000000"},
		{EKeys::F13, 2, "0 f2 missing 'F13' icon= plate= mark= cap=1 native=00000000"},
		// Family 5 and above is the keyboard family itself, resolved as a pad glyph.
		{EKeys::SpaceBar, 5, "2 f5 found 'Space Bar' icon= plate= mark= cap=2.5 native=00000000"},
		{EKeys::SpaceBar, 255, "2 f255 found 'Space Bar' icon= plate= mark= cap=2.5 native=00000000"},
		// The side mark needs a right-hand key with an icon.
		{EKeys::LeftShift, 0, "0 f0 found 'Shift' icon=shift.svg plate= mark=R cap=1 native=00000000"},
		{EKeys::RightShift, 0, "0 f0 found 'Shift' icon= plate= mark= cap=1 native=00000000"},
		// An unbound key: nothing but the family asked for.
		{EKeys::Invalid, 3, "0 f3 missing '' icon= plate= mark= cap=1 native=00000000"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s %d"), *Case.Key.ToString(), int32(Case.Family))));
		EXPECT_EQ(Describe(ZQGlyphs::ResolveKeyGlyph(Case.Key, Case.Family)), Case.Expected);
	}
	EXPECT_EQ(ZQGlyphs::GetKeyGlyphText(EKeys::Gamepad_FaceButton_Bottom, 2).ToString(), FString(TEXT("Cross")));
	EXPECT_EQ(ZQGlyphs::GetKeycapLabel(EKeys::LeftMouseButton).ToString(), FString(TEXT("Left Click")));
	EXPECT_TRUE(ZQGlyphs::GetKeycapLabel(EKeys::Invalid).IsEmpty());
	// The invalid key is never cached.
	EXPECT_EQ(FZQGlyphManifest::Get().GlyphCache.Num(), UE_ARRAY_COUNT(Cases) - 1);
}

TEST_F(FTavroGlyphTest, LongLabelsAreEnglishOnlyAndACultureChangeEmptiesTheCache)
{
	struct FCase
	{
		const TCHAR* Culture;
		FKey Key;
		uint8 Family;
		const char* Label;
	};
	const FCase Cases[] = {
		{TEXT("en-GB"), EKeys::Gamepad_LeftTrigger, 1, "Left Trigger"},
		{TEXT("en-GB"), EKeys::SpaceBar, 0, "Space Bar"},
		// Another language: pad texts over three characters and every keycap text give way to the
		// engine's short names; short pad texts stay.
		{TEXT("de"), EKeys::Gamepad_LeftTrigger, 1, "Gamepad Left Trigger"},
		{TEXT("de"), EKeys::Gamepad_FaceButton_Bottom, 1, "A"},
		{TEXT("de"), EKeys::SpaceBar, 0, "Space"},
		{TEXT("de"), EKeys::LeftMouseButton, 0, "LMB"},
		{TEXT("EN"), EKeys::Gamepad_LeftTrigger, 1, "Left Trigger"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s %s"), Case.Culture, *Case.Key.ToString())));
		ASSERT_TRUE(FInternationalization::Get().SetCurrentCulture(Case.Culture));
		const FZQKeyGlyph& Glyph = ZQGlyphs::ResolveKeyGlyph(Case.Key, Case.Family);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*Glyph.Label.ToString())), Case.Label);
		EXPECT_FSTREQ(FZQGlyphManifest::Get().CacheCulture, FInternationalization::Get().GetCurrentCulture()->GetName());
	}
}

TEST_F(FTavroGlyphTest, TheGlyphCacheHoldsAtMost1024Glyphs)
{
	FZQGlyphManifest& Glyphs = FZQGlyphManifest::Get();
	const FKey Keys[] = {EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom, EKeys::F13, EKeys::LeftShift};
	for (int32 Index = 0; Index < 1024; ++Index)
	{
		ZQGlyphs::ResolveKeyGlyph(Keys[Index / 256], uint8(Index % 256));
	}
	EXPECT_EQ(Glyphs.GlyphCache.Num(), 1024);
	// A hit is no new entry.
	const FZQKeyGlyph* Kept = &ZQGlyphs::ResolveKeyGlyph(EKeys::SpaceBar, 0);
	EXPECT_EQ(&ZQGlyphs::ResolveKeyGlyph(EKeys::SpaceBar, 0), Kept);
	EXPECT_EQ(Glyphs.GlyphCache.Num(), 1024);
	ZQGlyphs::ResolveKeyGlyph(EKeys::RightShift, 0);
	EXPECT_EQ(Glyphs.GlyphCache.Num(), 1);
}

TEST_F(FTavroGlyphTest, AnUnloadedManifestLoadsAtTheFirstResolveOfAValidKey)
{
	FZQGlyphManifest& Glyphs = FZQGlyphManifest::Get();
	ZQGlyphs::ResolveKeyGlyph(EKeys::Invalid, 1);
	EXPECT_FALSE(Glyphs.bLoaded);
	EXPECT_EQ(Describe(ZQGlyphs::ResolveKeyGlyph(EKeys::Gamepad_FaceButton_Bottom, 3)), "2 f3 found 'B' icon=switch_b.svg plate= mark= cap=1 native=00000000");
	EXPECT_TRUE(Glyphs.bLoaded);
	EXPECT_FSTREQ(Glyphs.Folder, PluginDir() + TEXT("Resources/TavroSettings"));
}

TEST(GlyphFamilyTest, ReflectedGlyphFamiliesGiveTheirPadFamilyByte)
{
	const TPair<ETavroGlyphFamily, uint8> Cases[] = {{ETavroGlyphFamily::Auto, 0}, {ETavroGlyphFamily::Controller, 0}, {ETavroGlyphFamily::KeyboardMouse, 5},
		{ETavroGlyphFamily::Xbox, 1}, {ETavroGlyphFamily::PlayStation, 2}, {ETavroGlyphFamily::Nintendo, 3}, {ETavroGlyphFamily::Generic, 4}};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(ZQGlyphs::ToPadFamily(Case.Key), Case.Value) << int32(Case.Key);
	}
}
