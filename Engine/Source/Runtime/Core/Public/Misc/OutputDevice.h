// Mirrors the engine's Misc/OutputDevice.h: FOutputDevice.
#pragma once

#include "Containers/UnrealString.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

// Receives log lines.
class FOutputDevice
{
public:
	FOutputDevice() = default;
	virtual ~FOutputDevice() = default;
	FOutputDevice(const FOutputDevice&) = default;
	FOutputDevice& operator=(const FOutputDevice&) = default;

	// Every Log overload and Logf end here, so a device needs only this override. Text may point
	// into a string owned by the caller, so a device that keeps the line must copy it.
	virtual void Serialize(const TCHAR* Text, ELogVerbosity::Type Verbosity, const FName& Category) = 0;
	virtual void Flush() {}
	virtual bool CanBeUsedOnAnyThread() const { return false; }

	void Log(const TCHAR* Text) { Serialize(Text, ELogVerbosity::Log, NAME_None); }
	void Log(const FString& Text) { Serialize(*Text, ELogVerbosity::Log, NAME_None); }
	void Log(const FName& Category, ELogVerbosity::Type Verbosity, const FString& Text) { Serialize(*Text, Verbosity, Category); }
	template <typename... Types>
	void Logf(const TCHAR* Format, Types... Args)
	{
		// The text is fully formatted before the device sees it, then goes out at Log verbosity
		// with no category.
		Log(FString::Printf(Format, Args...));
	}
};
