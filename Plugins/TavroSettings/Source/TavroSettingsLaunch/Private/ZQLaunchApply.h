// What the module does with a plan at start: its console variables and its swap-chain providers.
#pragma once

#include "CoreMinimal.h"

struct FZQLaunchPlan;

// A console variable of the plan, trimmed, waiting for its variable to register.
struct FZQLaunchConsoleVariable
{
	FString Name;
	FString Value;
};

namespace ZQLaunch
{
	// False when the project's game configuration sets bManageLaunchPlan to false.
	bool IsManagedByProject();
	void SetStartupPlan(const FZQLaunchPlan& Plan);

	// Sets the plan's registered console variables at the console-variables-ini priority and
	// returns the elements whose variables are not registered yet. Elements without "=" are
	// skipped; a read-only or cheat variable is skipped with a warning, once per name.
	TArray<FZQLaunchConsoleVariable> ApplyConsoleVariables(const FZQLaunchPlan& Plan);
	// Sets the waiting variables that have registered since, under the same rules, and removes
	// them from Waiting.
	void ApplyWaitingConsoleVariables(TArray<FZQLaunchConsoleVariable>& Waiting);

	// Unregisters the providers the plan rules out and returns their names.
	TArray<FString> RemoveSwapChainProviders(const FZQLaunchPlan& Plan);
}
