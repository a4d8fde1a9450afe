// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// Test-facing rendering of frames through the registered scene view extensions. Engine-side code
// never includes this header. A fresh world has no extensions registered.

#include "CoreMinimal.h"
#include "SceneView.h"
#include "SceneViewExtension.h"

namespace StandIn
{
	// One frame of views to render.
	struct FSceneFrame
	{
		FSceneViewFamily Family;
		TArray<FSceneView> Views;
	};

	// Sets the frame up as the renderer does: every extension active for the context, highest
	// priority first, sets up the family, then each view (views that are not of the family are
	// joined to it first), then begins rendering the family. Returns how many extensions took part.
	ENGINE_API int32 RenderFrame(FSceneFrame& Frame, const FSceneViewExtensionContext& Context);

	// The extensions still registered, active or not.
	ENGINE_API int32 GetNumSceneViewExtensions();

	// The process's list of extensions, which every engine the stand-in starts holds as its
	// ViewExtensions; it outlives the engines.
	ENGINE_API TSharedRef<FSceneViewExtensions> GetSceneViewExtensions();
}
