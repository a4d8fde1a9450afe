// Mirrors the engine's Subsystems/SubsystemCollection.h: FSubsystemCollectionBase, FSubsystemCollection.
#pragma once

#include "CoreMinimal.h"
#include "Subsystems/Subsystem.h"
#include "UObject/GCObject.h"

// The subsystems of one owner. Initialize makes and initialises every non-abstract subclass of the
// collection's base class whose default object agrees; Deinitialize takes them down in the order
// they were initialised.
class ENGINE_API FSubsystemCollectionBase : public FGCObject
{
public:
	bool IsInitialized() const { return Outer != nullptr; }
	UObject* GetOuter() const { return Outer; }

	void Initialize(UObject* NewOuter);
	void Deinitialize();

	// Called from a subsystem's Initialize: makes and initialises the subsystem of that class first,
	// so that the caller may use it. Null when the class is not made for this owner.
	USubsystem* InitializeDependency(TSubclassOf<USubsystem> SubsystemClass);
	template <class TSubsystemClass>
	TSubsystemClass* InitializeDependency()
	{
		return Cast<TSubsystemClass>(InitializeDependency(TSubsystemClass::StaticClass()));
	}

	void AddReferencedObjects(FReferenceCollector& Collector) override;
	FString GetReferencerName() const override;

protected:
	using FBaseClassGetter = UClass* (*)();
	explicit FSubsystemCollectionBase(FBaseClassGetter InGetBaseClass) : GetBaseClass(InGetBaseClass) {}

	// The subsystem of exactly that class, else the first one derived from it.
	USubsystem* GetSubsystemInternal(UClass* SubsystemClass) const;
	// Every subsystem of that class or derived from it, in initialisation order.
	TArray<USubsystem*> GetSubsystemArrayInternal(UClass* SubsystemClass) const;

private:
	USubsystem* AddAndInitializeSubsystem(UClass* SubsystemClass);

	FBaseClassGetter GetBaseClass;
	UObject* Outer = nullptr;
	bool bPopulating = false;
	// In initialisation order.
	TArray<TObjectPtr<USubsystem>> Subsystems;
};

template <typename TBaseType>
class FSubsystemCollection : public FSubsystemCollectionBase
{
public:
	FSubsystemCollection() : FSubsystemCollectionBase(&TBaseType::StaticClass) {}

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem(const TSubclassOf<TSubsystemClass>& SubsystemClass) const
	{
		static_assert(std::is_base_of_v<TBaseType, TSubsystemClass>, "the subsystem class does not belong to this collection");
		return static_cast<TSubsystemClass*>(GetSubsystemInternal(SubsystemClass));
	}

	template <typename TSubsystemClass>
	TArray<TSubsystemClass*> GetSubsystemArray(const TSubclassOf<TSubsystemClass>& SubsystemClass) const
	{
		static_assert(std::is_base_of_v<TBaseType, TSubsystemClass>, "the subsystem class does not belong to this collection");
		TArray<TSubsystemClass*> Result;
		for (USubsystem* Subsystem : GetSubsystemArrayInternal(SubsystemClass))
		{
			Result.Add(static_cast<TSubsystemClass*>(Subsystem));
		}
		return Result;
	}
};
