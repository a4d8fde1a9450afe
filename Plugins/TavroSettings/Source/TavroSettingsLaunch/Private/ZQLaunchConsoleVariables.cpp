// The plan's console variables, set only as the engine's configuration files may set them: never
// a read-only or cheat variable, and never over a value of a higher priority.
#include "HAL/IConsoleManager.h"
#include "TavroSettingsLaunchLog.h"
#include "ZQLaunchApply.h"
#include "ZQLaunchPlan.h"

namespace
{
	enum class ESetResult : uint8
	{
		Set,
		Refused,
		NotRegistered
	};

	ESetResult SetConsoleVariable(const FZQLaunchConsoleVariable& Entry)
	{
		IConsoleObject* Object = IConsoleManager::Get().FindConsoleObject(*Entry.Name, false);
		if (!Object || Object->TestFlags(ECVF_Unregistered))
		{
			return ESetResult::NotRegistered;
		}
		IConsoleVariable* Variable = Object->AsVariable();
		if (!Variable || Variable->TestFlags(EConsoleVariableFlags(ECVF_ReadOnly | ECVF_Cheat)))
		{
			return ESetResult::Refused;
		}
		static const FName SetByTag(TEXT("TavroSettings"));
		Variable->Set(*Entry.Value, IConsoleVariable::FSetContext(ECVF_SetByConsoleVariablesIni, SetByTag));
		return ESetResult::Set;
	}

	// Sets each entry that is registered, reporting a refused name once; the rest are returned.
	TArray<FZQLaunchConsoleVariable> SetRegistered(const TArray<FZQLaunchConsoleVariable>& Entries)
	{
		TArray<FZQLaunchConsoleVariable> Unregistered;
		TArray<FString> Reported;
		for (const FZQLaunchConsoleVariable& Entry : Entries)
		{
			switch (SetConsoleVariable(Entry))
			{
			case ESetResult::Set:
				break;
			case ESetResult::Refused:
				if (!Reported.Contains(Entry.Name))
				{
					Reported.Add(Entry.Name);
					UE_LOG(LogTavroSettingsLaunch, Warning, TEXT("Launch plan: console variable '%s' cannot be set at launch; skipped."), *Entry.Name);
				}
				break;
			case ESetResult::NotRegistered:
				Unregistered.Add(Entry);
				break;
			}
		}
		return Unregistered;
	}
}

TArray<FZQLaunchConsoleVariable> ZQLaunch::ApplyConsoleVariables(const FZQLaunchPlan& Plan)
{
	TArray<FZQLaunchConsoleVariable> Entries;
	for (const FString& Element : Plan.ConsoleVariable)
	{
		FZQLaunchConsoleVariable Entry;
		if (!Element.Split(TEXT("="), &Entry.Name, &Entry.Value, ESearchCase::CaseSensitive, ESearchDir::FromStart))
		{
			continue;
		}
		Entry.Name.TrimStartAndEndInline();
		Entry.Value.TrimStartAndEndInline();
		if (!Entry.Name.IsEmpty())
		{
			Entries.Add(MoveTemp(Entry));
		}
	}
	return SetRegistered(Entries);
}

void ZQLaunch::ApplyWaitingConsoleVariables(TArray<FZQLaunchConsoleVariable>& Waiting)
{
	Waiting = SetRegistered(Waiting);
}
