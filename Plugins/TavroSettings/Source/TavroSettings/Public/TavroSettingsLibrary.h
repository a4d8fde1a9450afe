// The Blueprint function library: the settings, menus, screens and loading screen from any graph.
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "InputCoreTypes.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "TavroSettingsInputTypes.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroSettingsPageTypes.h"
#include "TavroSettingsScreenTypes.h"
#include "TavroSettingsValueTypes.h"
#include "TavroSettingsLibrary.generated.h"

// Gives Blueprint graphs static entry points to settings, menus, input glyphs, theme styles and
// the loading screen. Functions about one player take a world context and an optional controller,
// while those about the whole game take only a context or nothing at all. Ids returned by the
// listing functions are what the info, value and reset functions take. Getters are mostly pure
// nodes, evaluated when a connected node needs them, and functions that change something are
// callable nodes that run once in execution order. The library holds no state of its own.
class APlayerController;
class UInputAction;

// Every function answers its fallback (false, empty, the default value or the given Fallback) when
// the settings runtime is not there, the world context leads to no player or the id is unknown.
// A null Player means the local player that the world context belongs to.
UCLASS()
class TAVROSETTINGS_API UTavroSettingsLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	// Holder is the only object passed, so it takes the place of the world context that
	// ShowLoadingScreen has. RemoveLoadingScreenHold gets the same Holder and no reason: keep the
	// object at hand, as the text cannot identify the hold later.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Loading Screen")
	static void AddLoadingScreenHold(UObject* Holder, FString Reason);

	// The WorldContext value has to match the parameter's name exactly, here and below; if only
	// one is renamed, the editor no longer fills the pin in by itself. AdvancedDisplay folds the
	// Player pin away, since most graphs leave it null.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static void ApplyPendingSettings(const UObject* WorldContextObject, APlayerController* Player = nullptr);

	// Lets a graph tell a real value from a fallback before it reads settings. A false here is
	// also the answer when there is no settings runtime.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	static bool AreSettingsLoaded();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static void CloseAllMenus(const UObject* WorldContextObject, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static void CloseDialogs(const UObject* WorldContextObject, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static void CloseSettingsMenu(const UObject* WorldContextObject, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static void DiscardPendingSettings(const UObject* WorldContextObject, APlayerController* Player = nullptr);

	// Callable rather than pure on purpose: a pure node runs again for each node that reads its
	// result, which would repeat the file work.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Texts")
	static int32 ExportSettingsTextsToCsv(FString FilePath, FString Namespace);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Import and Export")
	static FString ExportSettingsToFile(FString FilePath);

	// The string is a snapshot from the moment the node ran. Changes made afterwards need another
	// call.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Import and Export")
	static FString ExportSettingsToJson();

	// Formats the value the caller passes, which need not be the setting's current one, so a graph
	// can preview an option before setting it. For the current value, pass the result of
	// GetSettingValue.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	static FText FormatSettingValue(FString SettingId, const FTavroSettingsValue& Value);

	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	static TArray<FString> GetAllSettingIds();

	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	static FTavroSettingsCapability GetCapability(FString Name);

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Input", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static ETavroGlyphFamily GetCurrentGlyphFamily(const UObject* WorldContextObject, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	static TArray<FString> GetDiagnostics();

	// Like KeepDisplayChanges and RevertDisplayChanges, this takes neither a context nor a player,
	// so a call cannot say which local player is asking.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	static FTavroDisplayConfirmation GetDisplayConfirmation();

	// There is no player to consult here. A prompt that should follow one player's input can use
	// GetInputGlyphForAction, which takes a context and a player.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Input", meta = (AdvancedDisplay = "Size"))
	static FTavroInputGlyph GetInputGlyph(const FKey& Key, ETavroGlyphFamily Family, float Size = 32.f);

	// Size comes before Player, so a C++ caller that names a player has to pass a size as well,
	// for example 32.f to keep the default.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Input", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Size,Player"))
	static FTavroInputGlyph GetInputGlyphForAction(const UObject* WorldContextObject, const UInputAction* Action, ETavroGlyphFamily Family,
		float Size = 32.f, APlayerController* Player = nullptr);

	// Menu item ids of the compiled recipes, for editor drop-downs.
	UFUNCTION()
	static TArray<FString> GetMenuItemIdOptions();

	// Takes a player, unlike GetAllSettingIds, so query it with the same Player that is then
	// passed to GetPageInfo or ResetPage.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Pages", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static TArray<FString> GetPageIds(const UObject* WorldContextObject, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Pages", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static FTavroPageInfo GetPageInfo(const UObject* WorldContextObject, FString PageId, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Screen")
	static FTavroScreenInfo GetScreenInfo();

	// The result alone does not show whether Fallback was used. An unknown id with Fallback true
	// gives true, just as a setting that is on does; asking again with Fallback false gives false
	// for the unknown id but still true for the setting.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Values", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static bool GetSettingBool(const UObject* WorldContextObject, FString SettingId, bool Fallback, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Values", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static float GetSettingFloat(const UObject* WorldContextObject, FString SettingId, float Fallback, APlayerController* Player = nullptr);

	// Setting ids of the compiled recipes, for editor drop-downs.
	UFUNCTION()
	static TArray<FString> GetSettingIdOptions();

	UFUNCTION(BlueprintPure, Category = "Tavro Settings", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static FTavroSettingInfo GetSettingInfo(const UObject* WorldContextObject, FString SettingId, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Values", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static int32 GetSettingInt(const UObject* WorldContextObject, FString SettingId, int32 Fallback, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	static FText GetSettingLabel(FString SettingId);

	// A callable node although it only reads: the array is built once and kept on the output pin,
	// so a loop over it does not fetch it again for each element.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Texts")
	static TArray<FTavroSettingsText> GetSettingsTexts();

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Values", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static FString GetSettingString(const UObject* WorldContextObject, FString SettingId, FString Fallback, APlayerController* Player = nullptr);

	// Has no Fallback parameter, so a failed read gives a default FTavroSettingsValue. Use a typed
	// getter where the graph needs its own substitute.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Values", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static FTavroSettingsValue GetSettingValue(const UObject* WorldContextObject, FString SettingId, APlayerController* Player = nullptr);

	// Token is an FName, as is Role in GetThemeFont, and names compare without regard to case:
	// "Accent" and "accent" are the same token.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Style")
	static FLinearColor GetThemeColor(FName Token, FString Theme);

	// The font of a text role ("body" when none) of a theme, at a size in points kept within 1..1000.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Style")
	static FSlateFontInfo GetThemeFont(FName Role, float Size, FString Theme);

	UFUNCTION(BlueprintPure, Category = "Tavro Settings", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static bool HasPendingSettings(const UObject* WorldContextObject, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Loading Screen", meta = (WorldContext = "WorldContextObject"))
	static void HideLoadingScreen(const UObject* WorldContextObject);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Import and Export")
	static FTavroSettingsImportResult ImportSettingsFromFile(FString FilePath);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Import and Export")
	static FTavroSettingsImportResult ImportSettingsFromJson(FString Json);

	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Menus", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static bool IsAnyMenuOpen(const UObject* WorldContextObject, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintPure, Category = "Tavro Settings")
	static bool IsRestartRequired();

	// Evaluated when the node that reads it runs, so a branch placed after OpenSettingsMenu sees
	// the state after that call, not before it.
	UFUNCTION(BlueprintPure, Category = "Tavro Settings|Menus", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static bool IsSettingsMenuOpen(const UObject* WorldContextObject, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	static void KeepDisplayChanges();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static bool OpenMainMenu(const UObject* WorldContextObject, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static bool OpenPauseMenu(const UObject* WorldContextObject, APlayerController* Player = nullptr);

	// The context is not const here, unlike in the other functions, so C++ code that holds only a
	// const object cannot pass it. There is no separate Player parameter either.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus", meta = (WorldContext = "WorldContextObject"))
	static bool OpenSettingsMenu(UObject* WorldContextObject, const FTavroSettingsOpenOptions& Options);

	// Takes no player because quitting concerns the whole game instance, as in
	// UTavroMenuSubsystem. bConfirm has no default, so each caller has to decide about the
	// confirmation.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus", meta = (WorldContext = "WorldContextObject"))
	static void QuitGameWithConfirmation(const UObject* WorldContextObject, bool bConfirm);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Loading Screen")
	static void RemoveLoadingScreenHold(UObject* Holder);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static void ResetAllSettings(const UObject* WorldContextObject, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static void ResetPage(const UObject* WorldContextObject, FString PageId, APlayerController* Player = nullptr);

	// Returns nothing, so a misspelled id looks the same to the caller as a finished reset.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static void ResetSetting(const UObject* WorldContextObject, FString SettingId, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus", meta = (WorldContext = "WorldContextObject"))
	static void ReturnToMainMenu(const UObject* WorldContextObject, bool bConfirm);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	static void RevertDisplayChanges();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	static bool RunQualityBenchmark();

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings")
	static void SaveSettingsNow();

	// Without a player parameter, a fact cannot be set for one local player alone.
	// SetPauseMenuAllowed below does take a player.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus", meta = (WorldContext = "WorldContextObject"))
	static void SetMenuFact(const UObject* WorldContextObject, FName Name, bool bValue);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static void SetPauseMenuAllowed(const UObject* WorldContextObject, bool bAllowed, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Values", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static bool SetSettingBool(const UObject* WorldContextObject, FString SettingId, bool Value, APlayerController* Player = nullptr);

	// A float holds whole numbers exactly only up to 16777216; 16777217 would already arrive as
	// 16777216.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Values", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static bool SetSettingFloat(const UObject* WorldContextObject, FString SettingId, float Value, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Values", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static bool SetSettingString(const UObject* WorldContextObject, FString SettingId, FString Value, APlayerController* Player = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Values", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static bool SetSettingValue(const UObject* WorldContextObject, FString SettingId, const FTavroSettingsValue& Value, APlayerController* Player = nullptr);

	// The parameters are the same as those of SetSettingValue, so swapping the two compiles
	// without a warning; check the name when editing a call.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Values", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "Player"))
	static bool SetSettingValueAsPlayer(const UObject* WorldContextObject, FString SettingId, const FTavroSettingsValue& Value,
		APlayerController* Player = nullptr);

	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Loading Screen", meta = (WorldContext = "WorldContextObject"))
	static void ShowLoadingScreen(const UObject* WorldContextObject, FText Reason);

	// Both trailing parameters have defaults, so a C++ caller that names a player must also write
	// out DurationSeconds, with 0.f being the default.
	UFUNCTION(BlueprintCallable, Category = "Tavro Settings|Menus", meta = (WorldContext = "WorldContextObject", AdvancedDisplay = "DurationSeconds,Player"))
	static void ShowToast(const UObject* WorldContextObject, FText Message, ETavroToastKind Kind, float DurationSeconds = 0.f,
		APlayerController* Player = nullptr);
};
