// Input as the Blueprint API and the project settings describe it: glyph families, binding devices,
// key glyphs and the mapping contexts whose keys must not clash.
// Enumerator values are stable: configuration and Blueprints store them by name, recipes and the
// runtime compare them by value.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Styling/SlateBrush.h"
#include "UObject/SoftObjectPtr.h"
#include "TavroSettingsInputTypes.generated.h"

class UInputMappingContext;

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
