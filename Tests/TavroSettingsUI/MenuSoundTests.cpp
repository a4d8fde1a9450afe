// Menu sounds: the sound set from the theme and the project settings, its signature, throttling and
// the ramp, volume and pitch limits, overrides, sound files and their containment, and playback.
#include "AudioDevice.h"
#include "Engine/World.h"
#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "MenuTestSupport.h"
#include "Sound/SoundClass.h"
#include "Sound/SoundWave.h"
#include "StandIn/AudioMixerStandIn.h"
#include "StandIn/FileStandIn.h"
#include "StandIn/ObjectStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/ZQMenuSoundWave.h"
#include "UI/ZQMenuSounds.h"
#include "ZQResolvedTheme.h"
#include "ZQText.h"

namespace
{
	// SetUp registers an asset under each of these paths. A path that nobody registers, such as
	// the Later one in the override test, does not load.
	const TCHAR* const ClassPath = TEXT("/Game/Audio/Menu.Menu");
	const TCHAR* const ToastPath = TEXT("/Game/Audio/Toast.Toast");
}

// Gives each test an audio device, a game world, a runtime and an in-memory theme in which confirm
// and hover share one WAV file. A test changes Theme or the project settings, calls Rebuild so
// that the player takes them in, and then reads what reached the mixer through Played().
class FTavroMenuSoundTest : public FTavroMenuTest
{
protected:
	void SetUp() override
	{
		FTavroMenuTest::SetUp();
		StandIn::RegisterAsset<USoundClass>(ClassPath);
		StandIn::RegisterAsset<USoundWave>(ToastPath);
		Device = StandIn::StartAudio();
		StartGame(1);
		Runtime = MakeFolderRuntime();
		// 4800 samples last 0.1 seconds, which the duration and garbage collection checks below
		// rely on.
		WriteFile(ThemeDir() + TEXT("sounds/click.wav"), ZQTestWav::Mono(4800));
		Theme.Id = "test";
		// ThemeDir() ends in a slash; LeftChop(1) takes it off, so the theme holds the bare folder
		// path.
		Theme.Directory = ZQText::ToStdString(ThemeDir().LeftChop(1));
		SetSound("confirm", "sounds/click.wav");
		SetSound("hover", "sounds/click.wav");
	}
	void TearDown() override
	{
		// The project settings are not a member of this fixture, so what a test wrote there is put
		// back by hand; otherwise its volume, class or overrides would leak into the next test.
		UTavroSettingsProjectSettings& Settings = ProjectSettings();
		Settings.MenuSoundVolume = 1.0f;
		Settings.MenuSoundClass.Reset();
		Settings.MenuSoundOverrides.Empty();
		Runtime.Reset();
		StopGame();
		FTavroMenuTest::TearDown();
	}

	FString ThemeDir() const { return ResourcesDir() + TEXT("themes/"); }
	void SetSound(const char* Event, const char* File, float Volume = 1.0f, float Pitch = 1.0f, float Vary = 0.0f)
	{
		// Adds the event or overwrites its entry. A player that is already built sees the change
		// only at its next Rebuild.
		zq::ThemeSound& Sound = Theme.Sounds[Event];
		Sound.File = File;
		Sound.Volume = Volume;
		Sound.Pitch = Pitch;
		Sound.Vary = Vary;
	}
	void Rebuild(FZQMenuSounds& Sounds, bool bUseProjectSettings = true)
	{
		// The resolved theme lives only for this call and points at the fixture's Theme, so a
		// player must copy what it needs during Rebuild.
		const zq::ResolvedTheme Resolved(&Theme, "");
		Sounds.Rebuild(Runtime.Get(), Resolved, bUseProjectSettings);
	}
	// The mixer of Device is looked up and dereferenced at each call, so this is for use only
	// while that device exists. Sounds stay in the list in these tests, which is why they compare
	// counts or index from an earlier count.
	const TArray<FActiveSound>& Played() const { return StandIn::GetActiveSounds(*StandIn::GetMixerDevice(Device)); }

	Audio::FDeviceId Device = 0;
	TSharedPtr<FZQRuntime> Runtime;
	zq::Theme Theme;
};

