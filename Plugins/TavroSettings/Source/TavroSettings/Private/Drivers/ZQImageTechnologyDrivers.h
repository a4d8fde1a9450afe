// Image technology drivers: their category object and the reading of selection texts.
#pragma once

#include "Containers/Ticker.h"
#include "CoreMinimal.h"
#include "Drivers/ZQBuiltinDriver.h"

class FZQImageQualityResolver;

// A kind's selection as text: "off", a provider, or "provider:mode".
struct FZQTechnologySelection
{
	FString Provider;
	FString Mode;

	// Split at the first ':' and trimmed; an empty provider or "off" selects nothing.
	static FZQTechnologySelection Parse(const FString& Text);
	// Provider parts equal ignoring case; the modes are not compared.
	static bool SameProvider(const FString& A, const FString& B);
};

// What the image technology drivers share: the values the selected technology overrides and the state they follow.
class FZQImageTechnologyDrivers : public FZQDrivers
{
public:
	using FZQDrivers::FZQDrivers;

	FZQImageQualityResolver* GetResolver() const;
	bool bMenuOpenSeen = false;
	FDelegateHandle ValuesChangedHandle;
	// The player's own values of the settings the selected technology overrides, keyed by setting id.
	TMap<FString, zq::Value> SavedValues;
};
