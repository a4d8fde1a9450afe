// Mirrors the engine's Sound/SoundEffectBase.h: FSoundEffectBase.
#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"
#include "UObject/WeakObjectPtr.h"

#include <atomic>

class USoundEffectPreset;

// A running effect made from a preset; the audio renderer processes it while it is enabled.
class ENGINE_API FSoundEffectBase
{
public:
	virtual ~FSoundEffectBase() = default;

	void SetEnabled(const bool bInIsEnabled) { bIsActive = bInIsEnabled; }
	bool IsActive() const { return bIsActive; }
	// The unique object id of the preset the effect was made from.
	uint32 GetParentPresetId() const { return ParentPresetUniqueId; }
	USoundEffectPreset* GetPreset() const { return Preset.Get(); }

	// The preset's settings changed; the effect takes them on.
	virtual void OnPresetChanged() {}

protected:
	friend class USoundEffectPreset;
	TWeakObjectPtr<USoundEffectPreset> Preset;
	uint32 ParentPresetUniqueId = INDEX_NONE;

private:
	std::atomic<bool> bIsActive{false};
};

using FSoundEffectBasePtr = TSharedPtr<FSoundEffectBase, ESPMode::ThreadSafe>;
