// Mirrors the engine's Engine/EngineTypes.h.
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"

// What a world is for.
namespace EWorldType
{
	enum Type
	{
		None,
		Game,
		Editor,
		PIE,
		EditorPreview,
		GamePreview,
		GameRPC,
		Inactive,
	};
}

// What GetWorldFromContextObject does when the object has no world.
enum class EGetWorldErrorMode
{
	ReturnNull,
	LogAndReturnNull,
	Assert,
};

// Which field of view stays fixed when the aspect ratio changes.
enum EAspectRatioAxisConstraint : uint8
{
	AspectRatio_MaintainYFOV,
	AspectRatio_MaintainXFOV,
	AspectRatio_MajorAxisFOV,
	AspectRatio_MAX,
};
