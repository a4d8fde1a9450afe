// The audio device manager and its devices' mixes, the audio thread's command queue, and the
// engine's and worlds' access to their audio devices.

#include "AudioDevice.h"

#include "Async/Async.h"
#include "AudioDeviceManager.h"
#include "AudioThread.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/CoreDelegates.h"
#include "StandIn/AudioStandIn.h"
#include "StandIn/CoreStandIn.h"

#include <mutex>
#include <thread>

FAudioDeviceManagerDelegates::FOnAudioDeviceCreated FAudioDeviceManagerDelegates::OnAudioDeviceCreated;
FAudioDeviceManagerDelegates::FOnAudioDeviceDestroyed FAudioDeviceManagerDelegates::OnAudioDeviceDestroyed;

namespace
{
	// Null until CreateAudioDeviceManager or AddAudioDevice makes the manager, and again after a
	// destroy or a reset.
	TUniquePtr<FAudioDeviceManager> AudioDeviceManager;

	// Commands waiting for RunAudioThreadCommands, oldest first. Code that touches Commands holds
	// Mutex.
	struct FAudioThreadQueue
	{
		std::mutex Mutex;
		TArray<TFunction<void()>> Commands;
	};
	FAudioThreadQueue& GetAudioThreadQueue()
	{
		// Built on first use, so code that runs during static initialisation can already queue
		// commands.
		static FAudioThreadQueue Queue;
		return Queue;
	}
	// Each thread has its own copy, and only the thread started by RunAudioThreadCommands sets it.
	thread_local bool bIsAudioThread = false;

	// Returns audio to its starting state. Queued commands are dropped without running, and
	// devices that go with the manager are not announced through OnAudioDeviceDestroyed.
	void ResetAudio()
	{
		AudioDeviceManager.Reset();
		{
			FAudioThreadQueue& Queue = GetAudioThreadQueue();
			std::lock_guard<std::mutex> Lock(Queue.Mutex);
			Queue.Commands.Reset();
		}
		FAudioDeviceManagerDelegates::OnAudioDeviceCreated.Clear();
		FAudioDeviceManagerDelegates::OnAudioDeviceDestroyed.Clear();
		// Core's reset clears the frame delegates before this runs.
		FCoreDelegates::OnBeginFrame.AddLambda([]() { StandIn::RunAudioThreadCommands(); });
	}

	// Constructing the static AudioReset below registers ResetAudio during static initialisation,
	// so no other code has to do it.
	struct FAudioReset
	{
		FAudioReset() { StandIn::RegisterWorldReset(TEXT("Audio"), 30, &ResetAudio); }
	};
	const FAudioReset AudioReset;
}

struct FAudioDeviceManagerAccess
{
	static FAudioDeviceManager* Make() { return new FAudioDeviceManager(); }

	static Audio::FDeviceId Add(FAudioDeviceManager& Manager, TUniquePtr<FAudioDevice> Device, bool bMakeMain)
	{
		// The id is a running number and not an index, so removing one device leaves the ids of
		// the others valid.
		const Audio::FDeviceId Id = Manager.NextDeviceId++;
		Device->DeviceID = Id;
		Manager.Devices.Add(FAudioDeviceManager::FEntry{Id, MoveTemp(Device)});
		// Id 0 stands for no main device, so the first device added becomes the main one even when
		// bMakeMain is false.
		if (bMakeMain || Manager.MainAudioDeviceId == 0)
		{
			Manager.MainAudioDeviceId = Id;
		}
		return Id;
	}

	// Hands ownership to the caller, so the device outlives its list entry. An unknown id gives
	// null.
	static TUniquePtr<FAudioDevice> Remove(FAudioDeviceManager& Manager, Audio::FDeviceId Id)
	{
		for (int32 Index = 0; Index < Manager.Devices.Num(); ++Index)
		{
			if (Manager.Devices[Index].Id == Id)
			{
				TUniquePtr<FAudioDevice> Device = MoveTemp(Manager.Devices[Index].Device);
				Manager.Devices.RemoveAt(Index);
				return Device;
			}
		}
		return nullptr;
	}
};

// ---------------------------------------------------------------------------------------------
// Audio thread

void FAudioThread::RunCommandOnAudioThread(TFunction<void()> InFunction, const TStatId InStatId)
{
	(void)InStatId;
	// The command only waits here until RunAudioThreadCommands drains the queue, even when the
	// caller is itself on the audio thread.
	FAudioThreadQueue& Queue = GetAudioThreadQueue();
	std::lock_guard<std::mutex> Lock(Queue.Mutex);
	Queue.Commands.Add(MoveTemp(InFunction));
}

