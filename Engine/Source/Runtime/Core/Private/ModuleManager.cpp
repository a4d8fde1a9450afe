/*
 * Modules are registered with a factory, created and started on first load, and shut down in
 * reverse load order at the end. An entry stays in the map after its module is unloaded, so the
 * module can be loaded again from the same factory. The lock guards the map and the entries, but
 * is released before module callbacks and change events run.
 */
#include "Modules/ModuleManager.h"

#include "Logging/LogMacros.h"

FModuleManager& FModuleManager::Get()
{
	static FModuleManager Instance;
	return Instance;
}

void FModuleManager::RegisterStaticallyLinkedModule(const FName InModuleName, const FInitializeStaticallyLinkedModule& InInitializerDelegate)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	TSharedPtr<FModuleInfo>& Info = Modules.FindOrAdd(InModuleName);
	if (!Info.IsValid())
	{
		Info = MakeShared<FModuleInfo>();
	}
	// Registering a name again replaces the factory but leaves a module that is already loaded in
	// place.
	Info->Factory = InInitializerDelegate;
}

IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
	ELoadModuleFailureReason Reason;
	return LoadModuleWithFailureReason(InModuleName, Reason);
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName InModuleName)
{
	IModuleInterface* Module = LoadModule(InModuleName);
	checkf(Module != nullptr, TEXT("Module '%s' could not be loaded"), *InModuleName.ToString());
	return *Module;
}

IModuleInterface* FModuleManager::LoadModuleWithFailureReason(const FName InModuleName, ELoadModuleFailureReason& OutFailureReason)
{
	TSharedPtr<FModuleInfo> Info;
	{
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		if (const TSharedPtr<FModuleInfo>* Found = Modules.Find(InModuleName))
		{
			// The shared pointer keeps the entry alive after the lock is released, when the map
			// may change.
			Info = *Found;
		}
		if (!Info.IsValid() || !Info->Factory.IsSet())
		{
			OutFailureReason = ELoadModuleFailureReason::FileNotFound;
			UE_LOG(LogModuleManager, Warning, TEXT("No module named '%s' is linked in."), *InModuleName.ToString());
			return nullptr;
		}
		// Also taken when a module asks for itself during its own startup: the pointer is set
		// before StartupModule runs, so the nested call returns it instead of starting it twice.
		if (Info->Module.IsValid())
		{
			OutFailureReason = ELoadModuleFailureReason::Success;
			return Info->Module.Get();
		}
		Info->Module.Reset(Info->Factory());
		// The order is taken before startup, so a module loaded from inside StartupModule gets a
		// higher number and is unloaded earlier at shutdown.
		Info->LoadOrder = NextLoadOrder++;
	}
	// Startup may load other modules, so it runs without the lock.
	Info->Module->StartupModule();
	ModulesChangedEvent.Broadcast(InModuleName, EModuleChangeReason::ModuleLoaded);
	OutFailureReason = ELoadModuleFailureReason::Success;
	return Info->Module.Get();
}

bool FModuleManager::UnloadModule(const FName InModuleName, bool bIsShutdown)
{
	(void)bIsShutdown;
	TSharedPtr<FModuleInfo> Info;
	{
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		if (const TSharedPtr<FModuleInfo>* Found = Modules.Find(InModuleName))
		{
			Info = *Found;
		}
		if (!Info.IsValid() || !Info->Module.IsValid())
		{
			return false;
		}
	}
	Info->Module->PreUnloadCallback();
	Info->Module->ShutdownModule();
	{
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		// The module is destroyed only after both callbacks have run. Order 0 then marks the entry
		// as not loaded, and the factory stays for a later load.
		Info->Module.Reset();
		Info->LoadOrder = 0;
	}
	ModulesChangedEvent.Broadcast(InModuleName, EModuleChangeReason::ModuleUnloaded);
	return true;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	const TSharedPtr<FModuleInfo>* Found = Modules.Find(InModuleName);
	return Found && (*Found)->Module.IsValid();
}

bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	const TSharedPtr<FModuleInfo>* Found = Modules.Find(FName(ModuleName));
	return Found && (*Found)->Factory.IsSet();
}

IModuleInterface* FModuleManager::GetModule(const FName InModuleName)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	const TSharedPtr<FModuleInfo>* Found = Modules.Find(InModuleName);
	return Found ? (*Found)->Module.Get() : nullptr;
}

void FModuleManager::UnloadModulesAtShutdown()
{
	for (;;)
	{
		// Each pass looks for the highest load order afresh, because shutting one module down may
		// load or unload others. Modules loaded as 1, 2, 3 go as 3, 2, 1; when none is found
		// LatestOrder stays 0 and the loop ends.
		FName Latest;
		int32 LatestOrder = 0;
		{
			std::lock_guard<std::recursive_mutex> Lock(Mutex);
			for (const auto& Pair : Modules)
			{
				if (Pair.Value->Module.IsValid() && Pair.Value->LoadOrder > LatestOrder)
				{
					Latest = Pair.Key;
					LatestOrder = Pair.Value->LoadOrder;
				}
			}
		}
		if (LatestOrder == 0)
		{
			return;
		}
		UnloadModule(Latest, true);
	}
}

void FModuleManager::GetLoadedModuleNames(TArray<FName>& OutNames) const
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	OutNames.Reset();
	for (const auto& Pair : Modules)
	{
		if (Pair.Value->Module.IsValid())
		{
			OutNames.Add(Pair.Key);
		}
	}
}

int32 FModuleManager::GetModuleCount() const
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// Counts registered modules, loaded or not.
	return Modules.Num();
}
