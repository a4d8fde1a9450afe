// Mirrors the engine's UObject/GCObject.h: FReferenceCollector, FGCObject.
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectPtr.h"

class UObject;

// Receives the object references that a referencer or a class reports to the garbage collector.
class COREUOBJECT_API FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	// Keeps the object alive; the collector may clear the pointer of an object being destroyed.
	virtual void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject) = 0;

	template <class T>
	void AddReferencedObject(T*& Object, const UObject* ReferencingObject = nullptr)
	{
		HandleObjectReference(*reinterpret_cast<UObject**>(&Object), ReferencingObject);
	}
	template <class T>
	void AddReferencedObject(TObjectPtr<T>& Object, const UObject* ReferencingObject = nullptr)
	{
		HandleObjectReference(*reinterpret_cast<UObject**>(&Object.GetRawRef()), ReferencingObject);
	}
	template <class T>
	void AddReferencedObject(const T*& Object, const UObject* ReferencingObject = nullptr)
	{
		HandleObjectReference(*reinterpret_cast<UObject**>(const_cast<T**>(&Object)), ReferencingObject);
	}
	template <class ContainerType>
	void AddReferencedObjects(ContainerType& Objects, const UObject* ReferencingObject = nullptr)
	{
		for (auto& Object : Objects)
		{
			AddReferencedObject(Object, ReferencingObject);
		}
	}
	template <class KeyType, class ValueType>
	void AddReferencedObjects(TMap<KeyType, ValueType>& Map, const UObject* ReferencingObject = nullptr)
	{
		for (auto& Pair : Map)
		{
			if constexpr (std::is_pointer_v<KeyType>)
			{
				UObject* Key = Pair.Key;
				HandleObjectReference(Key, ReferencingObject);
			}
			if constexpr (std::is_pointer_v<ValueType> || requires { Pair.Value.GetRawRef(); })
			{
				AddReferencedObject(Pair.Value, ReferencingObject);
			}
		}
	}
};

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
