// Mirrors the engine's Misc/EngineVersion.h: FEngineVersion.
#pragma once

#include "Misc/EngineVersionBase.h"
#include "Containers/UnrealString.h"
#include "HAL/Platform.h"

// The version the stand-in reports: 5.8.0, the release it follows.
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
	// "5.8.0-0+StandIn" down to the given component.
	FString ToString(EVersionComponent LastComponent = EVersionComponent::Branch) const;
	FString GetBranch() const { return Branch; }

private:
	FString Branch;
};
