// The backdrop behind the menus: the game picture blurred by the engine (or a fallback colour),
// then the theme's dim fill, glow spots, grid, scan lines, vignette and a still film grain.
#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "UI/ZQStyleRecords.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class FZQMeshBuilder;
class SBackgroundBlur;
struct FSlateDynamicImageBrush;

namespace ZQBackdrop
{
	// Rings of 64 vertices on the ellipse at each stop (a fraction of the radii), each ring's alpha
	// the colour's times its entry of Alphas, joined band by band; with bFillCentre a centre vertex
	// of the first alpha closes the middle.
	void AddRadialGradient(FZQMeshBuilder& Mesh, const FVector2f& Centre, const FVector2f& Radii, const FLinearColor& Color, TArrayView<const float> Stops,
		TArrayView<const float> Alphas, bool bFillCentre);
	// The film grain: 128 x 128 pixels of 8-bit BGRA, black or white specks of varying alpha, the
	// same on every call.
	TArray<uint8> MakeGrainPixels();
}

// Repainted every frame; the grain is a texture made once, on the first style that asks for it.
class SZQBackdrop : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SZQBackdrop) : _Amount(1.0f) {}
	// The backdrop's overall amount, used as its opacity (the settings menu binds its opening).
	SLATE_ATTRIBUTE(float, Amount)
	SLATE_END_ARGS()

	SZQBackdrop();
	~SZQBackdrop();

	void Construct(const FArguments& InArgs);

	// Copies the style; makes the grain when the style has noise and there is none yet.
	void SetStyle(const FZQBackdropStyle& Style);
	// Opaque: nothing is blurred and the fallback colour is always painted.
	void SetOpaque(bool bInOpaque);

	// The engine blur's strength: 0 without blur or while opaque, else the amount (0..1) times the
	// painted scale times a third of the blur.
	float GetBlurStrength() const;

	const FZQBackdropStyle& GetStyle() const { return Style; }
	bool IsOpaque() const { return bOpaque; }
	const TSharedPtr<SBackgroundBlur>& GetBlurWidget() const { return BlurWidget; }
	const TSharedPtr<FSlateDynamicImageBrush>& GetGrainBrush() const { return GrainBrush; }

protected:
	int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const override;

private:
	// Whether the fallback colour stands in for the blur this frame.
	bool PaintsFallback() const;

	FZQBackdropStyle Style;
	TAttribute<float> Amount;
	bool bOpaque = false;
	TSharedPtr<SBackgroundBlur> BlurWidget;
	TSharedPtr<FSlateDynamicImageBrush> GrainBrush;
};
