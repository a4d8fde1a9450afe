// Audio drivers: the category's work on the engine's audio devices, the drivers and their registration.
#include "Drivers/ZQAudioDrivers.h"

#include "Async/Async.h"
#include "AudioDevice.h"
#include "AudioMixer.h"
#include "AudioMixerDevice.h"
#include "AudioMixerSubmix.h"
#include "AudioThread.h"
#include "Drivers/ZQAudioModulation.h"
#include "Drivers/ZQBuiltinDrivers.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "Misc/App.h"
#include "Runtime/IZQRuntimeServices.h"
#include "Sound/SoundClass.h"
#include "Sound/SoundMix.h"
#include "SubmixEffects/SubmixEffectDynamicsProcessor.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "UObject/Package.h"
#include "ZQEngineCompat.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// Carries the audio settings to the engine's audio devices and remembers them for devices that
	// appear later. The drivers share one category: applying a volume or dynamic range stores the
	// value, hands it to the existing devices and notes which ones were touched. The
	// device-created callback replays the stored values, and Detach uses the notes to restore the
	// main volume, sound mix and dynamics effect. Listing and switching output devices run on the
	// audio thread and post their results back to the game thread. Callbacks hold the category
	// weakly, so late results are dropped once it is gone.
	constexpr float OverrideFadeSeconds = 0.1f;
	constexpr float KeepAliveSeconds = 1.0f;
	// GetDeviceOptions asks for a new list only when the last listing started longer ago than
	// this.
	constexpr double EnumerationRefreshSeconds = 2.0;
	constexpr double EnumerationTimeoutSeconds = 5.0;
	constexpr float SwitchRetrySeconds = 0.5f;
	// Attempts count from 0, so a switch that keeps failing is requested seven times, the last at
	// least 3 seconds after the first (six waits of 0.5 seconds).
	constexpr int32 MaxSwitchAttempt = 6;
	// The id under which the system's own device is offered and read; inside the category the same
	// choice is an empty id.
	const TCHAR* const DefaultDeviceId = TEXT("default");

	Audio::FMixerDevice* AsMixerDevice(FAudioDevice* Device)
	{
		// The cast is valid only for a device that runs the audio mixer, so the test has to come
		// first. Null and devices without the mixer both give null, and the submix, effect and
		// listing code then does nothing.
		return Device && Device->IsAudioMixerEnabled() ? static_cast<Audio::FMixerDevice*>(Device) : nullptr;
	}

	// Only on the audio thread: the mixer platform of the device, or null.
	Audio::IAudioMixerPlatformInterface* FindMixerPlatform(Audio::FDeviceId DeviceId)
	{
		FAudioDeviceManager* Manager = FAudioDeviceManager::Get();
		Audio::FMixerDevice* Mixer = Manager ? AsMixerDevice(Manager->GetAudioDeviceRaw(DeviceId)) : nullptr;
		return Mixer ? Mixer->GetAudioMixerPlatform() : nullptr;
	}

	void SetMainSubmixVolume(FAudioDevice& Device, float Volume)
	{
		if (Audio::FMixerDevice* Mixer = AsMixerDevice(&Device))
		{
			// The main submix comes as a weak pointer and is pinned for the call; without one the
			// volume is not set.
			if (const Audio::FMixerSubmixPtr MainSubmix = Mixer->GetMainSubmix().Pin())
			{
				MainSubmix->SetOutputVolume(Volume);
			}
		}
	}

	FZQAudioDeviceEntry MakeEntry(const Audio::FAudioPlatformDeviceInfo& Info)
	{
		return FZQAudioDeviceEntry{Info.DeviceId, Info.Name, Info.bIsSystemDefault};
	}

	// Only on the audio thread: the active output devices of the device's platform.
	TArray<FZQAudioDeviceEntry> ListOutputDevices(Audio::FDeviceId DeviceId)
	{
		TArray<FZQAudioDeviceEntry> List;
		Audio::IAudioMixerPlatformInterface* Platform = FindMixerPlatform(DeviceId);
		if (!Platform)
		{
			return List;
		}
		// The platform's cache is preferred. A platform without one is asked device by device, and
		// an index whose query fails is left out.
		if (const Audio::IAudioPlatformDeviceInfoCache* Cache = Platform->GetDeviceInfoCache())
		{
			for (const Audio::FAudioPlatformDeviceInfo& Info : Cache->GetAllActiveOutputDevices())
			{
				List.Add(MakeEntry(Info));
			}
			return List;
		}
		uint32 NumDevices = 0;
		if (Platform->GetNumOutputDevices(NumDevices))
		{
			for (uint32 Index = 0; Index < NumDevices; ++Index)
			{
				Audio::FAudioPlatformDeviceInfo Info;
				if (Platform->GetOutputDeviceInfo(Index, Info))
				{
					List.Add(MakeEntry(Info));
				}
			}
		}
		return List;
	}

	// Both empty counts as the same device.
	bool IsSameDevice(const FString& A, const FString& B)
	{
		return A.Equals(B, ESearchCase::IgnoreCase);
	}

	// Order counts: the same paths in another order are unequal, which costs no more than a
	// reload.
	bool HaveSamePaths(const TArray<FSoftObjectPath>& A, const TArray<FSoftObjectPath>& B)
	{
		if (A.Num() != B.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < A.Num(); ++Index)
		{
			if (A[Index] != B[Index])
			{
				return false;
			}
		}
		return true;
	}

	bool HaveSameChannels(const TArray<FTavroSettingsAudioChannel>& A, const TArray<FTavroSettingsAudioChannel>& B)
	{
		if (A.Num() != B.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < A.Num(); ++Index)
		{
			if (A[Index].Channel != B[Index].Channel || !HaveSamePaths(A[Index].SoundClasses, B[Index].SoundClasses)
				|| !HaveSamePaths(A[Index].ControlBuses, B[Index].ControlBuses))
			{
				return false;
			}
		}
		return true;
	}

	// Each audio device of the engine's worlds once, with the first world that plays through it.
	void ForEachWorldAudioDevice(TFunctionRef<void(UWorld&, Audio::FDeviceId)> Function)
	{
		if (!GEngine)
		{
			return;
		}
		TSet<Audio::FDeviceId> Seen;
		for (const FWorldContext& Context : GEngine->GetWorldContexts())
		{
			UWorld* World = Context.World();
			FAudioDevice* Device = World ? World->GetAudioDeviceRaw() : nullptr;
			if (!Device)
			{
				continue;
			}
			bool bSeen = false;
			Seen.Add(Device->GetDeviceID(), &bSeen);
			// Several worlds can share one device. Without the set the function would run once per
			// world and repeat its work on the same device.
			if (!bSeen)
			{
				Function(*World, Device->GetDeviceID());
			}
		}
	}

	FText DeviceText(const TCHAR* EnglishText)
	{
		return FText::FromString(EnglishText);
	}
}

