// Mirrors the engine's Modules/ModuleManager.h: FModuleManager, FStaticallyLinkedModuleRegistrant, FDefaultModuleImpl, FDefaultGameModuleImpl.
#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"
#include "Misc/AssertionMacros.h"
#include "Modules/ModuleInterface.h"
#include "Templates/Function.h"
#include "Templates/UniquePtr.h"
#include "UObject/NameTypes.h"

#include <mutex>

enum class EModuleChangeReason
{
	ModuleLoaded,
	ModuleUnloaded,
	PluginDirectoryChanged
};

enum class ELoadModuleFailureReason
{
	Success,
	FileNotFound,
	FileIncompatible,
	CouldNotBeLoadedByOS,
	FailedToInitialize
};

using FInitializeStaticallyLinkedModule = TFunction<IModuleInterface*()>;

// Loads modules by name. Every module of the stand-in is linked in and registers a factory at
// static initialisation; loading creates it and calls StartupModule once.
class FModuleManager
{
public:
	static FModuleManager& Get();

	IModuleInterface* LoadModule(const FName InModuleName);
	IModuleInterface& LoadModuleChecked(const FName InModuleName);
	IModuleInterface* LoadModuleWithFailureReason(const FName InModuleName, ELoadModuleFailureReason& OutFailureReason);
	bool UnloadModule(const FName InModuleName, bool bIsShutdown = false);
	bool IsModuleLoaded(const FName InModuleName) const;
	bool ModuleExists(const TCHAR* ModuleName) const;
	IModuleInterface* GetModule(const FName InModuleName);
	// Shuts every loaded module down, the last loaded first.
	void UnloadModulesAtShutdown();
	void GetLoadedModuleNames(TArray<FName>& OutNames) const;
	int32 GetModuleCount() const;

	template <typename TModuleInterface>
	static TModuleInterface& GetModuleChecked(const FName ModuleName)
	{
		IModuleInterface* Module = Get().GetModule(ModuleName);
		check(Module != nullptr);
		return static_cast<TModuleInterface&>(*Module);
	}
	template <typename TModuleInterface>
	static TModuleInterface* GetModulePtr(const FName ModuleName)
	{
		return static_cast<TModuleInterface*>(Get().GetModule(ModuleName));
	}
	template <typename TModuleInterface>
	static TModuleInterface& LoadModuleChecked(const FName ModuleName)
	{
		return static_cast<TModuleInterface&>(Get().LoadModuleChecked(ModuleName));
	}
	template <typename TModuleInterface>
	static TModuleInterface* LoadModulePtr(const FName ModuleName)
	{
		return static_cast<TModuleInterface*>(Get().LoadModule(ModuleName));
	}

	void RegisterStaticallyLinkedModule(const FName InModuleName, const FInitializeStaticallyLinkedModule& InInitializerDelegate);

	DECLARE_EVENT_TwoParams(FModuleManager, FModulesChangedEvent, FName, EModuleChangeReason);
	FModulesChangedEvent& OnModulesChanged() { return ModulesChangedEvent; }

	FModuleManager() = default;
	FModuleManager(const FModuleManager&) = delete;
	FModuleManager& operator=(const FModuleManager&) = delete;

private:
	struct FModuleInfo
	{
		FInitializeStaticallyLinkedModule Factory;
		TUniquePtr<IModuleInterface> Module;
		int32 LoadOrder = 0;
	};

	mutable std::recursive_mutex Mutex;
	TMap<FName, TSharedPtr<FModuleInfo>> Modules;
	int32 NextLoadOrder = 1;
	FModulesChangedEvent ModulesChangedEvent;
};

template <class ModuleClass>
class FStaticallyLinkedModuleRegistrant
{
public:
	explicit FStaticallyLinkedModuleRegistrant(const TCHAR* InModuleName)
	{
		FModuleManager::Get().RegisterStaticallyLinkedModule(FName(InModuleName), []() -> IModuleInterface* { return new ModuleClass(); });
	}
};

// Registers the module at static initialisation. The function it defines lets a test executable
// that links the module from a static library keep the registration (call it, or name it to the
// linker with -u).
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName) \
	static FStaticallyLinkedModuleRegistrant<ModuleImplClass> ModuleRegistrant##ModuleName(TEXT(#ModuleName)); \
	extern "C" void IMPLEMENT_MODULE_##ModuleName(); \
	extern "C" void IMPLEMENT_MODULE_##ModuleName() {}

#define IMPLEMENT_GAME_MODULE(ModuleImplClass, ModuleName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

#define IMPLEMENT_PRIMARY_GAME_MODULE(ModuleImplClass, ModuleName, GameName) IMPLEMENT_MODULE(ModuleImplClass, ModuleName)

class FDefaultModuleImpl : public IModuleInterface
{
};

class FDefaultGameModuleImpl : public FDefaultModuleImpl
{
public:
	bool IsGameModule() const override { return true; }
};
