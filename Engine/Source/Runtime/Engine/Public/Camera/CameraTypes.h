// Mirrors the engine's Camera/CameraTypes.h: FMinimalViewInfo.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Math/Vector.h"
#include "Misc/Optional.h"

namespace ECameraProjectionMode
{
	enum Type : uint8
	{
		Perspective,
		Orthographic,
	};
}

// What a camera shows: the part of the view that camera modifiers change.
struct FMinimalViewInfo
{
	FVector Location = FVector(0.0, 0.0, 0.0);
	// Horizontal field of view in degrees (perspective only).
	float FOV = 90.0f;
	float DesiredFOV = 90.0f;
	float OrthoWidth = 512.0f;
	// Width divided by height.
	float AspectRatio = 1.33333333f;
	// Black bars keep the aspect ratio when the viewport's differs.
	bool bConstrainAspectRatio = false;
	ECameraProjectionMode::Type ProjectionMode = ECameraProjectionMode::Perspective;
	// The view's own axis constraint; unset, the local player's holds.
	TOptional<EAspectRatioAxisConstraint> AspectRatioAxisConstraint;
};