void FAudioThread::RunCommandOnGameThread(TFunction<void()> InFunction, const TStatId InStatId)
{
	(void)InStatId;
	// On the game thread the function has finished when this returns; from another thread it is
	// posted and the caller does not wait.
	if (IsInGameThread())
	{
		InFunction();
		return;
	}
	AsyncTask(ENamedThreads::GameThread, [Function = MoveTemp(InFunction)]() { Function(); });
}

bool IsInAudioThread()
{
	return bIsAudioThread;
}

// Drains the queue on a temporary thread and waits for it, so commands run one at a time in the
// order they were queued. A command queued by a running command is run in the same pass and
// counted too.
int32 StandIn::RunAudioThreadCommands()
{
	if (GetNumPendingAudioThreadCommands() == 0)
	{
		return 0;
	}
	int32 Count = 0;
	std::thread AudioThread([&Count]() {
		bIsAudioThread = true;
		FAudioThreadQueue& Queue = GetAudioThreadQueue();
		for (;;)
		{
			// Declared outside the locked block so that the command runs after the mutex is
			// released. A command that queues another would otherwise lock the same mutex twice on
			// one thread.
			TFunction<void()> Command;
			{
				std::lock_guard<std::mutex> Lock(Queue.Mutex);
				if (Queue.Commands.IsEmpty())
				{
					break;
				}
				Command = MoveTemp(Queue.Commands[0]);
				Queue.Commands.RemoveAt(0);
			}
			Command();
			++Count;
		}
	});
	// The thread writes Count through a reference to this function's local, so it must end before
	// Count is read or goes out of scope.
	AudioThread.join();
	return Count;
}

int32 StandIn::GetNumPendingAudioThreadCommands()
{
	FAudioThreadQueue& Queue = GetAudioThreadQueue();
	std::lock_guard<std::mutex> Lock(Queue.Mutex);
	return Queue.Commands.Num();
}

// ---------------------------------------------------------------------------------------------
// Device manager

FAudioDeviceManager& StandIn::CreateAudioDeviceManager()
{
	if (!AudioDeviceManager)
	{
		AudioDeviceManager = TUniquePtr<FAudioDeviceManager>(FAudioDeviceManagerAccess::Make());
	}
	return *AudioDeviceManager;
}

void StandIn::DestroyAudioDeviceManager()
{
	AudioDeviceManager.Reset();
}

Audio::FDeviceId StandIn::AddAudioDevice(TUniquePtr<FAudioDevice> Device, bool bMakeMain)
{
	check(Device.IsValid());
	const Audio::FDeviceId Id = FAudioDeviceManagerAccess::Add(CreateAudioDeviceManager(), MoveTemp(Device), bMakeMain);
	// Broadcast after the device is in the list, so a listener can already look the id up.
	FAudioDeviceManagerDelegates::OnAudioDeviceCreated.Broadcast(Id);
	return Id;
}

bool StandIn::RemoveAudioDevice(Audio::FDeviceId DeviceId)
{
	// This local keeps the device alive until the function returns. Listeners are therefore told
	// while the device still exists, although the manager no longer finds it.
	TUniquePtr<FAudioDevice> Device = AudioDeviceManager ? FAudioDeviceManagerAccess::Remove(*AudioDeviceManager, DeviceId) : nullptr;
	if (!Device)
	{
		return false;
	}
	FAudioDeviceManagerDelegates::OnAudioDeviceDestroyed.Broadcast(DeviceId);
	return true;
}

FAudioDeviceManager* FAudioDeviceManager::Get()
{
	return AudioDeviceManager.Get();
}

FAudioDeviceManager::~FAudioDeviceManager() = default;

FAudioDevice* FAudioDeviceManager::FindDevice(Audio::FDeviceId DeviceId) const
{
	for (const FEntry& Entry : Devices)
	{
		if (Entry.Id == DeviceId)
		{
			return Entry.Device.Get();
		}
	}
	return nullptr;
}

FAudioDeviceHandle FAudioDeviceManager::GetAudioDevice(Audio::FDeviceId Handle) const
{
	FAudioDevice* Device = FindDevice(Handle);
	return Device ? FAudioDeviceHandle(Device, Handle) : FAudioDeviceHandle();
}

const FAudioDeviceHandle& FAudioDeviceManager::GetMainAudioDeviceHandle() const
{
	// Looked up again on each call, so the handle turns empty once the main device is gone.
	// Callers share this one member by reference, and a later call may change what they see.
	MainAudioDeviceHandle = GetAudioDevice(MainAudioDeviceId);
	return MainAudioDeviceHandle;
}

