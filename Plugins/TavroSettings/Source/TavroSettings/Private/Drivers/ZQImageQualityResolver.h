// The image-quality resolver: which upscaler, frame generation and latency reduction the game may
// use and uses, the settings the selection overrides, sharpening, menu suspension and the launch
// plan for frame generation.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Optional.h"
#include "ZQValue.h"

#include <vector>

class IZQRuntimeServices;
struct FZQDriverOption;
struct FZQLaunchPlan;
struct FZQValueContext;

namespace zq
{
	struct ActionStep;
	struct Provider;
	struct ProviderMode;
	struct Text;
	struct WriteSpec;
}

// What the resolver knows of one technology on this machine.
struct FZQTechnologyState
{
	// Every detection check passed.
	bool bPresent = false;
	bool bSupported = false;
	// Why it cannot be used; empty when it can, and when it was not detected.
	FText Reason;
	// The provider's kind as written.
	FString Kind;
};

class FZQImageQualityResolver
{
public:
	explicit FZQImageQualityResolver(IZQRuntimeServices& InRuntime) : Runtime(InRuntime) {}

	// Detects every provider of the model, publishes its capability facts and, the first time,
	// saves the console variables the providers touch and adopts what is in force.
	void Refresh();

	// Switches the kind's group ("upscaler" with "aa", "framegen", "latency") to the provider and
	// mode, or off for an empty id or "off". True when the group now has it in force, is off, or
	// the change is held for later (a menu suspends it, or a swap-chain frame generation waits for
	// a restart, whose request is then pending).
	bool Resolve(const FString& Kind, const FString& ProviderId, const FString& ModeId);
	FString GetSelectedProvider(const FString& Kind) const;
	FString GetSelectedMode(const FString& Kind) const;
	// The frame-generation request ("provider:mode" as passed) that waits for a restart; empty when none.
	const FString& GetPendingFrameGeneration() const { return PendingFrameGeneration; }

	// One row per detected, allowed provider of the kind's group, by order.
	void GetProviderOptions(const FString& Kind, TArray<FZQDriverOption>& OutOptions) const;
	// One row per mode of the provider, the "sharpen" mode left out.
	void GetModeAvailability(const FString& ProviderId, TArray<FZQDriverOption>& OutOptions) const;
	// "off", then the provider rows with their modes as "provider:mode" rows.
	void BuildCombinedOptions(const FString& Kind, TArray<FZQDriverOption>& OutOptions) const;

	// The value the selected upscaler's sharpening holds; false when the tonemapper sharpens.
	bool GetSharpnessOverride(double& OutValue) const;
	void ApplySharpness(double Value);
	// Turns the selected menu-suspended providers off while a settings menu is open, and on again.
	void SuspendFrameGeneration(bool bSuspend);

	// The settings the selected technologies require a value of: (setting id, value text), with reasons.
	void CollectLockedSettings(TArray<TPair<FString, FString>>& OutLocked, TArray<FText>& OutReasons) const;
	// Whether a selected technology owns the setting (by its id, or a driver name an owns line names).
	bool IsOwnedSetting(const FString& SettingId, FText* OutReason = nullptr) const;
	// The setting itself when one has that id, then every setting bound to a driver of that name.
	void CollectSettingIds(const FString& Name, TArray<FString>& OutIds) const;

	// The provider record of that id; null for an empty id, an unknown one or a disallowed one.
	const zq::Provider* FindProvider(const FString& ProviderId) const;
	// The model's provider of that id (letter case ignored), allowed or not.
	const zq::Provider* FindModelProvider(const FString& ProviderId) const;
	// The technology's state; unset for a provider the last refresh did not see.
	TOptional<FZQTechnologyState> FindTechnology(const FString& ProviderId) const;
	bool IsDetected(const FString& ProviderId) const;
	// A swap-chain frame generation whose swap-chain provider is not the one serving this process.
	bool NeedsRestartToSwitch(const FString& ProviderId) const;
	bool IsUsableSwapChainTechnology(const zq::Provider& Provider) const;
	const FString& GetSwapChainOwner() const { return SwapChainOwner; }
	bool IsInitialised() const { return bInitialised; }