TEST_F(FTavroMenuSoundTest, RequestsAreThrottledAndRapidNavigationRampsUp)
{
	FZQMenuSounds Sounds;
	Rebuild(Sounds);
	struct FStep
	{
		const char* Event;
		// Counted from the previous step, whichever event that was.
		double AfterSeconds;
		// The volume it plays at; 0 when the request is dropped.
		float Volume;
	};
	// Confirm at 30 ms is dropped; 20 ms later, 50 ms after the accepted one, it plays, which it
	// would not if the drop had restarted the window. The first hover comes at the same moment as
	// a confirm and still plays, so each event has its own window. Hover then ramps from 0.55 at
	// 45 ms to full volume at 250 ms: after 100 ms it is 0.55 + 0.45 * 0.055 / 0.205, about 0.671,
	// and after 300 ms it is 1.
	const FStep Steps[] = {
		{"confirm", 0.0, 1.0f},
		// Within 45 ms of the last accepted request: dropped, and the window is not restarted.
		{"confirm", 0.030, 0.0f},
		{"confirm", 0.020, 1.0f},
		// Confirm is no navigation sound: 100 ms after the last one it plays in full.
		{"confirm", 0.100, 1.0f},
		{"hover", 0.0, 1.0f},
		{"hover", 0.100, 0.55f + 0.45f * 0.055f / 0.205f},
		{"hover", 0.300, 1.0f},
		{"hover", 0.245, 0.55f + 0.45f * 0.2f / 0.205f},
		// An event without a sound plays nothing.
		{"back", 1.0, 0.0f},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%hs after %.3f"), Step.Event, Step.AfterSeconds)));
		StandIn::AdvanceClock(Step.AfterSeconds);
		const int32 Before = Played().Num();
		Sounds.Play(FName(Step.Event));
		// Stops the test on a wrong count, because Last() below would otherwise be the sound of an
		// earlier step.
		ASSERT_EQ(Played().Num(), Before + (Step.Volume > 0.0f ? 1 : 0));
		if (Step.Volume > 0.0f)
		{
			EXPECT_NEAR(Played().Last().VolumeMultiplier, Step.Volume, 1e-5f);
			EXPECT_TRUE(Played().Last().bIsUISound);
		}
	}
	// Pins the table's formula to a plain number, so that a slip in the expected value itself
	// shows up.
	EXPECT_NEAR(0.55f + 0.45f * 0.055f / 0.205f, 0.671f, 0.001f);
}