void FAudioDeviceManager::IterateOverAllDevices(TUniqueFunction<void(Audio::FDeviceId, FAudioDevice*)> ForEachDevice)
{
	// A copy of the ids, so that the function may add or remove devices.
	TArray<Audio::FDeviceId> Ids;
	for (const FEntry& Entry : Devices)
	{
		Ids.Add(Entry.Id);
	}
	for (Audio::FDeviceId Id : Ids)
	{
		// An earlier call may have removed this device, so it is looked up again. Devices added
		// during the loop are not visited.
		if (FAudioDevice* Device = GetAudioDeviceRaw(Id))
		{
			ForEachDevice(Id, Device);
		}
	}
}

void FAudioDeviceManager::IterateOverAllDevices(TUniqueFunction<void(Audio::FDeviceId, const FAudioDevice*)> ForEachDevice) const
{
	// This version walks the list itself, so the function must not add or remove devices.
	for (const FEntry& Entry : Devices)
	{
		ForEachDevice(Entry.Id, Entry.Device.Get());
	}
}

// ---------------------------------------------------------------------------------------------
// Device

FAudioDevice::~FAudioDevice() = default;

// Active and passive pushes are counted apart. A retrigger adds an active reference only when
// there is none: with ActiveRefCount at 1, a retrigger leaves 1 while a plain push makes 2.
void FAudioDevice::PushSoundMixModifier(USoundMix* SoundMix, bool bIsPassive, bool bIsRetrigger)
{
	if (!SoundMix)
	{
		return;
	}
	FSoundMixState& State = SoundMixModifiers.FindOrAdd(SoundMix);
	if (bIsPassive)
	{
		++State.PassiveRefCount;
	}
	else if (!bIsRetrigger || State.ActiveRefCount == 0)
	{
		++State.ActiveRefCount;
	}
}

void FAudioDevice::PopSoundMixModifier(USoundMix* SoundMix, bool bIsPassive)
{
	FSoundMixState* State = SoundMix ? SoundMixModifiers.Find(SoundMix) : nullptr;
	if (!State)
	{
		return;
	}
	int32& Count = bIsPassive ? State->PassiveRefCount : State->ActiveRefCount;
	// Held at 0, so a surplus pop cannot cancel a later push.
	Count = FMath::Max(Count - 1, 0);
	// The mix stays while either count is above 0. With one active and one passive push, the first
	// pop keeps the entry and the pop of the other kind removes it.
	if (State->ActiveRefCount == 0 && State->PassiveRefCount == 0)
	{
		SoundMixModifiers.Remove(SoundMix);
	}
}

// Drops the mix however many pushes are outstanding; pops that follow find no entry and do
// nothing.
void FAudioDevice::ClearSoundMixModifier(USoundMix* SoundMix)
{
	SoundMixModifiers.Remove(SoundMix);
}

void FAudioDevice::ClearSoundMixModifiers()
{
	SoundMixModifiers.Reset();
}

void FAudioDevice::SetSoundMixClassOverride(USoundMix* InSoundMix, USoundClass* InSoundClass, float Volume, float Pitch, float FadeInTime, bool bApplyToChildren)
{
	if (!InSoundMix || !InSoundClass)
	{
		return;
	}
	// One override is kept for each pair of mix and class, so a second call overwrites the first.
	FSoundMixClassOverride& Override = SoundMixClassOverrides.FindOrAdd(InSoundMix).FindOrAdd(InSoundClass);
	Override.VolumeAdjuster = Volume;
	Override.PitchAdjuster = Pitch;
	Override.FadeInTime = FadeInTime;
	Override.bApplyToChildren = bApplyToChildren;
}

void FAudioDevice::ClearSoundMixClassOverride(USoundMix* InSoundMix, USoundClass* InSoundClass, float FadeOutTime)
{
	TMap<const USoundClass*, FSoundMixClassOverride>* Overrides = SoundMixClassOverrides.Find(InSoundMix);
	// The fade time is recorded only when an override was really removed, so clearing the same
	// pair twice adds one entry.
	if (Overrides && Overrides->Remove(InSoundClass) > 0)
	{
		ClearedOverrideFadeOutTimes.Add(FadeOutTime);
		// An empty inner map is dropped, so a mix without overrides leaves no entry behind.
		if (Overrides->IsEmpty())
		{
			SoundMixClassOverrides.Remove(InSoundMix);
		}
	}
}

