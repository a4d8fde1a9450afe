// Mirrors the engine's GameFramework/GameUserSettings.h: UGameUserSettings.
#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/GenericWindow.h"
#include "Scalability.h"
#include "UObject/Object.h"
#include "GameUserSettings.generated.h"

// The player's video settings as the engine keeps them: set values here, then apply them
// (ApplyResolutionSettings for window mode, resolution and monitor; ApplyNonResolutionSettings for
// the rest) and save them to the user settings file (SaveSettings). A changed video mode stays
// unconfirmed until ConfirmVideoMode.
UCLASS(config = GameUserSettings, configdonotcheckdefaults)
class ENGINE_API UGameUserSettings : public UObject
{
	GENERATED_BODY()

public:
	UGameUserSettings(const FObjectInitializer& ObjectInitializer);

	// The engine's object (UEngine::GetGameUserSettings).
	static UGameUserSettings* GetGameUserSettings();

	// ApplyResolutionSettings, ApplyNonResolutionSettings, then SaveSettings.
	void ApplySettings(bool bCheckForCommandLineOverrides);
	// The window mode and resolution go to the game's window, on the monitor that holds the
	// window's position. Command-line overrides are not read by this engine.
	void ApplyResolutionSettings(bool bCheckForCommandLineOverrides);
	// Quality groups, resolution scale, vsync, frame-rate limit, dynamic resolution and HDR.
	void ApplyNonResolutionSettings();
	// Reads the user settings file (again when bForceReload).
	void LoadSettings(bool bForceReload = false);
	// Writes the settings and the quality groups in force to the user settings file.
	void SaveSettings();
	// The current video mode becomes the confirmed one.
	void ConfirmVideoMode();
	// The confirmed video mode becomes the current one again.
	void RevertVideoMode();
	void SetToDefaults();

	FIntPoint GetScreenResolution() const;
	FIntPoint GetLastConfirmedScreenResolution() const;
	// The primary display's size.
	FIntPoint GetDesktopResolution() const;
	void SetScreenResolution(FIntPoint Resolution);

	EWindowMode::Type GetFullscreenMode() const;
	EWindowMode::Type GetLastConfirmedFullscreenMode() const;
	void SetFullscreenMode(EWindowMode::Type InFullscreenMode);

	bool IsVSyncEnabled() const { return bUseVSync; }
	void SetVSyncEnabled(bool bEnable) { bUseVSync = bEnable; }

	// Frames per second; 0 means no limit.
	float GetFrameRateLimit() const { return FrameRateLimit; }
	void SetFrameRateLimit(float NewLimit) { FrameRateLimit = NewLimit; }

	bool IsDynamicResolutionEnabled() const { return bUseDynamicResolution; }
	void SetDynamicResolutionEnabled(bool bEnable) { bUseDynamicResolution = bEnable; }

	// The display and the RHI can output HDR.
	bool SupportsHDRDisplayOutput() const;
	// Turns HDR output on (only where supported) or off at once, with the display's peak nits.
	void EnableHDRDisplayOutput(bool bEnable, int32 DisplayNits = 1000);
	// HDR output is on.
	bool IsHDREnabled() const;
	int32 GetCurrentHDRDisplayNits() const { return HDRDisplayOutputNits; }

	// Quality levels of the scalability groups, each clamped to the group's levels.
	int32 GetViewDistanceQuality() const { return ScalabilityQuality.ViewDistanceQuality; }
	void SetViewDistanceQuality(int32 Value);
	int32 GetShadowQuality() const { return ScalabilityQuality.ShadowQuality; }
	void SetShadowQuality(int32 Value);
	int32 GetGlobalIlluminationQuality() const { return ScalabilityQuality.GlobalIlluminationQuality; }
	void SetGlobalIlluminationQuality(int32 Value);
	int32 GetReflectionQuality() const { return ScalabilityQuality.ReflectionQuality; }
	void SetReflectionQuality(int32 Value);
	int32 GetAntiAliasingQuality() const { return ScalabilityQuality.AntiAliasingQuality; }
	void SetAntiAliasingQuality(int32 Value);
	int32 GetTextureQuality() const { return ScalabilityQuality.TextureQuality; }
	void SetTextureQuality(int32 Value);
	int32 GetVisualEffectQuality() const { return ScalabilityQuality.EffectsQuality; }
	void SetVisualEffectQuality(int32 Value);
	int32 GetPostProcessingQuality() const { return ScalabilityQuality.PostProcessQuality; }
	void SetPostProcessingQuality(int32 Value);
	int32 GetFoliageQuality() const { return ScalabilityQuality.FoliageQuality; }
	void SetFoliageQuality(int32 Value);
	int32 GetShadingQuality() const { return ScalabilityQuality.ShadingQuality; }
	void SetShadingQuality(int32 Value);
	int32 GetLandscapeQuality() const { return ScalabilityQuality.LandscapeQuality; }
	void SetLandscapeQuality(int32 Value);

	// Every group at Value; the resolution scale follows the level.
	void SetOverallScalabilityLevel(int32 Value);
	// The common level of the groups, -1 when they differ.
	int32 GetOverallScalabilityLevel() const { return ScalabilityQuality.GetSingleQualityLevel(); }

	// The resolution scale in percent (CurrentScaleValue) between its bounds, and normalised to 0..1.
	void GetResolutionScaleInformationEx(float& CurrentScaleNormalized, float& CurrentScaleValue, float& MinScaleValue, float& MaxScaleValue) const;
	void SetResolutionScaleValueEx(float NewScaleValue);
	void SetResolutionScaleNormalized(float NewScaleNormalized);

	// Measures the machine and takes the recommended quality levels (not applied yet).
	void RunHardwareBenchmark(int32 WorkScale = 10, float CPUMultiplier = 1.0f, float GPUMultiplier = 1.0f);
	// Applies the benchmark's levels and saves them.
	void ApplyHardwareBenchmarkResults();
	float GetLastCPUBenchmarkResult() const { return LastCPUBenchmarkResult; }
	float GetLastGPUBenchmarkResult() const { return LastGPUBenchmarkResult; }

protected:
	UPROPERTY(config)
	bool bUseVSync = false;

	UPROPERTY(config)
	bool bUseDynamicResolution = false;

	UPROPERTY(config)
	int32 ResolutionSizeX = 0;

	UPROPERTY(config)
	int32 ResolutionSizeY = 0;

	UPROPERTY(config)
	int32 LastUserConfirmedResolutionSizeX = 0;

	UPROPERTY(config)
	int32 LastUserConfirmedResolutionSizeY = 0;

	// EWindowMode values.
	UPROPERTY(config)
	int32 FullscreenMode = EWindowMode::WindowedFullscreen;

	UPROPERTY(config)
	int32 LastConfirmedFullscreenMode = EWindowMode::WindowedFullscreen;

	UPROPERTY(config)
	float FrameRateLimit = 0.0f;

	UPROPERTY(config)
	bool bUseHDRDisplayOutput = false;

	UPROPERTY(config)
	int32 HDRDisplayOutputNits = 1000;

	UPROPERTY(config)
	float LastCPUBenchmarkResult = -1.0f;

	UPROPERTY(config)
	float LastGPUBenchmarkResult = -1.0f;

	// Kept in section "ScalabilityGroups" of the user settings file.
	Scalability::FQualityLevels ScalabilityQuality;
};
