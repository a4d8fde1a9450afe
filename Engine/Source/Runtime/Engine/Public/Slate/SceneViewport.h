// Mirrors the engine's Slate/SceneViewport.h: FSceneViewport.
#pragma once

#include "CoreMinimal.h"
#include "UnrealClient.h"

// The game's viewport inside its Slate widget.
class ENGINE_API FSceneViewport : public FViewport
{
public:
	explicit FSceneViewport(FIntPoint InSize) { SizeXY = InSize; }

	// Takes the new size and tells FViewport::ViewportResizedEvent.
	void ResizeViewport(uint32 NewSizeX, uint32 NewSizeY);
};
