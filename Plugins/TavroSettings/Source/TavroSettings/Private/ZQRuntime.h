// The settings runtime: the one object through which engine-side code reaches the settings.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Misc/Optional.h"
#include "TavroSettingsTypes.h"
#include "ZQCompile.h"
#include "ZQDiagnostics.h"
#include "ZQStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class FZQCompiledRecipes;
class FZQImageQualityResolver;
class FZQReadRoots;
class FZQInputService;
class FZQScreenAdapter;
class FZQSettingDriver;
class ULocalPlayer;
struct FZQDriverOption;
struct FZQProjectStyleSet;

namespace zq
{
	struct TranslationTable;
}

// Facts by name, names compared ignoring case.
using FZQFactMap = TMap<FString, zq::Value>;

// What a host gives a runtime when it configures it.
struct FZQRuntimeOptions
{
	// Set when the engine runs a commandlet: the runtime compiles and reads values but never
	// changes engine state, never saves and is never started by the engine subsystem.
	bool bCommandlet = false;
	// An extra folder of recipe files.
	FString RecipeFolder;
	// When set, documents are files in this folder and the runtime keeps off engine-wide state
	// unless bPrimary is set.
	FString StorageFolder;
	// Leaves out everything the project contributes.
	bool bIgnoreProject = false;
	// With a StorageFolder, the runtime serves the engine all the same.
	bool bPrimary = false;
	// Replaces the project's SharedSettingsForOtherPlayers when set.
	TOptional<ETavroSharedSettingsAccess> SharedSettingsAccess;
	// Replaces the project's bManageKeyBindings when set.
	TOptional<bool> ManageKeyBindings;
	bool bUseLookOverride = false;
};

// The project's rendering set-up as read from its renderer settings; kept once set.
struct FZQProjectRendering
{
	bool bSet = false;
	// Effect names ("bloom" ...) the renderer settings turn on, and those the project's views were seen using.
	TSet<FString> EffectsOn;
	TSet<FString> EffectsSeen;

	// True for bloom, motion_blur or lens_flares when the record has the effect neither as on nor as seen.
	bool IsEffectUnknown(const FString& Effect) const;
};

// The process's settings runtime: compiled model, stores, drivers and the events menus follow.
class FZQRuntime : public zq::StoreHost, public TSharedFromThis<FZQRuntime>
{
public:
	using FOptionsProvider = TFunction<void(FZQRuntime&, const zq::Setting&, TArray<FZQDriverOption>&)>;
	using FValueProvider = TFunction<FText(FZQRuntime&)>;

