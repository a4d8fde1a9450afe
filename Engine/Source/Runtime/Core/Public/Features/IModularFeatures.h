// Mirrors the engine's Features/IModularFeatures.h: IModularFeatures.
#pragma once

#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include "Features/IModularFeature.h"
#include "Templates/Tuple.h"
#include "UObject/NameTypes.h"

#include <mutex>

// Implementations of named features, kept in registration order.
class IModularFeatures
{
public:
	static IModularFeatures& Get();

	DECLARE_EVENT_TwoParams(IModularFeatures, FOnModularFeatureRegistered, const FName&, IModularFeature*);
	DECLARE_EVENT_TwoParams(IModularFeatures, FOnModularFeatureUnregistered, const FName&, IModularFeature*);

	void RegisterModularFeature(const FName Type, IModularFeature* ModularFeature);
	void UnregisterModularFeature(const FName Type, IModularFeature* ModularFeature);
	int32 GetModularFeatureImplementationCount(const FName Type);
	IModularFeature* GetModularFeatureImplementation(const FName Type, const int32 Index);
	bool IsModularFeatureAvailable(const FName Type) { return GetModularFeatureImplementationCount(Type) > 0; }

	// Returns the earliest registered implementation. The result is dereferenced without a null
	// check, so call IsModularFeatureAvailable first. The cast is unchecked too: Type must name a
	// feature whose implementations really derive from TModularFeature.
	template <typename TModularFeature>
	TModularFeature& GetModularFeature(const FName Type)
	{
		return *static_cast<TModularFeature*>(GetModularFeatureImplementation(Type, 0));
	}
	// The count is read once and each index is then fetched by a separate call, so hold
	// FScopedLockModularFeatureList around this when another thread may register or unregister.
	template <typename TModularFeature>
	TArray<TModularFeature*> GetModularFeatureImplementations(const FName Type)
	{
		TArray<TModularFeature*> Result;
		const int32 Count = GetModularFeatureImplementationCount(Type);
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Result.Add(static_cast<TModularFeature*>(GetModularFeatureImplementation(Type, Index)));
		}
		return Result;
	}

	// Holds the list still while a caller walks it; other threads wait to change it.
	void LockModularFeatureList();
	void UnlockModularFeatureList();

	// Unlocks on every way out of the scope, early returns included. Copying is deleted because a
	// copy's destructor would unlock a second time for one lock.
	class FScopedLockModularFeatureList
	{
	public:
		FScopedLockModularFeatureList() { IModularFeatures::Get().LockModularFeatureList(); }
		~FScopedLockModularFeatureList() { IModularFeatures::Get().UnlockModularFeatureList(); }
		FScopedLockModularFeatureList(const FScopedLockModularFeatureList&) = delete;
		FScopedLockModularFeatureList& operator=(const FScopedLockModularFeatureList&) = delete;
	};

	FOnModularFeatureRegistered& OnModularFeatureRegistered() { return RegisteredEvent; }
	FOnModularFeatureUnregistered& OnModularFeatureUnregistered() { return UnregisteredEvent; }

	// Forgets every implementation and binding; the stand-in's reset uses it.
	void Reset();

	IModularFeatures() = default;
	IModularFeatures(const IModularFeatures&) = delete;
	IModularFeatures& operator=(const IModularFeatures&) = delete;

private:
	// Recursive, so the thread that owns it can lock it again; others get in only after as many
	// unlocks as locks.
	std::recursive_mutex Mutex;
	// One list for all feature names, so an Index counts only the entries of the requested Type
	// and is not a position here.
	TArray<TPair<FName, IModularFeature*>> Features;
	FOnModularFeatureRegistered RegisteredEvent;
	FOnModularFeatureUnregistered UnregisteredEvent;
};
