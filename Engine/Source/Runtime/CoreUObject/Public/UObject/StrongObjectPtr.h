// Mirrors the engine's UObject/StrongObjectPtr.h: TStrongObjectPtr.
#pragma once

#include "CoreMinimal.h"
#include "UObject/GCObject.h"

// Keeps one object alive for as long as the pointer lives.
template <typename ObjectType>
class TStrongObjectPtr
{
public:
	TStrongObjectPtr() = default;
	TStrongObjectPtr(std::nullptr_t) {}
	explicit TStrongObjectPtr(ObjectType* InObject) : Referencer(MakeUnique<FReferencer>(InObject)) {}
	// A copy makes its own referencer, so either pointer can be reset without releasing the object
	// for the other.
	TStrongObjectPtr(const TStrongObjectPtr& Other) : Referencer(MakeUnique<FReferencer>(Other.Get())) {}
	TStrongObjectPtr& operator=(const TStrongObjectPtr& Other)
	{
		Reset(Other.Get());
		return *this;
	}

	// Empty has two forms, no referencer or a referencer holding null, and both give null here.
	ObjectType* Get() const { return Referencer ? Referencer->Object : nullptr; }
	ObjectType* operator->() const { return Get(); }
	ObjectType& operator*() const { return *Get(); }
	bool IsValid() const { return Get() != nullptr; }
	explicit operator bool() const { return IsValid(); }
	void Reset(ObjectType* NewObject = nullptr)
	{
		if (NewObject)
		{
			// The new referencer exists before the assignment destroys the old one, so resetting
			// to the same object leaves no gap in which nothing holds it.
			Referencer = MakeUnique<FReferencer>(NewObject);
		}
		else
		{
			Referencer.Reset();
		}
	}
	bool operator==(const TStrongObjectPtr& Other) const { return Get() == Other.Get(); }

private:
	class FReferencer : public FGCObject
	{
	public:
		explicit FReferencer(ObjectType* InObject) : Object(InObject) {}
		// The pointer is passed by reference, which lets the collector clear the stored one.
		void AddReferencedObjects(FReferenceCollector& Collector) override { Collector.AddReferencedObject(Object); }
		FString GetReferencerName() const override { return TEXT("TStrongObjectPtr"); }

		ObjectType* Object;
	};

	TUniquePtr<FReferencer> Referencer;
};
