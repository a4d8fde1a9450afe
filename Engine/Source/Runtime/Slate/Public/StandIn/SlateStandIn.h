#pragma once

// Test-facing state of the stand-in's Slate application. Engine-side code never includes this
// header. A fresh world has no Slate application; tests make one with FSlateApplication::Create.

#include "CoreMinimal.h"

class IInputProcessor;

namespace StandIn
{
	// The registered input pre-processors in the order they see input.
	TArray<TSharedPtr<IInputProcessor>> GetInputPreProcessors();
}
