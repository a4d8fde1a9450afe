// The plain value types that the menus, the Blueprint API, the project settings and the runtime pass
// to each other. Enumerator values are stable: configuration and Blueprints store them by name,
// recipes and the runtime compare them by value.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Layout/Margin.h"
#include "Styling/SlateBrush.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SoftObjectPtr.h"
#include "TavroSettingsTypes.generated.h"

class APlayerController;
class UInputAction;
class UInputMappingContext;
class UTavroScreenWidget;
class UWorld;

// The kind of a setting row.
UENUM(BlueprintType)
enum class ETavroSettingKind : uint8
{
	Toggle,
	Slider,
	Choice,
	Button,
	Info,
};

// Where a setting's value lives: the machine document or the user document.
UENUM(BlueprintType)
enum class ETavroSettingScope : uint8
{
	Machine,
	User,
};

// When a changed value takes effect.
UENUM(BlueprintType)
enum class ETavroApplyMode : uint8
{
	Instant,
	Confirm,
	Restart,
	Pending,
};

// The tag of FTavroSettingsValue, in the order of the core's value kinds.
UENUM(BlueprintType)
enum class ETavroSettingsValueType : uint8
{
	None,
	Bool,
	Number,
	String,
};

// The kind of a custom setting declared in the project settings.
UENUM(BlueprintType)
enum class ETavroSettingsCustomKind : uint8
{
	Toggle,
	Slider,
	Choice,
};

// The kind of a screen on a player's screen stack.
UENUM(BlueprintType)
enum class ETavroScreen : uint8
{
	Settings,
	MainMenu,
	PauseMenu,
	Dialog,
};

// Why a screen closed: the player backed out, code closed it, a map travel closed it, all screens were cleared.
UENUM(BlueprintType)
enum class ETavroScreenCloseReason : uint8
{
	Player,
	Code,
	Travel,
	Cleared,
};

// The phase of the optional loading screen as the menu flow reports it.
UENUM(BlueprintType)
enum class ETavroSettingsLoadingPhase : uint8
{
	Hidden,
	Opening,
	Covering,
	Holding,
	Closing,
};

// What a main-menu or pause-menu item does.
UENUM(BlueprintType)
enum class ETavroMenuAction : uint8
{
	Play,
	Resume,
	Settings,
	OpenLevel,
	Restart,
	MainMenu,
	Quit,
	Event,
};

// The look of a dialog button.
UENUM(BlueprintType)
enum class ETavroDialogButtonStyle : uint8
{
	Normal,
	Primary,
	Destructive,
};

// The kind (and colour) of a toast.
UENUM(BlueprintType)
enum class ETavroToastKind : uint8
{
	Info,
	Success,
	Warning,
	Error,
};

// A family of input glyphs; Auto follows the player's current input.
UENUM(BlueprintType)
enum class ETavroGlyphFamily : uint8
{
	Auto,
	Controller,
	KeyboardMouse,
	Xbox,
	PlayStation,
	Nintendo,
	Generic,
};

// The device side of a key binding.
UENUM(BlueprintType)
enum class ETavroInputDevice : uint8
{
	KeyboardMouse,
	Gamepad,
};

// A screen profile; Auto means detect.
UENUM(BlueprintType)
enum class ETavroScreenProfile : uint8
{
	Auto,
	Desktop,
	Handheld,
	TV,
};

// Where the screen profile in force came from.
UENUM(BlueprintType)
enum class ETavroScreenProfileSource : uint8
{
	Detected,
	Player,
	Project,
	Override,
};

// A corner of the screen, for the FPS counter.
UENUM(BlueprintType)
enum class ETavroScreenCorner : uint8
{
	TopLeft,
	TopRight,
	BottomLeft,
	BottomRight,
};

// The storage back-end of saved values; Auto behaves as Files.
UENUM(BlueprintType)
enum class ETavroSettingsStorage : uint8
{
	Auto,
	Files,
	SaveSlots,
	Custom,
	None,
};

// What local players other than the first may do with shared settings.
UENUM(BlueprintType)
enum class ETavroSharedSettingsAccess : uint8
{
	ReadOnly,
	Hidden,
	Editable,
};

