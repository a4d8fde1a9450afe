/*
 * Gives tests a mixer device whose platform is a set of plain fields they fill in and read back.
 * StartAudio creates the manager and adds a main device; the lookups then go from a device id
 * through the manager to the device, its platform or its main submix. Device listing, per-index
 * queries and the info cache all read the same OutputDevices array, so they agree on which devices
 * exist. The two access structs are friends of the engine classes and expose private state by
 * reference.
 */
#include "StandIn/AudioMixerStandIn.h"

#include "AudioDeviceManager.h"
#include "AudioMixerSubmix.h"
#include "AudioThread.h"

namespace Audio
{
	struct FMixerSubmixAccess
	{
		static const TArray<FSoundEffectSubmixPtr>& EffectChain(const FMixerSubmix& Submix) { return Submix.EffectChain; }
	};
}

struct FSubmixEffectDynamicsProcessorAccess
{
	static const FSubmixEffectDynamicsProcessorSettings& Settings(const FSubmixEffectDynamicsProcessor& Effect) { return Effect.Settings; }
};

namespace StandIn
{
	namespace
	{
		Audio::FAudioPlatformDeviceInfo ToDeviceInfo(const FOutputDevice& Device)
		{
			Audio::FAudioPlatformDeviceInfo Info;
			Info.DeviceId = Device.Id;
			Info.Name = Device.Name;
			Info.bIsSystemDefault = Device.bIsSystemDefault;
			return Info;
		}
	}

	class FAudioMixerPlatform::FDeviceInfoCache final : public Audio::IAudioPlatformDeviceInfoCache
	{
	public:
		explicit FDeviceInfoCache(const FAudioMixerPlatform& InPlatform) : Platform(InPlatform) {}

		TArray<Audio::FAudioPlatformDeviceInfo> GetAllActiveOutputDevices() const override
		{
			TArray<Audio::FAudioPlatformDeviceInfo> Devices;
			for (const FOutputDevice& Device : Platform.OutputDevices)
			{
				Devices.Add(ToDeviceInfo(Device));
			}
			return Devices;
		}

		TOptional<Audio::FAudioPlatformDeviceInfo> FindActiveOutputDevice(FName InDeviceID) const override
		{
			for (const FOutputDevice& Device : Platform.OutputDevices)
			{
				if (FName(*Device.Id) == InDeviceID)
				{
					return ToDeviceInfo(Device);
				}
			}
			return {};
		}

	private:
		// Refers back to the owning platform instead of holding a copy, so a change to
		// OutputDevices shows in the next cache call. The platform owns the cache, so the
		// reference stays valid.
		const FAudioMixerPlatform& Platform;
	};

	FAudioMixerPlatform::FAudioMixerPlatform()
		: Cache(MakeUnique<FDeviceInfoCache>(*this))
	{
	}

	// Defined here because the TUniquePtr member needs the complete FDeviceInfoCache type to
	// delete it.
	FAudioMixerPlatform::~FAudioMixerPlatform() = default;

	bool FAudioMixerPlatform::GetNumOutputDevices(uint32& OutNumOutputDevices)
	{
		if (bDeviceCountFails)
		{
			return false;
		}
		OutNumOutputDevices = static_cast<uint32>(OutputDevices.Num());
		return true;
	}

	bool FAudioMixerPlatform::GetOutputDeviceInfo(const uint32 InDeviceIndex, Audio::FAudioPlatformDeviceInfo& OutInfo)
	{
		// Counted before the checks, so failed queries are included.
		++NumDeviceInfoQueries;
		// The range test must come first: it keeps the array access from running with a bad index.
		if (InDeviceIndex >= static_cast<uint32>(OutputDevices.Num()) || OutputDevices[InDeviceIndex].bInfoQueryFails)
		{
			return false;
		}
		OutInfo = ToDeviceInfo(OutputDevices[InDeviceIndex]);
		return true;
	}

	bool FAudioMixerPlatform::RequestDeviceSwap(const FString& DeviceID, bool bInForce, const TCHAR* InReason)
	{
		// Recorded before the decision, so refused requests can be read back too. A null reason is
		// stored as an empty string.
		DeviceSwapRequests.Add(FDeviceSwapRequest{DeviceID, bInForce, InReason ? FString(InReason) : FString(), IsInAudioThread()});
		// An empty id counts as known even with no devices listed.
		const bool bKnown = DeviceID.IsEmpty() || OutputDevices.ContainsByPredicate([&DeviceID](const FOutputDevice& Device) { return Device.Id == DeviceID; });
		if (!bAcceptDeviceSwaps || !bKnown)
		{
			return false;
		}
		// A refused swap leaves the previous device in place.
		CurrentDeviceId = DeviceID;
		return true;
	}

	Audio::IAudioPlatformDeviceInfoCache* FAudioMixerPlatform::GetDeviceInfoCache() const
	{
		return bHasDeviceInfoCache ? Cache.Get() : nullptr;
	}

	Audio::FDeviceId AddMixerDevice(bool bMakeMain)
	{
		return AddAudioDevice(MakeUnique<Audio::FMixerDevice>(new FAudioMixerPlatform()), bMakeMain);
	}

	Audio::FDeviceId StartAudio()
	{
		CreateAudioDeviceManager();
		return AddMixerDevice(true);
	}

	TArray<FSoundEffectSubmixPtr> GetMainSubmixEffects(Audio::FDeviceId DeviceId)
	{
		Audio::FMixerDevice* Device = GetMixerDevice(DeviceId);
		// Pin keeps the submix alive while its chain is copied into the returned array.
		const Audio::FMixerSubmixPtr Submix = Device ? Device->GetMainSubmix().Pin() : nullptr;
		return Submix ? Audio::FMixerSubmixAccess::EffectChain(*Submix) : TArray<FSoundEffectSubmixPtr>();
	}

	const FSubmixEffectDynamicsProcessorSettings& GetAppliedDynamicsSettings(const FSubmixEffectDynamicsProcessor& Effect)
	{
		return FSubmixEffectDynamicsProcessorAccess::Settings(Effect);
	}

	Audio::FMixerDevice* GetMixerDevice(Audio::FDeviceId DeviceId)
	{
		FAudioDeviceManager* Manager = FAudioDeviceManager::Get();
		// The cast is unchecked, so the id must belong to a device that is an FMixerDevice.
		return Manager ? static_cast<Audio::FMixerDevice*>(Manager->GetAudioDeviceRaw(DeviceId)) : nullptr;
	}

	FAudioMixerPlatform* GetAudioMixerPlatform(Audio::FDeviceId DeviceId)
	{
		Audio::FMixerDevice* Device = GetMixerDevice(DeviceId);
		return Device ? static_cast<FAudioMixerPlatform*>(Device->GetAudioMixerPlatform()) : nullptr;
	}
}
