// The runtime's facts, UI scale, key-binding accessors, value lookups and menu request, and the
// steps of its lifecycle whose work belongs to the recipe, storage, screen and engine-value parts
// of the runtime.
#include "TavroSettingsProjectSettings.h"
#include "ZQImageQualityResolver.h"
#include "ZQModel.h"
#include "ZQProjectStyle.h"
#include "ZQRuntime.h"
#include "ZQText.h"

#include <cmath>

// Answers questions about the runtime's scale, key bindings and setting values. Where a run-time
// option or override is set, it wins over the project settings, and a fixed default covers missing
// settings. Setting values are read from the shared store once the compiled model knows the id,
// and the launch plan is written from such a read.
void FZQRuntime::ClearMenuRequest()
{
	MenuRequest = FZQMenuRequest();
}

void FZQRuntime::SetUiScale(float Scale)
{
	// The finite test comes first because clamping does not reliably bound a NaN. NaN gives 1.0,
	// 0.1 gives 0.5 and 5 gives 3.0.
	UiScale = std::isfinite(Scale) ? FMath::Clamp(Scale, 0.5f, 3.0f) : 1.0f;
	UpdateScreen();
}

float FZQRuntime::GetUiScale() const
{
	if (Options.bUseLookOverride && ZQLookOverride::Get().bSet)
	{
		return ZQLookOverride::Get().FontScale;
	}
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	return ProjectSettings ? ProjectSettings->FontScale : 1.0f;
}

bool FZQRuntime::ManagesKeyBindings() const
{
	if (Options.ManageKeyBindings.IsSet())
	{
		return Options.ManageKeyBindings.GetValue();
	}
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	return !ProjectSettings || ProjectSettings->bManageKeyBindings;
}

// The pointer leads into the player's entry, so it must not be kept beyond that entry.
const zq::BindingOverrides* FZQRuntime::FindPlayerKeyBindings(const ULocalPlayer* Player) const
{
	const FZQPlayerEntry* Entry = FindPlayerEntry(Player);
	return Entry && Entry->Mode != EZQPlayerMode::Shared ? &Entry->BindingOverrides : nullptr;
}

// An unset result means the id is unknown to the model.
TOptional<zq::Value> FZQRuntime::GetSettingValue(const FString& SettingId) const
{
	const std::string Id = ZQText::ToStdString(SettingId);
	if (!Compilation.model.FindSetting(Id))
	{
		return TOptional<zq::Value>();
	}
	return SharedStore->GetValue(Id);
}

void FZQRuntime::ReadEngineValues(FName)
{
}

void FZQRuntime::ApplySavedValues(uint8)
{
}

void FZQRuntime::ApplyFirstLaunchQuality()
{
}

void FZQRuntime::UpdateLaunchPlan()
{
	const TArray<FString> Ids = FindSettingsBoundToDriver(FName(TEXT("render.frame_generation")));
	// With several bound settings only the first decides; with none, no plan is written.
	if (ImageQuality && Ids.Num() > 0)
	{
		ImageQuality->WriteLaunchPlan(ZQText::ToFString(GetSettingValue(Ids[0]).Get(zq::Value()).ToText()));
	}
}

void FZQRuntime::HandleSystemResolutionChanged(uint32, uint32)
{
}