namespace ZQAudio
{
	void ForEachAudioDevice(TFunctionRef<void(Audio::FDeviceId, FAudioDevice&)> Function)
	{
		FAudioDeviceManager* Manager = FAudioDeviceManager::Get();
		if (!Manager)
		{
			return;
		}
		// Ids first: the function may change what the manager holds.
		TArray<Audio::FDeviceId> Ids;
		Manager->IterateOverAllDevices([&Ids](Audio::FDeviceId Id, FAudioDevice*) { Ids.Add(Id); });
		for (const Audio::FDeviceId Id : Ids)
		{
			// Looked up again by id, because an earlier call of the function may have removed this
			// device.
			if (FAudioDevice* Device = Manager->GetAudioDeviceRaw(Id))
			{
				Function(Id, *Device);
			}
		}
	}

	void ClearGlobalBusMixValue(UObject* WorldContextObject, UObject* Bus)
	{
		// An error from this call is dropped, unlike in ApplyChannelBuses, which warns about it.
		CallBusMixFunction(TEXT("ClearGlobalBusMixValue"), WorldContextObject, Bus, TOptional<float>());
	}
}

FZQAudioDrivers::~FZQAudioDrivers() = default;

// Keeps the mix, the preset and the loaded classes and buses from being garbage collected. The mix
// and the preset are created in the transient package, where being in use by an audio device is
// not a reference the collector can be counted on to see.
void FZQAudioDrivers::AddReferencedObjects(FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(ChannelMix);
	Collector.AddReferencedObject(DynamicsPreset);
	for (FZQAudioChannelState& Channel : Channels)
	{
		Collector.AddReferencedObjects(Channel.SoundClasses);
		Collector.AddReferencedObjects(Channel.ControlBuses);
	}
}

// Lets queued callbacks find out whether there is still something to work on: null when the
// category is destroyed or has lost its runtime. The pin ends on return, so the pointer is meant
// for immediate use on the game thread and not for keeping.
FZQAudioDrivers* FZQAudioDrivers::Resolve(const TWeakPtr<FZQAudioDrivers>& Weak)
{
	const TSharedPtr<FZQAudioDrivers> Category = Weak.Pin();
	return Category && Category->GetRuntime() ? Category.Get() : nullptr;
}

void ZQCaps::RegisterAudio(FZQAudioDrivers& Category, IZQRuntimeServices&)
{
	// All drivers of the category attach through here and only the first call may register. A
	// second would add the delegates and the ticker again and overwrite the handles Detach needs
	// to remove the first ones.
	if (Category.bAttached)
	{
		return;
	}
	Category.bAttached = true;
	// Taken before a driver changes it; ApplyBackground and Detach go back to this value.
	Category.InitialUnfocusedVolume = ZQEngineCompat::GetUnfocusedVolumeMultiplier();
	// Loading comes before publishing, because the facts say which channels have a loaded class or
	// bus.
	Category.LoadChannels();
	Category.PublishChannelFacts();
	if (IZQRuntimeServices* Runtime = Category.GetRuntime())
	{
		// False until the listing started below has answered; SetDeviceList then sets the real
		// value.
		Runtime->SetFactValue(TEXT("cap.audio_devices"), zq::Value::FromBool(false));
	}
	Category.StartDeviceEnumeration();

	// Device notifications may come from any thread; the work is done on the game thread.
	const TWeakPtr<FZQAudioDrivers> Weak = Category.AsWeak();
	Category.DeviceCreatedHandle = FAudioDeviceManagerDelegates::OnAudioDeviceCreated.AddLambda([Weak](Audio::FDeviceId DeviceId) {
		AsyncTask(ENamedThreads::GameThread, [Weak, DeviceId]() {
			if (FZQAudioDrivers* Resolved = FZQAudioDrivers::Resolve(Weak))
			{
				Resolved->ApplyToDevice(DeviceId);
			}
		});
	});
	Category.DeviceDestroyedHandle = FAudioDeviceManagerDelegates::OnAudioDeviceDestroyed.AddLambda([Weak](Audio::FDeviceId DeviceId) {
		AsyncTask(ENamedThreads::GameThread, [Weak, DeviceId]() {
			if (FZQAudioDrivers* Resolved = FZQAudioDrivers::Resolve(Weak))
			{
				Resolved->ForgetDevice(DeviceId);
			}
		});
	});
	Category.KeepAliveTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.AudioKeepAlive"), KeepAliveSeconds, [Weak](float) {
		if (FZQAudioDrivers* Resolved = FZQAudioDrivers::Resolve(Weak))
		{
			Resolved->KeepMixPushed();
		}
		// Returning true keeps the ticker going until Detach removes it.
		return true;
	});
}