TEST_F(FTavroMenuSoundTest, VolumesAndPitchesAreHeldToTheirLimits)
{
	struct FCase
	{
		const char* Name;
		float MasterVolume;
		float ThemeVolume;
		float RequestVolume;
		float Pitch;
		float Vary;
		// The volume played and the pitch range seen; -1 when nothing plays.
		float Volume;
		// Not looked at in the silent cases, which leave the loop before the pitch checks.
		float LowestPitch;
		float HighestPitch;
	};
	// The three volumes multiply: 1.0 * 0.8 * 0.5 gives 0.4. Vary is a share of the written pitch,
	// so pitch 3 with vary 0.5 would run from 1.5 to 4.5, and the upper end is cut to 4.
	const FCase Cases[] = {
		{"as written", 1.0f, 0.8f, 0.5f, 1.5f, 0.0f, 0.4f, 1.5f, 1.5f},
		{"pitch 9 plays at 4", 1.0f, 1.0f, 1.0f, 9.0f, 0.0f, 1.0f, 4.0f, 4.0f},
		{"pitch 0.1 plays at 0.25", 1.0f, 1.0f, 1.0f, 0.1f, 0.0f, 1.0f, 0.25f, 0.25f},
		// Vary 2 is used as 0.5: pitches within half of the written one either way.
		{"vary is at most 0.5", 1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 1.0f, 0.5f, 1.5f},
		{"a varied pitch stays within 0.25..4", 1.0f, 1.0f, 1.0f, 3.0f, 0.5f, 1.0f, 1.5f, 4.0f},
		{"master volume", 0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 0.5f, 1.0f, 1.0f},
		{"a master volume of -1 silences", -1.0f, 1.0f, 1.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f},
		{"a negative theme volume silences", 1.0f, -2.0f, 1.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f},
		{"a request of 0 plays nothing", 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f},
		{"a volume of 0.001 is nothing", 1.0f, 0.001f, 1.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Seeding again for each case keeps its draws the same when cases are added, removed or
		// reordered.
		FMath::RandInit(48);
		ProjectSettings().MenuSoundVolume = Case.MasterVolume;
		SetSound("confirm", "sounds/click.wav", Case.ThemeVolume, Case.Pitch, Case.Vary);
		// A new player for each case carries no play times or decoded files over from the last
		// one.
		FZQMenuSounds Sounds;
		Rebuild(Sounds);
		const int32 Before = Played().Num();
		float Lowest = 100.0f;
		float Highest = -100.0f;
		for (int32 Index = 0; Index < 200; ++Index)
		{
			// 50 ms is just over the 45 ms window, so all 200 requests are accepted. Confirm has
			// no navigation ramp either, so the volume stays the plain product.
			StandIn::AdvanceClock(0.05);
			Sounds.Play(TEXT("confirm"), Case.RequestVolume);
		}
		if (Case.Volume < 0.0f)
		{
			EXPECT_EQ(Played().Num(), Before);
			continue;
		}
		ASSERT_EQ(Played().Num(), Before + 200);
		for (int32 Index = Before; Index < Played().Num(); ++Index)
		{
			EXPECT_NEAR(Played()[Index].VolumeMultiplier, Case.Volume, 1e-6f);
			Lowest = FMath::Min(Lowest, Played()[Index].PitchMultiplier);
			Highest = FMath::Max(Highest, Played()[Index].PitchMultiplier);
		}
		// Seeded draws spread over the whole range.
		EXPECT_NEAR(Lowest, Case.LowestPitch, 0.1f);
		// The 0.1 tolerance only asks that 200 draws come near both ends; the two checks after
		// this one are exact, since no draw may pass a limit.
		EXPECT_NEAR(Highest, Case.HighestPitch, 0.1f);
		EXPECT_GE(Lowest, Case.LowestPitch);
		EXPECT_LE(Highest, Case.HighestPitch);
	}
}

// Follows one sound from the WAV file to the rendered samples, then through the time it is held in
// memory.
TEST_F(FTavroMenuSoundTest, APlayedSoundIsAWaveOfTheFilesSamplesKeptUntilItHasPlayed)
{
	ProjectSettings().MenuSoundClass = FSoftObjectPath(ClassPath);
	SetSound("confirm", "sounds/click.wav", 1.0f, 2.0f);
	FZQMenuSounds Sounds;
	Rebuild(Sounds);
	Sounds.Play(TEXT("confirm"));
	ASSERT_EQ(Played().Num(), 1);
	UZQMenuSoundWave* Wave = Cast<UZQMenuSoundWave>(Played()[0].GetSound());
	ASSERT_NE(Wave, nullptr);
	EXPECT_EQ(Played()[0].GetWorld(), GetGameWorld());
	EXPECT_EQ(Wave->GetSoundClass(), FindObject<USoundClass>(nullptr, ClassPath));
	EXPECT_FLOAT_EQ(Wave->Duration, 0.1f);
	const StandIn::FRenderedSound Rendered = StandIn::RenderSoundWave(*Wave);
	// 64 samples more than the file holds. The last sample of the file must come out at index 4799
	// as its 16-bit value over 32768, and silence must start right after it, so a shift by one
	// sample fails.
	ASSERT_EQ(Rendered.Samples.Num(), 4864);
	EXPECT_EQ(Rendered.Samples[4799], float(int16(4799)) / 32768.0f);
	EXPECT_EQ(Rendered.Samples[4800], 0.0f);

	// Kept from garbage collection for its duration over its pitch, plus a second.
	EXPECT_TRUE(Wave->IsRooted());
	// At pitch 2 the 0.1 second wave lasts 0.05 seconds, so it is held for 1.05 seconds: still
	// rooted after 1.0, released by 1.1.
	AdvanceTime(1.0, 0.01f);
	EXPECT_TRUE(Wave->IsRooted());
	AdvanceTime(0.1, 0.01f);
	EXPECT_FALSE(Wave->IsRooted());
}

// Covers an override for an event the theme lacks, one that cannot load yet and one with an empty
// path, then the same settings ignored.
TEST_F(FTavroMenuSoundTest, OverridesOfTheProjectReplaceThemeSoundsAndGiveTheToastOne)
{
	TMap<FName, TSoftObjectPtr<USoundBase>>& Overrides = ProjectSettings().MenuSoundOverrides;
	Overrides.Add(TEXT("toast"), TSoftObjectPtr<USoundBase>(FSoftObjectPath(ToastPath)));
	Overrides.Add(TEXT("confirm"), TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/Audio/Later.Later"))));
	// An override without a path leaves the theme's sound.
	Overrides.Add(TEXT("hover"), TSoftObjectPtr<USoundBase>());
	FZQMenuSounds Sounds;
	Rebuild(Sounds);
	// Confirm, hover and toast. The confirm override counts although its asset cannot be loaded
	// yet, as loading waits until the sound is played.
	EXPECT_EQ(Sounds.Sounds.Num(), 3);

	Sounds.Play(TEXT("toast"));
	ASSERT_EQ(Played().Num(), 1);
	EXPECT_EQ(Played()[0].GetSound(), FindObject<USoundWave>(nullptr, ToastPath));
	Sounds.Play(TEXT("hover"));
	ASSERT_EQ(Played().Num(), 2);
	// The class tells the two sources apart: a theme file plays as a UZQMenuSoundWave, an override
	// as the asset itself.
	EXPECT_NE(Cast<UZQMenuSoundWave>(Played()[1].GetSound()), nullptr);

	// An override that does not load is silent, and is tried again at each request.
	Sounds.Play(TEXT("confirm"));
	// The theme's click.wav is not used as a fallback when the override fails to load.
	EXPECT_EQ(Played().Num(), 2);
	StandIn::RegisterAsset<USoundWave>(TEXT("/Game/Audio/Later.Later"));
	// Moves past the 45 ms window, so that throttling cannot be what decides the second request.
	StandIn::AdvanceClock(0.1);
	Sounds.Play(TEXT("confirm"));
	ASSERT_EQ(Played().Num(), 3);
	EXPECT_EQ(Played()[2].GetSound(), FindObject<USoundWave>(nullptr, TEXT("/Game/Audio/Later.Later")));

	// Without the project settings the theme's sounds play, and nothing for the toast.
	FZQMenuSounds ThemeOnly;
	// The overrides are still in the settings here; only the false argument keeps them out.
	Rebuild(ThemeOnly, false);
	EXPECT_EQ(ThemeOnly.Sounds.Num(), 2);
	EXPECT_EQ(ThemeOnly.Sounds.Find(TEXT("toast")), nullptr);
}

TEST_F(FTavroMenuSoundTest, AnUnchangedSoundSetKeepsItsDecodedFilesAndAChangedOneStartsAfresh)
{
	const FString Click = ThemeDir() + TEXT("sounds/click.wav");
	FZQMenuSounds Sounds;
	Rebuild(Sounds);
	Sounds.Play(TEXT("confirm"));
	// The first play sets this flag on the entry. If it is still set after a Rebuild, the entry
	// was kept; if it is clear, the entry was made anew.
	ASSERT_TRUE(Sounds.Sounds[TEXT("confirm")].bLoadTried);
	const FString Signature = Sounds.Signature;
	struct FStep
	{
		const char* Name;
		TFunction<void()> Change;
		bool bStartsAfresh;
	};
	// The changes add up, as no step undoes the one before. That is why the final signature holds
	// both the 0.5 volume and the class path.
	const FStep Steps[] = {
		{"nothing changed", [] {}, false},
		{"the file touched", [&Click] { IFileManager::Get().SetTimeStamp(*Click, IFileManager::Get().GetTimeStamp(*Click) + FTimespan::FromSeconds(2.0)); }, true},
		{"the master volume", [this] { ProjectSettings().MenuSoundVolume = 0.5f; }, true},
		{"the sound class", [this] { ProjectSettings().MenuSoundClass = FSoftObjectPath(ClassPath); }, true},
		{"the theme's pitch", [this] { SetSound("confirm", "sounds/click.wav", 1.0f, 1.25f); }, true},
		{"the file grown", [this, &Click] { WriteFile(Click, ZQTestWav::Mono(9600)); }, true},
	};
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(Step.Name);
		Step.Change();
		Rebuild(Sounds);
		EXPECT_EQ(!Sounds.Sounds[TEXT("confirm")].bLoadTried, Step.bStartsAfresh);
		// Starting afresh also forgets the play times, so the first request after a change is not
		// throttled by one made before it.
		EXPECT_EQ(Sounds.LastPlayed.IsEmpty(), Step.bStartsAfresh);
		StandIn::AdvanceClock(0.1);
		// Sets the load flag and the play time again, which the next step needs in order to tell a
		// kept set from a new one.
		Sounds.Play(TEXT("confirm"));
	}
	EXPECT_TRUE(Sounds.Signature.StartsWith(TEXT("0.5000|/Game/Audio/Menu.Menu|")));
	// The signature opens with the master volume to four decimals and the sound class path, each
	// closed by a bar.
	EXPECT_FALSE(Sounds.Signature.Equals(Signature));
}

// A missing file is noticed at Rebuild and gets no entry. A file that exists but cannot be used
// keeps its entry, and fails only when it is first played.
TEST_F(FTavroMenuSoundTest, MissingAndUnusableFilesAreReportedAndStaySilent)
{
	SetSound("back", "sounds/missing.wav");
	// Not 16-bit PCM, yet present on disk, so it passes Rebuild and is turned down on loading.
	WriteFile(ThemeDir() + TEXT("sounds/float.wav"), ZQTestWav::Riff(ZQTestWav::Fmt({3, 1, 48000, 4, 32}) + ZQTestWav::Chunk("data", ZQTestWav::Ramp(64))));
	SetSound("tab", "sounds/float.wav");
	FZQMenuSounds Sounds;
	Rebuild(Sounds);
	EXPECT_EQ(CountLogLines(TEXT("Menu sound 'back' not found: sounds/missing.wav")), 1) << TCHAR_TO_UTF8(*DescribeLog());
	EXPECT_EQ(Sounds.Sounds.Find(TEXT("back")), nullptr);

	const FString Float = ThemeDir() + TEXT("sounds/float.wav");
	ASSERT_NE(Sounds.Sounds.Find(TEXT("tab")), nullptr) << TCHAR_TO_UTF8(*Sounds.Signature);
	const TArray<FString> Asked = RecordFileCalls([&Sounds] {
		for (int32 Index = 0; Index < 3; ++Index)
		{
			// Without this wait the second and third requests would be throttled, and the test
			// would not show that the failed load is remembered.
			StandIn::AdvanceClock(0.1);
			Sounds.Play(TEXT("tab"));
		}
	});
	EXPECT_EQ(Played().Num(), 0);
	// The first play loads the file (its check, then its read); the next ones remember it unusable.
	EXPECT_EQ(Asked, TArray<FString>({Float, Float}));
	EXPECT_EQ(CountLogLinesContaining(TEXT("compressed WAV (16-bit PCM expected)")), 1) << TCHAR_TO_UTF8(*DescribeLog());

	// A muted player and an engine without sound play nothing.
	Sounds.bMuted = true;
	StandIn::AdvanceClock(0.1);
	Sounds.Play(TEXT("confirm"));
	Sounds.bMuted = false;
	EXPECT_EQ(Played().Num(), 0);
	// From here Played() has no device to ask, so the last check reads LastPlayed instead. Confirm
	// was requested once while muted and once without a device, and neither request may leave a
	// play time behind.
	StandIn::RemoveAudioDevice(Device);
	StandIn::AdvanceClock(0.1);
	Sounds.Play(TEXT("confirm"));
	EXPECT_FALSE(Sounds.LastPlayed.Contains(TEXT("confirm")));
}

// Calls ResolveSoundFile directly, without a player. It answers with the full path of the file, or
// with an empty string when nothing is found or the path is refused.
TEST_F(FTavroMenuSoundTest, SoundFilesAreFoundBesideTheThemeThenInTheResourceFolders)
{
	// The expected paths start from the folder as the runtime spells it, because the results are
	// compared as text.
	const FString Resources = Runtime->GetPluginFolder();
	WriteFile(ThemeDir() + TEXT("a.wav"), ZQTestWav::Mono(16));
	WriteFile(ResourcesDir() + TEXT("b.wav"), ZQTestWav::Mono(16));
	WriteFile(ResourcesDir() + TEXT("themes/c.wav"), ZQTestWav::Mono(16));
	// This file does exist, so an empty result for it means that it was refused, not that it was
	// missing.
	WriteFile(GetRootDir() + TEXT("Beside/d.wav"), ZQTestWav::Mono(16));
	WriteFile(GetProjectDir() + TEXT("Content/Audio/e.wav"), ZQTestWav::Mono(16));
	const FString Beside = GetRootDir() + TEXT("Beside/d.wav");
	const FString Content = FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir()) + TEXT("Audio/e.wav");
	struct FCase
	{
		const char* Name;
		std::string Directory;
		FString File;
		FString Expected;
	};
	const FCase Cases[] = {
		{"beside the theme", ZQText::ToStdString(ThemeDir().LeftChop(1)), TEXT("a.wav"), ThemeDir() + TEXT("a.wav")},
		{"in the resources folder", ZQText::ToStdString(ThemeDir().LeftChop(1)), TEXT("b.wav"), FPaths::Combine(Resources, TEXT("b.wav"))},
		// A theme folder given relative to the resources folder.
		{"a relative theme folder", "themes", TEXT("c.wav"), FPaths::Combine(Resources, TEXT("themes"), TEXT("c.wav"))},
		{"a theme without a folder", "", TEXT("b.wav"), FPaths::Combine(Resources, TEXT("b.wav"))},
		{"an absolute path in the project", "", Content, Content},
		{"nowhere", ZQText::ToStdString(ThemeDir().LeftChop(1)), TEXT("z.wav"), FString()},
		// Outside the plugin and project folders, absolute or climbing out: refused.
		{"an absolute path outside", "", Beside, FString()},
		{"climbing out of the theme folder", ZQText::ToStdString(ThemeDir().LeftChop(1)), TEXT("../../../../Beside/d.wav"), FString()},
		{"empty", "", FString(), FString()},
	};
	// File calls are recorded over the whole table, to show that a refused path is turned down
	// before the disk is asked about it.
	const TArray<FString> Asked = RecordFileCalls([&] {
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			Theme.Directory = Case.Directory;
			zq::ThemeSound Entry;
			Entry.File = ZQText::ToStdString(Case.File);
			const zq::ResolvedTheme Resolved(&Theme, "");
			EXPECT_FSTREQ(FZQMenuSounds::ResolveSoundFile(Runtime.Get(), Resolved, Entry), Case.Expected);
		}
	});
	EXPECT_EQ(CountCalls(Asked, Beside), 0);
	// Two rows aim at this file, but the message is expected once.
	EXPECT_EQ(CountLogLines(FString::Printf(TEXT("The file '%s' lies outside the plugin and project folders; it is not read."), *Beside)), 1)
		<< TCHAR_TO_UTF8(*DescribeLog());
}

