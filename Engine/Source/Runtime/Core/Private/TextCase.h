#pragma once

#include "HAL/Platform.h"

#include <string>
#include <string_view>

// Full Unicode-style case mapping for the scripts the stand-in knows (Latin, Greek, Cyrillic),
// used by texts; strings keep the engine's ASCII-only per-character mapping.
namespace UE::Core::Private
{
	std::u16string ToUpperFull(std::u16string_view Text, bool bTurkic);
	std::u16string ToLowerFull(std::u16string_view Text, bool bTurkic);
	// Lower case with the accents of Latin letters removed, for the primary comparison level.
	std::u16string FoldForComparison(std::u16string_view Text, bool bIgnoreAccents);
}