void FZQAudioDrivers::Refresh()
{
	if (!bAttached)
	{
		return;
	}
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	// A reload loads assets and touches the devices, so it happens only when the project's rows
	// differ from the copy kept at the last load. The facts are published in either case, since
	// they also depend on the model's bindings.
	if (ProjectSettings && !HaveSameChannels(ProjectSettings->AudioChannels, ProjectChannels))
	{
		ReloadChannels();
	}
	PublishChannelFacts();
}

void FZQAudioDrivers::Detach()
{
	if (!bAttached)
	{
		return;
	}
	// A device-created task that is already queued finds this false in ApplyToDevice and does not
	// put the values back after the detach.
	bAttached = false;
	FAudioDeviceManagerDelegates::OnAudioDeviceCreated.Remove(DeviceCreatedHandle);
	FAudioDeviceManagerDelegates::OnAudioDeviceDestroyed.Remove(DeviceDestroyedHandle);
	DeviceCreatedHandle.Reset();
	DeviceDestroyedHandle.Reset();
	FTSTicker::RemoveTicker(KeepAliveTicker);
	KeepAliveTicker.Reset();

	// Has to run before the sets are emptied and the mix and preset are let go, because
	// RestoreDevice reads them to see what was done to each device.
	ZQAudio::ForEachAudioDevice([this](Audio::FDeviceId DeviceId, FAudioDevice& Device) { RestoreDevice(DeviceId, Device); });
	MasterVolumeDevices.Reset();
	MixPushedDevices.Reset();
	DynamicsDevices.Reset();
	BusMixDevices.Reset();
	SwitchedDevices.Reset();
	if (bBackgroundSet)
	{
		ZQEngineCompat::SetUnfocusedVolumeMultiplier(InitialUnfocusedVolume);
	}
	// No device holds them now; the applies make them anew from the kept values.
	ChannelMix = nullptr;
	DynamicsPreset = nullptr;
}

void FZQAudioDrivers::RestoreDevice(Audio::FDeviceId DeviceId, FAudioDevice& Device)
{
	if (MasterVolumeDevices.Contains(DeviceId))
	{
		SetMainSubmixVolume(Device, 1.0f);
	}
	if (ChannelMix && MixPushedDevices.Contains(DeviceId))
	{
		// One pop is enough, because MixPushedDevices lets ApplyChannelToDevice push the mix only
		// once for each device.
		Device.PopSoundMixModifier(ChannelMix);
	}
	RemoveDynamicsEffect(DeviceId, Device);
}

void FZQAudioDrivers::LoadChannels()
{
	Channels.Reset();
	ProjectChannels.Reset();
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	if (!ProjectSettings)
	{
		return;
	}
	// The whole list is copied, including rows without a channel name, so that Refresh compares
	// like with like.
	ProjectChannels = ProjectSettings->AudioChannels;
	const bool bReport = GetRuntime() != nullptr;
	for (const FTavroSettingsAudioChannel& Row : ProjectChannels)
	{
		if (Row.Channel.IsNone())
		{
			continue;
		}
		FZQAudioChannelState& Channel = Channels.AddDefaulted_GetRef();
		Channel.Channel = Row.Channel;
		for (const FSoftObjectPath& Path : Row.SoundClasses)
		{
			// A null path also fails to load, but it is just a blank row, hence the IsNull test
			// before the warning. A channel whose assets all fail to load still gets its entry,
			// and its driver and fact then report it as missing.
			if (USoundClass* SoundClass = Cast<USoundClass>(Path.TryLoad()))
			{
				Channel.SoundClasses.Add(SoundClass);
			}
			else if (!Path.IsNull() && bReport)
			{
				UE_LOG(LogTavroSettings, Warning, TEXT("Audio channel '%s': sound class '%s' could not be loaded."), *Row.Channel.ToString(), *Path.ToString());
			}
		}
		for (const FSoftObjectPath& Path : Row.ControlBuses)
		{
			// Buses are kept as plain UObjects and handled through functions called by name, so
			// this code does not use the modulation plugin's types.
			if (UObject* Bus = Path.TryLoad())
			{
				Channel.ControlBuses.Add(Bus);
			}
			else if (!Path.IsNull() && bReport)
			{
				UE_LOG(LogTavroSettings, Warning, TEXT("Audio channel '%s': control bus '%s' could not be loaded (is the Audio Modulation plugin enabled?)."),
					*Row.Channel.ToString(), *Path.ToString());
			}
		}
	}
}

void FZQAudioDrivers::ReloadChannels()
{
	// Moved aside because LoadChannels empties the array, while the old volumes and assets are
	// still needed below.
	const TArray<FZQAudioChannelState> OldChannels = MoveTemp(Channels);
	LoadChannels();

	TSet<USoundClass*> NewClasses;
	TSet<UObject*> NewBuses;
	for (FZQAudioChannelState& Channel : Channels)
	{
		// Volumes carry over by channel name, so a renamed channel starts again as one that was
		// not set.
		if (const FZQAudioChannelState* Old = OldChannels.FindByPredicate([&Channel](const FZQAudioChannelState& Entry) { return Entry.Channel == Channel.Channel; }))
		{
			Channel.Volume = Old->Volume;
			Channel.bSet = Old->bSet;
		}
		for (USoundClass* SoundClass : Channel.SoundClasses)
		{
			NewClasses.Add(SoundClass);
		}
		for (UObject* Bus : Channel.ControlBuses)
		{
			NewBuses.Add(Bus);
		}
	}

	for (const FZQAudioChannelState& Old : OldChannels)
	{
		for (USoundClass* SoundClass : Old.SoundClasses)
		{
			// The new classes and buses of all channels are collected before anything is cleared.
			// An asset that merely moved to another channel is therefore kept, and only one that
			// no channel uses any more loses its override.
			if (ChannelMix && !NewClasses.Contains(SoundClass))
			{
				ZQAudio::ForEachAudioDevice([this, SoundClass](Audio::FDeviceId DeviceId, FAudioDevice& Device) {
					if (MixPushedDevices.Contains(DeviceId))
					{
						ZQEngineCompat::ClearSoundMixClassOverride(Device, ChannelMix, SoundClass, OverrideFadeSeconds);
					}
				});
			}
		}
		for (UObject* Bus : Old.ControlBuses)
		{
			if (!NewBuses.Contains(Bus))
			{
				ForEachWorldAudioDevice([this, Bus](UWorld& World, Audio::FDeviceId DeviceId) {
					if (BusMixDevices.Contains(DeviceId))
					{
						ZQAudio::ClearGlobalBusMixValue(&World, Bus);
					}
				});
			}
		}
	}

	// Comes last, so that added and moved assets take the volume of their channel. Channels that
	// were not set are skipped and stay at the engine's own level.
	for (const FZQAudioChannelState& Channel : Channels)
	{
		if (Channel.bSet)
		{
			ZQAudio::ForEachAudioDevice([this, &Channel](Audio::FDeviceId DeviceId, FAudioDevice& Device) { ApplyChannelToDevice(DeviceId, Device, Channel); });
			ApplyChannelBuses(Channel);
		}
	}
}

