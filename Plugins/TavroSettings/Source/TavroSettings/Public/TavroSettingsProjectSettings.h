// The project settings: how a game configures the framework without writing recipes or code.
#pragma once

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "InputCoreTypes.h"
#include "TavroSettingsInputTypes.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroSettingsProjectTypes.h"
#include "TavroSettingsScreenTypes.h"
#include "TavroSettingsStyleTypes.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SoftObjectPtr.h"
#include "TavroSettingsProjectSettings.generated.h"

class UInputAction;
class UInputMappingContext;
class USoundBase;
class UTavroDialogWidget;
class UTavroMenuScreenWidget;
class UTavroScreenPresenter;
class UTavroSettingsRecipe;
class UTavroSettingsStorage;
class UTavroToastWidget;
class UTexture2D;
class UWorld;

// Read from the section "/Script/TavroSettings.TavroSettingsProjectSettings" of the project's game
// configuration and shown under Project > Plugins > TavroSettings. Only the default object exists.
UCLASS(config = Game, defaultconfig, meta = (DisplayName = "Tavro Settings"))
class TAVROSETTINGS_API UTavroSettingsProjectSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UTavroSettingsProjectSettings(const FObjectInitializer& ObjectInitializer);

	// The default object, filled from the configuration on first use.
	static const UTavroSettingsProjectSettings* Get();
	static bool IsPauseMenuEnabled();
	// The pause menu is enabled and Escape opens it during play in the editor.
	static bool EscapeOpensPauseMenuInEditor();
	// False without the project settings.
	static bool IsMainMenuEnabled();
	// The project menu item whose label ("menu.<menu>.<item>.label") or confirmation question
	// ("....confirm", which sets bConfirm) the text key names; null for any other key.
	const FTavroMenuItem* FindMenuItemByKey(const FString& Key, bool& bConfirm) const;
	// The project's text for a project recipe's force-reason key ("<setting>.force.<n>", n counting
	// the setting's valid rules) or preset level key ("<preset>.opt.<level>"); false when the key
	// names none or the text is empty.
	bool ResolveOptionTextKey(const FString& Key, FText& OutText) const;

	FName GetContainerName() const override;
	FName GetCategoryName() const override;
	FName GetSectionName() const override;

	// The styles the editor offers for Theme.
	UFUNCTION()
	static TArray<FString> GetThemeIds();

	// --- Look of the menus

	// The style the menus use; an id that is not a compiled style shows "noir".
	UPROPERTY(Config, EditAnywhere, Category = "Look", meta = (GetOptions = "GetThemeIds"))
	FString Theme = TEXT("noir");

	// Colours that replace palette entries of the style by name; only identifier keys are used.
	UPROPERTY(Config, EditAnywhere, Category = "Look")
	TMap<FName, FLinearColor> PaletteOverrides;

	// A factor on every menu font size.
	UPROPERTY(Config, EditAnywhere, Category = "Look")
	float FontScale = 1.0f;

	UPROPERTY(Config, EditAnywhere, Category = "Look")
	FTavroStyleEdits StyleEdits;

	// A title for the settings menu.
	UPROPERTY(Config, EditAnywhere, Category = "Look")
	FText MenuTitle;

	// --- Content of the menus

	UPROPERTY(Config, EditAnywhere, Category = "Content")
	TArray<FString> HiddenPages;

	UPROPERTY(Config, EditAnywhere, Category = "Content")
	TArray<FString> HiddenSettings;

	// Settings the recipes mark optional that the project switches on.
	UPROPERTY(Config, EditAnywhere, Category = "Content")
	TArray<FString> EnabledOptionalSettings;

	// Technologies the project rules out, compared without regard to case.
	UPROPERTY(Config, EditAnywhere, Category = "Content")
	TArray<FString> DisabledTechnologies;

	UPROPERTY(Config, EditAnywhere, Category = "Content")
	TArray<FTavroSettingsCustomSetting> CustomSettings;

	// Compiled after the shipped recipes and the project recipe.
	UPROPERTY(Config, EditAnywhere, Category = "Content")
	TArray<TSoftObjectPtr<UTavroSettingsRecipe>> Recipes;

	// --- Audio

	UPROPERTY(Config, EditAnywhere, Category = "Audio")
	TArray<FTavroSettingsAudioChannel> AudioChannels;

	// The sound class of menu sounds.
	UPROPERTY(Config, EditAnywhere, Category = "Audio", meta = (AllowedClasses = "/Script/Engine.SoundClass"))
	FSoftObjectPath MenuSoundClass;

	// Per menu sound event, a sound that replaces the style's own.
	UPROPERTY(Config, EditAnywhere, Category = "Audio")
	TMap<FName, TSoftObjectPtr<USoundBase>> MenuSoundOverrides;

	UPROPERTY(Config, EditAnywhere, Category = "Audio")
	float MenuSoundVolume = 1.0f;

	// --- Input

	// The framework manages key bindings and shows the binding pages.
	UPROPERTY(Config, EditAnywhere, Category = "Input")
	bool bManageKeyBindings = true;

	// Mapping contexts whose actions players may rebind.
	UPROPERTY(Config, EditAnywhere, Category = "Input")
	TArray<TSoftObjectPtr<UInputMappingContext>> InputContexts;

	// Keys that players may not bind.
	UPROPERTY(Config, EditAnywhere, Category = "Input")
	TArray<FKey> ReservedKeys;

	// Players may rebind actions that are not marked player-mappable.
	UPROPERTY(Config, EditAnywhere, Category = "Input")
	bool bRemapUnmappableActions = true;

	UPROPERTY(Config, EditAnywhere, Category = "Input")
	ETavroSettingsFovMode FovMode = ETavroSettingsFovMode::Relative;

	// The field of view that the relative mode scales.
	UPROPERTY(Config, EditAnywhere, Category = "Input")
	float ReferenceFov = 90.0f;

	// --- Saved values

	UPROPERTY(Config, EditAnywhere, Category = "Saved Values")
	ETavroSettingsStorage Storage = ETavroSettingsStorage::Auto;

	// The game's storage class, used when Storage is Custom.
	UPROPERTY(Config, EditAnywhere, Category = "Saved Values")
	TSoftClassPtr<UTavroSettingsStorage> CustomStorageClass;

	// Apply the saved values when the runtime starts and when a player joins.
	UPROPERTY(Config, EditAnywhere, Category = "Saved Values")
	bool bApplySavedSettingsAtStartup = true;

	// The length of the keep-display countdown.
	UPROPERTY(Config, EditAnywhere, Category = "Saved Values")
	float DisplayConfirmSeconds = 15.0f;

	// The settings screen pauses the game even when its open options do not ask for it.
	UPROPERTY(Config, EditAnywhere, Category = "Saved Values")
	bool bPauseByDefault = false;

	// Frame generation is suspended while a menu is open.
	UPROPERTY(Config, EditAnywhere, Category = "Saved Values")
	bool bSuspendFrameGenerationInMenu = true;

	// The launch plan is applied before the renderer starts and written for the next start.
	UPROPERTY(Config, EditAnywhere, Category = "Saved Values")
	bool bManageLaunchPlan = true;

	// What is applied to the engine while the runtime is hosted in the editor.
	UPROPERTY(Config, EditAnywhere, Category = "Saved Values")
	ETavroSettingsEditorApply EditorApply = ETavroSettingsEditorApply::SafeOnly;

	// When set, a key that opens and closes the settings menu from anywhere.
	UPROPERTY(Config, EditAnywhere, Category = "Saved Values")
	FKey DebugOpenKey;

	// --- Screen

	UPROPERTY(Config, EditAnywhere, Category = "Screen")
	bool bAdaptMenuToScreen = true;

	// A profile the project forces; Auto detects it.
	UPROPERTY(Config, EditAnywhere, Category = "Screen")
	ETavroScreenProfile ScreenProfile = ETavroScreenProfile::Auto;

	// The menu's reference height on monitors.
	UPROPERTY(Config, EditAnywhere, Category = "Screen")
	int32 MinMenuHeightOnMonitors = 1080;

	// The largest menu height on monitors; 0 or less for no maximum.
	UPROPERTY(Config, EditAnywhere, Category = "Screen")
	int32 MaxMenuHeightOnMonitors = 1440;

	UPROPERTY(Config, EditAnywhere, Category = "Screen")
	float TVMenuScale = 1.45f;

	UPROPERTY(Config, EditAnywhere, Category = "Screen")
	float HandheldMenuScale = 1.2f;

	UPROPERTY(Config, EditAnywhere, Category = "Screen")
	bool bOpaqueBackdropOnHandhelds = true;

	// Row descriptions are shown only on request.
	UPROPERTY(Config, EditAnywhere, Category = "Screen")
	bool bDetailsOnDemand = true;

	// --- Main menu

	// The framework provides the main menu.
	UPROPERTY(Config, EditAnywhere, Category = "Main Menu")
	bool bMainMenu = false;

	// The map on which the main menu opens; returning to the main menu travels there.
	UPROPERTY(Config, EditAnywhere, Category = "Main Menu")
	TSoftObjectPtr<UWorld> MainMenuMap;

	// The map that the play item opens.
	UPROPERTY(Config, EditAnywhere, Category = "Main Menu")
	TSoftObjectPtr<UWorld> PlayMap;

	UPROPERTY(Config, EditAnywhere, Category = "Main Menu")
	bool bMainMenuInEditor = true;

	UPROPERTY(Config, EditAnywhere, Category = "Main Menu")
	FText GameTitle;

	// An image the main and pause menu screens can show as their title.
	UPROPERTY(Config, EditAnywhere, Category = "Main Menu")
	TSoftObjectPtr<UTexture2D> TitleImage;

	// --- Pause menu

	// The framework provides the pause menu.
	UPROPERTY(Config, EditAnywhere, Category = "Pause Menu")
	bool bPauseMenu = true;

	// Keys that open the pause menu.
	UPROPERTY(Config, EditAnywhere, Category = "Pause Menu")
	TArray<FKey> PauseKeys;

	// The game's own action for the pause menu; without one the framework maps PauseKeys itself.
	UPROPERTY(Config, EditAnywhere, Category = "Pause Menu")
	TSoftObjectPtr<UInputAction> PauseAction;

	// Opening the pause menu pauses a game that is not networked.
	UPROPERTY(Config, EditAnywhere, Category = "Pause Menu")
	bool bPauseGameInStandalone = true;

	UPROPERTY(Config, EditAnywhere, Category = "Pause Menu")
	bool bEscapeOpensPauseMenuInEditor = true;

	UPROPERTY(Config, EditAnywhere, Category = "Pause Menu")
	bool bTestPauseInEditor = true;

	// --- Menu items and project widgets

	UPROPERTY(Config, EditAnywhere, Category = "Menus")
	TArray<FTavroMenuItem> ExtraMainMenuItems;

	UPROPERTY(Config, EditAnywhere, Category = "Menus")
	TArray<FTavroMenuItem> ExtraPauseMenuItems;

	UPROPERTY(Config, EditAnywhere, Category = "Menus")
	TArray<FString> HiddenMenuItems;

	// A project widget that draws the main menu instead of the built-in screen.
	UPROPERTY(Config, EditAnywhere, Category = "Menus")
	TSoftClassPtr<UTavroMenuScreenWidget> MainMenuWidgetClass;

	// A project widget that draws the pause menu instead of the built-in screen.
	UPROPERTY(Config, EditAnywhere, Category = "Menus")
	TSoftClassPtr<UTavroMenuScreenWidget> PauseMenuWidgetClass;

	UPROPERTY(Config, EditAnywhere, Category = "Menus")
	TSoftClassPtr<UTavroDialogWidget> DialogWidgetClass;

	UPROPERTY(Config, EditAnywhere, Category = "Menus")
	TSoftClassPtr<UTavroToastWidget> ToastWidgetClass;

	// How many toasts show at once.
	UPROPERTY(Config, EditAnywhere, Category = "Menus")
	int32 MaxVisibleToasts = 3;

	UPROPERTY(Config, EditAnywhere, Category = "Menus")
	ETavroScreenCorner FpsCounterCorner = ETavroScreenCorner::TopRight;

	// --- Input devices and glyphs

	// Named groups of mapping contexts whose keys must not clash.
	UPROPERTY(Config, EditAnywhere, Category = "Input Devices")
	TArray<FTavroInputConflictGroup> ConflictGroups;

	// Mapping contexts that every conflict group shares.
	UPROPERTY(Config, EditAnywhere, Category = "Input Devices")
	TArray<TSoftObjectPtr<UInputMappingContext>> SharedContexts;

	// The glyph family follows the common-input plugin's current input type when it is present.
	UPROPERTY(Config, EditAnywhere, Category = "Input Devices")
	bool bFollowCommonInputDevice = true;

	// --- First launch and quality

	UPROPERTY(Config, EditAnywhere, Category = "Quality")
	ETavroFirstLaunchQuality FirstLaunchQuality = ETavroFirstLaunchQuality::Engine;

	// Use FirstLaunchQualityOnHandhelds on handheld platforms.
	UPROPERTY(Config, EditAnywhere, Category = "Quality")
	bool bFirstLaunchQualityOnHandhelds = false;

	UPROPERTY(Config, EditAnywhere, Category = "Quality")
	ETavroFirstLaunchQuality FirstLaunchQualityOnHandhelds = ETavroFirstLaunchQuality::Low;

	UPROPERTY(Config, EditAnywhere, Category = "Quality")
	bool bShowLightingMethod = true;

	UPROPERTY(Config, EditAnywhere, Category = "Quality")
	bool bShowLumenHardwareRayTracing = true;

	// Lines that change what the levels of quality presets set.
	UPROPERTY(Config, EditAnywhere, Category = "Quality")
	TArray<FTavroPresetLine> QualityPresetLines;

	UPROPERTY(Config, EditAnywhere, Category = "Quality")
	TArray<FTavroSettingRule> SettingRules;

	// --- Players and flow

	// What local players other than the first may do with shared settings.
	UPROPERTY(Config, EditAnywhere, Category = "Players")
	ETavroSharedSettingsAccess SharedSettingsForOtherPlayers = ETavroSharedSettingsAccess::ReadOnly;

	// A game class that shows the framework's screens in the game's own UI layer.
	UPROPERTY(Config, EditAnywhere, Category = "Players")
	TSoftClassPtr<UTavroScreenPresenter> ScreenPresenterClass;

	// Open menu screens survive a seamless travel.
	UPROPERTY(Config, EditAnywhere, Category = "Players")
	bool bKeepMenusOpenOnSeamlessTravel = true;
};
