// The input scope a gamepad's events carry through the Slate application, and the per-device
// registry of the pair that scope holds.

#include "EngineGameTest.h"
#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/SlateApplication.h"
#include "GenericPlatform/GenericApplicationMessageHandler.h"
#include "StandIn/InputDeviceScopeStandIn.h"
#include "StandIn/SlateStandIn.h"
#include "SlateTestText.h"


namespace
{
	// Writes the pair as name|hardware, or "none" for a null scope. DescribeEntry uses the same
	// form, so the table can state scopes and registry entries alike.
	FString DescribeScope(const FInputDeviceScope* Scope)
	{
		return Scope ? Scope->InputDeviceName.ToString() + TEXT("|") + Scope->HardwareDeviceIdentifier : FString(TEXT("none"));
	}

	FString DescribeEntry(FInputDeviceId DeviceId)
	{
		const TOptional<StandIn::FInputDeviceScopeEntry> Entry = StandIn::FindInputDeviceScope(DeviceId);
		return Entry ? Entry->InputDeviceName.ToString() + TEXT("|") + Entry->HardwareDeviceIdentifier : FString(TEXT("none"));
	}

	// Notes the scope that is current when each key or analog event reaches the pre-processors.
	class FScopeRecorder : public IInputProcessor
	{
	public:
		void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override {}
		bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent&) override { return Record(); }
		bool HandleKeyUpEvent(FSlateApplication&, const FKeyEvent&) override { return Record(); }
		bool HandleAnalogInputEvent(FSlateApplication&, const FAnalogInputEvent&) override { return Record(); }
		const TCHAR* GetDebugName() const override { return TEXT("ScopeRecorder"); }

		TArray<FString> Seen;

	private:
		bool Record()
		{
			// Turned into text at once, because the scope may end with the event and a stored
			// pointer would then dangle.
			Seen.Add(DescribeScope(FInputDeviceScope::GetCurrent()));
			// Returning false leaves the event unhandled, so recording does not stop it from
			// travelling on.
			return false;
		}
	};
}

class FSlateInputDeviceScopeTest : public FEngineGameTest
{
};