void FZQAudioDrivers::PublishChannelFacts()
{
	IZQRuntimeServices* Runtime = GetRuntime();
	if (!Runtime)
	{
		return;
	}
	for (const zq::Setting& Setting : Runtime->GetModel().settings)
	{
		if (Setting.bind.kind != 1 || Setting.bind.name != "audio.channel")
		{
			continue;
		}
		const zq::Parameter* NameParameter = Setting.bind.FindParameter("name");
		if (!NameParameter)
		{
			continue;
		}
		const FString Name = ZQText::ToFString(NameParameter->value.text);
		const FZQAudioChannelState* Channel = FindChannel(ZQText::ToName(Name));
		const bool bExists = Channel && (Channel->SoundClasses.Num() > 0 || Channel->ControlBuses.Num() > 0);
		// For the name "Music" the fact is "project.audio.music". It is true only if the project
		// lists the channel and at least one of its classes or buses was loaded.
		Runtime->SetFactValue(TEXT("project.audio.") + Name.ToLower(), zq::Value::FromBool(bExists));
	}
}

// FName comparison ignores case, so "music" finds "Music"; of two rows with the same name the
// first is found. The pointer leads into the Channels array and must not be kept across a reload.
FZQAudioChannelState* FZQAudioDrivers::FindChannel(FName Channel)
{
	return Channels.FindByPredicate([Channel](const FZQAudioChannelState& Entry) { return Entry.Channel == Channel; });
}

void FZQAudioDrivers::ApplyMasterVolume(float Volume)
{
	MasterVolume = FMath::Clamp(Volume, 0.0f, 1.0f);
	// Kept even when there is no device yet, so that ApplyToDevice can give the volume to one
	// created later.
	bMasterSet = true;
	ZQAudio::ForEachAudioDevice([this](Audio::FDeviceId DeviceId, FAudioDevice& Device) {
		SetMainSubmixVolume(Device, MasterVolume);
		MasterVolumeDevices.Add(DeviceId);
	});
}

void FZQAudioDrivers::ApplyChannelVolume(FName ChannelName, float Volume)
{
	FZQAudioChannelState* Channel = FindChannel(ChannelName);
	// A channel the project does not list has no place to keep a volume, so the call is dropped.
	if (!Channel)
	{
		return;
	}
	// Marks the channel for replay on new devices and after a reload; both skip channels without
	// this mark.
	Channel->bSet = true;
	Channel->Volume = FMath::Clamp(Volume, 0.0f, 1.0f);
	ZQAudio::ForEachAudioDevice([this, Channel](Audio::FDeviceId DeviceId, FAudioDevice& Device) { ApplyChannelToDevice(DeviceId, Device, *Channel); });
	ApplyChannelBuses(*Channel);
}

void FZQAudioDrivers::ApplyChannelToDevice(Audio::FDeviceId DeviceId, FAudioDevice& Device, const FZQAudioChannelState& Channel)
{
	// A channel with only buses needs no sound mix, and returning here avoids creating and pushing
	// one.
	if (Channel.SoundClasses.Num() == 0)
	{
		return;
	}
	if (!ChannelMix)
	{
		ChannelMix = NewObject<USoundMix>(GetTransientPackage());
	}
	bool bPushed = false;
	// Add reports whether the id was already there, so three channels on one device share one push
	// and put their overrides into the same mix. A second push would raise the mix's count on the
	// device, and the single pop in RestoreDevice would leave it active.
	MixPushedDevices.Add(DeviceId, &bPushed);
	if (!bPushed)
	{
		Device.PushSoundMixModifier(ChannelMix);
	}
	for (USoundClass* SoundClass : Channel.SoundClasses)
	{
		ZQEngineCompat::SetSoundMixClassOverride(Device, ChannelMix, SoundClass, Channel.Volume, 1.0f, OverrideFadeSeconds, true);
	}
}

void FZQAudioDrivers::ApplyChannelBuses(const FZQAudioChannelState& Channel)
{
	if (Channel.ControlBuses.Num() == 0)
	{
		return;
	}
	ForEachWorldAudioDevice([this, &Channel](UWorld& World, Audio::FDeviceId DeviceId) {
		// Noted so that ReloadChannels knows on which devices a dropped bus has to be cleared.
		BusMixDevices.Add(DeviceId);
		for (UObject* Bus : Channel.ControlBuses)
		{
			const FString Error = ZQAudio::CallBusMixFunction(TEXT("SetGlobalBusMixValue"), &World, Bus, FMath::Clamp(Channel.Volume, 0.0f, 1.0f));
			// Warns once for the whole category. Without the plugin each bus would fail in the
			// same way at every volume change and fill the log.
			if (!Error.IsEmpty() && GetRuntime() && !bBusWarningGiven)
			{
				bBusWarningGiven = true;
				UE_LOG(LogTavroSettings, Warning, TEXT("Audio channel '%s': control bus not set (%s). Enable the Audio Modulation plugin or remove the bus."),
					*Channel.Channel.ToString(), *Error);
			}
		}
	});
}

