// Input devices: the platform mapper's users per device and its connection event, and the
// input-device subsystem's most recently used hardware per user.

#include "Engine/Engine.h"
#include "EngineTestHarness.h"
#include "GameFramework/InputDeviceSubsystem.h"
#include "GenericPlatform/IInputDeviceMapper.h"
#include "StandIn/EngineStandIn.h"
#include "StandIn/InputDeviceMapperStandIn.h"
#include "StandIn/InputDeviceStandIn.h"

namespace
{
	FInputDeviceId Device(int32 Id)
	{
		return FInputDeviceId::CreateFromInternalId(Id);
	}

	FPlatformUserId User(int32 Id)
	{
		return FPlatformUserId::CreateFromInternalId(Id);
	}

	// The first two names are the parts that ToString joins with "::", so this one reads
	// "GameInput::DualSense" at the end of the subsystem test. The third field is what a query by
	// primary type filters on.
	const FHardwareDeviceIdentifier DualSense = {FName(TEXT("GameInput")), FName(TEXT("DualSense")), EHardwareDevicePrimaryType::Gamepad};
	const FHardwareDeviceIdentifier XboxPad = {FName(TEXT("XInputInterface")), FName(TEXT("XboxGamepad")), EHardwareDevicePrimaryType::Gamepad};
}

class FInputDeviceTest : public FEngineTest
{
};

// Checks two rules together: a device belongs to the user of the same number, and an explicit
// placement overrides that. Device 5 is the only one placed by hand, so the other rows show the
// default.
TEST_F(FInputDeviceTest, DevicesBelongToTheirUsersOneToOneUnlessPlaced)
{
	IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
	// Has to come before the queries. It gives user 0 a second device and at the same time takes
	// user 5's only one away, and both effects are checked below.
	StandIn::SetInputDevice(Device(5), User(0));
	struct FCase
	{
		int32 DeviceId;
		int32 UserId;
		EInputDeviceConnectionState State;
	};
	// Device 3 is never mentioned to the mapper before this, yet it counts as connected and
	// belongs to user 3. INDEX_NONE maps to no user and is Invalid, not Disconnected.
	const FCase Cases[] = {
		{0, 0, EInputDeviceConnectionState::Connected},
		{3, 3, EInputDeviceConnectionState::Connected},
		{5, 0, EInputDeviceConnectionState::Connected},
		{INDEX_NONE, INDEX_NONE, EInputDeviceConnectionState::Invalid},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.DeviceId);
		EXPECT_EQ(Mapper.GetUserForInputDevice(Device(Case.DeviceId)), User(Case.UserId));
		EXPECT_EQ(Mapper.GetInputDeviceConnectionState(Device(Case.DeviceId)), Case.State);
	}
	TArray<FInputDeviceId> Devices;
	EXPECT_EQ(Mapper.GetAllInputDevicesForUser(User(0), Devices), 2);
	// Device 0 comes by the default rule and device 5 by placement. The comparison covers the
	// order too, so the lower id must come first.
	EXPECT_EQ(Devices, TArray<FInputDeviceId>({Device(0), Device(5)}));
	// User 5 lost its own device to user 0.
	EXPECT_EQ(Mapper.GetAllInputDevicesForUser(User(5), Devices), 0);
	EXPECT_EQ(Mapper.GetPrimaryInputDeviceForUser(User(5)), INPUTDEVICEID_NONE);
	EXPECT_EQ(Mapper.GetPrimaryPlatformUser(), User(0));

	// The reset forgets the placement, so device 5 goes back to user 5. Mapper was taken before
	// the reset and is used after it, so the reset must not replace the mapper object.
	StandIn::ResetWorld();
	EXPECT_EQ(Mapper.GetUserForInputDevice(Device(5)), User(5));
}

