// The registered swap-chain providers, and removing those a plan rules out.
#include "Features/IModularFeatures.h"
#include "IDXGISwapchainProvider.h"
#include "ZQLaunchApply.h"
#include "ZQLaunchPlan.h"

namespace
{
	// The swap-chain providers are looked up among the engine's modular features, and those a plan
	// rules out are unregistered. Provider names are compared without regard to case. The provider
	// a plan keeps stays registered even if a removal list names it too.
	bool ContainsName(const TArray<FString>& Names, const FString& Name)
	{
		return Names.ContainsByPredicate([&Name](const FString& Listed) { return Listed.Equals(Name, ESearchCase::IgnoreCase); });
	}
}

TArray<IDXGISwapchainProvider*> ZQLaunch::GetSwapChainProviders()
{
	IModularFeatures::FScopedLockModularFeatureList ScopedLock;
	return IModularFeatures::Get().GetModularFeatureImplementations<IDXGISwapchainProvider>(IDXGISwapchainProvider::GetModularFeatureName());
}

FString ZQLaunch::FindD3D12SwapChainProvider()
{
	for (const IDXGISwapchainProvider* Provider : GetSwapChainProviders())
	{
		if (Provider->SupportsRHI(ERHIInterfaceType::D3D12))
		{
			return Provider->GetProviderName();
		}
	}
	return FString();
}

TArray<FString> ZQLaunch::RemoveSwapChainProviders(const FZQLaunchPlan& Plan)
{
	// An array of its own, so unregistering inside the loop does not disturb the iteration.
	const TArray<IDXGISwapchainProvider*> Providers = GetSwapChainProviders();
	const bool bKeptPresent = !Plan.SwapChainProvider.IsEmpty()
		&& Providers.ContainsByPredicate([&Plan](const IDXGISwapchainProvider* Provider) { return Plan.SwapChainProvider.Equals(Provider->GetProviderName(), ESearchCase::IgnoreCase); });
	TArray<FString> Removed;
	for (IDXGISwapchainProvider* Provider : Providers)
	{
		const FString Name = Provider->GetProviderName();
		if (Name.Equals(Plan.SwapChainProvider, ESearchCase::IgnoreCase))
		{
			continue;
		}
		// With A to be kept and B in RemoveWhenKept, B goes only if A is registered; a B in Remove
		// goes either way.
		if (ContainsName(Plan.Remove, Name) || (bKeptPresent && ContainsName(Plan.RemoveWhenKept, Name)))
		{
			IModularFeatures::Get().UnregisterModularFeature(IDXGISwapchainProvider::GetModularFeatureName(), Provider);
			Removed.Add(Name);
		}
	}
	return Removed;
}
