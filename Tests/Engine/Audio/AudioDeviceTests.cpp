// Audio devices as the audio drivers use them: the manager's devices and notifications, mixes
// with class overrides, the main submix, commands on the audio thread and device swaps.

#include "AudioDevice.h"
#include "AudioDeviceManager.h"
#include "AudioMixer.h"
#include "AudioMixerDevice.h"
#include "AudioMixerSubmix.h"
#include "AudioThread.h"
#include "CountdownSoundWave.h"
#include "Async/Async.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "EngineTestHarness.h"
#include "Misc/App.h"
#include "Misc/ConfigCacheIni.h"
#include "Sound/SoundClass.h"
#include "Sound/SoundMix.h"
#include "Sound/SoundWave.h"
#include "StandIn/AudioMixerStandIn.h"
#include "StandIn/EngineStandIn.h"
#include "SubmixEffects/SubmixEffectDynamicsProcessor.h"

// Adds nothing to FEngineTest beyond a suite name of its own. No device is started here, so a test
// that needs one calls StandIn::StartAudio itself, and the world tests can look at the state
// before audio exists.
class FAudioDeviceTest : public FEngineTest
{
};

// Follows the manager through its whole life: null before StartAudio, holding the main device
// after it, and null again after ResetWorld. Code that keeps the manager's pointer across a world
// reset would therefore hold a stale one.
TEST_F(FAudioDeviceTest, AFreshWorldHasNoAudioAndStartAudioMakesTheMainDevice)
{
	EXPECT_EQ(FAudioDeviceManager::Get(), nullptr);
	const Audio::FDeviceId Main = StandIn::StartAudio();
	FAudioDeviceManager* Manager = FAudioDeviceManager::Get();
	// Asserts rather than expects, because the checks below dereference the pointer.
	ASSERT_NE(Manager, nullptr);
	EXPECT_EQ(Manager->GetMainAudioDeviceID(), Main);
	ASSERT_NE(Manager->GetMainAudioDeviceRaw(), nullptr);
	EXPECT_EQ(Manager->GetMainAudioDeviceRaw()->GetDeviceID(), Main);
	EXPECT_TRUE(Manager->GetMainAudioDeviceRaw()->IsAudioMixerEnabled());

	StandIn::ResetWorld();
	EXPECT_EQ(FAudioDeviceManager::Get(), nullptr);
}

// Removing the main device leaves GetMainAudioDeviceID unchanged while GetMainAudioDeviceRaw turns
// null. A caller therefore has to test the device itself; an id that still compares equal proves
// nothing about it.
TEST_F(FAudioDeviceTest, DevicesComeAndGoInOrderAndTheMainIdOutlivesItsDevice)
{
	const Audio::FDeviceId Main = StandIn::StartAudio();
	const Audio::FDeviceId Second = StandIn::AddMixerDevice();
	const Audio::FDeviceId Third = StandIn::AddMixerDevice();
	FAudioDeviceManager& Manager = *FAudioDeviceManager::Get();

	// Collects ids in iteration order, so comparing the result with a list checks both which
	// devices exist and that they come in the order they were added. On the way it checks that
	// each device reports the id it is listed under.
	auto Ids = [&Manager]() {
		TArray<Audio::FDeviceId> Seen;
		Manager.IterateOverAllDevices([&Seen](Audio::FDeviceId Id, FAudioDevice* Device) {
			EXPECT_EQ(Device->GetDeviceID(), Id);
			Seen.Add(Id);
		});
		return Seen;
	};
	EXPECT_EQ(Ids(), (TArray<Audio::FDeviceId>{Main, Second, Third}));

	EXPECT_TRUE(StandIn::RemoveAudioDevice(Second));
	// The first call already took the device out, so a second removal has to report false and
	// leave the other devices in place.
	EXPECT_FALSE(StandIn::RemoveAudioDevice(Second));
	EXPECT_EQ(Ids(), (TArray<Audio::FDeviceId>{Main, Third}));
	EXPECT_FALSE(Manager.GetAudioDevice(Second).IsValid());

	EXPECT_TRUE(StandIn::RemoveAudioDevice(Main));
	EXPECT_EQ(Manager.GetMainAudioDeviceID(), Main);
	EXPECT_EQ(Manager.GetMainAudioDeviceRaw(), nullptr);
	// If the new device were given the removed main id, the manager's remembered main id would
	// suddenly name an unrelated device.
	EXPECT_NE(StandIn::AddMixerDevice(), Main) << "ids are not reused";
}

