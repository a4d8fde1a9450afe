// The settings runtime: the one object through which engine-side code reaches the settings.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Misc/Optional.h"
#include "Project/ZQProjectRendering.h"
#include "Drivers/ZQDriverRegistry.h"
#include "Recipes/ZQRecipesInForce.h"
#include "Runtime/IZQRuntimeServices.h"
#include "Runtime/ZQDisplayConfirmation.h"
#include "Runtime/ZQFacts.h"
#include "Storage/ZQSavedDocuments.h"
#include "Runtime/ZQFactMap.h"
#include "Runtime/ZQRuntimeOptions.h"
#include "Values/ZQPlayerEntry.h"
#include "TavroSettingsProjectTypes.h"
#include "TavroSettingsScreenTypes.h"
#include "TavroSettingsValueTypes.h"
#include "UObject/WeakObjectPtr.h"
#include "ZQCompile.h"
#include "ZQDiagnostics.h"
#include "ZQInputBindings.h"
#include "ZQJson.h"
#include "ZQStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class FZQCompiledRecipes;
class FZQImageQualityResolver;
class FZQReadRoots;
class FZQInputService;
class FZQScreenAdapter;
class FZQSettingDriver;
class UGameInstance;
class FZQStorageBackend;
class ULocalPlayer;
struct FZQDriverContext;
struct FZQDriverOption;
struct FZQLockedSetting;
struct FZQOptionView;
struct FZQPageList;
struct FZQPageView;
struct FZQSettingView;
struct FZQProjectStyleSet;

namespace zq
{
	struct SettingsDocument;
	struct TranslationTable;
}

// A request to the menu; a new one replaces the one before.
struct FZQMenuRequest
{
	// None (no request), message, open_page or calibrate_brightness.
	FName Kind;
	// The page id of open_page, the button's setting id of calibrate_brightness.
	FString Argument;
	FText Message;
	// Unset means any player.
	TWeakObjectPtr<ULocalPlayer> Player;
};

