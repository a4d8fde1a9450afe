// Mirrors the engine's Fonts/ShapedTextFwd.h: the shared handles of a shaped glyph sequence.
#pragma once

#include "CoreMinimal.h"

class FShapedGlyphSequence;
using FShapedGlyphSequencePtr = TSharedPtr<const FShapedGlyphSequence>;
using FShapedGlyphSequenceRef = TSharedRef<const FShapedGlyphSequence>;
