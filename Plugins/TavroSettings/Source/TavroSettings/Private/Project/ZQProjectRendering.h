// The project's rendering set-up: what is read from the engine, the summary made of it, its
// "project." facts and its developer line.
#pragma once

#include "CoreMinimal.h"
#include "Runtime/ZQFactMap.h"

// The rendering set-up as read: console-variable texts, which of them the project set, the
// scalability sections of the lighting groups and the renderer's answers.
struct FZQProjectRenderingInput
{
	// Value texts of the watched console variables that exist.
	TMap<FString, FString> Values;
	// Those set at the game-setting priority or higher.
	TSet<FString> ProjectSet;
	int32 LevelCount = 5;
	// Section name ("GlobalIlluminationQuality@2") to its lines, split at the first "=".
	TMap<FString, TMap<FString, FString>> ScalabilitySections;
	bool bLumenGIPlatform = false;
	bool bRayTracing = false;
	bool bDistanceFields = false;
	bool bNanitePlatform = false;
};

// The summary the runtime keeps; after start it changes only when a setting claims a feature.
struct FZQProjectRendering
{
	// False until the set-up was read: a runtime that has not read it yet reports nothing off.
	bool bValid = false;
	// 0 none, 1 Lumen, 2 screen space, 3 plugin.
	uint8 GIMethod = 0;
	// 0 none, 1 Lumen, 2 screen space.
	uint8 ReflectionMethod = 0;
	bool bDistanceFields = false;
	bool bHardwareRT = false;
	bool bLumenHWRT = false;
	bool bLumen = false;
	bool bVSM = false;
	bool bNanite = false;
	bool bMegaLights = false;
	// One flag per scalability level, lowest first.
	TArray<bool> LumenGILevels;
	TArray<bool> LumenReflectionLevels;
	// The project's default post features.
	bool bBloomDefault = true;
	bool bMotionBlurDefault = true;
	bool bLensFlareDefault = false;
	// A setting has taken charge of the feature.
	bool bBloomClaimed = false;
	bool bMotionBlurClaimed = false;
	bool bLensFlareClaimed = false;

	// True for "bloom", "motion_blur" or "lens_flares" (any case) when the project has it off by
	// default and no setting has claimed it.
	bool IsEffectUnknown(const FString& Effect) const;
	// Marks the feature claimed; the answer IsEffectUnknown gave before.
	bool ClaimFeature(const FString& Effect);
};

namespace ZQProjectRendering
{
	// The watched console variables, the lighting groups' scalability sections and the renderer's answers.
	FZQProjectRenderingInput ReadSettings();
	// The groups' sections of the scalability configuration, when the configuration system is up.
	void ReadScalabilitySections(FZQProjectRenderingInput& Input);
	// The summary of what was read.
	FZQProjectRendering Detect(const FZQProjectRenderingInput& Input);
	// A flag per level: from the scalability sections, or the project's own value at every level.
	TArray<bool> LevelFlags(const FZQProjectRenderingInput& Input, const TCHAR* Group, const TCHAR* Variable);
	// Trimmed "true" in any case, or a non-zero integer.
	bool IsTrueText(const FString& Text);
	// "lumen", "screen_space", "plugin", else "none".
	FString MethodWord(uint8 Method);
	// The first allowed level's name; "mixed" when a disallowed one follows; "none" without any.
	FString StartingLevel(const TArray<bool>& Levels);
	// One developer line, beginning "Project rendering: ".
	FString Describe(const FZQProjectRendering& Record);
	// The record's "project." facts, added or replaced.
	void PublishFacts(const FZQProjectRendering& Record, FZQFactMap& Facts);
}