void FZQAudioDrivers::ApplyToDevice(Audio::FDeviceId DeviceId)
{
	FAudioDeviceManager* Manager = FAudioDeviceManager::Get();
	// The task may run after a detach or when the device is already gone again; both give null and
	// end here.
	FAudioDevice* Device = bAttached && Manager ? Manager->GetAudioDeviceRaw(DeviceId) : nullptr;
	if (!Device)
	{
		return;
	}
	// Only values that were applied before are replayed, so a new device otherwise keeps the
	// levels it was created with.
	if (bMasterSet)
	{
		SetMainSubmixVolume(*Device, MasterVolume);
		MasterVolumeDevices.Add(DeviceId);
	}
	for (const FZQAudioChannelState& Channel : Channels)
	{
		if (Channel.bSet)
		{
			ApplyChannelToDevice(DeviceId, *Device, Channel);
		}
	}
	// SetDynamicRange stores "full" for whatever is neither reduced nor night, so any other word
	// here means the effect is wanted.
	if (!DynamicRangeMode.Equals(TEXT("full"), ESearchCase::IgnoreCase))
	{
		AddDynamicsEffect(DeviceId, *Device);
	}
	// Buses are set through the worlds' devices and not through this id, because the bus function
	// needs a world. Devices that had the value before simply get the same one again.
	for (const FZQAudioChannelState& Channel : Channels)
	{
		if (Channel.bSet)
		{
			ApplyChannelBuses(Channel);
		}
	}
}

// The device is gone, so its id is only forgotten and nothing is restored. If the id stayed, the
// sets would report a device with the same id as already having the mix and the effect, and both
// would be skipped.
void FZQAudioDrivers::ForgetDevice(Audio::FDeviceId DeviceId)
{
	MasterVolumeDevices.Remove(DeviceId);
	MixPushedDevices.Remove(DeviceId);
	DynamicsDevices.Remove(DeviceId);
	BusMixDevices.Remove(DeviceId);
	SwitchedDevices.Remove(DeviceId);
}

void FZQAudioDrivers::ApplyBackground(bool bKeepPlaying)
{
	bBackgroundSet = true;
	// If the engine was already silent in the background, its 0 would make "keep playing" silent
	// too, so 1.0 takes its place. An initial 0.4 gives 0.4 when playing on and 0 when not.
	const float Initial = InitialUnfocusedVolume > 0.0f ? InitialUnfocusedVolume : 1.0f;
	AppliedUnfocusedVolume = bKeepPlaying ? Initial : 0.0f;
	ZQEngineCompat::SetUnfocusedVolumeMultiplier(AppliedUnfocusedVolume);
}

void FZQAudioDrivers::SetDynamicRange(const FString& Mode)
{
	const bool bReduced = Mode.Equals(TEXT("reduced"), ESearchCase::IgnoreCase);
	const bool bNight = Mode.Equals(TEXT("night"), ESearchCase::IgnoreCase);
	// Only "reduced" and "night", in any letter case, are kept as given. This is also the word the
	// driver reads back, so an unknown mode reads as "full".
	DynamicRangeMode = bReduced || bNight ? Mode : FString(TEXT("full"));
	if (!bReduced && !bNight)
	{
		if (DynamicsPreset)
		{
			ZQAudio::ForEachAudioDevice([this](Audio::FDeviceId DeviceId, FAudioDevice& Device) { RemoveDynamicsEffect(DeviceId, Device); });
			DynamicsDevices.Reset();
		}
		return;
	}
	// The preset is changed first. Devices that already carry the effect are skipped by
	// AddDynamicsEffect and take the new settings through the preset, so going from reduced to
	// night needs no removal; devices without the effect get one now.
	MakeDynamicsPreset();
	ZQAudio::ForEachAudioDevice([this](Audio::FDeviceId DeviceId, FAudioDevice& Device) { AddDynamicsEffect(DeviceId, Device); });
}

void FZQAudioDrivers::MakeDynamicsPreset()
{
	const bool bNight = DynamicRangeMode.Equals(TEXT("night"), ESearchCase::IgnoreCase);
	// The same object is reused between modes, so its unique id stays the same and
	// RemoveDynamicsEffect can still find the effects made from it.
	if (!DynamicsPreset)
	{
		DynamicsPreset = NewObject<USubmixEffectDynamicsProcessorPreset>(GetTransientPackage());
	}
	FSubmixEffectDynamicsProcessorSettings Settings;
	Settings.DynamicsProcessorType = ESubmixEffectDynamicsProcessorType::Compressor;
	Settings.PeakMode = ESubmixEffectDynamicsPeakMode::RootMeanSquared;
	Settings.LinkMode = ESubmixEffectDynamicsChannelLinkMode::Average;
	Settings.InputGainDb = 0.0f;
	Settings.KneeBandwidthDb = 8.0f;
	Settings.LookAheadMsec = 5.0f;
	Settings.KeySource = ESubmixEffectDynamicsKeySource::Default;
	Settings.bAnalogMode = true;
	Settings.bBypass = false;
	Settings.bKeyAudition = false;
	Settings.KeyGainDb = 0.0f;
	Settings.KeyHighshelf.bEnabled = false;
	Settings.KeyLowshelf.bEnabled = false;
	Settings.ExternalAudioBus = nullptr;
	Settings.ExternalSubmix = nullptr;
	// Reduced evens out loud and quiet passages; night compresses harder and lifts the result more.
	Settings.ThresholdDb = bNight ? -30.0f : -20.0f;
	// Away from the knee, a steady level of -10 dB comes out at -16 dB for night (20 dB over the
	// threshold becomes 5, then 9 dB of gain) and at -12 dB for reduced (10 dB over becomes 4,
	// then 4 dB of gain). A level of -40 dB is below both thresholds and is only raised, to -31
	// and -36 dB.
	Settings.Ratio = bNight ? 4.0f : 2.5f;
	Settings.AttackTimeMsec = bNight ? 5.0f : 15.0f;
	Settings.ReleaseTimeMsec = bNight ? 300.0f : 250.0f;
	Settings.OutputGainDb = bNight ? 9.0f : 4.0f;
	DynamicsPreset->SetSettings(Settings);
}

