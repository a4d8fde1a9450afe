// Mirrors the engine's Sound/SoundEffectPreset.h: USoundEffectPreset.
#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "UObject/Object.h"
#include "Sound/SoundEffectBase.h"
#include "UObject/WeakObjectPtr.h"

#include "SoundEffectPreset.generated.h"

// Settings that effect instances are made from; the preset keeps the instances it made so that
// a change of settings reaches them all.
UCLASS(Abstract)
class ENGINE_API USoundEffectPreset : public UObject
{
	GENERATED_BODY()

public:
	// A new effect of the preset's kind, registered with the preset and set up with InInitData.
	template <typename TInitData, typename TEffectType>
	static TSharedPtr<TEffectType, ESPMode::ThreadSafe> CreateInstance(const TInitData& InInitData, USoundEffectPreset& InOutPreset)
	{
		TEffectType* NewEffect = static_cast<TEffectType*>(InOutPreset.CreateNewEffect());
		if (!NewEffect)
		{
			return nullptr;
		}
		NewEffect->Preset = &InOutPreset;
		NewEffect->ParentPresetUniqueId = InOutPreset.GetUniqueID();
		TSharedPtr<TEffectType, ESPMode::ThreadSafe> Effect(NewEffect);
		FSoundEffectBasePtr BaseEffect = Effect;
		InOutPreset.AddEffectInstance(BaseEffect);
		NewEffect->Init(InInitData);
		return Effect;
	}

	virtual FSoundEffectBase* CreateNewEffect() const { return nullptr; }

	// Registering an instance twice keeps one entry.
	void AddEffectInstance(FSoundEffectBasePtr& InEffectPtr);
	void RemoveEffectInstance(FSoundEffectBasePtr& InEffectPtr);

	// Calls the function for every registered instance that still lives.
	template <typename TEffectType>
	void IterateEffects(TFunctionRef<void(TEffectType&)> InForEachEffect)
	{
		for (const TWeakPtr<FSoundEffectBase, ESPMode::ThreadSafe>& Instance : Instances)
		{
			if (FSoundEffectBasePtr Effect = Instance.Pin())
			{
				InForEachEffect(static_cast<TEffectType&>(*Effect));
			}
		}
	}

	// Hands the preset's current settings to every live instance.
	void Update();

private:
	TArray<TWeakPtr<FSoundEffectBase, ESPMode::ThreadSafe>> Instances;
};
