// The runtime's facts, UI scale and value lookups, and the steps of its lifecycle whose work
// belongs to the recipe, storage, screen and engine-value parts of the runtime.
#include "ZQImageQualityResolver.h"
#include "ZQModel.h"
#include "ZQRuntime.h"
#include "ZQText.h"

#include <cmath>

void FZQRuntime::SetUiScale(float Scale)
{
	UiScale = std::isfinite(Scale) ? FMath::Clamp(Scale, 0.5f, 3.0f) : 1.0f;
	UpdateScreen();
}

TOptional<zq::Value> FZQRuntime::GetSettingValue(const FString& SettingId) const
{
	const std::string Id = ZQText::ToStdString(SettingId);
	if (!Compilation.model.FindSetting(Id))
	{
		return TOptional<zq::Value>();
	}
	return SharedStore->GetValue(Id);
}

zq::Value FZQRuntime::GetSettingValueForPlayer(const FString& SettingId, ULocalPlayer*) const
{
	// Players keep no values of their own yet: everyone reads the shared values.
	return GetSettingValue(SettingId).Get(zq::Value());
}

void FZQRuntime::UpdatePerPlayerIds()
{
}

void FZQRuntime::ReadEngineValues(FName)
{
}

void FZQRuntime::LoadSharedDocument()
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
	if (ImageQuality && Ids.Num() > 0)
	{
		ImageQuality->WriteLaunchPlan(ZQText::ToFString(GetSettingValue(Ids[0]).Get(zq::Value()).ToText()));
	}
}

void FZQRuntime::RevertDisplayChanges()
{
}

void FZQRuntime::SaveDocuments()
{
}

void FZQRuntime::ReapplyForcedValues()
{
}

void FZQRuntime::HandleSystemResolutionChanged(uint32, uint32)
{
}