void FZQAudioDrivers::AddDynamicsEffect(Audio::FDeviceId DeviceId, FAudioDevice& Device)
{
	Audio::FMixerDevice* Mixer = AsMixerDevice(&Device);
	// A device in the set already has the effect, and a second one would compress the sound twice.
	if (!Mixer || DynamicsDevices.Contains(DeviceId))
	{
		return;
	}
	// A device created after a detach and a new attach needs the preset the detach let go.
	if (!DynamicsPreset)
	{
		MakeDynamicsPreset();
	}
	FSoundEffectSubmixInitData InitData;
	InitData.SampleRate = Device.GetSampleRate();
	InitData.DeviceId = DeviceId;
	// Ties the effect to the preset's id, which RemoveDynamicsEffect later passes to the mixer to
	// take it out.
	InitData.ParentPresetUniqueId = DynamicsPreset->GetUniqueID();
	const FSoundEffectSubmixPtr Effect = USoundEffectPreset::CreateInstance<FSoundEffectSubmixInitData, FSoundEffectSubmix>(InitData, *DynamicsPreset);
	if (!Effect)
	{
		return;
	}
	Effect->SetEnabled(true);
	Mixer->AddMainSubmixEffect(Effect);
	// Entered only once the effect is in place, so a device where creation failed is tried again
	// at the next call.
	DynamicsDevices.Add(DeviceId);
}

// Leaves the id in DynamicsDevices, because it runs while the devices are being gone through.
// Detach and SetDynamicRange empty the set afterwards; without that, AddDynamicsEffect would skip
// these devices from then on.
void FZQAudioDrivers::RemoveDynamicsEffect(Audio::FDeviceId DeviceId, FAudioDevice& Device)
{
	Audio::FMixerDevice* Mixer = AsMixerDevice(&Device);
	if (DynamicsPreset && Mixer && DynamicsDevices.Contains(DeviceId))
	{
		Mixer->RemoveMainSubmixEffect(DynamicsPreset->GetUniqueID());
	}
}

void FZQAudioDrivers::KeepMixPushed()
{
	if (!bAttached || !ChannelMix || MixPushedDevices.Num() == 0 || !FAudioDeviceManager::Get())
	{
		return;
	}
	// Something else may have cleared the device's mixes; the audio thread owns that list.
	for (const Audio::FDeviceId DeviceId : MixPushedDevices)
	{
		// The id may belong to a device that is gone but whose forget task has not run yet.
		if (!FAudioDeviceManager::Get()->GetAudioDeviceRaw(DeviceId))
		{
			continue;
		}
		// The audio thread gets a weak pointer, because Detach may let the mix go before the
		// command runs.
		const TWeakObjectPtr<USoundMix> Mix = ChannelMix.Get();
		FAudioThread::RunCommandOnAudioThread([DeviceId, Mix]() {
			FAudioDeviceManager* Manager = FAudioDeviceManager::Get();
			FAudioDevice* Device = Manager ? Manager->GetAudioDeviceRaw(DeviceId) : nullptr;
			USoundMix* SoundMix = Mix.Get();
			// Pushed only when it is missing, since pushing an active mix again each second would
			// keep raising its count.
			if (Device && SoundMix && !Device->GetSoundMixModifiers().Contains(SoundMix))
			{
				Device->PushSoundMixModifier(SoundMix);
			}
		});
	}
}

void FZQAudioDrivers::StartDeviceEnumeration()
{
	FAudioDeviceManager* Manager = FAudioDeviceManager::Get();
	if (!Manager)
	{
		return;
	}
	const double Now = FPlatformTime::Seconds();
	// One listing at a time. An answer that does not arrive blocks new requests for only 5
	// seconds, after which the listing counts as lost.
	if (bEnumerationPending && Now - EnumerationStartTime < EnumerationTimeoutSeconds)
	{
		return;
	}
	bEnumerationPending = true;
	EnumerationStartTime = Now;
	const TWeakPtr<FZQAudioDrivers> Weak = AsWeak();
	const Audio::FDeviceId MainDeviceId = Manager->GetMainAudioDeviceID();
	// The platform is queried on the audio thread and the finished list is moved to the game
	// thread. The category is resolved only there, as its members belong to that thread.
	FAudioThread::RunCommandOnAudioThread([Weak, MainDeviceId]() {
		TArray<FZQAudioDeviceEntry> List = ListOutputDevices(MainDeviceId);
		FAudioThread::RunCommandOnGameThread([Weak, List = MoveTemp(List)]() mutable {
			if (FZQAudioDrivers* Category = Resolve(Weak))
			{
				Category->SetDeviceList(MoveTemp(List));
			}
		});
	});
}