// What the runtime applies to the engine while it is hosted in the editor.
UENUM(BlueprintType)
enum class ETavroSettingsEditorApply : uint8
{
	Nothing,
	SafeOnly,
	Everything,
};

// How the field-of-view setting acts on cameras.
UENUM(BlueprintType)
enum class ETavroSettingsFovMode : uint8
{
	Relative,
	Absolute,
	Off,
};

// The quality chosen on the very first launch.
UENUM(BlueprintType)
enum class ETavroFirstLaunchQuality : uint8
{
	Engine,
	Low,
	Medium,
	High,
	Epic,
	Cinematic,
	AutoDetect,
};

// The corner shape of menu panels in style edits.
UENUM(BlueprintType)
enum class ETavroCornerShape : uint8
{
	StyleOwn,
	Square,
	Rounded,
	Cut,
};

// How the selected row is marked in style edits.
UENUM(BlueprintType)
enum class ETavroSelectionLook : uint8
{
	StyleOwn,
	Outline,
	Fill,
	Bar,
	Brackets,
	Underline,
};

// The pace of menu animations in style edits.
UENUM(BlueprintType)
enum class ETavroMotionPace : uint8
{
	StyleOwn,
	Snappy,
	Smooth,
};

// Where the main and pause menus sit on screen in style edits.
UENUM(BlueprintType)
enum class ETavroMenuPosition : uint8
{
	StyleOwn,
	TopLeft,
	Top,
	TopRight,
	Left,
	Center,
	Right,
	BottomLeft,
	Bottom,
	BottomRight,
};
// The Blueprint form of a core value: a tag and the value of each kind.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsValue
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	ETavroSettingsValueType Type = ETavroSettingsValueType::None;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool Bool = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	double Number = 0.0;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString String;
};

// One option of a choice setting as a row shows it.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingOption
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Id;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Label;

	// False when a condition or a capability rules the option out.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bEnabled = true;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText DisabledReason;
};

// One setting as a row or a Blueprint describes it, for one player.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingInfo
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Id;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	ETavroSettingKind Kind = ETavroSettingKind::Toggle;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Label;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Description;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString PageId;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString SectionId;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FTavroSettingOption> Options;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	double Min = 0.0;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	double Max = 1.0;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	double Step = 0.05;

	// The recipe's value format word, such as "percent".
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Format;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	ETavroSettingScope Scope = ETavroSettingScope::User;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	ETavroApplyMode ApplyMode = ETavroApplyMode::Instant;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bAdvanced = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bVisible = true;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bEnabled = true;

	// Why the row is disabled or forced.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText DisabledReason;

	// The cost figures the recipe declares; -1 where it declares none.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 CostGpu = -1;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 CostVram = -1;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 CostCpu = -1;

	// The value in force for the player.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FTavroSettingsValue Value;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText ValueText;

	// The value differs from the default.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bChanged = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bPending = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bRestartRequired = false;

	// Each local player has a value of their own.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bPerPlayer = false;

	// A shared value that this player may not change.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bSetByOtherPlayer = false;
};

// One bindable input action of a section, with one key per key slot.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroBindingInfo
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TObjectPtr<UInputAction> Action;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Label;

	// The conflict group of the action.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FName GroupId;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText GroupLabel;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FKey> Keys;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bLocked = false;
};

// One section of a page.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSectionInfo
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Id;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Label;

	// The visible settings, in order.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FString> SettingIds;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FTavroBindingInfo> Bindings;
};

// One page of the settings menu.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroPageInfo
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Id;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Label;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FName Icon;

	// The page shows key bindings.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bBindings = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	ETavroInputDevice Device = ETavroInputDevice::KeyboardMouse;

	// The number of key slots per action.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 KeySlots = 1;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FTavroSectionInfo> Sections;
};

// The state of the keep-display countdown.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroDisplayConfirmation
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bWaiting = false;

	// Never below 0.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	float SecondsLeft = 0.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	float SecondsTotal = 0.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FString> SettingIds;
};

