// The keep-display countdown: display changes that await the player's answer, Keep, Revert, and
// the state the keep-display dialog reads.
#include "CoreGlobals.h"
#include "Drivers/ZQSettingDriver.h"
#include "Engine/Engine.h"
#include "GameFramework/GameUserSettings.h"
#include "HAL/PlatformTime.h"
#include "Runtime/ZQRuntime.h"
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
		return std::isfinite(Configured) ? FMath::Clamp(Configured, 1.0, 120.0) : 1.0;
	}
}

void FZQRuntime::StartDisplayConfirmation(const TArray<FString>& SettingIds)
{
	for (const FString& Id : SettingIds)
	{
		ConfirmationIds.AddUnique(Id);
	}
	// Every display change gives the player the whole countdown again.
	ConfirmSeconds = DisplayCountdownSeconds();
	ConfirmDeadline = FPlatformTime::Seconds() + ConfirmSeconds;
	if (!ConfirmTicker.IsValid())
	{
		const TWeakPtr<FZQRuntime> WeakThis = AsWeak();
		ConfirmTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.DisplayConfirmation"), 0.0f, [WeakThis](float DeltaSeconds) {
			const TSharedPtr<FZQRuntime> This = WeakThis.Pin();
			return This && This->TickDisplayConfirmation(DeltaSeconds);
		});
	}
	OnValuesChanged().Broadcast();
	OnDisplayConfirmationChanged().Broadcast();
}

void FZQRuntime::ClearDisplayConfirmation()
{
	FTSTicker::RemoveTicker(ConfirmTicker);
	ConfirmTicker.Reset();
	ConfirmationIds.Reset();
	PreviousValues.Reset();
}

bool FZQRuntime::TickDisplayConfirmation(float)
{
	if (ConfirmationIds.Num() == 0)
	{
		ConfirmTicker.Reset();
		return false;
	}
	if (!IsEngineExitRequested() && FPlatformTime::Seconds() < ConfirmDeadline)
	{
		return true;
	}
	// Dropped first: a display change made while reverting starts a countdown of its own.
	ConfirmTicker.Reset();
	RevertDisplayChanges();
	return false;
}

bool FZQRuntime::IsEngineSavedSetting(const FString& SettingId) const
{
	const zq::Setting* Setting = Compilation.model.FindSetting(ZQText::ToStdString(SettingId));
	const FZQSettingDriver* Driver = Setting ? FindDriver(*Setting) : nullptr;
	return Driver && Driver->IsEngineSaved() && CanApplyEngineValues();
}

void FZQRuntime::KeepDisplayChanges()
{
	if (ConfirmationIds.Num() == 0)
	{
		return;
	}
	const TArray<FString> Kept = ConfirmationIds;
	bool bEngineSavedKept = false;
	for (const FString& Id : Kept)
	{
		SharedStore->KeepCurrentValue(ZQText::ToStdString(Id));
		bEngineSavedKept |= IsEngineSavedSetting(Id);
	}
	ClearDisplayConfirmation();
	if (bEngineSavedKept && !Options.bCommandlet && GEngine)
	{
		if (UGameUserSettings* GameUserSettings = GEngine->GetGameUserSettings())
		{
			GameUserSettings->ConfirmVideoMode();
		}
	}
	for (const FString& Id : Kept)
	{
		NotifySettingChanged(Id);
	}
	ScheduleSave(1.0f);
	OnValuesChanged().Broadcast();
	OnDisplayConfirmationChanged().Broadcast();
}

void FZQRuntime::RevertDisplayChanges()
{
	if (ConfirmationIds.Num() == 0)
	{
		return;
	}
	const TArray<FString> Reverted = ConfirmationIds;
	const FZQFactMap Previous = PreviousValues;
	const FZQFactMap Snapshot = SnapshotPresetValues();
	ClearDisplayConfirmation();
	for (const FString& Id : Reverted)
	{
		const zq::Setting* Setting = Compilation.model.FindSetting(ZQText::ToStdString(Id));
		const zq::Value* Value = Previous.Find(Id);
		if (Setting && Value && Value->kind != zq::ValueKind::None)
		{
			// Only the value in force goes back: the saved one never changed.
			SharedStore->SetValue(Setting->id, *Value, false);
			ApplySetting(*Setting, *Value);
		}
	}
	CommitTouchedDrivers();
	for (const FString& Id : Reverted)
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
	State.bWaiting = ConfirmationIds.Num() > 0;
	State.SecondsTotal = float(State.bWaiting ? ConfirmSeconds : DisplayCountdownSeconds());
	if (State.bWaiting)
	{
		State.SecondsLeft = float(FMath::Max(ConfirmDeadline - FPlatformTime::Seconds(), 0.0));
	}
	State.SettingIds = ConfirmationIds;
	return State;
}
