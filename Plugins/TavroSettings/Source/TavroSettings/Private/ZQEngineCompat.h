// Engine calls the plugin needs that the engine's API reference has no page for: each is reached
// through this one file, so that a release which renames or drops one is mended here alone.
#pragma once

#include "CoreMinimal.h"
#include "Rendering/RenderingCommon.h"

enum class EDynamicResolutionStatus;
class FAudioDevice;
class FSlateApplicationBase;
class FSlateRenderer;
class SWindow;
class UGameViewportClient;
class UEngine;
class UGameUserSettings;
class USoundClass;
class USoundMix;
class UUserInterfaceSettings;
struct FDisplayMetrics;
struct FMonitorInfo;

namespace ZQEngineCompat
{
	// The game viewport's window (UGameViewportClient::GetWindow); null without one.
	TSharedPtr<SWindow> GetGameWindow();

	// Stands in for UGameUserSettings::GetDisplayID/GetDisplayIndex: the monitor that holds the
	// game window's centre; INDEX_NONE without a window or when no monitor holds it.
	int32 FindWindowMonitorIndex(const FDisplayMetrics& Metrics);
	// The engine has not yet resized the game window to the resolution last requested; false
	// without a game window.
	bool IsGameWindowChangePending();
	// Stands in for UGameUserSettings::SetDisplayProperties: moves the game window to the monitor's
	// work area (its display rectangle when the work area is empty), so the next
	// ApplyResolutionSettings puts the game there. False without a game window.
	bool MoveGameWindowToMonitor(const FMonitorInfo& Monitor);

	// Stands in for UGameUserSettings::Get/SetHDRPaperWhiteNits: the user interface's luminance in
	// HDR output (r.HDR.UI.Luminance); 0 when the variable is missing.
	float GetHDRPaperWhiteNits();
	void SetHDRPaperWhiteNits(float Nits);

	// The desktop refresh rate of the monitor (the primary one without it) as the platform reports
	// its current mode; 0 when it cannot be read.
	int32 GetPlatformRefreshRate(const FMonitorInfo* Monitor);

	// FSlateRenderer::SetColorVisionDeficiencyType.
	void SetColorVisionDeficiencyType(FSlateRenderer& Renderer, EColorVisionDeficiency Type, int32 Severity, bool bCorrectDeficiency, bool bShowCorrectionWithDeficiency);
	// SSafeZone::Get/SetGlobalSafeZoneScale.
	TOptional<float> GetGlobalSafeZoneScale();
	void SetGlobalSafeZoneScale(TOptional<float> Scale);
	// FSlateApplicationBase::IsCustomSafeZoneSet.
	bool IsCustomSafeZoneSet(const FSlateApplicationBase& Application);

	// FPlatformApplicationMisc::GetDPIScaleFactorAtPoint and IsHighDPIAwarenessEnabled.
	float GetDPIScaleFactorAtPoint(float X, float Y);
	bool IsHighDPIAwarenessEnabled();
	// FPlatformMisc::GetPrimaryGPUBrand.
	FString GetPrimaryGPUBrand();

	// Stands in for the engine's input-device registry, which keeps a pair of names per device
	// (its driver's and its product's) that no documented call reads: false, there is no entry,
	// so callers go to UInputDeviceSubsystem::GetInputDeviceHardwareIdentifier.
	bool FindInputDeviceNames(FInputDeviceId DeviceId, FString& OutFirst, FString& OutSecond);
	// Stands in for the engine's Steam Deck detection: the Deck's GPU brand
	// (FPlatformMisc::GetPrimaryGPUBrand) or the "SteamDeck" environment variable at "1".
	bool IsRunningOnSteamDeck();

	// UUserInterfaceSettings::GetDPIScaleBasedOnSize.
	float GetDPIScaleBasedOnSize(const UUserInterfaceSettings& Settings, FIntPoint Size);
	// UGameUserSettings::GetResolutionScaleInformationEx.
	void GetResolutionScaleInformationEx(const UGameUserSettings& Settings, float& CurrentScaleNormalized, float& CurrentScaleValue, float& MinScaleValue, float& MaxScaleValue);
	// UEngine::GetDynamicResolutionStatus.
	EDynamicResolutionStatus GetDynamicResolutionStatus(const UEngine& Engine);

	// FAudioDevice::SetSoundMixClassOverride and ClearSoundMixClassOverride, on one device.
	void SetSoundMixClassOverride(FAudioDevice& Device, USoundMix* SoundMix, USoundClass* SoundClass, float Volume, float Pitch, float FadeInTime, bool bApplyToChildren);
	void ClearSoundMixClassOverride(FAudioDevice& Device, USoundMix* SoundMix, USoundClass* SoundClass, float FadeOutTime);
	// Stands in for clearing the scene viewport's flag of a cursor hidden by a mouse capture, which
	// the reference gives no setter: the call is counted per process, and the count answered.
	void ClearViewportCaptureCursor(UGameViewportClient& Client);
	int32 GetViewportCaptureCursorClears();

	// FApp::Get/SetUnfocusedVolumeMultiplier.
	float GetUnfocusedVolumeMultiplier();
	void SetUnfocusedVolumeMultiplier(float Multiplier);
}