// Whether a technology is known on this system and can be used.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsCapability
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bPresent = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bSupported = false;

	// Why it cannot be used.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Reason;
};

// The outcome of an import.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsImportResult
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bSuccess = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 Applied = 0;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 Rejected = 0;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 Unknown = 0;

	// One line per refused or unknown value.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TArray<FString> Messages;
};

// One localisable text of the compiled recipes.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsText
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Namespace;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Key;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString English;
};

// How to open the settings screen.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsOpenOptions
{
	GENERATED_BODY()

	// The page shown first; empty for the first page.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Page;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool bPauseGame = false;

	// A style id used instead of the project's.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Theme;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool bFromMainMenu = false;

	// The viewport layer of the screen.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	int32 ZOrder = 10000;

	// The player that opens the screen; null for the first player.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, AdvancedDisplay, Category = "Tavro Settings")
	TObjectPtr<APlayerController> Player;
};

// The screen state that the screen adapter computes.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroScreenInfo
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	ETavroScreenProfile Profile = ETavroScreenProfile::Desktop;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	ETavroScreenProfileSource Source = ETavroScreenProfileSource::Detected;

	// A short text naming the source.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FString Reason;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FIntPoint ViewportPixels = FIntPoint(1920, 1080);

	// The operating system's display scale.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	float OsScale = 1.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bOsScaleKnown = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	float PixelsPerScaledPixel = 1.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	float FillScale = 1.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	float BaseScale = 1.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	float InterfaceSize = 1.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	float MenuScale = 1.0f;

	// The layout size in layout units.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FVector2D LayoutSize = FVector2D(1920.0, 1080.0);

	// The largest stage the menu may use.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FVector2D StageMax = FVector2D(1920.0, 1080.0);

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FMargin SafeMargin;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bAdaptive = true;

	// The menu height was capped.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bCapped = false;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bOpaqueBackdrop = false;

	// Row descriptions are shown only on request.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bDetailsOnDemand = true;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	int32 Revision = 0;
};

// The picture of one key for prompts and binding rows.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroInputGlyph
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FKey Key;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	ETavroGlyphFamily Family = ETavroGlyphFamily::KeyboardMouse;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bHasBrush = false;

	// The key's icon.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FSlateBrush Brush;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bHasPlate = false;

	// The plate drawn under the icon or text.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FSlateBrush Plate;

	// The key is drawn as a keycap with Text on it.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bKeycap = false;

	// Relative to a square keycap.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	float KeycapWidth = 1.0f;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Text;

	// The glyph's own colour where its family has one.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FLinearColor NativeColor = FLinearColor(0.0f, 0.0f, 0.0f, 0.0f);
};

// An item that the project adds to the main or pause menu.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroMenuItem
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FName Id;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FText Label;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	ETavroMenuAction Action = ETavroMenuAction::Event;

	// The map that OpenLevel opens.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	TSoftObjectPtr<UWorld> Level;

	// The event that Event broadcasts.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FName EventName;

	// The settings page that Settings opens.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Page;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool bConfirm = false;

	// The question asked; empty for "Are you sure?".
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FText ConfirmText;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool bDestructive = false;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	bool bDesktopOnly = false;

	// The sort key among the menu's items.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	int32 Order = 100;
};

// One menu item as the menu shows it.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroMenuItemView
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FName Id;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText Label;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	ETavroMenuAction Action = ETavroMenuAction::Play;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bEnabled = true;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	FText DisabledReason;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bDestructive = false;

	// The item steps through values with left and right.
	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bArrows = false;
};

// One button of a dialog.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroDialogButton
{
	GENERATED_BODY()

	// The answer that the button gives.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FName Id;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FText Label;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	ETavroDialogButtonStyle Style = ETavroDialogButtonStyle::Normal;
};

// A dialog to show.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroDialogSpec
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FText Title;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FText Message;

	// In display order.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	TArray<FTavroDialogButton> Buttons;

	// The button focused first.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FName DefaultButton;

	// The answer given when the player backs out.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FName CancelButton;

	// 0 for no countdown; above 0 the dialog answers TimeoutButton when it runs out.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	float TimeoutSeconds = 0.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FName TimeoutButton;
};

