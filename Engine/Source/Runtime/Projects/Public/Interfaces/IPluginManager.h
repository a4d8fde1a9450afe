// Mirrors the engine's Interfaces/IPluginManager.h: IPlugin, IPluginManager.
#pragma once

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"
#include "PluginDescriptor.h"

enum class EPluginLoadedFrom
{
	Engine,
	Project
};

enum class EPluginType
{
	Engine,
	Enterprise,
	Project,
	External,
	Mod
};

// A plugin the engine knows about.
class IPlugin
{
public:
	virtual ~IPlugin() = default;

	virtual const FString& GetName() const = 0;
	virtual const FString& GetFriendlyName() const = 0;
	virtual FString GetDescriptorFileName() const = 0;
	// The plugin's folder, without a trailing slash.
	virtual FString GetBaseDir() const = 0;
	virtual FString GetContentDir() const = 0;
	virtual FString GetMountedAssetPath() const = 0;
	virtual bool IsEnabled() const = 0;
	virtual bool IsMounted() const = 0;
	virtual bool CanContainContent() const = 0;
	virtual EPluginLoadedFrom GetLoadedFrom() const = 0;
	virtual EPluginType GetType() const = 0;
	virtual const FPluginDescriptor& GetDescriptor() const = 0;
};

// The plugins of the engine and the project, and the loading phases of start-up.
class IPluginManager
{
public:
	virtual ~IPluginManager() = default;

	static PROJECTS_API IPluginManager& Get();

	// The plugin of that name (ignoring case), or null when the engine has no such plugin.
	virtual TSharedPtr<IPlugin> FindPlugin(const FStringView Name) = 0;
	virtual TSharedPtr<IPlugin> FindEnabledPlugin(const FStringView Name) = 0;
	virtual TArray<TSharedRef<IPlugin>> GetEnabledPlugins() = 0;
	virtual TArray<TSharedRef<IPlugin>> GetDiscoveredPlugins() = 0;
	virtual bool AreRequiredPluginsAvailable() = 0;

	// Broadcast once each loading phase is complete, with whether its modules loaded.
	DECLARE_EVENT_TwoParams(IPluginManager, FLoadingPhaseCompleteEvent, ELoadingPhase::Type /*LoadingPhase*/, bool /*bPhaseSuccessful*/);
	virtual FLoadingPhaseCompleteEvent& OnLoadingPhaseComplete() = 0;
	virtual ELoadingPhase::Type GetLastCompletedLoadingPhase() const = 0;
	virtual bool LoadModulesForEnabledPlugins(const ELoadingPhase::Type LoadingPhase) = 0;
};
