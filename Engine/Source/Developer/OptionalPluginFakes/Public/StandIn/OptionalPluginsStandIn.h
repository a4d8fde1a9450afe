// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// Test-facing control of the optional plugins' stand-ins. Engine-side code never includes this
// header. In a fresh world no optional plugin is present: their class paths find nothing.

#include "CoreMinimal.h"
#include "OptionalPluginFakes.h"

class UClass;
class UObject;

namespace StandIn
{
	enum class EOptionalPlugin : uint8
	{
		// "/Script/CommonUI.CommonGameViewportClient" and "/Script/CommonUI.CommonUIActionRouterBase".
		CommonUI,
		// "/Script/CommonInput.CommonInputSubsystem".
		CommonInput,
		// "/Script/AudioModulation.AudioModulationStatics" and "/Script/AudioModulation.SoundControlBus".
		AudioModulation,
		// "/Script/DLSSBlueprint.DLSSLibrary".
		DLSS,
		// "/Script/WindowsTargetPlatform.WindowsTargetSettings".
		WindowsTargetPlatform,
	};

	// Makes the plugin's classes findable by their paths until the world resets. Local-player
	// subsystems of the plugin are made for players that join afterwards. False when the plugin
	// was registered already.
	bool RegisterOptionalPlugin(EOptionalPlugin Plugin);
	bool IsOptionalPluginRegistered(EOptionalPlugin Plugin);
	// The registered class at the path ("/Script/CommonUI.CommonGameViewportClient"), or null.
	UClass* FindOptionalPluginClass(const TCHAR* ClassPath);

	struct FBusMixCall
	{
		FString Function;
		UObject* WorldContextObject = nullptr;
		UObject* Bus = nullptr;
		float Value = 0.0f;
		float FadeTime = 0.0f;
	};
	// Calls of the Audio Modulation statics, in order.
	const TArray<FBusMixCall>& GetBusMixCalls();

	struct FDLSSState
	{
		bool bRRSupported = false;
		EDLSSSupport RRSupport = EDLSSSupport::NotSupported;
		bool bRREnabled = false;
		int32 NumEnableCalls = 0;
	};
	// The DLSS library's answers; tests set them. Reset with the world.
	FDLSSState& GetDLSSState();
}