	// The launch plan for a frame-generation choice ("provider:mode", "provider", "off" or empty).
	FZQLaunchPlan BuildLaunchPlan(const FString& Choice) const;
	// Writes that plan to the user settings file, unless editor-hosted, a commandlet, before the
	// first refresh or with the plan unmanaged.
	void WriteLaunchPlanFor(const FString& Choice);

	// Runs one step: a reflected call, or a console variable set, unset or restored.
	bool RunAction(const zq::ActionStep& Step, const FZQValueContext& Context, zq::Value* OutValue = nullptr) const;
	// Runs every step, also after a failure; true when all succeeded.
	bool RunActions(const std::vector<zq::ActionStep>& Steps, const FZQValueContext& Context) const;
	// The placeholder context of steps and queries: the viewport size, the screen percentage in force, value 0.
	FZQValueContext MakeContext() const;

	// The engine's screen percentage for the viewport size when r.ScreenPercentage is not set.
	static double DefaultScreenPercentage(FIntPoint ViewportSize);
	// r.ScreenPercentage when above 0, else the default for the viewport.
	static double GetScreenPercentageInForce();

	// Forgets the refresh that editor-hosted runtimes of this process share.
	static void ResetSharedRefresh();

private:
	void UpdateActiveSwapChainOwner();
	void DetectProviders();
	FZQTechnologyState DetectProvider(const zq::Provider& Provider) const;
	void PublishCapability(const FString& ProviderId, const FZQTechnologyState& State);
	void RetractCapabilityFacts();
	void SaveConsoleVariables();
	void AdoptTechnologiesInForce();
	FString MakeSignature() const;

	bool IsUsable(const zq::Provider& Provider) const;
	void Deselect(const FString& Group);
	void DisableProvider(const FString& ProviderId);
	void EnableTechnology(const zq::Provider& Provider);
	void ApplyMode(const zq::Provider& Provider, const FString& ModeId);
	void ApplyTemporalUpscaling();
	double ModeScreenPercentage(const zq::ProviderMode& Mode, const FZQValueContext& Context, bool& bOutConstant) const;
	void ResolveFallbackUpscaler(const zq::Provider& Failed);
	FText ImpliedReason(const zq::Text& Own) const;
	FText OwnedReason(const zq::Text& Own) const;

	// Owned settings of the selection, kept until the selection or the model changes.
	struct FOwnedEntry
	{
		FString Target;
		FString ProviderId;
		int32 OwnsIndex = 0;
	};
	void EnsureOwnedIndex() const;

	IZQRuntimeServices& Runtime;
	TMap<FString, FZQTechnologyState> States;
	TMap<FString, FString> ActiveProviders;
	TMap<FString, FString> ActiveModes;
	TMap<FString, FString> SavedValues;
	TSet<FString> DeferredProviders;
	TSet<FString> PublishedFacts;
	FString SharpenOwner;
	double SharpenValue = 0.0;
	FString SwapChainOwner;
	FString PendingFrameGeneration;
	bool bInitialised = false;
	bool bSuspended = false;

	mutable bool bOwnedIndexValid = false;
	mutable TArray<FOwnedEntry> OwnedEntries;
	// Expanded setting id (case ignored) to the first owning entry.
	mutable TMap<FString, int32> OwnedSettingIndex;
};

namespace ZQDrivers
{
	// False when the project settings disable the technology (trimmed ids compared ignoring case).
	bool IsTechnologyAllowed(const FString& TechnologyId);
	// The kind trimmed and lower-cased; "aa" is "upscaler".
	FString NormaliseTechnologyKind(const FString& Kind);
	// Kind "framegen" with at least one swap-chain entry.
	bool IsSwapChainFrameGeneration(const zq::Provider& Provider);
	// The pseudo-mode that holds an upscaler's sharpening steps.
	bool IsSharpenMode(const std::string& ModeId);
	// Evaluates a provider or mode query: a constant, a console variable or a reflected call.
	bool EvaluateWriteSpec(const zq::WriteSpec& Query, const FZQValueContext& Context, zq::Value& OutValue, FString* OutText = nullptr);
}

namespace ZQProviders
{
	// The mode of exactly that id; null for an empty id.
	const zq::ProviderMode* FindMode(const zq::Provider& Provider, const FString& ModeId);
	// The requested mode, else the default mode, else the first, never "sharpen"; else empty.
	FString ChooseMode(const zq::Provider& Provider, const FString& Requested);
}
