// Mirrors the engine's Misc/OutputDeviceNull.h: FOutputDeviceNull.
#pragma once

#include "Misc/OutputDevice.h"

// Discards every line, for callers that must pass a device but want no output.
class FOutputDeviceNull : public FOutputDevice
{
public:
	void Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category) override
	{
		(void)Text;
		(void)Verbosity;
		(void)Category;
	}
};
