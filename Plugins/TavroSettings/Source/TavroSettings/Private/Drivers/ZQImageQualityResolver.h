// The image-quality resolver: which upscaler, frame generation and latency reduction the game may
// use and uses, the settings the selection overrides, and the launch plan for frame generation.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Optional.h"

class IZQRuntimeServices;
struct FZQDriverOption;
struct FZQLaunchPlan;

namespace zq
{
	struct Provider;
}

// What the resolver knows of one technology on this machine.
struct FZQTechnologyState
{
	bool bPresent = false;
	bool bSupported = false;
	FText Reason;
};

class FZQImageQualityResolver
{
public:
	explicit FZQImageQualityResolver(IZQRuntimeServices& InRuntime) : Runtime(InRuntime) {}

	// Takes the providers of the compiled model; a selection whose provider is gone is cleared.
	void Refresh();

	// Selects the technology of the kind ("upscaler", "framegen", "latency"); an empty provider
	// selects none. False when the selection cannot be made; a frame generation that needs a restart
	// is kept as pending instead (and the answer is false).
	bool Resolve(const FString& Kind, const FString& ProviderId, const FString& ModeId);
	FString GetSelectedProvider(const FString& Kind) const;
	FString GetSelectedMode(const FString& Kind) const;
	// The frame-generation value that waits for a restart; empty when none.
	const FString& GetPendingFrameGeneration() const { return PendingFrameGeneration; }

	// One row per allowed provider of the kind.
	void GetProviderOptions(const FString& Kind, TArray<FZQDriverOption>& OutOptions) const;
	// One row per mode of the provider; none for a provider without modes.
	void GetModeAvailability(const FString& ProviderId, TArray<FZQDriverOption>& OutOptions) const;
	// "off", then one row per provider and mode ("provider:mode", or the provider alone).
	void GetComboOptions(const FString& Kind, TArray<FZQDriverOption>& OutOptions) const;

	TOptional<double> GetSharpness() const { return Sharpness; }
	// With an upscaler selected its sharpening holds the value; else the tonemapper sharpens.
	void ApplySharpness(double Value);

	// The settings the selected technologies require a value of: (setting id, value text), with reasons.
	void CollectLockedSettings(TArray<TPair<FString, FString>>& OutLocked, TArray<FText>& OutReasons) const;
	// Whether a selected technology owns the setting (by its id or its driver's name).
	bool IsSettingOwned(const FString& SettingId, FText* OutReason = nullptr) const;
	bool HasProvider(const FString& ProviderId) const;
	// The technology's state; unset for a provider the resolver does not hold.
	TOptional<FZQTechnologyState> FindTechnology(const FString& ProviderId) const;
	// A frame generation whose swap-chain provider is not the one this start kept.
	bool RequiresRestartFor(const FString& ProviderId) const;

	// Builds and stores the launch plan for the requested frame-generation value.
	void WriteLaunchPlan(const FString& RequestedFrameGeneration);
	// Turns frame generation off while a menu is open when the project asks for it.
	void SuspendFrameGeneration(bool bSuspend);

	// The provider record of an allowed provider; null otherwise.
	const zq::Provider* FindProvider(const FString& ProviderId) const;

private:
	struct FSelection
	{
		FString Provider;
		FString Mode;
	};
	FSelection* FindSelection(const FString& Kind);
	const FSelection* FindSelection(const FString& Kind) const;
	FZQLaunchPlan BuildLaunchPlan(const FString& RequestedFrameGeneration) const;

	IZQRuntimeServices& Runtime;
	FSelection Upscaler;
	FSelection FrameGeneration;
	FSelection Latency;
	FString PendingFrameGeneration;
	TOptional<double> Sharpness;
	bool bFrameGenerationSuspended = false;
	FSelection SuspendedFrameGeneration;
};

namespace ZQDrivers
{
	// False when the project settings disable the technology (ids compared ignoring case).
	bool IsTechnologyAllowed(const FString& TechnologyId);
}
