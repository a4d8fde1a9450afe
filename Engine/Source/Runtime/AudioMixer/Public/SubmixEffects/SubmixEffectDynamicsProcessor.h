// Mirrors the engine's SubmixEffects/SubmixEffectDynamicsProcessor.h: FSubmixEffectDynamicProcessorFilterSettings, FSubmixEffectDynamicsProcessorSettings, FSubmixEffectDynamicsProcessor, USubmixEffectDynamicsProcessorPreset.
#pragma once

#include "CoreMinimal.h"
#include "Sound/SoundEffectSubmix.h"
#include "SubmixEffectDynamicsProcessor.generated.h"

// Forward declarations are enough, as the settings hold only pointers to these types.
class UAudioBus;
class USoundSubmix;

// Values follow on from Compressor = 0 up to UpwardsCompressor = 4; inserting an entry renumbers
// those after it.
UENUM(BlueprintType)
enum class ESubmixEffectDynamicsProcessorType : uint8
{
	Compressor = 0,
	Limiter,
	Expander,
	Gate,
	UpwardsCompressor,
};

UENUM(BlueprintType)
enum class ESubmixEffectDynamicsPeakMode : uint8
{
	MeanSquared = 0,
	RootMeanSquared,
	Peak,
};

UENUM(BlueprintType)
enum class ESubmixEffectDynamicsChannelLinkMode : uint8
{
	Disabled = 0,
	Average,
	Peak,
};

// Says where the key signal comes from. AudioBus goes with ExternalAudioBus and Submix with
// ExternalSubmix in the settings.
UENUM(BlueprintType)
enum class ESubmixEffectDynamicsKeySource : uint8
{
	// The submix's own input drives the processor.
	Default = 0,
	AudioBus,
	Submix,
};

// A shelf filter on the key signal.
USTRUCT(BlueprintType)
struct AUDIOMIXER_API FSubmixEffectDynamicProcessorFilterSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bEnabled = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Cutoff = 20.0f;

	// In decibels, so the default of 0 is unity gain.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float GainDb = 0.0f;
};

// A plain value type: the preset holds one and each running effect keeps its own copy, replaced as
// a whole. A new field therefore reaches the effects without extra copying code.
USTRUCT(BlueprintType)
struct AUDIOMIXER_API FSubmixEffectDynamicsProcessorSettings
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ESubmixEffectDynamicsProcessorType DynamicsProcessorType = ESubmixEffectDynamicsProcessorType::Compressor;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ESubmixEffectDynamicsPeakMode PeakMode = ESubmixEffectDynamicsPeakMode::RootMeanSquared;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ESubmixEffectDynamicsChannelLinkMode LinkMode = ESubmixEffectDynamicsChannelLinkMode::Average;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float InputGainDb = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float ThresholdDb = -6.0f;

	// Input to output change above the threshold, in the usual sense of a compressor. With the
	// default threshold of -6 dB, an input at 0 dB is 6 dB over; 6 / 1.5 = 4, giving -2 dB before
	// any other gain.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float Ratio = 1.5f;

	// Width of the gradual transition around the threshold. Centred on -6 dB, the default 10 dB
	// would span -11 to -1 dB.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float KneeBandwidthDb = 10.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float LookAheadMsec = 3.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float AttackTimeMsec = 10.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float ReleaseTimeMsec = 100.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	ESubmixEffectDynamicsKeySource KeySource = ESubmixEffectDynamicsKeySource::Default;

	// As a UPROPERTY inside the preset's own UPROPERTY struct, this reference is visible to the
	// garbage collector.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TObjectPtr<UAudioBus> ExternalAudioBus;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TObjectPtr<USoundSubmix> ExternalSubmix;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bChannelLinked = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bAnalogMode = true;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bBypass = false;

	// The key signal replaces the output, to hear what drives the processor.
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	bool bKeyAudition = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float KeyGainDb = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	float OutputGainDb = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FSubmixEffectDynamicProcessorFilterSettings KeyHighshelf;

	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	FSubmixEffectDynamicProcessorFilterSettings KeyLowshelf;
};

// A running compressor, limiter, expander or gate on a submix.
class AUDIOMIXER_API FSubmixEffectDynamicsProcessor : public FSoundEffectSubmix
{
public:
	// Runs the base Init first, then takes the first copy of the settings through OnPresetChanged.
	void Init(const FSoundEffectSubmixInitData& InInitData) override;
	// Keeps the present settings when the preset is not a USubmixEffectDynamicsProcessorPreset.
	void OnPresetChanged() override;

private:
	friend struct FSubmixEffectDynamicsProcessorAccess;
	// The preset's settings as of its last change.
	FSubmixEffectDynamicsProcessorSettings Settings;
};

// The editable side of the effect: it creates instances and holds the settings that they copy in
// OnPresetChanged.
UCLASS(BlueprintType)
class AUDIOMIXER_API USubmixEffectDynamicsProcessorPreset : public USoundEffectSubmixPreset
{
	GENERATED_BODY()

public:
	// Returns a raw new object, so the caller takes ownership.
	FSoundEffectBase* CreateNewEffect() const override { return new FSubmixEffectDynamicsProcessor(); }

	// Replaces the settings and hands them to every running instance.
	UFUNCTION(BlueprintCallable, Category = "Audio|Effects")
	void SetSettings(const FSubmixEffectDynamicsProcessorSettings& InSettings);

	// Returns a copy, so editing the result does not alter the preset.
	FSubmixEffectDynamicsProcessorSettings GetSettings() const { return Settings; }

	// Read-only to Blueprints, which makes them go through SetSettings. C++ code that assigns it
	// directly skips the Update call, and running effects keep their old copy.
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FSubmixEffectDynamicsProcessorSettings Settings;
};