void FZQAudioDrivers::SetDeviceList(TArray<FZQAudioDeviceEntry> List)
{
	bEnumerationPending = false;
	// Compares ids and names in order. A device that merely became the system default does not
	// count as a change.
	bool bChanged = List.Num() != Devices.Num();
	for (int32 Index = 0; !bChanged && Index < List.Num(); ++Index)
	{
		bChanged = !List[Index].Id.Equals(Devices[Index].Id, ESearchCase::IgnoreCase) || !List[Index].Name.Equals(Devices[Index].Name, ESearchCase::IgnoreCase);
	}
	Devices = MoveTemp(List);
	const bool bDesiredListed = Devices.ContainsByPredicate([this](const FZQAudioDeviceEntry& Entry) { return IsSameDevice(Entry.Id, DesiredDeviceId); });
	// An empty desired id stands for the system default and is not retried here.
	if (bDeviceSelected && !bLastSwitchSucceeded && !DesiredDeviceId.IsEmpty() && bDesiredListed)
	{
		// The chosen device came back after a switch to it failed.
		SelectOutputDevice(DesiredDeviceId);
	}
	if (IZQRuntimeServices* Runtime = GetRuntime())
	{
		Runtime->SetFactValue(TEXT("cap.audio_devices"), zq::Value::FromBool(Devices.Num() > 0));
		// An unchanged list sends nothing out, so regular listings do not make the listeners read
		// their values again.
		if (bChanged)
		{
			Runtime->OnValuesChanged().Broadcast();
		}
	}
}

bool FZQAudioDrivers::SelectOutputDevice(const FString& DeviceId)
{
	FAudioDeviceManager* Manager = FAudioDeviceManager::Get();
	if (!Manager)
	{
		return false;
	}
	// The system default is kept as an empty id and handed to the device swap in that form;
	// GetCurrentDeviceValue turns it back into "default".
	DesiredDeviceId = DeviceId.Equals(DefaultDeviceId, ESearchCase::IgnoreCase) ? FString() : DeviceId;
	bDeviceSelected = true;
	StartDeviceSwitch(Manager->GetMainAudioDeviceID(), DesiredDeviceId, 0);
	return true;
}

// Target and attempt travel with the request to the audio thread and back, so HandleSwitchResult
// can tell an outdated answer from the current one and count the retries.
void FZQAudioDrivers::StartDeviceSwitch(Audio::FDeviceId DeviceId, const FString& TargetId, int32 Attempt)
{
	SwitchedDevices.Add(DeviceId);
	const TWeakPtr<FZQAudioDrivers> Weak = AsWeak();
	FAudioThread::RunCommandOnAudioThread([Weak, DeviceId, TargetId, Attempt]() {
		Audio::IAudioMixerPlatformInterface* Platform = FindMixerPlatform(DeviceId);
		const bool bSucceeded = Platform && Platform->RequestDeviceSwap(TargetId, false, TEXT("Tavro Settings"));
		FAudioThread::RunCommandOnGameThread([Weak, DeviceId, TargetId, Attempt, bSucceeded]() {
			if (FZQAudioDrivers* Category = Resolve(Weak))
			{
				Category->HandleSwitchResult(DeviceId, TargetId, Attempt, bSucceeded);
			}
		});
	});
}

void FZQAudioDrivers::HandleSwitchResult(Audio::FDeviceId DeviceId, const FString& TargetId, int32 Attempt, bool bSucceeded)
{
	// If device A is chosen and then B, a late failure for A neither changes bLastSwitchSucceeded
	// nor starts a retry.
	if (!IsSameDevice(DesiredDeviceId, TargetId))
	{
		return;
	}
	bLastSwitchSucceeded = bSucceeded;
	// After the last attempt bLastSwitchSucceeded stays false, which lets SetDeviceList try again
	// when a later list contains the device.
	if (bSucceeded || Attempt >= MaxSwitchAttempt)
	{
		return;
	}
	const TWeakPtr<FZQAudioDrivers> Weak = AsWeak();
	// Runs once, as the callback returns false. The choice is compared again because another
	// device may have been picked during the wait.
	FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.AudioDeviceRetry"), SwitchRetrySeconds, [Weak, DeviceId, TargetId, Attempt](float) {
		FZQAudioDrivers* Category = Resolve(Weak);
		if (Category && IsSameDevice(Category->DesiredDeviceId, TargetId))
		{
			Category->StartDeviceSwitch(DeviceId, TargetId, Attempt + 1);
		}
		return false;
	});
}

FString FZQAudioDrivers::GetCurrentDeviceValue() const
{
	// Gives the device that was chosen, not the one in use: while a switch is under way or has
	// failed, the choice is still what the setting shows.
	return bDeviceSelected && !DesiredDeviceId.IsEmpty() ? DesiredDeviceId : FString(DefaultDeviceId);
}

void FZQAudioDrivers::GetDeviceOptions(TArray<FZQDriverOption>& OutOptions)
{
	// Starts a listing without waiting for it. This call fills the options from the last list, and
	// SetDeviceList announces a newer one if it differs.
	if (FPlatformTime::Seconds() - EnumerationStartTime > EnumerationRefreshSeconds)
	{
		StartDeviceEnumeration();
	}
	FZQDriverOption& Default = OutOptions.AddDefaulted_GetRef();
	Default.Id = DefaultDeviceId;
	Default.Label = DeviceText(TEXT("System Default"));
	for (const FZQAudioDeviceEntry& Entry : Devices)
	{
		FZQDriverOption& Option = OutOptions.AddDefaulted_GetRef();
		Option.Id = Entry.Id;
		Option.Label = FText::FromString(Entry.Name);
	}
	const bool bListed = Devices.ContainsByPredicate([this](const FZQAudioDeviceEntry& Entry) { return IsSameDevice(Entry.Id, DesiredDeviceId); });
	// A chosen device that is no longer listed is added as unavailable, so the current value still
	// has an entry to show.
	if (bDeviceSelected && !DesiredDeviceId.IsEmpty() && !bListed)
	{
		FZQDriverOption& Missing = OutOptions.AddDefaulted_GetRef();
		Missing.Id = DesiredDeviceId;
		Missing.Label = DeviceText(TEXT("Disconnected device"));
		Missing.bAvailable = false;
	}
}

bool FZQAudioDriverBase::IsAvailable(const FZQDriverContext&) const
{
	return true;
}

void FZQAudioDriverBase::Attach(IZQRuntimeServices& Runtime)
{
	ZQCaps::RegisterAudio(*Category, Runtime);
}