	DECLARE_MULTICAST_DELEGATE(FOnRuntimeEvent);
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnBindingsChanged, ULocalPlayer*, TOptional<uint8>);
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnSettingChanged, const FString&, ULocalPlayer*);

	// A new runtime held by a shared reference.
	static TSharedRef<FZQRuntime> Create();
	~FZQRuntime() override;
	FZQRuntime(const FZQRuntime&) = delete;
	FZQRuntime& operator=(const FZQRuntime&) = delete;

	// zq::StoreHost
	zq::Value ResolveFact(const std::string& Name) override;
	zq::Value CallConditionFunction(const std::string& Name, const std::vector<zq::Value>& Args) override;

	// Lifecycle.
	void Configure(const FZQRuntimeOptions& InOptions);
	// Once; later calls do nothing until Shutdown ran.
	void Start();
	// Ends the engine-facing work; safe to call more than once.
	void Shutdown();
	// Enters the live-runtime list and adapts every process-wide driver.
	void RegisterLiveRuntime();
	// Weak references to the live runtimes, in registration order; an entry whose runtime is gone
	// stays until the next registration.
	static const TArray<TWeakPtr<FZQRuntime>>& GetLiveRuntimes();

	// Drivers and providers.
	void RegisterDriver(const TSharedRef<FZQSettingDriver>& Driver);
	// The two lighting drivers, each unless its key is registered.
	void RegisterLightingDrivers();
	void RegisterOptionsProvider(FName Name, FOptionsProvider Provider);
	void RegisterValueProvider(FName Name, FValueProvider Provider);
	FZQSettingDriver* FindDriverByName(FName Key) const;
	// The driver a setting's binding reaches; null for a store-only binding.
	FZQSettingDriver* FindDriver(const zq::Setting& Setting) const;
	// Attach and Detach run at most once per attachment.
	void AttachDriver(FZQSettingDriver& Driver);
	void DetachDriver(FZQSettingDriver& Driver);
	// Refresh on every attached driver, after the recipes were compiled again.
	void RefreshDrivers();
	// Every driver touched since the last commit gets FinishApply once, in the order first touched.
	void CommitTouchedDrivers();

	// Whether this runtime may change engine-wide state.
	bool CanApplyEngineValues() const;
	bool HasStorageFolder() const { return Options.StorageFolder.Len() > 0; }
	FString GetPluginFolder() const { return ResourcesFolder; }
	void SetProjectRendering(const FZQProjectRendering& Record);
	// Records that the project's views use the effect; when that is new, the project facts are
	// published again and OnValuesChanged is broadcast.
	void NoteEffectSeen(const FString& Effect);
	// Adds or replaces a runtime-wide fact; conditions see it the next time they run.
	void SetFactValue(const FString& Name, const zq::Value& Value);
	// Clamped to 0.5 .. 3 (1 when not finite); then the screen and menu scale follow.
	void SetUiScale(float Scale);
	float GetUiScale() const { return UiScale; }
	// The value in effect in the shared store; unset when the model has no such setting.
	TOptional<zq::Value> GetSettingValue(const FString& SettingId) const;
	// The ids of the settings whose binding names that driver, in model order.
	TArray<FString> FindSettingsBoundToDriver(FName DriverKey) const;
	// The value in effect for the player (null: the shared values).
	zq::Value GetSettingValueForPlayer(const FString& SettingId, ULocalPlayer* Player) const;

	// Recipes: gathering, compiling through the process-wide cache, reloading.
	void CompileRecipes(bool bKeepValues);
	void ReloadRecipes();
	void CollectRecipeSources(TArray<TTuple<FString, FString>>& Sources);
	// Appends the recipe written from the project settings over the first BaseCount sources.
	void AddProjectRecipeSource(TArray<TTuple<FString, FString>>& Sources, int32 BaseCount);
	// The folders whose files recipes and catalogs may name.
	FZQReadRoots GetReadRoots() const;

	// Translation catalogs and the runtime's diagnostics list.
	void LoadCatalogs();
	void RebuildDiagnostics();

	// The project's style and the theme the menus use.
	bool CompileProjectStyle();
	void CheckProjectTheme();
	// The theme of that id (empty: the project's Theme), else noir, base or the first theme; null
	// without themes. OutUsedId receives the id asked for.
	const zq::Theme* FindTheme(const FString& ThemeId, FString& OutUsedId) const;
	const std::vector<zq::Theme>& GetThemesInForce() const;

	// Steps whose work belongs to the storage, screen and engine-value parts of the runtime.
	void UpdatePlatformFacts();
	void UpdatePerPlayerIds();
	void ReadEngineValues(FName DriverKey = NAME_None);
	// Reads the engine values again on the next tick, once however often it is asked in a frame.
	void RequestEngineValuesReread();
	void LoadSharedDocument();
	void UpdateScreen();
	// The UI scale from the value of the setting bound to "display.ui_scale", when it holds a number.
	void ReadUiScale();
	void ApplySavedValues(uint8 Origin);
	void ApplyFirstLaunchQuality();
	void UpdateLaunchPlan();
	void RevertDisplayChanges();
	void SaveDocuments();
	void ClearTextCache();
	void ApplyDeferredImageSettings();
	void ReapplyForcedValues();
	void HandleSystemResolutionChanged(uint32 Width, uint32 Height);

	// Events, broadcast on the game thread. Nothing broadcasts OnChanged; listeners bind to it.
	FOnRuntimeEvent OnChanged;
	// Asks for a player's key bindings to be reset (for one device kind, or both when unset).
	FOnBindingsChanged OnBindingsChanged;
	FOnRuntimeEvent OnDisplayConfirmationChanged;
	FOnRuntimeEvent OnScreenChanged;
	FOnSettingChanged OnSettingChanged;
	FOnRuntimeEvent OnValuesChanged;
	FOnRuntimeEvent OnRecipesReloaded;
	FOnRuntimeEvent OnStarted;

	// Empty when the plugin was not found.
	FString ResourcesFolder;
	std::vector<std::string> PlatformTags;
	std::map<std::string, zq::Value> EngineDefaults;
	// Each once, in the order first touched; held so that a replaced driver outlives the batch.
	TArray<TSharedRef<FZQSettingDriver>> TouchedDrivers;
	bool bRecipeAssetsDeferred = false;
	FDelegateHandle CultureChangedHandle;
	FDelegateHandle ResolutionChangedHandle;
	FDelegateHandle AllModulesLoadedHandle;
	bool bAwaitingAllModules = false;
	// The re-read of engine values on the next tick that a resolution change or a driver asked for.
	FTSTicker::FDelegateHandle EngineValuesRereadTicker;
	TSet<FString> ReportedNotices;
	FTavroScreenInfo Screen;
	TUniquePtr<FZQScreenAdapter> ScreenAdapter;
	float UiScale = 1.0f;
	bool bScreenReported = false;
	FZQRuntimeOptions Options;
	zq::Compilation Compilation;
	TSharedPtr<const FZQCompiledRecipes> CompiledRecipes;
	TSharedPtr<FZQProjectStyleSet> StyleSet;
	FString LastStyleText;
	// Resolved texts by "namespace:key" (ignoring case) for the current culture.
	TMap<FString, FText> TextCache;
	uint32 RecipeRevision = 0;
	zq::Diagnostics CatalogDiagnostics;
	TUniquePtr<zq::Store> SharedStore;
	std::set<std::string> PerPlayerIds;
	TUniquePtr<zq::TranslationTable> Translations;
	TMap<FName, TSharedRef<FZQSettingDriver>> Drivers;
	TMap<FName, TSharedRef<FZQSettingDriver>> ReplacedDrivers;
	TSet<FZQSettingDriver*> AttachedDrivers;
	TMap<FName, FOptionsProvider> OptionsProviders;
	TMap<FName, FValueProvider> ValueProviders;
	FZQFactMap Facts;
	TUniquePtr<FZQImageQualityResolver> ImageQuality;
	TUniquePtr<FZQInputService> Input;
	bool bStarted = false;
	bool bMenuOpen = false;
	bool bDirty = false;
	// Consecutive failed saves, 0 .. 6.
	int32 SaveRetryCount = 0;
	FTSTicker::FDelegateHandle SaveTicker;
	FTSTicker::FDelegateHandle ConfirmTicker;
	// Seconds of the high-resolution clock.
	double ConfirmDeadline = 0.0;
	TArray<FString> ConfirmationIds;
	// Values in force before the display change that awaits confirmation.
	FZQFactMap PreviousValues;
	FZQProjectRendering ProjectRendering;
	// The value last applied per setting with force rules.
	FZQFactMap ForcedValues;
	bool bApplyingForcedValues = false;

	// ---- Facts and the screen record ----

	// Started, and holding no storage folder of a host of its own.
	bool ServesEngine() const;
	// The three screen facts from the screen record's profile.
	void UpdateScreenFacts();
	// A settings menu opened or closed, or the open menus changed; bMainMenu: it belongs to the main
	// menu rather than to a running game.
	void SetMenuFacts(bool bOpen, bool bMainMenu);
	// Stores a computed screen record, reports it and announces a change.
	void ApplyScreenInfo(const FTavroScreenInfo& Info);
	// Reports each name that the store's conditions could not resolve, once per compile, and
	// empties the store's list.
	void ReportUnknownNames(zq::Store& Store);
	// The localized text of a framework text key; the English default until catalogs serve it.
	FText GetText(const FString& Key, const FString& Default) const;
	// Re-reads the values in force in the engine.
	void RefreshEngineValues();
	// The store that holds the player's values; null for a player without entry.
	zq::Store* FindPlayerStore(const ULocalPlayer* Player) const;
	// Sets a fact of the player's own; nothing for a player without entry.
	void SetPlayerFact(ULocalPlayer* Player, const FString& Name, const zq::Value& Value);

	// Whether the last ApplyScreenInfo found the record changed.
	bool bLastScreenApplyChanged = false;

protected:
	FZQRuntime();

private:
	// The registered drivers, then the replaced ones: a copy, since their hooks may register more.
	TArray<TSharedRef<FZQSettingDriver>> CollectAllDrivers() const;
};