// The handlers run on whichever thread added or removed the device, here not the game thread. Work
// that needs the game thread has to be posted, and it runs only at the next Tick.
TEST_F(FAudioDeviceTest, NotificationsFromAnotherThreadReachTheGameThreadThroughAPostedTask)
{
	StandIn::StartAudio();
	struct FHeard
	{
		FString Event;
		Audio::FDeviceId Id;
		bool bOnGameThread;
	};
	TArray<FHeard> Heard;
	TArray<FHeard> Posted;
	// Bound after StartAudio, so the creation of the main device is not among the two events
	// expected below.
	FAudioDeviceManagerDelegates::OnAudioDeviceCreated.AddLambda([&](Audio::FDeviceId Id) {
		Heard.Add({TEXT("created"), Id, IsInGameThread()});
		// Id is captured by value because the handler has returned, and its parameter is gone, by
		// the time the task runs. Posted outlives the Tick that runs the task, so a reference is
		// enough there.
		AsyncTask(ENamedThreads::GameThread, [&Posted, Id]() { Posted.Add({TEXT("created"), Id, IsInGameThread()}); });
	});
	FAudioDeviceManagerDelegates::OnAudioDeviceDestroyed.AddLambda([&](Audio::FDeviceId Id) {
		Heard.Add({TEXT("destroyed"), Id, IsInGameThread()});
		AsyncTask(ENamedThreads::GameThread, [&Posted, Id]() { Posted.Add({TEXT("destroyed"), Id, IsInGameThread()}); });
	});

	Audio::FDeviceId Added = 0;
	// The two calls depend on each other: the second lambda copies Added when it is made, so the
	// first must have finished and stored the new id by then. The same holds for reading Heard
	// right after them.
	RunOnOtherThread([&Added]() { Added = StandIn::AddMixerDevice(); });
	RunOnOtherThread([Added]() { StandIn::RemoveAudioDevice(Added); });
	// The loop below indexes both arrays up to 1, so their sizes are asserted before any element
	// is read.
	ASSERT_EQ(Heard.Num(), 2);
	EXPECT_EQ(Posted.Num(), 0) << "posted work waits for the next frame";
	Tick();

	ASSERT_EQ(Posted.Num(), 2);
	const TCHAR* const Events[] = {TEXT("created"), TEXT("destroyed")};
	for (int32 Index = 0; Index < 2; ++Index)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Events[Index]));
		EXPECT_FSTREQ(Heard[Index].Event, Events[Index]);
		EXPECT_EQ(Heard[Index].Id, Added);
		EXPECT_FALSE(Heard[Index].bOnGameThread);
		EXPECT_FSTREQ(Posted[Index].Event, Events[Index]);
		EXPECT_TRUE(Posted[Index].bOnGameThread);
	}
}

// Pushes of one mix are counted, and the mix leaves the active list only when the count is back at
// zero. Other is pushed once and never popped, which shows that popping Mix leaves other mixes
// alone.
TEST_F(FAudioDeviceTest, SoundMixesStayActiveUntilEveryPushIsPopped)
{
	StandIn::StartAudio();
	FAudioDevice& Device = *FAudioDeviceManager::Get()->GetMainAudioDeviceRaw();
	USoundMix* Mix = NewObject<USoundMix>();
	USoundMix* Other = NewObject<USoundMix>();

	struct FStep
	{
		const TCHAR* Action;
		bool bActive;
	};
	// The count after each step is 1, 2, 1, 0, 0, 1. The third pop is the edge case: if it took
	// the count to -1, the final push would only bring it back to 0 and the mix would stay
	// inactive.
	const FStep Steps[] = {
		{TEXT("push"), true},
		{TEXT("push"), true},
		{TEXT("pop"), true},
		{TEXT("pop"), false},
		{TEXT("pop"), false},
		{TEXT("push"), true},
	};
	Device.PushSoundMixModifier(Other);
	for (const FStep& Step : Steps)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Step.Action));
		if (FString(Step.Action) == TEXT("push"))
		{
			Device.PushSoundMixModifier(Mix);
		}
		else
		{
			Device.PopSoundMixModifier(Mix);
		}
		EXPECT_EQ(Device.GetSoundMixModifiers().Contains(Mix), Step.bActive);
		EXPECT_TRUE(Device.GetSoundMixModifiers().Contains(Other));
	}
}