void FZQAudioDriverBase::Refresh(IZQRuntimeServices&)
{
	Category->Refresh();
}

void FZQAudioDriverBase::Detach(IZQRuntimeServices&)
{
	Category->Detach();
}

class FZQMasterVolumeDriver final : public FZQAudioDriverBase
{
public:
	using FZQAudioDriverBase::FZQAudioDriverBase;
	ZQ_DRIVER_KEY("audio.master")
	bool GetAuxFlag() const override { return true; }

	zq::Value Read(const FZQDriverContext&) const override { return zq::Value::FromNumber(Category->MasterVolume); }

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		// When the engine may not be changed the category does not take the value either, so Read
		// keeps giving the earlier one although Apply returns true.
		if (ZQDrivers::MayChangeEngine(Context))
		{
			Category->ApplyMasterVolume(float(Value.ToNumber()));
		}
		return true;
	}
};

class FZQAudioChannelDriver final : public FZQAudioDriverBase
{
public:
	using FZQAudioDriverBase::FZQAudioDriverBase;
	ZQ_DRIVER_KEY("audio.channel")
	bool GetAuxFlag() const override { return true; }

	bool IsAvailable(const FZQDriverContext& Context) const override
	{
		const FZQAudioChannelState* Channel = FindChannel(Context);
		// A project row is not enough: without a loaded class or bus the volume would reach
		// nothing.
		return Channel && (Channel->SoundClasses.Num() > 0 || Channel->ControlBuses.Num() > 0);
	}

	zq::Value Read(const FZQDriverContext& Context) const override
	{
		const FZQAudioChannelState* Channel = FindChannel(Context);
		// A channel the project does not list reads as full volume.
		return zq::Value::FromNumber(Channel ? Channel->Volume : 1.0);
	}

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		if (ZQDrivers::MayChangeEngine(Context))
		{
			Category->ApplyChannelVolume(ChannelName(Context), float(Value.ToNumber()));
		}
		return true;
	}

private:
	// The channel comes from the setting's "name" parameter, so this one driver serves all
	// channels, and each call has to look its channel up again.
	static FName ChannelName(const FZQDriverContext& Context) { return FName(*Context.GetParam(TEXT("name"), FString())); }
	const FZQAudioChannelState* FindChannel(const FZQDriverContext& Context) const { return Category->FindChannel(ChannelName(Context)); }
};

class FZQAudioOutputDeviceDriver final : public FZQAudioDriverBase
{
public:
	using FZQAudioDriverBase::FZQAudioDriverBase;
	ZQ_DRIVER_KEY("audio.output_device")

	zq::Value Read(const FZQDriverContext&) const override { return zq::Value::FromString(ZQText::ToStdString(Category->GetCurrentDeviceValue())); }

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		if (!ZQDrivers::MayChangeEngine(Context))
		{
			return true;
		}
		// An empty string or a value of another kind selects the system default.
		const FString Requested = Value.kind == zq::ValueKind::String && !Value.text.empty() ? ZQText::ToFString(Value.text) : FString(DefaultDeviceId);
		// Choosing the same device again needs no switch. The first choice goes through even when
		// it is "default", because bDeviceSelected is still false then.
		if (Category->bDeviceSelected && Requested.Equals(Category->GetCurrentDeviceValue(), ESearchCase::IgnoreCase))
		{
			return true;
		}
		// True says only that a switch was asked for; its outcome arrives later.
		return Category->SelectOutputDevice(Requested);
	}

	void GetOptions(const FZQDriverContext&, TArray<FZQDriverOption>& OutOptions) const override { Category->GetDeviceOptions(OutOptions); }
};

class FZQAudioBackgroundDriver final : public FZQAudioDriverBase
{
public:
	using FZQAudioDriverBase::FZQAudioDriverBase;
	ZQ_DRIVER_KEY("audio.background")

	zq::Value Read(const FZQDriverContext&) const override { return zq::Value::FromBool(ZQEngineCompat::GetUnfocusedVolumeMultiplier() > 0.0f); }

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		if (ZQDrivers::MayChangeEngine(Context))
		{
			Category->ApplyBackground(Value.IsTruthy());
		}
		return true;
	}
};

class FZQDynamicRangeDriver final : public FZQAudioDriverBase
{
public:
	using FZQAudioDriverBase::FZQAudioDriverBase;
	ZQ_DRIVER_KEY("audio.dynamic_range")

	zq::Value Read(const FZQDriverContext&) const override { return zq::Value::FromString(ZQText::ToStdString(Category->DynamicRangeMode)); }

	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override
	{
		if (ZQDrivers::MayChangeEngine(Context))
		{
			Category->SetDynamicRange(Value.kind == zq::ValueKind::String ? ZQText::ToFString(Value.text) : FString(TEXT("full")));
		}
		return true;
	}
};

namespace ZQBuiltinDrivers
{
	void RegisterAudio(IZQRuntimeServices& Runtime)
	{
		// The drivers share this one category, so attaching, refreshing or detaching through any
		// of them acts on the same state, and the guards there make repeated calls harmless.
		const TSharedRef<FZQAudioDrivers> Category = MakeShared<FZQAudioDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQMasterVolumeDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQAudioChannelDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQAudioOutputDeviceDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQAudioBackgroundDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQDynamicRangeDriver>(Category));
		// Held weakly, so that the provider in the runtime does not keep the category alive after
		// its drivers are gone.
		const TWeakPtr<FZQAudioDrivers> Weak = Category;
		Runtime.RegisterOptionsProvider(FName(TEXT("audio_devices")), [Weak](IZQRuntimeServices&, const zq::Setting&, TArray<FZQDriverOption>& OutOptions) {
			if (const TSharedPtr<FZQAudioDrivers> Pinned = Weak.Pin())
			{
				Pinned->GetDeviceOptions(OutOptions);
			}
		});
	}
}
