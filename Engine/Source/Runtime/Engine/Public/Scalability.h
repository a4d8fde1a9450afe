// Mirrors the engine's Scalability.h: Scalability::FQualityLevels, Scalability::SetQualityLevels, Scalability::GetQualityLevels, Scalability::GetQualityLevelCounts, Scalability::BenchmarkQualityLevels, Scalability::GetQualityLevelText and more.
#pragma once

#include "CoreMinimal.h"

// The engine's scalability groups: one quality level per group, applied through the "sg."
// console variables, each of which sets the variables of its section "<Group>@<Level>" (the last
// level "<Group>@Cine") of the scalability configuration.
namespace Scalability
{
	// Render resolution bounds of the resolution quality, in percent.
	inline constexpr float MinResolutionScale = 10.0f;
	inline constexpr float MaxResolutionScale = 100.0f;

	struct ENGINE_API FQualityLevels
	{
		float ResolutionQuality = 100.0f;
		int32 ViewDistanceQuality = 3;
		int32 AntiAliasingQuality = 3;
		int32 ShadowQuality = 3;
		int32 GlobalIlluminationQuality = 3;
		int32 ReflectionQuality = 3;
		int32 PostProcessQuality = 3;
		int32 TextureQuality = 3;
		int32 EffectsQuality = 3;
		int32 FoliageQuality = 3;
		int32 ShadingQuality = 3;
		int32 LandscapeQuality = 3;
		float CPUBenchmarkResults = -1.0f;
		float GPUBenchmarkResults = -1.0f;

		bool operator==(const FQualityLevels& Other) const;
		bool operator!=(const FQualityLevels& Other) const { return !(*this == Other); }

		// Every group at Value (clamped to its levels), the resolution quality that goes with it.
		void SetFromSingleQualityLevel(int32 Value);
		// The common level of the groups; -1 when they differ.
		int32 GetSingleQualityLevel() const;
		int32 GetMinQualityLevel() const;
		// Level 3 everywhere at full resolution.
		void SetDefaults();
	};

	// Applies the levels (each clamped to its group's levels) to the "sg." variables.
	ENGINE_API void SetQualityLevels(const FQualityLevels& QualityLevels, bool bForce = false);
	// The levels in force, read from the "sg." variables.
	ENGINE_API FQualityLevels GetQualityLevels();
	// The number of levels of each group (its "sg.<Group>.NumLevels", at least 1).
	ENGINE_API FQualityLevels GetQualityLevelCounts();
	// The levels the hardware benchmark recommends.
	ENGINE_API FQualityLevels BenchmarkQualityLevels(uint32 WorkScale = 10, float CPUMultiplier = 1.0f, float GPUMultiplier = 1.0f);
	// "Low", "Medium", "High", "Epic", "Cinematic" with five levels; else the level's number, and
	// "Cinematic" for the last level.
	ENGINE_API FText GetQualityLevelText(int32 QualityLevel, int32 NumLevels);
	// "<Group>@<Level>", or "<Group>@Cine" for the last of NumLevels levels.
	ENGINE_API FString GetScalabilitySectionString(const TCHAR* InGroupName, int32 InQualityLevel, int32 InNumLevels);
	// Reads and writes the levels as section "ScalabilityGroups" ("sg.<Group>=<Level>") of the file.
	ENGINE_API void LoadState(const FString& IniName);
	ENGINE_API void SaveState(const FString& IniName);
}
