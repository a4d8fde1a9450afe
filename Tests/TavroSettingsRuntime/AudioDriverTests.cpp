// The audio drivers on the stand-in's audio devices and audio thread: master and channel volumes,
// Audio Modulation bus values, background audio, the dynamic-range presets, the output device
// with its enumeration and switch, devices that come and go, and results that arrive too late.
#include "AudioDevice.h"
#include "AudioMixerSubmix.h"
#include "Drivers/ZQAudioDrivers.h"
#include "Drivers/ZQBuiltinDrivers.h"
#include "Drivers/ZQSettingDriver.h"
#include "Engine/World.h"
#include "Misc/App.h"
#include "OptionalPluginFakes.h"
#include "RuntimeTestFixtures.h"
#include "Sound/SoundClass.h"
#include "Sound/SoundEffectPreset.h"
#include "Sound/SoundMix.h"
#include "StandIn/AudioMixerStandIn.h"
#include "StandIn/ObjectStandIn.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "TavroSettingsProjectSettings.h"
#include "UObject/UObjectGlobals.h"
#include "ZQModel.h"

namespace
{
	// The four channel sliders share one driver and differ only in the name they pass to it. The
	// options of "range" leave out "reduced", yet the tests apply it as well, and the driver takes
	// it.
	const char* const AudioRecipe = "page audio \"Audio\" {\n"
									"  slider master \"Master\" {\n    bind driver audio.master\n    range 0 .. 1\n  }\n"
									"  slider music \"Music\" {\n    bind driver audio.channel name=music\n    range 0 .. 1\n  }\n"
									"  slider voice \"Voice\" {\n    bind driver audio.channel name=voice\n    range 0 .. 1\n  }\n"
									"  slider sfx \"Effects\" {\n    bind driver audio.channel name=sfx\n    range 0 .. 1\n  }\n"
									"  slider ambience \"Ambience\" {\n    bind driver audio.channel name=ambience\n    range 0 .. 1\n  }\n"
									"  toggle background \"Background\" {\n    bind driver audio.background\n  }\n"
									"  choice range \"Range\" {\n    bind driver audio.dynamic_range\n    options {\n      full \"Full\"\n      night \"Night\"\n    }\n  }\n"
									"  choice device \"Device\" {\n    bind driver audio.output_device\n    options from audio_devices\n  }\n"
									"}\n";

	// SetUp registers these three as assets. "/Game/Audio/Missing.Missing" is used without being
	// registered, which makes it the class that cannot be loaded.
	const TCHAR* const MusicPath = TEXT("/Game/Audio/Music.Music");
	const TCHAR* const StingerPath = TEXT("/Game/Audio/Stinger.Stinger");
	const TCHAR* const VoiceBusPath = TEXT("/Game/Audio/VoiceBus.VoiceBus");

	FTavroSettingsAudioChannel MakeChannel(const TCHAR* Name, TArray<FSoftObjectPath> SoundClasses, TArray<FSoftObjectPath> ControlBuses)
	{
		FTavroSettingsAudioChannel Channel;
		Channel.Channel = FName(Name);
		Channel.SoundClasses = MoveTemp(SoundClasses);
		Channel.ControlBuses = MoveTemp(ControlBuses);
		return Channel;
	}

	// Gives -1 if the device or its main submix is gone. That lies outside the range 0 to 1 of the
	// expected volumes, so a missing device cannot pass for a silent one.
	float MainSubmixVolume(Audio::FDeviceId DeviceId)
	{
		Audio::FMixerDevice* Device = StandIn::GetMixerDevice(DeviceId);
		const Audio::FMixerSubmixPtr Submix = Device ? Device->GetMainSubmix().Pin() : nullptr;
		return Submix ? Submix->GetOutputVolume() : -1.0f;
	}

	// A null mix, a missing device and a mix the device does not list all give 0, so a mix that
	// was popped looks the same as one that was never pushed.
	int32 PushCount(Audio::FDeviceId DeviceId, USoundMix* Mix)
	{
		Audio::FMixerDevice* Device = StandIn::GetMixerDevice(DeviceId);
		const FSoundMixState* State = Device && Mix ? Device->GetSoundMixModifiers().Find(Mix) : nullptr;
		return State ? State->ActiveRefCount : 0;
	}

	// One line per option, such as usb "USB Headset", with " unavailable" after it where the
	// option cannot be chosen. Whole lists can then be compared at once, order included.
	TArray<FString> AudioOptionRows(const TArray<FZQDriverOption>& Options)
	{
		TArray<FString> Rows;
		for (const FZQDriverOption& Option : Options)
		{
			Rows.Add(FString::Printf(TEXT("%s \"%s\"%s"), *Option.Id, *Option.Label.ToString(), Option.bAvailable ? TEXT("") : TEXT(" unavailable")));
		}
		return Rows;
	}

	// The system default is asked for with an empty id, so its line begins with the space: "
	// (Tavro Settings)".
	TArray<FString> SwapTargets(const StandIn::FAudioMixerPlatform& Platform)
	{
		TArray<FString> Targets;
		for (const StandIn::FDeviceSwapRequest& Request : Platform.DeviceSwapRequests)
		{
			Targets.Add(Request.DeviceId + (Request.bForce ? TEXT(" forced") : TEXT("")) + TEXT(" (") + Request.Reason + TEXT(")"));
		}
		return Targets;
	}
}

