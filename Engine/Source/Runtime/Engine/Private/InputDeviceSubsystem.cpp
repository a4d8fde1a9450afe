/*
 * Keeps one process-wide log of input device uses and answers from it which device or hardware a
 * platform user used last. StandIn::UseInputDevice appends an entry, and the subsystem's queries
 * search the same list through FindLatest. The queries read no member state, so the answers don't
 * depend on which subsystem object is asked. Until a first use is logged, and again after the
 * world reset, they return the invalid identifier or INPUTDEVICEID_NONE.
 */
#include "GameFramework/InputDeviceSubsystem.h"

#include "Engine/Engine.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/InputDeviceStandIn.h"

const FHardwareDeviceIdentifier FHardwareDeviceIdentifier::Invalid = {};
const FHardwareDeviceIdentifier FHardwareDeviceIdentifier::DefaultKeyboardAndMouse = {FName(TEXT("DefaultKBM")), FName(TEXT("KBM")), EHardwareDevicePrimaryType::KeyboardAndMouse};
const FHardwareDeviceIdentifier FHardwareDeviceIdentifier::DefaultGamepad = {FName(TEXT("DefaultGamepad")), FName(TEXT("Gamepad")), EHardwareDevicePrimaryType::Gamepad};

namespace
{
	struct FDeviceUse
	{
		FPlatformUserId UserId;
		FInputDeviceId DeviceId;
		FHardwareDeviceIdentifier Hardware;
	};

	// Every use, oldest first; the latest of a user or a device wins.
	TArray<FDeviceUse>& DeviceUses()
	{
		static TArray<FDeviceUse> Uses;
		static const bool bResetRegistered = [] {
			// The static initializer runs on the first call only, so the reset is registered once.
			// Uses has static storage, which lets the lambda name it without a capture.
			StandIn::RegisterWorldReset(TEXT("InputDeviceSubsystem"), 10, [] { Uses.Reset(); });
			return true;
		}();
		(void)bResetRegistered;
		return Uses;
	}

	template <typename PredicateType>
	const FDeviceUse* FindLatest(PredicateType Predicate)
	{
		const TArray<FDeviceUse>& Uses = DeviceUses();
		// Walks from the end so that the newest match is met first: after uses by users A, B, A, a
		// search for A returns index 2. The pointer aims into the array and a later Add may move
		// the elements, so callers copy what they need at once.
		for (int32 Index = Uses.Num() - 1; Index >= 0; --Index)
		{
			if (Predicate(Uses[Index]))
			{
				return &Uses[Index];
			}
		}
		return nullptr;
	}
}

FHardwareDeviceIdentifier UInputDeviceSubsystem::GetMostRecentlyUsedHardwareDevice(const FPlatformUserId InUserId) const
{
	const FDeviceUse* Use = FindLatest([InUserId](const FDeviceUse& Entry) { return Entry.UserId == InUserId; });
	return Use ? Use->Hardware : FHardwareDeviceIdentifier::Invalid;
}

FInputDeviceId UInputDeviceSubsystem::GetMostRecentlyUsedInputDeviceId(const FPlatformUserId InUserId) const
{
	const FDeviceUse* Use = FindLatest([InUserId](const FDeviceUse& Entry) { return Entry.UserId == InUserId; });
	return Use ? Use->DeviceId : INPUTDEVICEID_NONE;
}

FInputDeviceId UInputDeviceSubsystem::GetMostRecentlyUsedInputDeviceId(const FPlatformUserId InUserId, const EHardwareDevicePrimaryType OfType) const
{
	const FDeviceUse* Use = FindLatest([InUserId, OfType](const FDeviceUse& Entry) {
		// Unspecified accepts any hardware, which gives the same answer as the overload without a
		// type.
		return Entry.UserId == InUserId && (OfType == EHardwareDevicePrimaryType::Unspecified || Entry.Hardware.PrimaryDeviceType == OfType);
	});
	return Use ? Use->DeviceId : INPUTDEVICEID_NONE;
}

FHardwareDeviceIdentifier UInputDeviceSubsystem::GetInputDeviceHardwareIdentifier(const FInputDeviceId InputDevice) const
{
	// Matches the device alone: the hardware given with its latest use counts, whichever user that
	// was.
	const FDeviceUse* Use = FindLatest([InputDevice](const FDeviceUse& Entry) { return Entry.DeviceId == InputDevice; });
	return Use ? Use->Hardware : FHardwareDeviceIdentifier::Invalid;
}

void StandIn::UseInputDevice(FPlatformUserId UserId, FInputDeviceId DeviceId, const FHardwareDeviceIdentifier& Hardware)
{
	DeviceUses().Add(FDeviceUse{UserId, DeviceId, Hardware});
}
