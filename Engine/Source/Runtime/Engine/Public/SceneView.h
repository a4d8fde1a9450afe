// Mirrors the engine's SceneView.h: FSceneView, FSceneViewFamily.
#pragma once

#include "CoreMinimal.h"
#include "Engine/Scene.h"

class FSceneViewFamily;
class FViewport;

// One view of a frame: what it is for and the post-process settings it renders with, which
// scene view extensions may change while the view is set up.
class ENGINE_API FSceneView
{
public:
	const FSceneViewFamily* Family = nullptr;
	FPostProcessSettings FinalPostProcessSettings;
	// A view of the game's own camera, as opposed to an editor or preview view.
	bool bIsGameView = true;
	// Rendered into a scene capture's texture rather than to the screen.
	bool bIsSceneCapture = false;
	bool bIsReflectionCapture = false;
	bool bIsPlanarReflection = false;
	int32 PlayerIndex = INDEX_NONE;
};

// The views rendered together into one target in a frame.
class ENGINE_API FSceneViewFamily
{
public:
	// The viewport the family renders to, or null for an off-screen target.
	FViewport* RenderTarget = nullptr;
	TArray<const FSceneView*> Views;
	// The output is high dynamic range: it must not be gamma-adjusted.
	bool bIsHDR = false;
	uint64 FrameNumber = 0;
};
