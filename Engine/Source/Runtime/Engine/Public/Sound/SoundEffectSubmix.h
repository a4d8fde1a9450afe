// Mirrors the engine's Sound/SoundEffectSubmix.h: FSoundEffectSubmixInitData, FSoundEffectSubmix, USoundEffectSubmixPreset.
#pragma once

#include "CoreMinimal.h"
#include "Sound/SoundEffectPreset.h"
#include "SoundEffectSubmix.generated.h"

// Set-up values travel through here from the preset's CreateInstance into a submix effect, whose
// Init keeps its own copy.
struct FSoundEffectSubmixInitData
{
	// Init copies only this pointer, so the settings behind it must outlive any later read.
	void* PresetSettings = nullptr;
	float SampleRate = 0.0f;
	uint32 DeviceId = 0;
	// INDEX_NONE is -1, so this unsigned field starts at 4294967295.
	uint32 ParentPresetUniqueId = INDEX_NONE;
};

// An effect in a submix's effect chain.
class ENGINE_API FSoundEffectSubmix : public FSoundEffectBase
{
public:
	// CreateInstance calls this last, after registering the effect; an override that skips this
	// base version leaves InitData at its defaults.
	virtual void Init(const FSoundEffectSubmixInitData& InInitData) { InitData = InInitData; }

private:
	friend struct FSoundEffectSubmixAccess;
	FSoundEffectSubmixInitData InitData;
};

using FSoundEffectSubmixPtr = TSharedPtr<FSoundEffectSubmix, ESPMode::ThreadSafe>;

UCLASS(Abstract)
class ENGINE_API USoundEffectSubmixPreset : public USoundEffectPreset
{
	GENERATED_BODY()
};