// Calls PlayWave2D directly, below the player, so no throttling applies: two calls with no time
// between them both play.
TEST_F(FTavroMenuSoundTest, WithoutAGameWorldTheMainAudioDevicePlaysTheSound)
{
	USoundWave* Toast = LoadObject<USoundWave>(nullptr, ToastPath);
	ASSERT_NE(Toast, nullptr);
	// The world stays in place but may not play audio, which is enough to send the sound to the
	// main device with no world attached.
	GetGameWorld()->bAllowAudioPlayback = false;
	ZQMenuSounds::PlayWave2D(Toast, 0.5f, 2.0f);
	ASSERT_EQ(Played().Num(), 1);
	EXPECT_EQ(Played()[0].GetWorld(), nullptr);
	EXPECT_TRUE(Played()[0].bIsUISound);
	EXPECT_FLOAT_EQ(Played()[0].VolumeMultiplier, 0.5f);
	EXPECT_FLOAT_EQ(Played()[0].PitchMultiplier, 2.0f);
	GetGameWorld()->bAllowAudioPlayback = true;
	ZQMenuSounds::PlayWave2D(Toast, 1.0f, 1.0f);
	ASSERT_EQ(Played().Num(), 2);
	EXPECT_EQ(Played()[1].GetWorld(), GetGameWorld());
	// A null wave is ignored and adds nothing to the list.
	ZQMenuSounds::PlayWave2D(nullptr, 1.0f, 1.0f);
	EXPECT_EQ(Played().Num(), 2);
}