// The process's settings runtime: compiled model, stores, drivers and the events menus follow.
class FZQRuntime : public zq::StoreHost, public IZQRuntimeServices, public TSharedFromThis<FZQRuntime>
{
public:
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnSettingChanged, const FString&, ULocalPlayer*);
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnCustomEvent, const FString&, const FString&);

	// Where a local player's values live, a local player's part of the runtime, and the state of a
	// stored document.
	using EZQPlayerMode = ::EZQPlayerMode;
	using FZQPlayerEntry = ::FZQPlayerEntry;
	using FZQScopeDocument = ::FZQScopeDocument;

	// A new runtime held by a shared reference.
	static TSharedRef<FZQRuntime> Create();
	~FZQRuntime() override;
	FZQRuntime(const FZQRuntime&) = delete;
	FZQRuntime& operator=(const FZQRuntime&) = delete;

	// zq::StoreHost
	zq::Value ResolveFact(const std::string& Name) override;
	zq::Value CallConditionFunction(const std::string& Name, const std::vector<zq::Value>& Args) override;
	// Grows with every answer to a condition that follows state no revision records (a capability,
	// supported()): what was worked out while it grew cannot be kept by revisions.
	uint32 GetUnkeptAnswerCount() const { return UnkeptAnswers; }

	// IZQRuntimeServices
	const zq::Model& GetModel() const final { return Recipes.GetModel(); }
	TOptional<zq::Value> GetDefaultValue(const std::string& SettingId) const final;
	const zq::Value* FindFact(const FString& Name) const final { return Facts.Find(Name); }
	uint32 GetFactsRevision() const final { return Facts.GetRevision(); }
	bool UsesSharedValues(const ULocalPlayer* Player) const final;
	const FZQRuntimeOptions& GetOptions() const final { return Options; }
	bool IsMenuOpen() const final { return Facts.IsMenuOpen(); }
	bool IsAwaitingDisplayConfirmation() const final { return Confirmation.IsWaiting(); }
	const FZQProjectRendering& GetProjectRendering() const final { return ProjectRendering; }
	FZQImageQualityResolver& GetImageQuality() final { return *ImageQuality; }
	FZQInputService& GetInputService() final { return *Input; }
	TWeakPtr<IZQRuntimeServices> AsWeakServices() final { return AsWeak(); }

	// Lifecycle.
	void Configure(const FZQRuntimeOptions& InOptions);
	// Once; later calls do nothing until Shutdown ran.
	void Start();
	// The steps of the start: the project's rendering set-up read once; the drivers attached, the
	// image technologies, key bindings and engine values of a runtime that serves the engine; the
	// saved values applied when the project asks for it, then the first-launch quality.
	void DetectProjectRendering();
	void StartEngineParts();
	void ApplyStartupValues();
	// Ends the engine-facing work; safe to call more than once.
	void Shutdown();
	// Enters the live-runtime list and adapts every process-wide driver.
	void RegisterLiveRuntime();
	// Weak references to the live runtimes, in registration order; an entry whose runtime is gone
	// stays until the next registration.
	static const TArray<TWeakPtr<FZQRuntime>>& GetLiveRuntimes();

	// Drivers and providers.
	void RegisterDriver(const TSharedRef<FZQSettingDriver>& Driver) final;
	// The two lighting drivers, each unless its key is registered.
	void RegisterLightingDrivers();
	void RegisterOptionsProvider(FName Name, FOptionsProvider Provider) final;
	void RegisterValueProvider(FName Name, FValueProvider Provider) final;
	FZQSettingDriver* FindDriverByName(FName Key) const final;
	// The driver a setting's binding reaches; null for a store-only binding.
	FZQSettingDriver* FindDriver(const zq::Setting& Setting) const final;
	// Attach and Detach run at most once per attachment.
	void AttachDriver(FZQSettingDriver& Driver);
	void DetachDriver(FZQSettingDriver& Driver);
	// Called once a driver registers while the runtime runs: the engine's values for its settings
	// are read, and the saved values of its settings reach it, shared ones and each player's own.
	void ReapplyDriverSettings(FName DriverKey);
	// Refresh on every attached driver, after the recipes were compiled again.
	void RefreshDrivers();
	// Every driver touched since the last commit gets FinishApply once, in the order first touched.
	void CommitTouchedDrivers();

	// Whether this runtime may change engine-wide state.
	bool CanApplyEngineValues() const final;
	bool HasStorageFolder() const final { return Options.StorageFolder.Len() > 0; }
	FString GetPluginFolder() const final { return ResourcesFolder; }
	void SetProjectRendering(const FZQProjectRendering& Record);
	// Claims the project feature; when the claim changed the summary, the project facts are
	// published again and OnValuesChanged is broadcast.
	void NoteEffectSeen(const FString& Effect) final;
	// Adds or replaces a runtime-wide fact; conditions see it the next time they run.
	void SetFactValue(const FString& Name, const zq::Value& Value) final;
	// Clamped to 0.5 .. 3 (1 when not finite); then the screen and menu scale follow.
	void SetUiScale(float Scale) final;
	// The font and size factor of menus, skins and widgets.
	float GetUiScale() const final;
	// The value in effect in the shared store; unset when the model has no such setting. The engine
	// and Blueprint side name the setting by an engine string.
	TOptional<zq::Value> GetSettingValue(const std::string& SettingId) const final;
	TOptional<zq::Value> GetSettingValue(const FString& SettingId) const;
	// The settings whose binding names that driver, in model order.
	TArray<const zq::Setting*> FindSettingsBoundToDriver(FName DriverKey) const final;
	// The first of them, the name compared ignoring ASCII case; null for an empty name or none.
	const zq::Setting* FindSettingBoundToDriver(std::string_view DriverKey) const;
	// The value in effect for the player (null: the shared values).
	zq::Value GetSettingValueForPlayer(const FString& SettingId, ULocalPlayer* Player) const;

	// Recipes: gathering, compiling through the process-wide cache, reloading.
	void CompileRecipes(bool bKeepValues);
	// The recipe assets that waited for the engine to run are compiled in, once.
	void CompileDeferredRecipeAssets();
	// Takes over a compilation made elsewhere in place of the recipes (a host that compiles its
	// own, a test, a benchmark): the stores are made anew over its model, as after a compile, with
	// the players' saved values kept when asked.
	void UseCompilation(zq::Compilation&& InCompilation, bool bKeepPlayerValues);
	void ReloadRecipes();
	void CollectRecipeSources(TArray<TTuple<FString, FString>>& Sources);
	// Appends the recipe written from the project settings over the first BaseCount sources.
	void AddProjectRecipeSource(TArray<TTuple<FString, FString>>& Sources, int32 BaseCount);
	// The folders whose files recipes and catalogs may name.
	FZQReadRoots GetReadRoots() const final;

	// Translation catalogs and the runtime's diagnostics list.
	void LoadCatalogs();
	void RebuildDiagnostics();

	// The project's style and the theme the menus use.
	bool CompileProjectStyle();
	void CheckProjectTheme();
	// The theme of that id (empty: the project's Theme), else noir, base or the first theme; null
	// without themes. OutUsedId receives the id asked for.
	const zq::Theme* FindTheme(const FString& ThemeId, FString& OutUsedId) const final;
	const std::vector<zq::Theme>& GetThemesInForce() const;

	// Steps whose work belongs to the storage, screen and engine-value parts of the runtime.
	void UpdatePlatformFacts();
	void UpdatePerPlayerIds();
	void ReadEngineValues(FName DriverKey = NAME_None);
	// Reads the engine values again on the next tick, once however often it is asked in a frame.
	void RequestEngineValuesReread() final;
	void LoadSharedDocument();
	void UpdateScreen() final;
	// The UI scale from the value of the setting bound to "display.ui_scale", when it holds a number.
	void ReadUiScale();
	void ApplySavedValues(EZQChangeOrigin Origin);
	// A player's per-player engine values again, for its new controller: each saved, changed or
	// forced one, through the drivers that are available; each such driver finishes once.
	void ApplyPlayerEngineValues(ULocalPlayer* Player);
	void ApplyFirstLaunchQuality();
	void UpdateLaunchPlan();
	void RevertDisplayChanges();
	void SaveDocuments();
	void ClearTextCache() final;
	void ApplyDeferredImageSettings();
	void ReapplyForcedValues();
	void HandleSystemResolutionChanged(uint32 Width, uint32 Height);

	// Events, broadcast on the game thread. Nothing broadcasts OnChanged; listeners bind to it.
	FOnRuntimeEvent& OnChanged() final { return ChangedEvent; }
	// Asks for a player's key bindings to be reset (for one device kind, or both when unset).
	FOnBindingsChanged& OnBindingsChanged() final { return BindingsChangedEvent; }
	FOnRuntimeEvent& OnDisplayConfirmationChanged() { return DisplayConfirmationChangedEvent; }
	FOnRuntimeEvent& OnScreenChanged() final { return ScreenChangedEvent; }
	FOnSettingChanged& OnSettingChanged() { return SettingChangedEvent; }
	FOnRuntimeEvent& OnValuesChanged() final { return ValuesChangedEvent; }
	FOnRuntimeEvent& OnRecipesReloaded() final { return RecipesReloadedEvent; }
	FOnRuntimeEvent& OnStarted() { return StartedEvent; }
	// The event action of a button: its event name and the button's setting id.
	FOnCustomEvent& OnCustomEvent() { return CustomEvent; }

	// ---- The runtime's parts and state, as other parts, the menus and tests reach them ----

	bool IsStarted() const { return bStarted; }
	// A host's options may be changed while it runs (the tests of its settings do).
	FZQRuntimeOptions& GetMutableOptions() { return Options; }
	FZQDriverRegistry& GetDriverRegistry() { return Registry; }
	FZQFacts& GetFacts() { return Facts; }
	const FZQFacts& GetFacts() const { return Facts; }
	const std::vector<std::string>& GetPlatformTags() const { return Facts.GetPlatformTags(); }
	FZQRecipesInForce& GetRecipes() { return Recipes; }
	const FZQRecipesInForce& GetRecipes() const { return Recipes; }
	const zq::Compilation& GetCompilation() const { return Recipes.GetCompilation(); }
	uint32 GetRecipeRevision() const final { return Recipes.GetRevision(); }
	// The shared values: the machine's and player 1's.
	FZQValueScope& GetSharedValues() { return SharedValues; }
	zq::Store* GetSharedStore() const { return SharedValues.Store.Get(); }
	// One per local player, in joining order.
	const TArray<TUniquePtr<FZQPlayerEntry>>& GetPlayerEntries() const { return Players; }
	// The user settings each local player keeps for itself.
	const std::set<std::string>& GetPerPlayerIds() const { return PerPlayerIds; }
	// The values read from the engine that stand in for the defaults recipes do not give.
	const std::map<std::string, zq::Value>& GetEngineDefaults() const { return EngineDefaults; }
	void RecordEngineDefault(const std::string& SettingId, const zq::Value& Value) { EngineDefaults[SettingId] = Value; }
	FZQDisplayConfirmation& GetConfirmation() { return Confirmation; }
	FZQSavedDocuments& GetSavedDocuments() { return Documents; }
	// Null until a start or a save needed it.
	FZQStorageBackend* GetStorage() const { return Documents.GetBackend(); }
	FZQScreenAdapter& GetScreenAdapter() { return *ScreenAdapter; }
	const FTavroScreenInfo& GetScreen() const final { return Screen; }
	// The UI scale the setting bound to "display.ui_scale" gives; the screen record follows it.
	float GetScreenUiScale() const { return UiScale; }
	// A notice key recorded in this compile.
	bool HasNotice(const FString& Key) const { return ReportedNotices.Contains(Key); }
	// Saved image-technology values wait until every module has loaded.
	bool IsAwaitingAllModules() const { return bAwaitingAllModules; }
	bool IsBoundToAllModulesLoaded() const { return AllModulesLoadedHandle.IsValid(); }

	// ---- Facts and the screen record ----

	// Started, and holding no storage folder of a host of its own.
	bool ServesEngine() const;
	// The three screen facts from the screen record's profile.
	void UpdateScreenFacts();
	// project.main_menu and project.pause_menu from the project settings.
	void PublishMenuFlags();
	// A settings menu opened or closed, or the open menus changed; bMainMenu: it belongs to the main
	// menu rather than to a running game.
	void SetMenuFacts(bool bOpen, bool bMainMenu);
	// Stores a computed screen record, reports it and announces a change.
	void ApplyScreenInfo(const FTavroScreenInfo& Info);
	// Reports each name that the store's conditions could not resolve, once per compile, and
	// empties the store's list.
	void ReportUnknownNames(zq::Store& Store);
	// Re-reads the values in force in the engine and announces the ones that changed.
	void RefreshEngineValues();
	// Takes the engine's value of every setting it changed by itself (saved as well with bSave);
	// the ids that changed, in model order.
	std::vector<std::string> ReadBackEngineValues(bool bSave);
	// Announces engine values that came back: presets that follow, each setting, a save, the values.
	void AnnounceEngineValues(const FZQPresetSnapshot& PresetSnapshot, const std::vector<std::string>& ChangedIds);
	// The store that holds the player's values (the shared store for player 1); null for a player
	// without entry.
	zq::Store* FindPlayerStore(const ULocalPlayer* Player) const final;

	// ---- Values, apply modes and player entries ----

	// The entry point of every value change; the result is a zq::Change* code (0 unchanged,
	// 1 applied, 2 held, 3 refused). Menus pass bApplyNow false, the Blueprint setters true.
	int32 SetSettingValue(const FString& SettingId, const zq::Value& Value, bool bApplyNow, ULocalPlayer* Player);
	// The same for a setting found already: to the player's own values when it holds the setting,
	// else to the shared values where it may change them.
	int32 SetSettingValue(const zq::Setting& Setting, const zq::Value& Value, bool bApplyNow, ULocalPlayer* Player);
	// A change of the shared values, as SetSettingValue without a player.
	int32 SetSharedValue(const FString& SettingId, const zq::Value& Value, bool bApplyNow);
	// One change within a scope, by the setting's apply mode. The shared values' Confirm-mode
	// changes await the keep-display confirmation; a player's wait as pending values.
	int32 SetScopeValue(FZQValueScope& Scope, const zq::Setting& Setting, const zq::Value& Value, bool bApplyNow);
	// A choice value must name an enabled option row; without rows, only a setting without options
	// takes any value.
	bool IsOptionAllowed(const zq::Setting& Setting, const zq::Value& Value, zq::Store& Store);
	// Applies the scope's value through the setting's driver: a shared value of a per-player driver
	// to every local player that keeps none of its own, a player's value to that player. False only
	// when the engine refused a value that was not forced.
	bool ApplySetting(FZQValueScope& Scope, const zq::Setting& Setting, const zq::Value& Value);
	// Applies and announces a set of changed settings of the scope, each once, the first in the set
	// leading; the origin decides whether the values become saved.
	void ApplyChangeSet(FZQValueScope& Scope, TArrayView<const zq::Setting* const> Settings, EZQChangeOrigin Origin);
	void ApplyChangeSet(FZQValueScope& Scope, const std::vector<std::string>& SettingIds, EZQChangeOrigin Origin);
	// Every setting the scope holds (those bound to that driver when one is named) with a saved
	// value reaches the engine.
	void ApplyScopeSavedValues(FZQValueScope& Scope, FName DriverKey = NAME_None);
	// The engine refused a value: its own value is read back and becomes the setting's.
	void ReportEngineKept(FZQValueScope& Scope, const zq::Setting& Setting, EZQChangeOrigin Origin);
	// The engine's own value becomes the setting's current one in the scope (saved as well unless at
	// start-up); none, changing nothing, when it cannot be read.
	zq::Value TakeEngineValue(FZQValueScope& Scope, const zq::Setting& Setting, EZQChangeOrigin Origin);
	// A shared change through NotifySettingChanged; a player's to that player, while it lives.
	void NotifyScopeSetting(const FZQValueScope& Scope, const zq::Setting& Setting);
	void NotifySettingChanged(const std::string& SettingId);
	void NotifySettingChanged(const zq::Setting& Setting);
	FZQPresetSnapshot SnapshotPresetValues() const;
	void NotifyPresetChanges(const FZQPresetSnapshot& Snapshot, const std::vector<std::string>& AnnouncedIds);
	// The display change awaiting confirmation: joining it restarts the countdown; clearing stops it
	// and forgets the list and the previous values without broadcasting.
	void StartDisplayConfirmation(const std::vector<std::string>& SettingIds);
	void ClearDisplayConfirmation();
	// Records a notice key once per compile.
	bool NoteMissingAdapter(const FString& Key) final;

	// Which players may change the values they share with player 1.
	bool CanPlayerEditSharedValues(ULocalPlayer* Player) const;
	bool CanEditSharedValues(const FZQPlayerEntry& Entry) const;
	ETavroSharedSettingsAccess GetSharedSettingsAccess() const;
	ULocalPlayer* FindSharedValuesPlayer() const;
	// The local players of every game and play-in-editor world, each once, in order.
	void CollectLocalPlayers(TArray<ULocalPlayer*>& OutPlayers) const;
	// Whether the game instance is met before any other game instance with local players.
	static bool IsFirstGameInstance(const UGameInstance* GameInstance);

	// Player entries. AddPlayer returns the entry's store as it is now: every compile rebuilds the
	// player stores, so callers look the store up for each use (GetPlayerContext) and keep none.
	zq::Store* AddPlayer(ULocalPlayer* Player);
	// Null drops only the entries whose player is gone.
	void RemovePlayer(ULocalPlayer* Player);
	// Takes an entry made outside AddPlayer (a host's own, a test's), as it is.
	FZQPlayerEntry& AdoptPlayerEntry(TUniquePtr<FZQPlayerEntry> Entry);
	FZQPlayerEntry* FindPlayerEntry(const ULocalPlayer* Player) const;
	TUniquePtr<zq::Store> MakePlayerStore(FZQPlayerEntry& Entry);
	void CollectPerPlayerIds();
	// Set-aside values that are per player again move into the entry's store.
	void RestorePlayerValues(FZQPlayerEntry& Entry);
	// A compile's two halves: the saved per-player values of every entry, its store destroyed; then
	// new stores over the new model, each given back the values it still keeps (the others wait aside).
	struct FZQPlayerValues
	{
		std::map<std::string, zq::Value> Saved;
		// The values in force since start, so that a restart still asked for stays asked for.
		std::map<std::string, zq::Value> Start;
	};
	TArray<FZQPlayerValues> TakePlayerValues(bool bKeepValues);
	void RebuildPlayerStores(const TArray<FZQPlayerValues>& PlayerValues);
	FZQPlayerContext GetPlayerContext(ULocalPlayer* Player) const;
	void SetPlayerFact(ULocalPlayer* Player, const FString& Name, const zq::Value& Value) final;
	void UpdatePlayerFacts();
	void SetPlayerKeyBindings(ULocalPlayer* Player, const zq::BindingOverrides& Overrides) final;
	ULocalPlayer* FindSharedPlayer() const;
	// Bound by reflection to a target that exists per local player.
	bool IsLocalPlayerReflect(const zq::Setting& Setting) const;
	// The document number of an entry of its own (mode 1, or mode 2's local player index).
	int32 ChooseDocumentNumber(const FZQPlayerEntry& Entry, bool bUsesPlatformUserIndex) const;

	// Option rows, info texts, value texts and stepping. The options of a choice: its recipe options
	// the store shows, then the rows of its option source (or of its driver) with new ids.
	TArray<FZQOptionView> BuildSettingOptions(const zq::Setting& Setting, zq::Store& Store);
	// What an info row shows: its value source's text, else its driver's value, else the stored value.
	FText GetSourceValueText(const zq::Setting& Setting);
	// The text of a value in a row of the setting: On or Off, the slider's format, the choice's label.
	FText FormatValue(const zq::Setting& Setting, const zq::Value& Value, zq::Store& Store);
	// Toggles, moves a slider by its step or a choice to its next enabled option (Direction below
	// 0 steps back), through SetSettingValue.
	void StepSettingValue(const FString& SettingId, int32 Direction, bool bApplyNow, ULocalPlayer* Player);

	bool ManagesKeyBindings() const final;
	// Null for a null player, a player without entry or one that uses the shared values.
	const zq::BindingOverrides* FindPlayerKeyBindings(const ULocalPlayer* Player) const final;

	// ---- Actions, page views, import and export ----

	// Runs a button's action for a local player (null: the shared values); nothing for an unknown id
	// or a setting that is no button. RunAction is the entry menus and Blueprints call.
	void ExecuteAction(const FString& SettingId, ULocalPlayer* Player);
	void RunAction(const FString& SettingId, ULocalPlayer* Player);
	// True when running the button's action for that context changes values shared with player 1.
	bool ActionTouchesSharedValues(const zq::Setting& Button, const FZQPlayerContext& Context) const;
	// Replaces the menu request and announces it.
	void PostMenuRequest(FName Kind, ULocalPlayer* Player, const FString& Argument, const FText& Message);
	// The one pending request to the menu that shows a button; the menu clears it once handled.
	const FZQMenuRequest& GetMenuRequest() const { return MenuRequest; }
	void ClearMenuRequest();

	// The pages a player may open; the full view of one page (blank when unknown or when it offers
	// the player nothing of its own); one row by setting or key-binding id. Without search texts the
	// setting rows leave SearchText empty, for readers that never search.
	void BuildPages(FZQPageList& Out, ULocalPlayer* Player);
	FZQPageView BuildPageView(const FString& PageId, ULocalPlayer* Player, bool bSearchTexts = true);
	FZQSettingView BuildRowView(const FString& Id, ULocalPlayer* Player);
	void BuildPageList(FZQPageList& Out, const FZQPlayerContext& Context);
	void BuildPage(FZQPageView& Out, const FString& PageId, const FZQPlayerContext& Context, bool bSearchTexts = true);
	// The parts of a page view: the sections of its settings, then its key-binding blocks.
	void AddSettingSections(FZQPageView& Out, const zq::Page& Page, const FZQPlayerContext& Context, bool bSearchTexts = true);
	void AddBindingSections(FZQPageView& Out, const zq::Page& Page, const FZQPlayerContext& Context);
	void AddBindingBlockRows(FZQPageView& Out, const zq::BindingsEntry& Block, int32 BlockSlots, bool bGamepad, bool bGrouped, TArray<FZQSettingView>& Rows);
	// The label the recipes give an input group; empty when they do not.
	FText FindInputGroupLabel(const FString& GroupId);
	// The settings the selected image technology imposes a value on; empty unless started without a
	// storage folder of a host's own.
	TMap<FString, FZQLockedSetting> GetLockedSettings() const;
	// Whether a setting becomes a row for the context.
	bool BindDriver(const zq::Setting& Setting, const FZQPlayerContext& Context);
	// The store that holds the setting for the context: the player's own when it keeps the setting.
	zq::Store* SelectStore(const zq::Setting& Setting, const FZQPlayerContext& Context) const;
	// The player a driver call for the context acts for: the entry's player for a per-player driver
	// or a local-player reflect binding, else none.
	ULocalPlayer* GetDriverPlayer(const zq::Setting& Setting, const FZQSettingDriver& Driver, const FZQPlayerContext& Context) const;
	FZQSettingView BuildSettingView(const zq::Setting& Setting, const TMap<FString, FZQLockedSetting>& LockedSettings, const FZQPlayerContext& Context,
		bool bSearchText = true);
	bool PageHasVisibleSetting(const zq::Page& Page, const FZQPlayerContext& Context, const TMap<FString, FZQLockedSetting>& LockedSettings);
	// The localized text of a model text (empty when it has no source), cached per culture.
	FText MakeText(const zq::Text& Text) final;
	// The localized text of a framework text key: the recipe's text, else the default, else the key.
	FText GetText(const FString& Key, const FString& Default) const final;
	// A keyed model text as the engine's translations or the catalogs give it, uncached.
	FText TranslateText(const zq::Text& Text) const;

	// What the machine and the project can do: disabled by the project, else the image-quality
	// resolver's record of a technology provider, else the "cap." facts.
	FTavroSettingsCapability GetCapability(const FString& Name) const;

	// The shared store's saved values and the shared player's key bindings as an export text.
	FString MakeExportDocument();
	// The menu's export (file and clipboard) and import (clipboard, else the export file).
	void ExportToFile(ULocalPlayer* Player);
	void ImportExportFile(ULocalPlayer* Player);
	// Sets every value the core's import checks accept through the ordinary setter.
	FTavroSettingsImportResult ImportDocument(const FString& Text, bool bFromMenu);

	// The engine's hardware benchmark; its levels become current and saved. False, changing
	// nothing, when this runtime may not run it or the engine has no game user settings.
	bool RunQualityBenchmark();
	// The first preset one of whose options sets a setting bound to render.scalability; null without.
	const zq::Setting* FindQualityPresetSetting() const;
	// Whether the preset or any setting its options set holds a saved value in the store.
	bool HasSavedPresetValues(const zq::Store& Store, const zq::Setting& Preset) const;


	// ---- The keep-display countdown, pending values and resets ----

	// The countdown's core-ticker callback, every frame; false once it unregisters.
	bool TickDisplayConfirmation(float DeltaSeconds);
	// The player's Keep answer: the waiting values become saved. Revert is RevertDisplayChanges.
	void KeepDisplayChanges();
	FTavroDisplayConfirmation GetDisplayConfirmation() const;
	// True when the setting's driver is engine-saved and this runtime may change the engine.
	bool IsEngineSavedSetting(const std::string& SettingId) const;

	// Pending values and resets for a local player (null: the shared values). A player with values of
	// its own reaches the shared ones only where CanEditSharedValues allows it.
	void ApplyPending(ULocalPlayer* Player);
	void DiscardPending(ULocalPlayer* Player);
	bool HasPending(ULocalPlayer* Player) const;
	void ResetSetting(const FString& SettingId, ULocalPlayer* Player);
	void ResetPage(const FString& PageId, ULocalPlayer* Player);
	void ResetAll(ULocalPlayer* Player);
	// The same within one scope: its pending values applied, discarded (announced, without
	// OnValuesChanged) and tested, one of its settings reset.
	void ApplyScopePending(FZQValueScope& Scope);
	void DiscardScopePending(FZQValueScope& Scope);
	static bool ScopeHasPending(const FZQValueScope& Scope);
	void ResetScopeSetting(FZQValueScope& Scope, const zq::Setting& Setting);
	// Over the shared values: a Restart-mode value changed since start, or a driver that needs one.
	bool IsRestartRequired();

	// ---- Saved documents: the storage back-end, loading and the debounced save ----

	// Makes the back-end the options or the project settings name, once.
	void EnsureStorage();
	// "unreal 5.8.0": the engine that wrote a document or an export.
	static std::string MakeEngineStamp();
	// Reads the entry's own document into its store; nothing for an entry of the shared values.
	void LoadPlayerDocument(FZQPlayerEntry& Entry);
	// False only when a write failed.
	bool SavePlayerDocument(FZQPlayerEntry& Entry);
	// Reads one stored document of the scope: the values its store can take join Values, a player's
	// values of ids it does not hold now wait aside. False when there is none or it cannot be read.
	bool LoadScopeDocument(FZQValueScope& Scope, zq::SettingScope DocumentScope, int32 UserIndex, zq::SettingsDocument& Document,
		std::map<std::string, zq::Value>& Values);
	zq::SettingsDocument MakePlayerDocument(const FZQPlayerEntry& Entry) const;
	// Arms the save DelaySeconds from now, replacing an armed one; only the retry of a failed
	// save passes another delay than one second.
	void ScheduleSave(float DelaySeconds);
	// Saved values changed: saves one second after the last change.
	void MarkDirty() final;


