// The legacy player input: key state from the viewport's events and the per-key axis configuration.
#include "GameFramework/PlayerInput.h"

#include "GameFramework/PlayerController.h"
#include "HAL/IConsoleManager.h"
#include "InputKeyEventArgs.h"

namespace
{
	TAutoConsoleVariable<int32> CVarGlobalAxisConfigMode(TEXT("input.GlobalAxisConfigMode"), 0,
		TEXT("How the player input applies the axis configuration of the input settings."),
		ECVF_Default);

	// The one-dimensional axes a two-dimensional key is made of.
	struct FPairedAxes
	{
		// References suffice because they are bound to the static members of EKeys, which outlive
		// the table.
		const FKey& Key;
		const FKey& X;
		const FKey& Y;
	};
}

// The event names its source either by controller id, as here, or by input device. The member not
// given keeps its default.
FInputKeyEventArgs::FInputKeyEventArgs(FViewport* InViewport, int32 InControllerId, FKey InKey, EInputEvent InEvent)
	: Viewport(InViewport), ControllerId(InControllerId), Key(InKey), Event(InEvent)
{
}

FInputKeyEventArgs::FInputKeyEventArgs(FViewport* InViewport, FInputDeviceId InInputDevice, FKey InKey, EInputEvent InEvent)
	: Viewport(InViewport), InputDevice(InInputDevice), Key(InKey), Event(InEvent)
{
}

FInputKeyEventArgs::FInputKeyEventArgs(FViewport* InViewport, int32 InControllerId, FKey InKey, EInputEvent InEvent, float InAmountDepressed, bool bInIsTouchEvent)
	: Viewport(InViewport), ControllerId(InControllerId), Key(InKey), Event(InEvent), AmountDepressed(InAmountDepressed), bIsTouchEvent(bInIsTouchEvent)
{
}

FInputKeyEventArgs::FInputKeyEventArgs(FViewport* InViewport, FInputDeviceId InInputDevice, FKey InKey, EInputEvent InEvent, float InAmountDepressed, bool bInIsTouchEvent)
	: Viewport(InViewport), InputDevice(InInputDevice), Key(InKey), Event(InEvent), AmountDepressed(InAmountDepressed), bIsTouchEvent(bInIsTouchEvent)
{
}

// Returns the first entry for the key. If there is none, the output is left as the caller set it,
// so check the result before using it.
bool UPlayerInput::GetAxisProperties(const FKey AxisKey, FInputAxisProperties& OutAxisProperties)
{
	for (const FInputAxisConfigEntry& Entry : AxisConfig)
	{
		if (Entry.AxisKeyName == AxisKey.GetFName())
		{
			OutAxisProperties = Entry.AxisProperties;
			return true;
		}
	}
	return false;
}

void UPlayerInput::SetAxisProperties(const FKey AxisKey, const FInputAxisProperties& InAxisProperties)
{
	for (FInputAxisConfigEntry& Entry : AxisConfig)
	{
		// Updates each entry with this name but adds none: a key without an entry stays
		// unconfigured and the call has no effect.
		if (Entry.AxisKeyName == AxisKey.GetFName())
		{
			Entry.AxisProperties = InAxisProperties;
		}
	}
}

bool UPlayerInput::InputKey(const FInputKeyEventArgs& Params)
{
	if (!Params.Key.IsValid())
	{
		return false;
	}
	switch (Params.Event)
	{
	case IE_Pressed:
	case IE_Repeat:
	// A double click arrives in place of the second press, so it has to mark the key as down too.
	// Without it the key would read as up until a repeat or another press.
	case IE_DoubleClick:
		PressedKeys.Add(Params.Key);
		break;
	case IE_Released:
		PressedKeys.Remove(Params.Key);
		break;
	case IE_Axis:
		if (Params.AmountDepressed == 0.0f)
		{
			// Zero is stored as absence, so GetKeyValue falls back to the pressed state for a key
			// at rest. A nonzero value stays until the next axis event or a flush.
			AxisValues.Remove(Params.Key);
		}
		else
		{
			AxisValues.Add(Params.Key, Params.AmountDepressed);
		}
		break;
	default:
		break;
	}
	// Any valid key counts as handled, even for an event type that changed nothing above.
	return true;
}

void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, const float DeltaTime, const bool bGamePaused)
{
	(void)InputComponentStack;
	(void)DeltaTime;
	(void)bGamePaused;
}

bool UPlayerInput::IsPressed(FKey InKey) const
{
	return PressedKeys.Contains(InKey);
}

float UPlayerInput::GetKeyValue(FKey InKey) const
{
	// The analog value takes precedence: a key that is pressed with an axis value of 0.4 reads
	// 0.4. With no axis value, a pressed key reads 1 and any other 0.
	if (const float* Value = AxisValues.Find(InKey))
	{
		return *Value;
	}
	return PressedKeys.Contains(InKey) ? 1.0f : 0.0f;
}

FVector UPlayerInput::GetRawVectorKeyValue(FKey InKey) const
{
	const FPairedAxes Pairs[] = {
		{EKeys::Mouse2D, EKeys::MouseX, EKeys::MouseY},
		{EKeys::Gamepad_Left2D, EKeys::Gamepad_LeftX, EKeys::Gamepad_LeftY},
		{EKeys::Gamepad_Right2D, EKeys::Gamepad_RightX, EKeys::Gamepad_RightY},
	};
	for (const FPairedAxes& Pair : Pairs)
	{
		if (InKey == Pair.Key)
		{
			// With MouseX at 3 and MouseY at -2, Mouse2D reads (3, -2, 0). The pair is built from
			// the single axes, so a value stored under the two-dimensional key itself isn't used.
			return FVector(GetKeyValue(Pair.X), GetKeyValue(Pair.Y), 0.0);
		}
	}
	return FVector(GetKeyValue(InKey), 0.0, 0.0);
}

void UPlayerInput::FlushPressedKeys()
{
	// Keys and axes are cleared together, so no stick deflection outlasts the flush. A key still
	// held down reads as up until its next press or repeat event.
	PressedKeys.Empty();
	AxisValues.Empty();
	++FlushCount;
}

APlayerController* UPlayerInput::GetOuterAPlayerController() const
{
	// Null if the object was created inside something other than a player controller.
	return Cast<APlayerController>(GetOuter());
}
