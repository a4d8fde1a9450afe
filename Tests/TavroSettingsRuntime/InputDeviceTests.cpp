// Input devices: pad families from names, devices and the platform, the menus' tracker start, the
// devices pre-processor's table, the per-user device and controller maps with disconnects, and the
// glyph family a player is shown.
#include "Engine/Engine.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/InputDeviceSubsystem.h"
#include "Input/ZQGlyphFamily.h"
#include "Input/ZQInputService.h"
#include "OptionalPluginFakes.h"
#include "RuntimeTestFixtures.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/InputDeviceMapperStandIn.h"
#include "StandIn/InputDeviceStandIn.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "StandIn/SlateStandIn.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/ZQInputDeviceTracker.h"
#include "UI/ZQPadFamily.h"

namespace
{
	// An id of -1 makes the engine's invalid device id, which the tests use for "no device given".
	// The same holds for the user ids below.
	FInputDeviceId Device(int32 Id)
	{
		return FInputDeviceId::CreateFromInternalId(Id);
	}

	FPlatformUserId User(int32 Id)
	{
		return FPlatformUserId::CreateFromInternalId(Id);
	}

	// Turns a family into text so that a failed comparison prints a readable name. A value not
	// listed here becomes "other", which matches none of the expected names.
	const TCHAR* FamilyName(ETavroGlyphFamily Family)
	{
		switch (Family)
		{
		case ETavroGlyphFamily::KeyboardMouse:
			return TEXT("KeyboardMouse");
		case ETavroGlyphFamily::Xbox:
			return TEXT("Xbox");
		case ETavroGlyphFamily::PlayStation:
			return TEXT("PlayStation");
		case ETavroGlyphFamily::Nintendo:
			return TEXT("Nintendo");
		case ETavroGlyphFamily::Generic:
			return TEXT("Generic");
		default:
			return TEXT("other");
		}
	}
}

class FZQInputDeviceTest : public FTavroRuntimeTest
{
protected:
	// A started game on a Slate application, so the engine runtime's devices processor is in place.
	FZQInputService& StartWithSlate(int32 NumPlayers = 1)
	{
		// Slate has to exist before the game starts, because the runtime can register its input
		// processor only with a running Slate application.
		FSlateApplication::Create();
		StartGame(NumPlayers);
		FZQRuntime* Runtime = GetEngineRuntime();
		check(Runtime && Runtime->IsStarted());
		FZQInputService& Input = Runtime->GetInputService();
		// Each broadcast is noted as user and kind, for example "2:gamepad" for user 2 with kind
		// 1. The lambda holds the fixture's pointer, so the fixture has to outlive the broadcasts
		// of the service.
		Input.OnUserDeviceChanged.AddLambda([this](int32 PlatformUser, uint8 Kind) { Changes.Add(FString::Printf(TEXT("%d:%s"), PlatformUser, Kind == 1 ? TEXT("gamepad") : TEXT("kbm"))); });
		return Input;
	}

	// Moving the array out also empties it, so a call returns just the broadcasts since the call
	// before. The tests also use it to throw away broadcasts of their own preparation.
	TArray<FString> TakeChanges()
	{
		return MoveTemp(Changes);
	}

	TArray<FString> Changes;
};

