// Mirrors the engine's Engine/UserInterfaceSettings.h: UUserInterfaceSettings.
#pragma once

#include "CoreMinimal.h"
#include "Engine/DeveloperSettings.h"
#include "UserInterfaceSettings.generated.h"

// Which side of the viewport the DPI curve is evaluated at.
UENUM()
enum class EUIScalingRule : uint8
{
	ShortestSide,
	LongestSide,
	Horizontal,
	Vertical,
	ScaleToFit,
	Custom
};

// The project's user-interface settings (section "/Script/Engine.UserInterfaceSettings" of the
// engine configuration). Only the class default object is used.
UCLASS(config = Engine, defaultconfig)
class ENGINE_API UUserInterfaceSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UUserInterfaceSettings(const FObjectInitializer& ObjectInitializer);

	// The DPI scale for a viewport of this size: the DPI curve at the side the rule names, times
	// ApplicationScale (at least 0.01).
	float GetDPIScaleBasedOnSize(FIntPoint Size) const;

	// A factor on every DPI scale, which the game may change at run time.
	UPROPERTY(config, EditAnywhere, Category = "DPI Scaling")
	float ApplicationScale = 1.0f;

	UPROPERTY(config, EditAnywhere, Category = "DPI Scaling")
	EUIScalingRule UIScaleRule = EUIScalingRule::ShortestSide;

	// The design size that ScaleToFit fits into the viewport.
	UPROPERTY(config, EditAnywhere, Category = "DPI Scaling")
	FIntPoint DesignScreenSize = FIntPoint(1920, 1080);

	// The DPI curve's keys (X: pixels of the evaluated side, Y: scale), by X, straight lines
	// between keys and level beyond the ends. The engine's default runs through 1080 -> 1.
	TArray<FVector2D> UIScaleCurveKeys;
};
