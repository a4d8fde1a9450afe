// The stand-in's own software renderer (namespace StandIn) for tests and the headless runner; no engine header.
#pragma once

// Turns a frame's recorded draw elements into an RGBA image: layers in ascending order, recording
// order within one; tints as 8-bit sRGB blended source-over in sRGB with coverage as alpha; box,
// rounded-box, line and text edges anti-aliased by area coverage, custom vertices on pixel centres
// with the top-left rule; clip zones cut at the nearest pixel edge. The 3D view is not rendered: a
// frame starts from a clear colour or a background PNG. Engine-side code never includes this header.

#include "CoreMinimal.h"

class FSlateWindowElementList;

namespace StandIn
{
	// Pixels in rows from the top, 8-bit sRGB with alpha.
	struct FRenderedImage
	{
		int32 Width = 0;
		int32 Height = 0;
		TArray<FColor> Pixels;

		FColor GetPixel(int32 X, int32 Y) const { return Pixels[Y * Width + X]; }
	};

	struct FRenderOptions
	{
		// What the frame starts from: the background PNG scaled to the frame when one is given and
		// reads, else the clear colour.
		FLinearColor ClearColor = FLinearColor::Black;
		FString BackgroundPng;
		// The desktop position of the frame's top-left pixel (a window's screen position).
		FVector2D Origin = FVector2D(0.0, 0.0);
	};

	// A frame of Width x Height pixels; false when the background PNG was given but does not read
	// (the frame then starts from the clear colour).
	bool RenderFrame(const FSlateWindowElementList& Elements, int32 Width, int32 Height, const FRenderOptions& Options, FRenderedImage& OutImage);
	// Draws the elements over an image as it stands.
	void RenderElements(const FSlateWindowElementList& Elements, const FVector2D& Origin, FRenderedImage& InOutImage);

	// True when vector brushes are drawn by librsvg; without it they are drawn as their outline.
	bool CanRenderVectorImages();
}
