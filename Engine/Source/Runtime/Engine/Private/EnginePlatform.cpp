// The engine object's platform part: its game user settings, the system resolution and dynamic
// resolution, with the console variables they drive.

#include "Engine/Engine.h"
#include "GameFramework/GameUserSettings.h"
#include "HAL/IConsoleManager.h"
#include "Misc/CoreDelegates.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/GameUserSettingsStandIn.h"
#include "UObject/Package.h"
#include "UnrealEngine.h"

// Written by RequestResolutionChange and put back to its defaults by the world reset registered in
// GetPlatformState.
FSystemResolution GSystemResolution;

namespace
{
	TAutoConsoleVariable<int32> CVarVSync(TEXT("r.VSync"), 0, TEXT("0: no vertical sync, 1: vertical sync."), ECVF_RenderThreadSafe);
	TAutoConsoleVariable<int32> CVarFullScreenMode(TEXT("r.FullScreenMode"), 1,
		TEXT("The window mode: 0 fullscreen, 1 windowed fullscreen, 2 windowed."));
	TAutoConsoleVariable<float> CVarMaxFPS(TEXT("t.MaxFPS"), 0.0f, TEXT("Frame-rate cap; 0 means none."));
	// GetDynamicResolutionStatus treats values other than 1 and 2 as off.
	TAutoConsoleVariable<int32> CVarDynamicResOperationMode(TEXT("r.DynamicRes.OperationMode"), 0,
		TEXT("Dynamic resolution: 0 off, 1 as the game user settings say, 2 always on."));
	TAutoConsoleVariable<float> CVarDynamicResFrameTimeBudget(TEXT("r.DynamicRes.FrameTimeBudget"), 33.3f,
		TEXT("Frame time in milliseconds that dynamic resolution aims for."));
	TAutoConsoleVariable<int32> CVarMinYResolutionForUI(TEXT("r.MinYResolutionForUI"), 720,
		TEXT("The smallest vertical resolution the UI supports (200..8192)."));
	TAutoConsoleVariable<int32> CVarAllowHDR(TEXT("r.AllowHDR"), 1, TEXT("The project allows HDR output."));
	TAutoConsoleVariable<int32> CVarEnableHDROutput(TEXT("r.HDR.EnableHDROutput"), 0, TEXT("HDR output is on."), ECVF_RenderThreadSafe);
	TAutoConsoleVariable<float> CVarHDRUILuminance(TEXT("r.HDR.UI.Luminance"), 300.0f, TEXT("Luminance in nits of the user interface in HDR output."), ECVF_RenderThreadSafe);

	// The initial values here are also what a world reset restores.
	struct FPlatformEngineState
	{
		bool bGameUserSettingsAvailable = true;
		bool bDynamicResolutionSupported = true;
		bool bDynamicResolutionForcedForDebug = false;
	};

	FPlatformEngineState& GetPlatformState()
	{
		static FPlatformEngineState State;
		// The static's initializer runs once, on the first call. State is reached only through
		// this function, so the reset is registered before a setter can change anything.
		static const bool bResetRegistered = [] {
			StandIn::RegisterWorldReset(TEXT("Engine.Platform"), 10, [] {
				State = FPlatformEngineState();
				GSystemResolution = FSystemResolution();
			});
			return true;
		}();
		(void)bResetRegistered;
		return State;
	}
}

void FSystemResolution::RequestResolutionChange(int32 InResX, int32 InResY, EWindowMode::Type InWindowMode)
{
	// Called for its side effect: it registers the reset, so that the global resolution written
	// below is restored as well.
	GetPlatformState();
	// Compared before the members are overwritten, since the answer is lost afterwards.
	const bool bChanged = GSystemResolution.ResX != InResX || GSystemResolution.ResY != InResY || GSystemResolution.WindowMode != InWindowMode;
	GSystemResolution.ResX = InResX;
	GSystemResolution.ResY = InResY;
	GSystemResolution.WindowMode = InWindowMode;
	if (bChanged)
	{
		// Sent after the global is updated, so listeners that read it see the new size. Negative
		// sizes become 0 first; cast directly, -1 would turn into 4294967295.
		FCoreDelegates::OnSystemResolutionChanged.Broadcast(uint32(FMath::Max(0, InResX)), uint32(FMath::Max(0, InResY)));
	}
}

int32 GetMinYResolutionForUI()
{
	// The limits apply on reading, not on setting: a console value of 100 yields 200, and 9000
	// yields 8192.
	return FMath::Clamp(CVarMinYResolutionForUI.GetValueOnGameThread(), 200, 8192);
}

UGameUserSettings* UEngine::GetGameUserSettings()
{
	return const_cast<UGameUserSettings*>(std::as_const(*this).GetGameUserSettings());
}

// Creates the settings on first use and returns the same object afterwards. While they are
// switched off the result is null, even if the object exists; switching them on again brings that
// object back.
const UGameUserSettings* UEngine::GetGameUserSettings() const
{
	if (!GetPlatformState().bGameUserSettingsAvailable)
	{
		return nullptr;
	}
	if (!GameUserSettings)
	{
		UGameUserSettings* Settings = NewObject<UGameUserSettings>(GetTransientPackage(), UGameUserSettings::StaticClass());
		// Stored before loading, so a call to this getter from within LoadSettings finds the
		// object and does not create a second one.
		GameUserSettings.Reset(Settings);
		Settings->LoadSettings();
	}
	return GameUserSettings.Get();
}

// Only remembers the wish; it affects the status just when r.DynamicRes.OperationMode is 1.
void UEngine::SetDynamicResolutionUserSetting(bool bEnable)
{
	bDynamicResolutionUserSetting = bEnable;
}

bool UEngine::GetDynamicResolutionUserSetting() const
{
	return bDynamicResolutionUserSetting;
}

// The checks run in order of precedence: missing support beats the debug override, which beats the
// console variable. With mode 2 and the user setting off the result is still Enabled; with mode 1
// it is Disabled.
EDynamicResolutionStatus UEngine::GetDynamicResolutionStatus() const
{
	const FPlatformEngineState& State = GetPlatformState();
	if (!State.bDynamicResolutionSupported)
	{
		return EDynamicResolutionStatus::Unsupported;
	}
	if (State.bDynamicResolutionForcedForDebug)
	{
		return EDynamicResolutionStatus::DebugForceEnabled;
	}
	switch (CVarDynamicResOperationMode.GetValueOnGameThread())
	{
	case 1: return bDynamicResolutionUserSetting ? EDynamicResolutionStatus::Enabled : EDynamicResolutionStatus::Disabled;
	case 2: return EDynamicResolutionStatus::Enabled;
	default: return EDynamicResolutionStatus::Disabled;
	}
}

void StandIn::SetGameUserSettingsAvailable(bool bAvailable)
{
	GetPlatformState().bGameUserSettingsAvailable = bAvailable;
}

void StandIn::SetDynamicResolutionSupported(bool bSupported)
{
	GetPlatformState().bDynamicResolutionSupported = bSupported;
}

void StandIn::SetDynamicResolutionForcedForDebug(bool bForced)
{
	GetPlatformState().bDynamicResolutionForcedForDebug = bForced;
}