TEST_F(FSlateInputDeviceScopeTest, AGamepadsEventsCarryTheScopeOfTheirDeviceAndTheRegistryLearnsThePlatformsScope)
{
	FSlateApplication::Create();
	StartGame(1);
	const TSharedRef<FScopeRecorder> Recorder = MakeShared<FScopeRecorder>();
	ASSERT_TRUE(FSlateApplication::Get().RegisterInputPreProcessor(Recorder));

	const FInputDeviceId Pad = FInputDeviceId::CreateFromInternalId(0);
	// A second device, used to show that a pair registered for one id is not applied to events of
	// another.
	const FInputDeviceId OtherPad = FInputDeviceId::CreateFromInternalId(1);
	struct FCase
	{
		const TCHAR* What;
		// The pair registered beforehand, for Pad or OtherPad; none when the name is empty.
		FInputDeviceId RegisteredFor;
		const TCHAR* RegisteredName;
		// The scope the platform sets around the event; none when the name is empty.
		const TCHAR* PlatformName;
		TFunction<bool()> Send;
		const TCHAR* Seen;
		const TCHAR* RegistryAfter;
	};
	// Without a platform scope, a pad event carries the pair registered for its own device, or
	// none. With one, the platform's pair is seen even if another was registered, and it ends up
	// in the registry: XInputInterface registered and DualSense around the event gives DualSense
	// in both columns. A key sent from the keyboard carries no scope and leaves the pad's entry
	// alone.
	const FCase Cases[] = {
		{TEXT("a pad button of an unknown device"), Pad, TEXT(""), TEXT(""),
			[Pad] { return StandIn::SendGamepadKeyDown(Pad, FKey(TEXT("Gamepad_FaceButton_Bottom"))); }, TEXT("none"), TEXT("none")},
		{TEXT("a pad button of a registered device"), Pad, TEXT("XInputInterface"), TEXT(""),
			[Pad] { return StandIn::SendGamepadKeyDown(Pad, FKey(TEXT("Gamepad_FaceButton_Bottom"))); }, TEXT("XInputInterface|XInputController"),
			TEXT("XInputInterface|XInputController")},
		{TEXT("its release"), Pad, TEXT("XInputInterface"), TEXT(""), [Pad] { return StandIn::SendGamepadKeyUp(Pad, FKey(TEXT("Gamepad_FaceButton_Bottom"))); },
			TEXT("XInputInterface|XInputController"), TEXT("XInputInterface|XInputController")},
		{TEXT("a stick of a registered device"), Pad, TEXT("XInputInterface"), TEXT(""),
			[Pad] { return StandIn::SendAnalog(Pad, FKey(TEXT("Gamepad_LeftX")), 0.5f); }, TEXT("XInputInterface|XInputController"),
			TEXT("XInputInterface|XInputController")},
		{TEXT("another device's pair does not apply"), OtherPad, TEXT("XInputInterface"), TEXT(""),
			[Pad] { return StandIn::SendGamepadKeyDown(Pad, FKey(TEXT("Gamepad_DPad_Up"))); }, TEXT("none"), TEXT("none")},
		{TEXT("the keyboard has no gamepad scope"), Pad, TEXT("XInputInterface"), TEXT(""), [] { return StandIn::SendKeyDown(FKey(TEXT("P"))); },
			TEXT("none"), TEXT("XInputInterface|XInputController")},
		{TEXT("a pad button inside the platform's scope"), Pad, TEXT(""), TEXT("DualSense"),
			[Pad] { return StandIn::SendGamepadKeyDown(Pad, FKey(TEXT("Gamepad_FaceButton_Right"))); }, TEXT("DualSense|PS5Controller"),
			TEXT("DualSense|PS5Controller")},
		{TEXT("the platform's scope replaces a registered pair"), Pad, TEXT("XInputInterface"), TEXT("DualSense"),
			[Pad] { return StandIn::SendAnalog(Pad, FKey(TEXT("Gamepad_RightTrigger")), 1.0f); }, TEXT("DualSense|PS5Controller"),
			TEXT("DualSense|PS5Controller")},
	};
	for (const FCase& Case : Cases)
	{
		// Both entries are cleared because an earlier case may have registered a pair or had one
		// learned from its platform scope.
		StandIn::ClearInputDeviceScope(Pad);
		StandIn::ClearInputDeviceScope(OtherPad);
		// Tests the first character, which is the terminator for an empty name.
		if (*Case.RegisteredName)
		{
			StandIn::SetInputDeviceScope(Case.RegisteredFor, Case.RegisteredName, TEXT("XInputController"));
		}
		Recorder->Seen.Reset();
		{
			// An optional, so that a scope exists only in the cases that name one. It ends with
			// this block, and the check for no current scope after the block depends on that.
			TOptional<FInputDeviceScope> PlatformScope;
			if (*Case.PlatformName)
			{
				PlatformScope.Emplace(nullptr, FName(Case.PlatformName), 7, FString(TEXT("PS5Controller")));
			}
			Case.Send();
			// Checked while the platform's scope is still alive: whatever scope the event itself
			// opened must be gone, with the platform's current again, or none if there was none.
			EXPECT_EQ(FInputDeviceScope::GetCurrent(), PlatformScope.GetPtrOrNull()) << Ascii(Case.What);
		}
		// Joining everything recorded also catches an event that reached the recorder twice, as
		// the text would then hold two entries.
		EXPECT_FSTREQ(FString::Join(Recorder->Seen, TEXT(" | ")), Case.Seen) << Ascii(Case.What);
		// Always reads the entry of Pad, even when the pair was registered for OtherPad, which is
		// why that case expects none.
		EXPECT_FSTREQ(DescribeEntry(Pad), Case.RegistryAfter) << Ascii(Case.What);
		EXPECT_EQ(FInputDeviceScope::GetCurrent(), nullptr) << Ascii(Case.What);
	}
}