// An override is found by mix and class together. Setting the same pair again replaces the entry,
// and clearing it leaves the other class in that mix as it was.
TEST_F(FAudioDeviceTest, ClassOverridesInAMixAreSetReplacedAndCleared)
{
	StandIn::StartAudio();
	FAudioDevice& Device = *FAudioDeviceManager::Get()->GetMainAudioDeviceRaw();
	USoundMix* Mix = NewObject<USoundMix>();
	USoundClass* Music = NewObject<USoundClass>();
	USoundClass* Effects = NewObject<USoundClass>();

	Device.SetSoundMixClassOverride(Mix, Music, 0.5f, 1.0f, 0.1f, true);
	Device.SetSoundMixClassOverride(Mix, Effects, 0.25f, 1.0f, 0.1f, true);
	// Setting Music again, with Effects set in between, has to overwrite its first entry: the
	// lookup must give 0.75 and not 0.5, while Effects keeps 0.25.
	Device.SetSoundMixClassOverride(Mix, Music, 0.75f, 1.0f, 0.1f, true);
	// This pointer is read only before the clears below. Later checks look the entry up again,
	// since the one it points to is meant to be gone.
	const FSoundMixClassOverride* Override = StandIn::FindSoundMixClassOverride(Device, Mix, Music);
	ASSERT_NE(Override, nullptr);
	EXPECT_EQ(Override->VolumeAdjuster, 0.75f);
	EXPECT_EQ(Override->PitchAdjuster, 1.0f);
	EXPECT_EQ(Override->FadeInTime, 0.1f);
	EXPECT_TRUE(Override->bApplyToChildren);

	Device.ClearSoundMixClassOverride(Mix, Music, 0.1f);
	// The fade time differs from the first clear's, so the recorded list tells which call was
	// accepted: only 0.1 may appear, because this second call finds no entry.
	Device.ClearSoundMixClassOverride(Mix, Music, 0.5f);
	EXPECT_EQ(StandIn::GetClearedClassOverrideFadeOutTimes(Device), (TArray<float>{0.1f})) << "clearing what is not there records nothing";
	EXPECT_EQ(StandIn::FindSoundMixClassOverride(Device, Mix, Music), nullptr);
	ASSERT_NE(StandIn::FindSoundMixClassOverride(Device, Mix, Effects), nullptr);
	EXPECT_EQ(StandIn::FindSoundMixClassOverride(Device, Mix, Effects)->VolumeAdjuster, 0.25f);
	EXPECT_EQ(StandIn::FindSoundMixClassOverride(Device, NewObject<USoundMix>(), Effects), nullptr) << "overrides belong to their mix";
}

// Queued commands wait until the frame is ticked, and one Tick runs them together with whatever
// they queue themselves. The two flags start at the opposite of what is expected, so a command
// that never ran would fail the checks.
TEST_F(FAudioDeviceTest, CommandsRunInOrderOnTheAudioThreadAndTheirResultsInTheSameFrame)
{
	TArray<FString> Journal;
	bool bCommandOnAudioThread = false;
	bool bCommandOnGameThread = true;
	// The audio queue holds first and second when the frame begins. Running first appends another
	// audio command behind second, so the order is first, second, queued by first. The result sent
	// to the game thread comes after all three, yet still within the same Tick.
	FAudioThread::RunCommandOnAudioThread([&]() {
		bCommandOnAudioThread = IsInAudioThread();
		bCommandOnGameThread = IsInGameThread();
		Journal.Add(TEXT("first"));
		FAudioThread::RunCommandOnAudioThread([&Journal]() { Journal.Add(TEXT("queued by first")); });
		FAudioThread::RunCommandOnGameThread([&Journal]() { Journal.Add(TEXT("result of first")); });
	});
	FAudioThread::RunCommandOnAudioThread([&Journal]() { Journal.Add(TEXT("second")); });
	// Only the two outer commands count here; the nested ones do not exist until the first command
	// runs.
	EXPECT_EQ(StandIn::GetNumPendingAudioThreadCommands(), 2);
	EXPECT_TRUE(Journal.IsEmpty()) << "commands wait for the frame";
	EXPECT_FALSE(IsInAudioThread());

	Tick();
	EXPECT_EQ(Journal, (TArray<FString>{TEXT("first"), TEXT("second"), TEXT("queued by first"), TEXT("result of first")}));
	EXPECT_TRUE(bCommandOnAudioThread);
	EXPECT_FALSE(bCommandOnGameThread);
	EXPECT_EQ(StandIn::GetNumPendingAudioThreadCommands(), 0);
}

