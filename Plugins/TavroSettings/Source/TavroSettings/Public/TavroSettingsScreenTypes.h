// The screen the menus are shown on: its profile, where the profile came from, the corners of the
// screen and the screen record the screen adapter computes.
// Enumerator values are stable: configuration and Blueprints store them by name, recipes and the
// runtime compare them by value.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "TavroSettingsScreenTypes.generated.h"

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