// The channels are set up to cover different cases: music has two sound classes, voice has one
// control bus, ambience has a class that does not load, and sfx is not declared at all.
class FTavroAudioDriverTest : public FTavroRuntimeTest
{
protected:
	void SetUp() override
	{
		FTavroRuntimeTest::SetUp();
		StandIn::RegisterAsset<USoundClass>(MusicPath);
		StandIn::RegisterAsset<USoundClass>(StingerPath);
		StandIn::RegisterAsset<UFakeSoundControlBus>(VoiceBusPath);
		// The drivers take the channels from this object when they attach, so it has to be filled
		// before StartRuntime is called. A later change needs RefreshDrivers.
		GetMutableDefault<UTavroSettingsProjectSettings>()->AudioChannels = {
			MakeChannel(TEXT("music"), {FSoftObjectPath(MusicPath), FSoftObjectPath(StingerPath)}, {}),
			MakeChannel(TEXT("voice"), {}, {FSoftObjectPath(VoiceBusPath)}),
			MakeChannel(TEXT("ambience"), {FSoftObjectPath(TEXT("/Game/Audio/Missing.Missing"))}, {}),
		};
	}

	void TearDown() override
	{
		// The default object outlives the test, so channels left in it would reach the tests that
		// follow.
		GetMutableDefault<UTavroSettingsProjectSettings>()->AudioChannels.Reset();
		FTavroRuntimeTest::TearDown();
	}

	static TSharedRef<FZQRuntime> StartRuntime(const FZQRuntimeOptions& Options = FZQRuntimeOptions())
	{
		TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
		// An EXPECT, because ASSERT macros return without a value and cannot be used in a function
		// that returns a runtime. The recipe goes in before Start, so the settings exist when the
		// runtime starts.
		EXPECT_TRUE(UseRecipe(*Runtime, AudioRecipe));
		Runtime->Start();
		return Runtime;
	}

	// Asking for options is more than a read: for audio.device it can also start a new listing on
	// the audio thread. The rows returned are those of the last listing that arrived, so a test
	// that wants fresh rows asks, runs the audio thread and asks again.
	static TArray<FZQDriverOption> Options(FZQRuntime& Runtime, const char* SettingId)
	{
		TArray<FZQDriverOption> Rows;
		SettingDriver(Runtime, SettingId).GetOptions(SettingContext(Runtime, SettingId), Rows);
		return Rows;
	}

	// The audio thread's commands, then what they posted back to the game thread.
	static void RunAudioThread()
	{
		// The order matters: the commands post their results as game thread tasks, so running the
		// tasks first would leave those results waiting until the next call.
		StandIn::RunAudioThreadCommands();
		StandIn::RunGameThreadTasks();
	}
};

// Values outside 0 to 1 are clamped before they reach the devices, and reading gives the clamped
// value: 1.7 is applied as 1.0 and read back as 1.0. The last row leaves 0.25, which is what the
// device added later has to receive.
TEST_F(FTavroAudioDriverTest, MasterVolumeIsClampedAndFollowsDevicesThatComeAndGoUntilDetachRestoresIt)
{
	const Audio::FDeviceId Main = StandIn::StartAudio();
	// Present before the runtime starts, so the loop shows that one apply reaches each device, not
	// just the main one.
	const Audio::FDeviceId Second = StandIn::AddMixerDevice();
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	struct FCase
	{
		double Value;
		float Volume;
	};
	const FCase Cases[] = {{0.5, 0.5f}, {1.7, 1.0f}, {-0.2, 0.0f}, {0.25, 0.25f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value);
		EXPECT_TRUE(ApplySetting(*Runtime, "audio.master", zq::Value::FromNumber(Case.Value)));
		EXPECT_EQ(MainSubmixVolume(Main), Case.Volume);
		EXPECT_EQ(MainSubmixVolume(Second), Case.Volume);
		// The expected volume is widened from float to double and compared exactly, which works
		// since 0, 0.25, 0.5 and 1 have exact binary forms.
		EXPECT_EQ(ReadSetting(*Runtime, "audio.master").number, double(Case.Volume));
	}

	// A device made later, on another thread, gets the volume on the game thread; a removed one is
	// forgotten.
	Audio::FDeviceId Late = 0;
	RunOnOtherThread([&Late]() { Late = StandIn::AddMixerDevice(); });
	// Still at full volume: the notice of a new device came on another thread, and the driver acts
	// on it at the next tick.
	EXPECT_EQ(MainSubmixVolume(Late), 1.0f);
	Tick();
	EXPECT_EQ(MainSubmixVolume(Late), 0.25f);
	// Second is gone before the shutdown below, so Detach restores the volumes without it.
	StandIn::RemoveAudioDevice(Second);
	Tick();

	// 1.0 is the volume the main device had before the runtime started, and also the one Late had
	// before the driver reached it.
	Runtime->Shutdown();
	EXPECT_EQ(MainSubmixVolume(Main), 1.0f);
	EXPECT_EQ(MainSubmixVolume(Late), 1.0f);
}