TEST_F(FAudioDeviceTest, DeviceSwapsAreRecordedAndRefusedForUnknownDevicesOrWhenTheyFail)
{
	const Audio::FDeviceId Main = StandIn::StartAudio();
	StandIn::FAudioMixerPlatform& Platform = *StandIn::GetAudioMixerPlatform(Main);
	// Each entry gives the id, the name and whether the device is the system default; Headset
	// leaves the last one out.
	Platform.OutputDevices = {{TEXT("{speakers}"), TEXT("Speakers"), true}, {TEXT("{headset}"), TEXT("Headset")}};

	struct FCase
	{
		const TCHAR* DeviceId;
		bool bAccept;
		bool bSwapped;
		const TCHAR* CurrentAfter;
	};
	// The cases share one platform and must stay in this order, as a refused swap keeps the device
	// the case before it left. After {headset} is accepted, the unknown {gone} fails and {headset}
	// remains current. The last case names a listed device and fails only because bAccept is
	// false.
	const FCase Cases[] = {
		{TEXT("{headset}"), true, true, TEXT("{headset}")},
		{TEXT("{gone}"), true, false, TEXT("{headset}")},
		{TEXT(""), true, true, TEXT("")},
		{TEXT("{speakers}"), false, false, TEXT("")},
	};
	Audio::IAudioMixerPlatformInterface* Interface = StandIn::GetMixerDevice(Main)->GetAudioMixerPlatform();
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.DeviceId));
		Platform.bAcceptDeviceSwaps = Case.bAccept;
		// Starts at the opposite of the expected answer, so a command that never ran cannot pass
		// as a correct result.
		bool bSwapped = !Case.bSwapped;
		// The lambda refers to locals of this iteration, so it has to run before the iteration
		// ends. RunAudioThreadCommands on the next line sees to that without ticking a whole
		// frame.
		FAudioThread::RunCommandOnAudioThread([&]() { bSwapped = Interface->RequestDeviceSwap(Case.DeviceId, false, TEXT("Tavro Settings")); });
		StandIn::RunAudioThreadCommands();
		EXPECT_EQ(bSwapped, Case.bSwapped);
		EXPECT_FSTREQ(Platform.CurrentDeviceId, Case.CurrentAfter);
		// Requests are recorded whether or not they succeed: the last one matches in every case,
		// and the total after the loop is 4 although only two swaps went through.
		const StandIn::FDeviceSwapRequest& Request = Platform.DeviceSwapRequests.Last();
		EXPECT_FSTREQ(Request.DeviceId, Case.DeviceId);
		EXPECT_FALSE(Request.bForce);
		EXPECT_FSTREQ(Request.Reason, TEXT("Tavro Settings"));
		EXPECT_TRUE(Request.bOnAudioThread);
	}
	EXPECT_EQ(Platform.DeviceSwapRequests.Num(), 4);
}

