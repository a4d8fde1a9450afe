// Audio drivers: the drivers of the category and their registration.
#include "Drivers/ZQAudioDrivers.h"

#include "Drivers/ZQBuiltinDrivers.h"
#include "ZQRuntime.h"

class FZQMasterVolumeDriver final : public FZQAudioDriverBase
{
public:
	using FZQAudioDriverBase::FZQAudioDriverBase;
	ZQ_DRIVER_KEY("audio.master")
	bool GetAuxFlag() const override { return true; }
};

class FZQAudioChannelDriver final : public FZQAudioDriverBase
{
public:
	using FZQAudioDriverBase::FZQAudioDriverBase;
	ZQ_DRIVER_KEY("audio.channel")
	bool GetAuxFlag() const override { return true; }
};

class FZQAudioOutputDeviceDriver final : public FZQAudioDriverBase
{
public:
	using FZQAudioDriverBase::FZQAudioDriverBase;
	ZQ_DRIVER_KEY("audio.output_device")
};

class FZQAudioBackgroundDriver final : public FZQAudioDriverBase
{
public:
	using FZQAudioDriverBase::FZQAudioDriverBase;
	ZQ_DRIVER_KEY("audio.background")
};

class FZQDynamicRangeDriver final : public FZQAudioDriverBase
{
public:
	using FZQAudioDriverBase::FZQAudioDriverBase;
	ZQ_DRIVER_KEY("audio.dynamic_range")
};

namespace ZQBuiltinDrivers
{
	void RegisterAudio(FZQRuntime& Runtime)
	{
		const TSharedRef<FZQAudioDrivers> Category = MakeShared<FZQAudioDrivers>(Runtime);
		Runtime.RegisterDriver(MakeShared<FZQMasterVolumeDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQAudioChannelDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQAudioOutputDeviceDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQAudioBackgroundDriver>(Category));
		Runtime.RegisterDriver(MakeShared<FZQDynamicRangeDriver>(Category));
		RegisterProviders(Runtime, {TEXT("audio_devices")});
	}
}
