// Mirrors the engine's PluginDescriptor.h: FPluginDescriptor.
#pragma once

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"

// What a plugin's .uplugin file says about it.
struct FPluginDescriptor
{
	int32 FileVersion = 3;
	int32 Version = 0;
	FString VersionName;
	FString FriendlyName;
	FString Description;
	FString Category;
	FString CreatedBy;
	FString CreatedByURL;
	bool bCanContainContent = false;
	bool bIsBetaVersion = false;
	bool bIsExperimentalVersion = false;
	bool bEnabledByDefault = true;
	TArray<FModuleDescriptor> Modules;

	// Reads the descriptor text (JSON); false with a message on text it cannot read.
	PROJECTS_API bool Read(const FString& Text, FText& OutFailReason);
	PROJECTS_API bool Load(const FString& FileName, FText& OutFailReason);
};
