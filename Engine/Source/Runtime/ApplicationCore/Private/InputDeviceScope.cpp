// The input device scopes and the stand-in's per-device registry of the pair each scope carries.

#include "GenericPlatform/GenericApplicationMessageHandler.h"

#include "Containers/Map.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/InputDeviceScopeStandIn.h"

namespace
{
	// Scopes are a game-thread stack, as the engine documents them.
	const FInputDeviceScope* CurrentScope = nullptr;

	// The map is a function-local static, built on first call, so it is ready even when code in
	// another file reaches it during static initialisation.
	TMap<FInputDeviceId, StandIn::FInputDeviceScopeEntry>& Registry()
	{
		static TMap<FInputDeviceId, StandIn::FInputDeviceScopeEntry> Entries;
		return Entries;
	}
	// The comma expression runs the registration while statics initialise and yields true only to
	// give the constant a value.
	const bool bRegistryReset = (StandIn::RegisterWorldReset(TEXT("InputDeviceScope"), 40, [] { Registry().Empty(); }), true);
}

FInputDeviceScope::FInputDeviceScope(IInputDevice* InInputDevice, FName InInputDeviceName, int32 InHardwareDeviceHandle, FString InHardwareDeviceIdentifier)
	: InputDevice(InInputDevice)
	, InputDeviceName(InInputDeviceName)
	, HardwareDeviceHandle(InHardwareDeviceHandle)
	, HardwareDeviceIdentifier(MoveTemp(InHardwareDeviceIdentifier))
	, Outer(CurrentScope)
{
	// Outer has already saved the previous scope in the initialiser list; setting CurrentScope
	// earlier would make the scope its own outer one.
	CurrentScope = this;
}

FInputDeviceScope::~FInputDeviceScope()
{
	// This is correct only when scopes end in reverse order of creation, as stack objects do.
	CurrentScope = Outer;
}

const FInputDeviceScope* FInputDeviceScope::GetCurrent()
{
	return CurrentScope;
}

void StandIn::SetInputDeviceScope(FInputDeviceId DeviceId, FName InputDeviceName, const FString& HardwareDeviceIdentifier)
{
	// Adding an id that is already present replaces its entry.
	Registry().Add(DeviceId, FInputDeviceScopeEntry{InputDeviceName, HardwareDeviceIdentifier});
}

void StandIn::ClearInputDeviceScope(FInputDeviceId DeviceId)
{
	Registry().Remove(DeviceId);
}

TOptional<StandIn::FInputDeviceScopeEntry> StandIn::FindInputDeviceScope(FInputDeviceId DeviceId)
{
	// Find points into the map, so the entry is copied out and later changes to the map cannot
	// affect the caller.
	const FInputDeviceScopeEntry* Entry = Registry().Find(DeviceId);
	return Entry ? TOptional<FInputDeviceScopeEntry>(*Entry) : TOptional<FInputDeviceScopeEntry>();
}
