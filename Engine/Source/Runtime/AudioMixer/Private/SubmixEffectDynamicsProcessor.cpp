/*
 * Copies a preset's settings into the running effect, at Init and again after each preset change.
 */
#include "SubmixEffects/SubmixEffectDynamicsProcessor.h"

void FSubmixEffectDynamicsProcessor::Init(const FSoundEffectSubmixInitData& InInitData)
{
	FSoundEffectSubmix::Init(InInitData);
	OnPresetChanged();
}

void FSubmixEffectDynamicsProcessor::OnPresetChanged()
{
	if (const USubmixEffectDynamicsProcessorPreset* DynamicsPreset = Cast<USubmixEffectDynamicsProcessorPreset>(GetPreset()))
	{
		Settings = DynamicsPreset->GetSettings();
	}
}

void USubmixEffectDynamicsProcessorPreset::SetSettings(const FSubmixEffectDynamicsProcessorSettings& InSettings)
{
	// Stored before Update, because instances read them back through GetSettings.
	Settings = InSettings;
	Update();
}
