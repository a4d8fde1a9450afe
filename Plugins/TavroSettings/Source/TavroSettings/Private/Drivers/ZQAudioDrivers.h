// Audio drivers: their category object and base class.
#pragma once

#include "AudioDeviceManager.h"
#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"
#include "TavroSettingsProjectTypes.h"
#include "UObject/GCObject.h"

class FAudioDevice;
class USoundClass;
class USoundMix;
class USubmixEffectDynamicsProcessorPreset;

// One channel of the project: the sound classes and control buses its volume reaches.
struct FZQAudioChannelState
{
	FName Channel;
	TArray<TObjectPtr<USoundClass>> SoundClasses;
	TArray<TObjectPtr<UObject>> ControlBuses;
	float Volume = 1.0f;
	bool bSet = false;
};

// One output device as the platform lists it.
struct FZQAudioDeviceEntry
{
	FString Id;
	FString Name;
	bool bIsSystemDefault = false;
};

class FZQAudioDrivers;

namespace ZQCaps
{
	// The audio category's Attach: the first call keeps the engine's background volume, loads the
	// channels, publishes their facts, lists the output devices and installs the category's hooks.
	void RegisterAudio(FZQAudioDrivers& Category, IZQRuntimeServices& Runtime);
}

// What the audio drivers share: the values applied so far, the sound objects they made, the
// output devices, and on which audio devices each change was made so that it can be undone there.
class FZQAudioDrivers : public FZQDrivers, public FGCObject, public TSharedFromThis<FZQAudioDrivers>
{
public:
	using FZQDrivers::FZQDrivers;
	~FZQAudioDrivers() override;

	// FGCObject
	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override { return TEXT("TavroSettings.AudioDrivers"); }

	// The category's hooks besides ZQCaps::RegisterAudio; every driver of the category calls them,
	// the first call does the work.
	void Refresh();
	void Detach();

	// The drivers' applies.
	void ApplyMasterVolume(float Volume);
	void ApplyChannelVolume(FName Channel, float Volume);
	void ApplyBackground(bool bKeepPlaying);
	void SetDynamicRange(const FString& Mode);
	bool SelectOutputDevice(const FString& DeviceId);

	FZQAudioChannelState* FindChannel(FName Channel);
	void GetDeviceOptions(TArray<FZQDriverOption>& OutOptions);
	// The id the output-device setting reads: the chosen device, or "default".
	FString GetCurrentDeviceValue() const;
	void PublishChannelFacts();

	float MasterVolume = 1.0f;
	bool bMasterSet = false;
	TArray<FZQAudioChannelState> Channels;
	TArray<FZQAudioDeviceEntry> Devices;
	FString DesiredDeviceId;
	bool bDeviceSelected = false;
	bool bLastSwitchSucceeded = false;
	bool bEnumerationPending = false;
	// Seconds of the platform clock; far in the past so that the first request is never throttled.
	double EnumerationStartTime = -1000.0;
	float InitialUnfocusedVolume = 1.0f;
	float AppliedUnfocusedVolume = 1.0f;
	bool bBackgroundSet = false;
	FString DynamicRangeMode = TEXT("full");
	TObjectPtr<USoundMix> ChannelMix = nullptr;
	TObjectPtr<USubmixEffectDynamicsProcessorPreset> DynamicsPreset = nullptr;
	// The devices on which each kind of change was made.
	TSet<Audio::FDeviceId> MasterVolumeDevices;
	TSet<Audio::FDeviceId> MixPushedDevices;
	TSet<Audio::FDeviceId> DynamicsDevices;
	TSet<Audio::FDeviceId> BusMixDevices;
	TSet<Audio::FDeviceId> SwitchedDevices;
	TArray<FTavroSettingsAudioChannel> ProjectChannels;
	FDelegateHandle DeviceCreatedHandle;
	FDelegateHandle DeviceDestroyedHandle;
	FTSTicker::FDelegateHandle KeepAliveTicker;
	bool bAttached = false;
	bool bBusWarningGiven = false;

private:
	friend void ZQCaps::RegisterAudio(FZQAudioDrivers& Category, IZQRuntimeServices& Runtime);

	void LoadChannels();
	void ReloadChannels();
	void ApplyToDevice(Audio::FDeviceId DeviceId);
	void ApplyChannelToDevice(Audio::FDeviceId DeviceId, FAudioDevice& Device, const FZQAudioChannelState& Channel);
	void ApplyChannelBuses(const FZQAudioChannelState& Channel);
	// Makes the dynamics preset when there is none and gives it the settings of the range mode.
	void MakeDynamicsPreset();
	void AddDynamicsEffect(Audio::FDeviceId DeviceId, FAudioDevice& Device);
	void RemoveDynamicsEffect(Audio::FDeviceId DeviceId, FAudioDevice& Device);
	void RestoreDevice(Audio::FDeviceId DeviceId, FAudioDevice& Device);
	void ForgetDevice(Audio::FDeviceId DeviceId);
	void KeepMixPushed();
	void StartDeviceEnumeration();
	void SetDeviceList(TArray<FZQAudioDeviceEntry> List);
	void StartDeviceSwitch(Audio::FDeviceId DeviceId, const FString& TargetId, int32 Attempt);
	void HandleSwitchResult(Audio::FDeviceId DeviceId, const FString& TargetId, int32 Attempt, bool bSucceeded);
	// Deferred work runs only while the category and the runtime it serves both live.
	static FZQAudioDrivers* Resolve(const TWeakPtr<FZQAudioDrivers>& Weak);
};

// The audio category's drivers attach, refresh and detach together; their applies change the
// engine only for a runtime that may serve it.
class FZQAudioDriverBase : public TZQCategoryDriver<FZQAudioDrivers>
{
public:
	using TZQCategoryDriver<FZQAudioDrivers>::TZQCategoryDriver;

	bool IsAvailable(const FZQDriverContext& Context) const override;
	void Attach(IZQRuntimeServices& Runtime) override;
	void Refresh(IZQRuntimeServices& Runtime) override;
	void Detach(IZQRuntimeServices& Runtime) override;
};

namespace ZQAudio
{
	// Calls the function with every device the audio device manager holds.
	void ForEachAudioDevice(TFunctionRef<void(Audio::FDeviceId, FAudioDevice&)> Function);
	void ClearGlobalBusMixValue(UObject* WorldContextObject, UObject* Bus);
}
