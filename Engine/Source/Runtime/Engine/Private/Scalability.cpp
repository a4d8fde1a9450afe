/*
 * Maps quality levels to console variables and back. SetQualityLevels clamps the requested levels,
 * writes the sg variables and applies the configuration section of each group's level;
 * GetQualityLevels reads the same variables, so they, not a separate copy, are the current state.
 * LoadState and SaveState move that state from and to a configuration file. One table of groups
 * drives the loops, and the variables must be registered before use, which FindVariable ensures.
 */
#include "Scalability.h"

#include "CoreGlobals.h"
#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/ScalabilityStandIn.h"

namespace
{
	struct FScalabilityGroup
	{
		// The group's name in "sg.<Name>", its level-count variable and its configuration sections.
		const TCHAR* Name;
		// Pointer to the field that holds this group's level, so one loop can serve all groups:
		// Levels.*Group.Level is the field of Levels that this row names.
		int32 Scalability::FQualityLevels::*Level;
	};

	using FLevels = Scalability::FQualityLevels;
	constexpr FScalabilityGroup Groups[] = {
		{TEXT("ViewDistanceQuality"), &FLevels::ViewDistanceQuality},
		{TEXT("AntiAliasingQuality"), &FLevels::AntiAliasingQuality},
		{TEXT("ShadowQuality"), &FLevels::ShadowQuality},
		{TEXT("GlobalIlluminationQuality"), &FLevels::GlobalIlluminationQuality},
		{TEXT("ReflectionQuality"), &FLevels::ReflectionQuality},
		{TEXT("PostProcessQuality"), &FLevels::PostProcessQuality},
		{TEXT("TextureQuality"), &FLevels::TextureQuality},
		{TEXT("EffectsQuality"), &FLevels::EffectsQuality},
		{TEXT("FoliageQuality"), &FLevels::FoliageQuality},
		{TEXT("ShadingQuality"), &FLevels::ShadingQuality},
		{TEXT("LandscapeQuality"), &FLevels::LandscapeQuality},
	};
	// A field added to FQualityLevels needs a row in the table as well, or comparing, applying,
	// loading and saving would pass over it. The assertion checks the number of rows, not the
	// fields.
	static_assert(UE_ARRAY_COUNT(Groups) == 11, "FQualityLevels has eleven groups");

	constexpr int32 DefaultLevelCount = 5;
	// The resolution quality that an overall level brings, lowest level first; the last entry
	// serves every higher level.
	constexpr float ResolutionQualityPerLevel[] = {50.0f, 71.0f, 87.0f, 100.0f, 100.0f};
	const TCHAR* const GroupsSection = TEXT("ScalabilityGroups");

	FString GroupVariableName(const FScalabilityGroup& Group)
	{
		return FString(TEXT("sg.")) + Group.Name;
	}

	FString LevelCountVariableName(const FScalabilityGroup& Group)
	{
		return GroupVariableName(Group) + TEXT(".NumLevels");
	}

	void RegisterScalabilityVariables()
	{
		// The static local makes registration happen once, whichever caller comes first. The table
		// is constexpr, so it is ready even during static initialization.
		static const bool bRegistered = [] {
			IConsoleManager& Manager = IConsoleManager::Get();
			Manager.RegisterConsoleVariable(TEXT("sg.ResolutionQuality"), 100.0f, TEXT("Scalability: render resolution in percent of the output (10..100)."), ECVF_ScalabilityGroup);
			Manager.RegisterConsoleVariable(TEXT("r.ScreenPercentage"), 100.0f, TEXT("Render resolution in percent of the output."), ECVF_Scalability);
			for (const FScalabilityGroup& Group : Groups)
			{
				Manager.RegisterConsoleVariable(*GroupVariableName(Group), 3, *FString::Printf(TEXT("Scalability: level of the %s group."), Group.Name), ECVF_ScalabilityGroup);
				Manager.RegisterConsoleVariable(*LevelCountVariableName(Group), DefaultLevelCount, *FString::Printf(TEXT("Scalability: number of levels of the %s group."), Group.Name), ECVF_Default);
			}
			return true;
		}();
		(void)bRegistered;
	}

	struct FVariablesAtStart
	{
		// Registers at program start, so the variables can be found by name before any scalability
		// function runs.
		FVariablesAtStart() { RegisterScalabilityVariables(); }
	};
	const FVariablesAtStart VariablesAtStart;

