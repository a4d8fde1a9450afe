// The menus, screens and dialogs of the menu flow: screen kinds and close reasons, the loading
// phase, menu items, dialogs, toasts and screen requests.
// Enumerator values are stable: configuration and Blueprints store them by name, recipes and the
// runtime compare them by value.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"
#include "UObject/SoftObjectPtr.h"
#include "TavroSettingsMenuTypes.generated.h"

class APlayerController;
class UTavroScreenWidget;
class UWorld;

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