private:
	// The parts of a setting view: the shown value by kind, whether and why it cannot be changed
	// (notes and unavailable options joined to the description), its flags, costs and preview.
	void FillShownValue(FZQSettingView& View, const zq::Setting& Setting, zq::Store& Store, const zq::StoreEntry* Entry, const zq::SettingState& State,
		const FZQLockedSetting* Lock, const FZQPlayerContext& Context);
	void FillState(FZQSettingView& View, const zq::Setting& Setting, const zq::SettingState& State, const FZQPlayerContext& Context,
		const FZQSettingDriver* Driver, const FZQDriverContext& DriverContext, const FZQLockedSetting* Lock);
	void FillFlags(FZQSettingView& View, const zq::Setting& Setting, const zq::StoreEntry* Entry, const FZQPlayerContext& Context, FZQSettingDriver* Driver,
		const FZQDriverContext& DriverContext);
	// The preview image's path when it lies inside the folders recipes may read; empty otherwise,
	// reported once per path.
	FString ResolvePreviewImage(const zq::Setting& Setting);
	// The setting an engine string names, or null; the conversion's room is kept for the next call.
	const zq::Setting* FindSettingByEngineId(const FString& SettingId) const;
	// A setting that holds a value (toggle, slider or choice), or null.
	const zq::Setting* FindValueSetting(const FString& SettingId) const;
	// The steps of SetScopeValue: a change applied now, one through the store's apply mode, and a
	// display change of the shared values.
	int32 SetScopeValueNow(FZQValueScope& Scope, const zq::Setting& Setting, const zq::Value& Value);
	int32 ChangeScopeValue(FZQValueScope& Scope, const zq::Setting& Setting, const zq::Value& Value, bool bApplyNow);
	int32 SetDisplayValue(const zq::Setting& Setting, const zq::Value& Value);
	// A value applied now ends the setting's display confirmation; true when it equals the current
	// value, which is then kept.
	bool EndConfirmationOf(const std::string& Id, const zq::Value& Value);
	// Adds the settings of the ids that the scope holds, each once.
	void AddHeldSettings(const FZQValueScope& Scope, const std::vector<std::string>& Ids, FZQChangeSet& Settings) const;
	bool ApplyToSharedValuesPlayers(const zq::Setting& Setting, FZQSettingDriver& Driver, const zq::Value& Value);
	// The key of the setting's value in ForcedValues.
	static std::string MakeForcedValueKey(const FZQValueScope& Scope, const zq::Setting& Setting);
	// A player's own settings of the page reset, and the shared ones it may change (not per player).
	void ResetEntryPage(FZQPlayerEntry& Entry, const zq::Page& Page, bool bResetsShared, std::vector<std::string>& OwnChanged,
		std::vector<std::string>& SharedChanged);
	// Key bindings back to their defaults after a reset, for one device kind or both.
	void ResetPlayerBindings(ULocalPlayer* Player, bool bOwnValues, TOptional<uint8> DeviceKind);
	// One scope's part of the forced-value follow-up; true when the value was applied again.
	bool ReapplyScopeForcedValue(FZQValueScope& Scope, const zq::Setting& Setting, std::set<std::string>& SeenKeys);
	// The registry's reference to the driver a setting's binding reaches; null for a store-only binding.
	const TSharedRef<FZQSettingDriver>* FindDriverEntry(const zq::Setting& Setting) const;
	// The settings the forced-value follow-up considers, in model order: those with force rules
	// and those recorded in ForcedValues.
	TArray<const zq::Setting*> FindForcedSettings(const std::set<std::string>& RecordedIds) const;
	// What every change would otherwise look up again, per setting of the model in force; made
	// anew when a compile or another model replaced it.
	struct FZQModelIndex
	{
		uint32 Revision = 0;
		const zq::Setting* Settings = nullptr;
		size_t Count = 0;
		// The settings with force rules, in model order.
		TArray<size_t> Forced;
		// The driver name of each setting's `driver` binding; none for other bindings.
		TArray<FName> DriverNames;
		// Each setting's id as an engine string, made once for the events that carry it.
		TArray<FString> EngineIds;
		// Whether each setting is one of PerPlayerIds, as of PerPlayerIdsRevision.
		TArray<bool> PerPlayer;
		uint32 PerPlayerIdsRevision = 0;
	};
	const FZQModelIndex& GetModelIndex() const;
	// The setting's place in the model in force, or INDEX_NONE for a record of another model.
	int32 FindModelPosition(const FZQModelIndex& Index, const zq::Setting& Setting) const;
	// The setting's id as an engine string: a copy of the model index's for a setting of the model
	// in force, so that an event's listeners may compile again while it runs.
	FString MakeEngineId(const zq::Setting& Setting) const;
	// Whether the setting is one of PerPlayerIds, without a search for a setting of the model in force.
	bool IsPerPlayerSetting(const zq::Setting& Setting) const;
	mutable FZQModelIndex ModelIndex;
	uint32 UnkeptAnswers = 0;
	// Grows whenever PerPlayerIds is collected anew.
	uint32 PerPlayerIdsRevision = 0;
	// The UTF-8 of the last id an engine string named (FindSettingByEngineId).
	mutable std::string EdgeId;
	// A "cap." fact name as conditions write it, split once: the whole name, the provider (also as
	// an id of the model) and the attribute after it.
	struct FZQCapabilityName
	{
		FString Name;
		FString Provider;
		std::string ProviderId;
		FString Attribute;
		bool bReason = false;
	};
	const FZQCapabilityName& FindCapabilityName(const std::string& Name);
	std::unordered_map<std::string, FZQCapabilityName> CapabilityNames;

