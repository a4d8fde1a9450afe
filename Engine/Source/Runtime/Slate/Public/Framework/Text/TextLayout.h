// Mirrors the engine's Framework/Text/TextLayout.h: how text lines are justified and transformed.
#pragma once

#include "CoreMinimal.h"

namespace ETextJustify
{
	enum Type : int
	{
		Left,
		Center,
		Right,
	};
}

enum class ETextTransformPolicy : uint8
{
	None,
	ToLower,
	ToUpper,
};
