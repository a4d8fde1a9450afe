// The plan record, its section of the user settings file, the switches that turn plans off, and
// the plan applied at this start.
#include "ZQLaunchPlan.h"

#include "Misc/CommandLine.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Parse.h"
#include "ZQLaunchApply.h"

namespace
{
	// The launch plan is read from, compared with and written to one configuration section. A
	// table pairs each array key with the field it fills, so the three operations walk the same
	// lists, while the provider name is handled beside it as a single string. The plan in force
	// for this run is kept separately in a function-local static, built on first use.
	const TCHAR* const PlanSection = TEXT("TavroSettings.Launch");
	const TCHAR* const SwapChainProviderKey = TEXT("SwapChainProvider");

	// The plan's array keys beside the fields they fill, in the order they are written.
	struct FPlanArrayKey
	{
		const TCHAR* Key;
		// A pointer to member, so one table entry serves whichever plan it is applied to.
		TArray<FString> FZQLaunchPlan::*Field;
	};
	const FPlanArrayKey PlanArrayKeys[] = {
		{TEXT("RemoveWhenKept"), &FZQLaunchPlan::RemoveWhenKept},
		{TEXT("Remove"), &FZQLaunchPlan::Remove},
		{TEXT("ConsoleVariable"), &FZQLaunchPlan::ConsoleVariable},
	};

	// FString's own == ignores case, so comparing the arrays directly would miss a change of
	// letter case in a console variable's value.
	bool AreTextsIdentical(const TArray<FString>& Left, const TArray<FString>& Right)
	{
		if (Left.Num() != Right.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < Left.Num(); ++Index)
		{
			if (!Left[Index].Equals(Right[Index], ESearchCase::CaseSensitive))
			{
				return false;
			}
		}
		return true;
	}

	FZQLaunchPlan& StartupPlan()
	{
		static FZQLaunchPlan Plan;
		return Plan;
	}
}

bool FZQLaunchPlan::IsEmpty() const
{
	return SwapChainProvider.IsEmpty() && RemoveWhenKept.IsEmpty() && Remove.IsEmpty() && ConsoleVariable.IsEmpty();
}

bool FZQLaunchPlan::operator==(const FZQLaunchPlan& Other) const
{
	if (!SwapChainProvider.Equals(Other.SwapChainProvider, ESearchCase::IgnoreCase))
	{
		return false;
	}
	for (const FPlanArrayKey& ArrayKey : PlanArrayKeys)
	{
		if (!AreTextsIdentical(this->*ArrayKey.Field, Other.*ArrayKey.Field))
		{
			return false;
		}
	}
	return true;
}

FZQLaunchPlan ZQLaunch::ReadPlan(const FString& ConfigFile)
{
	FZQLaunchPlan Plan;
	if (!GConfig || ConfigFile.IsEmpty())
	{
		return Plan;
	}
	GConfig->GetString(PlanSection, SwapChainProviderKey, Plan.SwapChainProvider, ConfigFile);
	for (const FPlanArrayKey& ArrayKey : PlanArrayKeys)
	{
		GConfig->GetArray(PlanSection, ArrayKey.Key, Plan.*ArrayKey.Field, ConfigFile);
	}
	return Plan;
}

bool ZQLaunch::WritePlan(const FZQLaunchPlan& Plan, const FString& ConfigFile)
{
	// Comparing with the stored plan comes before the section is cleared, so an unchanged plan
	// causes no file write.
	if (!GConfig || ConfigFile.IsEmpty() || ReadPlan(ConfigFile) == Plan)
	{
		return false;
	}
	// Clearing first means an empty plan leaves no entries behind and reads back as empty.
	GConfig->EmptySection(PlanSection, ConfigFile);
	if (!Plan.IsEmpty())
	{
		GConfig->SetString(PlanSection, SwapChainProviderKey, *Plan.SwapChainProvider, ConfigFile);
		for (const FPlanArrayKey& ArrayKey : PlanArrayKeys)
		{
			GConfig->SetArray(PlanSection, ArrayKey.Key, Plan.*ArrayKey.Field, ConfigFile);
		}
	}
	GConfig->Flush(false, ConfigFile);
	return true;
}

bool ZQLaunch::IsManagedByProject()
{
	// GetBool leaves its argument alone when the key is absent, so plans are managed by default.
	bool bManage = true;
	if (GConfig)
	{
		GConfig->GetBool(TEXT("/Script/TavroSettings.TavroSettingsProjectSettings"), TEXT("bManageLaunchPlan"), bManage, GGameIni);
	}
	return bManage;
}

bool ZQLaunch::IsPlanUnmanaged()
{
	return FParse::Param(FCommandLine::Get(), TEXT("NoTavroLaunchPlan")) || !IsManagedByProject();
}

const FZQLaunchPlan& ZQLaunch::GetStartupPlan()
{
	return StartupPlan();
}

void ZQLaunch::SetStartupPlan(const FZQLaunchPlan& Plan)
{
	StartupPlan() = Plan;
}