// Covers the two ways to list devices: a count followed by a query per index, where both the count
// and a single query can fail, or a cache that returns the list at once.
TEST_F(FAudioDeviceTest, OutputDevicesAreListedByIndexOrFromTheCache)
{
	const Audio::FDeviceId Main = StandIn::StartAudio();
	StandIn::FAudioMixerPlatform& Platform = *StandIn::GetAudioMixerPlatform(Main);
	// The third value marks the system default. The fourth, set for Broken alone, makes the query
	// for that device fail while the device still counts towards the total.
	Platform.OutputDevices = {
		{TEXT("{speakers}"), TEXT("Speakers"), true},
		{TEXT("{broken}"), TEXT("Broken"), false, true},
		{TEXT("{headset}"), TEXT("Headset")},
	};
	Audio::IAudioMixerPlatformInterface& Interface = Platform;

	// The cache is optional, so callers have to check for null before using it; here it appears
	// only once bHasDeviceInfoCache is set.
	EXPECT_EQ(Interface.GetDeviceInfoCache(), nullptr);
	uint32 Count = 0;
	ASSERT_TRUE(Interface.GetNumOutputDevices(Count));
	EXPECT_EQ(Count, 3u);
	// Index 1 is the broken device and index 3 lies just past the end. A failed query is thus no
	// sign that the list is over: index 2 still answers.
	const bool Answers[] = {true, false, true, false};
	for (uint32 Index = 0; Index < 4; ++Index)
	{
		SCOPED_TRACE(Index);
		Audio::FAudioPlatformDeviceInfo Info;
		EXPECT_EQ(Interface.GetOutputDeviceInfo(Index, Info), Answers[Index]);
	}
	Audio::FAudioPlatformDeviceInfo Headset;
	ASSERT_TRUE(Interface.GetOutputDeviceInfo(2, Headset));
	EXPECT_FSTREQ(Headset.DeviceId, TEXT("{headset}"));
	EXPECT_FSTREQ(Headset.Name, TEXT("Headset"));
	EXPECT_FALSE(Headset.bIsSystemDefault);

	Platform.bDeviceCountFails = true;
	EXPECT_FALSE(Interface.GetNumOutputDevices(Count));

	Platform.bHasDeviceInfoCache = true;
	// The loop above has already raised the counter. From zero, it shows that reading the cache
	// makes no query per device, which is also why the broken device is among the three listed.
	Platform.NumDeviceInfoQueries = 0;
	const TArray<Audio::FAudioPlatformDeviceInfo> Cached = Interface.GetDeviceInfoCache()->GetAllActiveOutputDevices();
	ASSERT_EQ(Cached.Num(), 3) << "the cache lists every active device";
	EXPECT_TRUE(Cached[0].bIsSystemDefault);
	EXPECT_EQ(Platform.NumDeviceInfoQueries, 0);
	EXPECT_FSTREQ(Interface.GetDeviceInfoCache()->FindActiveOutputDevice(FName(TEXT("{headset}")))->Name, TEXT("Headset"));
}

