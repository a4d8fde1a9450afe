// Mirrors the engine's Runtime/SlateCore/Public/Styling/SlateBrush.h: FSlateBrush, how to draw an image, a box or a rounded box.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Math/Vector4.h"
#include "Styling/SlateColor.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"
#include "UObject/ObjectPtr.h"
#include "SlateBrush.generated.h"

class FWidgetStyle;

// How a brush is drawn.
enum class ESlateBrushDrawType : uint8
{
	NoDrawType,
	Box,
	Border,
	Image,
	RoundedBox,
};

// Whether an image repeats to fill its area.
enum class ESlateBrushTileType : uint8
{
	NoTile,
	Horizontal,
	Vertical,
	Both,
};

// What kind of image the resource is.
enum class ESlateBrushImageType : uint8
{
	NoImage,
	FullColor,
	Linear,
	Vector,
};

// How the corner radii of a rounded box are read.
enum class ESlateBrushRoundingType : uint8
{
	FixedRadius,
	HalfHeightRadius,
};

// The corners and outline of a rounded box.
struct FSlateBrushOutlineSettings
{
	FSlateBrushOutlineSettings() : Color(FLinearColor::Transparent) {}
	FSlateBrushOutlineSettings(const FVector4& InCornerRadii, const FSlateColor& InColor = FLinearColor::Transparent, float InWidth = 0.0f)
		: CornerRadii(InCornerRadii), Color(InColor), Width(InWidth), RoundingType(ESlateBrushRoundingType::FixedRadius)
	{
	}

	// Top left, top right, bottom right, bottom left.
	FVector4 CornerRadii = FVector4(0.0, 0.0, 0.0, 0.0);
	FSlateColor Color;
	float Width = 0.0f;
	ESlateBrushRoundingType RoundingType = ESlateBrushRoundingType::HalfHeightRadius;
	bool bUseBrushTransparency = false;
};

// How to draw a Slate element: an image of a resource, a box or border of it by its margin, or a
// rounded box with an outline.
USTRUCT(BlueprintType)
struct SLATECORE_API FSlateBrush
{
	GENERATED_BODY()

	FSlateBrush() = default;

	// Size of the resource in Slate units.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Brush)
	FVector2D ImageSize = FVector2D(32.0, 32.0);

	// The margin used in box and border modes.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Brush)
	FMargin Margin;

	FSlateColor TintColor = FLinearColor::White;
	FSlateBrushOutlineSettings OutlineSettings;
	ESlateBrushDrawType DrawAs = ESlateBrushDrawType::Image;
	ESlateBrushTileType Tiling = ESlateBrushTileType::NoTile;
	ESlateBrushImageType ImageType = ESlateBrushImageType::NoImage;

	UObject* GetResourceObject() const { return ResourceObject; }
	void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }
	FName GetResourceName() const { return ResourceName; }
	FVector2D GetImageSize() const { return ImageSize; }
	ESlateBrushDrawType GetDrawType() const { return DrawAs; }
	ESlateBrushTileType GetTiling() const { return Tiling; }
	ESlateBrushImageType GetImageType() const { return ImageType; }
	FLinearColor GetTint(const FWidgetStyle& InWidgetStyle) const { return TintColor.GetColor(InWidgetStyle); }

	bool operator==(const FSlateBrush& Other) const
	{
		return ImageSize == Other.ImageSize && Margin == Other.Margin && TintColor == Other.TintColor && DrawAs == Other.DrawAs && Tiling == Other.Tiling && ImageType == Other.ImageType &&
			ResourceName == Other.ResourceName && ResourceObject == Other.ResourceObject;
	}

protected:
	FSlateBrush(ESlateBrushDrawType InDrawType, const FName InResourceName, const FMargin& InMargin, ESlateBrushTileType InTiling, ESlateBrushImageType InImageType,
		const FVector2D& InImageSize, const FSlateColor& InTint = FLinearColor::White, UObject* InObjectResource = nullptr)
		: ImageSize(InImageSize), Margin(InMargin), TintColor(InTint), DrawAs(InDrawType), Tiling(InTiling), ImageType(InImageType), ResourceName(InResourceName),
		  ResourceObject(InObjectResource)
	{
	}

	// The image file or named resource the brush draws, when it has no resource object.
	FName ResourceName;

private:
	// The image to draw: a texture, a material or an atlased texture.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Brush, meta = (AllowPrivateAccess = "true"))
	TObjectPtr<UObject> ResourceObject;
};
