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
		// "/Script/TavroLoadingScreen.TavroLoadingScreenBridge"; its modular feature is registered
		// apart (RegisterLoadingScreenOwnerFeature).
		TavroLoadingScreen,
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

	// The loading-screen plugin's announcement of itself: the modular feature
	// "TavroLoadingScreen.Owner". Either may be called from any thread; registered until the world
	// resets or it is unregistered.
	void RegisterLoadingScreenOwnerFeature();
	void UnregisterLoadingScreenOwnerFeature();

	struct FLoadingScreenBridgeCall
	{
		FString Function;
		// The world context or the holder; null for the calls without one.
		UObject* Object = nullptr;
		// The reason (as text for ShowLoadingScreen) or the travel's URL.
		FString Text;
		uint8 Kind = 0;
	};

	struct FLoadingScreenHold
	{
		UObject* Holder = nullptr;
		FString Reason;
	};

	// What the bridge answers and what was asked of it. ShowLoadingScreen makes it visible at phase
	// 2 (covering), HideLoadingScreen hidden at phase 0, and holds are kept one per holder; each
	// change raises the revision by one. Reset with the world.
	struct FLoadingScreenBridgeState
	{
		int32 Version = 2;
		bool bVisible = false;
		uint8 Phase = 0;
		int32 Revision = 0;
		TArray<FLoadingScreenHold> Holds;
		bool bTravelAnswer = false;
		TArray<FLoadingScreenBridgeCall> Calls;
		// Runs inside each call after it is recorded, with the function's name: a plugin calling
		// back into the framework.
		TFunction<void(const FString&)> OnCall;
	};
	FLoadingScreenBridgeState& GetLoadingScreenBridgeState();

	// The forms of the loading-screen bridge a test can put at its class path.
	enum class ELoadingScreenBridge : uint8
	{
		// The contract's ten functions, version 2 (what RegisterOptionalPlugin registers).
		Conforming,
		// ShowLoadingScreen takes Reason as a string.
		StringReason,
		// The conforming functions, answering version 1.
		Version1,
		// Function and parameter names differ from the contract in letter case only.
		LetterCase,
		// The conforming functions, each running OnCall inside it.
		Nesting,
	};

	// Puts that bridge at "/Script/TavroLoadingScreen.TavroLoadingScreenBridge" until the world
	// resets, with the state's version (and, for Nesting, its OnCall) set. False when a bridge was
	// registered already, by this or by RegisterOptionalPlugin.
	bool RegisterLoadingScreenBridge(ELoadingScreenBridge Variant, TFunction<void(const FString&)> OnCall = nullptr);
}