	IConsoleVariable* FindVariable(const FString& Name)
	{
		// Another file's static initializer may get here before VariablesAtStart is constructed,
		// so registration is ensured again. Callers use the result without a null check and
		// therefore must pass a registered name.
		RegisterScalabilityVariables();
		return IConsoleManager::Get().FindConsoleVariable(*Name);
	}

	FLevels MakeDefaultBenchmarkResult()
	{
		FLevels Levels;
		Levels.SetFromSingleQualityLevel(2);
		// Level 2 has just set the resolution quality to 87, which is overridden here; the order
		// matters.
		Levels.ResolutionQuality = 100.0f;
		Levels.CPUBenchmarkResults = 100.0f;
		Levels.GPUBenchmarkResults = 100.0f;
		return Levels;
	}

	FLevels& BenchmarkResult()
	{
		static FLevels Result = MakeDefaultBenchmarkResult();
		static const bool bResetRegistered = [] {
			// Restores the default after SetBenchmarkResult has replaced it, so one world's result
			// doesn't carry over to the next.
			StandIn::RegisterWorldReset(TEXT("Scalability"), 10, [] { Result = MakeDefaultBenchmarkResult(); });
			return true;
		}();
		(void)bResetRegistered;
		return Result;
	}
}

bool Scalability::FQualityLevels::operator==(const FQualityLevels& Other) const
{
	for (const FScalabilityGroup& Group : Groups)
	{
		if (this->*Group.Level != Other.*Group.Level)
		{
			return false;
		}
	}
	// Resolution is compared exactly. The CPU and GPU benchmark results aren't compared, so levels
	// that differ only there are equal.
	return ResolutionQuality == Other.ResolutionQuality;
}

void Scalability::FQualityLevels::SetFromSingleQualityLevel(int32 Value)
{
	const FQualityLevels Counts = GetQualityLevelCounts();
	for (const FScalabilityGroup& Group : Groups)
	{
		// Each group is limited by its own number of levels: with 5 levels a value of 7 becomes 4,
		// and -1 becomes 0.
		this->*Group.Level = FMath::Clamp(Value, 0, Counts.*Group.Level - 1);
	}
	const int32 LastResolutionLevel = int32(UE_ARRAY_COUNT(ResolutionQualityPerLevel)) - 1;
	// Level 2 gives 87 percent. This uses the length of the resolution table, not the group
	// counts.
	ResolutionQuality = ResolutionQualityPerLevel[FMath::Clamp(Value, 0, LastResolutionLevel)];
}

int32 Scalability::FQualityLevels::GetSingleQualityLevel() const
{
	const int32 First = this->*Groups[0].Level;
	for (const FScalabilityGroup& Group : Groups)
	{
		if (this->*Group.Level != First)
		{
			// The groups disagree, so no single level describes them. Resolution quality plays no
			// part in this.
			return -1;
		}
	}
	return First;
}

int32 Scalability::FQualityLevels::GetMinQualityLevel() const
{
	int32 Min = this->*Groups[0].Level;
	for (const FScalabilityGroup& Group : Groups)
	{
		Min = FMath::Min(Min, this->*Group.Level);
	}
	return Min;
}

void Scalability::FQualityLevels::SetDefaults()
{
	*this = FQualityLevels();
}

void Scalability::SetQualityLevels(const FQualityLevels& QualityLevels, bool bForce)
{
	(void)bForce;
	const FQualityLevels Counts = GetQualityLevelCounts();
	// Both resolution variables receive this one clamped value, so they agree after the call.
	const float Resolution = FMath::Clamp(QualityLevels.ResolutionQuality, MinResolutionScale, MaxResolutionScale);
	FindVariable(TEXT("sg.ResolutionQuality"))->Set(Resolution, ECVF_SetByScalability);
	FindVariable(TEXT("r.ScreenPercentage"))->Set(Resolution, ECVF_SetByScalability);
	for (const FScalabilityGroup& Group : Groups)
	{
		const int32 NumLevels = Counts.*Group.Level;
		// The variable and the section name use the clamped level, so a request beyond the last
		// level applies the last section.
		const int32 Level = FMath::Clamp(QualityLevels.*Group.Level, 0, NumLevels - 1);
		FindVariable(GroupVariableName(Group))->Set(Level, ECVF_SetByScalability);
		// The group's level brings the variables of its section.
		ApplyCVarSettingsFromIni(*GetScalabilitySectionString(Group.Name, Level, NumLevels), *GScalabilityIni, ECVF_SetByScalability);
	}
}

