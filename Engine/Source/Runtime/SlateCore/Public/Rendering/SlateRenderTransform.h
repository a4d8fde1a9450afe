// Mirrors the engine's Rendering/SlateRenderTransform.h: FSlateRenderTransform, the transform widgets are drawn with.
#pragma once

#include "CoreMinimal.h"
#include "Math/TransformCalculus2D.h"

// A 2x2 matrix and a translation; layout never sees it, painting and hit testing do.
using FSlateRenderTransform = FTransform2D;
