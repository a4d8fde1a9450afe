// The launch plan: the record, its section of the user settings file, and what this start applied.
#pragma once

#include "CoreMinimal.h"

class IDXGISwapchainProvider;

// Choices that take effect only at the next start, before the renderer exists.
struct TAVROSETTINGSLAUNCH_API FZQLaunchPlan
{
	// The swap-chain provider to keep; empty for none.
	FString SwapChainProvider;
	// Providers to unregister only when the kept provider is present.
	TArray<FString> RemoveWhenKept;
	// Providers to unregister in any case.
	TArray<FString> Remove;
	// Console variables, each "name=value".
	TArray<FString> ConsoleVariable;

	bool IsEmpty() const;
	// The provider names ignore case; the arrays must hold the same texts in the same order.
	bool operator==(const FZQLaunchPlan& Other) const;
};

namespace ZQLaunch
{
	// The plan stored in section "TavroSettings.Launch" of the configuration file; empty when
	// there is no configuration cache or no file name.
	TAVROSETTINGSLAUNCH_API FZQLaunchPlan ReadPlan(const FString& ConfigFile);
	// Stores the plan in place of the section's entries and flushes the file; false, with the
	// file untouched, when the stored plan already equals it or there is nowhere to write.
	TAVROSETTINGSLAUNCH_API bool WritePlan(const FZQLaunchPlan& Plan, const FString& ConfigFile);
	// True when the command line carries -NoTavroLaunchPlan or the project turned bManageLaunchPlan off.
	TAVROSETTINGSLAUNCH_API bool IsPlanUnmanaged();
	// The plan applied at this start; empty when none was.
	TAVROSETTINGSLAUNCH_API const FZQLaunchPlan& GetStartupPlan();

	// The registered swap-chain providers, in registration order.
	TAVROSETTINGSLAUNCH_API TArray<IDXGISwapchainProvider*> GetSwapChainProviders();
	// The name of the first registered provider that supports Direct3D 12, or an empty string.
	TAVROSETTINGSLAUNCH_API FString FindD3D12SwapChainProvider();
}