// A short notice.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroToast
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FText Message;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	ETavroToastKind Kind = ETavroToastKind::Info;

	// 0 for the default duration of the toast's kind.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	float DurationSeconds = 0.0f;
};

// What a screen presenter is asked to show or dismiss.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroScreenRequest
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	ETavroScreen Screen = ETavroScreen::Settings;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	TObjectPtr<APlayerController> Player;

	// The widget that shows the screen.
	UPROPERTY(Instanced, BlueprintReadOnly, Category = "Tavro Settings")
	TObjectPtr<UTavroScreenWidget> Widget;

	UPROPERTY(BlueprintReadOnly, Category = "Tavro Settings")
	bool bModal = true;
};

// One option of a custom choice setting.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsCustomOption
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FString Id;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FText Label;
};

// A setting of the game's own, declared in the project settings and written into the project recipe.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsCustomSetting
{
	GENERATED_BODY()

	// A dotted path whose first part names the page that shows the setting.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FString Id;

	// The section of that page; empty counts as "main".
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FString Section = TEXT("main");

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	ETavroSettingsCustomKind Kind = ETavroSettingsCustomKind::Toggle;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FText Label;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FText Description;

	// The default of a toggle.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	bool bDefaultOn = true;

	// The default of a slider.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	double Default = 1.0;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	double Min = 0.0;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	double Max = 1.0;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	double Step = 0.05;

	// The slider's value format word.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FString Format = TEXT("percent");

	// The options of a choice.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	TArray<FTavroSettingsCustomOption> Options;

	// The default option id of a choice.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FString DefaultOption;

	// Kept in the machine document instead of the user document.
	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	bool bPerMachine = false;
};

// The sound classes and control buses whose volume follows one audio channel of the recipes.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingsAudioChannel
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	FName Channel;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	TArray<FSoftObjectPath> SoundClasses;

	UPROPERTY(EditAnywhere, Category = "Tavro Settings")
	TArray<FSoftObjectPath> ControlBuses;
};

// A forcing rule of the project, written into the project recipe.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroSettingRule
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Setting;

	// In the recipe condition language.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Condition;

	// Forced while the condition holds, in recipe value syntax.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Value;

	// Shown on the forced row.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FText Reason;
};

// One line of a quality preset level, written into the project recipe.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroPresetLine
{
	GENERATED_BODY()

	// The preset setting; empty for graphics.preset.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Preset;

	// The preset level (option id) the line belongs to.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FName Level;

	// The first line of a level with a label names the level.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FText LevelLabel;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Setting;

	// Empty leaves the setting unset at this level.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Tavro Settings")
	FString Value;
};

// Mapping contexts whose keys must not clash.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroInputConflictGroup
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	FName Id;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	FText Label;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	TArray<TSoftObjectPtr<UInputMappingContext>> Contexts;
};

// The project's edits of the selected style; readers clamp them when they compile the project style.
USTRUCT(BlueprintType)
struct TAVROSETTINGS_API FTavroStyleEdits
{
	GENERATED_BODY()

	// A name for the edited style.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	FString Name;

	// Empty keeps the style's.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	FString TitleFont;

	// Empty keeps the style's.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	FString TextFont;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	ETavroCornerShape Corners = ETavroCornerShape::StyleOwn;

	// 0 to 32.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	float CornerSize = 8.0f;

	// Outline width in pixels, at most 4; negative keeps the style's.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	int32 Outline = -1;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	ETavroSelectionLook Selection = ETavroSelectionLook::StyleOwn;

	// Backdrop blur strength, at most 48; negative keeps the style's.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	float Blur = -1.0f;

	// A brightness factor for the menu's surfaces, 0.6 to 1.2; within 0.0001 of 1 keeps the style's.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	float Shade = 1.0f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	ETavroMotionPace Motion = ETavroMotionPace::StyleOwn;

	// The menu sound set; empty keeps the style's.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	FString Sounds;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = "Tavro Settings")
	ETavroMenuPosition MenuPosition = ETavroMenuPosition::StyleOwn;
};
