// Mirrors the engine's Misc/EngineVersion.h: FEngineVersionBase, FEngineVersion.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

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
	bool IsEmpty() const { return Major == 0 && Minor == 0 && Patch == 0; }

protected:
	uint16 Major = 0;
	uint16 Minor = 0;
	uint16 Patch = 0;
	uint32 Changelist = 0;
};

// The version the stand-in reports: 5.5.0.
class FEngineVersion : public FEngineVersionBase
{
public:
	FEngineVersion() = default;
	FEngineVersion(uint16 InMajor, uint16 InMinor, uint16 InPatch, uint32 InChangelist, const FString& InBranch)
		: FEngineVersionBase(InMajor, InMinor, InPatch, InChangelist), Branch(InBranch)
	{
	}
	static const FEngineVersion& Current();
	static const FEngineVersion& CompatibleWith() { return Current(); }
	// "5.5.0-0+StandIn" down to the given component.
	FString ToString(EVersionComponent LastComponent = EVersionComponent::Branch) const;
	FString GetBranch() const { return Branch; }

private:
	FString Branch;
};
