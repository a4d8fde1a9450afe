// The bridge to an optional loading-screen plugin: the contract both sides keep, and the calls
// into the plugin's bridge class.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsMenuTypes.h"

class FProperty;
class UClass;
class UFunction;
class UObject;
class UWorld;

namespace ZQLoadingScreen
{
	// The contract version the framework's own bridge speaks; a plugin's bridge is used from it on.
	inline constexpr int32 BridgeVersion = 2;

	// One function of the plugin's bridge: its name and its signature text.
	struct FContractFunction
	{
		const TCHAR* Name;
		const TCHAR* Signature;
	};
	// The ten functions in contract order.
	TConstArrayView<FContractFunction> GetContract();
	// What the framework's bridge offers the plugin, in this order.
	TArray<FName> GetBridgeCapabilities();

	// Whether a loading-screen provider announced itself.
	bool IsAvailable();

	// "Name(Param: type, ...) -> result" of a reflected function, and a parameter's type in it.
	FString DescribeSignature(const UFunction* Function);
	FString DescribeType(const FProperty* Property);
	// Examines the class's functions against the contract and asks its version.
	void CheckContract(UClass* Class);
	// The contract function of that name on the bridge's default object; null (and no object)
	// off the game thread, while objects load, save or are collected, too deeply nested, without a
	// provider, or when the bridge cannot be used.
	UFunction* ResolveBridge(FName FunctionName, UObject*& OutObject);

	// The calls into the plugin, on the game thread; each is false when it was not made. The
	// queries clear their answer first and fill it from the plugin's when the call was made.
	bool CallShow(UObject* WorldContextObject, const FText& Reason);
	bool CallHide(UObject* WorldContextObject);
	bool CallAddHold(UObject* Holder, const FString& Reason);
	bool CallRemoveHold(UObject* Holder);
	bool CallIsVisible(UObject* WorldContextObject, bool& bOutVisible);
	bool CallGetPhase(UObject* WorldContextObject, uint8& OutPhase);
	bool CallGetRevision(UObject* WorldContextObject, int32& OutRevision);
	// Tells the plugin the look changed.
	bool CallNotifyLookChanged();
	// True when the plugin performs the travel; false when it declines or the call was not made.
	bool CallTravelBehindLoadingScreen(UWorld* World, const FString& Url, uint8 Kind);

	// The plugin's raw phase: 0 to 4 in order, anything larger covers.
	ETavroSettingsLoadingPhase ToPhase(uint8 RawPhase);
	// The plugin's screen opens, covers or holds for that context: the main menu waits for it.
	bool IsOpeningOrCovering(UObject* WorldContextObject);
	// The plugin's screen is visible for that context.
	bool IsVisible(UObject* WorldContextObject);

	// Said on every Show, Hide or hold call made while no provider is enabled.
	void WarnNoProvider();

	// Forgets what was learned of the bridge, the "cannot be used" message included, as when the
	// module starts again.
	void ResetState();
}
