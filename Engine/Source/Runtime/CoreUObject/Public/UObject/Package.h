// Mirrors the engine's UObject/Package.h: UPackage.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

// A package: the outermost object that a script module's types or an asset's objects live in.
// "/Script/<Module>" holds a module's reflected types; "/Engine/Transient" holds objects that
// belong to no asset.
class COREUOBJECT_API UPackage : public UObject
{
	DECLARE_CASTED_CLASS_INTRINSIC_NO_CTOR(UPackage, UObject)

public:
	bool IsDirty() const { return bDirty; }
	void SetDirtyFlag(bool bIsDirty) { bDirty = bIsDirty; }
	bool MarkPackageDirty() { bDirty = true; return true; }
	bool IsFullyLoaded() const { return true; }
	void FullyLoad() {}

private:
	bool bDirty = false;
};
