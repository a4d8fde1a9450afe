/*
 * Holds the single engine version and prints it up to a chosen component: Patch gives "5.8.0",
 * Changelist gives "5.8.0-0".
 */
#include "Misc/EngineVersion.h"

const FEngineVersion& FEngineVersion::Current()
{
	static const FEngineVersion Version(5, 8, 0, 0, TEXT("StandIn"));
	return Version;
}

FString FEngineVersion::ToString(EVersionComponent LastComponent) const
{
	FString Result = FString::Printf(TEXT("%u"), uint32(Major));
	// These comparisons rely on the enumerators rising in order from Major to Branch.
	if (LastComponent >= EVersionComponent::Minor)
	{
		Result += FString::Printf(TEXT(".%u"), uint32(Minor));
	}
	if (LastComponent >= EVersionComponent::Patch)
	{
		Result += FString::Printf(TEXT(".%u"), uint32(Patch));
	}
	if (LastComponent >= EVersionComponent::Changelist)
	{
		Result += FString::Printf(TEXT("-%u"), Changelist);
	}
	if (LastComponent >= EVersionComponent::Branch && !Branch.IsEmpty())
	{
		Result += TEXT("+") + Branch;
	}
	return Result;
}
