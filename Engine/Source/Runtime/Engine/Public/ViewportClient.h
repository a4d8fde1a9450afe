// Mirrors the engine's ViewportClient.h: FViewportClient, what a viewport hands its input to.
#pragma once

#include "CoreMinimal.h"
#include "InputKeyEventArgs.h"

// Receives a viewport's key and axis events; a client that uses an event returns true.
class ENGINE_API FViewportClient
{
public:
	virtual ~FViewportClient() = default;

	virtual bool InputKey(const FInputKeyEventArgs& EventArgs)
	{
		(void)EventArgs;
		return false;
	}
	virtual bool InputAxis(const FInputKeyEventArgs& Args)
	{
		(void)Args;
		return false;
	}
};
