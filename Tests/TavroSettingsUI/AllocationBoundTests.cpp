// What must not touch the heap once warm: a glyph resolve, a font lookup and a throttled sound event.
#include "AllocationCounter.h"
#include "InputCoreTypes.h"
#include "MenuTestSupport.h"
#include "StandIn/AudioMixerStandIn.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQMenuSounds.h"
#include "ZQResolvedTheme.h"
#include "ZQText.h"

// Counts heap allocations around three calls that have already run once, and expects none. Files
// for a glyph, a font and a sound are written first, then audio and the game start, and one call
// of each kind warms the caches before counting.
class FTavroAllocationBoundTest : public FTavroMenuTest
{
};

TEST_F(FTavroAllocationBoundTest, WarmLookupsAndThrottledSoundsMakeNoHeapAllocation)
{
	WriteManifest(R"({"format": "tavro-glyphs/1", "families": {"playstation": {"keys": {"Gamepad_FaceButton_Bottom": {"text": "Cross"}}}}})");
	WriteFile(ResourcesDir() + TEXT("sounds/click.wav"), ZQTestWav::Mono(480));
	const FString Font = GetRootDir() + TEXT("Fonts/Inter-Regular.ttf");
	WriteFile(Font, ZQTestFonts::LatinOnlyFont());
	StandIn::StartAudio();
	StartGame(1);

	zq::Theme Theme;
	// The trailing slash is cut off; the sound's path is relative to this directory.
	Theme.Directory = ZQText::ToStdString(ResourcesDir().LeftChop(1));
	Theme.Sounds["hover"].File = "sounds/click.wav";
	const zq::ResolvedTheme Resolved(&Theme, "");
	FZQMenuSounds Sounds;
	Sounds.Rebuild(nullptr, Resolved, true);

	// Warm: each is done once before it is counted.
	ZQGlyphs::ResolveKeyGlyph(EKeys::Gamepad_FaceButton_Bottom, 2);
	ZQFonts::GetFont(Font, 20.0f, 0.03f, 1.0f, FLinearColor::Black);
	Sounds.Play(TEXT("hover"));
	struct FCase
	{
		const char* Name;
		TFunction<void()> Call;
	};
	const FCase Cases[] = {
		{"a warm glyph resolve", [] { ZQGlyphs::ResolveKeyGlyph(EKeys::Gamepad_FaceButton_Bottom, 2); }},
		{"a warm font lookup", [&Font] { ZQFonts::GetFont(Font, 20.0f, 0.03f, 1.0f, FLinearColor::Black); }},
		{"a throttled sound event", [&Sounds] { Sounds.Play(TEXT("hover")); }},
	};
	for (const FCase& Case : Cases)
	{
		// Starting at -1 makes a count that was never taken fail.
		int64_t Allocations = -1;
		{
			const FAllocationCounter Counter;
			Case.Call();
			// Read inside the scope, before the check below can allocate anything itself.
			Allocations = Counter.GetCount();
		}
		EXPECT_EQ(Allocations, 0) << Case.Name;
	}
	// These last checks show that the glyph and the sound were really found, since calls that did
	// nothing would also allocate nothing.
	EXPECT_EQ(ZQGlyphs::ResolveKeyGlyph(EKeys::Gamepad_FaceButton_Bottom, 2).Label.ToString(), FString(TEXT("Cross")));
	EXPECT_EQ(Sounds.LastPlayed.Num(), 1);
	StopGame();
}
