// The input-method tracker: its start, the key, axis and mouse events it judges, and its
// pointer-travel ring.
#include "UI/ZQInputDeviceTracker.h"

#include "HAL/PlatformMisc.h"
#include "Input/Events.h"
#include "ZQEngineCompat.h"

namespace
{
	// Decides from keys, axes and the mouse which input method is current, and reports true only
	// when an event changes it. Key presses and mouse clicks switch at once, while an axis must
	// pass an arming threshold and pointer movement must add up in a ring of time buckets. A
	// counted key or axis event empties that ring, so earlier drift of the mouse cannot add to
	// later movement.
	constexpr float AxisArmBelow = 0.35f;
	constexpr float AxisFireAt = 0.5f;
	constexpr float MouseTravelToSwitch = 16.0f;
	// Must match the size of TravelSums and TravelTicks; 16 buckets of 1/64 second span a quarter
	// second.
	constexpr int32 TravelBuckets = 16;
}

void FZQInputDeviceTracker::Init(uint8 DefaultMethod)
{
	const bool bSteamDeck = FPlatformMisc::GetEnvironmentVariable(TEXT("SteamDeck")) == TEXT("1") || ZQEngineCompat::IsRunningOnSteamDeck();
	Method = bSteamDeck ? 2 : DefaultMethod;
	Reset();
	AxisArmed.Empty();
}

void FZQInputDeviceTracker::Reset()
{
	for (int32 Bucket = 0; Bucket < TravelBuckets; ++Bucket)
	{
		TravelSums[Bucket] = 0.0f;
		TravelTicks[Bucket] = -1;
	}
}

bool FZQInputDeviceTracker::IsNavigationGamepadKey(const FKey& Key)
{
	static const FKey AxisKeys[] = {
		EKeys::Gamepad_LeftStick_Up,
		EKeys::Gamepad_LeftStick_Down,
		EKeys::Gamepad_LeftStick_Left,
		EKeys::Gamepad_LeftStick_Right,
		EKeys::Gamepad_RightStick_Up,
		EKeys::Gamepad_RightStick_Down,
		EKeys::Gamepad_RightStick_Left,
		EKeys::Gamepad_RightStick_Right,
		EKeys::Gamepad_LeftTrigger,
		EKeys::Gamepad_RightTrigger,
	};
	for (const FKey& Each : AxisKeys)
	{
		if (Key == Each)
		{
			return true;
		}
	}
	return Key.IsAxis1D() || Key.IsButtonAxis();
}

bool FZQInputDeviceTracker::HandleKeyDown(const FKeyEvent& Event)
{
	const FKey Key = Event.GetKey();
	// Ignored keys return before Reset, so they leave the gathered pointer travel alone.
	if (Event.IsRepeat() || Key.IsModifierKey() || Key.IsMouseButton() || Key.IsTouch())
	{
		return false;
	}
	if (Key.IsGamepadKey() && IsNavigationGamepadKey(Key))
	{
		return false;
	}
	const uint8 NewMethod = Key.IsGamepadKey() ? 2 : 1;
	Reset();
	if (Method == NewMethod)
	{
		return false;
	}
	Method = NewMethod;
	return true;
}

bool FZQInputDeviceTracker::HandleAnalog(const FAnalogInputEvent& Event)
{
	// An axis seen for the first time starts armed, so its first strong push counts.
	bool& bArmed = AxisArmed.FindOrAdd(Event.GetKey(), true);
	const float Magnitude = FMath::Abs(Event.GetAnalogValue());
	if (Magnitude < AxisArmBelow)
	{
		bArmed = true;
		return false;
	}
	// After firing at 0.6, a dip to 0.4 and a new push to 0.6 do nothing; a dip to 0.3 arms the
	// axis again.
	if (Magnitude < AxisFireAt || !bArmed)
	{
		return false;
	}
	bArmed = false;
	Reset();
	if (Method == 2)
	{
		return false;
	}
	Method = 2;
	return true;
}

bool FZQInputDeviceTracker::HandleMouseButton()
{
	if (Method == 0)
	{
		return false;
	}
	Method = 0;
	return true;
}

bool FZQInputDeviceTracker::HandleMouseMove(const FPointerEvent& Event, double NowSeconds, float Scale)
{
	if (Method == 0)
	{
		return false;
	}
	const float Travel = float(Event.GetCursorDelta().Size()) / FMath::Max(Scale, 0.01f);
	if (!(Travel > 0.0f) || !FMath::IsFinite(Travel))
	{
		return false;
	}
	const int64 Tick = int64(FMath::FloorToDouble(NowSeconds * 64.0));
	// The second modulo keeps the index in 0..15 for negative ticks too: -1 gives 15.
	const int32 Bucket = int32(((Tick % TravelBuckets) + TravelBuckets) % TravelBuckets);
	// Ticks 5 and 21 share bucket 5, so the older sum is dropped first.
	if (TravelTicks[Bucket] != Tick)
	{
		TravelTicks[Bucket] = Tick;
		TravelSums[Bucket] = 0.0f;
	}
	TravelSums[Bucket] += Travel;
	float Total = 0.0f;
	for (int32 Each = 0; Each < TravelBuckets; ++Each)
	{
		// Counts the current tick and the 15 before it: travel from tick 100 still counts at 115
		// but not at 116.
		if (TravelTicks[Each] >= 0 && Tick - TravelTicks[Each] <= TravelBuckets - 1)
		{
			Total += TravelSums[Each];
		}
	}
	if (Total < MouseTravelToSwitch)
	{
		return false;
	}
	Method = 0;
	return true;
}
