// What a host gives a runtime when it configures it.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Optional.h"
#include "TavroSettingsProjectTypes.h"

struct FZQRuntimeOptions
{
	// Set when the engine runs a commandlet: the runtime compiles and reads values but never
	// changes engine state, never saves and is never started by the engine subsystem.
	bool bCommandlet = false;
	// An extra folder of recipe files.
	FString RecipeFolder;
	// When set, documents are files in this folder and the runtime keeps off engine-wide state
	// unless bPrimary is set.
	FString StorageFolder;
	// Leaves out everything the project contributes.
	bool bIgnoreProject = false;
	// With a StorageFolder, the runtime serves the engine all the same.
	bool bPrimary = false;
	// Replaces the project's SharedSettingsForOtherPlayers when set.
	TOptional<ETavroSharedSettingsAccess> SharedSettingsAccess;
	// Replaces the project's bManageKeyBindings when set.
	TOptional<bool> ManageKeyBindings;
	bool bUseLookOverride = false;
};