Scalability::FQualityLevels Scalability::GetQualityLevels()
{
	// The benchmark results aren't kept in variables and so keep the defaults of the struct.
	FQualityLevels Levels;
	Levels.ResolutionQuality = FindVariable(TEXT("sg.ResolutionQuality"))->GetFloat();
	for (const FScalabilityGroup& Group : Groups)
	{
		Levels.*Group.Level = FindVariable(GroupVariableName(Group))->GetInt();
	}
	return Levels;
}

Scalability::FQualityLevels Scalability::GetQualityLevelCounts()
{
	FQualityLevels Counts;
	Counts.ResolutionQuality = 1.0f;
	for (const FScalabilityGroup& Group : Groups)
	{
		// At least one level, even if the variable was set to zero or less. Callers clamp to the
		// count minus one, which would otherwise be a negative upper bound.
		Counts.*Group.Level = FMath::Max(1, FindVariable(LevelCountVariableName(Group))->GetInt());
	}
	return Counts;
}

Scalability::FQualityLevels Scalability::BenchmarkQualityLevels(uint32 WorkScale, float CPUMultiplier, float GPUMultiplier)
{
	(void)WorkScale;
	(void)CPUMultiplier;
	(void)GPUMultiplier;
	return BenchmarkResult();
}

FText Scalability::GetQualityLevelText(int32 QualityLevel, int32 NumLevels)
{
	static const TCHAR* const FiveLevelNames[] = {TEXT("Low"), TEXT("Medium"), TEXT("High"), TEXT("Epic"), TEXT("Cinematic")};
	// The names fit five levels only. With four levels, level 3 reads Cinematic as the last one,
	// and level 1 reads as the number 1.
	if (NumLevels == 5 && QualityLevel >= 0 && QualityLevel < 5)
	{
		return FText::FromString(FiveLevelNames[QualityLevel]);
	}
	if (QualityLevel == NumLevels - 1)
	{
		return FText::FromString(TEXT("Cinematic"));
	}
	return FText::AsNumber(QualityLevel);
}

FString Scalability::GetScalabilitySectionString(const TCHAR* InGroupName, int32 InQualityLevel, int32 InNumLevels)
{
	const int32 NumLevels = FMath::Max(1, InNumLevels);
	const int32 Level = FMath::Clamp(InQualityLevel, 0, NumLevels - 1);
	// The last level has a section of its own name: with 5 levels, ShadowQuality at 4 gives
	// ShadowQuality@Cine and at 3 gives ShadowQuality@3. A group with a single level always gets
	// the Cine section.
	return Level == NumLevels - 1 ? FString::Printf(TEXT("%s@Cine"), InGroupName) : FString::Printf(TEXT("%s@%d"), InGroupName, Level);
}

void Scalability::LoadState(const FString& IniName)
{
	if (!GConfig)
	{
		return;
	}
	// Starts from the current levels, so a key missing from the file leaves its setting as it is.
	FQualityLevels Levels = GetQualityLevels();
	GConfig->GetFloat(GroupsSection, TEXT("sg.ResolutionQuality"), Levels.ResolutionQuality, IniName);
	for (const FScalabilityGroup& Group : Groups)
	{
		GConfig->GetInt(GroupsSection, *GroupVariableName(Group), Levels.*Group.Level, IniName);
	}
	// Loaded numbers may be out of range; they are clamped here, and the sections of the groups
	// are applied.
	SetQualityLevels(Levels);
}

void Scalability::SaveState(const FString& IniName)
{
	if (!GConfig)
	{
		return;
	}
	// Saves what the variables hold now, under the section and key names that LoadState reads.
	const FQualityLevels Levels = GetQualityLevels();
	GConfig->SetFloat(GroupsSection, TEXT("sg.ResolutionQuality"), Levels.ResolutionQuality, IniName);
	for (const FScalabilityGroup& Group : Groups)
	{
		GConfig->SetInt(GroupsSection, *GroupVariableName(Group), Levels.*Group.Level, IniName);
	}
}

void StandIn::SetBenchmarkResult(const Scalability::FQualityLevels& Levels)
{
	// Replaces what BenchmarkQualityLevels returns, until the next world reset.
	BenchmarkResult() = Levels;
}