TEST_F(FTavroAudioDriverTest, ChannelVolumesOverrideTheirSoundClassesInOnePushedMix)
{
	const Audio::FDeviceId Main = StandIn::StartAudio();
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	USoundClass* Music = FindObject<USoundClass>(nullptr, MusicPath);
	USoundClass* Stinger = FindObject<USoundClass>(nullptr, StingerPath);
	ASSERT_NE(Music, nullptr);
	// Reported by the start itself, before any volume is applied. The channel stays declared but
	// counts as unavailable, as the table below shows.
	EXPECT_EQ(CountLogLines(TEXT("Audio channel 'ambience': sound class '/Game/Audio/Missing.Missing' could not be loaded.")), 1) << TCHAR_TO_UTF8(*DescribeLog());

	struct FCase
	{
		const char* SettingId;
		bool bAvailable;
		const TCHAR* Fact;
		bool bFact;
	};
	const FCase Cases[] = {
		{"audio.music", true, TEXT("project.audio.music"), true},
		{"audio.voice", true, TEXT("project.audio.voice"), true},
		// Not declared by the project, or declared with nothing that loads.
		{"audio.sfx", false, TEXT("project.audio.sfx"), false},
		{"audio.ambience", false, TEXT("project.audio.ambience"), false},
	};
	// The driver's availability and the fact have to agree, since they describe the same state of
	// the channel.
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.SettingId);
		EXPECT_EQ(SettingDriver(*Runtime, Case.SettingId).IsAvailable(SettingContext(*Runtime, Case.SettingId)), Case.bAvailable);
		const zq::Value* Fact = Runtime->GetFacts().Find(Case.Fact);
		// The fact has to exist even for sfx, which the project does not declare: an entry that
		// says false passes, a missing one does not.
		ASSERT_NE(Fact, nullptr);
		EXPECT_EQ(Fact->boolean, Case.bFact);
	}

	// A channel without sound classes pushes no mix; one that is not declared changes nothing.
	EXPECT_TRUE(ApplySetting(*Runtime, "audio.voice", zq::Value::FromNumber(0.4)));
	// The apply answers true although there is nothing to set, and reading gives full volume, not
	// the 0.1 that was asked for.
	EXPECT_TRUE(ApplySetting(*Runtime, "audio.sfx", zq::Value::FromNumber(0.1)));
	EXPECT_EQ(ReadSetting(*Runtime, "audio.sfx").number, 1.0);
	// Starting the runtime pushes no mix either. The first volume of a channel with sound classes
	// does that, in the loop below.
	EXPECT_EQ(StandIn::GetMixerDevice(Main)->GetSoundMixModifiers().Num(), 0);

	struct FVolumeCase
	{
		double Value;
		float Volume;
	};
	const FVolumeCase Volumes[] = {{0.3, 0.3f}, {1.4, 1.0f}, {-1.0, 0.0f}};
	for (const FVolumeCase& Case : Volumes)
	{
		SCOPED_TRACE(Case.Value);
		EXPECT_TRUE(ApplySetting(*Runtime, "audio.music", zq::Value::FromNumber(Case.Value)));
		EXPECT_EQ(ReadSetting(*Runtime, "audio.music").number, double(Case.Volume));
		const TMap<USoundMix*, FSoundMixState>& Mixes = StandIn::GetMixerDevice(Main)->GetSoundMixModifiers();
		// After three volumes there is still one mix with a count of 1: a new volume changes the
		// overrides in the mix and does not push it again. A higher count would outlast the single
		// pop at shutdown.
		ASSERT_EQ(Mixes.Num(), 1);
		USoundMix* Mix = Mixes.begin()->Key;
		EXPECT_EQ(PushCount(Main, Mix), 1);
		// Both classes of the channel get the same override. Pitch stays at 1, the change fades in
		// over 0.1 seconds, and child classes follow.
		for (USoundClass* SoundClass : {Music, Stinger})
		{
			const FSoundMixClassOverride* Override = StandIn::FindSoundMixClassOverride(*StandIn::GetMixerDevice(Main), Mix, SoundClass);
			ASSERT_NE(Override, nullptr);
			EXPECT_EQ(Override->VolumeAdjuster, Case.Volume);
			EXPECT_EQ(Override->PitchAdjuster, 1.0f);
			EXPECT_EQ(Override->FadeInTime, 0.1f);
			EXPECT_TRUE(Override->bApplyToChildren);
		}
	}

	// Something else clears the device's mixes: the keep-alive pushes the mix again within a second.
	USoundMix* Mix = StandIn::GetMixerDevice(Main)->GetSoundMixModifiers().begin()->Key;
	StandIn::GetMixerDevice(Main)->ClearSoundMixModifiers();
	// Just over the second within which the keep-alive has to act.
	AdvanceTime(1.1);
	RunAudioThread();
	EXPECT_EQ(PushCount(Main, Mix), 1);

	Runtime->Shutdown();
	EXPECT_EQ(PushCount(Main, Mix), 0);
}

