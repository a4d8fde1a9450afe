// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// Test-facing state of the plugin manager. Engine-side code never includes this header.
//
// At the start of each world the manager knows the enabled project plugin "TavroSettings", whose
// folder is the repository's Plugins/TavroSettings (so the shipped resources are found), and the
// enabled engine plugin "EnhancedInput" (Engine/Plugins/EnhancedInput); no loading phase has
// completed yet.

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"

namespace StandIn
{
	// Adds (or replaces) a plugin. Its descriptor is read from <BaseDir>/<Name>.uplugin when that
	// file exists; VersionName overrides the descriptor's when not empty.
	PROJECTS_API void AddPlugin(const FString& Name, const FString& BaseDir, bool bEnabled = true, const FString& VersionName = FString());
	// The engine then knows no plugin of that name.
	PROJECTS_API void RemovePlugin(const FString& Name);
	// Marks the phase complete and broadcasts OnLoadingPhaseComplete.
	PROJECTS_API void CompleteLoadingPhase(ELoadingPhase::Type Phase, bool bSuccess = true);
}
