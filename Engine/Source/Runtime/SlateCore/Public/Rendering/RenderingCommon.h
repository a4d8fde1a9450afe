// Mirrors the engine's Rendering/RenderingCommon.h: colour-vision deficiencies and the viewport interface.
#pragma once

#include "CoreMinimal.h"
#include "Input/CursorReply.h"
#include "Input/Events.h"
#include "Input/Reply.h"
#include "Rendering/SlateRenderTransform.h"

struct FGeometry;

// The colour-vision deficiencies the renderer can simulate or correct.
enum class EColorVisionDeficiency : uint8
{
	NormalVision,
	Deuteranope,
	Protanope,
	Tritanope,
};

// What a viewport widget shows and hands its input to: the game's scene viewport.
class ISlateViewport
{
public:
	virtual ~ISlateViewport() = default;

	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { (void)MyGeometry; (void)InKeyEvent; return FReply::Unhandled(); }
	virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent) { (void)MyGeometry; (void)InKeyEvent; return FReply::Unhandled(); }
	virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent) { (void)MyGeometry; (void)InCharacterEvent; return FReply::Unhandled(); }
	virtual FReply OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent) { (void)MyGeometry; (void)InAnalogInputEvent; return FReply::Unhandled(); }
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { (void)MyGeometry; (void)MouseEvent; return FReply::Unhandled(); }
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) { (void)MyGeometry; (void)MouseEvent; return FReply::Unhandled(); }
	virtual FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) { (void)MyGeometry; (void)CursorEvent; return FCursorReply::Unhandled(); }
};

// Effects a draw element can be drawn with.
enum class ESlateDrawEffect : uint8
{
	None = 0,
	NoBlending = 1 << 0,
	PreMultipliedAlpha = 1 << 1,
	NoGamma = 1 << 2,
	InvertAlpha = 1 << 3,
	NoPixelSnapping = 1 << 4,
	DisabledEffect = 1 << 5,
	IgnoreTextureAlpha = 1 << 6,
	ReverseGamma = 1 << 7,
};
ENUM_CLASS_FLAGS(ESlateDrawEffect)

using SlateIndex = uint32;

// One vertex of a custom mesh: its position in window space, texture coordinates and an 8-bit sRGB colour.
struct FSlateVertex
{
	float TexCoords[4] = {0.0f, 0.0f, 0.0f, 0.0f};
	FVector2f MaterialTexCoords = FVector2f(0.0f, 0.0f);
	FVector2f Position = FVector2f(0.0f, 0.0f);
	FColor Color;
	FColor SecondaryColor;
	uint16 PixelSize[2] = {0, 0};

	static FSlateVertex Make(const FSlateRenderTransform& RenderTransform, const FVector2f& InLocalPosition, const FVector2f& InTexCoord, const FColor& InColor)
	{
		FSlateVertex Vertex;
		const FVector2D Transformed = RenderTransform.TransformPoint(FVector2D(InLocalPosition));
		Vertex.Position = FVector2f(Transformed);
		Vertex.TexCoords[0] = InTexCoord.X;
		Vertex.TexCoords[1] = InTexCoord.Y;
		Vertex.TexCoords[2] = 1.0f;
		Vertex.TexCoords[3] = 1.0f;
		Vertex.MaterialTexCoords = InTexCoord;
		Vertex.Color = InColor;
		return Vertex;
	}
};