// One preset can have an instance on several devices. The main submix keeps each instance once,
// and removing by preset id affects only the device it is called on.
TEST_F(FAudioDeviceTest, DynamicsEffectsJoinTheMainSubmixOnceAndLeaveByPresetId)
{
	const Audio::FDeviceId Main = StandIn::StartAudio();
	const Audio::FDeviceId Second = StandIn::AddMixerDevice();
	USubmixEffectDynamicsProcessorPreset* Preset = NewObject<USubmixEffectDynamicsProcessorPreset>();
	USubmixEffectDynamicsProcessorPreset* OtherPreset = NewObject<USubmixEffectDynamicsProcessorPreset>();

	// Builds an instance for one device, using that device's id and sample rate, registers it with
	// its preset, enables it and puts it on the main submix.
	auto AddEffect = [](Audio::FDeviceId DeviceId, USubmixEffectDynamicsProcessorPreset& FromPreset) {
		Audio::FMixerDevice& Device = *StandIn::GetMixerDevice(DeviceId);
		FSoundEffectSubmixInitData InitData;
		InitData.DeviceId = DeviceId;
		InitData.SampleRate = Device.GetSampleRate();
		FSoundEffectSubmixPtr Effect = USoundEffectPreset::CreateInstance<FSoundEffectSubmixInitData, FSoundEffectSubmix>(InitData, FromPreset);
		// The preset takes the instance under its base type, so the pointer is first converted
		// into a variable of that type.
		FSoundEffectBasePtr Registered = Effect;
		FromPreset.AddEffectInstance(Registered);
		Effect->SetEnabled(true);
		Device.AddMainSubmixEffect(Effect);
		// Added a second time on purpose: the chain must still hold the instance once. Without
		// that rule the main device would list four effects below instead of two.
		Device.AddMainSubmixEffect(Effect);
		return Effect;
	};
	const FSoundEffectSubmixPtr MainEffect = AddEffect(Main, *Preset);
	AddEffect(Second, *Preset);
	AddEffect(Main, *OtherPreset);

	TArray<FSoundEffectSubmixPtr> MainChain = StandIn::GetMainSubmixEffects(Main);
	ASSERT_EQ(MainChain.Num(), 2);
	EXPECT_EQ(MainChain[0], MainEffect);
	EXPECT_TRUE(MainEffect->IsActive());
	EXPECT_EQ(MainEffect->GetParentPresetId(), Preset->GetUniqueID());
	EXPECT_EQ(StandIn::GetSubmixEffectInitData(*MainEffect).DeviceId, Main);

	int32 Instances = 0;
	Preset->IterateEffects<FSoundEffectBase>([&Instances](FSoundEffectBase&) { ++Instances; });
	// The two are the instances on Main and Second. The third effect was made from OtherPreset and
	// does not count here.
	EXPECT_EQ(Instances, 2) << "one instance per device, registered once";

	// Starts from the current settings, so that only threshold and ratio change when the whole
	// struct is written back.
	FSubmixEffectDynamicsProcessorSettings Night = Preset->GetSettings();
	Night.ThresholdDb = -30.0f;
	Night.Ratio = 4.0f;
	Preset->SetSettings(Night);
	// The cast holds because MainEffect was created from a dynamics processor preset.
	const FSubmixEffectDynamicsProcessor& Running = static_cast<const FSubmixEffectDynamicsProcessor&>(*MainEffect);
	EXPECT_EQ(StandIn::GetAppliedDynamicsSettings(Running).ThresholdDb, -30.0f) << "new settings reach running instances";
	EXPECT_EQ(StandIn::GetAppliedDynamicsSettings(Running).Ratio, 4.0f);

	StandIn::GetMixerDevice(Main)->RemoveMainSubmixEffect(Preset->GetUniqueID());
	// MainChain is a copy taken before the removal, so it has to be fetched again.
	MainChain = StandIn::GetMainSubmixEffects(Main);
	ASSERT_EQ(MainChain.Num(), 1);
	EXPECT_EQ(MainChain[0]->GetParentPresetId(), OtherPreset->GetUniqueID());
	EXPECT_EQ(StandIn::GetMainSubmixEffects(Second).Num(), 1) << "other devices keep theirs";
}

// The world is fetched before audio starts and the same object is asked again later, so a world
// has to pick up a main device that appears after it.
TEST_F(FAudioDeviceTest, WorldsUseTheMainDeviceUnlessGivenTheirOwn)
{
	UGameInstance* GameInstance = StandIn::StartGame();
	ASSERT_NE(GameInstance, nullptr);
	UWorld* World = GEngine->GetWorldContexts()[0].World();
	EXPECT_FALSE(World->GetAudioDevice().IsValid());
	EXPECT_EQ(GEngine->GetAudioDeviceManager(), nullptr);
	EXPECT_FALSE(GEngine->UseSound());

	const Audio::FDeviceId Main = StandIn::StartAudio();
	const Audio::FDeviceId Own = StandIn::AddMixerDevice();
	EXPECT_TRUE(GEngine->UseSound());
	EXPECT_EQ(World->GetAudioDevice().GetDeviceID(), Main);
	EXPECT_EQ(GEngine->GetMainAudioDeviceRaw(), World->GetAudioDeviceRaw());

	World->SetAudioDevice(FAudioDeviceManager::Get()->GetAudioDevice(Own));
	EXPECT_EQ(World->GetAudioDeviceRaw()->GetDeviceID(), Own);
	StandIn::RemoveAudioDevice(Own);
	// Main is still running here, yet the world does not fall back to it: once a world has been
	// given a device, losing that device leaves it with none.
	EXPECT_EQ(World->GetAudioDeviceRaw(), nullptr) << "a world's device that is gone reads as none";
}

TEST_F(FAudioDeviceTest, TheUnfocusedVolumeMultiplierIsKeptInTheEngineConfiguration)
{
	FApp::SetUnfocusedVolumeMultiplier(0.25f);
	EXPECT_EQ(FApp::GetUnfocusedVolumeMultiplier(), 0.25f);
	// Starts at a value the setting was not given, so a read that stores nothing cannot pass for
	// 0.25.
	float Stored = -1.0f;
	EXPECT_TRUE(GConfig->GetFloat(TEXT("Audio"), TEXT("UnfocusedVolumeMultiplier"), Stored, GEngineIni));
	EXPECT_EQ(Stored, 0.25f);
}