TEST_F(FInputDeviceTest, ConnectionChangesRaiseTheMappersEvent)
{
	TArray<FString> Events;
	// The listener writes to the local Events array by reference, so it must not be called once
	// this test has returned. The reset further down removes it while the array still exists.
	IPlatformInputDeviceMapper::Get().GetOnInputDeviceConnectionChange().AddLambda([&Events](EInputDeviceConnectionState State, FPlatformUserId UserId, FInputDeviceId DeviceId) {
		// Any state other than Connected is written as "disconnected", so the text alone does not
		// tell Disconnected from Invalid.
		Events.Add(FString::Printf(TEXT("%s user %d device %d"), State == EInputDeviceConnectionState::Connected ? TEXT("connected") : TEXT("disconnected"), UserId.GetInternalId(), DeviceId.GetId()));
	});
	StandIn::ConnectInputDevice(Device(4), User(1));
	// Only the device is passed here, yet the event must still name user 1. The owner given on
	// connection therefore has to be known until the event has been raised.
	StandIn::DisconnectInputDevice(Device(4));
	EXPECT_EQ(Events, TArray<FString>({TEXT("connected user 1 device 4"), TEXT("disconnected user 1 device 4")}));
	EXPECT_EQ(IPlatformInputDeviceMapper::Get().GetInputDeviceConnectionState(Device(4)), EInputDeviceConnectionState::Disconnected);

	// The world's reset drops the listeners with the devices.
	StandIn::ResetWorld();
	// A listener that survived the reset would append a third line here; the count staying at 2
	// shows that it is gone.
	StandIn::DisconnectInputDevice(Device(4));
	EXPECT_EQ(Events.Num(), 2);
}

TEST_F(FInputDeviceTest, TheSubsystemReportsTheLatestUseOfEachUserAndDevice)
{
	// The engine does not exist until StartEngine, so the subsystem can only be fetched after that
	// call.
	EXPECT_EQ(GEngine, nullptr);
	StandIn::StartEngine();
	const UInputDeviceSubsystem* Subsystem = GEngine->GetEngineSubsystem<UInputDeviceSubsystem>();
	ASSERT_NE(Subsystem, nullptr);
	// A user who has used nothing yet gets an invalid identifier and INPUTDEVICEID_NONE, not the
	// device that belongs to them by default.
	EXPECT_FALSE(Subsystem->GetMostRecentlyUsedHardwareDevice(User(0)).IsValid());
	EXPECT_EQ(Subsystem->GetMostRecentlyUsedInputDeviceId(User(0)), INPUTDEVICEID_NONE);

	// The order of these three calls decides the results. User 0 goes from the gamepad to the
	// keyboard, so the latest device overall is 0 while the latest gamepad is still 1. User 1's
	// call in between must disturb neither.
	StandIn::UseInputDevice(User(0), Device(1), DualSense);
	StandIn::UseInputDevice(User(1), Device(2), XboxPad);
	StandIn::UseInputDevice(User(0), Device(0), FHardwareDeviceIdentifier::DefaultKeyboardAndMouse);

	EXPECT_EQ(Subsystem->GetMostRecentlyUsedHardwareDevice(User(0)), FHardwareDeviceIdentifier::DefaultKeyboardAndMouse);
	EXPECT_EQ(Subsystem->GetMostRecentlyUsedInputDeviceId(User(0)), Device(0));
	// Unspecified means no filter: user 0 gets device 0, the last one used. User 1 has used only a
	// gamepad, so asking for a keyboard finds nothing, and user 2 has no history at all.
	const struct
	{
		int32 UserId;
		EHardwareDevicePrimaryType OfType;
		FInputDeviceId Expected;
	} OfTypeCases[] = {
		{0, EHardwareDevicePrimaryType::Gamepad, Device(1)},
		{0, EHardwareDevicePrimaryType::KeyboardAndMouse, Device(0)},
		{0, EHardwareDevicePrimaryType::Unspecified, Device(0)},
		{1, EHardwareDevicePrimaryType::KeyboardAndMouse, INPUTDEVICEID_NONE},
		{1, EHardwareDevicePrimaryType::Unspecified, Device(2)},
		{2, EHardwareDevicePrimaryType::Unspecified, INPUTDEVICEID_NONE},
	};
	for (const auto& Case : OfTypeCases)
	{
		EXPECT_EQ(Subsystem->GetMostRecentlyUsedInputDeviceId(User(Case.UserId), Case.OfType), Case.Expected) << "user " << Case.UserId << " type " << int32(Case.OfType);
	}
	// This lookup goes by device and not by user, so device 1 still resolves to its hardware after
	// user 0 has moved on to the keyboard. Device 9 was never used and gives an invalid
	// identifier.
	EXPECT_EQ(Subsystem->GetInputDeviceHardwareIdentifier(Device(2)), XboxPad);
	EXPECT_FSTREQ(Subsystem->GetInputDeviceHardwareIdentifier(Device(1)).ToString(), TEXT("GameInput::DualSense"));
	EXPECT_FALSE(Subsystem->GetInputDeviceHardwareIdentifier(Device(9)).IsValid());
}
