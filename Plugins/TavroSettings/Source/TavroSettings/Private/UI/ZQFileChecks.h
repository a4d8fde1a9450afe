// The containment of files that themes and the glyph manifest name.
#pragma once

#include "CoreMinimal.h"

class FZQReadRoots;

namespace ZQFileChecks
{
	// Whether the roots (or the further roots, when given) hold the path; a path they refuse is
	// reported to the developer log once per process and must then be treated as a missing file,
	// without asking the file system.
	bool IsReadable(const FZQReadRoots& Roots, const FString& Path, const FZQReadRoots* FurtherRoots = nullptr);
}
