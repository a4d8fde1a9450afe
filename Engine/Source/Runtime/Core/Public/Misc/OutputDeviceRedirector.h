// Mirrors the engine's Misc/OutputDeviceRedirector.h: FOutputDeviceRedirector.
#pragma once

#include "Containers/Array.h"
#include "Misc/OutputDevice.h"

#include <mutex>

// Hands every line to each registered output device, in registration order; thread-safe.
class FOutputDeviceRedirector : public FOutputDevice
{
public:
	static FOutputDeviceRedirector* Get();

	void AddOutputDevice(FOutputDevice* OutputDevice);
	void RemoveOutputDevice(FOutputDevice* OutputDevice);
	bool IsRedirectingTo(FOutputDevice* OutputDevice) const;
	void Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category) override;
	void Flush() override;
	bool CanBeUsedOnAnyThread() const override { return true; }

private:
	mutable std::recursive_mutex Mutex;
	TArray<FOutputDevice*> OutputDevices;
};
