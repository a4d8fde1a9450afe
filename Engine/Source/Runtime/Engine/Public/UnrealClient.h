// Mirrors the engine's UnrealClient.h: FViewport.
#pragma once

#include "CoreMinimal.h"
#include "Math/IntPoint.h"

class FViewport;

using FOnViewportResized = TMulticastDelegate<void(FViewport*, uint32)>;

// A surface the engine renders into: its size in pixels.
class ENGINE_API FViewport
{
public:
	virtual ~FViewport() = default;

	FIntPoint GetSizeXY() const { return SizeXY; }

	// Any viewport that changed size, with a parameter the engine leaves unused (0).
	static FOnViewportResized ViewportResizedEvent;

protected:
	FIntPoint SizeXY = FIntPoint(0, 0);
};