TEST_F(FAudioDeviceTest, TwoDimensionalSoundsPlayOnTheWorldsDeviceOnlyWhenTheWorldAllowsAudio)
{
	StandIn::StartGame();
	UWorld* World = GEngine->GetWorldContexts()[0].World();
	USoundWave* Wave = NewObject<USoundWave>();
	const Audio::FDeviceId Main = StandIn::StartAudio();
	const FAudioDevice& Device = *FAudioDeviceManager::Get()->GetAudioDeviceRaw(Main);

	// Each of these three calls has a reason to stay silent: no sound, a world that disallows
	// audio, and no world at all. None may leave an active sound behind.
	UGameplayStatics::PlaySound2D(World, nullptr, 0.5f);
	World->bAllowAudioPlayback = false;
	UGameplayStatics::PlaySound2D(World, Wave, 0.5f);
	UGameplayStatics::PlaySound2D(nullptr, Wave, 0.5f);
	EXPECT_TRUE(StandIn::GetActiveSounds(Device).IsEmpty());

	World->bAllowAudioPlayback = true;
	// Volume and pitch differ, so passing them on in the wrong order would show in the checks
	// below.
	UGameplayStatics::PlaySound2D(World, Wave, 0.5f, 1.25f, 0.0f, nullptr, nullptr, true);
	ASSERT_EQ(StandIn::GetActiveSounds(Device).Num(), 1);
	const FActiveSound& Played = StandIn::GetActiveSounds(Device)[0];
	EXPECT_EQ(Played.GetSound(), Wave);
	EXPECT_EQ(Played.GetWorld(), World);
	EXPECT_EQ(Played.VolumeMultiplier, 0.5f);
	EXPECT_EQ(Played.PitchMultiplier, 1.25f);
	EXPECT_TRUE(Played.bIsUISound);
	EXPECT_FALSE(Played.bAllowSpatialization);

	// The world now has a working device of its own, but removing the main device still stops the
	// sound, so having its own device is not enough for a world to play.
	const Audio::FDeviceId Own = StandIn::AddMixerDevice();
	World->SetAudioDevice(FAudioDeviceManager::Get()->GetAudioDevice(Own));
	StandIn::RemoveAudioDevice(Main);
	UGameplayStatics::PlaySound2D(World, Wave);
	EXPECT_TRUE(StandIn::GetActiveSounds(*FAudioDeviceManager::Get()->GetAudioDeviceRaw(Own)).IsEmpty()) << "without a main device sound is not in use";
}

// With 2 channels the generator asks for 2 * 4 = 8 samples per callback. Ten samples therefore
// take two callbacks: the first gives 1 to 8, the second 9 and 10 followed by six zeros, 16 values
// in all.
TEST_F(FAudioDeviceTest, ProceduralWavesRenderThroughTheirGeneratorInBlocksUntilFinished)
{
	UCountdownSoundWave* Wave = NewObject<UCountdownSoundWave>();
	Wave->NumChannels = 2;
	Wave->SetSampleRate(22050);
	Wave->NumSamplesToRender = 10;

	const StandIn::FRenderedSound Rendered = StandIn::RenderSoundWave(*Wave);
	EXPECT_TRUE(Rendered.bFinished);
	EXPECT_EQ(Rendered.NumCallbacks, 2);
	EXPECT_EQ(Rendered.Samples, (TArray<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0, 0, 0, 0, 0}));
	EXPECT_EQ(Wave->Journal, (TArray<FString>{TEXT("create 2 channels at 22050"), TEXT("begin"), TEXT("generate 8"), TEXT("generate 8"), TEXT("end")}));

	Wave->NumSamplesToRender = 1000;
	// Three callbacks of 8 give 24 samples, far short of 1000. The wave is reused, but rendering
	// creates a new generator that counts from the start again.
	EXPECT_FALSE(StandIn::RenderSoundWave(*Wave, 3).bFinished) << "rendering stops after the allowed callbacks";
	EXPECT_EQ(StandIn::RenderSoundWave(*NewObject<USoundWave>()).NumCallbacks, 0) << "a plain wave has no generator";
}
