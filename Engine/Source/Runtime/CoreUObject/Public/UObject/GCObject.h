// Mirrors the engine's UObject/GCObject.h: FGCObject.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"
#include "UObject/UObjectGlobals.h"

class UObject;

// A referencer outside the object system (a plain C++ object holding object pointers) that
// reports its references to the garbage collector while it lives.
class COREUOBJECT_API FGCObject
{
public:
	FGCObject();
	FGCObject(const FGCObject&);
	FGCObject& operator=(const FGCObject&) { return *this; }
	virtual ~FGCObject();

	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	virtual FString GetReferencerName() const = 0;
	virtual bool GetReferencerPropertyName(UObject*, FString&) const { return false; }
};