TEST_F(FZQInputDeviceTest, FamilyNamesAndControllerNamesGiveTheirPadFamilies)
{
	struct FNameCase
	{
		const TCHAR* Name;
		uint8 Default;
		// The numbers used in these tables are 1 for Xbox, 2 for PlayStation, 3 for Nintendo and 4
		// for generic. 0 means no family, and as a default it ends in 1.
		uint8 Family;
	};
	const FNameCase Names[] = {
		{TEXT("xbox"), 0, 1}, {TEXT("Deck"), 0, 1}, {TEXT("STEAMDECK"), 3, 1}, {TEXT("PS5"), 0, 2}, {TEXT("ps"), 0, 2}, {TEXT("PlayStation"), 0, 2},
		{TEXT("switch"), 0, 3}, {TEXT("Nintendo"), 0, 3}, {TEXT("generic"), 0, 4},
		// No family name: the default, Xbox for none.
		{TEXT("dualshock"), 3, 3}, {TEXT("dualshock"), 0, 1}, {TEXT("auto"), 2, 2}, {TEXT(""), 4, 4}, {TEXT("ps5 "), 0, 1},
	};
	// Case is ignored but the name has to match as a whole: "STEAMDECK" gives 1 even with default
	// 3, while "ps5 " with its trailing space is no family name and falls back to the default.
	for (const FNameCase& Case : Names)
	{
		EXPECT_EQ(ZQGlyphs::ParseFamilyName(true, Case.Name, Case.Default), Case.Family) << TCHAR_TO_UTF8(Case.Name) << " default " << int32(Case.Default);
	}
	// With false as the first argument the result is 0, although both the name and the default
	// would give a family.
	EXPECT_EQ(ZQGlyphs::ParseFamilyName(false, TEXT("ps5"), 3), 0);

	struct FControllerCase
	{
		const TCHAR* Name;
		uint8 Family;
	};
	// Controller names are searched for parts, unlike the family names above. "sony switch
	// adapter" contains words of two families and gives 2, so the PlayStation words have to be
	// tried before the Nintendo ones.
	const FControllerCase Controllers[] = {
		{TEXT("Wireless Controller (DualSense)"), 2}, {TEXT("SONY pad"), 2}, {TEXT("sony switch adapter"), 2}, {TEXT("DualShock 4"), 2},
		{TEXT("Nintendo Switch Pro Controller"), 3}, {TEXT("Joy-Con (L)"), 3}, {TEXT("XInputInterface XboxGamepad"), 1},
		{TEXT("SteamDeck Controller"), 1}, {TEXT("Steam Controller"), 0}, {TEXT("KBM KeyboardAndMouse"), 0}, {TEXT(""), 0},
	};
	for (const FControllerCase& Case : Controllers)
	{
		EXPECT_EQ(ZQGlyphs::FamilyFromControllerName(Case.Name), Case.Family) << TCHAR_TO_UTF8(Case.Name);
	}
	// A name of ten thousand characters is searched like any other.
	EXPECT_EQ(ZQGlyphs::FamilyFromControllerName(FString::ChrN(10000, TEXT('x')) + TEXT("dualsense")), 2);
	EXPECT_EQ(ZQGlyphs::FamilyFromControllerName(FString::ChrN(10000, TEXT('q'))), 0);
}

TEST_F(FZQInputDeviceTest, DevicesOfUnspecifiedTypeAreGamepadsOnlyWhenTheirNamesSaySo)
{
	struct FCase
	{
		FHardwareDeviceIdentifier Hardware;
		bool bGamepad;
		// The family is read from the names alone and does not depend on the gamepad verdict: the
		// touch device is no gamepad yet has family 1, and a typed gamepad with an unknown name
		// has family 0.
		uint8 Family;
	};
	const FCase Cases[] = {
		{{TEXT("XInputInterface"), TEXT("XboxGamepad"), EHardwareDevicePrimaryType::Unspecified}, true, 1},
		{{TEXT("HID"), TEXT("Something"), EHardwareDevicePrimaryType::Unspecified}, false, 0},
		{{TEXT("HID"), TEXT("Something"), EHardwareDevicePrimaryType::Gamepad}, true, 0},
		{{TEXT("GameInput"), TEXT("DualSense"), EHardwareDevicePrimaryType::Gamepad}, true, 2},
		{{TEXT("KBM"), TEXT("KBM"), EHardwareDevicePrimaryType::KeyboardAndMouse}, false, 0},
		// Only the primary type counts, whatever the names say.
		{{TEXT("XInputInterface"), TEXT("XboxGamepad"), EHardwareDevicePrimaryType::Touch}, false, 1},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(ZQGlyphs::IsGamepadDevice(Case.Hardware), Case.bGamepad) << TCHAR_TO_UTF8(*Case.Hardware.ToString());
		EXPECT_EQ(ZQGlyphs::FamilyFromDevice(Case.Hardware), Case.Family) << TCHAR_TO_UTF8(*Case.Hardware.ToString());
	}
}

