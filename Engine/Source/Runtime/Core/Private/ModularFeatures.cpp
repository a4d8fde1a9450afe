/*
 * Keeps a list of feature pointers under type names, in registration order, for lookup by type and
 * index. Changes are made under a recursive lock and announced afterwards through events. The list
 * does not own the features, and a feature registered twice needs two unregister calls.
 */
#include "Features/IModularFeatures.h"

IModularFeatures& IModularFeatures::Get()
{
	static IModularFeatures Instance;
	return Instance;
}

void IModularFeatures::RegisterModularFeature(const FName Type, IModularFeature* ModularFeature)
{
	{
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		Features.Add(TPair<FName, IModularFeature*>(Type, ModularFeature));
	}
	RegisteredEvent.Broadcast(Type, ModularFeature);
}

void IModularFeatures::UnregisterModularFeature(const FName Type, IModularFeature* ModularFeature)
{
	bool bRemoved = false;
	{
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		const int32 Index = Features.IndexOfByPredicate([&Type, ModularFeature](const TPair<FName, IModularFeature*>& Entry) {
			return Entry.Key == Type && Entry.Value == ModularFeature;
		});
		if (Index != INDEX_NONE)
		{
			Features.RemoveAt(Index);
			bRemoved = true;
		}
	}
	if (bRemoved)
	{
		UnregisteredEvent.Broadcast(Type, ModularFeature);
	}
}

int32 IModularFeatures::GetModularFeatureImplementationCount(const FName Type)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	int32 Count = 0;
	for (const auto& Entry : Features)
	{
		Count += Entry.Key == Type ? 1 : 0;
	}
	return Count;
}

IModularFeature* IModularFeatures::GetModularFeatureImplementation(const FName Type, const int32 Index)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	int32 Seen = 0;
	for (const auto& Entry : Features)
	{
		// Seen advances only on entries of this type: with types A, B, A, index 1 of A is the
		// third entry. An index out of range gives null.
		if (Entry.Key == Type && Seen++ == Index)
		{
			return Entry.Value;
		}
	}
	return nullptr;
}

void IModularFeatures::LockModularFeatureList()
{
	// Hold this across a count and the lookups that follow, or indices may shift between them.
	// Unlock on the same thread, once per lock.
	Mutex.lock();
}

void IModularFeatures::UnlockModularFeatureList()
{
	Mutex.unlock();
}

void IModularFeatures::Reset()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	Features.Reset();
	RegisteredEvent.Clear();
	UnregisteredEvent.Clear();
}