TEST_F(FTavroAudioDriverTest, BusValuesGoThroughAudioModulationOrOneMessageWithoutIt)
{
	StandIn::StartAudio();
	// The bus calls name a world as their context, so a game has to be running.
	StartGame(1);
	UObject* VoiceBus = FindObject<UObject>(nullptr, VoiceBusPath);
	const TCHAR* const Warning = TEXT("Audio channel 'voice': control bus not set (class /Script/AudioModulation.AudioModulationStatics is not loaded). "
									  "Enable the Audio Modulation plugin or remove the bus.");
	{
		// This runtime lives in a scope of its own, so it is gone before the plugin is registered,
		// and the second one looks for the plugin afresh when it starts.
		const TSharedRef<FZQRuntime> Runtime = StartRuntime();
		// Three values and one warning: the missing plugin is reported once, not at each move of
		// the slider. The applies still answer true.
		for (const double Value : {0.5, 0.7, 0.9})
		{
			EXPECT_TRUE(ApplySetting(*Runtime, "audio.voice", zq::Value::FromNumber(Value)));
		}
		EXPECT_EQ(CountLogLines(Warning), 1) << TCHAR_TO_UTF8(*DescribeLog());
		EXPECT_EQ(StandIn::GetBusMixCalls().Num(), 0);
	}

	ASSERT_TRUE(StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::AudioModulation));
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	struct FCase
	{
		double Value;
		float BusValue;
	};
	const FCase Cases[] = {{0.5, 0.5f}, {2.0, 1.0f}, {-3.0, 0.0f}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value);
		// Counted anew for each row, so calls made by the start or by earlier rows do not enter
		// the comparison.
		const int32 Before = StandIn::GetBusMixCalls().Num();
		EXPECT_TRUE(ApplySetting(*Runtime, "audio.voice", zq::Value::FromNumber(Case.Value)));
		// One call for the one device the game's world plays through.
		ASSERT_EQ(StandIn::GetBusMixCalls().Num(), Before + 1);
		const StandIn::FBusMixCall& Call = StandIn::GetBusMixCalls().Last();
		EXPECT_FSTREQ(Call.Function, FString(TEXT("SetGlobalBusMixValue")));
		EXPECT_EQ(Call.WorldContextObject, GetGameWorld());
		EXPECT_EQ(Call.Bus, VoiceBus);
		// Clamped to 0 to 1 like the other volumes: 2.0 arrives as 1.0 and -3.0 as 0.0.
		EXPECT_EQ(Call.Value, Case.BusValue);
		EXPECT_EQ(Call.FadeTime, 0.1f);
	}
	// Music has sound classes only: no Audio Modulation call.
	const int32 Before = StandIn::GetBusMixCalls().Num();
	EXPECT_TRUE(ApplySetting(*Runtime, "audio.music", zq::Value::FromNumber(0.5)));
	EXPECT_EQ(StandIn::GetBusMixCalls().Num(), Before);
	// Still the one line of the first runtime: with the plugin registered, the second had nothing
	// to report.
	EXPECT_EQ(CountLogLines(Warning), 1);
}

// Channels are matched by name when they are read again, so a volume survives although the lists
// behind it changed. What a channel no longer lists is undone at the same time, with the fade of
// 0.1 seconds that setting a volume uses.
TEST_F(FTavroAudioDriverTest, ReloadedChannelsKeepVolumesByNameAndUndoWhatRemovedClassesAndBusesHad)
{
	const Audio::FDeviceId Main = StandIn::StartAudio();
	StartGame(1);
	ASSERT_TRUE(StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::AudioModulation));
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	EXPECT_TRUE(ApplySetting(*Runtime, "audio.music", zq::Value::FromNumber(0.6)));
	EXPECT_TRUE(ApplySetting(*Runtime, "audio.voice", zq::Value::FromNumber(0.3)));
	// Music alone has pushed a mix at this point, since voice has a bus and no classes, so the
	// first entry is the mix of the channels.
	USoundMix* Mix = StandIn::GetMixerDevice(Main)->GetSoundMixModifiers().begin()->Key;
	USoundClass* Music = FindObject<USoundClass>(nullptr, MusicPath);
	USoundClass* Stinger = FindObject<USoundClass>(nullptr, StingerPath);

	// Music loses its stinger class, voice its bus.
	GetMutableDefault<UTavroSettingsProjectSettings>()->AudioChannels = {
		MakeChannel(TEXT("music"), {FSoftObjectPath(MusicPath)}, {}),
		MakeChannel(TEXT("voice"), {}, {}),
	};
	// Taken after the volumes were applied, so the difference below is the work of the refresh
	// alone.
	const int32 CallsBefore = StandIn::GetBusMixCalls().Num();
	Runtime->RefreshDrivers();

	// Compared with the float 0.6f: the volume is kept as a float, and widened to double that is
	// not equal to the double 0.6.
	EXPECT_EQ(ReadSetting(*Runtime, "audio.music").number, 0.6f);
	EXPECT_EQ(StandIn::FindSoundMixClassOverride(*StandIn::GetMixerDevice(Main), Mix, Stinger), nullptr);
	// One entry in the list: the stinger's override was cleared, and that of music, which stays in
	// the channel, was not cleared and set again.
	EXPECT_EQ(StandIn::GetClearedClassOverrideFadeOutTimes(*StandIn::GetMixerDevice(Main)), TArray<float>({0.1f}));
	ASSERT_NE(StandIn::FindSoundMixClassOverride(*StandIn::GetMixerDevice(Main), Mix, Music), nullptr);
	EXPECT_EQ(StandIn::FindSoundMixClassOverride(*StandIn::GetMixerDevice(Main), Mix, Music)->VolumeAdjuster, 0.6f);
	// One call for the bus that was taken away. The channel has no bus left, so no new value is
	// set.
	ASSERT_EQ(StandIn::GetBusMixCalls().Num(), CallsBefore + 1);
	EXPECT_FSTREQ(StandIn::GetBusMixCalls().Last().Function, FString(TEXT("ClearGlobalBusMixValue")));
	EXPECT_EQ(StandIn::GetBusMixCalls().Last().FadeTime, 0.1f);
	// Still declared, but with neither classes nor buses, voice now counts as a channel the
	// project does not have.
	EXPECT_FALSE(Runtime->GetFacts().FindRef(TEXT("project.audio.voice")).boolean);
}

