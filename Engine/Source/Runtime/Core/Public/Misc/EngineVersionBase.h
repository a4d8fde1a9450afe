// Mirrors the engine's Misc/EngineVersionBase.h: FEngineVersionBase.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

// Names the parts of a version from coarsest to finest and holds the numeric ones; the branch has
// an enumerator but no field here, so it is left to a derived class.
enum class EVersionComponent
{
	Major,
	Minor,
	Patch,
	Changelist,
	Branch
};

class FEngineVersionBase
{
public:
	FEngineVersionBase() = default;
	FEngineVersionBase(uint16 InMajor, uint16 InMinor, uint16 InPatch = 0, uint32 InChangelist = 0)
		: Major(InMajor), Minor(InMinor), Patch(InPatch), Changelist(InChangelist)
	{
	}
	uint16 GetMajor() const { return Major; }
	uint16 GetMinor() const { return Minor; }
	uint16 GetPatch() const { return Patch; }
	uint32 GetChangelist() const { return Changelist; }
	// The changelist is ignored: 0.0.0 with changelist 42 is still empty.
	bool IsEmpty() const { return Major == 0 && Minor == 0 && Patch == 0; }

protected:
	uint16 Major = 0;
	uint16 Minor = 0;
	uint16 Patch = 0;
	uint32 Changelist = 0;
};