protected:
	FZQRuntime();

private:
	FZQRuntimeOptions Options;
	bool bStarted = false;
	// Empty when the plugin was not found.
	FString ResourcesFolder;
	FZQRecipesInForce Recipes;
	FZQDriverRegistry Registry;
	FZQFacts Facts;
	FZQProjectRendering ProjectRendering;
	FZQValueScope SharedValues{true};
	TArray<TUniquePtr<FZQPlayerEntry>> Players;
	std::set<std::string> PerPlayerIds;
	std::map<std::string, zq::Value> EngineDefaults;
	// The value last applied per setting with force rules: under the setting id for the shared
	// value, under the id, "|" and the player object's unique index for a player's own.
	std::map<std::string, zq::Value> ForcedValues;
	bool bApplyingForcedValues = false;
	FZQDisplayConfirmation Confirmation;
	FZQSavedDocuments Documents;
	FZQMenuRequest MenuRequest;
	TSet<FString> ReportedNotices;
	TUniquePtr<FZQImageQualityResolver> ImageQuality;
	TUniquePtr<FZQInputService> Input;
	TUniquePtr<FZQScreenAdapter> ScreenAdapter;
	FTavroScreenInfo Screen;
	float UiScale = 1.0f;
	bool bScreenReported = false;
	// Whether the last ApplyScreenInfo found the record changed.
	bool bLastScreenApplyChanged = false;
	FDelegateHandle CultureChangedHandle;
	FDelegateHandle ResolutionChangedHandle;
	FDelegateHandle AllModulesLoadedHandle;
	bool bAwaitingAllModules = false;
	// The re-read of engine values on the next tick that a resolution change or a driver asked for.
	FTSTicker::FDelegateHandle EngineValuesRereadTicker;

	FOnRuntimeEvent ChangedEvent;
	FOnBindingsChanged BindingsChangedEvent;
	FOnRuntimeEvent DisplayConfirmationChangedEvent;
	FOnRuntimeEvent ScreenChangedEvent;
	FOnSettingChanged SettingChangedEvent;
	FOnRuntimeEvent ValuesChangedEvent;
	FOnRuntimeEvent RecipesReloadedEvent;
	FOnRuntimeEvent StartedEvent;
	FOnCustomEvent CustomEvent;
};

// True only for a non-null object that the weak reference currently points to.
bool ZQWeakEquals(const TWeakObjectPtr<ULocalPlayer>& Weak, const ULocalPlayer* Object);