struct FAudioDeviceAccess
{
	static const FSoundMixClassOverride* FindOverride(const FAudioDevice& Device, const USoundMix* SoundMix, const USoundClass* SoundClass)
	{
		const TMap<const USoundClass*, FSoundMixClassOverride>* Overrides = Device.SoundMixClassOverrides.Find(SoundMix);
		return Overrides ? Overrides->Find(SoundClass) : nullptr;
	}
	static const TArray<FActiveSound>& ActiveSounds(const FAudioDevice& Device) { return Device.ActiveSounds; }
	static const TArray<float>& ClearedFadeOutTimes(const FAudioDevice& Device) { return Device.ClearedOverrideFadeOutTimes; }
};

// The result points into the device's own map, so setting or clearing overrides can invalidate it.
const FSoundMixClassOverride* StandIn::FindSoundMixClassOverride(const FAudioDevice& Device, const USoundMix* SoundMix, const USoundClass* SoundClass)
{
	return FAudioDeviceAccess::FindOverride(Device, SoundMix, SoundClass);
}

// This is the device's own array and not a copy: it changes as sounds are added and must not be
// used after the device is gone.
const TArray<FActiveSound>& StandIn::GetActiveSounds(const FAudioDevice& Device)
{
	return FAudioDeviceAccess::ActiveSounds(Device);
}

const TArray<float>& StandIn::GetClearedClassOverrideFadeOutTimes(const FAudioDevice& Device)
{
	return FAudioDeviceAccess::ClearedFadeOutTimes(Device);
}

void FAudioDevice::AddNewActiveSound(const FActiveSound& NewActiveSound)
{
	if (NewActiveSound.GetSound())
	{
		ActiveSounds.Add(NewActiveSound);
	}
}

// ---------------------------------------------------------------------------------------------
// The engine's and worlds' audio devices

FAudioDeviceManager* UEngine::GetAudioDeviceManager() const
{
	return FAudioDeviceManager::Get();
}

FAudioDeviceHandle UEngine::GetMainAudioDevice() const
{
	const FAudioDeviceManager* Manager = FAudioDeviceManager::Get();
	return Manager ? Manager->GetMainAudioDeviceHandle() : FAudioDeviceHandle();
}

FAudioDevice* UEngine::GetMainAudioDeviceRaw() const
{
	return GetMainAudioDevice().GetAudioDevice();
}

bool UEngine::UseSound() const
{
	// Asks about the main device alone; a device that belongs to one world does not count.
	return GetMainAudioDeviceRaw() != nullptr;
}

FAudioDeviceHandle UWorld::GetAudioDevice() const
{
	const FAudioDeviceManager* Manager = FAudioDeviceManager::Get();
	if (!Manager)
	{
		return FAudioDeviceHandle();
	}
	// The flag decides, not whether the device is still there: when a world's own device has been
	// removed, the world gets an empty handle and not the main device.
	return bHasOwnAudioDevice ? Manager->GetAudioDevice(OwnAudioDeviceId) : Manager->GetMainAudioDeviceHandle();
}

FAudioDevice* UWorld::GetAudioDeviceRaw() const
{
	return GetAudioDevice().GetAudioDevice();
}

void UWorld::SetAudioDevice(const FAudioDeviceHandle& InHandle)
{
	bHasOwnAudioDevice = true;
	// Only the id is stored, and GetAudioDevice looks it up each time.
	OwnAudioDeviceId = InHandle.GetDeviceID();
}

void UGameplayStatics::PlaySound2D(const UObject* WorldContextObject, USoundBase* Sound, float VolumeMultiplier, float PitchMultiplier, float StartTime,
	USoundConcurrency* ConcurrencySettings, const AActor* OwningActor, bool bIsUISound)
{
	(void)ConcurrencySettings;
	(void)OwningActor;
	UWorld* World = GEngine ? GEngine->GetWorldFromContextObject(WorldContextObject, EGetWorldErrorMode::ReturnNull) : nullptr;
	// World is non-null only when GEngine is set, so the World test must come before
	// GEngine->UseSound(). Both a main device and the world's device have to exist for the sound
	// to start.
	if (!Sound || !World || !World->AllowAudioPlayback() || !GEngine->UseSound())
	{
		return;
	}
	FAudioDevice* Device = World->GetAudioDeviceRaw();
	if (!Device)
	{
		return;
	}
	FActiveSound NewActiveSound;
	NewActiveSound.SetSound(Sound);
	NewActiveSound.SetWorld(World);
	NewActiveSound.VolumeMultiplier = VolumeMultiplier;
	NewActiveSound.PitchMultiplier = PitchMultiplier;
	// A negative start time counts as the beginning: -0.5 becomes 0, while 1.5 stays 1.5.
	NewActiveSound.RequestedStartTime = FMath::Max(0.0f, StartTime);
	NewActiveSound.bIsUISound = bIsUISound;
	NewActiveSound.bAllowSpatialization = false;
	Device->AddNewActiveSound(NewActiveSound);
}
