// The module that applies the launch plan early in start-up: console variables at once, the
// swap-chain providers once the splash-screen phase is over.
#include "Interfaces/IPluginManager.h"
#include "CoreGlobals.h"
#include "Modules/ModuleManager.h"
#include "TavroSettingsLaunchLog.h"
#include "ZQLaunchApply.h"
#include "ZQLaunchPlan.h"

// At start-up this reads the stored launch plan and sets the console variables that already exist,
// keeping the others in a list that is tried again after each module load. The swap-chain
// providers wait until the PostSplashScreen phase completes and are then removed according to the
// same plan, held meanwhile as the startup plan. Both delegates are bound to a raw pointer, so
// each handle is removed when its work is done or at shutdown.
DEFINE_LOG_CATEGORY(LogTavroSettingsLaunch);

class FTavroSettingsLaunchModule final : public IModuleInterface
{
public:
	void StartupModule() override
	{
		// An empty plan first, so that the early returns below leave GetStartupPlan reporting that
		// nothing was applied.
		ZQLaunch::SetStartupPlan(FZQLaunchPlan());
		if (IsRunningCommandlet() || ZQLaunch::IsPlanUnmanaged())
		{
			return;
		}
		const FZQLaunchPlan Plan = ZQLaunch::ReadPlan(GGameUserSettingsIni);
		if (Plan.IsEmpty())
		{
			return;
		}
		// OnLoadingPhaseComplete takes the plan from GetStartupPlan, so it must be stored before
		// that delegate can fire.
		ZQLaunch::SetStartupPlan(Plan);
		WaitingConsoleVariables = ZQLaunch::ApplyConsoleVariables(Plan);
		if (!WaitingConsoleVariables.IsEmpty())
		{
			// The engine has no event for a variable that registers; the modules that load later
			// register theirs by the time they are loaded.
			ModulesChangedHandle = FModuleManager::Get().OnModulesChanged().AddRaw(this, &FTavroSettingsLaunchModule::OnModulesChanged);
		}
		LoadingPhaseHandle = IPluginManager::Get().OnLoadingPhaseComplete().AddRaw(this, &FTavroSettingsLaunchModule::OnLoadingPhaseComplete);
	}

	void ShutdownModule() override
	{
		if (LoadingPhaseHandle.IsValid())
		{
			IPluginManager::Get().OnLoadingPhaseComplete().Remove(LoadingPhaseHandle);
			LoadingPhaseHandle.Reset();
		}
		StopWaitingForConsoleVariables();
	}

	void OnLoadingPhaseComplete(ELoadingPhase::Type Phase, bool bPhaseSuccessful)
	{
		(void)bPhaseSuccessful;
		if (Phase != ELoadingPhase::PostSplashScreen)
		{
			return;
		}
		IPluginManager::Get().OnLoadingPhaseComplete().Remove(LoadingPhaseHandle);
		LoadingPhaseHandle.Reset();
		ZQLaunch::RemoveSwapChainProviders(ZQLaunch::GetStartupPlan());
	}

private:
	void OnModulesChanged(FName ModuleName, EModuleChangeReason Reason)
	{
		(void)ModuleName;
		if (Reason != EModuleChangeReason::ModuleLoaded)
		{
			return;
		}
		ZQLaunch::ApplyWaitingConsoleVariables(WaitingConsoleVariables);
		if (WaitingConsoleVariables.IsEmpty())
		{
			StopWaitingForConsoleVariables();
		}
	}

	void StopWaitingForConsoleVariables()
	{
		// ShutdownModule may come here after the last variable has already ended the wait; the
		// handle test then skips the removal.
		if (ModulesChangedHandle.IsValid())
		{
			FModuleManager::Get().OnModulesChanged().Remove(ModulesChangedHandle);
			ModulesChangedHandle.Reset();
		}
		WaitingConsoleVariables.Empty();
	}

	FDelegateHandle LoadingPhaseHandle;
	FDelegateHandle ModulesChangedHandle;
	TArray<FZQLaunchConsoleVariable> WaitingConsoleVariables;
};

IMPLEMENT_MODULE(FTavroSettingsLaunchModule, TavroSettingsLaunch)