TEST_F(FZQInputDeviceTest, ThePlatformFamilyComesFromTheDeviceTheUsersLastDevicesTheDeckAndThePlatformName)
{
	StartGame();
	UInputDeviceSubsystem* Devices = GEngine->GetEngineSubsystem<UInputDeviceSubsystem>();
	ASSERT_NE(Devices, nullptr);
	// Without device information: the platform decides.
	struct FPlatformCase
	{
		const TCHAR* Platform;
		// Only "1" is expected to count as a Steam Deck. It wins over the platform name, so PS5
		// with "1" gives 1, while Switch with "0" stays at 3.
		const TCHAR* SteamDeck;
		uint8 Family;
	};
	const FPlatformCase Platforms[] = {
		{TEXT("Windows"), TEXT(""), 1}, {TEXT("PS5"), TEXT(""), 2}, {TEXT("ps4"), TEXT(""), 2}, {TEXT("Switch"), TEXT(""), 3},
		{TEXT("Linux"), TEXT(""), 1}, {TEXT("PS5"), TEXT("1"), 1}, {TEXT("Switch"), TEXT("0"), 3},
	};
	for (const FPlatformCase& Case : Platforms)
	{
		StandIn::SetPlatformName(Case.Platform);
		StandIn::SetEnvironmentVariable(TEXT("SteamDeck"), Case.SteamDeck);
		EXPECT_EQ(ZQGlyphs::GetPlatformPadFamily(User(-1), Device(-1)), Case.Family) << TCHAR_TO_UTF8(Case.Platform) << " SteamDeck=" << TCHAR_TO_UTF8(Case.SteamDeck);
	}
	// Back to plain Windows, so that the platform's answer is 1 in the checks below and can be
	// told from the 2 and 3 that the devices give.
	StandIn::SetPlatformName(TEXT("Windows"));
	StandIn::ClearEnvironmentVariable(TEXT("SteamDeck"));

	// The given device wins over the user's last device, which wins over the platform; user -1 is
	// the primary user (0).
	StandIn::UseInputDevice(User(0), Device(3), FHardwareDeviceIdentifier(TEXT("GameInput"), TEXT("DualSense"), EHardwareDevicePrimaryType::Gamepad));
	// Device 4 is used after device 3 and so becomes the last device of user 0. Asking for device
	// 3 by its id still gives 2, asking with no device gives 3, and user 1, who has used nothing,
	// gets the platform's 1.
	StandIn::UseInputDevice(User(0), Device(4), FHardwareDeviceIdentifier(TEXT("GameInput"), TEXT("SwitchPro"), EHardwareDevicePrimaryType::Gamepad));
	EXPECT_EQ(ZQGlyphs::GetPlatformPadFamily(User(-1), Device(3)), 2);
	EXPECT_EQ(ZQGlyphs::GetPlatformPadFamily(User(-1), Device(-1)), 3);
	EXPECT_EQ(ZQGlyphs::GetPlatformPadFamily(User(1), Device(-1)), 1);
	EXPECT_EQ(ZQGlyphs::FamilyFromDeviceId(Devices, Device(-1)), 0);
	EXPECT_EQ(ZQGlyphs::FamilyFromDeviceId(Devices, Device(3)), 2);
	// An id the engine does not know and a null subsystem both give 0, so a caller can go on to
	// its next source without checking first.
	EXPECT_EQ(ZQGlyphs::FamilyFromDeviceId(Devices, Device(99)), 0);
	EXPECT_EQ(ZQGlyphs::FamilyFromDeviceId(nullptr, Device(3)), 0);
}

