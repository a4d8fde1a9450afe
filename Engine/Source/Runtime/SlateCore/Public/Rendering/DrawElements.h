// Mirrors the engine's Rendering/DrawElements.h: FSlateDrawElement and FSlateWindowElementList, what a paint pass records.
#pragma once

#include "CoreMinimal.h"
#include "Containers/ArrayView.h"
#include "Fonts/ShapedTextFwd.h"
#include "Fonts/SlateFontInfo.h"
#include "Layout/Clipping.h"
#include "Layout/PaintGeometry.h"
#include "Math/Vector4.h"
#include "Rendering/RenderingCommon.h"
#include "Rendering/SlateResourceHandle.h"
#include "Styling/SlateBrush.h"
#include "Types/SlateEnums.h"

class FSlateWindowElementList;
class ISlateUpdatableInstanceBuffer;
class SWindow;

// A colour at a position along a gradient, in the gradient's local space.
struct FSlateGradientStop
{
	FSlateGradientStop(const FVector2D& InPosition, const FLinearColor& InColor) : Position(InPosition), Color(InColor) {}

	FVector2D Position;
	FLinearColor Color;

	bool operator==(const FSlateGradientStop& Other) const = default;
};

// One thing to draw: its kind, layer, paint geometry, effects and the fields of its kind. Elements
// are made by the Make functions into a window's element list, in painting order.
class FSlateDrawElement
{
public:
	enum class EElementType : uint8
	{
		ET_Box,
		ET_RoundedBox,
		ET_Text,
		ET_ShapedText,
		ET_Line,
		ET_Gradient,
		ET_CustomVerts,
		ET_PostProcessPass,
	};

	// A box drawn with a brush: an image, box, border or rounded box by the brush's kind. Nothing
	// is drawn for a brush that draws nothing or a fully transparent tint.
	static void MakeBox(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, const FSlateBrush* InBrush,
		ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FLinearColor& InTint = FLinearColor::White);
	static void MakeGradient(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, TArray<FSlateGradientStop> InGradientStops,
		EOrientation InGradientType, ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, FVector4f CornerRadius = FVector4f(0.0f, 0.0f, 0.0f, 0.0f));
	static void MakeLines(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, TArray<FVector2D> Points,
		ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FLinearColor& InTint = FLinearColor::White, bool bAntialias = true, float Thickness = 1.0f);
	// Vertices in window space; at least three vertices and three indices, or nothing is drawn.
	static void MakeCustomVerts(FSlateWindowElementList& ElementList, uint32 InLayer, const FSlateResourceHandle& InRenderResourceHandle, const TArray<FSlateVertex>& InVerts,
		const TArray<SlateIndex>& InIndexes, ISlateUpdatableInstanceBuffer* InInstanceData, uint32 InInstanceOffset, uint32 InNumInstances,
		ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None);
	// A blur of what lies under the geometry: Params are (kernel size, strength, width, height in
	// pixels); the renderer blurs with a Gaussian of sigma = strength.
	static void MakePostProcessPass(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, const FVector4f& Params, int32 DownsampleAmount,
		const FVector4f CornerRadius = FVector4f(0.0f, 0.0f, 0.0f, 0.0f));
	static void MakeText(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, const FString& InText, const FSlateFontInfo& InFontInfo,
		ESlateDrawEffect InDrawEffects = ESlateDrawEffect::None, const FLinearColor& InTint = FLinearColor::White);
	static void MakeShapedText(FSlateWindowElementList& ElementList, uint32 InLayer, const FPaintGeometry& PaintGeometry, const FShapedGlyphSequenceRef& InShapedGlyphSequence,
		ESlateDrawEffect InDrawEffects, const FLinearColor& BaseTint, const FLinearColor& OutlineTint);

	EElementType GetElementType() const { return ElementType; }
	int32 GetLayer() const { return LayerId; }
	const FSlateRenderTransform& GetRenderTransform() const { return RenderTransform; }
	FVector2D GetPosition() const { return Position; }
	FVector2D GetLocalSize() const { return LocalSize; }
	float GetScale() const { return Scale; }
	ESlateDrawEffect GetDrawEffects() const { return DrawEffects; }

	// The fields of the element's kind, as recorded (tests read them; the renderer draws from them).
	FLinearColor Tint = FLinearColor::White;
	FSlateBrush Brush;
	TArray<FSlateGradientStop> GradientStops;
	EOrientation GradientType = Orient_Horizontal;
	FVector4 CornerRadius = FVector4(0.0, 0.0, 0.0, 0.0);
	TArray<FVector2D> Points;
	bool bAntialias = false;
	float Thickness = 0.0f;
	FSlateResourceHandle ResourceHandle;
	TArray<FSlateVertex> Vertices;
	TArray<SlateIndex> Indices;
	FString Text;
	FSlateFontInfo FontInfo;
	FShapedGlyphSequencePtr ShapedGlyphSequence;
	FLinearColor OutlineTint = FLinearColor::Transparent;
	FVector4f PostProcessParams = FVector4f(0.0f, 0.0f, 0.0f, 0.0f);
	int32 DownsampleAmount = 0;

private:
	friend class FSlateWindowElementList;

	void Init(EElementType InType, uint32 InLayer, const FPaintGeometry& PaintGeometry, ESlateDrawEffect InDrawEffects);

	EElementType ElementType = EElementType::ET_Box;
	int32 LayerId = 0;
	FSlateRenderTransform RenderTransform;
	FVector2D Position = FVector2D(0.0, 0.0);
	FVector2D LocalSize = FVector2D(0.0, 0.0);
	float Scale = 1.0f;
	ESlateDrawEffect DrawEffects = ESlateDrawEffect::None;
	// The clip zones in force when it was made: a range of the list's clip records.
	int32 ClipFirst = 0;
	int32 ClipCount = 0;
};

// A window's draw elements of one frame in painting order, with the clip zones each was made
// under. Resetting keeps every buffer's capacity, so painting the same tree again allocates nothing.
class FSlateWindowElementList
{
public:
	explicit FSlateWindowElementList(const TSharedPtr<SWindow>& InPaintWindow = TSharedPtr<SWindow>());
	FSlateWindowElementList(const FSlateWindowElementList&) = delete;
	FSlateWindowElementList& operator=(const FSlateWindowElementList&) = delete;

	SWindow* GetPaintWindow() const { return PaintWindow.Pin().Get(); }
	TSharedPtr<SWindow> GetWindow() const { return PaintWindow.Pin(); }

	// Clip zones nest: an element is cut to every zone pushed and not yet popped.
	int32 PushClip(const FSlateClippingZone& InClipZone);
	void PopClip();
	int32 GetClippingIndex() const { return ClipStack.Num() - 1; }

	void ResetElementList();

	int32 Num() const { return NumElements; }
	const FSlateDrawElement& GetElement(int32 Index) const { return Elements[Index]; }
	TArrayView<const FSlateClippingZone> GetClipZones(const FSlateDrawElement& Element) const;

private:
	friend class FSlateDrawElement;

	// A fresh element at the end of the list, reusing the buffers of one made in an earlier frame.
	FSlateDrawElement& AddElement();
	void RecordClipState();

	TWeakPtr<SWindow> PaintWindow;
	TArray<FSlateDrawElement> Elements;
	int32 NumElements = 0;
	TArray<FSlateClippingZone> ClipStack;
	TArray<FSlateClippingZone> ClipRecords;
	int32 CurrentClipFirst = 0;
};