// "Keep playing" gives back the multiplier found at the start, 0.8 in the second row. If that was
// 0, going back to it would leave the game silent, so 1 is used. Shutdown then puts the found
// value back, even if it was 0.
TEST_F(FTavroAudioDriverTest, BackgroundAudioUsesTheMultiplierFoundAtAttachAndDetachRestoresIt)
{
	struct FCase
	{
		const char* Name;
		float Initial;
		bool bKeepPlaying;
		float Applied;
	};
	const FCase Cases[] = {
		{"mute", 0.8f, false, 0.0f},
		{"keep playing", 0.8f, true, 0.8f},
		// Nothing to go back to: full volume.
		{"keep playing from a muted start", 0.0f, true, 1.0f},
		{"mute from a muted start", 0.0f, false, 0.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Has to come before StartRuntime, because the value is remembered when the drivers
		// attach.
		FApp::SetUnfocusedVolumeMultiplier(Case.Initial);
		const TSharedRef<FZQRuntime> Runtime = StartRuntime();
		EXPECT_TRUE(ApplySetting(*Runtime, "audio.background", zq::Value::FromBool(Case.bKeepPlaying)));
		EXPECT_EQ(FApp::GetUnfocusedVolumeMultiplier(), Case.Applied);
		// Reading follows the multiplier in force: above 0 it is true, at 0 it is false.
		EXPECT_EQ(ReadSetting(*Runtime, "audio.background").boolean, Case.Applied > 0.0f);
		Runtime->Shutdown();
		EXPECT_EQ(FApp::GetUnfocusedVolumeMultiplier(), Case.Initial);
	}
}

// The rows build on each other, so they also cover the changes between presets. Words are matched
// ignoring case but read back as they were written, hence "NIGHT", while a value that is not
// understood reads back as "full".
TEST_F(FTavroAudioDriverTest, DynamicRangePresetsCompressEveryDeviceAndFullRemovesThem)
{
	const Audio::FDeviceId Main = StandIn::StartAudio();
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	struct FCase
	{
		zq::Value Value;
		const char* Read;
		int32 NumEffects;
		float Threshold;
		float Ratio;
		float Attack;
		float Release;
		float OutputGain;
	};
	const FCase Cases[] = {
		{zq::Value::FromString("reduced"), "reduced", 1, -20.0f, 2.5f, 15.0f, 250.0f, 4.0f},
		{zq::Value::FromString("NIGHT"), "NIGHT", 1, -30.0f, 4.0f, 5.0f, 300.0f, 9.0f},
		{zq::Value::FromString("full"), "full", 0, 0, 0, 0, 0, 0},
		{zq::Value::FromString("night"), "night", 1, -30.0f, 4.0f, 5.0f, 300.0f, 9.0f},
		// Any other text, and a value that is no text, is full range.
		{zq::Value::FromString("loud"), "full", 0, 0, 0, 0, 0, 0},
		{zq::Value::FromNumber(2.0), "full", 0, 0, 0, 0, 0, 0},
		{zq::Value::FromString("reduced"), "reduced", 1, -20.0f, 2.5f, 15.0f, 250.0f, 4.0f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value.ToText());
		EXPECT_TRUE(ApplySetting(*Runtime, "audio.range", Case.Value));
		EXPECT_EQ(ReadSetting(*Runtime, "audio.range").text, Case.Read);
		const TArray<FSoundEffectSubmixPtr> Effects = StandIn::GetMainSubmixEffects(Main);
		ASSERT_EQ(Effects.Num(), Case.NumEffects);
		// With no effect in the chain there is nothing to look at, and Effects[0] below would be
		// out of range.
		if (Case.NumEffects == 0)
		{
			continue;
		}
		EXPECT_TRUE(Effects[0]->IsActive());
		// The cast is not checked. It relies on the dynamics processor being the one effect the
		// driver puts on the main submix.
		const FSubmixEffectDynamicsProcessorSettings& Settings = StandIn::GetAppliedDynamicsSettings(static_cast<const FSubmixEffectDynamicsProcessor&>(*Effects[0]));
		// From here to the shelves the expected settings are the same for both presets. The five
		// after them come from the row: night has a lower threshold (-30 dB against -20), a higher
		// ratio (4 against 2.5) and more output gain (9 dB against 5 less, that is 4).
		EXPECT_EQ(Settings.DynamicsProcessorType, ESubmixEffectDynamicsProcessorType::Compressor);
		EXPECT_EQ(Settings.PeakMode, ESubmixEffectDynamicsPeakMode::RootMeanSquared);
		EXPECT_EQ(Settings.LinkMode, ESubmixEffectDynamicsChannelLinkMode::Average);
		EXPECT_EQ(Settings.InputGainDb, 0.0f);
		EXPECT_EQ(Settings.KneeBandwidthDb, 8.0f);
		EXPECT_EQ(Settings.LookAheadMsec, 5.0f);
		EXPECT_TRUE(Settings.bAnalogMode);
		EXPECT_FALSE(Settings.bBypass);
		EXPECT_FALSE(Settings.bKeyAudition);
		EXPECT_FALSE(Settings.KeyHighshelf.bEnabled);
		EXPECT_FALSE(Settings.KeyLowshelf.bEnabled);
		EXPECT_EQ(Settings.ThresholdDb, Case.Threshold);
		EXPECT_EQ(Settings.Ratio, Case.Ratio);
		EXPECT_EQ(Settings.AttackTimeMsec, Case.Attack);
		EXPECT_EQ(Settings.ReleaseTimeMsec, Case.Release);
		EXPECT_EQ(Settings.OutputGainDb, Case.OutputGain);
	}

	// A device made while a preset is on gets it too; Detach takes it off every device.
	const Audio::FDeviceId Late = StandIn::AddMixerDevice();
	Tick();
	EXPECT_EQ(StandIn::GetMainSubmixEffects(Late).Num(), 1);
	Runtime->Shutdown();
	EXPECT_EQ(StandIn::GetMainSubmixEffects(Main).Num(), 0);
	EXPECT_EQ(StandIn::GetMainSubmixEffects(Late).Num(), 0);
}

TEST_F(FTavroAudioDriverTest, EachDeviceCarriesTheDynamicsEffectAtMostOnce)
{
	const Audio::FDeviceId Main = StandIn::StartAudio();
	const Audio::FDeviceId Second = StandIn::AddMixerDevice();
	const Audio::FDeviceId Third = StandIn::AddMixerDevice();
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	// Each step gives a word and the number of effects it has to leave on a device. "night" twice
	// would show an effect added again, and "night" to "full" to "reduced" one that was not taken
	// off.
	const TPair<const char*, int32> Steps[] = {{"night", 1}, {"night", 1}, {"full", 0}, {"reduced", 1}, {"NIGHT", 1}, {"Full", 0}};
	for (const TPair<const char*, int32>& Step : Steps)
	{
		SCOPED_TRACE(Step.Key);
		EXPECT_TRUE(ApplySetting(*Runtime, "audio.range", zq::Value::FromString(Step.Key)));
		for (const Audio::FDeviceId Device : {Main, Second, Third})
		{
			EXPECT_EQ(StandIn::GetMainSubmixEffects(Device).Num(), Step.Value) << Device;
		}
	}
	// The steps end with "Full", so the preset is turned on again to give the shutdown something
	// to remove.
	EXPECT_TRUE(ApplySetting(*Runtime, "audio.range", zq::Value::FromString("night")));
	Runtime->Shutdown();
	for (const Audio::FDeviceId Device : {Main, Second, Third})
	{
		EXPECT_EQ(StandIn::GetMainSubmixEffects(Device).Num(), 0) << Device;
	}
}

// Shutdown has to drop the references to the preset and the mix, or the garbage collector would
// keep both. The range mode itself is kept, so the objects can be made again when they are needed.
TEST_F(FTavroAudioDriverTest, DetachLetsGoOfItsSoundObjectsAndAnotherAttachMakesThemForNewDevices)
{
	const Audio::FDeviceId Main = StandIn::StartAudio();
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	EXPECT_TRUE(ApplySetting(*Runtime, "audio.music", zq::Value::FromNumber(0.5)));
	EXPECT_TRUE(ApplySetting(*Runtime, "audio.range", zq::Value::FromString("night")));
	const TArray<FSoundEffectSubmixPtr> Effects = StandIn::GetMainSubmixEffects(Main);
	ASSERT_EQ(Effects.Num(), 1);
	// Held weakly, so the test does not itself keep alive what it expects to be collected.
	const TWeakObjectPtr<USoundEffectPreset> Preset = Effects[0]->GetPreset();
	TArray<USoundMix*> Mixes;
	StandIn::GetMixerDevice(Main)->GetSoundMixModifiers().GetKeys(Mixes);
	ASSERT_EQ(Mixes.Num(), 1);
	const TWeakObjectPtr<USoundMix> Mix = Mixes[0];
	ASSERT_TRUE(Preset.IsValid());

	Runtime->Shutdown();
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	// Effects is still in scope here, so the effect instance must not keep its preset alive
	// either.
	EXPECT_FALSE(Preset.IsValid());
	EXPECT_FALSE(Mix.IsValid());

	// Attached again, the category still knows the range mode: a device made now gets the night
	// preset, made anew.
	Runtime->Start();
	const Audio::FDeviceId Late = StandIn::AddMixerDevice();
	// The tick lets the driver notice the new device. No value is applied between the second Start
	// and the check, so the preset comes from the remembered mode.
	Tick();
	const TArray<FSoundEffectSubmixPtr> LateEffects = StandIn::GetMainSubmixEffects(Late);
	ASSERT_EQ(LateEffects.Num(), 1);
	EXPECT_NE(LateEffects[0]->GetPreset(), nullptr);
	const FSubmixEffectDynamicsProcessorSettings& Settings = StandIn::GetAppliedDynamicsSettings(static_cast<const FSubmixEffectDynamicsProcessor&>(*LateEffects[0]));
	// Threshold -30, ratio 4 and gain 9 are the values of "night"; "reduced" would give -20, 2.5
	// and 4.
	EXPECT_EQ(Settings.ThresholdDb, -30.0f);
	EXPECT_EQ(Settings.Ratio, 4.0f);
	EXPECT_EQ(Settings.OutputGainDb, 9.0f);
	Runtime->Shutdown();
	EXPECT_EQ(StandIn::GetMainSubmixEffects(Late).Num(), 0);
}

TEST_F(FTavroAudioDriverTest, OutputDevicesAreListedSwitchedRetriedAndShownDisconnected)
{
	const Audio::FDeviceId Main = StandIn::StartAudio();
	StandIn::FAudioMixerPlatform& Platform = *StandIn::GetAudioMixerPlatform(Main);
	Platform.OutputDevices = {{TEXT("spk"), TEXT("Speakers"), true}, {TEXT("usb"), TEXT("USB Headset")}, {TEXT("bad"), TEXT("Broken"), false, true}};
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	int32 ValuesChanged = 0;
	// Subscribed after the start, so the count of 1 below belongs to the arrival of the listing.
	Runtime->OnValuesChanged().AddLambda([&ValuesChanged]() { ++ValuesChanged; });
	// The fact stays false until the listing that the start asked for has come back from the audio
	// thread.
	EXPECT_FALSE(Runtime->GetFacts().FindRef(TEXT("cap.audio_devices")).boolean);
	RunAudioThread();
	EXPECT_TRUE(Runtime->GetFacts().FindRef(TEXT("cap.audio_devices")).boolean);
	EXPECT_EQ(ValuesChanged, 1);
	// A device whose information cannot be read is left out.
	EXPECT_EQ(AudioOptionRows(Options(*Runtime, "audio.device")),
		TArray<FString>({TEXT("default \"System Default\""), TEXT("spk \"Speakers\""), TEXT("usb \"USB Headset\"")}));
	EXPECT_EQ(ReadSetting(*Runtime, "audio.device").text, "default");

	struct FCase
	{
		zq::Value Value;
		TArray<FString> NewRequests;
		const char* Read;
	};
	// Each row depends on the device the row before left in use. Thus "DEFAULT" in the first row
	// still sends a request, as nothing was asked for before it, while the empty text after the
	// number sends none, since both mean the system default. The last row leaves "spk", where the
	// next part begins.
	const FCase Cases[] = {
		{zq::Value::FromString("DEFAULT"), {TEXT(" (Tavro Settings)")}, "default"},
		// The device in use already: nothing is asked.
		{zq::Value::FromString("default"), {}, "default"},
		{zq::Value::FromString("usb"), {TEXT("usb (Tavro Settings)")}, "usb"},
		{zq::Value::FromString("USB"), {}, "usb"},
		// No text, or an empty one, is the system default.
		{zq::Value::FromNumber(3.0), {TEXT(" (Tavro Settings)")}, "default"},
		{zq::Value::FromString(""), {}, "default"},
		{zq::Value::FromString("spk"), {TEXT("spk (Tavro Settings)")}, "spk"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Value.ToText());
		// Emptied for each row, so the comparison sees the requests of that row alone.
		Platform.DeviceSwapRequests.Reset();
		EXPECT_TRUE(ApplySetting(*Runtime, "audio.device", Case.Value));
		RunAudioThread();
		EXPECT_EQ(SwapTargets(Platform), Case.NewRequests);
		EXPECT_EQ(ReadSetting(*Runtime, "audio.device").text, Case.Read);
	}

	// The headset is unplugged: a switch to it fails and is asked again every half second, six times.
	Platform.OutputDevices.RemoveAt(1);
	Platform.DeviceSwapRequests.Reset();
	EXPECT_TRUE(ApplySetting(*Runtime, "audio.device", zq::Value::FromString("usb")));
	RunAudioThread();
	AdvanceTime(5.0);
	RunAudioThread();
	// One first attempt and six retries. The retries take 6 x 0.5 = 3 seconds, so the 5 seconds
	// above leave room for further ones, which would show here.
	EXPECT_EQ(Platform.DeviceSwapRequests.Num(), 7);
	EXPECT_FSTREQ(Platform.CurrentDeviceId, FString(TEXT("spk")));
	// This call starts a new listing, since more than two seconds have passed since the last one;
	// its result is shown by the second call. The chosen device is kept in the rows although it is
	// no longer listed, without its old label.
	Options(*Runtime, "audio.device");
	RunAudioThread();
	EXPECT_EQ(AudioOptionRows(Options(*Runtime, "audio.device")),
		TArray<FString>({TEXT("default \"System Default\""), TEXT("spk \"Speakers\""), TEXT("usb \"Disconnected device\" unavailable")}));

	// Listed again: it is asked for once more, and succeeds.
	Platform.OutputDevices.Add({TEXT("usb"), TEXT("USB Headset")});
	Platform.DeviceSwapRequests.Reset();
	// Longer than the two seconds that must pass between the starts of two listings; sooner, the
	// call below would start none.
	AdvanceTime(2.5);
	Options(*Runtime, "audio.device");
	// Two rounds are needed: the first brings the listing back, which makes the driver ask for the
	// switch, and the second carries that switch out.
	RunAudioThread();
	RunAudioThread();
	EXPECT_EQ(SwapTargets(Platform), TArray<FString>({TEXT("usb (Tavro Settings)")}));
	EXPECT_FSTREQ(Platform.CurrentDeviceId, FString(TEXT("usb")));
}

TEST_F(FTavroAudioDriverTest, EnumerationIsThrottledAndALostResultBlocksOthersForFiveSeconds)
{
	StandIn::StartAudio();
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	// The enumeration of the start is still on its way.
	EXPECT_EQ(StandIn::GetNumPendingAudioThreadCommands(), 1);
	struct FCase
	{
		double Advance;
		bool bRunAudio;
		int32 Pending;
	};
	// The clock adds up over the rows. Unanswered, the first listing blocks at 2.5 and 4.5
	// seconds, and at 5.1 a second one starts. Once both results are in, the time counts from that
	// second start: 1.5 seconds later is too soon, 2.1 is enough.
	const FCase Cases[] = {
		// Results lost: nothing new before five seconds.
		{2.5, false, 1},
		{2.0, false, 1},
		{0.6, false, 2},
		// Results in: a new listing only once two seconds passed since the last one started.
		{0.0, true, 0},
		{1.5, false, 0},
		{0.6, false, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Advance);
		if (Case.bRunAudio)
		{
			RunAudioThread();
		}
		// The clock moves without a frame, so that no frame runs the audio thread.
		StandIn::AdvanceClock(Case.Advance);
		Options(*Runtime, "audio.device");
		// Asked twice on purpose: the second call at the same moment must not queue a listing of
		// its own.
		Options(*Runtime, "audio.device");
		EXPECT_EQ(StandIn::GetNumPendingAudioThreadCommands(), Case.Pending);
	}
}

TEST_F(FTavroAudioDriverTest, ResultsArrivingAfterTheRuntimeIsGoneAreDropped)
{
	const Audio::FDeviceId Main = StandIn::StartAudio();
	StandIn::FAudioMixerPlatform& Platform = *StandIn::GetAudioMixerPlatform(Main);
	Platform.OutputDevices = {{TEXT("usb"), TEXT("USB Headset")}};
	// Switches are refused, so a driver that was still there would answer with retries, which the
	// count below would show.
	Platform.bAcceptDeviceSwaps = false;
	{
		// The runtime ends with this scope while its commands still wait on the audio thread.
		TSharedPtr<FZQRuntime> Runtime = StartRuntime();
		EXPECT_TRUE(ApplySetting(*Runtime, "audio.device", zq::Value::FromString("usb")));
	}
	// The listing and the refused switch come back to nobody: no retry is scheduled.
	RunAudioThread();
	AdvanceTime(5.0);
	RunAudioThread();
	// The request itself was queued already and is still made. A further one could only come from
	// a retry.
	EXPECT_EQ(Platform.DeviceSwapRequests.Num(), 1);

	// A category object that outlives its runtime drops the listing as well.
	TSharedPtr<FZQAudioDrivers> Category;
	{
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime();
		// Made directly, without Start, so the test holds the category by itself and can look at
		// it after the runtime has ended.
		Category = MakeShared<FZQAudioDrivers>(*Runtime);
		TArray<FZQDriverOption> Rows;
		Category->GetDeviceOptions(Rows);
	}
	RunAudioThread();
	EXPECT_EQ(Category->Devices.Num(), 0);
	// Still true, because the result was dropped before it touched the category. The platform
	// lists "usb", so a listing that was accepted would have filled Devices too.
	EXPECT_TRUE(Category->bEnumerationPending);
}

TEST_F(FTavroAudioDriverTest, RuntimesThatMayNotServeTheEngineLeaveTheAudioAlone)
{
	const Audio::FDeviceId Main = StandIn::StartAudio();
	// Neither 0 nor 1, so both muting and a reset to full volume would be noticed.
	FApp::SetUnfocusedVolumeMultiplier(0.5f);
	FZQRuntimeOptions Host;
	Host.StorageFolder = TEXT("Host");
	FZQRuntimeOptions Commandlet;
	Commandlet.bCommandlet = true;
	for (const FZQRuntimeOptions& Options : {Host, Commandlet})
	{
		SCOPED_TRACE(Options.bCommandlet ? "commandlet" : "host folder");
		const TSharedRef<FZQRuntime> Runtime = MakeRuntime(Options);
		// Registered here directly, so the settings applied below reach the audio drivers and it
		// is the drivers that hold back.
		ZQBuiltinDrivers::RegisterAudio(*Runtime);
		ASSERT_TRUE(UseRecipe(*Runtime, AudioRecipe));
		Runtime->Start();
		StandIn::GetAudioMixerPlatform(Main)->DeviceSwapRequests.Reset();
		// Each of these values differs from the current state, so one that got through would be
		// seen below. The applies answer true all the same.
		EXPECT_TRUE(ApplySetting(*Runtime, "audio.master", zq::Value::FromNumber(0.2)));
		EXPECT_TRUE(ApplySetting(*Runtime, "audio.background", zq::Value::FromBool(false)));
		EXPECT_TRUE(ApplySetting(*Runtime, "audio.range", zq::Value::FromString("night")));
		EXPECT_TRUE(ApplySetting(*Runtime, "audio.device", zq::Value::FromString("usb")));
		// A switch request sent by mistake would still wait on the audio thread, and the count
		// below would miss it.
		RunAudioThread();
		EXPECT_EQ(MainSubmixVolume(Main), 1.0f);
		EXPECT_EQ(FApp::GetUnfocusedVolumeMultiplier(), 0.5f);
		EXPECT_EQ(StandIn::GetMainSubmixEffects(Main).Num(), 0);
		EXPECT_EQ(StandIn::GetAudioMixerPlatform(Main)->DeviceSwapRequests.Num(), 0);
	}
}

// No audio is started here, so there is no device at all. Volumes and range are accepted without
// one, but a switch of the output device has nothing to act on and answers false.
TEST_F(FTavroAudioDriverTest, WithoutAudioOnlyTheOutputDeviceRefusesAndNothingElseFails)
{
	const TSharedRef<FZQRuntime> Runtime = StartRuntime();
	struct FCase
	{
		const char* SettingId;
		zq::Value Value;
		bool bAnswer;
	};
	const FCase Cases[] = {
		{"audio.master", zq::Value::FromNumber(0.5), true},
		{"audio.music", zq::Value::FromNumber(0.5), true},
		{"audio.range", zq::Value::FromString("night"), true},
		{"audio.device", zq::Value::FromString("usb"), false},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.SettingId);
		EXPECT_EQ(ApplySetting(*Runtime, Case.SettingId, Case.Value), Case.bAnswer);
	}
	// The system default is offered even when no listing can be had, so the choice does not end up
	// empty.
	EXPECT_EQ(AudioOptionRows(Options(*Runtime, "audio.device")), TArray<FString>({TEXT("default \"System Default\"")}));
}
