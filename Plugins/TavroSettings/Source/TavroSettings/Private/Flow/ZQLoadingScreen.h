// The bridge to an optional loading-screen plugin: the contract both sides keep, and the calls
// into the plugin's bridge class.
#pragma once

#include "CoreMinimal.h"

class FProperty;
class UClass;
class UFunction;
class UObject;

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

	// Tells the plugin the look changed; false when the call was not made.
	bool CallNotifyLookChanged();
}
