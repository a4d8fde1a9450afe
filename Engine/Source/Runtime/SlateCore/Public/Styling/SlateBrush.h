// Mirrors the engine's Runtime/SlateCore/Public/Styling/SlateBrush.h: FSlateBrush as a reflected value with its size, margin and image, and no drawing.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "SlateBrush.generated.h"

// How to draw a Slate element: here only the data a brush carries.
USTRUCT(BlueprintType)
struct SLATECORE_API FSlateBrush
{
	GENERATED_BODY()

	// Size of the resource in Slate units.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Brush)
	FVector2D ImageSize = FVector2D(32.0, 32.0);

	// The margin used in box and border modes.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Brush)
	FMargin Margin;

	UObject* GetResourceObject() const { return ResourceObject; }
	void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }

private:
	// The image to draw: a texture, a material or an atlased texture.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Brush, meta = (AllowPrivateAccess = "true"))
	TObjectPtr<UObject> ResourceObject;
};
