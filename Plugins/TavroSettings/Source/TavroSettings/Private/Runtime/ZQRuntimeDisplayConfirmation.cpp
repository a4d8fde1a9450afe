// The runtime's keep-display countdown: display changes that await the player's answer, Keep,
// Revert, and the state the keep-display dialog reads.
#include "Runtime/ZQRuntime.h"

#include "CoreGlobals.h"
#include "Drivers/ZQSettingDriver.h"
#include "Engine/Engine.h"
#include "GameFramework/GameUserSettings.h"
#include "HAL/PlatformTime.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <cmath>

namespace
{
	// The project's countdown length, clamped so that a countdown always runs and never leaves a
	// player without a picture for more than two minutes.
	double DisplayCountdownSeconds()
	{
		const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
		const double Configured = ProjectSettings ? ProjectSettings->DisplayConfirmSeconds : 15.0;
		// A configured 0.2 becomes 1 second and 300 becomes 120. NaN and infinity are caught
		// before the clamp and give 1 second; the 15 applies only when there is no settings
		// object.
		return std::isfinite(Configured) ? FMath::Clamp(Configured, 1.0, 120.0) : 1.0;
	}
}

void FZQRuntime::StartDisplayConfirmation(const std::vector<std::string>& SettingIds)
{
	Confirmation.Join(SettingIds, DisplayCountdownSeconds());
	// The ticker holds only a weak pointer, so it does not keep the runtime alive. Once the
	// runtime is gone the pin fails and the callback returns false, which ends the ticker.
	const TWeakPtr<FZQRuntime> WeakThis = AsWeak();
	Confirmation.ArmTicker([WeakThis](float DeltaSeconds) {
		const TSharedPtr<FZQRuntime> This = WeakThis.Pin();
		return This && This->TickDisplayConfirmation(DeltaSeconds);
	});
	OnValuesChanged().Broadcast();
	OnDisplayConfirmationChanged().Broadcast();
}

void FZQRuntime::ClearDisplayConfirmation()
{
	Confirmation.Clear();
}

// Returns true to be called again and false to stop. The frame time goes unused: the deadline is
// compared with the platform clock, so slow frames do not stretch the countdown.
bool FZQRuntime::TickDisplayConfirmation(float)
{
	if (!Confirmation.IsWaiting())
	{
		Confirmation.ForgetTicker();
		return false;
	}
	// A requested engine exit counts as a missed deadline, so unanswered changes are reverted at
	// once instead of staying in force.
	if (!IsEngineExitRequested() && FPlatformTime::Seconds() < Confirmation.GetDeadline())
	{
		return true;
	}
	// Dropped first: a display change made while reverting starts a countdown of its own.
	Confirmation.ForgetTicker();
	RevertDisplayChanges();
	return false;
}

bool FZQRuntime::IsEngineSavedSetting(const std::string& SettingId) const
{
	const zq::Setting* Setting = GetModel().FindSetting(SettingId);
	const FZQSettingDriver* Driver = Setting ? FindDriver(*Setting) : nullptr;
	// The driver's own answer is not enough: the runtime must also be allowed to apply engine
	// values, else KeepDisplayChanges leaves the engine's video mode alone.
	return Driver && Driver->IsEngineSaved() && CanApplyEngineValues();
}

void FZQRuntime::KeepDisplayChanges()
{
	if (!Confirmation.IsWaiting())
	{
		return;
	}
	// A copy, because the ids are needed for the notifications after ClearDisplayConfirmation has
	// dropped the countdown.
	const TArray<std::string> Kept = Confirmation.GetSettingIds();
	bool bEngineSavedKept = false;
	for (const std::string& Id : Kept)
	{
		SharedValues.Store->KeepCurrentValue(Id);
		bEngineSavedKept |= IsEngineSavedSetting(Id);
	}
	ClearDisplayConfirmation();
	if (bEngineSavedKept && !Options.bCommandlet && GEngine)
	{
		// ConfirmVideoMode records the current resolution and window mode as the engine's
		// confirmed ones, the mode its own revert goes back to. One call covers all the kept
		// settings.
		if (UGameUserSettings* GameUserSettings = GEngine->GetGameUserSettings())
		{
			GameUserSettings->ConfirmVideoMode();
		}
	}
	for (const std::string& Id : Kept)
	{
		// Listeners are told only after every value is kept and the countdown is gone, so none of
		// them sees a half-kept state.
		NotifySettingChanged(Id);
	}
	ScheduleSave(1.0f);
	OnValuesChanged().Broadcast();
	OnDisplayConfirmationChanged().Broadcast();
}

void FZQRuntime::RevertDisplayChanges()
{
	if (!Confirmation.IsWaiting())
	{
		return;
	}
	// The ids and the previous values are copied because clearing the countdown comes before their
	// use.
	const std::vector<std::string> Reverted(Confirmation.GetSettingIds().begin(), Confirmation.GetSettingIds().end());
	const std::map<std::string, zq::Value> Previous = Confirmation.GetPreviousValues();
	// Taken before any value moves, so that NotifyPresetChanges has the state from before the
	// revert to compare with.
	const FZQPresetSnapshot Snapshot = SnapshotPresetValues();
	// Cleared before the values are applied: applying can start a new countdown, which a later
	// clear would wipe out.
	ClearDisplayConfirmation();
	for (const std::string& Id : Reverted)
	{
		const zq::Setting* Setting = GetModel().FindSetting(Id);
		const auto Value = Previous.find(Id);
		// A setting that left the model, or one with no recorded previous value, keeps its current
		// value.
		if (Setting && Value != Previous.end() && Value->second.kind != zq::ValueKind::None)
		{
			// Only the value in force goes back: the saved one never changed.
			SharedValues.Store->SetValue(Setting->id, Value->second, false);
			ApplySetting(SharedValues, *Setting, Value->second);
		}
	}
	// One commit after the loop lets drivers shared by several settings take all the restored
	// values together.
	CommitTouchedDrivers();
	for (const std::string& Id : Reverted)
	{
		NotifySettingChanged(Id);
	}
	NotifyPresetChanges(Snapshot, Reverted);
	OnValuesChanged().Broadcast();
	OnDisplayConfirmationChanged().Broadcast();
}

FTavroDisplayConfirmation FZQRuntime::GetDisplayConfirmation() const
{
	FTavroDisplayConfirmation State;
	State.bWaiting = Confirmation.IsWaiting();
	// While nothing waits, the total is the length a new countdown would have, and SecondsLeft
	// keeps its default.
	State.SecondsTotal = float(State.bWaiting ? Confirmation.GetCountdownSeconds() : DisplayCountdownSeconds());
	if (State.bWaiting)
	{
		// With a deadline of 100.0 and a clock at 91.5 this gives 8.5. At 100.2, before the next
		// tick has reverted the changes, it gives 0 and not a negative number.
		State.SecondsLeft = float(FMath::Max(Confirmation.GetDeadline() - FPlatformTime::Seconds(), 0.0));
	}
	for (const std::string& Id : Confirmation.GetSettingIds())
	{
		State.SettingIds.Add(ZQText::ToFString(Id));
	}
	return State;
}
