// The project's edits of the selected menu style: corner shapes, selection looks, motion paces,
// menu positions and the edits themselves.
// Enumerator values are stable: configuration and Blueprints store them by name, recipes and the
// runtime compare them by value.
#pragma once

#include "CoreMinimal.h"
#include "TavroSettingsStyleTypes.generated.h"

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