TEST_F(FZQInputDeviceTest, TheTrackerStartsOnTheGamepadOnASteamDeckAndEmptied)
{
	struct FCase
	{
		const TCHAR* SteamDeck;
		const TCHAR* GpuBrand;
		// 2 is the gamepad and 1 the start on other machines. Either sign of a Steam Deck is
		// enough: the variable "1" beside an NVIDIA card, or one of the two AMD brand names even
		// when the variable is "0" or empty.
		uint8 Method;
	};
	const FCase Cases[] = {
		{TEXT(""), TEXT("NVIDIA GeForce RTX 4070"), 1},
		{TEXT("1"), TEXT("NVIDIA GeForce RTX 4070"), 2},
		{TEXT("0"), TEXT("AMD Custom APU 0405"), 2},
		{TEXT(""), TEXT("AMD Custom APU 0932"), 2},
	};
	for (const FCase& Case : Cases)
	{
		StandIn::SetEnvironmentVariable(TEXT("SteamDeck"), Case.SteamDeck);
		StandIn::SetPrimaryGPUBrand(Case.GpuBrand);
		FZQInputDeviceTracker Tracker;
		// Leftovers are planted in the tracker before Init, so that the checks below prove it
		// clears them and do not just see fresh members.
		Tracker.TravelSums[5] = 3.0f;
		Tracker.TravelTicks[5] = 12;
		Tracker.AxisArmed.Add(EKeys::Gamepad_LeftX, false);
		Tracker.Init(1);
		EXPECT_EQ(Tracker.Method, Case.Method) << TCHAR_TO_UTF8(Case.GpuBrand);
		EXPECT_EQ(Tracker.TravelSums[5], 0.0f);
		// The cleared tick is -1 and not 0, unlike the travel sum beside it.
		EXPECT_EQ(Tracker.TravelTicks[5], -1);
		EXPECT_EQ(Tracker.AxisArmed.Num(), 0);
	}
}

TEST_F(FZQInputDeviceTest, TheDevicesProcessorRecordsEachUsersDeviceByItsTable)
{
	FZQInputService& Input = StartWithSlate();
	// Device 2 is user 2's gamepad; device 7 belongs to no user.
	StandIn::SetInputDevice(Device(7), FPlatformUserId::CreateFromInternalId(-1));
	struct FCase
	{
		const char* Name;
		TFunction<bool()> Send;
		TArray<FString> Changes;
	};
	const FKey LeftX = EKeys::Gamepad_LeftX;
	// The rows build on each other and cannot be reordered. A stick counts once at 0.6 and then
	// has to rest: after the mouse click, 0.6, -0.4 and 0.6 again change nothing, since swinging
	// through the centre is no rest. 0.3 counts as rest, so the following -0.5 is a new use. The
	// other stick keeps a state of its own and counts at once.
	const FCase Cases[] = {
		{"face button", [] { return StandIn::SendGamepadKeyDown(Device(2), EKeys::Gamepad_FaceButton_Bottom); }, {TEXT("2:gamepad")}},
		{"same pad again", [] { return StandIn::SendGamepadKeyDown(Device(2), EKeys::Gamepad_FaceButton_Right); }, {}},
		{"keyboard", [] { return StandIn::SendKeyDown(EKeys::A); }, {TEXT("0:kbm")}},
		{"stick direction key", [] { return StandIn::SendGamepadKeyDown(Device(0), EKeys::Gamepad_LeftStick_Up); }, {}},
		{"trigger key", [] { return StandIn::SendGamepadKeyDown(Device(0), EKeys::Gamepad_RightTrigger); }, {}},
		{"repeat", [] { return StandIn::SendGamepadKeyDown(Device(0), EKeys::Gamepad_FaceButton_Top, true); }, {}},
		{"shift alone", [] { return StandIn::SendGamepadKeyDown(Device(0), EKeys::LeftShift); }, {}},
		{"stick at 0.6", [LeftX] { return StandIn::SendAnalog(Device(0), LeftX, 0.6f); }, {TEXT("0:gamepad")}},
		{"mouse button", [] { return StandIn::SendMouseButtonDown(EKeys::LeftMouseButton); }, {TEXT("0:kbm")}},
		{"stick held at 0.6", [LeftX] { return StandIn::SendAnalog(Device(0), LeftX, 0.6f); }, {}},
		{"stick swung to 0.4", [LeftX] { return StandIn::SendAnalog(Device(0), LeftX, -0.4f); }, {}},
		{"stick back to 0.6", [LeftX] { return StandIn::SendAnalog(Device(0), LeftX, 0.6f); }, {}},
		{"stick rests at 0.3", [LeftX] { return StandIn::SendAnalog(Device(0), LeftX, 0.3f); }, {}},
		{"stick at -0.5 after resting", [LeftX] { return StandIn::SendAnalog(Device(0), LeftX, -0.5f); }, {TEXT("0:gamepad")}},
		{"wheel", [] { return StandIn::SendMouseWheel(1.0f); }, {TEXT("0:kbm")}},
		{"other stick of the pad", [] { return StandIn::SendAnalog(Device(0), EKeys::Gamepad_RightY, 0.9f); }, {TEXT("0:gamepad")}},
		{"double click", [] { return StandIn::SendMouseDoubleClick(EKeys::LeftMouseButton); }, {TEXT("0:kbm")}},
		{"a pad of no user", [] { return StandIn::SendGamepadKeyDown(Device(7), EKeys::Gamepad_FaceButton_Bottom); }, {}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The return value of the sent event is left unread; what matters here is which broadcasts
		// it caused.
		Case.Send();
		EXPECT_EQ(TakeChanges(), Case.Changes);
	}
	// 9 is neither keyboard (0) nor gamepad (1), so a kind that was not written would be noticed.
	uint8 Kind = 9;
	ASSERT_TRUE(Input.FindUserDevice(2, Kind));
	EXPECT_EQ(Kind, 1);
	EXPECT_EQ(Input.GetControllerIndex(2), 2);
	// User 0 ended on the pad, then double-clicked the mouse. The controller index is still 0,
	// because keyboard and mouse use leaves the last controller in place.
	EXPECT_EQ(Input.GetControllerIndex(0), 0);
	// User 5 has used nothing, so there is no kind to find and the controller index is -1.
	EXPECT_FALSE(Input.FindUserDevice(5, Kind));
	EXPECT_EQ(Input.GetControllerIndex(5), -1);
}

TEST_F(FZQInputDeviceTest, OnlyAMouseMoveBeyondTheThresholdSwitchesToKeyboardAndMouse)
{
	FZQInputService& Input = StartWithSlate();
	// The user has to be on the gamepad before a mouse move can show a change, since a repeated
	// kind is not broadcast. Taking the changes then discards the broadcast of this preparation.
	Input.SetUserDevice(0, 1, 0);
	TakeChanges();
	// Gives the cursor a known position to measure from. This move may switch the user to the
	// mouse, so the gamepad is set again afterwards.
	StandIn::SendMouseMove(FVector2D(100.0, 100.0));
	TakeChanges();
	Input.SetUserDevice(0, 1, 0);
	TakeChanges();
	// Both axes move by 0.00005, which is below the threshold, so the user stays on the gamepad.
	StandIn::SendMouseMove(FVector2D(100.00005, 100.00005));
	EXPECT_EQ(TakeChanges(), TArray<FString>());
	// From 100.00005 to 100.001 is a step of 0.00095 on the x axis alone, and that is enough to
	// switch.
	StandIn::SendMouseMove(FVector2D(100.001, 100.00005));
	EXPECT_EQ(TakeChanges(), TArray<FString>({TEXT("0:kbm")}));
}

TEST_F(FZQInputDeviceTest, AnotherPadOfTheSameUserBroadcastsAgainAndADisconnectForgetsOnlyTheController)
{
	FZQInputService& Input = StartWithSlate();
	// Both pads are mapped to user 1, so that a change of pad can be seen apart from a change of
	// user or of kind.
	StandIn::SetInputDevice(Device(4), User(1));
	StandIn::SetInputDevice(Device(5), User(1));
	struct FCase
	{
		const char* Name;
		TFunction<void()> Do;
		TArray<FString> Changes;
		// The controller expected after the step, -1 for none. It is kept apart from the kind:
		// when pad 5 is disconnected the controller becomes -1 but the kind stays 1.
		int32 Controller;
		int32 Kind;
	};
	// The steps run in order on one state. Losing pad 4 changes nothing because pad 5 is in use by
	// then. Reconnecting pad 5 records nothing until a button is pressed, and that press
	// broadcasts although the kind was already gamepad, because the controller goes from -1 to 5.
	const FCase Cases[] = {
		{"first pad", [] { StandIn::SendGamepadKeyDown(Device(4), EKeys::Gamepad_FaceButton_Left); }, {TEXT("1:gamepad")}, 4, 1},
		{"same pad", [] { StandIn::SendGamepadKeyDown(Device(4), EKeys::Gamepad_FaceButton_Left); }, {}, 4, 1},
		{"second pad", [] { StandIn::SendGamepadKeyDown(Device(5), EKeys::Gamepad_FaceButton_Left); }, {TEXT("1:gamepad")}, 5, 1},
		{"the first pad goes", [] { StandIn::DisconnectInputDevice(Device(4)); }, {}, 5, 1},
		{"the pad in use goes", [] { StandIn::DisconnectInputDevice(Device(5)); }, {}, -1, 1},
		{"it comes back", [] { StandIn::ConnectInputDevice(Device(5), User(1)); }, {}, -1, 1},
		{"and is used", [] { StandIn::SendGamepadKeyDown(Device(5), EKeys::Gamepad_DPad_Up); }, {TEXT("1:gamepad")}, 5, 1},
		// A keyboard use records no controller and keeps the last one.
		{"keyboard of no device", [&Input] { Input.SetUserDevice(1, 0, -1); }, {TEXT("1:kbm")}, 5, 0},
		{"a gamepad use with no device id", [&Input] { Input.SetUserDevice(1, 1, -1); }, {TEXT("1:gamepad")}, 5, 1},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Case.Do();
		EXPECT_EQ(TakeChanges(), Case.Changes);
		EXPECT_EQ(Input.GetControllerIndex(1), Case.Controller);
		uint8 Kind = 9;
		EXPECT_TRUE(Input.FindUserDevice(1, Kind));
		EXPECT_EQ(int32(Kind), Case.Kind);
	}
}

TEST_F(FZQInputDeviceTest, AUserWithNothingRecordedReadsTheEnginesLastHardware)
{
	FZQInputService& Input = StartWithSlate();
	struct FCase
	{
		FHardwareDeviceIdentifier Hardware;
		bool bFound;
		uint8 Kind;
	};
	const FCase Cases[] = {
		{FHardwareDeviceIdentifier(TEXT("KBM"), TEXT("KBM"), EHardwareDevicePrimaryType::KeyboardAndMouse), true, 0},
		{FHardwareDeviceIdentifier(TEXT("XInputInterface"), TEXT("XboxGamepad"), EHardwareDevicePrimaryType::Unspecified), true, 1},
		{FHardwareDeviceIdentifier(TEXT("Wheel"), TEXT("Racing"), EHardwareDevicePrimaryType::RacingWheel), false, 9},
	};
	// Each case takes a user of its own, 10, 11 and 12, so none can be answered from the hardware
	// of the case before.
	int32 PlatformUser = 10;
	for (const FCase& Case : Cases)
	{
		// Tells only the engine about the hardware and sends no input event, so the service has no
		// record of this user and has to ask the engine.
		StandIn::UseInputDevice(User(PlatformUser), Device(PlatformUser), Case.Hardware);
		uint8 Kind = 9;
		EXPECT_EQ(Input.FindUserDevice(PlatformUser, Kind), Case.bFound) << TCHAR_TO_UTF8(*Case.Hardware.ToString());
		// The racing wheel is neither kind: the call returns false and leaves the 9 in place, so
		// callers must not read the kind after a false result.
		EXPECT_EQ(Kind, Case.Kind) << TCHAR_TO_UTF8(*Case.Hardware.ToString());
		++PlatformUser;
	}
}

TEST_F(FZQInputDeviceTest, TheGlyphFamilyFollowsCommonInputTheRecordedDeviceTheSettingAndThePlatform)
{
	const char* const Recipe = "page input \"Input\" {\n"
							   "  choice glyphs \"Glyphs\" {\n    bind driver input.glyphs\n    default auto\n"
							   "    options {\n      auto \"Auto\"\n      playstation \"PlayStation\"\n      nintendo \"Nintendo\"\n    }\n  }\n"
							   "}\n";
	struct FCase
	{
		const char* Name;
		bool bCommonInput;
		// 0 is mouse, 1 gamepad and 2 touch. Touch decides nothing, so the recorded device is
		// asked next, and with a gamepad recorded the setting "nintendo" gives the family.
		int32 CommonInputType; // -1: left as it starts
		bool bFollowCommonInput;
		int32 RecordedKind; // -1: nothing recorded
		const char* Glyphs;
		const TCHAR* Platform;
		const TCHAR* Family;
	};
	const FCase Cases[] = {
		{"nothing recorded", false, -1, true, -1, "auto", TEXT("Windows"), TEXT("KeyboardMouse")},
		{"a pad on Windows", false, -1, true, 1, "auto", TEXT("Windows"), TEXT("Xbox")},
		{"a pad on a PS5", false, -1, true, 1, "auto", TEXT("PS5"), TEXT("PlayStation")},
		{"a pad on a Switch", false, -1, true, 1, "auto", TEXT("Switch"), TEXT("Nintendo")},
		{"the setting wins over the platform", false, -1, true, 1, "playstation", TEXT("Switch"), TEXT("PlayStation")},
		{"keyboard with a setting", false, -1, true, 0, "nintendo", TEXT("Windows"), TEXT("KeyboardMouse")},
		{"CommonInput says gamepad", true, 1, true, 0, "auto", TEXT("Windows"), TEXT("Xbox")},
		{"CommonInput says mouse", true, 0, true, 1, "auto", TEXT("Windows"), TEXT("KeyboardMouse")},
		{"CommonInput says touch: the device decides", true, 2, true, 1, "nintendo", TEXT("Windows"), TEXT("Nintendo")},
		{"CommonInput not followed", true, 1, false, 0, "auto", TEXT("Windows"), TEXT("KeyboardMouse")},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		StandIn::ResetWorld();
		if (Case.bCommonInput)
		{
			// Registered before the game starts, because a local player's subsystems are created
			// together with the player and the fake one is fetched from the player below.
			StandIn::RegisterOptionalPlugin(StandIn::EOptionalPlugin::CommonInput);
		}
		StandIn::SetPlatformName(Case.Platform);
		// This changes the class defaults, which outlast the game started here, so the end of the
		// loop body sets the flag back to true.
		GetMutableDefault<UTavroSettingsProjectSettings>()->bFollowCommonInputDevice = Case.bFollowCommonInput;
		StartGame();
		FZQRuntime* Runtime = GetEngineRuntime();
		ASSERT_TRUE(UseRecipe(*Runtime, Recipe));
		// The setting names a family for gamepads only. In the row with a recorded keyboard,
		// "nintendo" is set and the keyboard family is still expected.
		Runtime->SetSettingValue(TEXT("input.glyphs"), zq::Value::FromString(Case.Glyphs), true, nullptr);
		ULocalPlayer* Player = GetLocalPlayer(0);
		// With -1 the service is left without a record, which is a different case from a recorded
		// keyboard (0), even though both end at the keyboard family here.
		if (Case.RecordedKind >= 0)
		{
			Runtime->GetInputService().SetUserDevice(Player->GetPlatformUserId().GetInternalId(), uint8(Case.RecordedKind), 0);
		}
		if (Case.CommonInputType >= 0)
		{
			UClass* Class = StandIn::FindOptionalPluginClass(TEXT("/Script/CommonInput.CommonInputSubsystem"));
			UFakeCommonInputSubsystem* CommonInput = Cast<UFakeCommonInputSubsystem>(Player->GetSubsystemBase(Class));
			ASSERT_NE(CommonInput, nullptr);
			CommonInput->SetCurrentInputType(ECommonInputType(Case.CommonInputType));
		}
		EXPECT_EQ(FString(FamilyName(ZQInput::ResolveGlyphFamily(Player))), FString(Case.Family));
		EXPECT_EQ(FString(FamilyName(UTavroSettingsPlayerSubsystem::Get(Player)->GetGlyphFamily())), FString(Case.Family));
		// Starts as true, so that a false below has to come from the call.
		bool bDecided = true;
		// The project's flag plays no part in this call: in the row that does not follow
		// CommonInput it still reports a decided gamepad. The flag takes effect in
		// ResolveGlyphFamily, which gives the keyboard family for that row.
		EXPECT_EQ(ZQInput::GetCommonInputIsGamepad(Player, bDecided), Case.CommonInputType == 1);
		EXPECT_EQ(bDecided, Case.bCommonInput && Case.CommonInputType >= 0 && Case.CommonInputType < 2);
		StopGame();
		GetMutableDefault<UTavroSettingsProjectSettings>()->bFollowCommonInputDevice = true;
	}
}

TEST_F(FZQInputDeviceTest, ANullPlayerReadsTheRuntimesGamepadFactAndGoneEnginePiecesFallThrough)
{
	// No runtime: nothing decides.
	EXPECT_EQ(ZQInput::ResolveGlyphFamily(nullptr), ETavroGlyphFamily::KeyboardMouse);
	bool bDecided = true;
	EXPECT_FALSE(ZQInput::GetCommonInputIsGamepad(nullptr, bDecided));
	EXPECT_FALSE(bDecided);

	StartGame();
	FZQRuntime* Runtime = GetEngineRuntime();
	// A null player has no device of its own, so the input.gamepad fact decides: the keyboard
	// family before it is set, a pad family after.
	EXPECT_EQ(ZQInput::ResolveGlyphFamily(nullptr), ETavroGlyphFamily::KeyboardMouse);
	Runtime->SetFactValue(TEXT("input.gamepad"), zq::Value::FromBool(true));
	// The family is Xbox because the setting is still "auto" and the platform's pad family is
	// used.
	EXPECT_EQ(ZQInput::ResolveGlyphFamily(nullptr), ETavroGlyphFamily::Xbox);
	EXPECT_EQ(Runtime->GetInputService().GetGlyphFamilySetting(nullptr), TEXT("auto"));
	// The shipped catalog's setting comes before the fact, and its "auto" is a value of its own.
	Runtime->SetFactValue(TEXT("input.glyphs"), zq::Value::FromString("ps5"));
	EXPECT_EQ(Runtime->GetInputService().GetGlyphFamilySetting(nullptr), TEXT("auto"));
	// Once the setting itself has a family it is used, and the answer turns from Xbox to
	// PlayStation while the gamepad fact stays as it was.
	Runtime->SetSettingValue(TEXT("input.glyphs"), zq::Value::FromString("playstation"), true, nullptr);
	EXPECT_EQ(Runtime->GetInputService().GetGlyphFamilySetting(nullptr), TEXT("playstation"));
	EXPECT_EQ(ZQInput::ResolveGlyphFamily(nullptr), ETavroGlyphFamily::PlayStation);
}
